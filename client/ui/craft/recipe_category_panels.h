#pragma once
// The recipe categories of dismantling, as the dismantling window shows them: the current,
// boosted category with its level, remaining boost time and the button that pays its change
// price to roll another (CurrentRecipeCategoryPanel; a change slides the old category up and out
// and the new one in from below within 0.5 s, reset when hidden), and a category line with its
// experience bar (RecipeCategoryElement), which on a bench in progress also previews what the
// running dismantling will add, with and without the boost; the panel's list button opens the
// pop-up of every category (RecipeCategoriesPopUp), one line each, in the definitions' order.
//
//   element.Draw(world, category, benchId);   // hidden without a category

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {
class RecipeCategory;
struct ChangeRecipeItemCategoryEvent;
struct RecipeItemCategoryAddExpEvent;
namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class World;
}  // namespace engine
namespace ui::hud {
class StatIndicatorNew;
}
}  // namespace cairn

namespace cairn::ui {

class RecipeCategoryExpIndicator final : public engine::Behaviour {
 public:
  RecipeCategoryExpIndicator() = default;
  RecipeCategoryExpIndicator(const RecipeCategoryExpIndicator& original);
  engine::Ref<hud::StatIndicatorNew> _statIndicator;

  // factoryId -1: no bench.
  void Setup(const RecipeCategory* category, int32_t factoryId);
  void Refresh(bool isImmediately);
  float RangeValue() const { return _rangeValue; }

  void OnAddExp(const RecipeItemCategoryAddExpEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const RecipeCategory* _category = nullptr;
  float _rangeValue = 0.0f;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

class RecipeCategoryElement final : public engine::Behaviour {
 public:
  static constexpr const char* kBoostedKey = "boosted_recipe_category_key";
  RecipeCategoryElement() = default;
  RecipeCategoryElement(const RecipeCategoryElement& original);
  engine::Ref<engine::Image> _categoryIcon;
  engine::Ref<engine::Text> _categoryName;
  engine::Ref<engine::Text> _boostedText;
  engine::Ref<engine::Text> _categoryLvlText;
  engine::Ref<engine::Image> _boostedIcon;
  engine::Ref<RecipeCategoryExpIndicator> _recipeCategoryExpIndicator;

  void Draw(const RecipeCategory* category, int32_t factoryId);

  void OnChange(const ChangeRecipeItemCategoryEvent& event);
  void OnAddExp(const RecipeItemCategoryAddExpEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const RecipeCategory* _category = nullptr;
  int32_t _factoryId = -1;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

class CurrentRecipeCategoryPanel final : public engine::Behaviour {
 public:
  static constexpr const char* boostedRecipeCategoryExpKey = "boosted_recipe_category_exp_key";
  static constexpr float kChangeSeconds = 0.5f;
  static constexpr float kSlide = 50.0f;

  CurrentRecipeCategoryPanel() = default;
  CurrentRecipeCategoryPanel(const CurrentRecipeCategoryPanel& original);
  engine::Ref<engine::Button> _openCategoriesUiBtn;
  engine::Ref<engine::Button> _changeCategoryBtn;
  engine::Ref<engine::Text> _changeCategoryPriceText;
  engine::Ref<engine::Image> _categoryIcon;
  engine::Ref<engine::Text> _categoryName;
  engine::Ref<engine::Text> _categoryLvlText;
  engine::Ref<engine::Text> _boostTimeText;
  engine::Ref<engine::Text> _fakeCategoryName;
  engine::Ref<engine::Image> _fakeCategoryIcon;
  engine::Ref<engine::Text> _fakeCategoryLvlText;
  engine::Ref<engine::CanvasGroup> _currentData;
  engine::Ref<engine::CanvasGroup> _copyData;

  void DrawCategoryData();
  void OnChange(const ChangeRecipeItemCategoryEvent& event);
  void OnAddExp(const RecipeItemCategoryAddExpEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ResetGroups();

  std::string _boostText;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// Built once, when the window manager makes it: categories added to the definitions later are
// listed only by a pop-up made again.
class RecipeCategoriesPopUp final : public UiWindow<RecipeCategoriesPopUp, PopUp> {
 public:
  RecipeCategoriesPopUp() = default;
  RecipeCategoriesPopUp(const RecipeCategoriesPopUp& original);
  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::Button> _modalBlockerBtn;
  engine::Ref<RecipeCategoryElement> _recipeCategoryElementTemplate;
  engine::Ref<engine::ScrollRect> _scroll;

  const std::vector<engine::Ref<RecipeCategoryElement>>& Lines() const { return lines_; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  std::vector<engine::Ref<RecipeCategoryElement>> lines_;
};

}  // namespace cairn::ui
