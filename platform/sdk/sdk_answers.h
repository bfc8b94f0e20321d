#pragma once
// What the stand-ins of platform SDKs share. Each SDK the game calls (the games platform now;
// analytics, crash reporting, adverts and push later) is an interface of our own with the calls
// the game makes, and a scripted fake that answers each call with the outcome and after the
// latency a test gives it, keeps the state that matters and logs every call.
//
// A fake's answers wait for their latency on an AnswerScheduler: the world's main loop, in
// frames or seconds of its clock (engine/sdk/main_loop_answers.h, since this layer knows no
// world), or at once where there is no world (ImmediateAnswers).

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace cairn::sdk {

struct Latency {
  enum class Unit : std::uint8_t { Frames, Seconds };
  Unit In = Unit::Frames;
  double Amount = 0;  // whole frames, or seconds

  static Latency Frames(std::uint64_t frames) { return {Unit::Frames, static_cast<double>(frames)}; }
  static Latency Seconds(double seconds) { return {Unit::Seconds, seconds}; }
  // With the next main-thread work (or within the call, for ImmediateAnswers).
  static Latency AtOnce() { return Frames(0); }
  bool IsAtOnce() const { return Amount <= 0; }
};

class AnswerScheduler {
 public:
  virtual ~AnswerScheduler() = default;
  virtual void After(Latency latency, std::function<void()> answer) = 0;
};

// Answers within the call. Only a latency of none can be kept without a world: any other throws
// std::logic_error, since a test that scripted one expects to see the wait.
class ImmediateAnswers final : public AnswerScheduler {
 public:
  void After(Latency latency, std::function<void()> answer) override {
    if (!latency.IsAtOnce()) throw std::logic_error("an SDK fake without a world answers at once only");
    answer();
  }
};

// One call a fake was asked to make: its name and what it was asked with.
struct SdkCall {
  std::string Name;
  std::string Detail;
  bool operator==(const SdkCall&) const = default;
};

// What a fake does with a call the test did not script: the test support fails the test with
// the call's name and detail; the fake then answers it as failed.
using UnscriptedCall = std::function<void(const SdkCall&)>;

}  // namespace cairn::sdk
