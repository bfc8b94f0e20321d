/*
 * Runs the world's tweens: a system in the animation phase calls Update, which advances each
 * playing tween by the frame's time and draws it through Render. Handles and the Tweens list share
 * a TweenState, so a handle can still be asked about a tween that was killed. A sequence is a
 * tween whose Render goes on to SequenceGoto, which places its children through ChildGoto and so
 * back to Render. Joining a sequence takes a tween off the list, and from then on the sequence
 * alone drives it. User callbacks may change tweens at nearly any step, which is why loops run
 * over copies and test Alive again.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/scene/world.h"

namespace cairn::engine {
namespace detail {

struct TweenState {
  Tweens* Owner = nullptr;
  World* InWorld = nullptr;

  // settings
  float DurationSeconds = 0.0f;
  float DelaySeconds = 0.0f;
  int Loops = 1;  // -1: endless
  LoopType Loop = LoopType::Restart;
  Ease EaseKind = Ease::Unset;
  std::optional<AnimationCurve> Curve;
  bool AutoKill = true;
  bool Unscaled = false;
  bool Relative = false;
  TweenKey Id;
  TweenKey Target;
  Ref<EngineObject> Link;
  // Kept apart from Link, because a link whose object is gone would otherwise look like one that
  // was never set.
  bool Linked = false;

  std::function<void()> Updated, StepCompleted, Completed, Killed;

  // how values move
  std::function<void(bool)> Capture;
  // Stays empty for sequences and delayed calls, which have no value of their own to write.
  std::function<void(float)> Apply;

  // state
  bool Alive = true;
  bool Playing = true;
  // Set by the first Render, which is also when the start value is captured; replays keep that
  // value.
  bool Started = false;
  bool Done = false;
  // Inside a sequence: the handle's Play, Pause, Restart, Rewind, Complete and Kill then do
  // nothing.
  bool Nested = false;
  std::int64_t BornFrame = 0;
  float DelayElapsed = 0.0f;
  float Position = 0.0f;  // since the delay, over all loops
  int CompletedLoops = 0;

  // sequences
  bool IsSequence = false;
  struct Item {
    float At = 0.0f;
    std::shared_ptr<TweenState> Child;  // null for a callback
    std::function<void()> Callback;
  };
  std::vector<Item> Items;
  float LastPlaced = 0.0f;  // where the last placed tween begins
  // Starts below zero so that a callback placed at 0 counts as not yet passed.
  float SequenceTime = -1.0f;

  bool Endless() const { return Loops < 0; }
  // Length over all loops without the delay. Infinity lets Update compare against it without a
  // special case, as no position reaches it.
  float Full() const {
    return Endless() ? std::numeric_limits<float>::infinity() : DurationSeconds * static_cast<float>(Loops);
  }
  // Its place's length inside a sequence.
  float Span() const { return DelaySeconds + Full(); }
};

}  // namespace detail

namespace {

using detail::TweenState;

// Logs whatever a callback throws instead of passing it on, so one failing callback does not keep
// Update from reaching the other tweens.
void Call(TweenState& s, const std::function<void()>& callback, const char* what) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    s.InWorld->Log().LogError(std::string("Exception in a tween's ") + what + ": " + e.what());
  } catch (...) {
    s.InWorld->Log().LogError(std::string("Exception in a tween's ") + what);
  }
}

// A curve takes precedence over a named ease, and the fallback serves only when neither was set.
float Eased(const TweenState& s, float t, Ease fallback) {
  if (s.Curve) return s.Curve->Evaluate(t);
  return EvaluateEase(s.EaseKind == Ease::Unset ? fallback : s.EaseKind, t);
}

// Declared ahead because Render and SequenceGoto call each other, the latter by way of ChildGoto.
void SequenceGoto(TweenState& seq, float t, bool rearm);

// Puts the tween at time c of loop `loop` (c within 0..duration).
void Render(TweenState& s, int loop, float c, Ease fallback, bool rearm = false) {
  if (s.Linked && !s.Link) return;  // its object is gone; the next pass kills it
  if (!s.Started) {
    s.Started = true;
    if (s.Capture) s.Capture(s.Relative);
  }
  const float d = s.DurationSeconds;
  float local = c;
  // Odd loops run backwards: with d = 2, loop 1 at c = 0.5 is drawn at 1.5, a progress of 0.75.
  if (s.Loop == LoopType::Yoyo && loop % 2 == 1) local = d - c;
  // A tween without length is drawn at its end, which also avoids dividing by zero.
  const float progress = d > 0.0f ? local / d : 1.0f;
  if (s.IsSequence) {
    // The ease bends the sequence's own clock, not a value. The fallback is Linear and not the
    // library default, so that children keep the times they were placed at.
    SequenceGoto(s, Eased(s, progress, Ease::Linear) * d, rearm);
  } else if (s.Apply) {
    s.Apply(Eased(s, progress, fallback));
  }
  Call(s, s.Updated, "update callback");
}

// A tween inside a sequence, at its own time (delay included) within its place.
void ChildGoto(TweenState& child, float placeTime, Ease fallback, bool rearm) {
  const float t = placeTime - child.DelaySeconds;
  if (t < 0.0f) {
    // The sequence went back to before this child's start, so its starting value is restored. A
    // child that has not begun is left alone, as drawing it would capture its start too early.
    if (child.Started) Render(child, 0, 0.0f, fallback, rearm);
    child.Done = false;
    return;
  }
  const float d = child.DurationSeconds;
  const float full = child.Full();
  if (t >= full) {
    Render(child, child.Loops - 1, d, fallback, rearm);
    // Once past its end a child is drawn there on every step, but Done lets its completion
    // callback run once; going back clears the flag and arms it again.
    if (!child.Done) {
      child.Done = true;
      child.CompletedLoops = child.Loops;
      Call(child, child.Completed, "completion callback");
    }
    return;
  }
  child.Done = false;
  // The limit guards against t / d rounding up to a loop that does not exist.
  const int loop = d > 0.0f ? std::min(static_cast<int>(t / d), child.Loops - 1) : 0;
  Render(child, loop, t - static_cast<float>(loop) * d, fallback, rearm);
}

void SequenceGoto(TweenState& seq, float t, bool rearm) {
  // Rearming forgets the time reached, so callbacks can run again in the next loop.
  const float last = rearm ? -1.0f : seq.SequenceTime;
  const Ease fallback = seq.Owner->DefaultEase();
  // Going back, the later tweens go back first, so that where several move one value the
  // earliest one's start is what stays.
  const bool back = rearm || t < seq.SequenceTime;
  const std::size_t n = seq.Items.size();
  for (std::size_t k = 0; k < n; ++k) {
    auto& item = seq.Items[back ? n - 1 - k : k];
    if (!item.Child) {
      // Runs callbacks passed since the last step: going from 0.4 to 0.6 runs one at 0.5, and the
      // step after does not. Going back runs none, since t is then below last, unless the sequence
      // is being rearmed.
      if (last < item.At && item.At <= t) Call(seq, item.Callback, "callback");
      continue;
    }
    TweenState& child = *item.Child;
    // Not reached yet: the child must not capture its start before earlier tweens have moved the
    // value.
    if (t < item.At && !child.Started) continue;
    ChildGoto(child, t - item.At, fallback, rearm);
  }
  seq.SequenceTime = t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// handles

bool Tween::IsActive() const { return state_ && state_->Alive; }
bool Tween::IsPlaying() const { return IsActive() && state_->Playing && !state_->Done; }
// Does not ask whether the tween is alive, so one that finished and was then killed automatically
// still reports complete.
bool Tween::IsComplete() const { return state_ && state_->Done; }
bool Tween::HasStarted() const { return state_ && state_->Started; }
// Endless is reported as -1 instead of the infinity used inside.
float Tween::Duration(bool includeLoops) const {
  if (!state_) return 0.0f;
  if (!includeLoops) return state_->DurationSeconds;
  return state_->Endless() ? -1.0f : state_->Full();
}
float Tween::Elapsed() const { return state_ ? state_->Position : 0.0f; }
int Tween::CompletedLoops() const { return state_ ? state_->CompletedLoops : 0; }
float Tween::Delay() const { return state_ ? state_->DelaySeconds : 0.0f; }

Tween& Tween::SetDelay(float seconds) {
  if (state_) state_->DelaySeconds = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetEase(Ease ease) {
  if (state_) {
    state_->EaseKind = ease;
    // Eased prefers a curve, so one set earlier would hide the new ease.
    state_->Curve.reset();
  }
  return *this;
}
Tween& Tween::SetEase(AnimationCurve curve) {
  if (state_) state_->Curve = std::move(curve);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (state_) {
    // Any negative count means endless, and 0 is raised to 1.
    state_->Loops = loops < 0 ? -1 : std::max(1, loops);
    state_->Loop = type;
  }
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (state_) state_->AutoKill = autoKill;
  return *this;
}
Tween& Tween::SetId(TweenKey id) {
  if (state_) state_->Id = std::move(id);
  return *this;
}
Tween& Tween::SetTarget(TweenKey target) {
  if (state_) state_->Target = std::move(target);
  return *this;
}
Tween& Tween::SetUpdate(bool independentOfTimeScale) {
  if (state_) state_->Unscaled = independentOfTimeScale;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  if (state_) state_->Relative = relative;
  return *this;
}
Tween& Tween::SetLink(const EngineObject& object) {
  if (state_) {
    state_->Link = const_cast<EngineObject*>(&object);
    state_->Linked = true;
  }
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (state_) state_->Updated = std::move(callback);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (state_) state_->StepCompleted = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (state_) state_->Completed = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
  if (state_) state_->Killed = std::move(callback);
  return *this;
}

void Tween::Play() {
  if (IsActive() && !state_->Nested) state_->Playing = true;
}

void Tween::Pause() {
  if (IsActive() && !state_->Nested) state_->Playing = false;
}

void Tween::Restart(bool includeDelay) {
  if (!IsActive() || state_->Nested) return;
  TweenState& s = *state_;
  s.Position = 0.0f;
  s.CompletedLoops = 0;
  // Counting the delay as already waited makes Update start moving at once.
  s.DelayElapsed = includeDelay ? 0.0f : s.DelaySeconds;
  s.Done = false;
  s.Playing = true;
  // Shows the start value right away and rearms a sequence's callbacks. A tween that has not begun
  // is not drawn, so its start is still captured later.
  if (s.Started) Render(s, 0, 0.0f, s.Owner->DefaultEase(), true);
}

// Like Restart, but leaves the tween paused, with its whole delay still to wait.
void Tween::Rewind() {
  if (!IsActive() || state_->Nested) return;
  TweenState& s = *state_;
  s.Position = 0.0f;
  s.CompletedLoops = 0;
  s.DelayElapsed = 0.0f;
  s.Done = false;
  s.Playing = false;
  if (s.Started) Render(s, 0, 0.0f, s.Owner->DefaultEase(), true);
}

void Tween::Complete() {
  if (!IsActive() || state_->Nested || state_->Endless() || state_->Done) return;
  // Holds the state through the callbacks, which may drop the last handle to it.
  const auto keep = state_;
  TweenState& s = *keep;
  s.DelayElapsed = s.DelaySeconds;
  s.Position = s.Full();
  s.CompletedLoops = s.Loops;
  Render(s, s.Loops - 1, s.DurationSeconds, s.Owner->DefaultEase());
  // Set before the callback, so that a call to Complete from inside it returns at once.
  s.Done = true;
  Call(s, s.Completed, "completion callback");
  if (s.AutoKill && s.Alive) Tween(keep).Kill();
}

void Tween::Kill(bool complete) {
  if (!IsActive() || state_->Nested) return;
  const auto keep = state_;
  if (complete) Complete();
  // With automatic killing on, Complete has already killed the tween, and the kill callback must
  // not run twice.
  if (!keep->Alive) return;
  // Cleared before the callback, so a Kill from inside it does nothing.
  keep->Alive = false;
  keep->Playing = false;
  keep->Owner->Remove(*keep);
  Call(*keep, keep->Killed, "kill callback");
}

// ---------------------------------------------------------------------------------------------
// sequences

void Sequence::Place(float at, const Tween& tween) {
  if (!IsActive()) throw std::logic_error("a killed sequence takes nothing more");
  if (state_->Started) throw std::logic_error("a sequence that has begun to run takes nothing more");
  if (!tween.state_ || !tween.state_->Alive) throw std::logic_error("a killed tween cannot join a sequence");
  if (tween.state_ == state_) throw std::logic_error("a sequence cannot hold itself");
  TweenState& child = *tween.state_;
  if (child.Nested) throw std::logic_error("the tween is in a sequence already");
  if (child.Started) throw std::logic_error("a tween that has begun to run cannot join a sequence");
  if (child.Endless()) throw std::logic_error("an endless tween cannot join a sequence");
  // Off the list, so that Update does not advance it a second time; the entry in Items keeps it
  // alive.
  child.Owner->Remove(child);
  child.Nested = true;
  child.Playing = true;
  at = std::max(0.0f, at);
  state_->Items.push_back({at, tween.state_, {}});
  state_->LastPlaced = at;
  // The child's delay and loops are read here, so they should be set before joining. A child
  // placed at 1 with a delay of 0.5 and two loops of 1 second ends at 3.5.
  state_->DurationSeconds = std::max(state_->DurationSeconds, at + child.Span());
}

Sequence& Sequence::Append(const Tween& tween) {
  Place(state_ ? state_->DurationSeconds : 0.0f, tween);
  return *this;
}

// Begins together with the tween placed last. Callbacks and intervals do not move that point.
Sequence& Sequence::Join(const Tween& tween) {
  Place(state_ ? state_->LastPlaced : 0.0f, tween);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  Place(atSeconds, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // Extends the end without adding an item, so the next Append starts later. On a killed or
  // started sequence it does nothing, where the other additions throw.
  if (IsActive() && !state_->Started) state_->DurationSeconds += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  return InsertCallback(state_ ? state_->DurationSeconds : 0.0f, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (!IsActive()) throw std::logic_error("a killed sequence takes nothing more");
  if (state_->Started) throw std::logic_error("a sequence that has begun to run takes nothing more");
  atSeconds = std::max(0.0f, atSeconds);
  state_->Items.push_back({atSeconds, nullptr, std::move(callback)});
  state_->DurationSeconds = std::max(state_->DurationSeconds, atSeconds);
  return *this;
}

// ---------------------------------------------------------------------------------------------
// the world's tweens

Tweens& Tweens::Of(World& world) { return world.Statics().Get<Tweens>(); }

Tweens::Tweens(World& world) : world_(world) {
  system_ = world_.AddSystem(SystemPhase::Animation,
                             [this] { Update(world_.Time().DeltaTime(), world_.Time().UnscaledDeltaTime()); });
}

Tweens::~Tweens() {
  // The system's function holds this pointer, so it has to go before the object does.
  world_.RemoveSystem(SystemPhase::Animation, system_);
  // Handles may outlive this object; marked dead, their control calls no longer reach for the
  // owner.
  for (auto& s : tweens_) s->Alive = false;
}

Tween Tweens::Make(float duration, std::function<void(bool)> capture, std::function<void(float)> apply) {
  auto s = std::make_shared<TweenState>();
  s->Owner = this;
  s->InWorld = &world_;
  s->DurationSeconds = std::max(0.0f, duration);
  s->AutoKill = defaultAutoKill_;
  s->Capture = std::move(capture);
  s->Apply = std::move(apply);
  // Update skips a tween in the frame it was made, so it first moves in the next one.
  s->BornFrame = world_.Time().FrameCount();
  tweens_.push_back(s);
  return Tween(s);
}

// A tween of no length: Update waits out the delay, finds it at its end and runs the completion
// callback.
Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
  Tween t = Make(0.0f, {}, {});
  t.SetDelay(seconds).SetUpdate(ignoreTimeScale).OnComplete(std::move(callback));
  return t;
}

Sequence Tweens::MakeSequence() {
  Tween t = Make(0.0f, {}, {});
  t.state_->IsSequence = true;
  t.state_->EaseKind = Ease::Linear;
  return Sequence(t.state_);
}

// Finding nothing is fine. Erasing during Update is too, as that walks a copy of the list.
void Tweens::Remove(TweenState& state) {
  const auto at = std::find_if(tweens_.begin(), tweens_.end(), [&](const auto& p) { return p.get() == &state; });
  if (at != tweens_.end()) tweens_.erase(at);
}

template <typename F>
int Tweens::ForKey(const TweenKey& key, F act) {
  // An unset Id or Target is a none key as well, so without this test a none key could match
  // unrelated tweens.
  if (key.IsNone()) return 0;
  // Collected first because act may kill tweens or run callbacks that change the list. One killed
  // by an earlier act is skipped and not counted.
  std::vector<std::shared_ptr<TweenState>> matching;
  for (const auto& s : tweens_) {
    if (s->Alive && (s->Id == key || s->Target == key)) matching.push_back(s);
  }
  int count = 0;
  for (const auto& s : matching) {
    if (!s->Alive) continue;
    act(Tween(s));
    ++count;
  }
  return count;
}

int Tweens::Kill(const TweenKey& key, bool complete) {
  return ForKey(key, [complete](Tween t) { t.Kill(complete); });
}
int Tweens::Complete(const TweenKey& key) {
  return ForKey(key, [](Tween t) { t.Complete(); });
}
int Tweens::Rewind(const TweenKey& key) {
  return ForKey(key, [](Tween t) { t.Rewind(); });
}
int Tweens::Restart(const TweenKey& key) {
  return ForKey(key, [](Tween t) { t.Restart(); });
}
int Tweens::Pause(const TweenKey& key) {
  return ForKey(key, [](Tween t) { t.Pause(); });
}
int Tweens::Play(const TweenKey& key) {
  return ForKey(key, [](Tween t) { t.Play(); });
}

// A tween still waiting out its delay counts as tweening; one that has finished but is kept does
// not.
bool Tweens::IsTweening(const TweenKey& key, bool alsoPaused) const {
  if (key.IsNone()) return false;
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& s) {
    return s->Alive && (s->Id == key || s->Target == key) && !s->Done && (alsoPaused || s->Playing);
  });
}

int Tweens::KillAll(bool complete) {
  auto all = tweens_;
  int count = 0;
  for (const auto& s : all) {
    if (!s->Alive) continue;
    Tween(s).Kill(complete);
    ++count;
  }
  return count;
}

// Counts what is on the list, including paused tweens and finished ones kept for replay, but not
// those inside sequences.
int Tweens::ActiveCount() const { return static_cast<int>(tweens_.size()); }

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
  const std::int64_t frame = world_.Time().FrameCount();
  // Callbacks may add or remove tweens, so the pass runs over a copy that also keeps each state
  // alive.
  auto snapshot = tweens_;
  for (const auto& keep : snapshot) {
    TweenState& s = *keep;
    if (!s.Alive || s.Nested || !s.Playing || s.Done || s.BornFrame >= frame) continue;
    if (s.Linked && !s.Link) {
      Tween(keep).Kill();
      continue;
    }
    float dt = s.Unscaled ? unscaledDeltaTime : deltaTime;
    if (s.DelayElapsed < s.DelaySeconds) {
      const float wait = s.DelaySeconds - s.DelayElapsed;
      if (dt < wait) {
        s.DelayElapsed += dt;
        continue;
      }
      s.DelayElapsed = s.DelaySeconds;
      // What the delay does not use goes into the motion: with 0.05 left to wait and a frame of
      // 0.1, the tween moves by 0.05.
      dt -= wait;
    }
    const float d = s.DurationSeconds;
    const float full = s.Full();
    const float target = std::min(s.Position + dt, full);
    const Ease fallback = defaultEase_;
    if (d <= 0.0f) {
      // Nothing to run through: the end at once (an endless one stays at its end).
      s.Position = s.Endless() ? 0.0f : full;
      Render(s, s.Endless() ? 0 : s.Loops - 1, 0.0f, fallback);
      if (!s.Endless()) s.CompletedLoops = s.Loops;
    } else {
      // With d = 1 and three loops, going from 0.9 to 2.2 starts in loop 0, passes the ends of
      // loops 0 and 1, and is drawn in loop 2 at 0.2. The last loop's end is not handled in the
      // while, because it belongs to completion below.
      int loop = static_cast<int>(s.Position / d);
      if (!s.Endless()) loop = std::min(loop, s.Loops - 1);
      // Through the ends of the loops passed on the way.
      while (s.Alive && target >= static_cast<float>(loop + 1) * d && (s.Endless() || loop + 1 < s.Loops)) {
        // A sequence plays out the loop's end (its callbacks and tweens); a tween's value shows
        // only where the frame ends.
        if (s.IsSequence) Render(s, loop, d, fallback);
        ++loop;
        s.CompletedLoops = loop;
        Call(s, s.StepCompleted, "loop callback");
        // Puts the children back to their starts and rearms the callbacks for the next loop. A
        // yoyo sequence skips this, as its next loop runs back from where it stands.
        if (s.IsSequence && s.Loop == LoopType::Restart && s.Alive) Render(s, loop, 0.0f, fallback, true);
      }
      if (!s.Alive) continue;
      s.Position = target;
      Render(s, loop, std::min(target - static_cast<float>(loop) * d, d), fallback);
      if (!s.Endless() && target >= full) s.CompletedLoops = s.Loops;
    }
    if (!s.Alive || s.Endless() || s.Position < full) continue;
    // A finished tween that is not killed stays on the list, and this flag makes Update pass over
    // it until Restart or Rewind clears it.
    s.Done = true;
    Call(s, s.StepCompleted, "loop callback");
    Call(s, s.Completed, "completion callback");
    // Alive is tested again because either callback may have killed the tween already.
    if (s.AutoKill && s.Alive) Tween(keep).Kill();
  }
}

}  // namespace cairn::engine
