#pragma once
// Hides and shows an enemy's model (the data-driven AI hides an NPC through its body's
// SetVisible): hiding switches off every skinned renderer below the object that is on and
// remembers them; showing switches exactly those back on. Renderers that were off before the
// hide stay off, and a hide while hidden remembers nothing more, so hiding twice and showing once
// restores the model as it was.
//
//   object.AddComponent<CharacterVisibility>();
//   body.SetVisible(false);   // ... body.SetVisible(true);
//
// Main thread only.

#include <vector>

#include "client/events/player_controller_events.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class SkinnedMeshRenderer;
}

class CharacterVisibility final : public engine::Behaviour {
 public:
  CharacterVisibility() = default;
  // A copy finds its own renderers.
  CharacterVisibility(const CharacterVisibility& original) : engine::Behaviour(original) {}

  // refresh: collect the renderers anew first (they are collected on first use anyway).
  void SetVisible(bool visible, bool refresh);
  // All skinned renderers below the object, inactive ones included.
  void InitMeshes();

 private:
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _meshesToActivate;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _allMeshes;
  bool _collected = false;
};

}  // namespace cairn
