#pragma once
// The services layer's small pieces around the platform: the leaderboards front (it forwards to
// a provider of the service settings; the game configures none and never calls it), the start of
// the engine's own online-services core (once at most), and the reserved error codes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "framework/services/callback.h"
#include "framework/services/service.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

struct ScoreData {
  std::int64_t Value = 0;
  std::int32_t Rank = 0;
  std::string UserID;
  std::string UserName;
};

struct LeaderboardData {
  std::string Title;
  ScoreData PlayerScore;  // the player's own entry
  std::vector<ScoreData> Scores;
};

class ILeaderboard {
 public:
  virtual ~ILeaderboard() = default;
  virtual async::Task<Callback<LeaderboardData>> LoadScoreAsync(int rowCount, async::CancellationToken token) = 0;
  virtual void LoadScore(int rowCount, std::function<void(Callback<LeaderboardData>)> handler) = 0;
  virtual async::Task<Callback<>> SendScoreAsync(std::int64_t score, async::CancellationToken token) = 0;
  virtual void SendScore(std::int64_t score, std::function<void(Callback<>)> handler) = 0;
};

class ILeaderboardsService {
 public:
  virtual ~ILeaderboardsService() = default;
  virtual std::shared_ptr<ILeaderboard> Get(const std::string& leaderboardId) = 0;
};

class LeaderboardsService final : public AbstractService, public ILeaderboardsService {
 public:
  CAIRN_TYPE(LeaderboardsService, "Services.Leaderboards.LeaderboardsService", types::Base<AbstractService>);
  explicit LeaderboardsService(std::shared_ptr<ILeaderboardsService> provider = nullptr)
      : leaderboardsService_(std::move(provider)) {}

  bool IsNecessary() const override { return false; }
  // Success at once, with or without a provider.
  async::Task<bool> Initialize() override;
  // std::logic_error without a provider.
  std::shared_ptr<ILeaderboard> Get(const std::string& leaderboardId) override;
  const std::shared_ptr<ILeaderboardsService>& Leaderboards() const { return leaderboardsService_; }

 private:
  std::shared_ptr<ILeaderboardsService> leaderboardsService_;
};

// Starts the engine's online-services core (the world's binding, ServiceSdks) when nothing
// started it yet; one already starting or started is reported Failed and left alone. Without a
// core (the desktop) it is Failed.
class EngineServicesService final : public AbstractService {
 public:
  CAIRN_TYPE(EngineServicesService, "Services.EngineServices.EngineServicesService", types::Base<AbstractService>);

  bool IsNecessary() const override { return false; }
  void Inject(ServicesManager& servicesManager) override;
  // True exactly when the core ends initialised; a start that breaks fails the task.
  async::Task<bool> Initialize() override;

 private:
  engine::World* world_ = nullptr;
};

struct ErrorCodes {
  static constexpr int NOT_IMPLEMENTED_CODE = 999999999;
  static constexpr int INITIALIZATION_CODE = 999999998;
  static constexpr int NOT_AUTHENTICATED = 99999997;  // eight digits
  // The code's message, or "" for any other code.
  static std::string_view GetErrorMessage(int code);
};

}  // namespace cairn
