#pragma once
// The telegraphed areas of an NPC's attacks: a circle sector (CircleAreaIndicator) or a
// rectangle (PlaneAreaIndicator) on the ground, placed before the NPC or at its target, filled
// over the area record's DelayBefore and asked whether a point lies inside.
//
//   CircleAreaIndicator area;                     // or the processor table's, set up with its record
//   area.Setup(record);
//   area.SetupIndicator({&castIndication, &npc.GetTransform(), target});
//   area.SetOnFullProgress([&](IAreaIndicator& full) { attack.ProcessAreaAttack(full); });
//   area.StartIndication();
//   ...                                           // the attack event tests and finishes it
//
// SetupIndicator takes a marking of the record's EffectName from the NPC's pool; a marking of
// another kind than the area's (a rectangle for a circle record), or none, leaves the area
// without one: it never fills and nothing is inside. Finish hands the marking back to the pool
// it came from. The fill runs on the marking's routines, one step each frame: the frame time of
// the frame it starts in, or the engine's fixed step when that frame's time is 0. Main thread
// only.

#include <memory>

#include "client/ai/npc/area_indicator.h"
#include "client/ai/npc/data_processor.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class BaseCastIndicator;
class CastAreaConfig;
class CastCircleAreaConfig;
class CastIndicationHandler;
class CastIndicator;
class CastPlaneAreaConfig;
class PlaneCastIndicator;
namespace engine {
class Transform;
}  // namespace engine

struct AreaProcessingContext {
  CastIndicationHandler* CastIndication = nullptr;
  // The NPC's root.
  engine::Transform* Source = nullptr;
  // Where the NPC is heading for.
  engine::Vector3 TargetPosition;
};

class IAreaProcessor : public IProcessor {
 public:
  virtual void SetupIndicator(const AreaProcessingContext& context) = 0;
  virtual IAreaIndicator* GetAreaIndicator() = 0;
};

// What both kinds share; the kinds add their record, their marking kind and their test.
class AreaIndicatorBase : public IAreaIndicator, public IAreaProcessor {
 public:
  ~AreaIndicatorBase() override;
  AreaIndicatorBase(const AreaIndicatorBase&) = delete;
  AreaIndicatorBase& operator=(const AreaIndicatorBase&) = delete;

  const FullProgressCallback& OnFullProgress() const override { return _onFullProgress; }
  void SetOnFullProgress(FullProgressCallback callback) override { _onFullProgress = std::move(callback); }
  const FinishCallback& OnFinish() const override { return _onFinish; }
  void SetOnFinish(FinishCallback callback) override { _onFinish = std::move(callback); }
  ICastIndicator* Indicator() const override;
  // Stops the fill and hands the marking back; it stays this area's marking.
  void Finish() override;
  void StartIndication() override;

  void SetupIndicator(const AreaProcessingContext& context) override;
  IAreaIndicator* GetAreaIndicator() override { return this; }
  // As Finish, then forgets the marking and both callbacks.
  void Reset() override;

  // A marking is set and still exists.
  bool HasIndicator() const;
  // The marking's world position; (0, 0, 0) without one.
  engine::Vector3 Position() const;
  // The fill routine runs (it ends with its marking too).
  bool InProgress() const { return _inProgress && _fill.IsRunning(); }

 protected:
  AreaIndicatorBase() = default;
  // A marking the area was made with before it took its own from the pool.
  explicit AreaIndicatorBase(BaseCastIndicator* indicator);

  virtual const CastAreaConfig* AreaData() const = 0;
  // The marking is of this area's kind.
  virtual bool IsOwnKind(const ICastIndicator& indicator) const = 0;
  virtual void InitIndicator(const AreaProcessingContext& context) = 0;
  BaseCastIndicator* Marking() const;

  void ProcessProgressByTime(float time);
  void SetProgress(float progress);

 private:
  async::Task<void> ChangeProgressForTime(float time, float step, async::CancellationToken stop);
  void HandBack();

  FullProgressCallback _onFullProgress;
  FinishCallback _onFinish;
  engine::Ref<BaseCastIndicator> _indicator;
  // Taken from a pool and not handed back yet, with no way back set (the builder's marking).
  bool _unreturned = false;
  bool _inProgress = false;
  engine::Routine _fill;
};

template <class TData, class TInd>
class AreaIndicator : public AreaIndicatorBase {
 public:
  AreaIndicator() = default;
  AreaIndicator(TInd* indicator, std::shared_ptr<const TData> data);

  bool IsValid() const override { return _data != nullptr; }
  // Keeps a TData; none clears the record; InvalidCastError for a record of another kind.
  void Setup(const std::shared_ptr<const IStateData>& data) override;
  const TData* Data() const { return _data.get(); }

 protected:
  const CastAreaConfig* AreaData() const override;
  bool IsOwnKind(const ICastIndicator& indicator) const override;
  TInd* TypedMarking() const;

  std::shared_ptr<const TData> _data;
};

class CircleAreaIndicator final : public AreaIndicator<CastCircleAreaConfig, CastIndicator> {
 public:
  using AreaIndicator::AreaIndicator;
  // Within Angle degrees of the sector's start edge and strictly nearer than Radius.
  bool IsPositionInArea(engine::Vector3 position) const override;

 protected:
  void InitIndicator(const AreaProcessingContext& context) override;
};

class PlaneAreaIndicator final : public AreaIndicator<CastPlaneAreaConfig, PlaneCastIndicator> {
 public:
  using AreaIndicator::AreaIndicator;
  // Within half the width across and (0, length] along.
  bool IsPositionInArea(engine::Vector3 position) const override;

 protected:
  void InitIndicator(const AreaProcessingContext& context) override;
};

extern template class AreaIndicator<CastCircleAreaConfig, CastIndicator>;
extern template class AreaIndicator<CastPlaneAreaConfig, PlaneCastIndicator>;

namespace AreaExtensions {
// Places the marking for the area: on the NPC (following it) or, with Unparent, turned towards
// the target, at the NPC or (AtTarget) at the target, and left there as the NPC moves on.
void SetupIndicator(ICastIndicator& indicator, const AreaProcessingContext& context, const CastAreaConfig& data);
}  // namespace AreaExtensions

namespace AreaIndicatorBuilder {
// The area of that record's kind when the marking is of that kind too; else none.
std::unique_ptr<IAreaProcessor> BuildAreaIndicator(const std::shared_ptr<const IStateData>& data,
                                                   ICastIndicator* indicator);
}  // namespace AreaIndicatorBuilder

}  // namespace cairn
