/*
 * Carries a ground marking from its pool, through its fill, and back. SetupIndicator takes a
 * marking by the record's EffectName and lets the concrete kind size and place it, StartIndication
 * fills it over DelayBefore, and Finish or Reset hands it back through the _onFinish callback. The
 * position tests read the marking's transform at the moment of asking, so a marking that moves
 * with the NPC moves its area too.
 */
#include "client/ai/npc/area_indicators.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <utility>

#include "client/ai/npc/cast_indication_handler.h"
#include "client/ai/npc/state_data.h"
#include "client/character/components/cast_indicators.h"
#include "core/commands/command_errors.h"
#include "engine/async/task.h"
#include "engine/math/quaternion.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

namespace {

// Frames a fill of `time` takes at `step` a frame. A step that divides the time all but
// exactly (0.02 into 1, say) counts as dividing it: float rounding never adds a frame.
long FramesToFill(float time, float step) {
  // As a float 0.02 is slightly less than 0.02, so 1 / 0.02 comes to about 50.000001 and a bare
  // ceil would give 51; the small subtraction keeps 50. A true remainder still costs a frame: 1 at
  // a step of 0.3 gives 3.33 and so 4. A time shorter than one step takes one frame.
  const double frames = static_cast<double>(time) / static_cast<double>(step);
  return std::max(1L, static_cast<long>(std::ceil(frames - 1e-4)));
}

}  // namespace

// ---- AreaIndicatorBase ----

AreaIndicatorBase::AreaIndicatorBase(BaseCastIndicator* indicator)
    : _indicator(indicator), _unreturned(indicator != nullptr) {}

// The running fill captures this object, so it must be stopped before the object goes. The marking
// is not handed back here; that is left to Finish and Reset.
AreaIndicatorBase::~AreaIndicatorBase() { _fill.Stop(); }

ICastIndicator* AreaIndicatorBase::Indicator() const { return _indicator.Get(); }

BaseCastIndicator* AreaIndicatorBase::Marking() const { return _indicator.Get(); }

bool AreaIndicatorBase::HasIndicator() const { return static_cast<bool>(_indicator); }

// Without a marking the answer is the zero vector, which is also a valid position; HasIndicator
// tells the two apart.
engine::Vector3 AreaIndicatorBase::Position() const {
  const BaseCastIndicator* marking = _indicator.Get();
  return marking != nullptr ? marking->Transform().Position() : engine::Vector3{};
}

void AreaIndicatorBase::HandBack() {
  _inProgress = false;
  _fill.Stop();
  // The callback is moved out before it runs, so a second Finish, or one made from inside the
  // callback, finds nothing and the marking is returned once.
  if (FinishCallback finish = std::exchange(_onFinish, {})) finish();
}

void AreaIndicatorBase::Finish() { HandBack(); }

// Goes further than Finish, which keeps the listener and the reference to the marking: after this
// the area must be set up again before it can fill.
void AreaIndicatorBase::Reset() {
  HandBack();
  _onFullProgress = {};
  _indicator.Reset();
  _unreturned = false;
}

void AreaIndicatorBase::StartIndication() {
  if (const CastAreaConfig* data = AreaData()) ProcessProgressByTime(data->DelayBefore);
}

void AreaIndicatorBase::SetupIndicator(const AreaProcessingContext& context) {
  CastIndicationHandler* pools = context.CastIndication;
  const CastAreaConfig* data = AreaData();
  if (pools == nullptr || data == nullptr) return;
  // A marking still out goes back first: one set up earlier, or the one the area was built
  // with (so the area usually takes that very one again).
  HandBack();
  // A marking given to the constructor has no return callback from SetupIndicator yet, so HandBack
  // alone would not bring it back to the pools.
  if (_unreturned) {
    if (ICastIndicator* held = _indicator.Get()) pools->ReturnIndicator(*held);
    _unreturned = false;
  }
  ICastIndicator* taken = pools->GetOrCreateIndicator(data->EffectName);
  if (taken == nullptr) return;
  // TypedMarking casts without a check, so a marking of another kind must not get past this point.
  if (!IsOwnKind(*taken)) {
    pools->ReturnIndicator(*taken);
    return;
  }
  _indicator = dynamic_cast<BaseCastIndicator*>(taken);
  InitIndicator(context);
  // The pools may go before the area (the NPC's components before its states).
  _onFinish = [handle = pools->Handle(), marking = engine::Ref<ICastIndicator>(taken)] {
    // The lock yields nothing once the pools are gone, and the reference reads null once the
    // marking is destroyed; in both cases there is nothing to return.
    const std::shared_ptr<CastIndicationHandler*> owner = handle.lock();
    ICastIndicator* out = marking.Get();
    if (owner && out != nullptr) (*owner)->ReturnIndicator(*out);
  };
}

// The old fill is stopped first so that two routines cannot write progress to one marking, and
// progress goes to 0 before the marking is shown, so the previous fill does not flash up.
void AreaIndicatorBase::ProcessProgressByTime(float time) {
  BaseCastIndicator* marking = _indicator.Get();
  if (marking == nullptr) return;
  _fill.Stop();
  SetProgress(0.0f);
  marking->SetActiveState(true);
  // With no time to fill, the full-progress listener is called before this method returns, so it
  // has to be set before StartIndication.
  if (time <= 0.0f) {
    SetProgress(1.0f);
    return;
  }
  const engine::FrameTime& frame = marking->GetWorld().Time();
  // A frame of time 0 (paused, or a scene's first frame) would never fill: the fixed step
  // stands in for it.
  const float step = frame.DeltaTime() > 0.0f ? frame.DeltaTime() : frame.FixedDeltaTime();
  _inProgress = true;
  // The step is read once, so the number of frames is settled here and later changes in frame time
  // do not alter it: a time of 1 at a step of 0.02 is 50 frames.
  _fill = marking->StartRoutine(
      [this, time, step](async::CancellationToken stop) { return ChangeProgressForTime(time, step, stop); });
}

async::Task<void> AreaIndicatorBase::ChangeProgressForTime(float time, float step, async::CancellationToken stop) {
  _inProgress = true;
  const long frames = FramesToFill(time, step);
  for (long frame = 1; frame <= frames; ++frame) {
    BaseCastIndicator* marking = _indicator.Get();
    if (!_inProgress || marking == nullptr) break;
    co_await marking->WaitNextFrame(stop);
    // The marking may have been destroyed during the wait, so the check made before it no longer
    // holds.
    if (!HasIndicator()) break;
    const float progress = static_cast<float>(frame) * step / time;
    // The last frame is set to exactly 1, because rounding could leave the quotient just below it
    // and the listener would then not hear that the area is full.
    SetProgress(frame == frames ? 1.0f : std::min(progress, 1.0f));
  }
  _inProgress = false;
}

void AreaIndicatorBase::SetProgress(float progress) {
  if (BaseCastIndicator* marking = _indicator.Get()) marking->SetProgress(progress);
  if (progress >= 1.0f && _onFullProgress) _onFullProgress(*this);
}

// ---- AreaIndicator ----

template <class TData, class TInd>
AreaIndicator<TData, TInd>::AreaIndicator(TInd* indicator, std::shared_ptr<const TData> data)
    : AreaIndicatorBase(indicator), _data(std::move(data)) {}

// Null clears the record. A record of the wrong type throws before the assignment, so the area
// keeps the one it had.
template <class TData, class TInd>
void AreaIndicator<TData, TInd>::Setup(const std::shared_ptr<const IStateData>& data) {
  if (!data) {
    _data.reset();
    return;
  }
  std::shared_ptr<const TData> typed = std::dynamic_pointer_cast<const TData>(data);
  if (!typed) {
    // Through the reference typeid reports the record's actual type, so the error names what was
    // passed and not the interface.
    const IStateData& record = *data;
    throw InvalidCastError(std::string("An area of ") + typeid(TData).name() + " cannot take a record of " +
                           typeid(record).name());
  }
  _data = std::move(typed);
}

template <class TData, class TInd>
const CastAreaConfig* AreaIndicator<TData, TInd>::AreaData() const {
  return _data.get();
}

template <class TData, class TInd>
bool AreaIndicator<TData, TInd>::IsOwnKind(const ICastIndicator& indicator) const {
  return dynamic_cast<const TInd*>(&indicator) != nullptr;
}

// The unchecked cast holds because the constructor takes only a TInd and SetupIndicator turns away
// whatever IsOwnKind refuses.
template <class TData, class TInd>
TInd* AreaIndicator<TData, TInd>::TypedMarking() const {
  return static_cast<TInd*>(Marking());
}

// The members are defined in this source file, so other sources can link only to the combinations
// instantiated here; a new kind of area needs its own line.
template class AreaIndicator<CastCircleAreaConfig, CastIndicator>;
template class AreaIndicator<CastPlaneAreaConfig, PlaneCastIndicator>;

// ---- the two kinds ----

void CircleAreaIndicator::InitIndicator(const AreaProcessingContext& context) {
  CastIndicator* marking = TypedMarking();
  marking->SetRadius(_data->Radius);
  marking->SetRange(_data->Angle);
  SetProgress(0.0f);
  AreaExtensions::SetupIndicator(*marking, context, *_data);
}

// The sector opens from the marking's up direction to one side, not evenly around it. Signed
// angles are brought into 0 to 360, so with an Angle of 90 a point at 45 is inside while one at
// -45 becomes 315 and is outside. The radius itself is excluded.
bool CircleAreaIndicator::IsPositionInArea(engine::Vector3 position) const {
  const CastIndicator* marking = TypedMarking();
  if (marking == nullptr || !_data) return false;
  const engine::Transform& transform = marking->Transform();
  const engine::Vector3 d = position - transform.Position();
  float angle = engine::Vector3::SignedAngle(transform.Up(), d, transform.Forward());
  if (angle < 0.0f) angle += 360.0f;
  return angle <= _data->Angle && d.Magnitude() < _data->Radius;
}

void PlaneAreaIndicator::InitIndicator(const AreaProcessingContext& context) {
  PlaneCastIndicator* marking = TypedMarking();
  marking->SetSize(_data->Size);
  SetProgress(0.0f);
  AreaExtensions::SetupIndicator(*marking, context, *_data);
}

// Multiplying by the local scale undoes the marking's own scaling, so the comparison is in the
// parent's units. With a Size of (2, 6), across may reach 1 on either side; a point 5.5 along a
// marking offset by 1 counts as 6.5 and is outside.
bool PlaneAreaIndicator::IsPositionInArea(engine::Vector3 position) const {
  const PlaneCastIndicator* marking = TypedMarking();
  if (marking == nullptr || !_data) return false;
  const engine::Transform& transform = marking->Transform();
  const engine::Vector3 p = transform.InverseTransformPoint(position);
  const engine::Vector3 scale = transform.LocalScale();
  const float across = std::fabs(p.x * scale.x);
  // From the parent's origin: the marking's own offset along the parent's z counts.
  const float along = p.y * scale.y + transform.LocalPosition().z;
  return across <= _data->Size.x * 0.5f && along > 0.0f && along <= _data->Size.y;
}

// ---- placing ----

void AreaExtensions::SetupIndicator(ICastIndicator& indicator, const AreaProcessingContext& context,
                                    const CastAreaConfig& data) {
  engine::Transform* npc = context.Source;
  if (npc == nullptr) return;
  engine::Transform& marking = indicator.Transform();
  // The offset is given in the NPC's own axes; subtracting the position leaves it turned and
  // scaled with the NPC but free to be added to another point, such as the target.
  const engine::Vector3 offset = npc->TransformPoint(data.Offset) - npc->Position();
  if (!data.Unparent) {
    marking.SetPosition(npc->Position() + offset);
    return;
  }
  // The turn from the NPC's facing to the target, about its up axis: 0 for a target straight
  // ahead, 180 in size for one behind. It is added to the local rotation before the parent
  // changes, because afterwards local angles would refer to another parent.
  const float turn =
      engine::Vector3::SignedAngle(npc->Forward(), context.TargetPosition - npc->Position(), npc->Up());
  marking.SetLocalRotation(engine::Quaternion::Euler(marking.LocalEulerAngles() + engine::Vector3{0.0f, turn, 0.0f}));
  marking.SetPosition((data.AtTarget ? context.TargetPosition : npc->Position()) + offset);
  // Left where it was put while the NPC moves on.
  marking.SetParent(npc->Parent(), true);
}

// ---- building ----

std::unique_ptr<IAreaProcessor> AreaIndicatorBuilder::BuildAreaIndicator(const std::shared_ptr<const IStateData>& data,
                                                                         ICastIndicator* indicator) {
  // The record and the marking must be of the same kind: a circle record with a PlaneCastIndicator
  // falls through both tests and gives null, and no area then refers to the marking.
  if (!data || indicator == nullptr) return nullptr;
  if (auto circle = std::dynamic_pointer_cast<const CastCircleAreaConfig>(data)) {
    if (auto* marking = dynamic_cast<CastIndicator*>(indicator)) return std::make_unique<CircleAreaIndicator>(marking, circle);
  }
  if (auto plane = std::dynamic_pointer_cast<const CastPlaneAreaConfig>(data)) {
    if (auto* marking = dynamic_cast<PlaneCastIndicator*>(indicator)) return std::make_unique<PlaneAreaIndicator>(marking, plane);
  }
  return nullptr;
}

}  // namespace cairn
