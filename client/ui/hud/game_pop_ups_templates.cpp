// The templates of the level-up pop-up, the death pop-up and the energy dialog, built in code, and
// their registration.

#include <memory>
#include <string>

#include "client/character/player_seams.h"
#include "client/ui/craft/product_toggle_element.h"
#include "client/ui/hud/game_pop_ups.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/panel_colors.h"
#include "client/ui/pop_up.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"

namespace cairn::ui {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

constexpr Color kPanel{0.15f, 0.18f, 0.22f, 1};

// Builds the corner button shared by the level-up pop-up and the energy dialog, 90 by 90 and set
// 60 in from the panel's top right corner. TextButton hands its text back through the label
// reference, which is used without a check, so the helper has to fill it before it returns.
engine::Button& CloseButton(RectTransform& panel) {
  engine::Text* label = nullptr;
  engine::Button& button = TextButton(panel, "CloseButton", {1, 1}, {-60, -60}, {90, 90}, panel_colors::kRed, label);
  label->SetText("X");
  return button;
}

// Builds the one cell from which the level-up list's product cells are modelled. The result is
// owned by its game object, so the returned reference lasts only as long as that object does.
RecipeElement& BuildProductCell(RectTransform& parent) {
  constexpr float kSide = 200;
  RectTransform& rect = Anchored(parent, "ProductCell", {0.5f, 0.5f}, {0, 0}, {kSide, kSide});
  FlatImage(rect, panel_colors::kCell, true);
  auto& toggle = rect.GetGameObject().AddComponent<engine::Toggle>();
  // Count and Durability are switched off for this cell, and only the Rarity and Icon parts are
  // dereferenced below. Anyone switching another part off must check that nothing here still takes
  // it.
  const ItemCellParts parts = BuildItemCellParts(rect, kSide, {.Count = false, .Durability = false});
  engine::Image& rarity = *parts.Rarity;
  engine::Image& icon = *parts.Icon;
  // The strip's width of 200 is written out and does not follow kSide, so a change of the cell's
  // side needs the same change here.
  RectTransform& highlight = Anchored(rect, "Highlight", {0.5f, 0}, {0, 4}, {200, 10});
  auto& mark = FlatImage(highlight, panel_colors::kGold);
  RectTransform& lvl = Anchored(rect, "WorkbenchLvl", {1, 1}, {-40, -26}, {80, 44});
  FlatImage(lvl, panel_colors::kAmber);
  engine::Text& lvlText = Label(lvl, "Label", 24, TextAnchor::MiddleCenter);
  auto& cell = rect.GetGameObject().AddComponent<RecipeElement>();
  cell._toggle = &toggle;
  cell._itemImage = &icon;
  cell._rarityImage = &rarity;
  cell._highlight = &mark;
  cell._workbenchLvlPanel = &lvl.GetGameObject();
  cell._workbenchLvlText = &lvlText;
  return cell;
}

void BuildLevelUpPopUp(engine::GameObject& root) {
  RectTransform& rect = FullScreen(root);
  engine::Image& background = FlatImage(Stretched(rect, "Background"), {0, 0, 0, 0}, true);
  // The component is added before its parts exist. Its references stay empty until the assignments
  // further down.
  auto& popUp = root.AddComponent<LevelUpProductsPopUp>();
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {960, 760});
  FlatImage(panel, kPanel, true);
  KeyText(Anchored(panel, "Title", {0.5f, 1}, {0, -70}, {760, 90}), "Label", "new_level_title_key", 48);
  KeyText(Anchored(panel, "Caption", {0.5f, 1}, {0, -160}, {860, 60}), "Label", "new_products_key", 30);
  popUp._closeButton = &CloseButton(panel);
  RectTransform& list = Anchored(panel, "List", {0.5f, 0.5f}, {0, 0}, {880, 260});
  FlatImage(list, {0.1f, 0.12f, 0.15f, 1}, true);
  // Clips the row to the 880 by 260 list, as cells scrolled past the edge would otherwise be drawn
  // over the rest of the panel.
  list.GetGameObject().AddComponent<engine::RectMask2D>();
  RectTransform* content = nullptr;
  // The helper returns the scroll rectangle and hands the row's content object back through the
  // last argument. The next line dereferences that pointer, so the two lines cannot change places.
  popUp._scrollRect = &SideScrollingRow(list, 240, 20, {20, 20, 20, 20}, content);
  // The group sits on the content object, the parent of the row. The template cell built below is
  // not joined to it in this function.
  content->GetGameObject().AddComponent<engine::ToggleGroup>();
  RectTransform& templates = Anchored(panel, "Templates", {0.5f, 0.5f}, {0, 0}, {10, 10});
  // The holder is switched off before the cell is built under it, so the template itself is
  // neither shown nor running. A copy has to be placed under an active parent to appear.
  templates.GetGameObject().SetActive(false);
  popUp._elementTemplate = &BuildProductCell(templates);
  popUp._openRecipeButton =
      &KeyButton(panel, "OpenRecipeButton", {0.5f, 0}, {0, 110}, {520, 110}, panel_colors::kGreen, "level_up_open_recipe_key");
  PopUp& motion = RisingPopUp(root, panel, background, true);
  popUp._motion = &motion;
}

// Only the title and the button get fixed text keys here. The three lines between them are plain
// labels without text, because their content differs from death to death. No close button is
// built, which leaves the respawn button as the only one on the panel.
void BuildDeadPopUp(engine::GameObject& root) {
  RectTransform& rect = FullScreen(root);
  engine::Image& background = FlatImage(Stretched(rect, "Background"), {0, 0, 0, 0}, true);
  auto& popUp = root.AddComponent<DeadPopUp>();
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {960, 760});
  FlatImage(panel, {0.2f, 0.1f, 0.1f, 1}, true);
  KeyText(Anchored(panel, "Title", {0.5f, 1}, {0, -80}, {760, 100}), "Label", "you_died_key", 56);
  // The three lines step down by 90 (-230, -320, -410) and are 70 high, which leaves 20 between
  // neighbours. A taller line needs a larger step.
  popUp._deathPlaceText = &Label(Anchored(panel, "DeathPlace", {0.5f, 1}, {0, -230}, {860, 70}), "Label", 34,
                                 TextAnchor::MiddleCenter);
  popUp._killerText =
      &Label(Anchored(panel, "Killer", {0.5f, 1}, {0, -320}, {860, 70}), "Label", 34, TextAnchor::MiddleCenter);
  popUp._youSurvivedText =
      &Label(Anchored(panel, "Survived", {0.5f, 1}, {0, -410}, {860, 70}), "Label", 34, TextAnchor::MiddleCenter);
  popUp._freeButton = &KeyButton(panel, "RespawnButton", {0.5f, 0}, {0, 110}, {520, 110}, panel_colors::kGreen, "respawn_btn_key");
  PopUp& motion = RisingPopUp(root, panel, background, true);
  popUp._motion = &motion;
}

engine::Image& Icon(RectTransform& parent, const std::string& name, Vector2 anchor, Vector2 at, float side) {
  // White is the neutral tint, so a sprite set later keeps its own colours.
  return FlatImage(Anchored(parent, name, anchor, at, {side, side}), Color::White());
}

// A two-part button: left text, right text and an icon in a row.
engine::Button& TwoPartButton(RectTransform& panel, const std::string& name, float x, Color colour, engine::Text*& left,
                              engine::Text*& right, engine::Image*& icon) {
  // The x offset is measured from the middle of the panel's bottom edge, so two buttons with
  // opposite offsets stand symmetrically.
  RectTransform& rect = Anchored(panel, name, {0.5f, 0}, {x, 110}, {400, 120});
  FlatImage(rect, colour, true);
  engine::Button& button = rect.GetGameObject().AddComponent<engine::Button>();
  // Both texts are anchored to the button's left edge and the icon to its right edge. Changing the
  // width of 400 therefore moves the icon away from the texts or into them.
  left = &Label(Anchored(rect, "Left", {0, 0.5f}, {95, 0}, {170, 100}), "Label", 28, TextAnchor::MiddleCenter);
  right = &Label(Anchored(rect, "Right", {0, 0.5f}, {235, 0}, {100, 100}), "Label", 30, TextAnchor::MiddleCenter);
  icon = &Icon(rect, "Icon", {1, 0.5f}, {-40, 0}, 60);
  return button;
}

void BuildEnergyDialog(engine::GameObject& root) {
  RectTransform& rect = FullScreen(root);
  // Made outside the window manager: its own canvas, over the windows and under the question
  // dialog.
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.SetSortingOrder(900);
  auto& scaler = root.AddComponent<engine::CanvasScaler>();
  scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1080, 1920});
  // Zero matches the width alone, and the screen's height plays no part in the scale. On a screen
  // 1440 wide the scale is 1440 / 1080 = 1.33, and the 960 wide panel takes up 1280 pixels.
  scaler.SetMatchWidthOrHeight(0);
  // One full-screen object serves twice: its image is the backdrop handed to RisingPopUp, and its
  // button receives the taps that land beside the panel.
  RectTransform& blocker = Stretched(rect, "ModalBlocker");
  engine::Image& background = FlatImage(blocker, {0, 0, 0, 0}, true);
  auto& dialog = root.AddComponent<NotEnoughEnergyDialog>();
  dialog._modalBlockerButton = &blocker.GetGameObject().AddComponent<engine::Button>();
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {960, 680});
  FlatImage(panel, kPanel, true);
  dialog._titleIcon = &Icon(panel, "TitleIcon", {0.5f, 1}, {-330, -80}, 90);
  dialog._titleText =
      &Label(Anchored(panel, "Title", {0.5f, 1}, {40, -80}, {640, 90}), "Label", 44, TextAnchor::MiddleCenter);
  dialog._descriptionText =
      &Label(Anchored(panel, "Description", {0.5f, 0.5f}, {0, 60}, {840, 200}), "Label", 32, TextAnchor::MiddleCenter);
  dialog._closeButton = &CloseButton(panel);
  engine::Text* left = nullptr;
  engine::Text* right = nullptr;
  engine::Image* icon = nullptr;
  // The offsets of -220 and 220 are 440 apart and each button is 400 wide, so 40 remains between
  // them.
  dialog._yesButton = &TwoPartButton(panel, "YesButton", -220, panel_colors::kGreen, left, right, icon);
  // The three locals are reused for the second button. They must be stored here before the next
  // TwoPartButton call overwrites them, or the yes fields would point at the no button's parts.
  dialog._yesTextLeft = left;
  dialog._yesTextRight = right;
  dialog._yesButtonIcon = icon;
  dialog._noButton = &TwoPartButton(panel, "NoButton", 220, panel_colors::kAmber, left, right, icon);
  dialog._noTextLeft = left;
  dialog._noTextRight = right;
  dialog._noButtonIcon = icon;
  PopUp& motion = RisingPopUp(root, panel, background, false);
  dialog._motion = &motion;
}

// The death sequence of the player's character reaches the pop-up through its seam.
class DeathPopUpSeam final : public IDeathPopUp {
 public:
  // Keeps a plain reference to the world, so the seam must not be used after that world is gone.
  explicit DeathPopUpSeam(engine::World& world) : world_(world) {}
  void Show(const std::string& deathCauseKey) override {
    // The window is asked for on each call and no pointer to it is kept, so the seam cannot hold
    // on to a destroyed window.
    UiWindowsManager::Instance(world_).GetOrCreate<DeadPopUp>().Show(deathCauseKey);
  }

 private:
  engine::World& world_;
};

}  // namespace

// Only hands over the build functions and keys; no pop-up is built by these lines themselves.
void InstallGamePopUps(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  // The path belongs to the base LevelUpPopUp, while the builder adds the derived
  // LevelUpProductsPopUp. Code that knows only the base type can thus ask for the window.
  resources.AddTemplate(WindowType::Of<LevelUpPopUp>().ResourcePath(), BuildLevelUpPopUp);
  resources.AddTemplate(WindowType::Of<DeadPopUp>().ResourcePath(), BuildDeadPopUp);
  // This dialog has no window type to supply its path, so the text is spelled out and must stay
  // equal to the one its loader uses.
  resources.AddTemplate("UI/NotEnoughEnergyDialog", BuildEnergyDialog);
  WindowTypes& types = WindowTypes::Of(world);
  // The key the item windows ask by: the base class's.
  types.Register<LevelUpPopUp>();
  types.Register<DeadPopUp>();
  // Assigning replaces a seam set earlier, so a second call leaves one seam in place and not two.
  PlayerSeams::Of(world).DeathPopUp = std::make_shared<DeathPopUpSeam>(world);
}

}  // namespace cairn::ui
