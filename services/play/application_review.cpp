/*
 * Picks one way to ask for a review when the service is injected, then forwards calls to it.
 * Inject reads the settings, compares their links with the running platform and builds either the
 * link review or the dummy. Initialize and the calls that follow go through Api, which throws
 * until Inject has run. The link is looked up anew at each Review call.
 */
#include "services/play/application_review.h"

#include <algorithm>
#include <stdexcept>

#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "framework/services/services_manager.h"

namespace cairn {
namespace {

// Null when the manager has no settings collection; both users of the result accept null settings.
std::shared_ptr<ApplicationReviewSettings> SettingsOf(ServicesManager& manager) {
  const auto& collection = manager.SettingsCollection();
  return collection ? collection->GetServiceSettingsBaseOnType<ApplicationReviewSettings>() : nullptr;
}

std::string NoReviewText(std::string_view platform) { return "No review for platform " + std::string(platform); }

}  // namespace

void ApplicationReview::Inject(ServicesManager& servicesManager) {
  // The settings must be stored before CreateApi, which reads them, and the chosen review is
  // injected last because it does not exist earlier.
  settings_ = SettingsOf(servicesManager);
  api_ = CreateApi(servicesManager.World().App().Platform());
  api_->Inject(servicesManager);
}

std::unique_ptr<IApplicationReview> ApplicationReview::CreateApi(engine::RuntimePlatform platform) const {
  if (settings_) {
    const auto& links = settings_->Links();
    // One entry for the platform is enough, whatever its bundle id or link text. An empty link is
    // found out only by GetLink.
    if (std::any_of(links.begin(), links.end(), [&](const auto& l) { return l.Platform() == platform; })) {
      return std::make_unique<LinkApplicationReview>();
    }
  }
  return std::make_unique<DummyApplicationReview>();
}

IApplicationReview& ApplicationReview::Api() const {
  if (!api_) throw std::logic_error("Not Initialized  Api");
  return *api_;
}

async::Task<bool> ApplicationReview::Initialize() {
  const bool ready = co_await Api().Initialize();
  // Success is set only on true; an exception from the review passes straight to the caller.
  if (ready) SetState(ServiceState::Success);
  co_return ready;
}

void LinkApplicationReview::Inject(ServicesManager& servicesManager) {
  world_ = &servicesManager.World();
  settings_ = SettingsOf(servicesManager);
}

async::Task<bool> LinkApplicationReview::Initialize() { return async::FromResult(true); }

async::Task<Callback<bool, std::string>> LinkApplicationReview::CanReview() {
  return async::FromResult(Callback<bool, std::string>(true, true, std::string()));
}

Callback<std::string> LinkApplicationReview::GetLink() const {
  const engine::RuntimePlatform platform = world_->App().Platform();
  // Holds pointers into the settings' own list, which settings_ keeps alive for the length of this
  // call.
  std::vector<const ApplicationReviewSettings::ReviewLink*> mine;
  if (settings_) {
    for (const auto& link : settings_->Links()) {
      if (link.Platform() == platform) mine.push_back(&link);
    }
  }
  const ApplicationReviewSettings::ReviewLink* chosen = mine.empty() ? nullptr : mine.front();
  // A single link is used without looking at its bundle id. With links for apps A and B, app B
  // gets the second, while an app C matches neither and keeps the first.
  if (mine.size() >= 2) {
    const std::string& app = world_->App().Identifier();
    const auto own = std::find_if(mine.begin(), mine.end(), [&](const auto* l) { return l->BundleId() == app; });
    if (own != mine.end()) chosen = *own;
  }
  if (chosen == nullptr || chosen->Link().empty()) {
    return Callback<std::string>::Failed("Link for platform " + std::string(engine::RuntimePlatformName(platform)) +
                                         " not found");
  }
  return Callback<std::string>::Success(chosen->Link());
}

async::Task<Callback<bool>> LinkApplicationReview::Review() {
  const Callback<std::string> link = GetLink();
  if (link.IsSuccess()) world_->App().OpenUrl(link.Data());
  // The error text from GetLink is passed on, and on that path no page is opened.
  return async::FromResult(Callback<bool>(link.IsSuccess(), false, link.Error()));
}

void DummyApplicationReview::Inject(ServicesManager& servicesManager) {
  // The name is stored now because this class keeps no world to ask when it later builds its
  // refusal text.
  platformName_ = std::string(engine::RuntimePlatformName(servicesManager.World().App().Platform()));
}

async::Task<bool> DummyApplicationReview::Initialize() { return async::FromResult(true); }

async::Task<Callback<bool, std::string>> DummyApplicationReview::CanReview() {
  // Both the call's success and its data are false, so a caller testing either one sees that no
  // review is available.
  return async::FromResult(Callback<bool, std::string>(false, false, std::string(), NoReviewText(platformName_)));
}

async::Task<Callback<bool>> DummyApplicationReview::Review() {
  return async::FromResult(Callback<bool>::Failed(NoReviewText(platformName_)));
}

}  // namespace cairn
