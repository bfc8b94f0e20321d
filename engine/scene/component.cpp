/*
 * Gives behaviours their routines and waits, along with type names and cache slots for components.
 * A wait turns into a condition and a resume point, handed through AddWait to the world's wait
 * list together with two tokens: the behaviour's shared one and the caller's own. Cancelling the
 * shared source therefore reaches the waits made under it, while a Routine handle stops just its
 * own routine. A watcher task follows a started routine and logs its failure.
 */
#include "engine/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn::engine {
namespace detail {

std::string SimpleTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler returns memory from malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  const std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Drop the namespaces and enclosing classes: everything up to the last "::" outside template
  // brackets.
  int depth = 0;
  // For "game::Box<ui::Item>" start becomes 6 after the first "::"; the one inside the brackets is
  // at depth 1 and is passed over, which leaves "Box<ui::Item>".
  size_t start = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

std::uint32_t NextCastQuery() {
  static std::atomic<std::uint32_t> next{0};
  // Relaxed order is enough, since callers need distinct numbers and no other memory is published
  // with them.
  return next.fetch_add(1, std::memory_order_relaxed);
}

namespace {
// Slots are handed out once and not returned; when they run out, later types get -1, the same
// value as a type that asked for no cached lookup.
int NextCacheSlot() {
  static std::atomic<int> next{0};
  const int slot = next.fetch_add(1, std::memory_order_relaxed);
  return slot < static_cast<int>(kCachedComponentSlots) ? slot : -1;
}
}  // namespace

}  // namespace detail

ComponentType::ComponentType(std::string name, int executionOrder, CloneFunction clone, bool cachedLookup)
    : Name(std::move(name)),
      ExecutionOrder(executionOrder),
      Clone(clone),
      CacheSlot(cachedLookup ? detail::NextCacheSlot() : -1) {}

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
World& Component::GetWorld() const { return owner_->GetWorld(); }
const std::string& Component::Name() const { return owner_->Name(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

// Out of line, where the routines' cancellation source is a complete type.
Behaviour::Behaviour() = default;
// The cancellation source is not copied, so stopping the original's routines leaves the copy's
// alone.
Behaviour::Behaviour(const Behaviour& original) : Component(original), enabled_(original.enabled_) {}
Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) { GetWorld().SetBehaviourEnabled(*this, enabled); }

struct Routine::State {
  async::CancellationTokenSource Stop;
  async::Task<void> Task;
};

// An empty handle, or a body that returned an invalid task, counts as not running.
bool Routine::IsRunning() const { return state_ && state_->Task.IsValid() && !state_->Task.IsCompleted(); }

// This only requests the stop: a routine ends when it, or a wait it is in, reacts to the token.
void Routine::Stop() const {
  if (state_) state_->Stop.Cancel();
}

namespace {

// Waits for a routine to end and logs a failure. Holds what it needs to name the behaviour, so
// it may end after the behaviour (or its world) is gone; `keep` lives as long as the routine.
async::Task<void> WatchRoutine(async::Task<void> routine, std::shared_ptr<EngineLog> log, std::string owner,
                               [[maybe_unused]] std::shared_ptr<const void> keep) {
  // Finished is awaited rather than the routine itself, so that the outcome can be examined below.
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
  // A task that has already failed still goes to the watcher, so that its error is logged.
  if (routine.IsCompleted() && !routine.IsFaulted()) return;
  (void)WatchRoutine(std::move(routine), GetWorld().LogPtr(), Type().Name + " on '" + Name() + "'", nullptr);
}

Routine Behaviour::StartRoutine(const std::function<async::Task<void>(async::CancellationToken)>& body) {
  // The source has to exist before the body is called, because the body receives its token.
  // Linking it to RoutineToken lets StopAllRoutines stop this routine as well.
  auto state = std::make_shared<Routine::State>(
      Routine::State{async::CancellationTokenSource::CreateLinked({RoutineToken()}), {}});
  state->Task = body(state->Stop.Token());
  // The watcher keeps the routine's source, and so its link to this behaviour's routines, for
  // as long as the routine runs, whether or not the caller keeps the handle.
  if (state->Task.IsValid() && !(state->Task.IsCompleted() && !state->Task.IsFaulted())) {
    (void)WatchRoutine(state->Task, GetWorld().LogPtr(), Type().Name + " on '" + Name() + "'", state);
  }
  return Routine(std::move(state));
}

// The behaviour can start routines again afterwards, as RoutineToken makes a new source on demand.
void Behaviour::StopAllRoutines() {
  if (!routines_) return;
  // A fresh source first, so that routines resumed by the cancellation wait on it.
  std::unique_ptr<async::CancellationTokenSource> stopping = std::move(routines_);
  stopping->Cancel();
}

// A token taken before StopAllRoutines stays tied to the old, cancelled source, so ask again for
// each new wait.
async::CancellationToken Behaviour::RoutineToken() {
  if (!routines_) routines_ = std::make_unique<async::CancellationTokenSource>();
  return routines_->Token();
}

async::Task<void> Behaviour::AddWait(ResumePoint point, std::function<bool()> done,
                                     const async::CancellationToken& stop) {
  if (!live_) return async::FromCanceled();
  return GetWorld().Waits().Add(point, std::move(done), RoutineToken(), stop);
}

async::Task<void> Behaviour::WaitNextFrame(const async::CancellationToken& stop) { return WaitFrames(1, stop); }

async::Task<void> Behaviour::WaitFrames(int frames, const async::CancellationToken& stop) {
  // Cancellation is tested before the frame count, so a stopped caller gets a canceled task even
  // for 0 frames.
  if (!live_ || stop.IsCancellationRequested()) return async::FromCanceled();
  if (frames <= 0) return async::CompletedTask();
  const FrameTime& time = GetWorld().Time();
  // Asked for 2 frames in frame 10, the target is 12, and the wait ends at the first check that
  // sees a count of 12 or more.
  const std::int64_t target = time.FrameCount() + frames;
  return AddWait(ResumePoint::AfterUpdate, [&time, target] { return time.FrameCount() >= target; }, stop);
}

async::Task<void> Behaviour::WaitEndOfFrame(const async::CancellationToken& stop) {
  World& world = GetWorld();
  // The target is fixed now, while the condition reads the world's counter afresh at each check.
  const std::int64_t target = world.EndOfFrameTarget();
  return AddWait(ResumePoint::EndOfFrame, [&world, target] { return world.EndsOfFrame() >= target; }, stop);
}

async::Task<void> Behaviour::WaitPhysicsStep(const async::CancellationToken& stop) {
  const FrameTime& time = GetWorld().Time();
  // Counts steps, not frames: with 40 steps done it waits for the 41st, however many frames pass
  // before that.
  const std::int64_t target = time.PhysicsStepCount() + 1;
  return AddWait(ResumePoint::PhysicsStep, [&time, target] { return time.PhysicsStepCount() >= target; },
                 stop);
}

// The chosen clock is passed as a plain function and read again at each check. With the clock at
// 12.25 in frame 300, a wait of 0.5 is due at 12.75, and not before frame 301. The frame test
// makes a wait of zero or negative seconds last until a later frame too.
async::Task<void> Behaviour::WaitOnClock(double (*now)(const FrameTime&), float seconds,
                                         const async::CancellationToken& stop) {
  const FrameTime& time = GetWorld().Time();
  const std::int64_t frame = time.FrameCount();
  const double due = now(time) + static_cast<double>(seconds);
  return AddWait(
      ResumePoint::AfterUpdate, [&time, now, frame, due] { return time.FrameCount() > frame && now(time) >= due; },
      stop);
}

// Follows the TimeAsDouble clock, so the wait lasts longer whenever that clock slows or stands
// still.
async::Task<void> Behaviour::WaitSeconds(float seconds, const async::CancellationToken& stop) {
  return WaitOnClock([](const FrameTime& t) { return t.TimeAsDouble(); }, seconds, stop);
}

async::Task<void> Behaviour::WaitUnscaledSeconds(float seconds, const async::CancellationToken& stop) {
  return WaitOnClock([](const FrameTime& t) { return t.UnscaledTimeAsDouble(); }, seconds, stop);
}

async::Task<void> Behaviour::WaitRealSeconds(float seconds, const async::CancellationToken& stop) {
  return WaitOnClock([](const FrameTime& t) { return t.RealtimeAsDouble(); }, seconds, stop);
}

// The condition is tried once right here, so one that already holds costs no frame, and anything
// it throws then goes straight to the caller. It must not be an empty function.
async::Task<void> Behaviour::WaitUntil(std::function<bool()> condition, const async::CancellationToken& stop) {
  if (!live_ || stop.IsCancellationRequested()) return async::FromCanceled();
  if (condition()) return async::CompletedTask();
  return AddWait(ResumePoint::AfterUpdate, std::move(condition), stop);
}

async::Task<void> Behaviour::WaitWhile(std::function<bool()> condition, const async::CancellationToken& stop) {
  // The condition moves into the new closure because the wait can outlast this call. One that is
  // already false completes at once.
  return WaitUntil([condition = std::move(condition)] { return !condition(); }, stop);
}

}  // namespace cairn::engine
