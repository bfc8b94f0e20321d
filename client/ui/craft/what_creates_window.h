#pragma once
// The what-creates window: what a factory line can make, one block per grade of the line (headed
// by the grade's name) with one card per recipe: its ingredients, its product, the product's name
// and the craft time, or that a higher grade is needed, or that the recipe is still unknown. A
// grade with no recipe shows one placeholder card; a grade shows at most one unknown recipe, at
// its end. The rarity variant lists only the grades' names.
//
//   ShowWindowByKey(world, window_keys::kWhatCreatesUI, "the what-creates button");
//   WindowByKey<IWhatCreatesUI>(world, window_keys::kWhatCreatesUI, "...")->ShowFor("workbench_1", false, "");
//
// A factory definition may name another what-creates window (definitions may be downloaded): the
// name resolves only among the what-creates windows registered here; any other name is logged
// ("Cant find type ") and this window goes on.
//
// Also: bringing a card into view in a vertical list (ScrollToElement).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/ui/craft/what_creates_ui.h"
#include "client/ui/ui_window.h"
#include "engine/async/task.h"
#include "engine/math/color.h"

namespace cairn {
class FactoryDef;
class RecipeDef;
namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class ImmediateHintTouch;
class WhatCreatesDummyInfo;

struct CraftUIScroll {
  // The content position that brings child into view: x kept, y = -(viewport y + parent y + child y).
  static engine::Vector2 GetSnapToPositionToBringChildIntoView(const engine::ScrollRect& scroll, const engine::RectTransform& child);
  // Stops the scroll's movement and places its content so.
  static void ScrollToElement(engine::ScrollRect& scroll, const engine::RectTransform& child);
};

// One item of a card: icon, count, an immediate hint.
class CraftElementPreview final : public engine::Behaviour {
 public:
  static constexpr engine::Color kCanCraftColor = engine::Color::White();
  static constexpr engine::Color kCanNotCraftColor{1, 1, 1, 0.5f};
  CraftElementPreview() = default;
  CraftElementPreview(const CraftElementPreview& original);
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _countText;
  engine::Ref<ImmediateHintTouch> _hintTouch;
  void ShowFor(const std::string& itemIdentifier, int count, bool canCraft);
};

class RecipePreview final : public engine::Behaviour {
 public:
  static constexpr const char* UnknownItem = "res_unknown_item";
  static constexpr const char* kUnknownRecipeKey = "unknown_recipe_name";
  RecipePreview() = default;
  RecipePreview(const RecipePreview& original);
  engine::Ref<engine::GameObject> _craftElementPreview;  // an inactive element template
  engine::Ref<engine::RectTransform> _inputIngredientsParent;
  engine::Ref<CraftElementPreview> _outputItem;
  engine::Ref<engine::Text> _outputNameText;
  engine::Ref<engine::Text> _outputCraftTimeText;
  engine::Ref<engine::GameObject> _needUpgradePanel;
  engine::Ref<engine::Image> _factoryImage;
  engine::Ref<WhatCreatesDummyInfo> _canNotUpgradePanel;
  engine::Ref<engine::Text> _outputNameTextCanNotCraft;
  engine::Ref<engine::GameObject> _timer;
  const RecipeDef* recipeDef = nullptr;

  // recipe none: an empty grade, named by recipeFactory.
  void ShowFor(const RecipeDef* recipe, const FactoryDef* currentFactory, const FactoryDef* recipeFactory);
};

class ProcessingLevelPossibleItemsPreview final : public engine::Behaviour {
 public:
  ProcessingLevelPossibleItemsPreview() = default;
  ProcessingLevelPossibleItemsPreview(const ProcessingLevelPossibleItemsPreview& original);
  engine::Ref<engine::GameObject> _recipePreview;  // an inactive card template
  engine::Ref<engine::Text> _refineryNameText;
  engine::Ref<engine::RectTransform> _recipesContainer;
  std::vector<engine::Ref<RecipePreview>> RecipePreviews;
  void ShowFor(const std::vector<const RecipeDef*>& recipes, const FactoryDef* currentFactory, const FactoryDef& recipeFactory);
};

// The grade blocks of a what-creates window and their fill.
class WhatCreatesList final : public engine::Behaviour {
 public:
  WhatCreatesList() = default;
  WhatCreatesList(const WhatCreatesList& original);
  engine::Ref<engine::GameObject> _processingLevelPossibleItemsPreview;  // an inactive block template
  engine::Ref<engine::RectTransform> _content;
  engine::Ref<engine::ScrollRect> _scroll;

  // withCards false: the rarity variant's blocks, headers only.
  void Fill(const std::string& fabriqueId, bool showForMax, const std::string& recipeToScroll, bool withCards);
  // The grades in order, with their recipes, of the last fill.
  const std::vector<std::pair<std::string, std::vector<const RecipeDef*>>>& RecipeByLvl() const { return _recipeByLvl; }
  const std::vector<engine::Ref<RecipePreview>>& RecipePreviews() const { return _recipePreviews; }

 private:
  async::Task<void> ScrollRoutine(std::string recipeToScroll, async::CancellationToken stop);

  std::vector<std::pair<std::string, std::vector<const RecipeDef*>>> _recipeByLvl;
  std::vector<engine::Ref<RecipePreview>> _recipePreviews;
};

class WhatCreatesUI final : public UiWindow<WhatCreatesUI>, public IWhatCreatesUI, public IBackButtonHandler {
 public:
  WhatCreatesUI() = default;
  WhatCreatesUI(const WhatCreatesUI& original);
  engine::Ref<WhatCreatesList> _list;
  std::vector<engine::Ref<engine::Button>> _closeButtons;

  void ShowFor(const std::string& fabriqueId, bool showForMaxFactoryGradeOnLocation, const std::string& recipeToScroll) override;
  void HandleBackButton() override;

 protected:
  void Start() override;
};

class WhatCreatesUIRarity final : public UiWindow<WhatCreatesUIRarity>, public IWhatCreatesUI {
 public:
  WhatCreatesUIRarity() = default;
  WhatCreatesUIRarity(const WhatCreatesUIRarity& original);
  engine::Ref<WhatCreatesList> _list;
  std::vector<engine::Ref<engine::Button>> _closeButtons;

  void ShowFor(const std::string& fabriqueId, bool showForMaxFactoryGradeOnLocation, const std::string& recipeToScroll) override;

 protected:
  void Start() override;
};

// The window keys a factory definition may name instead of the default what-creates window, in
// the world's statics; the installer fills them.
struct WhatCreatesWindows {
  std::set<std::string, std::less<>> Keys;
};

// The two windows' templates and keys; the keys a factory definition may name.
void InstallWhatCreatesWindows(engine::World& world);

}  // namespace cairn::ui
