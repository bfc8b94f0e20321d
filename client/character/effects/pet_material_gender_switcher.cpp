/*
 * Gives the renderer the material for the Male or Female gender through SetSharedMaterial, and
 * does nothing when the renderer reference is empty.
 */
#include "client/character/effects/pet_material_gender_switcher.h"

namespace cairn {

void PetMaterialGenderSwitcher::SwitchGender(PetGender gender) {
  engine::Renderer* renderer = _renderer.Get();
  if (renderer == nullptr) return;
  switch (gender) {
    case PetGender::Male: renderer->SetSharedMaterial(_maleMaterial); break;
    case PetGender::Female: renderer->SetSharedMaterial(_femaleMaterial); break;
    case PetGender::Any: break;
  }
}

}  // namespace cairn
