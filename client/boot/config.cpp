/*
 * Turns the application's settings and a bundled JSON document into one checked Config object.
 * Control runs from Config::Load through GetConfigText, which picks the document by environment,
 * and ParseConfigDocument, which copies it into plain fields, to the constructor, which merges
 * those fields with the settings and the app's own facts. Bad documents and versions end in
 * ConfigError, while a bad environment file is only logged. The server addresses come later:
 * SetGameVersionInfo has to store a version record before the address getters at the end can be
 * called.
 */
#include "client/boot/config.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>
#include <vector>

#include "client/ui/shell/game_localization.h"
#include "engine/app/application.h"
#include "engine/resources/asset.h"
#include "engine/scene/component.h"
#include "net/auth/account_config.h"
#include "net/relay/udp_net_wrapper.h"
#include "platform/fs/read_file.h"
#include "platform/json/bounded_json.h"
#include "platform/text/quoted.h"

namespace cairn {
namespace {

using Json = nlohmann::json;

// A configuration is a dozen members; anything near these bounds is not one.
constexpr std::size_t kMaxDocumentBytes = 64 * 1024;
constexpr int kMaxDocumentDepth = 8;
constexpr std::size_t kMaxEnvironmentFileBytes = 1024;

constexpr std::string_view kWhiteSpace = " \t\r\n\f\v";

// Returns a view into the given text, so the text must outlive the result. For " Staging\n" the
// first kept index is 1 and the last is 7, giving a length of 7 - 1 + 1 = 7.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  // Blank text has to leave here, since substr with npos as its start would throw
  // std::out_of_range.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// The member a field reads: its exact name first, else the first spelled alike without regard
// to letter case.
const Json* Member(const Json& object, std::string_view field) { return MemberIgnoringCase(object, field); }

// Being marked as never returning lets the readers below end on a call to it without a return
// value.
[[noreturn]] void Refuse(std::string_view name, std::string_view member, std::string_view what) {
  throw ConfigError("configuration document \"" + std::string(name) + "\": " + std::string(member) + " " +
                    std::string(what));
}

// Absent and null members both read as 0, so a caller cannot tell them from a written 0. A number
// with a fraction or exponent, such as 5.0, is held as floating point and refused.
int32_t ReadNumber(const Json& object, std::string_view member, std::string_view name) {
  const Json* value = Member(object, member);
  if (value == nullptr || value->is_null()) return 0;
  if (value->is_number_integer()) {
    const auto wide = value->get<int64_t>();
    // The parser keeps non-negative integers as unsigned 64-bit values, so these are compared
    // unsigned. Through int64_t alone, 18446744073709551615 would turn into -1 and pass the signed
    // test. 2147483647 is accepted and 2147483648 is refused.
    if (value->is_number_unsigned() ? value->get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
                                    : wide >= std::numeric_limits<int32_t>::min() &&
                                          wide <= std::numeric_limits<int32_t>::max()) {
      return static_cast<int32_t>(wide);
    }
    Refuse(name, member, "is out of the range of a 32-bit integer");
  }
  Refuse(name, member, "must be an integer");
}

// An empty text stays a value here and is not turned into null; only an absent or null member
// gives null.
Nullable<std::string> ReadText(const Json& object, std::string_view member, std::string_view name) {
  const Json* value = Member(object, member);
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_string()) Refuse(name, member, "must be a text");
  return value->get<std::string>();
}

}  // namespace

// A Network setting wins even when a games-platform binding is present. Any other setting is
// ignored, and the binding alone decides between the remaining two modes.
LoadModes ChooseLoadMode(const AppSettings& settings, bool gamesPlatformBinding) {
  if (settings.LoadMode == LoadModes::Network) return LoadModes::Network;
  return gamesPlatformBinding ? LoadModes::ProviderNetwork : LoadModes::Local;
}

// The server is copied only for the Network mode, so the other modes carry none even if the
// settings hold one. BundleDownloadTries is not taken from the settings and keeps its default of
// 3.
ConfigSettings ConfigSettingsFor(const AppSettings& settings, bool gamesPlatformBinding) {
  ConfigSettings out;
  out.LoadMode = ChooseLoadMode(settings, gamesPlatformBinding);
  if (out.LoadMode == LoadModes::Network) out.GameServer = settings.Server;
  if (!settings.AccountSecretsPath.empty()) {
    out.ClientSecret = auth::LoadAccountSecrets(settings.AccountSecretsPath).ClientSecret;
  }
  return out;
}

ConfigDocument ParseConfigDocument(std::string_view text, std::string_view name) {
  Json json;
  try {
    // The size and depth bounds apply while parsing; a breach or a syntax error is rethrown as
    // ConfigError with the document's name, so callers handle one error type.
    json = ParseBoundedJson(text, kMaxDocumentBytes, kMaxDocumentDepth);
  } catch (const BoundedJsonError& e) {
    throw ConfigError("configuration document \"" + std::string(name) + "\": " + e.what());
  }
  if (!json.is_object()) throw ConfigError("configuration document \"" + std::string(name) + "\" is no JSON object");
  ConfigDocument document;
  // This value is not used later, but it is still checked: a loadMode written as a text refuses
  // the whole document. The same holds for bundleMode.
  document.LoadMode = ReadNumber(json, "loadMode", name);
  document.PacketBatchingTime = ReadNumber(json, "packetBatchingTime", name);
  document.BundleMode = ReadNumber(json, "bundleMode", name);
  document.Scope = ReadText(json, "scope", name);
  // Only the member's presence is noted, so the secret itself never enters ConfigDocument. A
  // clientSecret of null counts as present too.
  document.HasClientSecret = Member(json, "clientSecret") != nullptr;
  document.CdnUrl = ReadText(json, "cdnUrl", name);
  document.BundlesCdnUrl = ReadText(json, "bundlesCdnUrl", name);
  document.MaxCommandsInPacket = ReadNumber(json, "maxCommandsInPacket", name);
  document.SendCommandsDelay = ReadNumber(json, "sendCommandsDelay", name);
  document.DisconnectTimeout = ReadNumber(json, "disconnectTimeout", name);
  return document;
}

std::string_view Config::ConfigAssetName(Environment environment) {
  return environment == Environment::Staging ? "Config_Staging" : "Config";
}

std::string_view Config::EnvironmentName(Environment environment) {
  return environment == Environment::Staging ? "Staging" : "Production";
}

// The comparison is exact, so "staging" matches nothing. A new environment has to be added to this
// list, and to the two naming functions above, which treat everything but Staging as Production.
std::optional<Config::Environment> Config::ParseEnvironment(std::string_view name) {
  for (const Environment environment : {Environment::Production, Environment::Staging}) {
    if (name == EnvironmentName(environment)) return environment;
  }
  return std::nullopt;
}

Config::EnvironmentChoice Config::ChooseEnvironment(std::string_view fileText) {
  const std::string_view word = Trim(fileText);
  // An empty or blank file trims to an empty word, which matches no name and so is reported as a
  // problem rather than treated like an absent file.
  if (const std::optional<Environment> named = ParseEnvironment(word)) return {*named, {}};
  return {Environment::Production, std::string(kEnvironmentFileName) + " names no environment (" + Quoted(word) + ")"};
}

Config::ConfigText Config::GetConfigText(engine::Application& app, EngineLog& log) {
  Environment environment = Environment::Production;
  const std::filesystem::path file = app.PersistentDataPath() / kEnvironmentFileName;
  // Without a data folder the joined path would be just the bare file name, looked up in the
  // working directory, so the file is not read at all.
  if (!app.PersistentDataPath().empty()) {
    const FileRead read = ReadRegularFile(file, kMaxEnvironmentFileBytes);
    if (read.Content) {
      const EnvironmentChoice choice = ChooseEnvironment(*read.Content);
      environment = choice.Env;
      if (!choice.Problem.empty()) log.LogError("Config: " + choice.Problem + "; the Production configuration is used");
    } else if (!read.Missing) {
      // Reached only when the file exists but could not be read, for instance because reading it
      // failed; a missing file is the normal case and is not logged.
      log.LogError("Config: " + file.string() + " cannot be read: " + read.Problem +
                   "; the Production configuration is used");
    }
  }
  const std::string_view asset = ConfigAssetName(environment);
  const std::shared_ptr<engine::TextAsset> document = app.Resources().Load<engine::TextAsset>(asset);
  if (!document) {
    throw ConfigError("no configuration document \"" + std::string(asset) + "\" among the app's resources");
  }
  return {document->Text(), environment};
}

std::shared_ptr<Config> Config::Load(engine::Application& app, const ConfigSettings& settings, EngineLog& log) {
  ConfigText text = GetConfigText(app, log);
  const std::string_view name = ConfigAssetName(text.Env);
  const ConfigDocument document = ParseConfigDocument(text.Text, name);
  if (document.HasClientSecret) {
    log.LogWarning("Config: the document \"" + std::string(name) +
                   "\" carries a clientSecret, which is not used: the client secret comes from the account secrets file");
  }
  auto config = std::make_shared<Config>(document, settings, app);
  // The constructor leaves the environment at Production, so the chosen one must be set before the
  // configuration is handed out.
  config->SetEnv(text.Env);
  return config;
}

// Members are initialised in the order the class declares them, not the order written here. The
// versions table's address is built from cdnUrl_, which must therefore stay declared before
// gameVersionsConfigUrl_. The base and file name are joined without a separator, so the base needs
// its own trailing slash; a null base leaves just "GameVersions.json". A tries setting of 0 or
// less becomes 1.
Config::Config(const ConfigDocument& document, const ConfigSettings& settings, engine::Application& app)
    : packetBatchingTime_(document.PacketBatchingTime),
      scope_(document.Scope),
      clientSecret_(settings.ClientSecret),
      cdnUrl_(document.CdnUrl),
      bundlesCdnUrl_(document.BundlesCdnUrl),
      bundleDownloadTries_(std::max<int32_t>(1, settings.BundleDownloadTries)),
      // Fixed by the application's settings, whatever the document says.
      loadMode_(settings.LoadMode),
      bundleMode_(cairn::BundleMode::Local),
      maxCommandsInPacket_(document.MaxCommandsInPacket),
      sendCommandsDelay_(document.SendCommandsDelay),
      disconnectTimeout_(document.DisconnectTimeout),
      deviceUniqueIdentifier_(app.Device().UniqueIdentifier),
      gameVersionsConfigUrl_(cdnUrl_.value_or("") + "GameVersions.json"),
      gameName_(app.Identifier()),
      localSavePath_(app.PersistentDataPath() / "save.bin"),
      gameVersion_(kDefaultGameVersion),
      cachedCommandsQueuePath_(app.PersistentDataPath() / "commandsQueue.dat"),
      gameConfigsCacheDirPath_(app.PersistentDataPath() / "GameData"),
      bundlesManifestCacheDirPath_(app.PersistentDataPath() / "BundlesManifests"),
      givenGameServer_(settings.LoadMode == LoadModes::Network ? settings.GameServer : std::nullopt) {
  if (!app.IsEditor()) {
    // With an app version of "0.56.3" and a document holding "3240\n", the game version becomes
    // "0.56.3.3240". If there is no document the default stays.
    if (const auto build = app.Resources().Load<engine::TextAsset>(kVersionAssetName)) {
      // A line break an editor leaves at the end of the file is no part of the number.
      gameVersion_ = app.Version() + "." + std::string(Trim(build->Text()));
    }
  }
  // The default and the composed version both pass through this check. An app version that already
  // has four numbers fails once the build number adds a fifth.
  const std::optional<contract::Version> parsed = contract::Version::TryParse(gameVersion_);
  if (!parsed) throw ConfigError("the game version " + Quoted(gameVersion_) + " is no dotted version of 2 to 4 numbers");
  gameVersionAsVersion_ = *parsed;
}

// The end point is worked out in a local first, because CreateIPEndPoint may throw; both members
// are written only after that, so a bad address leaves the earlier record and end point in place.
void Config::SetGameVersionInfo(std::shared_ptr<cairn::GameVersionInfo> info) {
  std::optional<rpc::IpEndPoint> endPoint;
  if (loadMode_ == LoadModes::Network && info) {
    // With the relay in use the record's own address is not parsed here, so a malformed one raises
    // no error on this path.
    if (info->UseUdpWrapper()) {
      endPoint = rpc::IpEndPoint{rpc::IpAddress::V4(127, 0, 0, 1), relay::RelayClientSettings{}.ListenPort};
    } else {
      // A record without an address passes an empty text, which has no colon and is refused as an
      // invalid format.
      endPoint = CreateIPEndPoint(info->GameServerIp.value_or(""));
    }
  }
  gameVersionInfo_ = std::move(info);
  // A null record, or a mode other than Network, leaves any earlier end point untouched.
  if (endPoint) gameServerIpEndPoint_ = endPoint;
}

// A later SetGameVersionInfo that yields an end point overwrites this one, so the relay's has to
// be set after the record.
void Config::SetRelayEndPoint(const rpc::IpEndPoint& local) {
  if (loadMode_ == LoadModes::Network) gameServerIpEndPoint_ = local;
}

rpc::IpEndPoint Config::CreateIPEndPoint(std::string_view endPoint) {
  const std::size_t colon = endPoint.find(':');
  // A second colon is refused, which rules out IPv6 addresses in their usual notation.
  if (colon == std::string_view::npos || endPoint.find(':', colon + 1) != std::string_view::npos) {
    throw std::invalid_argument("Invalid endpoint format");
  }
  const std::optional<rpc::IpAddress> address = rpc::IpAddress::TryParse(endPoint.substr(0, colon));
  if (!address) throw std::invalid_argument("Invalid ip-adress");
  const std::string_view port = endPoint.substr(colon + 1);
  uint32_t value = 0;
  const bool digitsOnly = !port.empty() && port.find_first_not_of("0123456789") == std::string_view::npos;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  // The port is read into 32 bits so that "70000" parses and then fails the 65535 limit, while
  // "99999999999" already fails as a conversion error. Port 0 is accepted.
  if (!digitsOnly || error != std::errc() || end != port.data() + port.size() ||
      value > std::numeric_limits<uint16_t>::max()) {
    throw std::invalid_argument("Invalid port");
  }
  return {*address, static_cast<uint16_t>(value)};
}

// Every server address getter below goes through this check, so calling one too early throws
// instead of giving a partial address.
const cairn::GameVersionInfo& Config::RequireVersionInfo() const {
  if (!gameVersionInfo_) {
    throw std::logic_error("the game version's record is not known yet: the start-up's version check stores it");
  }
  return *gameVersionInfo_;
}

// A record that lacks this address gives an empty base, and the getters built on it then return
// only their path. Paths are appended as they stand, so a base ending in a slash would yield two
// in a row.
std::string Config::AuthServerUrlDevice() const { return RequireVersionInfo().AuthServerUrl.value_or(""); }
std::string Config::RegisterUrlDevice() const { return AuthServerUrlDevice() + "/account/InternalSigIn"; }
std::string Config::AuthServerUrlSocial() const { return AuthServerUrlDevice() + "/account/ExternalSigIn"; }
std::string Config::IntrospectClientUrl() const { return AuthServerUrlDevice() + "/connect/introspect"; }
std::string Config::IdentityUrl() const { return RequireVersionInfo().IdentityUrl.value_or(""); }
std::string Config::AbTestHistoryUrl() const { return IdentityUrl() + "/AbTesting/History"; }
std::string Config::AbTestConfigurationUrl() const { return IdentityUrl() + "/AbTesting/Configuration"; }
std::string Config::ExecuteCachedCommandsUrl() const { return IdentityUrl() + "/PlayerInfo/ExecuteCommands"; }

std::string Config::StoreUrl(engine::World& world) { return ui::GameLocalization::Of(world).TryLocalize(kStoreUrlKey); }

// The query carries the C++ type's simple name, so renaming a module type changes the request sent
// to the server.
std::string Config::ModuleInfoUrl(const std::type_info& type) const {
  return IdentityUrl() + "/PlayerInfo/State?modules=" + engine::detail::SimpleTypeName(type);
}

}  // namespace cairn
