#pragma once
// Tweens: values moved from a start to an end over a time, on the world's frames.
//
//   Tweens& tweens = Tweens::Of(world);
//   tweens.Fade(image, 0.0f, 0.3f).SetDelay(0.5f).SetEase(Ease::OutCubic).OnComplete([&] { ... });
//   Sequence s = tweens.MakeSequence();
//   s.Append(tweens.Move(t, {0, 2, 0}, 1)).Join(tweens.Scale(t, 2.0f, 1)).AppendInterval(0.5f);
//   s.SetLoops(-1, LoopType::Yoyo);
//   tweens.Kill(&panel);                 // every tween whose id or target is the panel
//
// Timing. A tween waits its delay, then runs its duration once per loop (-1 loops: endless).
// Restart loops jump back to the start; yoyo loops run back and forth. The ease shapes each
// loop (a yoyo's way back mirrors its way out). Time is the frame's scaled time unless the
// tween is set to unscaled time. Tweens advance in the frame's animation phase, once per
// frame, by the frame's time; a tween made during a frame first advances in the next one. The
// start value is read from the target when the tween first runs, after its delay; a relative
// tween's end is then its start plus the end it was given.
//
// Callbacks: on each advance OnUpdate; at the end of each loop OnStepComplete; at the end of
// the last loop OnComplete; when the tween is killed OnKill (a tween completes, then, with
// auto-kill on, the default, it is killed). A callback that throws is logged on the world's
// log and the tween goes on.
//
// Handles: a Tween is a handle (copies name the same tween; an empty handle names none, and
// calls on it do nothing). A killed tween stays readable through its handles: it is no longer
// active and does nothing more. A tween without auto-kill stays after completing and may be
// restarted or rewound.
//
// Sequences place tweens, intervals and callbacks on one timeline and play it as one tween. A
// tween placed in a sequence is the sequence's: it no longer plays on its own nor answers to
// control calls or to calls by id or target; its delay and loops (as they were when it was
// placed) count inside its place, and its callbacks still run.
//
// Targets link a tween to an engine object: a linked tween is killed (OnKill runs) once the
// object is destroyed, before it would touch it again. The shortcuts on transforms and on
// widgets that are engine objects link their tweens themselves.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/scalar.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/gradient.h"
#include "engine/tween/tween_targets.h"

namespace cairn::engine {

class Transform;
class Tweens;
class World;

enum class LoopType { Restart, Yoyo };

// What a tween is found by: an object's address (of the whole object, as `this` gives it in
// the object's own class; the shortcuts use that address as the target), a name or a number.
class TweenKey {
 public:
  TweenKey() = default;
  TweenKey(const void* object) : value_(object) {}                     // NOLINT: keys read like their values
  TweenKey(const char* name) : value_(std::string(name)) {}            // NOLINT
  TweenKey(std::string_view name) : value_(std::string(name)) {}       // NOLINT
  TweenKey(const std::string& name) : value_(name) {}                  // NOLINT
  TweenKey(std::int64_t number) : value_(number) {}                    // NOLINT
  TweenKey(int number) : value_(static_cast<std::int64_t>(number)) {}  // NOLINT
  bool IsNone() const { return value_.index() == 0; }
  bool operator==(const TweenKey&) const = default;

 private:
  std::variant<std::monostate, const void*, std::string, std::int64_t> value_;
};

namespace detail {
struct TweenState;
}  // namespace detail

class Tween {
 public:
  Tween() = default;

  bool IsValid() const { return state_ != nullptr; }
  // Not killed.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // Whether its delay is over and it has begun to run.
  bool HasStarted() const;
  // One loop, or all loops (-1 for endless), without the delay.
  float Duration(bool includeLoops = true) const;
  // Time run since the delay ended, over all loops.
  float Elapsed() const;
  int CompletedLoops() const;
  float Delay() const;

  // ---- settings (each returns this handle, for chaining) ----
  // Negative values are taken as 0.
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& SetEase(AnimationCurve curve);
  // loops: how many times it runs; -1 for endless; 0 is taken as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetAutoKill(bool autoKill);
  Tween& SetId(TweenKey id);
  Tween& SetTarget(TweenKey target);
  Tween& SetUpdate(bool independentOfTimeScale);
  // The end counts from the start value (read when the tween starts).
  Tween& SetRelative(bool relative = true);
  // Killed once the object is destroyed.
  Tween& SetLink(const EngineObject& object);

  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  // ---- control ----
  void Play();
  void Pause();
  // Back to the start (its start values put back) and playing, with or without its delay.
  void Restart(bool includeDelay = true);
  // Back to the start, paused.
  void Rewind();
  // To the end at once, with its completion (and kill, with auto-kill). Endless tweens cannot
  // complete: nothing happens.
  void Complete();
  // Killed: removed, OnKill runs; with complete, completed first.
  void Kill(bool complete = false);

  friend bool operator==(const Tween& a, const Tween& b) { return a.state_ == b.state_; }

 protected:
  friend class Tweens;
  friend class Sequence;
  explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::TweenState> state_;
};

class Sequence : public Tween {
 public:
  Sequence() = default;

  // Each throws std::logic_error when the sequence has begun to run, or for a tween that is
  // killed, already in a sequence, begun, or endless.
  // After everything placed so far.
  Sequence& Append(const Tween& tween);
  // At the same time as the tween placed last (at the start when none).
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  friend class Tweens;
  explicit Sequence(std::shared_ptr<detail::TweenState> state) : Tween(std::move(state)) {}
  void Place(float at, const Tween& tween);
};

namespace detail {

template <typename T>
T TweenLerp(T from, T to, float t) {
  if constexpr (std::is_same_v<T, int>) {
    return RoundToInt(static_cast<float>(from) + static_cast<float>(to - from) * t);
  } else {
    return from + (to - from) * t;
  }
}

}  // namespace detail

class Tweens {
 public:
  // The world's tweens, made on first use.
  static Tweens& Of(World& world);

  explicit Tweens(World& world);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // The ease of tweens that set none; OutQuad unless changed. Sequences default to Linear.
  Ease DefaultEase() const { return defaultEase_; }
  void SetDefaultEase(Ease ease) { defaultEase_ = ease == Ease::Unset ? Ease::OutQuad : ease; }
  bool DefaultAutoKill() const { return defaultAutoKill_; }
  void SetDefaultAutoKill(bool autoKill) { defaultAutoKill_ = autoKill; }

  // ---- generic tweens ----
  // From the getter's value when the tween starts to end, written through the setter. T is
  // float, int (rounded, halves to even), Vector2, Vector3, Vector4 or Color.
  template <typename T>
  Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    struct Values {
      T start{}, end{}, given{};
    };
    auto values = std::make_shared<Values>();
    values->given = end;
    return Make(
        duration,
        [values, getter](bool relative) {
          values->start = getter();
          values->end = relative ? values->start + values->given : values->given;
        },
        [values, setter](float t) { setter(detail::TweenLerp(values->start, values->end, t)); });
  }
  // From `from` to `to`, handed to onValue: a tween of no target.
  template <typename T>
  Tween Value(T from, T to, float duration, std::function<void(T)> onValue) {
    return To<T>([from] { return from; }, std::move(onValue), to, duration);
  }
  // Calls back once after seconds (scaled, or unscaled time).
  Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = false);
  Sequence MakeSequence();

  // ---- shortcuts of transforms ----
  Tween Move(Transform& transform, Vector3 end, float duration, bool snapping = false);
  Tween MoveX(Transform& transform, float end, float duration);
  Tween MoveY(Transform& transform, float end, float duration);
  Tween MoveZ(Transform& transform, float end, float duration);
  Tween LocalMove(Transform& transform, Vector3 end, float duration, bool snapping = false);
  Tween LocalMoveX(Transform& transform, float end, float duration);
  Tween LocalMoveY(Transform& transform, float end, float duration);
  Tween Scale(Transform& transform, Vector3 end, float duration);
  Tween Scale(Transform& transform, float end, float duration);
  Tween LocalRotate(Transform& transform, Vector3 endEuler, float duration);
  // Swings the local position (or scale, or local Euler angles) out by punch and back about
  // where it was: `vibrato` swings, shrinking to nothing at the end; the swings back reach elasticity
  // (0..1) times as far as the swings out. Ends where it began.
  Tween PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  Tween PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  // Shakes the local position (or scale, or local Euler angles) about where it was: vibrato x
  // duration random offsets (at least 2), each up to
  // strength on each axis, each turned from the opposite of the last by up to randomness
  // degrees (0..180); with fadeOut they shrink to nothing by the end. Ends where it began;
  // snapping rounds to whole units. The offsets come from the world's random source.
  Tween ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  Tween ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
  Tween ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);

  // ---- shortcuts of widgets ----
  Tween Fade(ColorTarget& target, float endAlpha, float duration);
  Tween Fade(AlphaTarget& target, float endAlpha, float duration);
  Tween ColorTo(ColorTarget& target, Color end, float duration);
  // The target's colour follows the gradient over the duration.
  Tween GradientColor(ColorTarget& target, Gradient gradient, float duration);
  Tween FillAmount(FillTarget& target, float end, float duration);
  Tween AnchoredMove(AnchoredTarget& target, Vector2 end, float duration, bool snapping = false);
  Tween AnchoredMoveX(AnchoredTarget& target, float end, float duration);
  Tween AnchoredMoveY(AnchoredTarget& target, float end, float duration);
  Tween ShakeAnchored(AnchoredTarget& target, float duration, Vector2 strength, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  Tween PunchAnchored(AnchoredTarget& target, Vector2 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

  // ---- by id or target (tweens whose id or target is the key; playing on their own) ----
  // Each returns how many tweens it acted on.
  int Kill(const TweenKey& key, bool complete = false);
  int Complete(const TweenKey& key);
  int Rewind(const TweenKey& key);
  int Restart(const TweenKey& key);
  int Pause(const TweenKey& key);
  int Play(const TweenKey& key);
  // An active tween with that id or target, playing (or paused too, when alsoPaused).
  bool IsTweening(const TweenKey& key, bool alsoPaused = false) const;
  int KillAll(bool complete = false);
  // Tweens playing on their own, not killed.
  int ActiveCount() const;

  // Advances every tween by the frame's scaled or unscaled time. The frame loop calls it in
  // the animation phase.
  void Update(float deltaTime, float unscaledDeltaTime);

 private:
  friend class Tween;
  friend class Sequence;

  Tween Make(float duration, std::function<void(bool)> capture, std::function<void(float)> apply);
  // One axis (x 0, y 1, z 2) of the position or local position.
  Tween AxisMove(Transform& transform, int axis, bool local, float end, float duration);
  Tween AnchoredAxisMove(AnchoredTarget& target, int axis, float end, float duration);
  // A local position (0), scale (1) or Euler angles (2) moved about its start by offset(progress).
  Tween Wobble(Transform& transform, float duration, int which, std::function<Vector3(float)> offset, bool snapping);
  template <typename F>
  int ForKey(const TweenKey& key, F act);
  void Remove(detail::TweenState& state);

  World& world_;
  Ease defaultEase_ = Ease::OutQuad;
  bool defaultAutoKill_ = true;
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
  std::uint64_t system_ = 0;
};

}  // namespace cairn::engine
