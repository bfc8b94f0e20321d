/*
 * Runs particle systems as timers with two stages: emitting, counted up in time_, then a tail,
 * counted down in particlesLeft_. Play, Stop, Pause and Clear change that state at once for one
 * system or its tree. The pass that Play asks for then advances the systems by the frame's delta
 * time. When a system goes from alive to not alive in Simulate, Stop or Clear, Stopped() runs its
 * stop action.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::engine {
namespace {

// Advances every live particle system once per frame.
struct ParticlePass {
  explicit ParticlePass(World& world) : World_(world) {
    System = world.AddSystem(SystemPhase::LayoutAndRender, [this] {
      for (ParticleSystem* p : World_.FindObjectsOfType<ParticleSystem>()) p->Simulate(World_.Time().DeltaTime());
    });
  }
  // The registered lambda holds this, so it must be removed before the pass goes away; copying is
  // barred for the same reason.
  ~ParticlePass() { World_.RemoveSystem(SystemPhase::LayoutAndRender, System); }
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  World& World_;
  std::uint64_t System = 0;
};

}  // namespace

template <typename F>
void ParticleSystem::ForTree(bool withChildren, F act) {
  if (!withChildren) {
    act(*this);
    return;
  }
  for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) act(*p);
}

void ParticleSystem::Play(bool withChildren) {
  World& world = GetWorld();
  world.Statics().Get<ParticlePass>();
  const std::int64_t frame = world.Time().FrameCount();
  ForTree(withChildren, [frame](ParticleSystem& p) {
    if (p.paused_) {
      p.paused_ = false;
      // Resuming keeps the clock; a paused system with nothing left falls through and starts anew.
      if (p.IsAlive()) return;
    }
    p.emitting_ = true;
    p.time_ = 0.0f;
    p.particlesLeft_ = 0.0f;
    p.startedFrame_ = frame;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForTree(withChildren, [behavior](ParticleSystem& p) {
    const bool wasAlive = p.IsAlive();
    // Only a system still emitting starts its tail, so a repeated Stop does not lengthen it.
    if (p.emitting_) p.particlesLeft_ = p.startLifetime_;
    p.emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) p.particlesLeft_ = 0.0f;
    if (wasAlive && !p.IsAlive()) p.Stopped();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    if (p.IsAlive()) p.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    const bool wasAlive = p.IsAlive();
    p.particlesLeft_ = 0.0f;
    if (wasAlive && !p.IsAlive()) p.Stopped();
  });
}

void ParticleSystem::Simulate(float seconds) {
  if (!IsAlive() || paused_ || !IsActiveAndEnabled()) return;
  // A system started during this frame begins with the next one.
  if (startedFrame_ == GetWorld().Time().FrameCount()) return;
  if (emitting_) {
    time_ += seconds;
    if (time_ < duration_) return;
    if (loop_) {
      // Keeps the overshoot: with a duration of 5, a time of 5.2 becomes 0.2.
      time_ = std::fmod(time_, duration_);
      return;
    }
    // Its last particles were emitted at the end of the duration.
    const float over = time_ - duration_;
    time_ = duration_;
    emitting_ = false;
    // With a lifetime of 2 and 0.3 seconds over, 1.7 remain; a lifetime of 0.2 is already spent,
    // and the system stops in this same step.
    particlesLeft_ = startLifetime_ - over;
    if (particlesLeft_ > 0.0f) return;
    particlesLeft_ = 0.0f;
    Stopped();
    return;
  }
  particlesLeft_ -= seconds;
  if (particlesLeft_ > 0.0f) return;
  particlesLeft_ = 0.0f;
  Stopped();
}

void ParticleSystem::Stopped() {
  switch (stopAction_) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: GetGameObject().SetActive(false); break;
    case ParticleStopAction::Destroy: GetWorld().Destroy(GetGameObject()); break;
    case ParticleStopAction::Callback:
      for (ParticleStopReceiver* r : GetComponents<ParticleStopReceiver>()) r->OnParticleSystemStopped();
      break;
  }
}

void ParticleSystem::OnEnable() {
  if (playOnAwake_) Play(false);
}

void ParticleSystem::OnDisable() {
  // Stopped() is not called, so switching a system off runs no stop action.
  emitting_ = false;
  paused_ = false;
  particlesLeft_ = 0.0f;
}

}  // namespace cairn::engine
