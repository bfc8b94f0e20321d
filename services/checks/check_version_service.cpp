/*
 * Compares the app's version with a published minimum and turns the outcome into the service
 * state. Inject has to run first, since it supplies the world, the loop, the address and the
 * request service that Initialize uses. Initialize then fetches the document through
 * InternetService, has it parsed into a map and hands the platform's entry to IsUpdateNeeded. A
 * later Initialize call returns at once on Success or Failed, while Null lets it ask again.
 */
#include "services/checks/check_version_service.h"

#include <charconv>
#include <exception>
#include <stdexcept>

#include "engine/async/main_loop.h"
#include "engine/scene/world.h"
#include "engine/web/web_request.h"
#include "framework/services/services_manager.h"
#include "platform/errors/error_text.h"
#include "services/checks/internet_service.h"
#include "services/checks/version_document.h"

namespace cairn {

void CheckVersionService::Inject(ServicesManager& servicesManager) {
  world_ = &servicesManager.World();
  loop_ = &servicesManager.Loop();
  currentVersion_ = world_->App().Version();
  internetService_ = servicesManager.GetService<InternetService>();
  if (servicesManager.SettingsCollection()) {
    if (auto settings = servicesManager.SettingsCollection()->GetServiceSettingsBaseOnType<CheckVersionServiceSettings>())
      checkUrl_ = settings->CheckUrl();
  }
}

bool CheckVersionService::IsEnoughSettingsHandler(const ServiceSettings* serviceSettings,
                                                  std::vector<std::exception_ptr>& exceptions) {
  if (serviceSettings == nullptr || !serviceSettings->GetSetting<CheckVersionServiceSettings>()) {
    exceptions.push_back(std::make_exception_ptr(std::runtime_error("Can't find CheckVersionServiceSettings")));
  }
  return true;
}

bool CheckVersionService::IsUpdateNeeded(std::string_view appVersion, std::string_view minVersion) const {
  if (!HaveSamePartCount(appVersion, minVersion)) {
    // The parsing function also answers true for a mismatch such as "1.2" against "1.2.0", but
    // silently; testing the count here is what gets it logged.
    world_->Log().LogError(kWrongVersionNaming);
    return true;
  }
  // The qualifier is required: this member hides the free function of the same name, so an
  // unqualified call would recurse.
  return cairn::IsUpdateNeeded(appVersion, minVersion);
}

async::Task<bool> CheckVersionService::Initialize() {
  co_await loop_->NextFrame();
  if (State() != ServiceState::Null) co_return State() == ServiceState::Success;
  if (checkUrl_.empty()) {
    SetState(ServiceState::Success);
    co_return true;
  }
  // The state is still Null on this path, so a later call tries again.
  if (!internetService_) {
    world_->Log().LogError("[CheckVersionService] No InternetService to send the version request through");
    co_return false;
  }
  // A number of its own on every request keeps caches on the way from answering an old document.
  char number[32];
  // The number is appended with no separator, so the configured address has to end where a number
  // may follow.
  const float draw = world_->Random().Value() * 100000000.0f;
  const auto written = std::to_chars(number, number + sizeof number, draw);
  const RequestAnswer answer =
      co_await internetService_->Request(internetService_->MakeGet(checkUrl_ + std::string(number, written.ptr)));
  const std::string body = answer.IsSuccess ? answer.Request->downloadHandler->Text() : std::string();
  if (!answer.IsSuccess || body.empty()) {
    SetState(ServiceState::Null);
    co_return false;
  }
  try {
    const auto items = SaverLoaderObjectBase::FromJson(body);
    // A document without the platform's key sets no minimum, and the app passes. A version part
    // such as "3b" makes the comparison throw, which the handler below logs before the check ends
    // as Success.
    if (const auto min = items.find(std::string(GetPlatformBasedKey()));
        min != items.end() && IsUpdateNeeded(currentVersion_, min->second)) {
      SetState(ServiceState::Failed);
      co_return false;
    }
  } catch (...) {
    world_->Log().LogError("[CheckVersionService] " + ErrorText(std::current_exception()));
  }
  SetState(ServiceState::Success);
  co_return true;
}

}  // namespace cairn
