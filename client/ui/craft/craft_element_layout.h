#pragma once
// The in-hand craft list's layout: titled groups of recipe cells, one per recipe type, stacked in
// one vertical scroll list, and a row of type tabs. A tab jumps to its group; scrolling
// highlights the tab of the group whose top was scrolled past last. A group's title counts the
// recipes within the player's level against those listed ("Weapons: 2/3"); a group is sized to
// whole grid rows (an empty one counts one row), and an empty last group fills the view so that
// it can still be scrolled to the top.

#include <map>
#include <string>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "logic/crafting/crafting_defs.h"

namespace cairn {
struct LevelUpEvent;
struct OnRecipeWatchEvent;
namespace engine {
class Button;
class GameObject;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
class Text;
class ToggleGroup;
class VerticalLayoutGroup;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class CraftRecipe;
class CounterUnit;

class RecipeTypeButton final : public engine::Behaviour {
 public:
  RecipeTypeButton() = default;
  RecipeTypeButton(const RecipeTypeButton& original);

  RecipeType _recipeType = RecipeType::Survival;
  engine::Ref<engine::Button> _btn;
  engine::Ref<engine::GameObject> _highlight;
  engine::Ref<engine::GameObject> _onState;
  engine::Ref<engine::GameObject> _offState;
  engine::Ref<CounterUnit> _notWathedCounter;
  std::function<void(RecipeType)> OnSelectRecipeType = [](RecipeType) {};

  RecipeType GetRecipeType() const { return _recipeType; }
  void SetupState(bool isOn);
  bool IsOnState() const;
  void DrawNotWatchedCounter();
  void UpdateView(const OnRecipeWatchEvent& e);
  void LevelUpEvent(const cairn::LevelUpEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Lifetime lifetime_;
};

class CraftElementsGroup final : public engine::Behaviour {
 public:
  CraftElementsGroup() = default;
  CraftElementsGroup(const CraftElementsGroup& original);

  engine::Ref<engine::GridLayoutGroup> _grid;
  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::RectTransform> _rectTransform;
  RecipeType _recipeType = RecipeType::Survival;
  float _minHeight = 0.0f;
  engine::Ref<engine::ToggleGroup> _toggleGroup;
  engine::Ref<engine::GameObject> _noElementsBG;  // optional
  engine::Ref<engine::RectTransform> _scrollRect;

  RecipeType GetRecipeType() const { return _recipeType; }
  void Clear();
  void AddElement(CraftRecipe& cell);
  void Refill();
  void Refresh();
  void RefreshTitleText();
  float GetHeight() const;
  int Count() const { return _count; }
  int OpenedCount() const { return _openedCount; }
  // The cells that complete the last row of a grid of c columns holding n cells.
  static int FillerCount(int columns, int cells);

 private:
  bool Available(const CraftRecipe& cell) const;
  int _count = 0;
  int _openedCount = 0;
  std::vector<engine::Ref<CraftRecipe>> _elements;
};

class CraftElementLayout final : public engine::Behaviour {
 public:
  CraftElementLayout() = default;
  CraftElementLayout(const CraftElementLayout& original);

  std::vector<engine::Ref<RecipeTypeButton>> _filterButtons;
  engine::Ref<engine::ScrollRect> _elementsScrollRect;
  engine::Ref<engine::VerticalLayoutGroup> _layoutGroup;

  void Setup(const std::vector<CraftRecipe*>& cells);
  void Refresh();
  void ScrollToElement(const CraftRecipe& cell);
  void ScrollToGroup(RecipeType type);
  void OnScrollTo(RecipeType type);
  // Scroll tracking from the content's vertical position.
  void TrackScroll();

  CraftElementsGroup* Group(RecipeType type) const;
  const std::vector<RecipeType>& RecipeTypes() const { return _recipeTypes; }
  const std::vector<float>& Thresholds() const { return _thresholdsAll; }
  int CurrentTypeOnScreen() const { return _currentTypeOnScreen; }

 protected:
  void Awake() override;

 private:
  RecipeTypeButton* TabOf(RecipeType type) const;
  std::map<RecipeType, engine::Ref<CraftElementsGroup>> _groups;
  std::vector<RecipeType> _recipeTypes;
  int _currentTypeOnScreen = 0;
  std::vector<float> _thresholdsAll;
  float _currentHeight = 0.0f;
  bool built_ = false;
};

}  // namespace cairn::ui
