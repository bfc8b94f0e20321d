/*
 * Brings the SDK core up in stages and keeps the outcome in the service's state and its connected
 * flag. Inject must come first, because Initialize reads the editor flag, the main loop and the
 * SDK bindings through the world pointer stored there. The SDK answers through callbacks, which
 * completion sources turn into tasks the coroutines can await. StatusLog runs beside Initialize as
 * a detached coroutine and reports what the SDK itself says, while GetProperties reports the
 * service's own switches.
 */
#include "services/firebase/firebase_service.h"

#include <exception>
#include <memory>

#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/scene/world.h"
#include "framework/services/services_manager.h"
#include "services/firebase/service_sdks.h"

namespace cairn {

// The thread id the SDK would compare with: the main thread's, which is where this runs.
constexpr std::int64_t kMainThreadId = 1;

void FirebaseService::Inject(ServicesManager& servicesManager) {
  world_ = &servicesManager.World();
  log_ = world_->LogPtr();
}

// The mark is read once, so all three comparisons judge the same value even if another thread
// changes it meanwhile. A check marked with the caller's own id does not count as running, so the
// caller does not wait for itself.
bool FirebaseService::IsDependencyCheckRunning(sdk::ISdkCore& core, std::int64_t currentThreadId) {
  const std::int64_t id = core.CheckThreadId();
  return id != sdk::ISdkCore::kNoCheck && id != sdk::ISdkCore::kCheckDone && id != currentThreadId;
}

std::vector<std::pair<std::string, std::string>> FirebaseService::GetProperties() const {
  return {{"Log Level", std::string(sdk::SdkLogLevelName(logLevel))},
          {"Crashlytics Collection Enabled", isCrashlyticsCollectionEnabled ? "True" : "False"},
          {"Analytics Collection Enabled", analyticsCollectionEnabled ? "True" : "False"}};
}

async::Task<bool> FirebaseService::Initialize() {
  // Set before the first wait, so anyone looking during the yielded frame already sees
  // Initialization.
  SetState(ServiceState::Initialization);
  async::MainLoop& loop = world_->MainThread().Loop();
  co_await loop.NextFrame();
  if (world_->App().IsEditor()) {
    isConnected_ = true;
    SetState(ServiceState::Success);
    co_return true;
  }
  // A copy of the shared pointer keeps the binding alive across the waits below, even if the
  // world's entry is replaced.
  const std::shared_ptr<sdk::ISdkCore> core = ServiceSdks::Of(*world_).Core;
  bool available = false;
  if (!core) {
    world_->Log().LogError(std::string(log) + " the SDK is not on this device");
  } else {
    while (IsDependencyCheckRunning(*core, kMainThreadId)) co_await loop.NextFrame();
    world_->Log().Log(std::string(log) + " CheckAndFixDependenciesAsync");
    // Both callbacks capture a copy of the source and complete the same task. With the Try forms,
    // a second answer from the SDK is ignored.
    async::TaskCompletionSource<sdk::DependencyStatus> answer;
    core->CheckAndFixDependencies([answer](sdk::DependencyStatus status) { answer.TrySetResult(status); },
                                  [answer](std::string what) {
                                    answer.TrySetException(std::make_exception_ptr(std::runtime_error(what)));
                                  });
    // A reported failure is rethrown by the await and ends here as not available, so it leads to
    // Failed instead of leaving the coroutine.
    try {
      const sdk::DependencyStatus status = co_await answer.GetTask();
      available = status == sdk::DependencyStatus::Available;
      log_->Log("DependencyStatus.Available " + std::string(available ? "True" : "False") + " Status: " +
                        std::string(sdk::DependencyStatusName(status)));
    } catch (const std::exception& e) {
      log_->LogError(std::string(log) + " " + e.what());
      available = false;
    }
    if (available) {
      // Started before the switches are applied; the call near the end starts a second report
      // after them, so a successful run logs the status twice.
      static_cast<void>(StatusLog());
      core->SetLogLevel(logLevel);
      core->SetCrashCollectionEnabled(isCrashlyticsCollectionEnabled);
      core->SetReportUncaughtExceptionsAsFatal(reportUncaughtExceptionsAsFatal);
      core->SetAnalyticsCollectionEnabled(analyticsCollectionEnabled);
      // Raised after the switches, so handlers run with the log level and collection settings
      // already handed to the SDK.
      onConnected_.Raise();
    }
  }
  // Also reached when the check failed, so the log then still shows the SDK's state; without a
  // core there is nothing to report.
  if (core) static_cast<void>(StatusLog());
  isConnected_ = available;
  SetState(available ? ServiceState::Success : ServiceState::Failed);
  co_return available;
}

// Nobody waits for it, and a failure in it is only logged. It may end after the world, so it
// keeps the log and never touches the world.
async::Task<void> FirebaseService::StatusLog() {
  const std::shared_ptr<EngineLog> out = log_;
  const std::shared_ptr<sdk::ISdkCore> core = ServiceSdks::Of(*world_).Core;
  const std::shared_ptr<sdk::IAnalyticsSdk> analytics = ServiceSdks::Of(*world_).Analytics;
  if (!core) co_return;
  out->Log(std::string(log) + "\nDefaultName: " + core->DefaultAppName() + "\nLogLevel: " +
           std::string(sdk::SdkLogLevelName(core->LogLevel())) +
           "\nIsCrashlyticsCollectionEnabled:" + (core->IsCrashCollectionEnabled() ? "True" : "False"));
  if (!analytics) co_return;
  std::string line;
  try {
    async::TaskCompletionSource<std::string> instance;
    async::TaskCompletionSource<std::int64_t> session;
    // Generic because the two sources carry different result types; each call returns a failure
    // callback holding its own copy of the source.
    auto fail = [](auto source) {
      return [source](std::string what) { source.TrySetException(std::make_exception_ptr(std::runtime_error(what))); };
    };
    // Both requests go out before either is awaited, so the second does not wait for the first.
    analytics->GetAnalyticsInstanceId([instance](std::string id) { instance.TrySetResult(std::move(id)); }, fail(instance));
    analytics->GetSessionId([session](std::int64_t id) { session.TrySetResult(id); }, fail(session));
    // When the first answer fails the second is never awaited: its failure is not news.
    const async::Task<std::string> instanceAnswer = instance.GetTask();
    const async::Task<std::int64_t> sessionAnswer = session.GetTask();
    sessionAnswer.State()->MarkObserved();
    const std::string instanceId = co_await instanceAnswer;
    const std::int64_t sessionId = co_await sessionAnswer;
    line = std::string(log) + " analyticsInstanceId " + instanceId + ", sessionId " + std::to_string(sessionId);
  } catch (const std::exception& e) {
    // Replaces the whole line, so one failed answer also drops the other id, and exactly one line
    // is logged either way.
    line = std::string(log) + " status: " + e.what();
  }
  out->Log(line);
}

}  // namespace cairn
