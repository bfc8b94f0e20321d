/*
 * Produces the game-versions table, either as one fixed record for the running version or by
 * downloading a document and parsing it. The network path hands ParseGameVersions to a loader,
 * which applies it to the text it receives. Parsing is all or nothing: the first bad record or
 * member throws GameVersionsError, so a partly read table is not returned. The small Read
 * functions share one rule, that an absent or null member takes a default while a member of the
 * wrong type is refused.
 */
#include "client/boot/tasks/game_versions_task.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "client/boot/tasks/load_from_url_task.h"
#include "platform/json/bounded_json.h"
#include "platform/text/quoted.h"

namespace cairn {
namespace {

using Json = nlohmann::ordered_json;

// A table of every version ever served is some kilobytes.
constexpr std::size_t kMaxDocumentBytes = std::size_t{1} << 20;
constexpr int kMaxDepth = 8;

// An empty member means the record as a whole is at fault, so the message goes straight from the
// version to the problem.
[[noreturn]] void Refuse(std::string_view version, std::string_view member, std::string_view what) {
  throw GameVersionsError("game-versions document: version " + Quoted(version) + ": " +
                          (member.empty() ? std::string() : std::string(member) + " ") + std::string(what));
}

// The member field reads, or null when it is absent or null.
const Json* Present(const Json& record, std::string_view field) {
  const Json* value = MemberIgnoringCase(record, field);
  return value == nullptr || value->is_null() ? nullptr : value;
}

int32_t ReadInt32(const Json& record, std::string_view field, std::string_view version) {
  const Json* value = Present(record, field);
  if (value == nullptr) return 0;
  // A number written as 5.0 is parsed as floating point and refused here, although its value is
  // whole.
  if (!value->is_number_integer()) Refuse(version, field, "must be an integer");
  // The parser stores non-negative integers as unsigned, so they are compared as unsigned. Read as
  // int64_t, 18446744073709551615 would turn into -1 and pass the range test; compared this way it
  // is refused, as is 3000000000, which exceeds 2147483647.
  const bool fits = value->is_number_unsigned()
                        ? value->get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
                        : value->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                              value->get<int64_t>() <= std::numeric_limits<int32_t>::max();
  if (!fits) Refuse(version, field, "is out of the range of a 32-bit integer");
  return static_cast<int32_t>(value->get<int64_t>());
}

bool ReadBool(const Json& record, std::string_view field, std::string_view version) {
  const Json* value = Present(record, field);
  if (value == nullptr) return false;
  if (!value->is_boolean()) Refuse(version, field, "must be true or false");
  return value->get<bool>();
}

Nullable<std::string> ReadText(const Json& record, std::string_view field, std::string_view version) {
  const Json* value = Present(record, field);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) Refuse(version, field, "must be a text");
  return value->get<std::string>();
}

async::Task<GameVersionsTable> LoadFromNet(engine::World& world, std::shared_ptr<InGameEventManager> events,
                                           std::string url) {
  // The loader lives in this coroutine's frame, and co_await keeps it there until its run ends. It
  // is given the event manager by reference, so the shared pointer taken by value keeps that
  // object alive even if the calling task is destroyed meanwhile. The world is only referenced and
  // must outlive the run.
  LoadSerializedAsStringObjFromUrlTask<GameVersionsTable> loader(world, *events, std::move(url), true, false,
                                                                 &ParseGameVersions);
  co_return co_await loader.Run();
}

}  // namespace

GameVersionsTable ParseGameVersions(const std::string& text) {
  // The ordered JSON type keeps members as the document lists them. A sorting one would put "0.10"
  // before "0.9" and so change which version comes last, the place that marks the newest.
  Json document;
  try {
    document = ParseBoundedOrderedJson(text, kMaxDocumentBytes, kMaxDepth);
  } catch (const BoundedJsonError& e) {
    throw GameVersionsError(std::string("game-versions document: ") + e.what());
  }
  if (!document.is_object()) throw GameVersionsError("game-versions document: it is no JSON object");
  GameVersionsTable table;
  table.reserve(document.size());
  for (auto it = document.begin(); it != document.end(); ++it) {
    const std::string& version = it.key();
    const Json& record = it.value();
    // A null record is refused too, unlike a null member inside a record.
    if (!record.is_object()) Refuse(version, {}, "is no JSON object");
    auto info = std::make_shared<GameVersionInfo>();
    info->DefinitionsVersion = ReadInt32(record, "DefinitionsVersion", version);
    info->BundleManifest = ReadText(record, "BundleManifest", version);
    info->ServerWorks = ReadBool(record, "ServerWorks", version);
    info->CanUpdate = ReadBool(record, "CanUpdate", version);
    info->GameServerIp = ReadText(record, "GameServerIp", version);
    info->IdentityUrl = ReadText(record, "IdentityUrl", version);
    info->AuthServerUrl = ReadText(record, "AuthServerUrl", version);
    table.emplace_back(version, std::move(info));
  }
  return table;
}

// With no server named, GameServerIp is an empty text, not the null that an absent member of a
// parsed document gives.
GameVersionsTable LoadGameVersionsLocal::LocalTable(const Config& config) {
  auto info = std::make_shared<GameVersionInfo>();
  info->DefinitionsVersion = 5;
  info->BundleManifest = "NA2";
  // A game server the player named is the record's: the Network mode without a content network.
  info->GameServerIp = config.GivenGameServer() ? config.GivenGameServer()->ToString() : std::string();
  return {{config.GameVersion(), std::move(info)}};
}

async::Task<GameVersionsTable> LoadGameVersionsLocal::OnRun() { return async::FromResult(LocalTable(*_config)); }

async::Task<GameVersionsTable> LoadGameVersionsFromNetTask::OnRun() {
  return LoadFromNet(World(), _eventManager, _config->GameVersionsConfigUrl());
}

}  // namespace cairn
