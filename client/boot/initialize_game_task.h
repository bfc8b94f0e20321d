#pragma once
// The start-up chain: the one task the bootstrap object runs. It takes the sub-tasks the
// start-up container chose for the load mode (sign-in, game versions, network, resources, logic
// core) and runs them in a fixed order, each step announced by a progress event and a status
// text for the loading screen:
//
//   #  progress key              status text                    work
//   0  -                         -                              the connection kind is pushed
//   1  "ServerAuth"              "Authentication..."            sign in
//   2  "ConfigLoading"           "Config loading..."            the versions table, then the version check
//   3  "CachedCommands"          "Offline/Online syncing..."    the identity's after-sign-in step, until it agrees
//   4  -                         "A/B testing..."               the A/B override of the version record
//   5  "UdpNetworkInitializing"  "Upd network..."               the network
//   6  "ResourcesInitializing"   "Resources initialization..."  the resource manager
//   7  "LogicCoreInitializing"   (the logic task's own texts)   the logic core
//   8  "InitializeDone"          -                              the game data, from a container of the results
//
// A sub-task that fails is run again at once, then again one second of game time after each
// further failure, until it completes; a second passes after that last run too, and every
// completed step costs one more frame. A failure that retrying cannot change (FinalStartupError,
// game_task.h) is not retried: the chain ends on it, through its own failure callback. The
// after-sign-in step is retried after 0, 500, 1000, 1500, then 2000 ms for as long as it says no.
// A version missing from the table, or closed for works, is refused (GameIncompatibleWithServer-
// Event); the chain then shows "Game version check failed!" for an hour and ends without game data.
//
// The types of the later steps' results are the start-up's own (Types):
//   struct Types {
//     using NetworkManager, ResourceManager;   // registered under their own types
//     using CoreResult;                        // shared_ptr members Definitions, CmdExecutor, LogicCore, Commands
//     using Definitions, CommandExecutor, LogicCore, Commands;  // the types they are registered under
//     using GameData;                          // made by constructor injection from the results
//   };
// The chain runs on the main thread, and its waits are those of its host behaviour (the
// bootstrap object): they end with it.

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "client/boot/config.h"
#include "client/boot/facade_service.h"
#include "client/boot/game_version_info.h"
#include "client/boot/startup_events.h"
#include "client/boot/tasks/game_task.h"
#include "client/events/in_game_event_manager.h"
#include "core/di/inject.h"
#include "core/di/service_collection.h"
#include "engine/engine_log.h"
#include "engine/scene/component.h"
#include "net/auth/identity_provider.h"
#include "net/auth/social_manager.h"

namespace cairn {

namespace engine {
enum class NetworkReachability : std::uint8_t;
}  // namespace engine

// Starts the UDP-to-TCP relay towards the game server's TCP end point; throws when it cannot.
using RelayStarter = std::function<void(const rpc::IpEndPoint& server)>;

// "Mobile", "WiFi" or "None".
std::string ConnectionInfoOf(engine::NetworkReachability reachability);

// The wait before retry n (from 0) of the after-sign-in step: min(n x 500, 2000) ms.
std::chrono::milliseconds CachedCommandsBackOff(int retry);

// The version check: the running version's record must be in the table and not closed for
// works; then it is stored in config and OnLoadGameVersionEvent pushed. A refusal pushes
// GameIncompatibleWithServerEvent (WrongGameVersion with the table's last version, or
// ServerWorks) and gives false.
bool CheckGameVersion(const GameVersionsTable& versions, Config& config, IClientEventBridge& events);

// The relay's TCP end point in a record's game-server text: the address before the first ":",
// the port after the first "/" (up to a second one). std::invalid_argument otherwise.
rpc::IpEndPoint RelayServerEndPoint(std::string_view gameServerIp);

// The identity's A/B configuration, when it has one, replaces the version record's bundle
// manifest and definitions version (the number after the first "." of its definition text).
async::Task<void> OverrideConfigsByAbTest(auth::ISocialManager& social, Config& config, EngineLog& log);

namespace initialize_detail {
// The world's main loop, to switch to.
async::Executor& MainLoopOf(engine::World& world);
engine::NetworkReachability ReachabilityOf(engine::World& world);
}  // namespace initialize_detail

template <class Types>
struct InitializeGameParts {
  std::shared_ptr<cairn::Config> Config;
  std::shared_ptr<InGameEventManager> EventManager;
  GameTask<std::shared_ptr<auth::ISocialManager>>* AuthTask = nullptr;
  GameTask<GameVersionsTable>* LoadGameVersionsTask = nullptr;
  GameTask<std::shared_ptr<typename Types::NetworkManager>>* InitializeNetworkTask = nullptr;
  GameTask<std::shared_ptr<typename Types::ResourceManager>>* InitializeResourceManager = nullptr;
  GameTask<typename Types::CoreResult>* InitCommandsTask = nullptr;
  // Only a version record that asks for the relay needs it; without one, that record fails the
  // chain.
  RelayStarter StartRelay;
};

template <class Types>
class InitializeGameTask final : public GameTask<std::shared_ptr<typename Types::GameData>>, public auth::IStatusHolder {
  using Base = GameTask<std::shared_ptr<typename Types::GameData>>;

 public:
  using GameData = typename Types::GameData;

  // host gives the chain its waits (it is the bootstrap object); every sub-task must outlive
  // the chain's run.
  InitializeGameTask(engine::World& world, engine::Behaviour& host, InitializeGameParts<Types> parts)
      : Base(world), host_(&host), parts_(std::move(parts)) {}

  // The text of the sub-task being run, when it has one; else the chain's own.
  std::string GetStatusMessage() const override {
    if (const ITaskInfo* running = this->CurrentSafeRunningTask()) {
      std::string text = running->GetStatusMessage();
      if (!text.empty()) return text;
    }
    return internalStatus_;
  }
  void SetStatus(const std::string& status) override {
    this->Log().Log("Set status " + status);
    internalStatus_ = status;
  }

 protected:
  async::Task<std::shared_ptr<GameData>> OnRun() override { return OnRunAsync(); }

 private:
  template <class T>
  static void EndOnFinalFailure(const SafeResult<T>& outcome) {
    if (!outcome.IsDone && IsFinalStartupError(outcome.Failure)) std::rethrow_exception(outcome.Failure);
  }

  void TrackProgress(std::string name) { parts_.EventManager->PushEvent(InitializeProgressEvent{std::move(name)}); }

  // Runs task until it completes: again at once after the first failure, then a second after
  // each further run; ends the chain on a failure that retrying cannot change.
  template <class T>
  async::Task<T> SafeRunAndWait(GameTask<T>& task) {
    SafeResult<T> outcome = co_await this->SafeRun(task);
    EndOnFinalFailure(outcome);
    if (!outcome.IsDone) {
      do {
        outcome = co_await this->SafeRun(task);
        EndOnFinalFailure(outcome);
        co_await host_->WaitSeconds(1.0f);
      } while (!outcome.IsDone);
    }
    co_await host_->WaitNextFrame();
    co_return std::move(outcome.Result);
  }

  async::Task<std::shared_ptr<GameData>> OnRunAsync() {
    EngineLog& log = this->Log();
    if (!this->MainThread().OnThread()) co_await async::SwitchTo(initialize_detail::MainLoopOf(this->World()));
    di::ServiceCollection results;
    parts_.EventManager->PushEvent(
        SendConnectionInfoEvent{ConnectionInfoOf(initialize_detail::ReachabilityOf(this->World()))});

    TrackProgress("ServerAuth");
    SetStatus("Authentication...");
    const std::shared_ptr<auth::ISocialManager> social = co_await SafeRunAndWait(*parts_.AuthTask);

    SetStatus("Config loading...");
    TrackProgress("ConfigLoading");
    const GameVersionsTable versions = co_await SafeRunAndWait(*parts_.LoadGameVersionsTask);
    if (!CheckGameVersion(versions, *parts_.Config, *parts_.EventManager)) {
      SetStatus("Game version check failed!");
      co_await host_->WaitSeconds(3600.0f);
      co_return nullptr;
    }
    if (const auto& info = parts_.Config->GameVersionInfo(); info->UseUdpWrapper()) {
      const rpc::IpEndPoint server = RelayServerEndPoint(*info->GameServerIp);
      if (!parts_.StartRelay) throw std::logic_error("the game server is reached through a relay, and none is set up");
      parts_.StartRelay(server);
    }
    log.Log("gameVersions loaded");

    TrackProgress("CachedCommands");
    SetStatus("Offline/Online syncing...");
    const std::shared_ptr<auth::IdentityProviderBase> identity = social ? social->Identity() : nullptr;
    if (!identity) throw std::logic_error("the sign-in gave no identity");
    bool synced = co_await identity->OnAfterAuth(*this);
    for (int retry = 0; !synced; ++retry) {
      const std::chrono::duration<float> wait = CachedCommandsBackOff(retry);
      co_await host_->WaitSeconds(wait.count());
      synced = co_await identity->OnAfterAuth(*this);
    }

    internalStatus_.clear();
    SetStatus("A/B testing...");
    co_await OverrideConfigsByAbTest(*social, *parts_.Config, log);

    results.AddSingletonInstance<auth::ISocialManager>(social);
    log.Log("ISocialManager added");
    results.AddSingletonInstance<InGameEventManager>(parts_.EventManager);
    results.AddSingletonInstance<cairn::Config>(parts_.Config);

    TrackProgress("UdpNetworkInitializing");
    log.Log("network adding");
    SetStatus("Upd network...");
    results.AddSingletonInstance<typename Types::NetworkManager>(co_await SafeRunAndWait(*parts_.InitializeNetworkTask));
    log.Log("network added");

    log.Log("before init resources");
    TrackProgress("ResourcesInitializing");
    SetStatus("Resources initialization...");
    results.AddSingletonInstance<typename Types::ResourceManager>(
        co_await SafeRunAndWait(*parts_.InitializeResourceManager));
    log.Log("res manager added");

    TrackProgress("LogicCoreInitializing");
    const typename Types::CoreResult core = co_await SafeRunAndWait(*parts_.InitCommandsTask);
    log.Log("core loaded");
    results.AddSingletonInstance<typename Types::Definitions>(core.Definitions);
    log.Log("definitions added");
    results.AddSingletonInstance<typename Types::CommandExecutor>(core.CmdExecutor);
    log.Log("cms executor added");
    results.AddSingletonInstance<typename Types::LogicCore>(core.LogicCore);
    log.Log("core added");
    AddFacadeInstance(results, core.Commands);
    log.Log("commands added");

    di::ServiceContainer provider(std::move(results));
    log.Log("service provide built");
    TrackProgress("InitializeDone");
    // The facade is handed on as registered: resolving it would want its complete type here.
    co_return di::CreateInstance<GameData>(provider, core.Commands);
  }

  engine::Behaviour* host_;
  InitializeGameParts<Types> parts_;
  std::string internalStatus_;
};

}  // namespace cairn
