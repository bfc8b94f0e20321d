#pragma once
// The phone's in-app review sheet, where the platform has one: a review flow is requested first
// (giving a prepared review, or an error code), then launched with that review (giving an error
// code). A prepared review is good for one launch. FakeInAppReview (fake_in_app_review.h)
// answers as the test scripts it.

#include <cstdint>
#include <functional>
#include <optional>

namespace cairn::sdk {

// 0 is no error; the platform's codes otherwise.
enum class ReviewError : std::int32_t { None = 0, ApiNotAvailable = -1, PlayStoreNotFound = -2, Internal = -100 };

struct PreparedReview {
  std::uint64_t Id = 0;
};

class IInAppReview {
 public:
  virtual ~IInAppReview() = default;
  // done(the review, None) or done(none, the error), later on the main thread.
  virtual void RequestReviewFlow(std::function<void(std::optional<PreparedReview>, ReviewError)> done) = 0;
  // done(None) once the sheet was shown and closed, else done(the error).
  virtual void LaunchReviewFlow(const PreparedReview& review, std::function<void(ReviewError)> done) = 0;
};

}  // namespace cairn::sdk
