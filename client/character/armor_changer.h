#pragma once
// Worn armour on the character model: each armour slot (helmet, chest, hips, arms, boots) has a
// skinned renderer of its own, which takes the mesh of the piece's armour set for the rig's
// gender, re-bound bone by bone (by name) to the model's own skeleton. A slot is re-skinned only
// when its piece or the gender it was skinned for changed, so a gender switch re-skins every
// worn slot and equipping the same piece again only shows the slot.
//
//   ArmorChanger            the player's model: follows the logic's equipment, once a frame at
//                           most, with the body's mesh merge undone before and redone after
//   DeadPlayerArmorChanger  the corpse: the armour worn at death, each piece hidden once it has
//                           been taken from the corpse's storage
//   ArmorDestroyer          a broken piece plays its set's breaking effect at the slot's bones,
//                           then a replacement from the player's storage is put on
//
// A set that does not load or has no mesh for the slot logs "newSkin is null"; a bone the model
// lacks is logged too; either way the slot keeps its mesh. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class ArmorDef;
class GenderSwitcher;
enum class EquipType : std::uint8_t;
enum class Gender : std::int32_t;
struct EquipmentChangeEvent;
struct OnDeathRegistrationEvent;
struct SomethingBrokenEvent;
namespace effects {
class DestroyableEffect;
}
namespace engine {
class SkinnedMeshCombiner;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

class BaseArmorChanger : public engine::Behaviour {
 public:
  // The scene's values: the five slot renderers of the model.
  engine::Ref<engine::SkinnedMeshRenderer> _helmet, _chest, _hips, _arms, _boots;

  // The slots in the order they are refreshed: Helm, Boots, Plate, Braces, Pants.
  static const EquipType _usedKeys[5];

  // Shows the piece in its slot, or hides the slot for none. A slot that is not an armour slot
  // throws std::out_of_range.
  void Equip(EquipType equippedKey, const ArmorDef* armorDef);
  // Equips every slot again with what it shows; run at every gender switch.
  void UpdateCurrent();
  // Switches the five slot renderers off (a preview of the bare body).
  void DisableMeshes();

  // The piece a slot shows, none when empty.
  const ArmorDef* CurrentIn(EquipType key) const;
  engine::SkinnedMeshRenderer* SlotRenderer(EquipType key) const;

 protected:
  void Awake() override;
  // Called while waking, after the skeleton and the slot map are built.
  virtual void OnAwake() {}
  Gender CurrentGender() const;
  GenderSwitcher* Switcher() const;

 private:
  // Re-binds the set's mesh to the model's skeleton; false (logged) when it cannot.
  bool SwitchMeshes(engine::SkinnedMeshRenderer& skin, const engine::SkinnedMeshRenderer* newSkin);

  engine::Ref<GenderSwitcher> _genderSwitcher;
  std::map<std::string, engine::Ref<engine::Transform>, std::less<>> _transforms;
  std::map<EquipType, const ArmorDef*> _currentEquippedSet;
  // The gender each slot's mesh was skinned for.
  std::map<EquipType, Gender> _skinnedGender;
};

class ArmorChanger final : public BaseArmorChanger {
 public:
  void OnEquipmentChange(const EquipmentChangeEvent&) { _needChangeEquip = true; }
  void OnDeathRegistration(const OnDeathRegistrationEvent&);
  const Lifetime& GetLifetime() const { return _lifetime; }
  bool NeedsChange() const { return _needChangeEquip; }

 protected:
  void OnAwake() override;
  void Start() override { _needChangeEquip = true; }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Ref<engine::SkinnedMeshCombiner> _skinnedMeshCombiner;
  bool _needChangeEquip = false;
  std::function<void()> _preprocess = [] {};
  std::function<void()> _postprocess = [] {};
  bool _subscribed = false;
  bool _followsEquipment = false;
  Lifetime _lifetime;  // last: the bus sees the component gone before its parts
};

class DeadPlayerArmorChanger final : public BaseArmorChanger {
 public:
  // The corpse's set-up: the armour item hashes worn at death (none when not saved) and the
  // corpse's storage. Ids that are no armour are logged and left out.
  void Setup(const std::optional<std::vector<std::int32_t>>& equips, int deadInventoryId);
  const std::vector<const ArmorDef*>& Equips() const { return _equips; }

 protected:
  void Update() override;

 private:
  int _deadInventoryId = 0;
  std::vector<const ArmorDef*> _equips;
};

class ArmorDestroyer final : public engine::Behaviour {
 public:
  // Per slot the bones at which the breaking effect shows.
  struct ArmorBones {
    std::vector<engine::Ref<engine::Transform>> Helmet, Plate, Pants, Braces, Boots;
  };
  // The breaking effects of some armour sets: the small one for helmets, arms and boots, the
  // normal one for chests and hips.
  struct ArmorEffect {
    engine::Ref<effects::DestroyableEffect> SmallEffect;
    engine::Ref<effects::DestroyableEffect> NormalEffect;
    std::vector<std::string> ForSets;
  };

  // The scene's values.
  ArmorBones _armorBones;
  std::vector<ArmorEffect> _effects;

  void OnSomethingBroken(const SomethingBrokenEvent& e);
  void OnDeathRegistration(const OnDeathRegistrationEvent&);
  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void DestroyPart(EquipType type, const std::string& setId);

  bool _subscribed = false;
  bool _followsBreaks = false;
  Lifetime _lifetime;
};

}  // namespace cairn
