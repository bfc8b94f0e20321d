/*
 * Switches an object's skinned renderers off and back on; the list of those it switched off is
 * what links a hide to the show that follows.
 */
#include "client/ai/body/character_visibility.h"

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

namespace cairn {

void CharacterVisibility::InitMeshes() {
  _allMeshes.clear();
  for (engine::SkinnedMeshRenderer* mesh : GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
    _allMeshes.emplace_back(mesh);
  }
  _collected = true;
}

void CharacterVisibility::SetVisible(bool visible, bool refresh) {
  if (refresh || !_collected) InitMeshes();
  if (!visible) {
    for (const auto& ref : _allMeshes) {
      engine::SkinnedMeshRenderer* mesh = ref.Get();
      // A renderer that is already off is passed over, so a repeated hide cannot enter it twice.
      if (mesh == nullptr || !mesh->Enabled()) continue;
      _meshesToActivate.push_back(ref);
      mesh->SetEnabled(false);
    }
    return;
  }
  for (const auto& ref : _meshesToActivate) {
    if (engine::SkinnedMeshRenderer* mesh = ref.Get()) mesh->SetEnabled(true);
  }
  _meshesToActivate.clear();
}

}  // namespace cairn
