/*
 * Keeps the player's saves in the platform's saved games. The behaviour turns a request into steps
 * on its api, such as open then read or open then commit, and the runtime calls the platform with
 * a callback and awaits the answer. Fetch and Save record the platform's metadata in metadatas_
 * under a save's Key, and Load and Delete accept just the keys found there. Platform error
 * statuses become failed Callbacks with a message, while a missing api, a missing platform or a
 * signed-out player is thrown as std::logic_error. Inject comes first, then Initialize, then the
 * requests.
 */
#include "services/play/google_play_games_cloud.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "engine/scene/world.h"
#include "framework/services/services_manager.h"
#include "services/play/authentication_service.h"
#include "services/play/google_play_games_service.h"
#include "services/play/saved_game_name.h"
#include "services/play/time_service.h"

namespace cairn {
namespace {

using sdk::SavedGameRequestStatus;

engine::WallTicks PlayedTicks(const sdk::SavedGameMetadata& metadata) {
  return std::chrono::duration_cast<engine::WallTicks>(metadata.TotalTimePlayed);
}

// Completes with what the platform's callback hands over.
template <class T>
struct Answered {
  async::TaskCompletionSource<std::pair<SavedGameRequestStatus, T>> source;
  auto Callback() const {
    return [source = source](SavedGameRequestStatus status, auto value) {
      // The platform hands over either a plain value or an optional one. An empty optional becomes
      // T(), so after an error the second member can be a blank value and the status has to be
      // checked first.
      if constexpr (std::is_same_v<decltype(value), std::optional<T>>) {
        source.TrySetResult(std::pair{status, value ? std::move(*value) : T()});
      } else {
        source.TrySetResult(std::pair{status, T(std::move(value))});
      }
    };
  }
};

}  // namespace

std::int32_t RequestStatusNumber(SavedGameRequestStatus status) {
  switch (status) {
    case SavedGameRequestStatus::Success: return 1;
    case SavedGameRequestStatus::TimeoutError: return -1;
    case SavedGameRequestStatus::InternalError: return -2;
    case SavedGameRequestStatus::AuthenticationError: return -3;
    case SavedGameRequestStatus::BadInputError: return -4;
  }
  return 0;
}

// Empty for Success and for a value the switch does not list. source names the failed request and
// goes into the text except for AuthenticationError: TimeoutError with "ReadBinaryData" gives
// "ReadBinaryData time out error".
std::string GetErrormessageForRequest(SavedGameRequestStatus status, std::string_view source) {
  switch (status) {
    case SavedGameRequestStatus::BadInputError: return std::string(source) + " invalid request error";
    case SavedGameRequestStatus::AuthenticationError: return "Authentication was failed";
    case SavedGameRequestStatus::InternalError: return "Cloud service " + std::string(source) + " error";
    case SavedGameRequestStatus::TimeoutError: return std::string(source) + " time out error";
    case SavedGameRequestStatus::Success: break;
  }
  return {};
}

// ---- the runtime ----

std::string GooglePlayCloudRuntime::GetMetadataString(const sdk::SavedGameMetadata& metadata) {
  // floor gives the midnight at or before the time, also for times before 1970, so the time of day
  // taken from it below is not negative.
  const auto day = std::chrono::floor<std::chrono::days>(metadata.LastModifiedUtc);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss clock(metadata.LastModifiedUtc - day);
  // A 12-hour clock without AM or PM: hours 0 and 12 both show as 12, and 15:04:05 on 7 March 2024
  // prints as 03/07/24 03:04:05.
  const long hour12 = clock.hours().count() % 12 == 0 ? 12 : clock.hours().count() % 12;
  char text[64];
  std::snprintf(text, sizeof text, "%02u/%02u/%02d %02ld:%02ld:%02ld", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()) % 100, hour12,
                static_cast<long>(clock.minutes().count()), static_cast<long>(clock.seconds().count()));
  return std::string(text) + " " + ConstantTimeSpan(PlayedTicks(metadata)) + " " + metadata.Name;
}

void GooglePlayCloudRuntime::Log(const std::string& line) const { world_.Log().Log(std::string(log) + line); }

// Checked anew for each request, so a player who has signed out since the last one is caught here.
// Callers that wait for an answer hold the returned pointer meanwhile, which keeps the platform
// object alive.
std::shared_ptr<sdk::IGamesPlatform> GooglePlayCloudRuntime::SavedGamesClient() const {
  if (!GooglePlayGamesService::HasInstance(world_)) throw std::logic_error("Not Activate");
  std::shared_ptr<sdk::IGamesPlatform> platform = GooglePlayGamesService::Platform(world_);
  if (!platform->IsSignedIn()) throw std::logic_error("Not Authenticate");
  return platform;
}

async::Task<IGooglePlayGamesCloudApi::Answer<std::vector<sdk::SavedGameMetadata>>>
GooglePlayCloudRuntime::FetchAllSavedGames(sdk::SavedGameDataSource) {
  // Held until this coroutine ends, also when SavedGamesClient throws. The requests that wait for
  // the platform have a gate per kind, so two fetches queue while a fetch and a read may overlap.
  const async::GatePass pass = co_await fetchAllSavedGamesSemaphore_.Enter();
  Log(" FetchAllSavedGames");
  const auto client = SavedGamesClient();
  Answered<std::vector<sdk::SavedGameMetadata>> answered;
  client->FetchAllSavedGames(sdk::SavedGameDataSource::ReadCacheOrNetwork, answered.Callback());
  auto answer = co_await answered.source.GetTask();
  std::string summary;
  for (const auto& metadata : answer.second) summary += "\n" + GetMetadataString(metadata);
  Log(" FetchAllSavedGames " + std::string(sdk::SavedGameRequestStatusName(answer.first)) + " " + summary);
  co_return answer;
}

async::Task<IGooglePlayGamesCloudApi::Answer<sdk::SavedGameMetadata>>
GooglePlayCloudRuntime::OpenWithAutomaticConflictResolution(std::string filename, sdk::SavedGameDataSource source,
                                                            sdk::ConflictResolutionStrategy resolutionStrategy) {
  const async::GatePass pass = co_await openWithAutomaticConflictResolutionSemaphore_.Enter();
  Log(" OpenWithAutomaticConflictResolution " + filename + " " + std::string(sdk::SavedGameDataSourceName(source)) +
      " " + std::string(sdk::ConflictResolutionStrategyName(resolutionStrategy)));
  const auto client = SavedGamesClient();
  Answered<sdk::SavedGameMetadata> answered;
  client->OpenWithAutomaticConflictResolution(filename, source, resolutionStrategy, answered.Callback());
  auto answer = co_await answered.source.GetTask();
  Log(" OpenWithAutomaticConflictResolution " + std::string(sdk::SavedGameRequestStatusName(answer.first)) + " " +
      (answer.first == SavedGameRequestStatus::Success ? GetMetadataString(answer.second) : std::string()));
  co_return answer;
}

async::Task<IGooglePlayGamesCloudApi::Answer<std::vector<std::uint8_t>>> GooglePlayCloudRuntime::ReadBinaryData(
    sdk::SavedGameMetadata metadata) {
  const async::GatePass pass = co_await readBinaryDataSemaphore_.Enter();
  Log(" ReadBinaryData " + metadata.Name);
  const auto client = SavedGamesClient();
  Answered<std::vector<std::uint8_t>> answered;
  client->ReadBinaryData(metadata, answered.Callback());
  auto answer = co_await answered.source.GetTask();
  Log(" ReadBinaryData " + std::string(sdk::SavedGameRequestStatusName(answer.first)) + " " +
      std::to_string(answer.second.size()));
  co_return answer;
}

async::Task<IGooglePlayGamesCloudApi::Answer<sdk::SavedGameMetadata>> GooglePlayCloudRuntime::CommitUpdate(
    sdk::SavedGameMetadata metadata, sdk::SavedGameMetadataUpdate updateForMetadata,
    std::vector<std::uint8_t> updatedBinaryData) {
  const async::GatePass pass = co_await commitUpdateSemaphore_.Enter();
  Log(" CommitUpdate " + metadata.Name + " " + (updateForMetadata.Description ? *updateForMetadata.Description : ""));
  const auto client = SavedGamesClient();
  Answered<sdk::SavedGameMetadata> answered;
  client->CommitUpdate(metadata, updateForMetadata, std::move(updatedBinaryData), answered.Callback());
  auto answer = co_await answered.source.GetTask();
  Log(" CommitUpdate " + std::string(sdk::SavedGameRequestStatusName(answer.first)) + " " + answer.second.Name);
  co_return answer;
}

async::Task<SavedGameRequestStatus> GooglePlayCloudRuntime::Delete(sdk::SavedGameMetadata metadata) {
  // Metadata that is not open is opened first and replaced by what the open returned; a failed
  // open ends the delete with its status.
  if (!metadata.IsOpen) {
    const auto opened = co_await OpenWithAutomaticConflictResolution(
        metadata.Name, sdk::SavedGameDataSource::ReadCacheOrNetwork, sdk::ConflictResolutionStrategy::UseManual);
    if (opened.first != SavedGameRequestStatus::Success) co_return opened.first;
    metadata = opened.second;
  }
  Log(" Delete " + metadata.Name);
  SavedGamesClient()->Delete(metadata);
  // No status is read from the platform's delete, so Success says that the request was made, not
  // that the save is gone.
  co_return SavedGameRequestStatus::Success;
}

// ---- the behaviour ----

std::string GooglePlayGamesCloud::GetKey(const sdk::SavedGameMetadata& metadata) {
  // The played time is part of the key, so versions under one name can have different keys when
  // their played times differ.
  return "GP" + metadata.Name + ConstantTimeSpan(PlayedTicks(metadata));
}

CloudSave GooglePlayGamesCloud::CreateSave(const sdk::SavedGameMetadata& metadata) {
  const ParsedSavedGameName parsed = ParseFilename(metadata.Name);
  CloudSave save;
  save.Name = parsed.Name ? *parsed.Name : metadata.Name;
  save.Key = GetKey(metadata);
  // kYearOne stands for a file name that gave no time; the platform's last-modified time is used
  // then.
  save.Time = parsed.Time != engine::kYearOne ? parsed.Time
                                              : engine::WallTime(std::chrono::duration_cast<engine::WallTicks>(
                                                    metadata.LastModifiedUtc.time_since_epoch()));
  save.Description = metadata.Description;
  return save;
}

void GooglePlayGamesCloud::Inject(ServicesManager& servicesManager) {
  world_ = &servicesManager.World();
  googlePlayService_ = servicesManager.GetService<GooglePlayGamesService>();
  auth_ = servicesManager.GetService<AuthenticationService>();
  timeService_ = servicesManager.GetService<TimeService>();
}

async::Task<bool> GooglePlayGamesCloud::Initialize() {
  world_->Log().Log(std::string(LOG) + ": Init.");
  if (googlePlayService_) co_await googlePlayService_->Connect();
  // Made even when no platform turned up, as the runtime looks the platform up on each request and
  // throws there. An api already set is kept.
  if (!api_) api_ = std::make_shared<GooglePlayCloudRuntime>(*world_);
  co_return true;
}

IGooglePlayGamesCloudApi& GooglePlayGamesCloud::Api() const {
  if (!api_) throw std::logic_error(std::string(LOG) + ": not initialised");
  return *api_;
}

async::Task<Callback<std::vector<CloudSave>>> GooglePlayGamesCloud::Fetch() {
  if (!api_) world_->Log().Log(std::string(LOG) + ": No GooglePlayCloud API found.");
  const auto answer = co_await Api().FetchAllSavedGames(sdk::SavedGameDataSource::ReadCacheOrNetwork);
  if (answer.first != SavedGameRequestStatus::Success) {
    co_return Callback<>::Failed.With(GetErrormessageForRequest(answer.first, "FetchAllSavedGames"),
                                      std::vector<CloudSave>());
  }
  std::vector<CloudSave> saves;
  for (const sdk::SavedGameMetadata& metadata : answer.second) {
    CloudSave save = CreateSave(metadata);
    // Load and Delete find the platform's metadata here by Key, so a save left out would be
    // answered with "Missing save". A later save with the same Key replaces the entry.
    metadatas_[save.Key] = metadata;
    saves.push_back(std::move(save));
  }
  co_return Callback<>::Success.With(std::move(saves));
}

async::Task<Callback<CloudResult>> GooglePlayGamesCloud::Load(const CloudSave& cloudSave) {
  const auto found = metadatas_.find(cloudSave.Key);
  if (found == metadatas_.end()) co_return Callback<CloudResult>::Failed("Missing save");
  // Copied before the wait, so nothing after it depends on the iterator, the map or the caller's
  // cloudSave.
  const std::string filename = found->second.Name;
  const auto opened = co_await Api().OpenWithAutomaticConflictResolution(
      filename, sdk::SavedGameDataSource::ReadCacheOrNetwork, sdk::ConflictResolutionStrategy::UseManual);
  if (opened.first != SavedGameRequestStatus::Success)
    co_return Callback<CloudResult>::Failed(GetErrormessageForRequest(opened.first, "OpenWithAutomaticConflictResolution"));
  // Reads through the metadata the open returned, not the stored entry, which may not be open.
  auto read = co_await Api().ReadBinaryData(opened.second);
  if (read.first != SavedGameRequestStatus::Success)
    co_return Callback<CloudResult>::Failed(GetErrormessageForRequest(read.first, "ReadBinaryData"));
  co_return Callback<>::Success.With(CloudResult::FromBytes(std::move(read.second)));
}

async::Task<Callback<CloudSave>> GooglePlayGamesCloud::Save(const std::string& nameGiven, const CloudResult& resultGiven,
                                                            bool force) {
  // Copies before the first wait: the caller's values need not outlive the call.
  const std::string name = nameGiven;
  const CloudResult result = resultGiven;
  // With force a signed-out player is asked first: a failed sign-in passes its error on, and one
  // that ends without the player signed in becomes "User decline". Without force the save goes
  // straight on, and the runtime throws if the player is signed out.
  if (force && auth_ && !auth_->IsAuthorized()) {
    const Callback<bool> signIn = co_await auth_->ConnectAsync(SignInInteractivity::CanPromptAlways);
    if (!signIn.IsSuccess()) co_return Callback<CloudSave>::Failed(signIn.Error());
    if (!signIn.Data()) co_return Callback<CloudSave>::Failed("User decline");
  }
  // Without a time service the device's UTC clock names the save.
  const engine::WallTime now = timeService_ ? timeService_->GetDateTimestamp() : world_->App().WallClock().UtcNow();
  // The time goes into the file name along with the given name, and CreateSave parses both back
  // out, so saving one name at different times can make different files.
  const std::string filename = SavedGameFileName(name, now);
  const auto opened = co_await Api().OpenWithAutomaticConflictResolution(
      filename, sdk::SavedGameDataSource::ReadCacheOrNetwork, sdk::ConflictResolutionStrategy::UseManual);
  if (opened.first != SavedGameRequestStatus::Success)
    co_return Callback<CloudSave>::Failed(GetErrormessageForRequest(opened.first, "OpenWithAutomaticConflictResolution"));
  const auto committed = co_await Api().CommitUpdate(opened.second, sdk::SavedGameMetadataUpdate{}, result.DataBytes());
  if (committed.first != SavedGameRequestStatus::Success)
    co_return Callback<CloudSave>::Failed(GetErrormessageForRequest(committed.first, "CommitUpdate"));
  // Built from the committed metadata, not the opened one, so the Key fits the version just
  // written and Load can find it without another Fetch.
  CloudSave save = CreateSave(committed.second);
  metadatas_[save.Key] = committed.second;
  co_return Callback<>::Success.With(std::move(save));
}

async::Task<Callback<>> GooglePlayGamesCloud::Delete(const CloudSave& cloudSave) {
  const auto found = metadatas_.find(cloudSave.Key);
  if (found == metadatas_.end()) co_return Callback<>::Failed.WithError("Missing save");
  const SavedGameRequestStatus status = co_await Api().Delete(found->second);
  // The message names the open because in the runtime's Delete that is the step whose status can
  // be other than Success.
  if (status != SavedGameRequestStatus::Success)
    co_return Callback<>::Failed.WithError(GetErrormessageForRequest(status, "OpenWithAutomaticConflictResolution"));
  co_return Callback<>::Success;
}

}  // namespace cairn
