#pragma once
// The in-app review's fake: a request and a launch answer as the test scripted them (an error
// code, after a latency). A call no script answers is reported as unscripted and answered
// Internal, and a launch with a review it did not prepare, or one used already, answers
// Internal too, so the fake never reports a review shown that it did not show. Every call is
// logged ("RequestReviewFlow", "LaunchReviewFlow" with the review's id). Answers still waiting
// when the fake goes are dropped.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "platform/sdk/fake_service_sdks.h"
#include "platform/sdk/in_app_review.h"

namespace cairn::sdk {

class FakeInAppReview final : public IInAppReview, public SdkCallLog {
 public:
  struct Answer {
    ReviewError Error = ReviewError::None;
    Latency After = Latency::AtOnce();
  };
  FakeInAppReview(AnswerScheduler& answers, UnscriptedCall unscripted)
      : answers_(answers), unscripted_(std::move(unscripted)) {}

  void RequestReviewFlow(std::function<void(std::optional<PreparedReview>, ReviewError)> done) override;
  void LaunchReviewFlow(const PreparedReview& review, std::function<void(ReviewError)> done) override;

  void ScriptRequest(Answer answer) { request_ = answer; }
  void ScriptLaunch(Answer answer) { launch_ = answer; }
  // Review sheets actually shown.
  int Shown() const { return shown_; }

 private:
  AnswerScheduler& answers_;
  UnscriptedCall unscripted_;
  std::optional<Answer> request_;
  std::optional<Answer> launch_;
  std::set<std::uint64_t> prepared_;
  std::uint64_t nextId_ = 1;
  int shown_ = 0;
  std::shared_ptr<FakeInAppReview*> self_ = std::make_shared<FakeInAppReview*>(this);  // answers hold it weakly
};

}  // namespace cairn::sdk
