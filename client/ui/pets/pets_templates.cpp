// The pets screens' templates, built in code: the new-pet and new-abilities pop-ups and the
// abilities catalogue, with the tiles and slots they are made of.

#include <string>

#include "client/ui/pets/new_pet_pop_ups.h"
#include "client/ui/pets/pets_install.h"
#include "client/ui/pets/pets_main_ui.h"
#include "client/ui/pets/pets_template_parts.h"
#include "client/ui/pets/pet_abilities_views.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_window.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace cairn::ui {
namespace pets_parts {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
// The "X" is set as literal text, so this button needs no localization key, unlike the ones made
// with KeyButton. TextButton hands the label back through its last argument, which is used
// straight after the call.
engine::Button& CloseButton(RectTransform& panel) {
  engine::Text* label = nullptr;
  engine::Button& close = TextButton(panel, "CloseButton", {1, 1}, {-50, -50}, {80, 80}, kRed, label);
  label->SetText("X");
  return close;
}

// The shade that closes, the sliding panel, the pop-up's motion.
struct Frame {
  // The four pointers refer to objects in the template's own tree and own nothing. BuildFrame
  // fills all of them, which is why the builders use Panel without a null check.
  RectTransform* Rect = nullptr;
  RectTransform* Panel = nullptr;
  engine::Button* Blocker = nullptr;
  engine::Image* Shade = nullptr;
};

// Shade and panel are siblings under the full-screen root, so sliding the panel leaves the shade
// in place. The shade's image and the blocker button sit on one object, so the whole darkened area
// acts as the button.
Frame BuildFrame(GameObject& root, Vector2 panelSize) {
  Frame frame;
  frame.Rect = &FullScreen(root);
  frame.Shade = &FlatImage(Stretched(*frame.Rect, "ModalBlocker"), kShade, true);
  frame.Blocker = &frame.Shade->GetGameObject().AddComponent<engine::Button>();
  frame.Panel = &Anchored(*frame.Rect, "Panel", {0.5f, 0.5f}, {0, 0}, panelSize);
  FlatImage(*frame.Panel, kPanel, true);
  return frame;
}

// Writes straight into the pop-up's own settings through the reference, so the component must
// exist before this runs. The positions are offsets from the screen's centre, where BuildFrame
// anchors the panel: ShowPos repeats the {0, 0} given there, BetweenPos lies 140 above it and
// HidePos 2000 below. Change the panel's resting place in both functions together.
void Motion(PopUp& popUp, const Frame& frame) {
  PopUp::PopUpSettings& settings = popUp.Settings();
  settings.PanelToMove = frame.Panel;
  settings.BackgroundImage = frame.Shade;
  settings.DisableAtEnd = true;
  settings.ShowPos = {0, 0};
  settings.BetweenPos = {0, 140};
  settings.HidePos = {0, -2000};
}

// Gender marks beside the name.
void GenderMarks(RectTransform& panel, Vector2 at, engine::Ref<GameObject>& female, engine::Ref<GameObject>& male) {
  // Both marks occupy the same spot and both are left active here, so the holder of the two
  // references has to show one and hide the other.
  RectTransform& f = Anchored(panel, "FemaleIcon", {0.5f, 1}, at, {50, 50});
  FlatImage(f, {0.9f, 0.45f, 0.7f, 1});
  RectTransform& m = Anchored(panel, "MaleIcon", {0.5f, 1}, at, {50, 50});
  FlatImage(m, {0.35f, 0.55f, 0.95f, 1});
  female = &f.GetGameObject();
  male = &m.GetGameObject();
}

// Builds an inactive tile meant to be copied; PetsUtils::SetupElements, for one, switches its
// elements on after filling them. The root object carries the rarity background, the touch handler
// and both components, while the icon lives one level down in Content.
PetAbilityElement& BuildAbilityTile(RectTransform& parent) {
  RectTransform& rect = Anchored(parent, "AbilityElement", {0.5f, 0.5f}, {0, 0}, {kTileSize, kTileSize});
  engine::Image& rarity = FlatImage(rect, kTile, true);
  // Content holds the icon apart from the background, lock and glint, which are its siblings.
  // Hiding or scaling Content therefore leaves those three untouched, and the tile keeps its size
  // and its touch area.
  RectTransform& content = Stretched(rect, "Content");
  RectTransform& iconRect = Anchored(content, "Icon", {0.5f, 0.5f}, {0, 0}, {110, 110});
  engine::Image& icon = FlatImage(iconRect, Color::White());
  RectTransform& lockRect = Anchored(rect, "RevealLock", {0.5f, 0.5f}, {0, 0}, {70, 70});
  FlatImage(lockRect, kLock);
  lockRect.GetGameObject().SetActive(false);
  // The glint starts at the tile's left edge, -150 / 2 = -75 from its centre, the same value as
  // _startGlintPosition below. It ends at +75, the right edge. All three values derive from
  // kTileSize, so a new tile size carries through.
  RectTransform& glint = Anchored(rect, "Glint", {0.5f, 0.5f}, {-kTileSize / 2, 0}, {20, kTileSize});
  FlatImage(glint, {1, 1, 1, 0.5f});
  glint.GetGameObject().SetActive(false);
  auto& tile = rect.GetGameObject().AddComponent<PetAbilityElement>();
  tile._touchHandler = &rect.GetGameObject().AddComponent<UIItemLongTouchHandler>();
  tile._visibilitySwitchRoot = &content.GetGameObject();
  tile._icon = &icon;
  tile._rarityImage = &rarity;
  auto& reveal = rect.GetGameObject().AddComponent<NewPetAbilityIndication>();
  reveal._elementToScale = &content.GetTransform();
  reveal._lock = &lockRect.GetTransform();
  reveal._glint = &glint;
  reveal._startGlintPosition = {-kTileSize / 2, 0};
  reveal._endGlintPosition = {kTileSize / 2, 0};
  // Only the icon is listed for the alpha change; the rarity background is not part of it.
  reveal._toChangeAlpha = {engine::Ref<engine::Image>(icon)};
  rect.GetGameObject().SetActive(false);
  return tile;
}

// The slot is returned active, unlike the ability tile. A caller that wants a template to copy
// must switch it off itself, as BuildAbilitiesRow does, while a slot placed directly in a row can
// stay as it is.
LockedElement& BuildLockedSlot(RectTransform& parent, const std::string& name, const char* text) {
  RectTransform& rect = Anchored(parent, name, {0.5f, 0.5f}, {0, 0}, {kTileSize, kTileSize});
  FlatImage(rect, kTile, true);
  RectTransform& lockRect = Anchored(rect, "Lock", {0.5f, 0.5f}, {0, 18}, {70, 70});
  FlatImage(lockRect, kLock);
  RectTransform& labelRect = Anchored(rect, "LockLabel", {0.5f, 0}, {0, 24}, {kTileSize, 40});
  engine::Text& label = Label(labelRect, "Label", 24, engine::TextAnchor::MiddleCenter);
  label.SetText(text);
  auto& slot = rect.GetGameObject().AddComponent<LockedElement>();
  slot._lock = &lockRect.GetGameObject();
  slot._lockLabel = &label;
  slot._touchHandler = &rect.GetGameObject().AddComponent<UIItemLongTouchHandler>();
  return slot;
}

// The view component goes on the parent, not on the row, so give each call a parent of its own
// that has no other abilities view.
PetAbilitiesView& BuildAbilitiesRow(RectTransform& parent, Vector2 at) {
  RectTransform& row = Anchored(parent, "Abilities", {0.5f, 1}, at, {900, kTileSize});
  auto& layout = row.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  // Children keep their own size, since the group neither controls nor stretches them. Five tiles
  // take 5 * 150 + 4 * 16 = 814 of the row's 900 units; a sixth would need 980.
  layout.SetSpacing(16);
  layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(false);
  // The templates hang under the parent and not under the row, otherwise the layout group would
  // count them among its children. They are also parked 4000 units below.
  RectTransform& templates = Anchored(parent, "Templates", {0.5f, 0}, {0, -4000}, {10, 10});
  auto& view = parent.GetGameObject().AddComponent<PetAbilitiesView>();
  view._abilityElementsRoot = &row.GetGameObject();
  view._abilityElementTemplate = &BuildAbilityTile(templates);
  LockedElement& locked = BuildLockedSlot(templates, "LockedElement", "");
  locked.GetGameObject().SetActive(false);
  view._lockElementTemplate = &locked;
  // This slot is built straight into the row and stays active: it is a single fixed element, not a
  // template. Code that sets sibling positions in the row has to allow for it.
  view._manticoreElement = &BuildLockedSlot(row, "ManticoreElement", "M");
  return view;
}

}  // namespace pets_parts

namespace {

using namespace pets_parts;

// The pop-up receives neither a close button nor the frame's blocker, so the rename and send
// buttons are the controls it is handed. Each reference is set by hand, so a new field on
// NewPetPopUp that points to a part needs its line here too.
void BuildNewPetPopUp(GameObject& root) {
  Frame frame = BuildFrame(root, {900, 900});
  RectTransform& panel = *frame.Panel;
  KeyText(Anchored(panel, "Title", {0.5f, 1}, {0, -70}, {800, 80}), "Label", "new_pet_title_key", 48);
  RectTransform& stage = Anchored(panel, "ModelStage", {0.5f, 0.5f}, {0, 60}, {420, 420});
  FlatImage(stage, kTile);
  auto& popUp = root.AddComponent<NewPetPopUp>();
  // The panel itself serves as the parent for the inactive render rig, so this pop-up has no
  // separate Templates object.
  popUp._petModel = &PetModelStage(stage, panel);
  popUp._currentName = &Label(Anchored(panel, "Name", {0.5f, 1}, {0, -160}, {600, 70}), "Label", 44,
                              engine::TextAnchor::MiddleCenter);
  popUp._rarityLabel = &ShrinkToFit(
      Label(Anchored(panel, "Rarity", {0.5f, 0}, {0, 250}, {600, 50}), "Label", 32, engine::TextAnchor::MiddleCenter));
  GenderMarks(panel, {340, -160}, popUp._femaleIcon, popUp._maleIcon);
  // The two buttons' positions are 400 apart and each is 340 wide, which leaves a gap of 60
  // between them.
  popUp._changeNameBtn = &KeyButton(panel, "ChangeNameButton", {0.5f, 0}, {-200, 110}, {340, 100}, kTile, "new_pet_rename_key");
  popUp._sendToEnclosureBtn =
      &KeyButton(panel, "SendToEnclosureButton", {0.5f, 0}, {200, 110}, {340, 100}, kGreen, "new_pet_send_key");
  Motion(popUp, frame);
  root.SetActive(false);
}

// Differs from the new-pet pop-up in its way out: it is handed both a close button and the shade's
// blocker. The model stage is smaller, 300 by 220, to leave room for the abilities row below.
void BuildNewPetAbilitiesPopUp(GameObject& root) {
  Frame frame = BuildFrame(root, {1000, 800});
  RectTransform& panel = *frame.Panel;
  KeyText(Anchored(panel, "Title", {0.5f, 1}, {0, -70}, {800, 80}), "Label", "new_pet_abilities_title_key", 48);
  auto& popUp = root.AddComponent<NewPetAbilitiesPopUp>();
  popUp._currentName = &Label(Anchored(panel, "Name", {0.5f, 1}, {0, -160}, {600, 70}), "Label", 44,
                              engine::TextAnchor::MiddleCenter);
  popUp._rarityLabel = &ShrinkToFit(
      Label(Anchored(panel, "Rarity", {0.5f, 1}, {0, -230}, {600, 50}), "Label", 32, engine::TextAnchor::MiddleCenter));
  GenderMarks(panel, {340, -160}, popUp._femaleIcon, popUp._maleIcon);
  RectTransform& stage = Anchored(panel, "ModelStage", {0.5f, 0.5f}, {0, 20}, {300, 220});
  FlatImage(stage, kTile);
  popUp._petModel = &PetModelStage(stage, panel);
  // The row gets an area of its own because BuildAbilitiesRow puts its view and its Templates
  // object on whatever parent it is given; passing the panel would put them there.
  popUp._abilities = &BuildAbilitiesRow(Anchored(panel, "AbilitiesArea", {0.5f, 0}, {0, 130}, {900, 200}), {0, -25});
  popUp._closeBtn = &CloseButton(panel);
  popUp._modalBlocker = frame.Blocker;
  Motion(popUp, frame);
  root.SetActive(false);
}

// An inactive template like the ability tile, but wide: icon on the left, name and description
// stacked beside it. Its 440 by 130 must match the cell size that BuildTypeSection gives its grid,
// because the grid imposes that size on its children.
GroupAbilityElement& BuildGroupTile(RectTransform& parent) {
  RectTransform& rect = Anchored(parent, "GroupAbilityElement", {0.5f, 0.5f}, {0, 0}, {440, 130});
  FlatImage(rect, kTile, true);
  RectTransform& iconRect = Anchored(rect, "Icon", {0, 0.5f}, {40, 0}, {100, 100});
  engine::Image& icon = FlatImage(iconRect, Color::White());
  RectTransform& nameRect = Anchored(rect, "Name", {0, 1}, {195, -12}, {235, 46});
  RectTransform& descriptionRect = Anchored(rect, "Description", {0, 1}, {195, -62}, {235, 60});
  auto& tile = rect.GetGameObject().AddComponent<GroupAbilityElement>();
  tile._touchHandler = &rect.GetGameObject().AddComponent<UIItemLongTouchHandler>();
  tile._icon = &icon;
  tile._name = &ShrinkToFit(Label(nameRect, "Label", 28, engine::TextAnchor::MiddleLeft));
  tile._description = &ShrinkToFit(Label(descriptionRect, "Label", 20, engine::TextAnchor::UpperLeft), 14);
  rect.GetGameObject().SetActive(false);
  return tile;
}

// The column count is fixed and rows are added as needed; the fitter then sets the height, so the
// height a caller gives the rect is a placeholder. Seven 150-unit tiles in five columns make two
// rows, 2 * 150 + 12 = 312 high. The width is not fitted and must hold all columns.
engine::GridLayoutGroup& Grid(RectTransform& rect, Vector2 cell, int columns) {
  auto& grid = rect.GetGameObject().AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize(cell);
  grid.SetSpacing({12, 12});
  grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(columns);
  rect.GetGameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  return grid;
}

GroupedAbilitiesTypeView& BuildTypeSection(RectTransform& parent, RectTransform& templates) {
  RectTransform& rect = Anchored(parent, "AbilitiesTypeView", {0.5f, 1}, {0, 0}, {920, 10});
  // With the pivot at the top edge, the section grows downwards as its height changes.
  rect.SetPivot({0.5f, 1});
  auto& column = rect.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  // The column sets its children's heights but not their widths, so the grid below gets the height
  // its rows ask for and keeps its width of 900.
  column.SetChildControlHeight(true);
  column.SetChildControlWidth(false);
  column.SetChildForceExpandHeight(false);
  column.SetChildForceExpandWidth(false);
  column.SetChildAlignment(engine::TextAnchor::UpperCenter);
  column.SetSpacing(8);
  rect.GetGameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  RectTransform& titleRect = Anchored(rect, "Title", {0.5f, 1}, {0, 0}, {900, 56});
  // The title's text sits on a child object, so the title itself has no preferred height to offer;
  // without this minimum the column would squeeze it flat.
  titleRect.GetGameObject().AddComponent<engine::LayoutElement>().SetMinHeight(56);
  RectTransform& tiles = Anchored(rect, "Groups", {0.5f, 1}, {0, 0}, {900, 10});
  // Two columns need 2 * 440 + 12 = 892 of the 900 units available.
  Grid(tiles, {440, 130}, 2);
  auto& section = rect.GetGameObject().AddComponent<GroupedAbilitiesTypeView>();
  section._title = &Label(titleRect, "Label", 34, engine::TextAnchor::MiddleLeft);
  section._abilitiesRoot = &tiles.GetTransform();
  // The tile template is made under templates and not inside the section, so it takes up no grid
  // cell and is not duplicated with every copy of the section.
  section._abilityTemplate = &BuildGroupTile(templates);
  rect.GetGameObject().SetActive(false);
  return section;
}

void BuildAbilitiesCatalogue(GameObject& root) {
  Frame frame = BuildFrame(root, {1000, 1700});
  RectTransform& panel = *frame.Panel;
  KeyText(Anchored(panel, "Title", {0.5f, 1}, {0, -60}, {800, 80}), "Label", "pets_abilities_title_key", 44);
  // The viewport's top lies 150 below the panel's top, clear of the title. With a height of 1510
  // it ends at 1660, leaving 40 of the panel's 1700 below it. The mask clips whatever scrolls past
  // these edges.
  RectTransform& viewport = Anchored(panel, "Viewport", {0.5f, 1}, {0, -150}, {940, 1510});
  viewport.SetPivot({0.5f, 1});
  viewport.GetGameObject().AddComponent<engine::RectMask2D>();
  RectTransform& content = Anchored(viewport, "Content", {0.5f, 1}, {0, 0}, {940, 10});
  content.SetPivot({0.5f, 1});
  auto& column = content.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  column.SetChildControlHeight(true);
  column.SetChildControlWidth(false);
  column.SetChildForceExpandHeight(false);
  column.SetChildForceExpandWidth(false);
  column.SetChildAlignment(engine::TextAnchor::UpperCenter);
  column.SetSpacing(20);
  ScrollingList(viewport, content);
  // Kept under the panel, outside the scrolled content, so that the content's column does not
  // arrange the templates as sections.
  RectTransform& templates = Anchored(panel, "Templates", {0.5f, 0}, {0, -4000}, {10, 10});

  RectTransform& activeRect = Anchored(content, "ActiveAbilities", {0.5f, 1}, {0, 0}, {920, 10});
  activeRect.SetPivot({0.5f, 1});
  auto& active = activeRect.GetGameObject().AddComponent<ActiveAbilitiesView>();
  active._abilitiesRoot = &activeRect.GetTransform();
  // The grid sits on the same object as the view and is also its root for tiles. Five columns take
  // 5 * 150 + 4 * 12 = 798 of 920 units.
  active._gridGroup = &Grid(activeRect, {kTileSize, kTileSize}, 5);
  active._abilityTemplate = &BuildAbilityTile(templates);

  auto& popUp = root.AddComponent<PetsAbilitiesPopUp>();
  // The type sections share this root with the active-abilities grid, which is already a child of
  // it. Keep that in mind when setting sibling positions here.
  popUp._abilitiesRoot = &content.GetTransform();
  // One object holds both templates: the section, and the group tile the section refers to.
  popUp._abilitiesTypeTemplate = &BuildTypeSection(templates, templates);
  popUp._activeAbilitiesView = &active;
  popUp._closeBtn = &CloseButton(panel);
  popUp._modalBlocker = frame.Blocker;
  Motion(popUp, frame);
  root.SetActive(false);
}

}  // namespace

// A pop-up needs two entries here, its builder under a resource path and its type in WindowTypes;
// in all three cases the path ends in the type's name. The builders are passed as functions and
// not called at this point.
void InstallPetsScreens(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/NewPetPopUp", BuildNewPetPopUp);
  resources.AddTemplate("UI/NewPetAbilitiesPopUp", BuildNewPetAbilitiesPopUp);
  resources.AddTemplate("UI/PetsAbilitiesPopUp", BuildAbilitiesCatalogue);
  WindowTypes& types = WindowTypes::Of(world);
  types.Register<NewPetPopUp>();
  types.Register<NewPetAbilitiesPopUp>();
  types.Register<PetsAbilitiesPopUp>();
  InstallPetsWindows(world);
}

// Does not check whether the root already has a queue, so call it once for each HUD root.
void AddNewAbilitiesQueue(engine::GameObject& hudRoot) { hudRoot.AddComponent<NewAbilitiesQueue>(); }

}  // namespace cairn::ui
