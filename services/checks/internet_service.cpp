/*
 * Probes a configured address to decide whether the game is online, and sends HTTP requests on
 * behalf of other services. Initialize waits for the isManualCheck_ flag, runs a probe and sets
 * the state from its result. A failed probe or a failed Request starts a delayed ReprobeLater,
 * which raises the flag again through Retry so that a waiting or later Initialize can go on. The
 * flag, the pending mark and the growing pause are shared by these paths, and Inject must have set
 * the world and loop before any of them runs.
 */
#include "services/checks/internet_service.h"

#include <algorithm>
#include <utility>

#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/scene/world.h"
#include "engine/web/web_request.h"
#include "framework/services/services_manager.h"

namespace cairn {

InternetService::~InternetService() { gone_.Cancel(); }

void InternetService::Inject(ServicesManager& servicesManager) {
  world_ = &servicesManager.World();
  loop_ = &servicesManager.Loop();
  if (!servicesManager.SettingsCollection()) return;
  if (auto settings = servicesManager.SettingsCollection()->GetServiceSettingsBaseOnType<InternetSettings>()) {
    // Settings replace both defaults, so with an untouched settings object the attempt count drops
    // from 15 to 3.
    SyncServer = settings->SyncServer;
    TimeSyncTryCount = settings->SyncAttempts;
  }
}

async::Task<bool> InternetService::Initialize() { return InitializeProcess(); }

async::Task<bool> InternetService::InitializeProcess() {
  const async::CancellationToken gone = gone_.Token();
  while (!isManualCheck_) co_await loop_->NextFrame(gone);
  // Cleared before the probe, not after it, so a Retry that arrives while the probe runs is kept
  // for the next initialisation.
  isManualCheck_ = false;
  SetState(ServiceState::Initialization);
  const bool online = co_await CheckInternet();
  SetState(online ? ServiceState::Success : ServiceState::Failed);
  if (online) {
    // Only a successful initialisation resets the pause; the next outage then starts again from
    // one second.
    nextPause_ = kFirstReprobePause;
  } else if (SyncServer.empty()) {
    world_->Log().Log(std::string(log) + " No probe address is set: the game plays offline");
  } else {
    world_->Log().LogWarning(std::string(log) + " No answer from " + SyncServer + " after " +
                             std::to_string(TimeSyncTryCount) + " attempts");
    ScheduleReprobe();
  }
  co_return State() == ServiceState::Success;
}

async::Task<bool> InternetService::CheckInternet() {
  // Callers that arrive during a probe share its task instead of starting a second series of
  // requests; a completed task is replaced by a new probe.
  if (!checkTask_.IsValid() || checkTask_.IsCompleted()) checkTask_ = CheckInternetHandle();
  const async::Task<bool> probe = checkTask_;
  const bool online = co_await probe;
  co_return online;
}

async::Task<bool> InternetService::CheckInternetHandle() {
  // With no address the loop body never runs and the result is false. With three attempts and a
  // success on the second, one attempt is left unused. Each attempt builds a new request and
  // follows the previous one without a pause.
  std::int32_t attemptsLeft = SyncServer.empty() ? 0 : TimeSyncTryCount;
  bool success = false;
  while (!success && attemptsLeft > 0) {
    --attemptsLeft;
    const std::shared_ptr<engine::WebRequest> request = MakeGet(SyncServer);
    co_await Send(request);
    if (request->Result() == engine::WebRequestResult::Success) {
      SetState(ServiceState::Success);
      success = true;
    }
  }
  co_return success;
}

std::shared_ptr<engine::WebRequest> InternetService::MakeGet(const std::string& address) const {
  auto request = std::make_shared<engine::WebRequest>(world_->App().Web(), *loop_, address);
  request->downloadHandler = std::make_shared<engine::DownloadHandlerBuffer>();
  return request;
}

async::Task<void> InternetService::Send(std::shared_ptr<engine::WebRequest> request) {
  async::TaskCompletionSource<void> ended;
  // The callback holds a copy of the completion source that shares its state with the local one.
  // It fires for success and failure alike, so callers read the request's Result afterwards.
  request->SendWebRequest([ended] { ended.TrySetResult(); });
  co_await ended.GetTask();
}

async::Task<RequestAnswer> InternetService::Request(std::shared_ptr<engine::WebRequest> request) {
  co_await Send(request);
  // Both conditions must hold: a request that reports Success but carries an error text is treated
  // as failed.
  if (request->Result() == engine::WebRequestResult::Success && request->Error().empty()) {
    co_return RequestAnswer{true, std::move(request)};
  }
  SetState(ServiceState::Failed);
  ScheduleReprobe();
  co_return RequestAnswer{false, std::move(request)};
}

void InternetService::ScheduleReprobe() {
  // Without an address a probe could only fail again.
  if (reprobePending_ || loop_ == nullptr || SyncServer.empty()) return;
  // Further failures during the pause return early above, so they neither add a second probe nor
  // lengthen the pause.
  reprobePending_ = true;
  const std::chrono::milliseconds pause = nextPause_;
  // The pause grows when a probe is scheduled, giving 1, 2, 4, 8, 16, 32 and then 60 seconds,
  // since 64 exceeds the cap.
  nextPause_ = std::min<std::chrono::milliseconds>(nextPause_ * 2, kReprobePauseCap);
  // Nothing awaits it; the service's going cancels it.
  ReprobeLater(pause).State()->MarkObserved();
}

async::Task<void> InternetService::ReprobeLater(std::chrono::milliseconds pause) {
  co_await loop_->Delay(pause, gone_.Token());
  // Cleared before Retry so that a failure of the coming probe can schedule the next one.
  reprobePending_ = false;
  world_->Log().Log(std::string(log) + " Probing again");
  Retry();
}

}  // namespace cairn
