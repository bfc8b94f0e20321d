#pragma once
// The time of a world's frames, as scene code reads it.
//
//   real time       the clock since the world's loop started, read at the moment of asking,
//                   unaffected by anything else (RealtimeSinceStartup)
//   unscaled time   the sum of the frames' durations, each frame's duration being the clock's
//                   advance since the previous frame, at most MaximumDeltaTime (so a stall
//                   never makes the game jump); unaffected by the time scale
//   scaled time     unscaled time multiplied by the time scale frame by frame: game time,
//                   which stands still while the time scale is 0
//
// DeltaTime and Time are scaled; inside a physics step they read the fixed step and the
// physics time instead. FrameCount is the number of the current frame, counted from 1 for the
// first frame (0 before it).

#include <cstdint>

#include "engine/time/clock.h"

namespace cairn::engine {

class FrameTime {
 public:
  static constexpr float kDefaultFixedDeltaTime = 0.02f;
  static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;

  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float Time() const { return static_cast<float>(TimeAsDouble()); }
  double TimeAsDouble() const { return inFixedStep_ ? fixedTime_ : time_; }
  float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
  double UnscaledTimeAsDouble() const { return unscaledTime_; }
  float RealtimeSinceStartup() const { return static_cast<float>(RealtimeAsDouble()); }
  double RealtimeAsDouble() const;
  std::int64_t FrameCount() const { return frameCount_; }

  float TimeScale() const { return timeScale_; }
  // 0 or more; throws std::invalid_argument for a negative or non-finite scale.
  void SetTimeScale(float scale);
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  // More than 0; throws std::invalid_argument otherwise.
  void SetFixedDeltaTime(float step);
  float FixedTime() const { return static_cast<float>(fixedTime_); }
  double FixedTimeAsDouble() const { return fixedTime_; }
  float MaximumDeltaTime() const { return maximumDeltaTime_; }
  // More than 0; throws std::invalid_argument otherwise.
  void SetMaximumDeltaTime(float limit);
  bool InFixedStep() const { return inFixedStep_; }
  // Physics steps run so far.
  std::int64_t PhysicsStepCount() const { return physicsStepCount_; }

 private:
  friend class FrameLoop;

  // Real time is read from the loop's clock, counted from the loop's start.
  const Clock* clock_ = nullptr;
  Clock::Duration start_{};

  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  std::int64_t frameCount_ = 0;
  std::int64_t physicsStepCount_ = 0;
  float timeScale_ = 1.0f;
  float fixedDeltaTime_ = kDefaultFixedDeltaTime;
  float maximumDeltaTime_ = kDefaultMaximumDeltaTime;
  bool inFixedStep_ = false;
};

}  // namespace cairn::engine
