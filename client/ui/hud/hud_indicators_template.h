#pragma once
// The HUD's indicators built in code, each in its place under the HUD's root (a child of that
// name, made when the root has none):
//   StatBars           the health and stamina bars with their numbers, the hunger and thirst panels
//   LevelIndicator     the level
//   Indicators         the worn-equipment figure and the experience toast
//   VehicleIndicators  the motorcycle's charge bar and percentage
//
//   HudIndicators parts = AddHudIndicators(hudRoot);   // into the HUD template
//
// Each place is filled while it is inactive and then given back its own active state, so the
// components wake with their pieces set, under a live root as under a template (a place kept
// inactive, as the vehicle indicators are until the motorcycle mode, wakes them when shown).

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn::engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {
class NotificationView;
}  // namespace cairn::ui

namespace cairn::ui::hud {

class AddExpIndicator;
class BodyStatusShower;
class MotorcycleIndicators;
class PlayerHealthIndicator;
class PlayerLvl;
class PlayerStaminaIndicator;
class StatIndicatorNew;
class StatValuePanel;
class TransportFuelIndicator;

inline constexpr std::string_view kStatBarsPlace = "StatBars";
inline constexpr std::string_view kLevelPlace = "LevelIndicator";
inline constexpr std::string_view kIndicatorsPlace = "Indicators";
inline constexpr std::string_view kVehiclePlace = "VehicleIndicators";

struct HudIndicators {
  std::vector<engine::GameObject*> Places;  // the four, in the order above
  PlayerHealthIndicator* Health = nullptr;
  PlayerStaminaIndicator* Stamina = nullptr;
  StatValuePanel* Hunger = nullptr;
  StatValuePanel* Thirst = nullptr;
  BodyStatusShower* Body = nullptr;
  PlayerLvl* Level = nullptr;
  TransportFuelIndicator* ChargeBar = nullptr;
  MotorcycleIndicators* ChargePercentage = nullptr;
  AddExpIndicator* Experience = nullptr;
};

HudIndicators AddHudIndicators(engine::RectTransform& hudRoot);
// The same for a root given as its object (the HUD template's widgets builder).
void AddHudIndicatorsTo(engine::GameObject& hudRoot);

// A bar of back, damage, heal and main layers (drawn in that order) placed from its parent's top
// left, with a number over it (given back through number).
StatIndicatorNew& LayeredBar(engine::RectTransform& parent, const std::string& name, engine::Vector2 at,
                             engine::Vector2 size, engine::Color heal, engine::Color main, engine::Text*& number);

}  // namespace cairn::ui::hud
