#pragma once
// The cloud service's behaviour on the games platform's saved games. Each save is a saved game
// of its own, named "<name>_Sep_<ticks of the time service's UTC date>", so nothing is ever
// merged: every open passes the manual strategy and Fetch lists every version with its name and
// time, leaving the choice to the caller. Saves are found again by their Key, through the
// metadata that Fetch and Save have seen since the last Disconnect.
//
// The platform is reached through IGooglePlayGamesCloudApi; its runtime lets one request of each
// kind reach the platform at a time.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/async_gate.h"
#include "engine/async/task.h"
#include "platform/sdk/games_platform.h"
#include "services/play/cloud_service.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

class AuthenticationService;
class GooglePlayGamesService;
class TimeService;

// The platform's request statuses by their numbers: success 1, time-out -1, internal error -2,
// authentication error -3, bad input -4.
std::int32_t RequestStatusNumber(sdk::SavedGameRequestStatus status);
// The failure text of a status for a request (empty for success).
std::string GetErrormessageForRequest(sdk::SavedGameRequestStatus status, std::string_view source);

class IGooglePlayGamesCloudApi {
 public:
  template <class T>
  using Answer = std::pair<sdk::SavedGameRequestStatus, T>;
  virtual ~IGooglePlayGamesCloudApi() = default;
  virtual async::Task<Answer<std::vector<sdk::SavedGameMetadata>>> FetchAllSavedGames(sdk::SavedGameDataSource source) = 0;
  virtual async::Task<Answer<sdk::SavedGameMetadata>> OpenWithAutomaticConflictResolution(
      std::string filename, sdk::SavedGameDataSource source, sdk::ConflictResolutionStrategy resolutionStrategy) = 0;
  virtual async::Task<Answer<std::vector<std::uint8_t>>> ReadBinaryData(sdk::SavedGameMetadata metadata) = 0;
  virtual async::Task<Answer<sdk::SavedGameMetadata>> CommitUpdate(sdk::SavedGameMetadata metadata,
                                                                   sdk::SavedGameMetadataUpdate updateForMetadata,
                                                                   std::vector<std::uint8_t> updatedBinaryData) = 0;
  // The status of the request that reached the platform (an open the delete needed first).
  virtual async::Task<sdk::SavedGameRequestStatus> Delete(sdk::SavedGameMetadata metadata) = 0;
};

// Over the world's platform binding. A request fails with std::logic_error "Not Activate" before
// the platform's activation and "Not Authenticate" while no player is signed in.
class GooglePlayCloudRuntime final : public IGooglePlayGamesCloudApi {
 public:
  static constexpr std::string_view log = "[GooglePlayCloudRuntime]";
  explicit GooglePlayCloudRuntime(engine::World& world) : world_(world) {}

  async::Task<Answer<std::vector<sdk::SavedGameMetadata>>> FetchAllSavedGames(sdk::SavedGameDataSource source) override;
  async::Task<Answer<sdk::SavedGameMetadata>> OpenWithAutomaticConflictResolution(
      std::string filename, sdk::SavedGameDataSource source, sdk::ConflictResolutionStrategy resolutionStrategy) override;
  async::Task<Answer<std::vector<std::uint8_t>>> ReadBinaryData(sdk::SavedGameMetadata metadata) override;
  async::Task<Answer<sdk::SavedGameMetadata>> CommitUpdate(sdk::SavedGameMetadata metadata,
                                                           sdk::SavedGameMetadataUpdate updateForMetadata,
                                                           std::vector<std::uint8_t> updatedBinaryData) override;
  // The platform deletes only an open saved game: one that is not is opened first, and an open
  // that fails is the answer.
  async::Task<sdk::SavedGameRequestStatus> Delete(sdk::SavedGameMetadata metadata) override;

  // "MM/dd/yy hh:mm:ss <played time> <file name>", the time on a 12-hour clock.
  static std::string GetMetadataString(const sdk::SavedGameMetadata& metadata);

 private:
  std::shared_ptr<sdk::IGamesPlatform> SavedGamesClient() const;
  void Log(const std::string& line) const;

  engine::World& world_;
  async::AsyncGate fetchAllSavedGamesSemaphore_;
  async::AsyncGate openWithAutomaticConflictResolutionSemaphore_;
  async::AsyncGate readBinaryDataSemaphore_;
  async::AsyncGate commitUpdateSemaphore_;
};

class GooglePlayGamesCloud final : public ICloudBehaviour {
 public:
  static constexpr std::string_view LOG = "[GooglePlayGamesCloud]";

  void Inject(ServicesManager& servicesManager) override;
  async::Task<bool> Initialize() override;
  async::Task<Callback<std::vector<CloudSave>>> Fetch() override;
  async::Task<Callback<CloudResult>> Load(const CloudSave& cloudSave) override;
  async::Task<Callback<CloudSave>> Save(const std::string& name, const CloudResult& result, bool force) override;
  async::Task<Callback<>> Delete(const CloudSave& cloudSave) override;
  void Disconnect() override { metadatas_.clear(); }
  void LockSave(const CloudSave&) override {}
  void UnlockSave(const CloudSave&) override {}

  // "GP", the file name and the played time in the constant form.
  static std::string GetKey(const sdk::SavedGameMetadata& metadata);
  static CloudSave CreateSave(const sdk::SavedGameMetadata& metadata);

  // For tests and other bindings: the api Initialize would make.
  void SetApi(std::shared_ptr<IGooglePlayGamesCloudApi> api) { api_ = std::move(api); }

 private:
  IGooglePlayGamesCloudApi& Api() const;

  engine::World* world_ = nullptr;
  std::map<std::string, sdk::SavedGameMetadata> metadatas_;
  std::shared_ptr<IGooglePlayGamesCloudApi> api_;
  std::shared_ptr<GooglePlayGamesService> googlePlayService_;
  std::shared_ptr<AuthenticationService> auth_;
  std::shared_ptr<TimeService> timeService_;
};

}  // namespace cairn
