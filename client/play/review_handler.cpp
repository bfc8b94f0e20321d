/*
 * Two review handlers share one pattern: Prepare starts an asynchronous question, a good answer
 * runs the caller's callback, and a later Review acts on it. ReviewHandler keeps the answer as a
 * prepared review that Review uses up, and opens the store page when there is none.
 * ServicesReviewHandler keeps no answer and asks its service again in Review. Both hold a shared
 * cell with their own address and give pending work just a weak pointer to it, so work that
 * outlives a handler can tell.
 */
#include "client/play/review_handler.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>

#include "client/boot/architecture_manager.h"
#include "engine/app/application.h"
#include "engine/async/main_loop.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"
#include "framework/services/services_manager.h"
#include "services/firebase/service_sdks.h"
#include "services/play/application_review.h"

namespace cairn::client {
namespace {

const char* Bool(bool value) { return value ? "True" : "False"; }

std::string Lower(std::string text) {
  // The characters pass as unsigned char because std::tolower is undefined for negative values,
  // which a plain char can give for the non-ASCII bytes of a model name.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string ErrorText(sdk::ReviewError error) {
  switch (error) {
    case sdk::ReviewError::None: return "NoError";
    case sdk::ReviewError::ApiNotAvailable: return "ApiNotAvailable";
    case sdk::ReviewError::PlayStoreNotFound: return "PlayStoreNotFound";
    case sdk::ReviewError::Internal: return "Internal";
  }
  return std::to_string(static_cast<int>(error));
}

// The handler while it lives, else null: answers that come after it is gone change nothing.
ServicesReviewHandler* Alive(const std::weak_ptr<ServicesReviewHandler*>& weak) {
  const auto self = weak.lock();
  return self ? *self : nullptr;
}

}  // namespace

ReviewHandler::ReviewHandler(engine::World& world, std::function<void()> onPrepared)
    : world_(world), onPrepared_(std::move(onPrepared)), self_(std::make_shared<ReviewHandler*>(this)) {
  const engine::Application& app = world.App();
  const std::string& model = app.Device().Model;
  // The model is searched in lower case, so "HUAWEI P30" becomes "huawei p30" and counts as
  // unsupported, while an Android model without that word passes.
  isAndroidNativeSupported_ =
      app.Platform() == engine::RuntimePlatform::Android && Lower(model).find("huawei") == std::string::npos;
  world.Log().Log("[ReviewHandler] Init: platform=" + std::string(engine::RuntimePlatformName(app.Platform())) +
                  ", deviceModel=" + model + ", isAndroidNativeSupported=" + Bool(isAndroidNativeSupported_));
  if (isAndroidNativeSupported_) {
    reviewManager_ = ServiceSdks::Of(world).InAppReview;
    if (!reviewManager_) {
      // A phone without the review library: the store page serves instead.
      world.Log().LogWarning("[ReviewHandler] Init: no in-app review on this device");
      // Clearing the flag keeps the rule that a true flag means a non-null reviewManager_, which
      // Prepare and Review use without a check.
      isAndroidNativeSupported_ = false;
    }
  }
}

// Work that holds the cell at this moment finds null in it; once the cell is released, weak.lock()
// fails instead, so the callbacks test both.
ReviewHandler::~ReviewHandler() { *self_ = nullptr; }

void ReviewHandler::Prepare() {
  world_.Log().Log(std::string("[ReviewHandler] Prepare: isAndroidNativeSupported=") + Bool(isAndroidNativeSupported_));
  // Dropped before the request, so a failed one leaves no older review for Review to launch.
  playReviewInfo_.reset();
  if (!isAndroidNativeSupported_) {
    world_.Log().Log("[ReviewHandler] Prepare: Android native not supported, invoking onPrepared directly");
    onPrepared_();
    return;
  }
  world_.Log().Log("[ReviewHandler] RequestReviewFlow: starting...");
  std::weak_ptr<ReviewHandler*> weak = self_;
  reviewManager_->RequestReviewFlow([weak](std::optional<sdk::PreparedReview> review, sdk::ReviewError error) {
    const auto self = weak.lock();
    if (!self || *self == nullptr) return;
    ReviewHandler& handler = **self;
    handler.world_.Log().Log("[ReviewHandler] RequestReviewFlow: done, error=" + ErrorText(error));
    // An answer without an error but also without a review counts as failed and is logged as
    // "NoError"; the callback still runs, and Review then opens the store.
    if (error != sdk::ReviewError::None || !review) {
      handler.world_.Log().LogError("[ReviewHandler] RequestReviewFlow error: " + ErrorText(error));
    } else {
      handler.playReviewInfo_ = review;
      handler.world_.Log().Log("[ReviewHandler] RequestReviewFlow: PlayReviewInfo obtained, invoking onPrepared");
    }
    handler.onPrepared_();
  });
}

void ReviewHandler::Review() {
  world_.Log().Log("[ReviewHandler] Review called");
  world_.Log().Log(std::string("[ReviewHandler] Review: _playReviewInfo=") + (playReviewInfo_ ? "set" : "null") +
                   ", isAndroidNativeSupported=" + Bool(isAndroidNativeSupported_));
  if (!playReviewInfo_ || !isAndroidNativeSupported_) {
    GoToStore();
    return;
  }
  world_.Log().Log("[ReviewHandler] LaunchReviewFlow: starting...");
  // The prepared review is taken out before the launch, so it serves once: a second Review without
  // a new Prepare finds none and goes to the store page, even while the first launch is pending.
  const sdk::PreparedReview review = *std::exchange(playReviewInfo_, std::nullopt);
  std::weak_ptr<ReviewHandler*> weak = self_;
  reviewManager_->LaunchReviewFlow(review, [weak](sdk::ReviewError error) {
    const auto self = weak.lock();
    if (!self || *self == nullptr) return;
    ReviewHandler& handler = **self;
    handler.world_.Log().Log("[ReviewHandler] LaunchReviewFlow: done, error=" + ErrorText(error));
    if (error == sdk::ReviewError::None) return;
    handler.world_.Log().LogError("[ReviewHandler] LaunchReviewFlow error: " + ErrorText(error) +
                                  ", falling back to GoToStore");
    handler.GoToStore();
  });
}

std::string ReviewHandler::StoreAddress(const std::string& identifier) {
  return "https://play.google.com/store/apps/details?id=" + identifier;
}

void ReviewHandler::GoToStore() {
  const std::string url = StoreAddress(world_.App().Identifier());
  world_.Log().Log("[ReviewHandler] GoToStore: isProVersion=False, url=" + url);
  world_.App().OpenUrl(url);
}

ServicesReviewHandler::ServicesReviewHandler(engine::World& world, std::function<void()> onPrepared,
                                             ServicesManager* services)
    : world_(world),
      onPrepared_(std::move(onPrepared)),
      services_(services),
      self_(std::make_shared<ServicesReviewHandler*>(this)) {}

ServicesReviewHandler::~ServicesReviewHandler() { *self_ = nullptr; }

std::shared_ptr<ApplicationReview> ServicesReviewHandler::Service() {
  // Only a found service is cached, so a null result is looked up again on the next call. The
  // callers rely on a side effect: services_ is filled in here, so they must call this before
  // testing it.
  if (reviewService_ != nullptr) return reviewService_;
  if (services_ == nullptr) {
    ArchitectureManager* core = ArchitectureManager::Instance(world_);
    if (core != nullptr) services_ = core->Services();
  }
  if (services_ != nullptr) reviewService_ = services_->GetService<ApplicationReview>();
  return reviewService_;
}

namespace {

// Whether the service can review now; a missing service or a failed call cannot.
async::Task<bool> CanReview(std::shared_ptr<ApplicationReview> service) {
  if (service == nullptr) co_return false;
  const Callback<bool, std::string> can = co_await service->CanReview();
  co_return can.IsSuccess() && can.Data();
}

async::Task<void> PrepareLater(std::weak_ptr<ServicesReviewHandler*> weak, async::MainLoop& loop,
                               std::shared_ptr<ApplicationReview> service, std::function<void()> onPrepared) {
  // Waiting a frame first keeps the callback from running inside Prepare. The handler may be
  // destroyed during either wait, so it is checked again after both.
  co_await loop.NextFrame();
  if (Alive(weak) == nullptr) co_return;
  const bool can = co_await CanReview(service);
  if (can && Alive(weak) != nullptr) onPrepared();
}

async::Task<void> ReviewLater(std::weak_ptr<ServicesReviewHandler*> weak, async::MainLoop& loop,
                              std::shared_ptr<ApplicationReview> service, EngineLog& log) {
  co_await loop.NextFrame();
  if (Alive(weak) == nullptr) co_return;
  // The service is asked anew, since its answer to Prepare is not kept and may have changed by
  // now.
  if (!co_await CanReview(service)) {
    log.LogWarning("[ServicesReviewHandler] Review error: Review is not ready!");
    co_return;
  }
  const Callback<bool> done = co_await service->Review();
  if (!done.IsSuccess()) {
    log.LogWarning("[ServicesReviewHandler] Review error: " + done.Error());
  } else {
    // A successful call may still carry false, which is logged as a status and not as an error.
    log.Log(std::string("[ServicesReviewHandler] Review finished, status:") + (done.Data() ? "True" : "False"));
  }
}

}  // namespace

void ServicesReviewHandler::Prepare() {
  std::shared_ptr<ApplicationReview> service = Service();
  if (services_ == nullptr) {
    world_.Log().LogWarning("[ServicesReviewHandler] Prepare: no services yet");
    return;
  }
  // The task gets its own callback and service pointer, so neither depends on the handler's
  // members while it waits.
  static_cast<void>(PrepareLater(self_, services_->Loop(), std::move(service), onPrepared_));
}

void ServicesReviewHandler::Review() {
  std::shared_ptr<ApplicationReview> service = Service();
  if (services_ == nullptr) {
    world_.Log().LogWarning("[ServicesReviewHandler] Review error: Review is not ready!");
    return;
  }
  static_cast<void>(ReviewLater(self_, services_->Loop(), std::move(service), world_.Log()));
}

}  // namespace cairn::client
