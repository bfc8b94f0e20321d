// The enclosure windows' templates, built in code: the pets window (its storages, the pet card and
// the no-pet view, the pet controls and the tab strip), the feeder window (two feeders beside the
// player's inventory), the enclosure's information window, and the placeholder models of a pet in
// a window.

#include <initializer_list>
#include <string>

#include "client/character/components/pet_controller.h"
#include "client/character/rendering/inventory_avatar.h"
#include "client/character/rendering/lighting_profile.h"
#include "client/ui/hud/hud_simple_widgets.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/storage_window_parts.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/craft/requirement_item.h"
#include "client/ui/panel_colors.h"
#include "client/ui/pets/enclosure_feeder_ui.h"
#include "client/ui/pets/enclosure_ui.h"
#include "client/ui/shop/premium_window.h"
#include "client/ui/text_fitters.h"
#include "client/ui/pets/pet_abilities_views.h"
#include "client/ui/pets/pets_install.h"
#include "client/ui/pets/pets_main_ui.h"
#include "client/ui/pets/pets_template_parts.h"
#include "client/ui/shell/model_render.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_window.h"
#include "client/ui/widgets/view_helpers.h"
#include "client/world/objects/island_object_templates.h"
#include "engine/app/application.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/slider.h"

namespace cairn::ui {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace pets_parts;

// Serves both the selection frame of a pet slot and the lit bar of a tab in BuildTab, so a change
// here recolours both.
constexpr Color kSlotSelected{1, 0.85f, 0.3f, 1};
// Shared by the pet slots and the feeder slots as the drop-target colour.
constexpr Color kSlotTarget{0.3f, 0.85f, 0.4f, 0.6f};
constexpr Color kControl{0.3f, 0.36f, 0.46f, 1};

// A pet's slot: the filled look (picture, name, level, countdown, marks) and the empty look, with
// its selection and drop-target frames behind.
PetStorageElement& BuildPetSlot(RectTransform& parent) {
  // The two frames fill the whole tile and the face, 12 smaller and centred, covers their middle,
  // so a shown frame is seen as a rim 6 wide on every side. They are created before the face so
  // that they lie behind it; made after it, they would cover the pet's picture.
  RectTransform& rect = Anchored(parent, "PetStorageElement", {0.5f, 0.5f}, {0, 0}, {kTileSize, kTileSize});
  RectTransform& selection = Stretched(rect, "Selection");
  FlatImage(selection, kSlotSelected);
  RectTransform& highlight = Stretched(rect, "Highlight");
  FlatImage(highlight, kSlotTarget);
  RectTransform& face = Anchored(rect, "Face", {0.5f, 0.5f}, {0, 0}, {kTileSize - 12, kTileSize - 12});
  FlatImage(face, kTile, true);
  // Active and Inactive fill the same face and are both left switched on here. They are two looks
  // of one slot, so the component that receives them below has to show one and hide the other.
  RectTransform& active = Stretched(face, "Active");
  engine::Image& rarity = FlatImage(Stretched(active, "Rarity"), kTile);
  RectTransform& inactive = Stretched(face, "Inactive");
  FlatImage(Anchored(inactive, "Empty", {0.5f, 0.5f}, {0, 0}, {60, 60}), {0.2f, 0.22f, 0.26f, 1});
  engine::Image& icon = FlatImage(Anchored(active, "Icon", {0.5f, 0.5f}, {0, 8}, {90, 90}), Color::White());
  engine::Text& name = Label(Anchored(active, "Name", {0.5f, 0}, {0, 14}, {kTileSize - 12, 28}), "Label", 20,
                             engine::TextAnchor::MiddleCenter);
  engine::Text& level = Label(Anchored(active, "Level", {0, 1}, {22, -18}, {40, 30}), "Label", 22,
                              engine::TextAnchor::MiddleCenter);
  engine::Text& timer = Label(Anchored(active, "Timer", {0.5f, 1}, {0, -16}, {kTileSize - 12, 26}), "Label", 18,
                              engine::TextAnchor::MiddleCenter);
  // Both gender marks take the same corner spot, so only one of them can be read at a time.
  RectTransform& male = Anchored(active, "Male", {1, 1}, {-16, -16}, {22, 22});
  FlatImage(male, {0.35f, 0.55f, 0.95f, 1});
  RectTransform& female = Anchored(active, "Female", {1, 1}, {-16, -16}, {22, 22});
  FlatImage(female, {0.9f, 0.45f, 0.7f, 1});
  RectTransform& raise = Anchored(active, "Raise", {1, 0}, {-18, 40}, {26, 26});
  FlatImage(raise, kGreen);
  RectTransform& exhausted = Anchored(active, "Exhausted", {0, 0}, {18, 40}, {26, 26});
  FlatImage(exhausted, kRed);
  auto& slot = rect.GetGameObject().AddComponent<PetStorageElement>();
  slot._selection = &selection.GetGameObject();
  slot._highlight = &highlight.GetGameObject();
  slot._touchHandler = &rect.GetGameObject().AddComponent<UIItemTouchHandler>();
  slot._activeState = &active.GetGameObject();
  slot._inactiveState = &inactive.GetGameObject();
  slot._icon = &icon;
  slot._name = &name;
  slot._rarityImage = &rarity;
  slot._maleSymbol = &male.GetGameObject();
  slot._femaleSymbol = &female.GetGameObject();
  slot._raiseSymbol = &raise.GetGameObject();
  slot._timerLabel = &timer;
  slot._level = &level;
  slot._exhaustedIndicator = &exhausted.GetGameObject();
  // The frames start hidden. The slot itself is switched off as well, because BuildStorage keeps
  // it as the template for its slots and not as a slot on show.
  selection.GetGameObject().SetActive(false);
  highlight.GetGameObject().SetActive(false);
  rect.GetGameObject().SetActive(false);
  return slot;
}

// One storage: its title above a row of slots.
PetsStorageView& BuildStorage(RectTransform& parent, RectTransform& templates, const std::string& name, float y) {
  // The storage is 230 high and its callers step y by 240, which leaves a gap of 10 between
  // neighbours. A taller storage needs larger steps in BuildPetsMainUI.
  RectTransform& rect = Anchored(parent, name, {0.5f, 1}, {0, y}, {1040, 230});
  FlatImage(rect, kPanel);
  engine::Text& title = Label(Anchored(rect, "Title", {0.5f, 1}, {0, -10}, {1000, 44}), "Label", 30,
                              engine::TextAnchor::MiddleLeft);
  RectTransform& row = Anchored(rect, "Slots", {0.5f, 0}, {0, 15}, {1000, kTileSize});
  auto& layout = row.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  layout.SetSpacing(12);
  layout.SetChildAlignment(engine::TextAnchor::MiddleLeft);
  // With size control and forced expansion off on both axes, the group only places its children.
  // The slots keep their own kTileSize square, and spare width stays at the right of the row
  // instead of stretching them.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(false);
  auto& storage = rect.GetGameObject().AddComponent<PetsStorageView>();
  storage._label = &title;
  storage._elementsRoot = &row.GetTransform();
  // Each call makes its own slot and locked-slot templates, so the three storages leave three
  // pairs under the shared Templates node, and changing the template of one storage doesn't touch
  // the others.
  storage._templateElement = &BuildPetSlot(templates);
  LockedElement& locked = BuildLockedSlot(templates, "LockedPetSlot", "");
  // BuildPetSlot switches its own slot off, while the locked one is switched off here by the
  // caller. Without this line the locked template could stay active under Templates.
  locked.GetGameObject().SetActive(false);
  storage._templateLockElement = &locked;
  // No scroll is built around the row, so this count has to agree with its width. Six slots need
  // five gaps of 12, which is 60 of the 1000, so they fit as long as kTileSize is at most 156.
  storage._noScrollElementsCount = 6;
  return storage;
}

// Three tabs with two gaps of 10 take 3 * 295 + 20 = 905 of the strip's 910. A wider tab or a
// fourth one needs a wider strip in BuildTabs.
constexpr engine::Vector2 kTabSize{295, 90};

// The On and Off bars lie on the same spot at the button's foot and are both left active, so a tab
// looks right only after the group has hidden one of them. The returned record just points at the
// button and the two bars, which stay in the scene under the strip, so copying it makes no second
// tab.
PetsViewButtonsGroup::PetsViewBtn BuildTab(RectTransform& strip, const std::string& name, const std::string& key) {
  PetsViewButtonsGroup::PetsViewBtn tab;
  engine::Button& button = KeyButton(strip, name, {0.5f, 0.5f}, {0, 0}, kTabSize, kTile, key);
  RectTransform& on = Anchored(*button.GetComponent<RectTransform>(), "On", {0.5f, 0}, {0, 6}, {kTabSize.x, 12});
  FlatImage(on, kSlotSelected);
  RectTransform& off = Anchored(*button.GetComponent<RectTransform>(), "Off", {0.5f, 0}, {0, 6}, {kTabSize.x, 12});
  FlatImage(off, {0.2f, 0.22f, 0.26f, 1});
  tab.ViewBtn = &button;
  tab.OnState = &on.GetGameObject();
  tab.OffState = &off.GetGameObject();
  return tab;
}

// The enclosure windows' tab strip across the top, left of the close button.
PetsViewButtonsGroup& BuildTabs(RectTransform& rect) {
  // Each of the three windows calls this for a strip of its own, so a tab added here turns up in
  // all of them. The tabs stand in the order in which they are built.
  RectTransform& strip = Row(rect, "Tabs", {0, 1}, {20, -60}, {910, 90}, 10, engine::TextAnchor::MiddleLeft);
  auto& tabs = strip.GetGameObject().AddComponent<PetsViewButtonsGroup>();
  tabs._infoView = BuildTab(strip, "InfoTab", "enclosure_info_tab_key");
  tabs._feederView = BuildTab(strip, "FeederTab", "enclosure_feeder_tab_key");
  tabs._petsView = BuildTab(strip, "PetsTab", "enclosure_pets_tab_key");
  return tabs;
}

// The render rig that draws a pet's model into the card's picture.
GameObject& BuildPetRig(RectTransform& templates) {
  // The model's holder and the camera are siblings under the rig's root. A turn of the holder
  // therefore turns the model before a camera that stays still; with the camera placed under the
  // holder, the picture would not change.
  engine::World& world = templates.GetGameObject().GetWorld();
  GameObject& root = world.CreateObject("PetRenderRig", &templates.GetTransform());
  auto& render = root.AddComponent<ModelRender>();
  GameObject& holder = world.CreateObject("ModelParent", &root.GetTransform());
  render._modelParent = &holder.GetTransform();
  render._yRotator = &holder.AddComponent<rotateAroundY>();
  GameObject& eye = world.CreateObject("PetCamera", &root.GetTransform());
  // No rotation is set, so the camera keeps its default facing and this offset alone frames the
  // model: half a unit up and 2.4 along z from the rig's origin, where the holder is.
  eye.GetTransform().SetLocalPosition({0, 0.5f, 2.4f});
  eye.AddComponent<engine::Camera>();
  render._avatarRender = &eye.AddComponent<rendering::renderInventoryAvatar>();
  render._avatarRender->ppProfile =
      world.App().Resources().Load<renderPostProcessingProfile>(renderPostProcessingProfile::kAvatarProfilePath);
  // Switched off, the rig's camera draws nothing. Whoever shows a pet has to turn the rig on
  // first.
  root.SetActive(false);
  return root;
}

// Makes a progress bar out of a slider: the value drives the fill rectangle, and with interaction
// off the player can't drag it. The value and its range are left at the slider's defaults for the
// owner to set.
engine::Slider& BuildBar(RectTransform& parent, const std::string& name, Vector2 at, Vector2 size, Color fillColor) {
  RectTransform& rect = Anchored(parent, name, {0, 1}, at, size);
  FlatImage(rect, panel_colors::kDark);
  RectTransform& fill = Stretched(rect, "Fill");
  FlatImage(fill, fillColor);
  auto& slider = rect.GetGameObject().AddComponent<engine::Slider>();
  slider.SetFillRect(&fill);
  slider.SetInteractable(false);
  return slider;
}

// Builds the card with the picture at the left and the text lines from x 430 on. The card is not
// complete when this returns: its speed-up cost label is filled in later by BuildControls, through
// the reference that BuildPetsMainUI passes.
MainPetView& BuildCard(RectTransform& rect, RectTransform& templates) {
  RectTransform& card = Anchored(rect, "PetCard", {0.5f, 1}, {0, -190}, {1040, 760});
  FlatImage(card, kPanel);
  auto& view = card.GetGameObject().AddComponent<MainPetView>();
  RectTransform& picture = Anchored(card, "Model", {0, 1}, {30, -30}, {360, 360});
  FlatImage(picture, kTile);
  // The picture only displays the pet. The model and the camera that films it are put under
  // templates, out of sight, by PetModelStage.
  view._petModel = &PetModelStage(picture, templates);
  view._name = &Label(Anchored(card, "Name", {0, 1}, {430, -50}, {380, 60}), "Label", 42, engine::TextAnchor::MiddleLeft);
  view._rarityLabel = &Label(Anchored(card, "Rarity", {0, 1}, {430, -110}, {480, 44}), "Label", 30,
                             engine::TextAnchor::MiddleLeft);
  GenderMarks(card, {330, -55}, view._femaleIcon, view._maleIcon);
  view._level = &Label(Anchored(card, "Level", {0, 1}, {430, -165}, {480, 40}), "Label", 28, engine::TextAnchor::MiddleLeft);
  view._expProgress = &BuildBar(card, "Experience", {430, -210}, {480, 24}, {0.4f, 0.7f, 1, 1});
  auto& glint = view._expProgress->GetGameObject().AddComponent<hud::GlintProgressIndication>();
  view._expProgressIndication = &glint;
  view._stats = &Label(Anchored(card, "Stats", {0, 1}, {430, -260}, {480, 40}), "Label", 24, engine::TextAnchor::MiddleLeft);
  // This line is 330 wide where the stats line above has 480. It ends at 430 + 330 = 760, just
  // short of the all-abilities button, which stands at the same height and begins at 1040 - 30 -
  // 240 = 770.
  view._raiseTimerLabel = &Label(Anchored(card, "GrowthTimer", {0, 1}, {430, -310}, {330, 40}), "Label", 24,
                                 engine::TextAnchor::MiddleLeft);
  view._changeNameBtn = &KeyButton(card, "RenameButton", {1, 1}, {-60, -50}, {90, 70}, kControl, "pet_rename_key");
  view._abilities = &BuildAbilitiesRow(Anchored(card, "AbilitiesArea", {0.5f, 1}, {0, -400}, {1000, 170}), {0, -20});
  view._showAllAbilitiesBtn =
      &KeyButton(card, "AllAbilitiesButton", {1, 1}, {-30, -300}, {240, 70}, kControl, "pet_all_abilities_key");
  // The place is written out by hand but has to equal the fifth one in BuildControls, where at(4)
  // gives 15 + 4 * 205 = 835. If the step or the size changes there, change it here too, or the
  // raise button will no longer cover the speed-up button's spot.
  view._raisePetBtn = &KeyButton(card, "RaiseButton", {0, 0}, {835, 20}, {195, 90}, kGreen, "pet_raise_key");
  return view;
}

// The pet controls along the card's foot (the speed-up and the raise button take turns).
void BuildControls(RectTransform& card, Controls& controls, engine::Ref<engine::Text>& speedUpCost) {
  // The step of 205 is a button's width of 195 plus a gap of 10. Five buttons start at 15, 220,
  // 425, 630 and 835, and the last ends at 1030, inside the card's 1040. A sixth would not fit.
  auto at = [](int i) { return Vector2{15.0f + 205.0f * static_cast<float>(i), 20}; };
  const Vector2 size{195, 90};
  controls.SetMainBtn = &KeyButton(card, "SetMainButton", {0, 0}, at(0), size, kControl, "pet_to_main_key");
  controls.SetGuardBtn = &KeyButton(card, "SetGuardButton", {0, 0}, at(1), size, kControl, "pet_to_guard_key");
  controls.SetCompanionBtn = &KeyButton(card, "SetCompanionButton", {0, 0}, at(2), size, kControl, "pet_to_companion_key");
  controls.RemoveBtn = &KeyButton(card, "RemoveButton", {0, 0}, at(3), size, kRed, "pet_remove_key");
  engine::Button& speedUp = KeyButton(card, "SpeedUpButton", {0, 0}, at(4), size, kGreen, "pet_speed_up_key");
  controls.SpeedUpBtn = &speedUp;
  // The cost is a child of the speed-up button, so it shows and hides with it. The pointer goes
  // out through speedUpCost because the label belongs to the card's view, while the buttons belong
  // to the window's controls.
  speedUpCost = &Label(Anchored(*speedUp.GetComponent<RectTransform>(), "Cost", {1, 1}, {-6, -4}, {60, 30}), "Label",
                       22, engine::TextAnchor::UpperRight);
}

void BuildPetsMainUI(GameObject& root) {
  RectTransform& rect = FullScreen(root);
  FlatImage(Stretched(rect, "Background"), {0.08f, 0.09f, 0.11f, 1}, true);
  // A small node 4000 below the bottom edge. The slot templates and the model rig are gathered
  // here, so even an active one stays out of the player's view.
  RectTransform& templates = Anchored(rect, "Templates", {0.5f, 0}, {0, -4000}, {10, 10});
  auto& window = root.AddComponent<PetsMainUI>();
  window._viewButtons = &BuildTabs(rect);
  window._closeBtn = &CloseButton(rect);

  MainPetView& card = BuildCard(rect, templates);
  window._petView = &card;
  BuildControls(*card.GetComponent<RectTransform>(), window._controls, card._speedUpCostLabel);

  // Same anchor, offset and size as the card in BuildCard, so that one view can take the other's
  // place without a shift. Keep the two alike. Both are left active here, and the window gets a
  // pointer to each to choose between them.
  RectTransform& noPet = Anchored(rect, "NoPet", {0.5f, 1}, {0, -190}, {1040, 760});
  FlatImage(noPet, kPanel);
  KeyText(Anchored(noPet, "Text", {0.5f, 0.5f}, {0, 80}, {900, 100}), "Label", "pets_no_pet_selected_key", 36);
  window._noPetView = &noPet.GetGameObject();
  window._shopRedirectBtn = &KeyButton(noPet, "ShopButton", {0.5f, 0.5f}, {0, -80}, {420, 110}, kGreen, "pets_to_shop_key");

  // The storages end 480 + 230 = 710 below the top of this 900 high area. The warning covers 20 to
  // 80 above its foot, so 110 stays free between them; a fourth storage would run into the
  // warning.
  RectTransform& storages = Anchored(rect, "Storages", {0.5f, 0}, {0, 30}, {1060, 900});
  auto& enclosure = storages.GetGameObject().AddComponent<PetsEnclosureView>();
  enclosure._mainStorage = &BuildStorage(storages, templates, "MainStorage", 0);
  enclosure._guardStorage = &BuildStorage(storages, templates, "GuardStorage", -240);
  enclosure._companionStorage = &BuildStorage(storages, templates, "CompanionStorage", -480);
  RectTransform& warning = Anchored(storages, "NoProvision", {0.5f, 0}, {0, 20}, {1040, 60});
  FlatImage(warning, {0.5f, 0.3f, 0.1f, 1});
  // The indicator is the whole strip and the label is its child, so switching the strip off hides
  // the text too.
  enclosure._noProvisionIndicator = &warning.GetGameObject();
  enclosure._noProvisionLabel = &Label(warning, "Label", 28, engine::TextAnchor::MiddleCenter);
  window._enclosureView = &enclosure;
  root.SetActive(false);
}

// A feeder slot: the stack's picture, rarity and count, or the empty look.
FeederInventoryElement& BuildFeederSlot(RectTransform& parent) {
  // Unlike BuildPetSlot, this makes the slot the feeder really uses and not a template, so it is
  // not switched off at the end. The two frames are created before the Active and Inactive looks,
  // so an item's cell is drawn over them.
  RectTransform& rect = Anchored(parent, "FeederSlot", {0.5f, 0.5f}, {0, -10}, {kTileSize, kTileSize});
  FlatImage(rect, kTile, true);
  RectTransform& highlight = Stretched(rect, "Highlight");
  FlatImage(highlight, kSlotTarget);
  RectTransform& selected = Stretched(rect, "Selected");
  // This is kSlotSelected's colour at alpha 0.45. Here the frame covers the whole tile and not
  // just a rim, so a solid colour would hide the tile under it.
  FlatImage(selected, {1, 0.85f, 0.3f, 0.45f});
  RectTransform& active = Stretched(rect, "Active");
  RectTransform& inactive = Stretched(rect, "Inactive");
  FlatImage(Anchored(inactive, "Empty", {0.5f, 0.5f}, {0, 0}, {60, 60}), {0.2f, 0.22f, 0.26f, 1});
  auto& slot = rect.GetGameObject().AddComponent<FeederInventoryElement>();
  // A feeder holds food and water, which have no durability.
  const ItemCellParts parts = BuildItemCellParts(active, kTileSize, {.Durability = false});
  slot._rarityIcon = parts.Rarity;
  slot._icon = parts.Icon;
  slot._count = parts.Count;
  auto& touch = rect.GetGameObject().AddComponent<UIGameItemTouchHandler>();
  // The handler drags the cell's own icon, so this has to come after _icon was taken from the
  // built cell. Read any earlier, it would still be empty.
  touch._draggableImage = slot._icon.Get();
  slot._touchHandler = &touch;
  slot._highlightImage = &highlight.GetGameObject();
  slot._selectedImage = &selected.GetGameObject();
  slot._activeState = &active.GetGameObject();
  slot._inactiveState = &inactive.GetGameObject();
  highlight.GetGameObject().SetActive(false);
  selected.GetGameObject().SetActive(false);
  return slot;
}

// A feeder: the supply against the capacity over its bars, how long it lasts, the slot and the
// button that empties the slot into the supply.
EnclosureFeederUI::Feeder BuildFeeder(RectTransform& rect, const std::string& name, float x, Color color,
                                      const std::string& useKey) {
  EnclosureFeederUI::Feeder feeder;
  RectTransform& panel = Anchored(rect, name, {0.5f, 1}, {x, -190}, {510, 620});
  FlatImage(panel, kPanel);
  RectTransform& ratio = Anchored(panel, "Ratio", {0.5f, 1}, {0, -20}, {480, 60});
  auto& ratioText = ratio.GetGameObject().AddComponent<engine::RichText>();
  ratioText.SetFontSize(40);
  ratioText.SetAlignment(engine::TextAnchor::MiddleCenter);
  ratioText.SetRaycastTarget(false);
  feeder.SupplyRatioText = &ratioText;
  // One colour is used for the ratio text, the supply's bar and, at alpha 0.35, the expected bar.
  // A feeder is recoloured by the argument of its BuildFeeder call alone.
  feeder.RatioTextColor = color;
  RectTransform& bars = Anchored(panel, "Bars", {0.5f, 1}, {0, -100}, {460, 36});
  FlatImage(bars, panel_colors::kDark);
  // The supply's bar lies within the expected one's, drawn over it: one bar read in two shades.
  auto slider = [](RectTransform& over, const std::string& part, Color fillColor) -> engine::Slider& {
    // Unlike BuildBar, this gives the slider no backing of its own. A backing on the supply's bar
    // would cover the expected fill that has to show beneath it; the dark image on Bars serves
    // both.
    RectTransform& area = Stretched(over, part);
    RectTransform& fill = Stretched(area, "Fill");
    FlatImage(fill, fillColor);
    auto& bar = area.GetGameObject().AddComponent<engine::Slider>();
    bar.SetFillRect(&fill);
    bar.SetInteractable(false);
    return bar;
  };
  // The expected bar is built first because the supply's bar becomes its child. The parent is the
  // expected area and not its fill, so the supply's length isn't scaled by the expected value. On
  // a range of 0 to 1, a supply of 0.4 and an expected 0.6 give full colour up to 184 of the 460
  // and the paler shade from there to 276.
  feeder.ExpectedFillRate = &slider(bars, "Expected", {color.r, color.g, color.b, 0.35f});
  feeder.FillRate = &slider(*feeder.ExpectedFillRate->GetComponent<RectTransform>(), "Supply", color);
  feeder.RemainsText = &Label(Anchored(panel, "Remains", {0.5f, 1}, {0, -150}, {480, 44}), "Label", 28,
                              engine::TextAnchor::MiddleCenter);
  feeder.ItemElement = &BuildFeederSlot(panel);
  feeder.UseItemBtn = &KeyButton(panel, "UseButton", {0.5f, 0}, {0, 30}, {320, 100}, kGreen, useKey);
  return feeder;
}

void BuildEnclosureFeederUI(GameObject& root) {
  RectTransform& rect = FullScreen(root);
  FlatImage(Stretched(rect, "Background"), {0.08f, 0.09f, 0.11f, 1}, true);
  auto& window = root.AddComponent<EnclosureFeederUI>();
  window._viewButtons = &BuildTabs(rect);
  window._closeBtn = &CloseButton(rect);
  // A feeder is 510 wide and centred 265 off the middle, so the two cover 10 to 520 on either
  // side, with a gap of 20 between them and 1040 in all, the same width as the bag scroll below.
  window._food = BuildFeeder(rect, "FoodFeeder", -265, {0.95f, 0.6f, 0.25f, 1}, "feed_pets_key");
  window._water = BuildFeeder(rect, "WaterFeeder", 265, {0.3f, 0.65f, 1, 1}, "water_pets_key");

  // Stretched over the whole window, so its children's offsets count from the window's top edge.
  // The feeders end at 190 + 620 = 810, the storage icon starts at 850 and the bags at 900.
  RectTransform& sideRect = Stretched(rect, "Inventory");
  auto& side = sideRect.GetGameObject().AddComponent<SimpleStorageView>();
  side._isStorageSwitchAvailable = false;
  side.storageIcon = &StoragePicture(Anchored(sideRect, "StorageIcon", {0.5f, 1}, {-450, -850}, {70, 70}), {1, 1, 1, 1});
  // BagsScroll returns the scroll and hands back the node for the bags through this pointer, so
  // bagsParent can be set only after the call.
  engine::RectTransform* content = nullptr;
  side._scrollRect = &BagsScroll(sideRect, "Scroll", {0, -900}, {1040, 680}, content);
  side.bagsParent = content;
  side._bagViewPrefab = &MakeBagViewTemplate(sideRect);
  ActionButtons(sideRect, side, false, 1040);
  window._simpleStorageView = &side;
  root.SetActive(false);
}

// The columns fill the row without overlap: the label ends at 20 + 520 = 540, which is where the
// current value begins, at 960 - 300 - 120. The arrows and the next level's value follow to its
// right. A wider label would run under the current value.
EnclosureStatElement& BuildStatRow(RectTransform& parent, const std::string& name, float y) {
  RectTransform& rect = Anchored(parent, name, {0.5f, 1}, {0, y}, {960, 64});
  FlatImage(rect, kTile);
  auto& row = rect.GetGameObject().AddComponent<EnclosureStatElement>();
  row._statLabel = &Label(Anchored(rect, "Label", {0, 0.5f}, {20, 0}, {520, 60}), "Label", 30, engine::TextAnchor::MiddleLeft);
  row._currentValue = &Label(Anchored(rect, "Current", {1, 0.5f}, {-300, 0}, {120, 60}), "Label", 32,
                             engine::TextAnchor::MiddleCenter);
  RectTransform& arrows = Anchored(rect, "Arrows", {1, 0.5f}, {-200, 0}, {60, 30});
  FlatImage(arrows, kGreen);
  row._arrows = &arrows.GetGameObject();
  row._nextLvlValue = &Label(Anchored(rect, "Next", {1, 0.5f}, {-30, 0}, {120, 60}), "Label", 32,
                             engine::TextAnchor::MiddleCenter);
  row._nextLvlValue->SetColor({0.5f, 0.9f, 0.5f, 1});
  return row;
}

// The offset suits exactly two rows: i = 0 gives -170 and i = 1 gives 170, which leaves 40 between
// them around the centre. A third would stand at 510 and pass the edge of the 1000 wide price
// area.
RequirementItem& BuildRequirementRow(RectTransform& parent, int i) {
  RectTransform& rect = Anchored(parent, "Requirement" + std::to_string(i), {0.5f, 1}, {-170.0f + 340.0f * i, -20}, {300, 90});
  FlatImage(rect, kTile);
  auto& line = rect.GetGameObject().AddComponent<RequirementItem>();
  // The item's cell at the row's left, its count written beside it.
  constexpr float kItemCell = 90;
  const ItemCellParts parts =
      BuildItemCellParts(Anchored(rect, "Item", {0, 0.5f}, {0, 0}, {kItemCell, kItemCell}), kItemCell, {.Count = false, .Durability = false});
  line._rarityImage = parts.Rarity;
  line._itemImage = parts.Icon;
  // The cell covers 0 to 90 of the row's 300 and this text 100 to 290, so they don't touch. The
  // cell was built without its own count, so the number appears just here.
  auto& count = Anchored(rect, "Count", {1, 0.5f}, {-10, 0}, {190, 70}).GetGameObject().AddComponent<engine::RichText>();
  count.SetFontSize(32);
  count.SetAlignment(engine::TextAnchor::MiddleRight);
  count.SetRaycastTarget(false);
  line._countLabel = &count;
  return line;
}

// Builds the information window as one column in a panel 1680 high: six stat rows, then the
// upgrade area from 580 to 1000, then the description from 1030 to 1630. The offsets are fixed, so
// making one part taller means moving those below it.
void BuildEnclosureUI(GameObject& root) {
  RectTransform& rect = FullScreen(root);
  FlatImage(Stretched(rect, "Background"), {0.08f, 0.09f, 0.11f, 1}, true);
  auto& window = root.AddComponent<EnclosureUI>();
  window._viewButtons = &BuildTabs(rect);
  window._closeBtn = &CloseButton(rect);
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 1}, {0, -190}, {1040, 1680});
  FlatImage(panel, kPanel);
  window._titleLabel = &Label(Anchored(panel, "Title", {0.5f, 1}, {0, -20}, {1000, 70}), "Label", 46,
                              engine::TextAnchor::MiddleCenter);
  // Rows are 64 high at steps of 74. The sixth ends at 480 + 64 = 544, above the upgrade area at
  // 580, and there is no room for a seventh.
  window._stats.Level = &BuildStatRow(panel, "LevelRow", -110);
  window._stats.MainCapacity = &BuildStatRow(panel, "MainRow", -184);
  window._stats.GuardCapacity = &BuildStatRow(panel, "GuardRow", -258);
  window._stats.FoodCapacity = &BuildStatRow(panel, "FoodRow", -332);
  window._stats.WaterCapacity = &BuildStatRow(panel, "WaterRow", -406);
  window._stats.RestCapacity = &BuildStatRow(panel, "RestRow", -480);

  RectTransform& canUpgrade = Anchored(panel, "CanUpgrade", {0.5f, 1}, {0, -580}, {1000, 420});
  window._canUpgradeBlock = &canUpgrade.GetGameObject();
  KeyText(Anchored(canUpgrade, "Caption", {0.5f, 1}, {0, 0}, {900, 50}), "Label", "enclosure_upgrade_price_key", 30);
  RectTransform& price = Anchored(canUpgrade, "Price", {0.5f, 1}, {0, -60}, {1000, 130});
  // The rows are added from left to right, so an index in _requirementItems is also the place on
  // screen.
  for (int i = 0; i < 2; ++i) window._requirementItems.emplace_back(BuildRequirementRow(price, i));
  window._canNotUpgradeReasonText = &Label(Anchored(canUpgrade, "Reason", {0.5f, 1}, {0, -200}, {960, 60}), "Label", 28,
                                           engine::TextAnchor::MiddleCenter);
  window._upgradeBtn = &KeyButton(canUpgrade, "UpgradeButton", {0.5f, 0}, {0, 20}, {420, 110}, kGreen, "upgrade_key");
  window._whereToFindBtn =
      &KeyButton(canUpgrade, "WhereToFindButton", {0.5f, 0}, {0, 20}, {420, 110}, kControl, "where_to_find_key");
  // The other two buttons get a fixed text key. This one's text is set later by the window, so
  // TextButton hands its label back through the pointer.
  engine::Text* lowLevel = nullptr;
  window._lowLvlBtn = &TextButton(canUpgrade, "LowLevelButton", {0.5f, 0}, {0, 20}, {420, 110}, kTile, lowLevel);
  window._lowLvlBtnLabel = lowLevel;
  RectTransform& maxLevel = Anchored(panel, "MaxLevel", {0.5f, 1}, {0, -580}, {1000, 420});
  KeyText(Anchored(maxLevel, "Text", {0.5f, 0.5f}, {0, 0}, {900, 80}), "Label", "enclosure_max_level_key", 38);
  window._maxLevelBlock = &maxLevel.GetGameObject();
  // The three buttons share one spot and the two blocks another: the upgrade state shows one of
  // each, so none shows before it is known.
  for (engine::Component* shown : std::initializer_list<engine::Component*>{window._upgradeBtn.Get(), window._whereToFindBtn.Get(),
                                                                            window._lowLvlBtn.Get(), window._canNotUpgradeReasonText.Get()})
    shown->GetGameObject().SetActive(false);
  // Of the two blocks just this one is switched off. The can-upgrade block stays on with its
  // caption and price rows, while its buttons and reason line are off.
  maxLevel.GetGameObject().SetActive(false);

  RectTransform& description = Anchored(panel, "Description", {0.5f, 1}, {0, -1030}, {1000, 600});
  // The column places the lines and leaves their size alone. At their built height of 80, six
  // lines with five gaps take 540 of the 600; a seventh would reach 632.
  auto& column = description.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  column.SetChildControlWidth(false);
  column.SetChildControlHeight(false);
  column.SetChildForceExpandWidth(false);
  column.SetChildForceExpandHeight(false);
  column.SetChildAlignment(engine::TextAnchor::UpperCenter);
  column.SetSpacing(12);
  window._elementsRoot = &description.GetTransform();
  // The line's template is kept outside the column. As a child of _elementsRoot it would be mixed
  // up with the real lines there.
  RectTransform& templates = Anchored(rect, "Templates", {0.5f, 0}, {0, -4000}, {10, 10});
  RectTransform& line = Anchored(templates, "DescriptionLine", {0.5f, 0.5f}, {0, 0}, {960, 80});
  FlatImage(line, kTile);
  auto& benefit = line.GetGameObject().AddComponent<BenefitElement>();
  benefit._icon = &FlatImage(Anchored(line, "Icon", {0, 0.5f}, {50, 0}, {64, 64}), Color::White());
  engine::Text& text = Label(Anchored(line, "Description", {0, 0.5f}, {110, 0}, {830, 70}), "Label", 28,
                             engine::TextAnchor::MiddleLeft);
  benefit._description = &text;
  benefit._bgFitter = &text.GetGameObject().AddComponent<BGTextFitter>();
  line.GetGameObject().SetActive(false);
  window._descriptionTemplate = &benefit;
  root.SetActive(false);
}

// A pet in a window: a small box of the lion's colour that takes the pet's gender look.
void BuildLionIdle(GameObject& root) {
  IslandObjectBox(root, "Lion", {0.0f, 0.4f, 0.0f}, {0.5f, 0.5f, 1.0f});
  root.AddComponent<PetViewController>();
}

}  // namespace

namespace pets_parts {

// Turns the stage into the visible side of a pet picture: the image, the render controller and the
// pet model sit on it, while the rig goes under templates. Each call builds a new rig, so two
// stages don't share a model. It stands outside the unnamed namespace so that other template files
// can call it.
PetModel& PetModelStage(RectTransform& stage, RectTransform& templates) {
  stage.GetGameObject().AddComponent<engine::RawImage>();
  auto& render = stage.GetGameObject().AddComponent<ModelRenderController>();
  render._renderModel = &BuildPetRig(templates);
  auto& model = stage.GetGameObject().AddComponent<PetModel>();
  model._modelRenderController = &render;
  model._prefabType = PetPrefabType::Idle;
  model._smallModelOffset = {0, 0.15f, 0};
  return model;
}

}  // namespace pets_parts

// A window needs two entries: its builder under a path and the registration of its type. The lion
// is a model and not a window, so it has a builder only.
void InstallPetsWindows(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/PetsMainUI", BuildPetsMainUI);
  resources.AddTemplate("UI/EnclosureFeederUI", BuildEnclosureFeederUI);
  resources.AddTemplate("UI/EnclosureUI", BuildEnclosureUI);
  resources.AddTemplate("lion_idle", BuildLionIdle);
  WindowTypes& types = WindowTypes::Of(world);
  types.Register<PetsMainUI>();
  types.Register<EnclosureFeederUI>();
  types.Register<EnclosureUI>();
}

}  // namespace cairn::ui
