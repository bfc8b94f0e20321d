#pragma once
// The connection lines of a work bench panel: lines belonging to its fuel slot and to its left
// and right ingredient slots, lit by how many ingredient slots the bench uses, whether it burns
// fuel, whether a craft is running and whether the slots hold ingredients of the running recipe;
// and on a panel with several result slots a glowing line to each result slot the current or
// pending recipe fills. The lines live on a separate lines object, shared by every panel of its
// kind and kept across scene loads, that renders into a texture a raw image of the panel shows;
// it is shown only while the panel's object is.
//
//   controller.Setup(bench.WorkBenchNeedFuel(), benchId);   // the refinery panel, at its set-up
//   line.Refresh(needsFuel, bothSlots, running, leftRight, rightRight);

#include <cstdint>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {
class WorkBenchStateWrapper;
namespace work_bench_events {
struct CraftCompleteEvent;
struct CraftStartEvent;
struct TakeCraftResultEvent;
}  // namespace work_bench_events
namespace engine {
class GameObject;
class RawImage;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class ActiveStateCopy;
class RefineryItemTouchHandler;

class WorkBenchLine final : public engine::Behaviour {
 public:
  enum class RenderMode : int32_t {
    OnlyOneSlotActive = 0,
    OnlyBothSlotActive = 1,
    LeftSlotCurrect = 2,
    RightSlotCurrect = 3,
    BothSlotCurrect = 4,
    Always = 5,
  };

  WorkBenchLine() = default;
  WorkBenchLine(const WorkBenchLine&) = default;

  bool _needsFuel = false;  // the line belongs to the layout of a bench that burns fuel
  RenderMode _renderMode = RenderMode::Always;

  // Shows the line exactly when isActive, needsFuel matches its layout and its mode's condition
  // holds.
  void Refresh(bool needsFuel, bool allSlotsActive, bool isActive, bool leftSlotCurrect, bool rightSlotCurrect);
  static bool IsLit(RenderMode mode, bool lineNeedsFuel, bool needsFuel, bool allSlotsActive, bool isActive,
                    bool leftSlotCurrect, bool rightSlotCurrect);
};

// On the refinery lines object.
class LinesRendererReferences final : public engine::Behaviour {
 public:
  LinesRendererReferences() = default;
  LinesRendererReferences(const LinesRendererReferences&) = default;
  std::vector<engine::Ref<WorkBenchLine>> fuelLines;
  std::vector<engine::Ref<WorkBenchLine>> leftSlotLines;
  std::vector<engine::Ref<WorkBenchLine>> rightSlotLines;
};

// The refinery panel's lines.
class WorkBenchLinesRendererController final : public engine::Behaviour {
 public:
  static constexpr const char* kLinesTemplate = "UI/WorkBenchLines";

  WorkBenchLinesRendererController() = default;
  WorkBenchLinesRendererController(const WorkBenchLinesRendererController& original);

  engine::Ref<ActiveStateCopy> ActiveCopy;
  engine::Ref<engine::RawImage> renderTo;
  engine::Ref<RefineryItemTouchHandler> fuelTouchHandler;
  engine::Ref<RefineryItemTouchHandler> leftSlotTouchHandler;
  engine::Ref<RefineryItemTouchHandler> rightSlotTouchHandler;
  std::vector<engine::Ref<WorkBenchLine>> _fuelLines;  // the panel's own, static by slot count

  void Setup(bool needFuel, int32_t factoryId);
  void RefreshLines();
  void UpdateLinesEnable();
  void UpdateLinesEnableBool(bool) { UpdateLinesEnable(); }
  bool AllSlotActive() const;
  // The shared lines object, or none before the first set-up (or after its panel went).
  static LinesRendererReferences* Shared(engine::World& world);

  void OnTake(const work_bench_events::TakeCraftResultEvent& event);
  void OnComplete(const work_bench_events::CraftCompleteEvent& event);
  void OnStart(const work_bench_events::CraftStartEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Instantiate();
  const WorkBenchStateWrapper* Bench() const;

  bool _needFuel = false;
  int32_t _factoryId = -1;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// On the glow lines object: one line per result slot, in slot order.
class LinesGlowRendererReferences final : public engine::Behaviour {
 public:
  LinesGlowRendererReferences() = default;
  LinesGlowRendererReferences(const LinesGlowRendererReferences&) = default;
  std::vector<engine::Ref<WorkBenchLine>> _lines;
  const std::vector<engine::Ref<WorkBenchLine>>& Lines() const { return _lines; }
};

// A panel's result glow: line i lit while result slot i receives a product.
class LinesGlowRendererController final : public engine::Behaviour {
 public:
  static constexpr const char* kGlowTemplate = "UI/WorkBenchGlowLines";

  LinesGlowRendererController() = default;
  LinesGlowRendererController(const LinesGlowRendererController& original);

  engine::Ref<ActiveStateCopy> _activeCopy;
  engine::Ref<engine::RawImage> _renderTo;
  std::vector<engine::Ref<RefineryItemTouchHandler>> _resultSlots;

  static LinesGlowRendererReferences* Shared(engine::World& world);

 protected:
  void Start() override;

 private:
  void RefreshLine(std::size_t index);
};

// The two lines objects' templates: a refinery layout with and without fuel and four glow lines.
void InstallWorkBenchLines(engine::World& world);

}  // namespace cairn::ui
