#pragma once
// The selection marker shown under a target while the player has it selected, and its three
// built-in templates ("Selector_V1", "Selector_V2", "Selector_Collectable"): a flat tile drawn
// with its own material, without a collider, so it never stops a ray.

#include <string_view>

#include "engine/scene/component.h"

namespace cairn::engine {
class World;
}

namespace cairn {

class Selector final : public engine::Behaviour {
 public:
  // Colours the marker's material with an HTML colour; a text that is no colour is ignored with
  // a warning.
  void Colorize(std::string_view htmlColor);
};

// Registers the three marker templates, with the game's content.
void InstallSelectorTemplates(engine::World& world);

}  // namespace cairn
