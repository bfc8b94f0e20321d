/*
 * Brings the network manager through its connect and time-sync start-up and returns that same
 * manager, while the status text is updated through a string shared with the task.
 */
#include "client/boot/tasks/network_tasks.h"

#include <string_view>
#include <utility>

namespace cairn {
namespace {

// A free coroutine that holds the manager and the status by value, so both outlast the task
// object; time is a reference and must outlive the run.
async::Task<std::shared_ptr<contract::NetworkManager>> Start(std::shared_ptr<contract::NetworkManager> manager,
                                                             SharedTime& time, contract::NetworkStartSettings settings,
                                                             std::shared_ptr<std::string> status) {
  // Made apart from the wait: the compiler mishandles a lambda made inside an awaited call.
  const contract::StatusSink sink = [status](std::string_view text) { *status = text; };
  // The manager's own token is passed, so cancelling the manager also reaches a start-up under
  // way.
  const async::Task<void> road = contract::InitNetwork(*manager, time, settings, sink, manager->Token());
  co_await road;
  co_return manager;
}

}  // namespace

contract::NetworkStartSettings InitNetworkTask::StartSettings() {
  contract::NetworkStartSettings settings;
  settings.ConnectWait = std::chrono::seconds(5);
  settings.StateCheck = std::chrono::milliseconds(100);
  settings.SyncRetryDelay = WaitTimeSpan;
  return settings;
}

async::Task<std::shared_ptr<contract::NetworkManager>> InitNetworkTask::OnRun() {
  return Start(_networkManager, *_time, _settings, _status);
}

}  // namespace cairn
