#pragma once
// Particle systems on the clock: no particles are simulated, only when a system emits and when
// its last particle is gone. A system emits for its duration (over and over when it loops),
// and its particles live startLifetime seconds after they are emitted, so it stops (is no
// longer alive) startLifetime after it stops emitting. Time is the frame's scaled time.
// Systems advance once per frame in the layout-and-render phase.
//
// When a system stops, its stop action runs: nothing, switching its object off, destroying its
// object, or calling back every component of its object that implements ParticleStopReceiver.

#include <cstdint>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace cairn::engine {

class World;

enum class ParticleStopAction { None, Disable, Destroy, Callback };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleStopReceiver {
 public:
  virtual ~ParticleStopReceiver() = default;
  virtual void OnParticleSystemStopped() = 0;
};

class ParticleSystem : public Behaviour {
 public:
  float Duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds > 0.0f ? seconds : 0.05f; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float StartLifetime() const { return startLifetime_; }
  void SetStartLifetime(float seconds) { startLifetime_ = seconds > 0.0f ? seconds : 0.0f; }
  Color StartColor() const { return startColor_; }
  void SetStartColor(Color color) { startColor_ = color; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  ParticleStopAction StopAction() const { return stopAction_; }
  void SetStopAction(ParticleStopAction action) { stopAction_ = action; }

  // Starts emitting from the beginning (a paused system goes on where it was); withChildren
  // also the systems below it.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  // Removes the particles: a system not emitting stops at once.
  void Clear(bool withChildren = true);
  // Emitting, or particles still alive, and not paused.
  bool IsPlaying() const { return (emitting_ || particlesLeft_ > 0.0f) && !paused_; }
  bool IsEmitting() const { return emitting_; }
  bool IsPaused() const { return paused_; }
  // Emitting or with particles left, paused or not.
  bool IsAlive() const { return emitting_ || particlesLeft_ > 0.0f; }
  // Seconds into the current cycle of its duration.
  float Time() const { return time_; }

  // Advances by seconds; the frame loop's pass calls it.
  void Simulate(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <typename F>
  void ForTree(bool withChildren, F act);
  void Stopped();

  float duration_ = 5.0f;
  bool loop_ = true;
  float startLifetime_ = 5.0f;
  Color startColor_ = Color::White();
  bool playOnAwake_ = true;
  ParticleStopAction stopAction_ = ParticleStopAction::None;

  bool emitting_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  float particlesLeft_ = 0.0f;  // how long the last emitted particle still lives
  std::int64_t startedFrame_ = -1;
};

}  // namespace cairn::engine
