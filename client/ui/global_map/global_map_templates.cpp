#include "client/ui/global_map/global_map_ui.h"

#include "client/ui/global_map/energy_widgets.h"
#include "client/ui/global_map/global_map_widgets.h"
#include "client/ui/global_map/location_markers.h"
#include "client/ui/global_map/money_panel.h"
#include "client/ui/global_map/travel_widgets.h"
#include "client/ui/hud/hud_indicators_template.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {
namespace {

void BuildGlobalMapUi(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  root.AddComponent<GlobalMapUI>();
  // First: the islands' markers lie under every widget of the screen.
  engine::RectTransform& markers = Stretched(rect, "Locations");

  // Down from the top: the destination, then the energy on the left and the health and coins on
  // the right.
  constexpr float kTop = 60, kTitleH = 160, kGap = 20, kStatusW = 320;
  engine::RectTransform& top = Column(rect, "Destination", {0.5f, 1.0f}, {0, -kTop}, {900, kTitleH}, 10, engine::TextAnchor::MiddleCenter);
  top.GetGameObject().AddComponent<engine::Image>().SetColor({0.05f, 0.1f, 0.18f, 0.7f});
  auto& title = top.GetGameObject().AddComponent<DestinationTitleUI>();
  title._destinationTitle = &ShrinkToFit(Label(Sized(top, "Title", {860, 60}), "Label", 36, engine::TextAnchor::MiddleCenter));
  title._destinationName = &ShrinkToFit(Label(Sized(top, "Name", {860, 70}), "Label", 52, engine::TextAnchor::MiddleCenter));

  engine::RectTransform& status =
      Row(rect, "Status", {0.5f, 1.0f}, {0, -(kTop + kTitleH + kGap)}, {960, 188}, 960 - 2 * kStatusW, engine::TextAnchor::UpperCenter);
  // The energy once: its bar with the value over the maximum and, while short of it, "+1" beside
  // the time to the next point.
  engine::RectTransform& energy = Column(status, "Energy", {0.5f, 1.0f}, {0, 0}, {kStatusW, 188}, 8);
  engine::RectTransform& energyBarRect = Sized(energy, "EnergyBar", {kStatusW, 60});
  auto& energyIndicator = energyBarRect.GetGameObject().AddComponent<EnergyIndicator>();
  engine::Text* energyValues = nullptr;
  energyIndicator._bar = &hud::LayeredBar(energyBarRect, "Bar", {0, 0}, {kStatusW, 60}, {0.95f, 0.9f, 0.5f, 1},
                                          {0.95f, 0.8f, 0.2f, 1}, energyValues);
  energyIndicator._values = energyValues;
  energyIndicator._showMax = true;
  engine::RectTransform& recoveryRect = Sized(energy, "EnergyRecovery", {kStatusW, 50});
  auto& recovery = recoveryRect.GetGameObject().AddComponent<EnergyRecoveryIndicator>();
  engine::RectTransform& recoveryPanel = Stretched(recoveryRect, "Panel");
  FlatImage(recoveryPanel, {0.1f, 0.1f, 0.1f, 0.8f});
  recovery._panel = &recoveryPanel.GetGameObject();
  engine::RectTransform& recoveryRow = Row(recoveryPanel, "Row", {0.5f, 0.5f}, {0, 0}, {kStatusW, 50}, 10);
  recovery._amount = &Label(Sized(recoveryRow, "Amount", {80, 50}), "Label", 30, engine::TextAnchor::MiddleCenter);
  recovery._time = &ShrinkToFit(Label(Sized(recoveryRow, "Time", {200, 50}), "Label", 30, engine::TextAnchor::MiddleCenter));

  engine::RectTransform& purse = Column(status, "Purse", {0.5f, 1.0f}, {0, 0}, {kStatusW, 188}, 8);
  engine::RectTransform& health = Sized(purse, "Health", {kStatusW, 90});
  health.GetGameObject().AddComponent<engine::Image>().SetColor({0.1f, 0.1f, 0.1f, 0.8f});
  auto& healthUi = health.GetGameObject().AddComponent<HealthSatietyUI>();
  auto& healthFill = Stretched(health, "Fill").GetGameObject().AddComponent<engine::Image>();
  healthFill.SetColor({0.85f, 0.2f, 0.2f, 1});
  healthFill.SetType(engine::Image::Type::Filled);
  healthUi._healthImageValue = &healthFill;
  healthUi._healthValueText = &Label(Anchored(health, "Value", {0.5f, 0.5f}, {0, 0}, {300, 50}), "Label", 34,
                                     engine::TextAnchor::MiddleCenter);

  engine::RectTransform& coins = Sized(purse, "Coins", {kStatusW, 90});
  coins.GetGameObject().AddComponent<engine::Image>().SetColor({0.1f, 0.1f, 0.1f, 0.8f});
  BuildMoneyPanel(coins);

  engine::RectTransform& pointers = Stretched(rect, "Pointers");
  pointers.GetGameObject().AddComponent<GlobalMapPointersController>();

  // Along the bottom, side by side: sail to the picked island, the one enter button (where the
  // trip ended) and the button that centres the map on the raft. Each keeps its place while
  // hidden.
  constexpr float kBottom = 80, kButtonsH = 160;
  engine::RectTransform& buttons = Row(rect, "Buttons", {0.5f, 0.0f}, {0, kBottom}, {1040, kButtonsH}, 20);
  engine::RectTransform& trip = Sized(buttons, "Trip", {380, 120});
  auto& tripUi = trip.GetGameObject().AddComponent<TripButtonsUI>();
  engine::Text* label = nullptr;
  engine::Button& sail = TextButton(trip, "Sail", {0.5f, 0.5f}, {0, 0}, {380, 120}, {0.25f, 0.65f, 0.3f, 1.0f}, label);
  label->SetText("sail_btn_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  ShrinkToFit(*label);
  auto& look = sail.GetGameObject().AddComponent<StartTripButtonUI>();
  look._cover = sail.GetGameObject().GetComponent<engine::Image>();
  tripUi._startTrip = &look;
  tripUi._sail = &sail;

  engine::RectTransform& enterRect = Sized(buttons, EnterLocationButton::kObjectName, {420, 130});
  engine::Text* enterLabel = nullptr;
  TextButton(enterRect, EnterLocationButton::kButtonName, {0.5f, 0.5f}, {0, 0}, {420, 130}, {0.25f, 0.65f, 0.3f, 1.0f}, enterLabel);
  enterLabel->SetText("location_enter_btn_key");
  enterLabel->GetGameObject().AddComponent<LocalizedLabel>();
  ShrinkToFit(*enterLabel);
  enterRect.GetGameObject().AddComponent<EnterLocationButton>();

  engine::RectTransform& aim = Sized(buttons, "AimOnPlayer", {160, 160});
  aim.GetGameObject().AddComponent<engine::Image>().SetColor({0.2f, 0.45f, 0.7f, 0.9f});
  auto& aimUi = aim.GetGameObject().AddComponent<AimOnPlayerUI>();
  aimUi._button = &aim.GetGameObject().AddComponent<engine::Button>();

  // Above the bottom row during a trip not yet run.
  engine::Text* speedUpLabel = nullptr;
  engine::Button& speedUp = TextButton(rect, "SpeedUp", {0.5f, 0.0f}, {0, kBottom + kButtonsH + kGap}, {480, 110},
                                       {0.25f, 0.65f, 0.3f, 1.0f}, speedUpLabel);
  speedUp.GetGameObject().SetActive(false);
  auto& speedUpUi = rect.GetGameObject().AddComponent<SpeedUpTravelUIButton>();
  speedUpUi._button = &speedUp;
  speedUpUi._label = speedUpLabel;

  // Last: in front of everything of the screen.
  engine::RectTransform& blocker = Stretched(rect, "ModalBlocker");
  FlatImage(blocker, {0, 0, 0, 0}, true);
  blocker.GetGameObject().SetActive(false);
  auto& window = *root.GetComponent<GlobalMapUI>();
  window._modalBlocker = &blocker.GetGameObject();
  window._pointersRoot = &pointers;
  window._locationUiRoot = &markers;
}

}  // namespace

void InstallGlobalMapUi(engine::World& world) {
  world.App().Resources().AddTemplate("UI/GlobalMapUI", &BuildGlobalMapUi);
  InstallLocationMarkers(world);
  InstallGlobalMapPointers(world);
  WindowTypes::Of(world).Register<GlobalMapUI>();
}

}  // namespace cairn::ui
