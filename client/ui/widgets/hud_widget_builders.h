#pragma once
// The small widgets as the HUD's template places them, built in code under a place of the
// template: each makes its objects under parent and returns the widget wired to them.
//
//   BuildXpBar(*HudPlace(root, kHudLevelIndicator));
//   BuildStatusWarnings(*HudPlace(root, kHudIndicators));
//   BuildMotorcycleGetOutButton(*HudPlace(root, kHudVehicleIndicators));
//   BuildDamageFlash(rootRect);   // over the whole HUD, inactive until a hit

namespace cairn::engine {
class RectTransform;
}  // namespace cairn::engine

namespace cairn {

class BatteryAndNetwork;
class FuelIndicator;
class MotorcycleGetOutButton;
class ShowDamageUI;
class XPIndicator;

// The level label, the two fillers and the experience text, across the parent's width.
XPIndicator& BuildXpBar(engine::RectTransform& parent);
// The battery and network icons side by side, both hidden until they warn, with the fuel flash
// beside them.
BatteryAndNetwork& BuildStatusWarnings(engine::RectTransform& parent);
FuelIndicator& BuildFuelWarning(engine::RectTransform& parent);
MotorcycleGetOutButton& BuildMotorcycleGetOutButton(engine::RectTransform& parent);
// Stretched over the parent, red, inactive.
ShowDamageUI& BuildDamageFlash(engine::RectTransform& parent);

}  // namespace cairn
