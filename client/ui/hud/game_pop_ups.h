#pragma once
// Three pop-ups of the game's course: what a level-up (or an opened recipe) made available, how
// the player died, and the two-choice energy offer.
//
//   ShowWindowByKey(world, LevelUpPopUpData{4, 6}, true, "the new-level button");
//   UiWindowsManager::Instance(world).GetOrCreate<DeadPopUp>().Show("bear_key");
//   dialog.Setup(title, description, "uikit_Energy_Square_icon", yes, no); dialog.Show();
//
// The level-up pop-up lists factories and recipes' first products once each, the first one
// selected; its second button goes where the selected product is made. Only the level form marks
// the level-up seen in the logic. The death pop-up ignores the back key; its button loads the home
// location. The energy dialog lives outside the window manager (a fresh copy of its template per
// offer) and destroys itself 0.5 s after a choice.

#include <functional>
#include <string>
#include <vector>

#include "client/ui/items/craft_ui_helper.h"
#include "client/ui/shell/shell_links.h"
#include "client/ui/ui_window.h"
#include "engine/scene/component.h"

namespace cairn {
class GameItemDef;
namespace engine {
class Button;
class Image;
class ScrollRect;
class Text;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class PopUp;
class RecipeElement;

class LevelUpProductsPopUp final : public LevelUpPopUp {
 public:
  LevelUpProductsPopUp() = default;
  LevelUpProductsPopUp(const LevelUpProductsPopUp& original);

  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _openRecipeButton;
  engine::Ref<RecipeElement> _elementTemplate;
  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Ref<PopUp> _motion;

  void SetParameters(const LevelUpPopUpData& parameters) override;
  void SetParameters(const LevelUpPopUpDataRecipes& parameters) override;
  void DrawForProducts(std::vector<const GameItemDef*> products);
  // The first pooled cell that is active, on and has a product; none otherwise.
  RecipeElement* GetSelectedProduct() const;
  const std::vector<engine::Ref<RecipeElement>>& Elements() const { return _elements; }
  void OpenRecipe();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Hide();
  std::vector<engine::Ref<RecipeElement>> _elements;
};

class DeadPopUp final : public UiWindow<DeadPopUp>, public IBackButtonHandler {
 public:
  DeadPopUp() = default;
  DeadPopUp(const DeadPopUp& original);

  engine::Ref<engine::Text> _youSurvivedText;
  engine::Ref<engine::Text> _deathPlaceText;
  engine::Ref<engine::Text> _killerText;
  engine::Ref<engine::Button> _freeButton;
  engine::Ref<PopUp> _motion;

  void Show(const std::string& deathCauseKey);
  void RespawnForFree();
  // The death pop-up stays until the player respawns.
  void HandleBackButton() override {}
};

class NotEnoughEnergyDialog final : public INotEnoughEnergyDialog {
 public:
  static constexpr float kDestroyDelay = 0.5f;

  NotEnoughEnergyDialog() = default;
  NotEnoughEnergyDialog(const NotEnoughEnergyDialog& original);

  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _yesButton;
  engine::Ref<engine::Button> _noButton;
  engine::Ref<engine::Button> _modalBlockerButton;
  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Text> _descriptionText;
  engine::Ref<engine::Text> _yesTextLeft;
  engine::Ref<engine::Text> _yesTextRight;
  engine::Ref<engine::Text> _noTextLeft;
  engine::Ref<engine::Text> _noTextRight;
  engine::Ref<engine::Image> _titleIcon;
  engine::Ref<engine::Image> _yesButtonIcon;
  engine::Ref<engine::Image> _noButtonIcon;
  engine::Ref<PopUp> _motion;

  void Setup(const std::string& title, const std::string& description, const std::string& titleIcon, Button yes,
             Button no) override;
  void Show() override;

 protected:
  void OnEnable() override;

 private:
  void Choose(const std::function<void()>& action);
  void DisableAndDestroy();
};

// Registers the three templates ("UI/LevelUpPopUp", "UI/DeadPopUp", "UI/NotEnoughEnergyDialog"),
// the two window keys, and the death pop-up as the player's seam.
void InstallGamePopUps(engine::World& world);

}  // namespace cairn::ui
