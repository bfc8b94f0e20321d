#pragma once
// The games platform's activation: once per run, and only when the device is online (the
// reachability flag, then a ping of two public resolvers). The other games-platform services
// reach the platform only after it; HasInstance tells whether it took place.
//
// The platform's binding is the world's (SetPlatform, by whoever builds the app or the test);
// without one the platform counts as unsupported.

#include <memory>
#include <optional>
#include <string_view>

#include "engine/async/task.h"
#include "framework/services/service.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::sdk {
class IGamesPlatform;
}  // namespace cairn::sdk

namespace cairn {

class GooglePlayGamesService final : public AbstractService {
 public:
  CAIRN_TYPE(GooglePlayGamesService, "Services.Play.GooglePlayGamesService", types::Base<AbstractService>);
  static constexpr std::string_view log = "[GooglePlayGamesService]";
  // Always-on public resolvers of two operators.
  static constexpr std::string_view kFirstPingAddress = "1.1.1.1";
  static constexpr std::string_view kSecondPingAddress = "8.8.8.8";
  static constexpr double kPingLimitSeconds = 5.0;

  static void SetPlatform(engine::World& world, std::shared_ptr<sdk::IGamesPlatform> platform);
  static std::shared_ptr<sdk::IGamesPlatform> Platform(engine::World& world);
  // The platform was activated in this world.
  static bool HasInstance(engine::World& world);

  bool IsNecessary() const override { return false; }
  void Inject(ServicesManager& servicesManager) override;
  // Always true; the state tells whether the platform came up.
  async::Task<bool> Initialize() override;
  // Activates the platform, once: later calls return at once whatever came of the first.
  async::Task<void> Connect();
  bool IsActivated() const { return isActiveted_.value_or(false); }

  static async::Task<bool> HasInternet(engine::World& world);
  // Whether address answers a ping within kPingLimitSeconds of real time, polled every frame.
  static async::Task<bool> PingAsync(engine::World& world, std::string_view address);

 private:
  engine::World* world_ = nullptr;
  std::optional<bool> isActiveted_;
  // Joined by callers that come while the first activation is under way.
  std::optional<async::Task<void>> connecting_;
  async::Task<void> ConnectOnce();
};

}  // namespace cairn
