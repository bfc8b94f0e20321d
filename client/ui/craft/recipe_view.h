#pragma once
// Three small craft-screen widgets: the recipe card of a work bench (RecipeView: product image,
// requirement cells, craft, complete and speed-up buttons, a timer, a craft queue and a
// where-to-find button), its requirement cell (craft::RecipeElement) and its queue, and the
// player inventory window's close button. No screen hands a card a bench or a recipe yet, so the
// card's craft states have no behaviour: only its wiring, its cells and its queue do.
//
//   card.SetFactoryOwner(benchId);
//   card.SetModel(recipe);        // std::invalid_argument for none
//   cell.SetModel({item, 3, 5});  // "<color=#...><size=110%>3<color=#...><size=100%>/5"

#include <functional>
#include <string>
#include <vector>

#include "client/ui/craft/requirement_item.h"
#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"

namespace cairn {
class RecipeDef;
struct PlayerStorageChangedEvent;
namespace in_hand_craft_events {
struct CraftCompleteEvent;
}
namespace engine {
class Button;
class Image;
class RichText;
class Sprite;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class HintTouchHandler;

namespace craft {

// A requirement cell of the recipe card.
class RecipeElement final : public engine::Behaviour {
 public:
  RecipeElement() = default;
  RecipeElement(const RecipeElement& original);
  engine::Ref<engine::Image> _itemImage;
  engine::Ref<engine::RichText> _countLabel;
  engine::Color _neededCountColor = engine::Color::White();
  engine::Color _defaultColor = engine::Color::White();
  engine::Color _errorColor{1, 0.25f, 0.25f, 1};

  void SetModel(const RecipeElementModel& model);
  void ClearModel();
  void Draw();
  // The count text: "+{needed}" for a strip recipe, else the owned count (in the error colour
  // when short) at 110 % and "/{needed}" in the needed colour.
  static std::string CountText(const RecipeElementModel& model, engine::Color defaultColor, engine::Color errorColor,
                               engine::Color neededColor);

 private:
  bool _hasModel = false;
  RecipeElementModel _model;
};

}  // namespace craft

class CraftQueueElement final : public engine::Behaviour, public engine::PointerClickHandler {
 public:
  CraftQueueElement() = default;
  CraftQueueElement(const CraftQueueElement& original);
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _craftCompletedIndicator;
  std::function<void()> OnClick;

  void Setup(std::shared_ptr<const engine::Sprite> sprite, bool isCompleted);
  void SetEmpty();
  void OnPointerClick(engine::PointerEventData& data) override;
};

class CraftQueue final : public engine::Behaviour {
 public:
  CraftQueue() = default;
  CraftQueue(const CraftQueue& original);
  std::vector<engine::Ref<CraftQueueElement>> _queueElements;
  engine::UiEvent<> OnQueueClick;

  void SetFactoryOwner(int factoryOwner) { _factory = factoryOwner; }
  void ReDraw() {}

 protected:
  void Start() override;

 private:
  int _factory = -1;
};

class RecipeView final : public engine::Behaviour {
 public:
  enum class ViewState { None = 0, Unknown = 1, CraftAvailable = 2, NotEnoughResources = 3, RestrictedByLevel = 4, CraftLaunched = 5, CraftCompleted = 6 };

  RecipeView() = default;
  RecipeView(const RecipeView& original);
  engine::Ref<engine::Image> _productImage;
  std::vector<engine::Ref<craft::RecipeElement>> _recipeElements;
  engine::Ref<engine::Button> _craftButton;
  engine::Ref<engine::Button> _completeButtom;
  engine::Ref<engine::Button> _speedUpButton;
  engine::Ref<CraftQueue> _craftQueue;
  engine::Ref<engine::Button> _requiresSourcesButton;

  void SetFactoryOwner(int factoryId);
  void SetModel(const RecipeDef* recipe);
  void Draw();
  void DrawRecipe();
  bool HasActualModel() const { return _factoryId >= 0 && _model != nullptr; }
  bool HasRecipeInQueue() const { return false; }
  bool CanTakeFromQueue() const { return false; }
  void SpeedUp() {}
  void Craft() {}
  void Complete() {}
  bool StateOverrided() const { return _stateOverrided; }
  int Draws() const { return _draws; }

  void OnStorageChanged(const PlayerStorageChangedEvent& event);
  void OnCraftComplete(const in_hand_craft_events::CraftCompleteEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Ref<HintTouchHandler> _productImageHint;
  const RecipeDef* _model = nullptr;
  int _factoryId = -1;
  bool _stateOverrided = false;
  int _draws = 0;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// The player inventory window's close button: hides the window.
class PlayerInventoryUICloseBtn final : public engine::Behaviour {
 public:
  PlayerInventoryUICloseBtn() = default;
  PlayerInventoryUICloseBtn(const PlayerInventoryUICloseBtn& original) : engine::Behaviour(original) {}

 protected:
  void Awake() override;
};

}  // namespace cairn::ui
