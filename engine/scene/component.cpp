#include "engine/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <memory>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn::engine {
namespace detail {

std::string SimpleTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  const std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Drop the namespaces and enclosing classes: everything up to the last "::" outside template
  // brackets.
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

}  // namespace detail

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
World& Component::GetWorld() const { return owner_->GetWorld(); }
const std::string& Component::Name() const { return owner_->Name(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

// Out of line, where the routines' cancellation source is a complete type.
Behaviour::Behaviour() = default;
Behaviour::Behaviour(const Behaviour& original) : Component(original), enabled_(original.enabled_) {}
Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) { GetWorld().SetBehaviourEnabled(*this, enabled); }

namespace {

// Waits for a routine to end and logs a failure. Holds what it needs to name the behaviour, so
// it may end after the behaviour (or its world) is gone.
async::Task<void> WatchRoutine(async::Task<void> routine, std::shared_ptr<EngineLog> log, std::string owner) {
  co_await routine.Finished();
  if (!routine.IsFaulted()) co_return;
  std::string what = "unknown";
  try {
    std::rethrow_exception(routine.Exception());
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  log->LogError("Exception in a routine of " + owner + ": " + what);
}

}  // namespace

void Behaviour::StartRoutine(async::Task<void> routine) {
  if (!routine.IsValid()) return;
  if (routine.IsCompleted() && !routine.IsFaulted()) return;
  (void)WatchRoutine(std::move(routine), GetWorld().LogPtr(), Type().Name + " on '" + Name() + "'");
}

void Behaviour::StopAllRoutines() {
  if (!routines_) return;
  // A fresh source first, so that routines resumed by the cancellation wait on it.
  std::unique_ptr<async::CancellationTokenSource> stopping = std::move(routines_);
  stopping->Cancel();
}

async::CancellationToken Behaviour::RoutineToken() {
  if (!routines_) routines_ = std::make_unique<async::CancellationTokenSource>();
  return routines_->Token();
}

async::Task<void> Behaviour::WaitNextFrame() { return WaitFrames(1); }

async::Task<void> Behaviour::WaitFrames(int frames) {
  if (!live_) return async::FromCanceled();
  if (frames <= 0) return async::CompletedTask();
  const FrameTime& time = GetWorld().Time();
  const std::int64_t target = time.FrameCount() + frames;
  return GetWorld().Waits().Add(ResumePoint::AfterUpdate, [&time, target] { return time.FrameCount() >= target; },
                                RoutineToken());
}

async::Task<void> Behaviour::WaitEndOfFrame() {
  if (!live_) return async::FromCanceled();
  World& world = GetWorld();
  const std::int64_t target = world.EndOfFrameTarget();
  return world.Waits().Add(ResumePoint::EndOfFrame, [&world, target] { return world.EndsOfFrame() >= target; },
                           RoutineToken());
}

async::Task<void> Behaviour::WaitPhysicsStep() {
  if (!live_) return async::FromCanceled();
  const FrameTime& time = GetWorld().Time();
  const std::int64_t target = time.PhysicsStepCount() + 1;
  return GetWorld().Waits().Add(ResumePoint::PhysicsStep,
                                [&time, target] { return time.PhysicsStepCount() >= target; }, RoutineToken());
}

async::Task<void> Behaviour::WaitOnClock(double (*now)(const FrameTime&), float seconds) {
  if (!live_) return async::FromCanceled();
  const FrameTime& time = GetWorld().Time();
  const std::int64_t frame = time.FrameCount();
  const double due = now(time) + static_cast<double>(seconds);
  return GetWorld().Waits().Add(
      ResumePoint::AfterUpdate, [&time, now, frame, due] { return time.FrameCount() > frame && now(time) >= due; },
      RoutineToken());
}

async::Task<void> Behaviour::WaitSeconds(float seconds) {
  return WaitOnClock([](const FrameTime& t) { return t.TimeAsDouble(); }, seconds);
}

async::Task<void> Behaviour::WaitUnscaledSeconds(float seconds) {
  return WaitOnClock([](const FrameTime& t) { return t.UnscaledTimeAsDouble(); }, seconds);
}

async::Task<void> Behaviour::WaitRealSeconds(float seconds) {
  return WaitOnClock([](const FrameTime& t) { return t.RealtimeAsDouble(); }, seconds);
}

async::Task<void> Behaviour::WaitUntil(std::function<bool()> condition) {
  if (!live_) return async::FromCanceled();
  if (condition()) return async::CompletedTask();
  return GetWorld().Waits().Add(ResumePoint::AfterUpdate, std::move(condition), RoutineToken());
}

async::Task<void> Behaviour::WaitWhile(std::function<bool()> condition) {
  return WaitUntil([condition = std::move(condition)] { return !condition(); });
}

}  // namespace cairn::engine
