#pragma once
// The pets enclosure built on the home base: the player's pets stand in it (grown ones at the
// adult spots, young ones at the baby spots), an idle sound loops while any pet is there, and
// two uses open the pets window (the enclosure) and the feeder window (its feeder).
//
// The built unit, once its single-furniture container is configured as built, calls
//
//   if (auto* furniture = unit.GetComponent<IFurnitureInitializer>())
//     furniture->Initialize(itemId, containerId);
//
// EnclosureInitializer then wires the two aiming targets' uses and sets the enclosure up;
// while build mode is on both targets are off (one built or upgraded then comes on when it
// ends; an enclosure never set up stays off after it too), and the unit leaves them to it.
// PetsEnclosure reads the pets through the facade each time and redraws on every storage or
// stage change while enabled. Pet figures come from their templates ("EnclosurePrefabName"
// of the pet's type settings) and are kept in a pool: a figure taken off its spot is
// deactivated, never destroyed.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client/character/rendering/scene_utilities.h"
#include "client/world/building/furniture_initializer.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class AimingTarget;
class IDefinitions;
class IObjectSoundLoops;
class SingleFurnitureDef;
struct ActivateBuildMode;
struct DeactivateBuildMode;
struct PetStageChanged;
struct PetState;
struct PetStorageChanged;
namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

// The window registered under that name is opened (its opener, else brought to the front even
// when open); one that cannot be had is logged. False when nothing was shown.
bool ShowEnclosureWindow(engine::World& world, std::string_view windowName);

class PetsEnclosure final : public engine::Behaviour {
 public:
  PetsEnclosure() = default;
  PetsEnclosure(const PetsEnclosure& original);

  // Clears every spot, then stands the first adults and babies of the main and guard storages
  // on the spots, in the storages' order, and plays or stops the idle sound.
  void Setup();
  // A pooled figure of the pet's template, activated; null when the pet's type has no template.
  engine::GameObject* GetPet(const PetState& state);
  void SetupPet(const PetState& state, engine::Transform& point);
  std::string GetPrefabName(const PetState& state) const;
  void TryPlayIdleSound(int32_t adultCount, int32_t babyCount);

  // Every figure made so far under that template name, active or not.
  const std::vector<engine::Ref<engine::GameObject>>* Pool(const std::string& prefabName) const;
  const Lifetime& GetLifetime() const { return lifetime_; }

  std::vector<engine::Ref<engine::Transform>> _adultPetsPoints;
  std::vector<engine::Ref<engine::Transform>> _babyPetsPoints;
  SoundSettingsObject::SoundType _soundType = SoundSettingsObject::SoundType::Idle;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnStorageChanged(const PetStorageChanged&);
  void OnStageChanged(const PetStageChanged&);

  engine::Ref<IObjectSoundLoops> _soundController;
  std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> _petsPool;
  std::map<std::string, engine::Ref<engine::GameObject>> _prefabs;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

class EnclosureInitializer final : public engine::Behaviour, public IFurnitureInitializer {
 public:
  EnclosureInitializer() = default;
  EnclosureInitializer(const EnclosureInitializer& original);

  // The container id is not used. An id that names no single furniture leaves everything off.
  void Initialize(const std::string& configId, int32_t containerId) override;
  const SingleFurnitureDef* Config() const { return _config; }
  const Lifetime& GetLifetime() const { return lifetime_; }

  engine::Ref<AimingTarget> _mainTarget;
  engine::Ref<AimingTarget> _feederTarget;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void WireUse(AimingTarget* target, std::string_view windowName, const std::string& configId);
  void OnActivate(const ActivateBuildMode&);
  void OnDeactivate(const DeactivateBuildMode&);
  void SetTargetsEnabled(bool enabled);

  const SingleFurnitureDef* _config = nullptr;
  engine::Ref<PetsEnclosure> _enclosure;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// Placeholder templates of the bundled enclosures ("pet_enclosure_lvl_1_model",
// "pet_enclosure_lvl_2_model") and of the lion's enclosure figure ("lion_enclosure"). An
// enclosure is the build unit of the buildable naming it, its pen (fences and feeder as its
// built look, four adult and two baby spots) added; the unit's own aiming target on the root
// is the enclosure's main one. A name no buildable names gets no template; buildables that share
// a name share its template.
void InstallPetsEnclosureTemplates(engine::World& world, const IDefinitions& definitions);
// Whether the prefab name is a bundled enclosure's, whose template carries its pen.
bool IsPetsEnclosureModel(std::string_view prefabName);

}  // namespace cairn
