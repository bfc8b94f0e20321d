#pragma once
// The network step of the start-up ("UdpNetworkInitializing"): it hands the start-up the network
// manager that later steps and the command executor use. One per load mode:
//   InitLocalNetworkTask  (Local, ProviderNetwork)  no server: the manager, at once, with nothing
//                                                   connected and the clock left on device time;
//   InitNetworkTask       (Network)                 connects to the game server ("Connecting to
//                                                   server...": each try raced against 5 s and
//                                                   checked 100 ms later, tried again until
//                                                   connected), then synchronises the logic clock
//                                                   with the server's ("Syncing time...").
// InitNetworkTask stands on the network's start-up road (net/contract/network_start.h), so the
// clock is set only from a reply whose status is Success: error replies are retried a second
// apart, and too many of them fail the step. Its status text is the road's current one (none
// before the run). Main thread only.

#include <chrono>
#include <memory>
#include <string>

#include "client/boot/tasks/game_task.h"
#include "net/contract/network_manager.h"
#include "net/contract/network_start.h"
#include "net/time/shared_time.h"

namespace cairn {

class InitLocalNetworkTask : public GameTask<std::shared_ptr<contract::NetworkManager>> {
 public:
  InitLocalNetworkTask(engine::World& world, std::shared_ptr<contract::NetworkManager> nManager)
      : GameTask(world), _networkManager(std::move(nManager)) {}

 protected:
  async::Task<std::shared_ptr<contract::NetworkManager>> OnRun() override { return async::FromResult(_networkManager); }

 private:
  std::shared_ptr<contract::NetworkManager> _networkManager;
};

class InitNetworkTask final : public GameTask<std::shared_ptr<contract::NetworkManager>> {
 public:
  // The pause between refused sends of the time request.
  static constexpr std::chrono::seconds WaitTimeSpan{1};

  // The road's waits: a connect try of 5 s, its check 100 ms later, WaitTimeSpan between
  // refused sends and between error replies.
  static contract::NetworkStartSettings StartSettings();

  // time is the logic clock the road synchronises (the client's own by default).
  InitNetworkTask(engine::World& world, std::shared_ptr<contract::NetworkManager> networkManager,
                  SharedTime& time = SharedTime::Instance(), contract::NetworkStartSettings settings = StartSettings())
      : GameTask(world),
        _networkManager(std::move(networkManager)),
        _time(&time),
        _settings(settings),
        _status(std::make_shared<std::string>()) {}

  std::string GetStatusMessage() const override { return *_status; }

 protected:
  async::Task<std::shared_ptr<contract::NetworkManager>> OnRun() override;

 private:
  std::shared_ptr<contract::NetworkManager> _networkManager;
  SharedTime* _time;
  contract::NetworkStartSettings _settings;
  std::shared_ptr<std::string> _status;
};

}  // namespace cairn
