#pragma once
// How a good rating reaches a review. The platform's own review sheet is used on Android phones
// other than Huawei's, where one is bound (ServiceSdks::InAppReview): Prepare requests a review
// flow, Review launches it. Everywhere else, and when the request or the launch fails, the
// store's page of the app opens through the host instead, so a rating never ends in nothing.
//
//   ReviewHandler handler(world, [&] { ShowThePopUp(); });
//   handler.Prepare();   // the callback runs once the review is ready (or could not be had)
//   handler.Review();    // later: the sheet, or the store page
//
// Main thread only; the answers come on the main loop.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/in_app_review.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {
class ApplicationReview;
class ServicesManager;
}  // namespace cairn

namespace cairn::client {

class IReviewHandler {
 public:
  virtual ~IReviewHandler() = default;
  virtual void Prepare() = 0;
  virtual void Review() = 0;
};

class ReviewHandler final : public IReviewHandler {
 public:
  ReviewHandler(engine::World& world, std::function<void()> onPrepared);
  ~ReviewHandler() override;

  // Drops any prepared review, then prepares one where the sheet is supported; the callback runs
  // either way (at once where it is not).
  void Prepare() override;
  // Launches the prepared review, or opens the store page.
  void Review() override;

  bool IsNativeSupported() const { return isAndroidNativeSupported_; }
  bool HasPreparedReview() const { return playReviewInfo_.has_value(); }
  // The store's details page of the app of that identifier.
  static std::string StoreAddress(const std::string& identifier);

 private:
  void GoToStore();

  engine::World& world_;
  std::shared_ptr<sdk::IInAppReview> reviewManager_;
  std::optional<sdk::PreparedReview> playReviewInfo_;
  std::function<void()> onPrepared_;
  bool isAndroidNativeSupported_ = false;
  // Answers that come after the handler is gone change nothing.
  std::shared_ptr<ReviewHandler*> self_;
};

// The review through the services' application review (its store link, or none): ready only when
// the service answers that it can review. The rate-us controller builds ReviewHandler; this one
// serves a build that reviews through the services instead.
class ServicesReviewHandler final : public IReviewHandler {
 public:
  // The services manager is the architecture manager's unless given.
  ServicesReviewHandler(engine::World& world, std::function<void()> onPrepared, ServicesManager* services = nullptr);
  ~ServicesReviewHandler() override;

  // A frame later, asks the service; the callback runs only when it answers that it can.
  void Prepare() override;
  // A frame later, asks again and, when it can, reviews; what came of it is logged.
  void Review() override;

 private:
  // Looked up on first use: the services may start after the handler is made.
  std::shared_ptr<ApplicationReview> Service();

  engine::World& world_;
  std::function<void()> onPrepared_;
  ServicesManager* services_;
  std::shared_ptr<ApplicationReview> reviewService_;
  std::shared_ptr<ServicesReviewHandler*> self_;
};

}  // namespace cairn::client
