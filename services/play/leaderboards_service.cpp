/*
 * Forwards leaderboard lookups to an optional provider, starts the online-services core and turns
 * the reserved error codes into text. EngineServicesService finds the core through the world that
 * Inject stores; without that call the core counts as absent. Its Initialize wraps the core's two
 * callbacks in one task, awaits it and takes the final state from the core.
 */
#include "services/play/leaderboards_service.h"

#include <stdexcept>

#include "framework/services/services_manager.h"
#include "platform/sdk/engine_services.h"
#include "services/firebase/service_sdks.h"

namespace cairn {

async::Task<bool> LeaderboardsService::Initialize() {
  SetState(ServiceState::Success);
  return AbstractService::Initialize();
}

std::shared_ptr<ILeaderboard> LeaderboardsService::Get(const std::string& leaderboardId) {
  if (!leaderboardsService_) throw std::logic_error("no leaderboards provider is configured");
  return leaderboardsService_->Get(leaderboardId);
}

void EngineServicesService::Inject(ServicesManager& servicesManager) { world_ = &servicesManager.World(); }

async::Task<bool> EngineServicesService::Initialize() {
  const std::shared_ptr<sdk::IEngineServices> core = world_ != nullptr ? ServiceSdks::Of(*world_).EngineServices : nullptr;
  if (!core || core->State() != sdk::EngineServicesState::Uninitialized) {
    SetState(ServiceState::Failed);
    co_return false;
  }
  async::TaskCompletionSource<void> started;
  core->Initialize([started] { started.TrySetResult(); },
                    [started](const std::string& what) {
                      started.TrySetException(std::make_exception_ptr(std::runtime_error(what)));
                    });
  // After the failure callback this await throws, so the state below is not set.
  co_await started.GetTask();
  // The success callback alone is not enough: the core must also report itself Initialized.
  SetState(core->State() == sdk::EngineServicesState::Initialized ? ServiceState::Success : ServiceState::Failed);
  co_return State() == ServiceState::Success;
}

std::string_view ErrorCodes::GetErrorMessage(int code) {
  switch (code) {
    case NOT_IMPLEMENTED_CODE: return "Not implemented";
    case INITIALIZATION_CODE: return "Has error in initialization flow";
    case NOT_AUTHENTICATED: return "Not authenticated";
    default: return "";
  }
}

}  // namespace cairn
