#pragma once
// On a pet's model: the model's material by the pet's gender. The pet view's gender switch calls
// SwitchGender; Any leaves the material as it is.

#include <memory>

#include "client/character/components/pet_controller.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/transform.h"  // the renderer's header needs it whole
#include "logic/pets/pet_defs.h"

namespace cairn {

class PetMaterialGenderSwitcher final : public engine::Behaviour, public IPetGenderSwitcher {
 public:
  void SwitchGender(PetGender gender) override;

  std::shared_ptr<engine::Material> _femaleMaterial;
  std::shared_ptr<engine::Material> _maleMaterial;
  engine::Ref<engine::Renderer> _renderer;
};

}  // namespace cairn
