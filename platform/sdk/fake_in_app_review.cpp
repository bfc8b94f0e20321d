/*
 * Plays a review flow in two steps: a request hands out a numbered review and remembers its
 * number, and a launch spends that number. Outcomes reach the caller through the scheduler, not as
 * return values.
 */
#include "platform/sdk/fake_in_app_review.h"

#include <string>
#include <utility>

namespace cairn::sdk {

void FakeInAppReview::RequestReviewFlow(std::function<void(std::optional<PreparedReview>, ReviewError)> done) {
  Add("RequestReviewFlow");
  if (!request_) {
    if (unscripted_) unscripted_({"RequestReviewFlow", ""});
    answers_.After(Latency::AtOnce(), [done = std::move(done)] { done(std::nullopt, ReviewError::Internal); });
    return;
  }
  const Answer answer = *request_;
  std::optional<PreparedReview> review;
  // Only a request scripted without an error takes an id: a success, a failure and a success give
  // 1, none, 2.
  if (answer.Error == ReviewError::None) {
    review = PreparedReview{nextId_++};
    prepared_.insert(review->Id);
  }
  answers_.After(answer.After, [self = std::weak_ptr<FakeInAppReview*>(self_), answer, review, done = std::move(done)] {
    if (self.lock()) done(review, answer.Error);
  });
}

void FakeInAppReview::LaunchReviewFlow(const PreparedReview& review, std::function<void(ReviewError)> done) {
  Add("LaunchReviewFlow", std::to_string(review.Id));
  if (!launch_) {
    if (unscripted_) unscripted_({"LaunchReviewFlow", std::to_string(review.Id)});
    answers_.After(Latency::AtOnce(), [done = std::move(done)] { done(ReviewError::Internal); });
    return;
  }
  // The erase makes a review good for one launch: launching id 1 twice erases 1, then 0, so the
  // second answers Internal. A launch scripted to fail spends it too.
  const bool known = prepared_.erase(review.Id) == 1;
  const ReviewError error = known ? launch_->Error : ReviewError::Internal;
  answers_.After(launch_->After, [self = std::weak_ptr<FakeInAppReview*>(self_), error, done = std::move(done)] {
    const auto live = self.lock();
    if (!live) return;
    if (error == ReviewError::None) ++(*live)->shown_;
    done(error);
  });
}

}  // namespace cairn::sdk
