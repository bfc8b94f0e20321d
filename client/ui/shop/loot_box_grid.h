#pragma once
// The grid of what a loot box or pack can drop, one cell per possible drop, drops that can no
// longer be won dimmed to a third; the same cell serves the loot-box window's rare row and its
// reward strip.
//
//   grid.Show([&] { return drops->GetAllPossibleDropWithLimitChecks("box_controlled"); });
//   grid.SetMaxElementsOnScreen(6);   // placeholders keep six places in the layout
//   grid.RedrawGrid();                // the function is read at every redraw
//
// Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "core/records/value_types.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "logic/items/drop_module.h"

namespace cairn {
class GameItemDef;
namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class LootBoxGridElement final : public engine::Behaviour {
 public:
  LootBoxGridElement() = default;
  LootBoxGridElement(const LootBoxGridElement& original) = default;

  engine::Ref<engine::Image> _itemImg;
  engine::Ref<engine::Text> _countLabel;
  engine::Ref<engine::Text> _moreRewardText;  // optional
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<engine::Image> _rarityIcon;  // optional

  const GameItemDef* GameItem = nullptr;
  int32_t Count = 0;
  bool LockedToDrop = false;

  // No item: no picture. The count reads "x {0}" and shows only above 1.
  void SetReward(const GameItemDef* item, int count, float alpha);
  void SetAlpha(float alpha);
  void ResetCanvasGroup(float value);
  // The item the cell's hint shows (none clears it).
  void SetHint(const GameItemDef* item);

  // Every picture below the cell (inactive ones too) but its own background; every active text.
  std::vector<engine::Image*> Images() const;
  std::vector<engine::Text*> Texts() const;
  float GroupAlpha() const;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Image> _bg;
};

class LootBoxGrid final : public engine::Behaviour {
 public:
  using DropsFunc = std::function<List<DropModule::PossibleDropResult>()>;

  LootBoxGrid() = default;
  LootBoxGrid(const LootBoxGrid& original) = default;

  engine::Ref<engine::RectTransform> _rewardsRoot;
  engine::Ref<LootBoxGridElement> _rewardTemplate;
  engine::Ref<engine::ScrollRect> _elementsScrollRect;
  engine::Ref<engine::ScrollRect> _fakeScroll;
  engine::Ref<engine::CanvasGroup> _scrollBarCanvasGroup;

  void Show(DropsFunc drops);
  void SetMaxElementsOnScreen(int count) { _maxElementsOnScreen = count; }
  int MaxElementsOnScreen() const { return _maxElementsOnScreen; }
  void RedrawGrid();
  // The shown cells that hold a drop that can still be won.
  std::vector<LootBoxGridElement*> Elements() const;
  const std::vector<engine::Ref<LootBoxGridElement>>& AllCells() const { return _elements; }

 private:
  engine::Ref<engine::Image> _scrollModalBlocker;
  std::vector<engine::Ref<LootBoxGridElement>> _elements;
  DropsFunc _allPossibleDropFunc = [] { return List<DropModule::PossibleDropResult>{}; };
  int _maxElementsOnScreen = 12;
};

// A small item icon with a counter that flies to a target (fast when far, slowing as it nears)
// and fades out, then is destroyed.
class LootBoxDropObject final : public engine::Behaviour {
 public:
  LootBoxDropObject() = default;
  LootBoxDropObject(const LootBoxDropObject& original) = default;

  std::string ItemId;
  int Counter = 0;
  engine::Ref<engine::Image> _image;
  engine::Ref<engine::Text> _counter;
  engine::Ref<engine::Image> _qualityFrame;
  float _flySpeed = 100;

  void Init(int counter, const GameItemDef& item);
  void FlyTo(engine::RectTransform& target, float delay);
  void ForceFlyTo(engine::RectTransform& target);
  void FadeOut(float delay);
  void ForceFade();
  float Alpha() const;

 private:
  async::Task<void> Fly(engine::Ref<engine::RectTransform> target, float delay, async::CancellationToken stop);
  async::Task<void> Fade(float delay, async::CancellationToken stop);
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  float _speed = 0;
};

// A cell of the size, built in code, for the windows that show drops this way.
LootBoxGridElement& MakeLootBoxGridCell(engine::RectTransform& parent, const std::string& name, float size);
// A scrolled grid of cells under the parent, at the given place and size.
LootBoxGrid& MakeLootBoxGrid(engine::RectTransform& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                             int columns);

}  // namespace cairn::ui
