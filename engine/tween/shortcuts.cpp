// The tween shortcuts of transforms and widgets.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"

namespace cairn::engine {
namespace {

// Snapping rounds the value just before it is written.
Vector3 Snap(Vector3 v) { return {Round(v.x), Round(v.y), Round(v.z)}; }
Vector2 Snap(Vector2 v) { return {Round(v.x), Round(v.y)}; }

// The tween's target is the object; an engine object also links it.
template <typename T>
Tween Bind(Tween tween, T& target) {
  // Casting to const void* yields the address of the whole object, whichever base T is. A widget
  // reached as ColorTarget in one call and AlphaTarget in another thus gets the same key, and
  // killing by that key finds both tweens.
  tween.SetTarget(TweenKey(dynamic_cast<const void*>(&target)));
  // The getters and setters below hold plain pointers. The link is what stops a tween once its
  // object is gone, so a target that is no engine object must outlive its tween or have it killed
  // first.
  if (const auto* object = dynamic_cast<const EngineObject*>(&target)) tween.SetLink(*object);
  return tween;
}

// Offsets of a punch: swings out and back, shrinking to nothing at t = 1.
float PunchWave(float t, int vibrato, float elasticity) {
  // The sine makes this many half swings over the whole time, alternating sides; a vibrato of 0 or
  // less counts as 1.
  const float swings = static_cast<float>(std::max(1, vibrato));
  const float wave = std::sin(kPi * swings * t);
  const float decay = 1.0f - t;
  // Elasticity scales only the swings to the far side: 0 keeps the value from going past its
  // start, 1 lets it swing back in full. With vibrato 4 and elasticity 0.5, t = 0.375 has a wave
  // of -1 and a decay of 0.625, which gives -0.3125.
  return decay * (wave >= 0.0f ? wave : wave * Clamp01(elasticity));
}

// The points of a shake, at equal times from 0 to 1, starting and ending at no offset.
struct ShakePath {
  // Must hold at least two points, since At subtracts 1 and 2 from the unsigned size. MakeShake
  // puts in at least four.
  std::vector<Vector3> Points;

  Vector3 At(float t) const {
    // The clamp is needed because back and elastic eases can pass a t outside 0..1.
    const float scaled = Clamp01(t) * static_cast<float>(Points.size() - 1);
    // At t = 1 the scaled position is the last index, so it is held to the last pair and blends
    // fully to its second point. With five points, t = 0.9 scales to 3.6: 60 percent of the way
    // from point 3 to point 4.
    const auto i = std::min(static_cast<std::size_t>(scaled), Points.size() - 2);
    return Vector3::LerpUnclamped(Points[i], Points[i + 1], scaled - static_cast<float>(i));
  }
};

// Builds a zigzag: a random first direction, then offsets that each point roughly against the one
// before. With flat set, the directions stay in the xy plane.
ShakePath MakeShake(EngineRandom& random, float duration, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut, bool flat) {
  // Vibrato counts offsets per second here: 10 over half a second makes 5, and the two zero ends
  // bring the path to 7 points.
  const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  const float spread = Clamp(randomness, 0.0f, 180.0f);
  ShakePath path;
  path.Points.push_back(Vector3::Zero());
  Vector3 direction = flat ? Vector3(random.InsideUnitCircle()).Normalized() : random.OnUnitSphere();
  // A random point at the very centre of the circle has no direction to turn, so a fixed one takes
  // its place.
  if (direction.SqrMagnitude() == 0.0f) direction = Vector3::Right();
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      const Quaternion turn = flat ? Quaternion::Euler(0.0f, 0.0f, random.Range(-spread, spread))
                                   : Quaternion::Euler(random.Range(-spread, spread), random.Range(-spread, spread), 0.0f);
      // Reverses the last direction and bends it by up to the spread; a randomness of 0 therefore
      // shakes back and forth along one line. Normalizing keeps rounding from changing the length
      // over many turns.
      direction = (turn * (direction * -1.0f)).Normalized();
    }
    // With a count of 5 the offsets shrink as 1, 0.8, 0.6, 0.4, 0.2, and the closing zero point
    // finishes the series.
    const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
    // Strength is applied to the stored point and not to direction, so it does not compound from
    // one offset to the next.
    path.Points.push_back(Vector3::Scale(direction, strength) * fade);
  }
  path.Points.push_back(Vector3::Zero());
  return path;
}

}  // namespace

// The getter and setter work on the world position; LocalMove is the same tween relative to the
// parent.
Tween Tweens::Move(Transform& transform, Vector3 end, float duration, bool snapping) {
  Transform* t = &transform;
  return Bind(To<Vector3>([t] { return t->Position(); },
                          [t, snapping](Vector3 v) { t->SetPosition(snapping ? Snap(v) : v); }, end, duration),
              transform);
}

// Drives one component. The setter reads the current position afresh and replaces just that
// number, so tweens on other axes of the same transform can run at the same time without undoing
// one another.
Tween Tweens::AxisMove(Transform& transform, int axis, bool local, float end, float duration) {
  Transform* t = &transform;
  auto read = [t, local] { return local ? t->LocalPosition() : t->Position(); };
  // Hands back a reference into the caller's vector, so the one picker serves reading and writing.
  // Axis 0 is x, 1 is y and anything else z.
  auto pick = [axis](Vector3& v) -> float& { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
  return Bind(To<float>([read, pick] {
                          Vector3 p = read();
                          return pick(p);
                        },
                        [t, local, read, pick](float value) {
                          Vector3 p = read();
                          pick(p) = value;
                          if (local) {
                            t->SetLocalPosition(p);
                          } else {
                            t->SetPosition(p);
                          }
                        },
                        end, duration),
              transform);
}

Tween Tweens::MoveX(Transform& transform, float end, float duration) { return AxisMove(transform, 0, false, end, duration); }
Tween Tweens::MoveY(Transform& transform, float end, float duration) { return AxisMove(transform, 1, false, end, duration); }
Tween Tweens::MoveZ(Transform& transform, float end, float duration) { return AxisMove(transform, 2, false, end, duration); }
Tween Tweens::LocalMoveX(Transform& transform, float end, float duration) {
  return AxisMove(transform, 0, true, end, duration);
}
Tween Tweens::LocalMoveY(Transform& transform, float end, float duration) {
  return AxisMove(transform, 1, true, end, duration);
}

Tween Tweens::LocalMove(Transform& transform, Vector3 end, float duration, bool snapping) {
  Transform* t = &transform;
  return Bind(To<Vector3>([t] { return t->LocalPosition(); },
                          [t, snapping](Vector3 v) { t->SetLocalPosition(snapping ? Snap(v) : v); }, end, duration),
              transform);
}

Tween Tweens::Scale(Transform& transform, Vector3 end, float duration) {
  Transform* t = &transform;
  return Bind(To<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end, duration),
              transform);
}

Tween Tweens::Scale(Transform& transform, float end, float duration) {
  return Scale(transform, Vector3(end, end, end), duration);
}

Tween Tweens::LocalRotate(Transform& transform, Vector3 endEuler, float duration) {
  Transform* t = &transform;
  // Euler angles as numbers, so that a turn of more than half a circle goes the long way.
  return Bind(To<Vector3>([t] { return t->LocalEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); },
                          endEuler, duration),
              transform);
}

namespace {

// Reads and writes one Vector3 property of a transform.
struct Property {
  // Plain function pointers, which lambdas without captures convert to. That lets the three tables
  // be constexpr and lets Wobble's closures copy one cheaply.
  Vector3 (*Get)(const Transform&);
  void (*Set)(Transform&, Vector3);
};
constexpr Property kPosition{[](const Transform& t) { return t.LocalPosition(); },
                             [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }};
constexpr Property kScale{[](const Transform& t) { return t.LocalScale(); },
                          [](Transform& t, Vector3 v) { t.SetLocalScale(v); }};
constexpr Property kRotation{[](const Transform& t) { return t.LocalEulerAngles(); },
                             [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); }};

}  // namespace

// Common base of the punches and shakes: adds an offset, given as a function of eased progress, to
// the value the property had at the start. The number picks the property: 0 position, 1 scale,
// anything else rotation, all in local space.
Tween Tweens::Wobble(Transform& transform, float duration, int which, std::function<Vector3(float)> offset,
                     bool snapping) {
  const Property& property = which == 0 ? kPosition : which == 1 ? kScale : kRotation;
  Transform* t = &transform;
  // Shared between the two closures below: the first fills it when the tween first renders, after
  // any delay, and the second reads it. A tween made now thus wobbles around where the object is
  // by then.
  auto start = std::make_shared<Vector3>();
  return Bind(Make(
                  duration, [t, start, property](bool) { *start = property.Get(*t); },
                  [t, start, property, offset = std::move(offset), snapping](float p) {
                    // Counted from the start value every time, so frames do not add up, and an
                    // offset of zero at the end puts the property back where it began.
                    const Vector3 v = *start + offset(p);
                    property.Set(*t, snapping ? Snap(v) : v);
                  }),
              transform);
}

namespace {

std::function<Vector3(float)> Punch(Vector3 punch, int vibrato, float elasticity) {
  return [=](float t) { return punch * PunchWave(t, vibrato, elasticity); };
}

std::function<Vector3(float)> Shake(EngineRandom& random, float duration, Vector3 strength, int vibrato,
                                    float randomness, bool fadeOut) {
  // The path is drawn from the random source when the shortcut is called, not when the tween
  // starts, so replaying the tween repeats the same shake. Copies of the returned function share
  // the one path.
  auto path = std::make_shared<ShakePath>(MakeShake(random, duration, strength, vibrato, randomness, fadeOut, false));
  return [path](float t) { return path->At(t); };
}

}  // namespace

Tween Tweens::PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Wobble(transform, duration, 0, Punch(punch, vibrato, elasticity), false);
}

Tween Tweens::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Wobble(transform, duration, 1, Punch(punch, vibrato, elasticity), false);
}

Tween Tweens::PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Wobble(transform, duration, 2, Punch(punch, vibrato, elasticity), false);
}

Tween Tweens::ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  return Wobble(transform, duration, 0, Shake(world_.Random(), duration, strength, vibrato, randomness, fadeOut),
                snapping);
}

Tween Tweens::ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut) {
  return Wobble(transform, duration, 1, Shake(world_.Random(), duration, strength, vibrato, randomness, fadeOut), false);
}

Tween Tweens::ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut) {
  return Wobble(transform, duration, 2, Shake(world_.Random(), duration, strength, vibrato, randomness, fadeOut), false);
}

// ---- widgets ----

Tween Tweens::Fade(ColorTarget& target, float endAlpha, float duration) {
  ColorTarget* c = &target;
  // Takes the current colour afresh on each write, so changes made to red, green and blue during
  // the fade survive.
  return Bind(To<float>([c] { return c->GetColor().a; }, [c](float a) { c->SetColor(c->GetColor().WithAlpha(a)); },
                        endAlpha, duration),
              target);
}

Tween Tweens::Fade(AlphaTarget& target, float endAlpha, float duration) {
  AlphaTarget* c = &target;
  return Bind(To<float>([c] { return c->GetAlpha(); }, [c](float a) { c->SetAlpha(a); }, endAlpha, duration), target);
}

Tween Tweens::ColorTo(ColorTarget& target, Color end, float duration) {
  ColorTarget* c = &target;
  return Bind(To<Color>([c] { return c->GetColor(); }, [c](Color v) { c->SetColor(v); }, end, duration), target);
}

Tween Tweens::GradientColor(ColorTarget& target, Gradient gradient, float duration) {
  ColorTarget* c = &target;
  // No capture function is given: the gradient supplies whole colours, so the target's starting
  // colour plays no part and SetRelative has no effect.
  return Bind(Make(duration, {}, [c, g = std::move(gradient)](float t) { c->SetColor(g.Evaluate(t)); }), target);
}

Tween Tweens::FillAmount(FillTarget& target, float end, float duration) {
  FillTarget* f = &target;
  return Bind(To<float>([f] { return f->GetFillAmount(); }, [f](float v) { f->SetFillAmount(v); }, end, duration),
              target);
}

Tween Tweens::AnchoredMove(AnchoredTarget& target, Vector2 end, float duration, bool snapping) {
  AnchoredTarget* a = &target;
  return Bind(To<Vector2>([a] { return a->GetAnchoredPosition(); },
                          [a, snapping](Vector2 v) { a->SetAnchoredPosition(snapping ? Snap(v) : v); }, end, duration),
              target);
}

// Works as AxisMove does, keeping the other coordinate as it is at that moment; axis 0 is x and
// anything else y.
Tween Tweens::AnchoredAxisMove(AnchoredTarget& target, int axis, float end, float duration) {
  AnchoredTarget* a = &target;
  return Bind(To<float>([a, axis] { return axis == 0 ? a->GetAnchoredPosition().x : a->GetAnchoredPosition().y; },
                        [a, axis](float value) {
                          Vector2 p = a->GetAnchoredPosition();
                          (axis == 0 ? p.x : p.y) = value;
                          a->SetAnchoredPosition(p);
                        },
                        end, duration),
              target);
}

Tween Tweens::AnchoredMoveX(AnchoredTarget& target, float end, float duration) {
  return AnchoredAxisMove(target, 0, end, duration);
}

Tween Tweens::AnchoredMoveY(AnchoredTarget& target, float end, float duration) {
  return AnchoredAxisMove(target, 1, end, duration);
}

// Repeats Wobble's scheme for an anchored position, since Wobble handles transforms only. The path
// is made flat, and its x and y are what gets added.
Tween Tweens::ShakeAnchored(AnchoredTarget& target, float duration, Vector2 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  auto path = std::make_shared<ShakePath>(
      MakeShake(world_.Random(), duration, Vector3(strength), vibrato, randomness, fadeOut, true));
  AnchoredTarget* a = &target;
  auto start = std::make_shared<Vector2>();
  return Bind(Make(
                  duration, [a, start](bool) { *start = a->GetAnchoredPosition(); },
                  [a, start, path, snapping](float t) {
                    const Vector2 v = *start + path->At(t).XY();
                    a->SetAnchoredPosition(snapping ? Snap(v) : v);
                  }),
              target);
}

// Moves along the line of the punch vector and returns to the captured start, because PunchWave's
// decay is 0 at t = 1.
Tween Tweens::PunchAnchored(AnchoredTarget& target, Vector2 punch, float duration, int vibrato, float elasticity) {
  AnchoredTarget* a = &target;
  auto start = std::make_shared<Vector2>();
  return Bind(Make(
                  duration, [a, start](bool) { *start = a->GetAnchoredPosition(); },
                  [a, start, punch, vibrato, elasticity](float t) {
                    a->SetAnchoredPosition(*start + punch * PunchWave(t, vibrato, elasticity));
                  }),
              target);
}

}  // namespace cairn::engine
