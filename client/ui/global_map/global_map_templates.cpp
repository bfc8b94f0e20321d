/*
 * Builds the object trees of the global map screen, its markers and pointers, the two location
 * pop-ups and the elevator window, and registers them with the world. Each Build function adds
 * rects, images and labels to the game object it is given and puts the parts a component needs
 * into its fields; the behaviour lives in those components. Each Install function adds builders to
 * the resources under a path and, for windows, registers the type too, so it has to run before
 * those paths are loaded. Siblings made later are drawn in front, so the order of creation matters
 * throughout.
 */
#include "client/ui/global_map/global_map_ui.h"

#include <string>

#include "client/core/core_reach.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/tutorial/tutorial_hud_steps.h"
#include "client/ui/global_map/elevator_window.h"
#include "client/ui/global_map/energy_widgets.h"
#include "client/ui/global_map/global_map_ui_helper.h"
#include "client/ui/global_map/global_map_widgets.h"
#include "client/ui/global_map/location_markers.h"
#include "client/ui/global_map/location_pop_up.h"
#include "client/ui/global_map/location_view_parts.h"
#include "client/ui/global_map/money_panel.h"
#include "client/ui/global_map/new_location_pop_up.h"
#include "client/ui/global_map/travel_widgets.h"
#include "client/ui/hud/hud_indicators_template.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/panel_colors.h"
#include "client/ui/pop_up.h"
#include "client/ui/shell/common_dialogs.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/shop/mini_offer_ui.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/yes_no_dialog.h"
#include "client/world/global_map/camera_mover.h"
#include "client/world/global_map/global_map_content.h"
#include "client/world/global_map/global_map_travel.h"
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
#include "logic/locations/location_defs.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/progression/quest_module.h"

namespace cairn::ui {
namespace {

// The children come in drawing order, from the markers at the back to the blocker in front. A new
// widget belongs between those two: before the markers it would lie under the islands, after the
// blocker it would stay tappable while the screen is blocked.
void BuildGlobalMapUi(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  root.AddComponent<GlobalMapUI>();
  // First: the islands' markers lie under every widget of the screen.
  engine::RectTransform& markers = Stretched(rect, "Locations");

  // Down from the top: the destination, then the energy on the left and the health and coins on
  // the right.
  constexpr float kTop = 60, kTitleH = 160, kGap = 20, kStatusW = 320;
  // The two lines fit the column: 60 for the title, 10 of spacing and 70 for the name make 140 of
  // its 160 units. ShrinkToFit is there for translations wider than 860.
  engine::RectTransform& top = Column(rect, "Destination", {0.5f, 1.0f}, {0, -kTop}, {900, kTitleH}, 10, engine::TextAnchor::MiddleCenter);
  top.GetGameObject().AddComponent<engine::Image>().SetColor(panel_colors::kMapNameBack);
  auto& title = top.GetGameObject().AddComponent<DestinationTitleUI>();
  title._destinationTitle = &ShrinkToFit(Label(Sized(top, "Title", {860, 60}), "Label", 36, engine::TextAnchor::MiddleCenter));
  title._destinationName = &ShrinkToFit(Label(Sized(top, "Name", {860, 70}), "Label", 52, engine::TextAnchor::MiddleCenter));

  // Offset and spacing are derived. The row starts 60 + 160 + 20 = 240 below the top edge, and a
  // spacing of 960 - 2 * 320 = 320 between two columns of 320 fills it, which puts the energy at
  // the left end and the purse at the right. A third column would run over.
  engine::RectTransform& status =
      Row(rect, "Status", {0.5f, 1.0f}, {0, -(kTop + kTitleH + kGap)}, {960, 188}, 960 - 2 * kStatusW, engine::TextAnchor::UpperCenter);
  // The energy once: its bar with the value over the maximum and, while short of it, "+1" beside
  // the time to the next point.
  engine::RectTransform& energy = Column(status, "Energy", {0.5f, 1.0f}, {0, 0}, {kStatusW, 188}, 8);
  engine::RectTransform& energyBarRect = Sized(energy, "EnergyBar", {kStatusW, 60});
  auto& energyIndicator = energyBarRect.GetGameObject().AddComponent<EnergyIndicator>();
  // LayeredBar hands back the label it makes through this pointer, so _values can be set only
  // after that call; until then the pointer is null.
  engine::Text* energyValues = nullptr;
  energyIndicator._bar = &hud::LayeredBar(energyBarRect, "Bar", {0, 0}, {kStatusW, 60}, {0.95f, 0.9f, 0.5f, 1},
                                          {0.95f, 0.8f, 0.2f, 1}, energyValues);
  energyIndicator._values = energyValues;
  energyIndicator._showMax = true;
  engine::RectTransform& recoveryRect = Sized(energy, "EnergyRecovery", {kStatusW, 50});
  // The component sits on the outer rect and gets the child panel as the object to show or hide.
  // Its own object stays active that way and can bring the panel back, and the outer rect keeps
  // its 50 units in the column.
  auto& recovery = recoveryRect.GetGameObject().AddComponent<EnergyRecoveryIndicator>();
  engine::RectTransform& recoveryPanel = Stretched(recoveryRect, "Panel");
  FlatImage(recoveryPanel, panel_colors::kMapStatusBack);
  recovery._panel = &recoveryPanel.GetGameObject();
  // The contents take 80 + 10 + 200 = 290 of the 320 units.
  engine::RectTransform& recoveryRow = Row(recoveryPanel, "Row", {0.5f, 0.5f}, {0, 0}, {kStatusW, 50}, 10);
  recovery._amount = &Label(Sized(recoveryRow, "Amount", {80, 50}), "Label", 30, engine::TextAnchor::MiddleCenter);
  recovery._time = &ShrinkToFit(Label(Sized(recoveryRow, "Time", {200, 50}), "Label", 30, engine::TextAnchor::MiddleCenter));

  // Health and coins fill this column exactly: 90 + 8 + 90 = 188. Making one of them taller needs
  // a taller status row as well.
  engine::RectTransform& purse = Column(status, "Purse", {0.5f, 1.0f}, {0, 0}, {kStatusW, 188}, 8);
  engine::RectTransform& health = Sized(purse, "Health", {kStatusW, 90});
  health.GetGameObject().AddComponent<engine::Image>().SetColor(panel_colors::kMapStatusBack);
  auto& healthUi = health.GetGameObject().AddComponent<HealthSatietyUI>();
  // Made before the value text, so that the numbers are drawn over the bar.
  auto& healthFill = Stretched(health, "Fill").GetGameObject().AddComponent<engine::Image>();
  healthFill.SetColor({0.85f, 0.2f, 0.2f, 1});
  // HealthSatietyUI::Update sets a fill amount, and that cuts the picture only in the Filled type;
  // with another type the bar would look full at any health.
  healthFill.SetType(engine::Image::Type::Filled);
  healthUi._healthImageValue = &healthFill;
  healthUi._healthValueText = &Label(Anchored(health, "Value", {0.5f, 0.5f}, {0, 0}, {300, 50}), "Label", 34,
                                     engine::TextAnchor::MiddleCenter);

  engine::RectTransform& coins = Sized(purse, "Coins", {kStatusW, 90});
  coins.GetGameObject().AddComponent<engine::Image>().SetColor(panel_colors::kMapStatusBack);
  BuildMoneyPanel(coins);

  // GlobalMapUI gets this rect as its _pointersRoot and looks through its direct children only, so
  // pointers must not be nested deeper.
  engine::RectTransform& pointers = Stretched(rect, "Pointers");
  pointers.GetGameObject().AddComponent<GlobalMapPointersController>();

  // Along the bottom, side by side: sail to the picked island, the one enter button (where the
  // trip ended) and the button that centres the map on the raft. Each keeps its place while
  // hidden.
  constexpr float kBottom = 80, kButtonsH = 160;
  // The three places and two gaps of 20 take 380 + 420 + 160 + 40 = 1000 of the row's 1040 units.
  engine::RectTransform& buttons = Row(rect, "Buttons", {0.5f, 0.0f}, {0, kBottom}, {1040, kButtonsH}, 20);
  engine::RectTransform& trip = Sized(buttons, "Trip", {380, 120});
  // TripButtonsUI switches the sail button's object off when there is no trip to offer, so it sits
  // on the parent. On the button itself it would be disabled along with it, drop its subscriptions
  // and have no event left to show the button again.
  auto& tripUi = trip.GetGameObject().AddComponent<TripButtonsUI>();
  engine::Text* label = nullptr;
  engine::Button& sail = TextButton(trip, "Sail", {0.5f, 0.5f}, {0, 0}, {380, 120}, panel_colors::kTravelGreen, label);
  // This is a localization key, not words for the player, which is why the label also gets a
  // LocalizedLabel. Translations differ in length, hence the shrinking.
  label->SetText("sail_btn_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  ShrinkToFit(*label);
  auto& look = sail.GetGameObject().AddComponent<StartTripButtonUI>();
  // The cover is the button's own image, so StartTripButtonUI::State paints over the green given
  // above with its active or inactive colour.
  look._cover = sail.GetGameObject().GetComponent<engine::Image>();
  tripUi._startTrip = &look;
  tripUi._sail = &sail;

  // The object and button names come from EnterLocationButton's constants, not from literals here,
  // so code that looks for these names through the constants keeps working after a rename.
  engine::RectTransform& enterRect = Sized(buttons, EnterLocationButton::kObjectName, {420, 130});
  engine::Text* enterLabel = nullptr;
  TextButton(enterRect, EnterLocationButton::kButtonName, {0.5f, 0.5f}, {0, 0}, {420, 130}, panel_colors::kTravelGreen, enterLabel);
  enterLabel->SetText("location_enter_btn_key");
  enterLabel->GetGameObject().AddComponent<LocalizedLabel>();
  ShrinkToFit(*enterLabel);
  enterRect.GetGameObject().AddComponent<EnterLocationButton>();

  engine::RectTransform& aim = Sized(buttons, "AimOnPlayer", {160, 160});
  // The image is both the visible square and the surface on which the button added below is
  // tapped.
  aim.GetGameObject().AddComponent<engine::Image>().SetColor({0.2f, 0.45f, 0.7f, 0.9f});
  auto& aimUi = aim.GetGameObject().AddComponent<AimOnPlayerUI>();
  aimUi._button = &aim.GetGameObject().AddComponent<engine::Button>();

  // Above the bottom row during a trip not yet run. The offer with its price runs long in some
  // languages: the button takes most of the row's width and the offer shrinks where it still would
  // not fit.
  engine::Text* speedUpLabel = nullptr;
  // The offset is 80 + 160 + 20 = 260, just clear of the bottom row. It is built from the row's
  // constants, so the button moves along when they change.
  engine::Button& speedUp = TextButton(rect, "SpeedUp", {0.5f, 0.0f}, {0, kBottom + kButtonsH + kGap}, {720, 110},
                                       panel_colors::kTravelGreen, speedUpLabel);
  ShrinkToFit(*speedUpLabel);
  speedUp.GetGameObject().SetActive(false);
  // This component is on the window's rect and not on the button, which has just been switched
  // off: there it would not run until something else turned the button on.
  auto& speedUpUi = rect.GetGameObject().AddComponent<SpeedUpTravelUIButton>();
  speedUpUi._button = &speedUp;
  speedUpUi._label = speedUpLabel;

  // Last: in front of everything of the screen.
  engine::RectTransform& blocker = Stretched(rect, "ModalBlocker");
  // Fully transparent, yet a raycast target: while active it takes the taps meant for the widgets
  // behind it. It starts inactive, and GlobalMapUI::SetModalBlocker switches it.
  FlatImage(blocker, {0, 0, 0, 0}, true);
  blocker.GetGameObject().SetActive(false);
  // The component added at the top of this function, fetched again to receive objects that exist
  // only now. Without _locationUiRoot, HandleLocationSpawn and HandleFakeLocation return null and
  // no island gets a marker.
  auto& window = *root.GetComponent<GlobalMapUI>();
  window._modalBlocker = &blocker.GetGameObject();
  window._pointersRoot = &pointers;
  window._locationUiRoot = &markers;
}

}  // namespace

// Brings in the marker and pointer templates along with the window, because GlobalMapUI loads the
// markers by path when an island appears and gives up with null if a template is not found.
void InstallGlobalMapUi(engine::World& world) {
  world.App().Resources().AddTemplate("UI/GlobalMapUI", &BuildGlobalMapUi);
  InstallLocationMarkers(world);
  InstallGlobalMapPointers(world);
  WindowTypes::Of(world).Register<GlobalMapUI>();
}

// ---- the template ----

namespace {

// A travel button: its name line above, its price line below (the editor's empty text until set).
CombinedTextButton& TravelButton(engine::RectTransform& parent, const std::string& name, engine::Vector2 at, engine::Color colour) {
  engine::Text* label = nullptr;
  engine::Button& button = TextButton(parent, name, {0.5f, 0.5f}, at, {260, 110}, colour, label);
  auto& rect = *button.GetComponent<engine::RectTransform>();
  label->SetFontSize(30);
  auto& labelRect = *label->GetComponent<engine::RectTransform>();
  // The name takes the upper 55 percent of the button: with a height of 110 the anchors run from
  // 49.5 up to the top edge. The strip below is left to the price.
  labelRect.SetAnchorMin({0, 0.45f});
  labelRect.SetAnchorMax({1, 1});
  auto& combined = button.GetGameObject().AddComponent<CombinedTextButton>();
  combined._button = &button;
  // The order gives the entries their meaning: 0 is the name line, 1 the price line. Swapping the
  // two calls would swap the texts on the button.
  combined._texts.emplace_back(label);
  combined._texts.emplace_back(&Label(Anchored(rect, "Price", {0.5f, 0}, {0, 28}, {240, 46}), "Label", 28,
                                      engine::TextAnchor::MiddleCenter));
  return combined;
}

void BuildLocationPopUp(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  // Invisible but a raycast target, so taps beside the panel stop here and do not reach the map
  // behind the pop-up.
  engine::Image& background = FlatImage(Stretched(rect, "Background"), {0, 0, 0, 0}, true);
  auto& popUp = root.AddComponent<LocationPopUp>();
  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {960, 1100});
  FlatImage(panel, panel_colors::kPopUpPanel, true);
  popUp._titleText = &Label(Anchored(panel, "Title", {0.5f, 1}, {0, -70}, {760, 90}), "Label", 48,
                            engine::TextAnchor::MiddleCenter);
  engine::Text* label = nullptr;
  popUp._closeBtn = &TextButton(panel, "CloseButton", {1, 1}, {-60, -60}, {90, 90}, panel_colors::kRed, label);
  label->SetText("X");
  // White leaves the colours of the island's picture as they are.
  popUp._locationImage = &FlatImage(Anchored(panel, "IslandImage", {0.5f, 1}, {0, -300}, {560, 300}), engine::Color::White());

  engine::RectTransform& descriptionRect = Anchored(panel, "Description", {0.5f, 0.5f}, {0, -60}, {860, 160});
  auto& description = descriptionRect.GetGameObject().AddComponent<LocationDescription>();
  description._text = &Label(descriptionRect, "Label", 32, engine::TextAnchor::MiddleCenter);

  engine::RectTransform& buttonsRect = Anchored(panel, "TravelButtons", {0.5f, 0}, {0, 120}, {900, 120});
  auto& buttons = buttonsRect.GetGameObject().AddComponent<LocationTravelButtons>();
  // Centres 300 apart and buttons 260 wide leave gaps of 40, and the three together span 860 of
  // the 900 units.
  buttons._walkButton = &TravelButton(buttonsRect, "WalkButton", {-300, 0}, {0.3f, 0.5f, 0.62f, 1});
  buttons._runButton = &TravelButton(buttonsRect, "RunButton", {0, 0}, panel_colors::kGreen);
  buttons._transportButton = &TravelButton(buttonsRect, "TransportButton", {300, 0}, panel_colors::kAmber);
  // Reads _runButton, so it has to follow the line that makes that button.
  client::AddTutorialRunButtonSteps(*buttons._runButton->GetRectTransform());
  // This assignment replaces the whole list, so it stands before the parts that are added to it.
  // Moved below them, it would drop their entries.
  popUp._elements = {&description};
  AddLocationViewParts(popUp, panel);
  popUp._elements.emplace_back(&buttons);

  popUp._motion = &RisingPopUp(root, panel, background, true);
}

}  // namespace

void InstallLocationPopUp(engine::World& world) {
  // The path is taken from the window type, so there is no second copy of the string to keep in
  // step with it.
  world.App().Resources().AddTemplate(WindowType::Of<LocationPopUp>().ResourcePath(), BuildLocationPopUp);
  WindowTypes::Of(world).Register<LocationPopUp>();
  // Opening by type alone brings no island to show, so this opener only logs. The working way in
  // carries data: GlobalMapUI::OnLocationManualSelect passes a LocationPopUpData to
  // ShowWindowByKey. The lambda holds world by reference and must not be called after the world is
  // gone.
  WindowTypes::Of(world).SetOpener(WindowType::Of<LocationPopUp>(), [&world] {
    world.Log().LogWarning("LocationPopUp: asked for without a location; it stays closed");
  });
}

// ---- the template ----

namespace {

void BuildElevatorWindow(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  auto& window = root.AddComponent<ElevatorWindow>();
  engine::RectTransform& blocker = Stretched(rect, "ModalBlocker");
  FlatImage(blocker, {0.02f, 0.04f, 0.08f, 0.8f}, true);
  // The dark backdrop is itself a button, so the window can tell a tap beside the panel. The panel
  // lies in front and is a raycast target too, which keeps taps on it from counting as taps on the
  // backdrop.
  window._modalBlocker = &blocker.GetGameObject().AddComponent<engine::Button>();

  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {960, 1200});
  FlatImage(panel, panel_colors::kPopUpPanel, true);
  // One variable serves both buttons of this window: each TextButton call points it at the label
  // just made, so a label has to be used before the next call.
  engine::Text* label = nullptr;
  window._closeBtn = &TextButton(panel, "CloseButton", {1, 1}, {-60, -60}, {90, 90}, panel_colors::kRed, label);
  label->SetText("X");
  window._title =
      &Label(Anchored(panel, "Title", {0.5f, 1}, {60, -80}, {640, 90}), "Label", 46, engine::TextAnchor::MiddleCenter);

  engine::RectTransform& column = Anchored(panel, "Floors", {0, 0.5f}, {120, 0}, {160, 1000});
  auto& layout = column.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  // The group only places the cells. With size control and forced expansion off, each keeps the
  // 130 by 120 of the template instead of being stretched over the column.
  layout.SetChildControlHeight(false);
  layout.SetChildControlWidth(false);
  layout.SetChildForceExpandHeight(false);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildAlignment(engine::TextAnchor::LowerCenter);
  // With cells 120 high, seven floors take 7 * 120 + 6 * 16 = 936 of the column's 1000 units,
  // while eight would need 960 + 112 = 1072.
  layout.SetSpacing(16);
  window._floorButtonsContainer = &column.GetTransform();

  engine::RectTransform& templates = Anchored(panel, "Templates", {0.5f, 0.5f}, {0, 0}, {10, 10});
  // Only the holder is inactive. The template under it stays out of sight, but its own active flag
  // is still set, so a copy placed under the visible column shows without being switched on.
  templates.GetGameObject().SetActive(false);
  engine::RectTransform& cell = Anchored(templates, "FloorButton", {0.5f, 0.5f}, {0, 0}, {130, 120});
  auto& floor = cell.GetGameObject().AddComponent<ElevatorFloorButton>();
  // The layers of a cell from back to front are the deselected view, the selected view, the number
  // and the dark mask. The number is therefore readable over either view.
  engine::RectTransform& deselected = Stretched(cell, "Deselected");
  FlatImage(deselected, {0.3f, 0.34f, 0.4f, 1});
  engine::RectTransform& selected = Stretched(cell, "Selected");
  FlatImage(selected, {0.85f, 0.62f, 0.2f, 1});
  floor.SelectedView = &selected.GetGameObject();
  floor.DeselectedView = &deselected.GetGameObject();
  floor._button = &cell.GetGameObject().AddComponent<engine::Button>();
  // An invisible raycast target on the cell itself, so the button can be tapped over its whole
  // area whichever view is showing.
  FlatImage(cell, {0, 0, 0, 0}, true);
  floor._numberTitle = &Label(cell, "Number", 44, engine::TextAnchor::MiddleCenter);
  // Made last, so it darkens the number together with the view beneath.
  floor._darkMask = &FlatImage(Stretched(cell, "DarkMask"), {0, 0, 0, 0.6f});
  window._floorButtonTemplate = &floor;

  window._locationDescription = &Label(Anchored(panel, "Description", {0.5f, 0.5f}, {100, 220}, {660, 260}), "Label", 32,
                                       engine::TextAnchor::MiddleCenter);
  window._locationLevelRequirements = &Label(Anchored(panel, "Requirements", {0.5f, 0.5f}, {100, -60}, {660, 160}),
                                             "Label", 30, engine::TextAnchor::MiddleCenter);
  window._enterButton = &TextButton(panel, "EnterButton", {0.5f, 0}, {100, 110}, {480, 110}, panel_colors::kGreen, label);
  // Despite its name this field holds the text of the enter button, not the button: label was
  // pointed at it by the call just above.
  window._locationEnterBtn = label;
  // The enter button, or in its place the level or resource the floor lacks.
  engine::RectTransform& enterRect = Anchored(panel, "EnterPanel", {0.5f, 0}, {100, 110}, {660, 110});
  auto& enterPanel = enterRect.GetGameObject().AddComponent<EnterPanelView>();
  // Made after the enter button and on the same spot, so when shown the warning, 660 wide against
  // the button's 480, covers it completely. It starts hidden.
  engine::RectTransform& warning = Stretched(enterRect, "Warning");
  FlatImage(warning, {0.45f, 0.12f, 0.1f, 0.8f});
  warning.GetGameObject().SetActive(false);
  enterPanel._warningPanel = &warning.GetGameObject();
  enterPanel._warningLabel = &Label(warning, "Label", 28, engine::TextAnchor::MiddleCenter);
  // The panel shares the window's button and does not make one, so this has to come after
  // _enterButton is set.
  enterPanel._enterButton = window._enterButton;
  window._elements.emplace_back(&enterPanel);
}

}  // namespace

void InstallElevatorWindow(engine::World& world) {
  // Path and registered type are both those of ElevatorWindowUI, although the builder puts an
  // ElevatorWindow on the object. Change the two together, or the type asked for and the template
  // would no longer belong to each other.
  world.App().Resources().AddTemplate(WindowType::Of<ElevatorWindowUI>().ResourcePath(), BuildElevatorWindow);
  // The key the elevators ask by: the base class's.
  WindowTypes::Of(world).Register<ElevatorWindowUI>();
}

// ---- the template ----

namespace {

// Builds the marker of one island. GlobalMapUI::HandleLocationSpawn makes a copy per island and
// calls Setup on its LocationUi; until then the labels here have no island's text.
void BuildLocationUi(engine::GameObject& root) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta({320, 200});
  auto& marker = root.AddComponent<LocationUi>();
  engine::RectTransform& content = Stretched(rect, "Content");
  marker._tutorialAnchor = &content;

  engine::RectTransform& name = Anchored(content, "Name", {0.5f, 0.5f}, {0, 60}, {320, 60});
  auto& nameIndicator = name.GetGameObject().AddComponent<LocationNameIndicator>();
  FlatImage(name, panel_colors::kMapNameBack, true);
  nameIndicator._button = &name.GetGameObject().AddComponent<engine::Button>();
  nameIndicator._label = &Label(name, "Label", 32, engine::TextAnchor::MiddleCenter);

  engine::RectTransform& state = Anchored(content, "State", {0.5f, 0.5f}, {0, 15}, {320, 34});
  // The background is a child of its own beside the label, so switching it off leaves the label's
  // object alone.
  auto& stateIndicator = state.GetGameObject().AddComponent<LocationStateIndicator>();
  engine::RectTransform& stateBack = Stretched(state, "Background");
  FlatImage(stateBack, {0, 0, 0, 0.5f}, false);
  stateIndicator._background = &stateBack.GetGameObject();
  stateIndicator._label = &Label(state, "Label", 24, engine::TextAnchor::MiddleCenter);

  engine::RectTransform& tip = Anchored(content, "Tip", {0.5f, 0.5f}, {-180, 60}, {44, 44});
  // As with the lost loot below, the component sits on the outer rect and holds the child mark as
  // the object to switch, so hiding the mark does not disable the component.
  auto& tipIndicator = tip.GetGameObject().AddComponent<LocationTipIndicator>();
  engine::RectTransform& tipMark = Stretched(tip, "Mark");
  FlatImage(tipMark, {0.95f, 0.8f, 0.2f, 1}, false);
  tipIndicator._tip = &tipMark.GetGameObject();

  engine::RectTransform& loot = Anchored(content, "LostLoot", {0.5f, 0.5f}, {180, 60}, {44, 44});
  auto& lootIndicator = loot.GetGameObject().AddComponent<SaveLootAfterDeathIndicator>();
  engine::RectTransform& lootMark = Stretched(loot, "Sign");
  FlatImage(lootMark, {0.8f, 0.2f, 0.2f, 1}, false);
  lootIndicator._sign = &lootMark.GetGameObject();

  engine::Text* label = nullptr;
  // Enter and Run below share the same place and size, 240 by 70 at -40, so they are meant to take
  // turns; with both active, Run would be drawn over Enter.
  engine::Button& enter = TextButton(content, "Enter", {0.5f, 0.5f}, {0, -40}, {240, 70}, panel_colors::kMapBlue, label);
  label->SetText("location_enter_btn_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  enter.GetGameObject().AddComponent<LocationEnterBtn>()._button = &enter;

  engine::RectTransform& run = Anchored(content, "Run", {0.5f, 0.5f}, {0, -40}, {240, 70});
  auto& runIndicator = run.GetGameObject().AddComponent<SpeedUpTravelBtn>();
  runIndicator._travelType = TravelType::Run;
  runIndicator._root = &run.GetGameObject();
  engine::Text* runLabel = nullptr;
  runIndicator._button = &TextButton(run, "Button", {0.5f, 0.5f}, {0, 0}, {240, 70}, panel_colors::kTravelGreen, runLabel);
  runIndicator._label = runLabel;
  // The energy line hangs directly under the button: the button reaches 35 below the centre, and
  // the line, 30 high and centred at -50, begins there.
  runIndicator._richTextLabel = &Label(Anchored(run, "Energy", {0.5f, 0.5f}, {0, -50}, {240, 30}), "Label", 24,
                                       engine::TextAnchor::MiddleCenter);
}

// A smaller marker for a FakeLocation: the name plate is the whole marker, and its image on the
// root is also what the button is tapped on.
void BuildFakeLocationUi(engine::GameObject& root) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta({320, 60});
  auto& marker = root.AddComponent<FakeLocationUi>();
  FlatImage(rect, panel_colors::kMapNameBack, true);
  marker._button = &root.AddComponent<engine::Button>();
  marker._label = &Label(rect, "Label", 32, engine::TextAnchor::MiddleCenter);
}

}  // namespace

// GlobalMapUI loads these two templates by the same literal strings, so a path changed here has to
// be changed there too.
void InstallLocationMarkers(engine::World& world) {
  world.App().Resources().AddTemplate("UI/LocationUi", &BuildLocationUi);
  world.App().Resources().AddTemplate("UI/FakeLocationUi", &BuildFakeLocationUi);
}

namespace {

void BuildNewLocationPopUp(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  // Transparent, but it takes taps, so the map cannot be used through the pop-up.
  engine::Image& background = FlatImage(Stretched(rect, "Background"), {0, 0, 0, 0}, true);
  auto& popUp = root.AddComponent<NewLocationPopUp>();
  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {900, 900});
  FlatImage(panel, panel_colors::kPopUpPanel, true);
  popUp._titleText = &Label(Anchored(panel, "Title", {0.5f, 1}, {0, -80}, {760, 90}), "Label", 46,
                            engine::TextAnchor::MiddleCenter);
  popUp._icon = &FlatImage(Anchored(panel, "IslandImage", {0.5f, 0.5f}, {0, 60}, {560, 300}), engine::Color::White());
  engine::RectTransform& timerRow = Anchored(panel, "TimerRow", {0.5f, 0.5f}, {0, -140}, {600, 60});
  FlatImage(timerRow, {0, 0, 0, 0.4f}, false);
  popUp._timerText = &Label(timerRow, "Label", 32, engine::TextAnchor::MiddleCenter);
  engine::Text* label = nullptr;
  popUp._closeBtn = &TextButton(panel, "CloseButton", {1, 1}, {-60, -60}, {90, 90}, panel_colors::kRed, label);
  label->SetText("X");
  // From here on label is the show button's text; the "X" had to be set before this call moved the
  // pointer.
  popUp._showBtn = &TextButton(panel, "ShowButton", {0.5f, 0}, {0, 110}, {360, 110}, panel_colors::kTravelGreen, label);
  label->SetText("new_location_show_btn_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();

  popUp._motion = &RisingPopUp(root, panel, background, true);
}

}  // namespace

void InstallNewLocationPopUp(engine::World& world) {
  world.App().Resources().AddTemplate(WindowType::Of<NewLocationPopUp>().ResourcePath(), BuildNewLocationPopUp);
  WindowTypes::Of(world).Register<NewLocationPopUp>();
}

namespace {

// Builds one pointer. The holder gets no size of its own, and what is seen and tapped is the arrow
// child, whose image is handed over as _root.
void BuildPointer(engine::GameObject& holder) {
  auto& rect = holder.AddComponent<engine::RectTransform>();
  auto& pointer = holder.AddComponent<GlobalMapObjectPointer>();
  engine::RectTransform& arrow = Anchored(rect, "Arrow", {0.5f, 0.5f}, {0, 0}, {120, 120});
  pointer._root = &FlatImage(arrow, {1, 1, 1, 1}, true);
  // Picture, button and aiming component share the arrow's object, so a tap on the arrow goes to
  // the button that AimOnGlobalMapUnit holds.
  auto& aim = arrow.GetGameObject().AddComponent<AimOnGlobalMapUnit>();
  aim._button = &arrow.GetGameObject().AddComponent<engine::Button>();
  pointer._aim = &aim;
  engine::RectTransform& icon = Anchored(arrow, "Icon", {0.5f, 0.5f}, {0, 0}, {80, 80});
  pointer._icon = &icon.GetGameObject().AddComponent<engine::Image>();
  // The icon covers the middle 80 by 80 of the 120 by 120 arrow. With raycasts off, taps there go
  // to the arrow's button behind it.
  pointer._icon->SetRaycastTarget(false);
}

}  // namespace

void InstallGlobalMapPointers(engine::World& world) {
  // The path is GlobalMapObjectPointer's own constant, so the class and its template agree on it.
  world.App().Resources().AddTemplate(GlobalMapObjectPointer::kTemplate, &BuildPointer);
  // The pointer to where the player died shows this icon (global_map_content.h).
  world.App().Resources().AddPicture(global_map::kCorpsePointerIcon, 64, 64);
}

}  // namespace cairn::ui
