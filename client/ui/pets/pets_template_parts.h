#pragma once
// The parts the pets screens' templates share, built in code: labels and buttons with texts by
// key, the close button, gender marks, locked slots and a pet's abilities row.

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"

namespace cairn::engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {
class LockedElement;
class PetAbilitiesView;
class PetModel;
}  // namespace cairn::ui

namespace cairn::ui::pets_parts {

inline constexpr engine::Color kShade{0, 0, 0, 0.75f};
inline constexpr engine::Color kPanel{0.16f, 0.18f, 0.22f, 1};
inline constexpr engine::Color kTile{0.26f, 0.29f, 0.34f, 1};
inline constexpr engine::Color kLock{0.12f, 0.12f, 0.14f, 0.9f};
inline constexpr engine::Color kGreen{0.25f, 0.6f, 0.3f, 1};
inline constexpr engine::Color kRed{0.45f, 0.2f, 0.2f, 1};
inline constexpr float kTileSize = 150;

// "X" at the panel's top right.
engine::Button& CloseButton(engine::RectTransform& panel);
void GenderMarks(engine::RectTransform& panel, engine::Vector2 at, engine::Ref<engine::GameObject>& female,
                 engine::Ref<engine::GameObject>& male);
LockedElement& BuildLockedSlot(engine::RectTransform& parent, const std::string& name, const char* text);
// A pet's abilities in a row at `at` under the parent, whose object carries the view.
PetAbilitiesView& BuildAbilitiesRow(engine::RectTransform& parent, engine::Vector2 at);
// The stage shows a pet's model: its picture, the render rig (an inactive template made under
// templates) and the widget that fills it.
PetModel& PetModelStage(engine::RectTransform& stage, engine::RectTransform& templates);

}  // namespace cairn::ui::pets_parts
