/*
 * Dresses a model by giving five body slots meshes from armour sets, rebound by bone name to the
 * model's own skeleton. Every change goes through Equip, which hides a slot or hands the set's
 * mesh to SwitchMeshes; Awake must have filled the bone map first. The player's changer raises a
 * flag and dresses in a later Update, while the corpse's dresses from saved hashes and then polls
 * its storage for pieces taken. Breaking a piece spawns effects at the slot's bones, and their end
 * may put a replacement on.
 */
#include "client/character/armor_changer.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "client/character/animation/animation_presets.h"
#include "client/character/animation/animation_switchers.h"
#include "client/character/effects/effect_objects.h"
#include "client/character/rendering/armor_set.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/equipment_events.h"
#include "logic/items/item_types.h"
#include "logic/survival/death_events.h"

namespace cairn {
namespace {

std::string SlotName(EquipType key) { return std::to_string(static_cast<int>(key)); }

}  // namespace

const EquipType BaseArmorChanger::_usedKeys[5] = {EquipType::Helm, EquipType::Boots, EquipType::Plate, EquipType::Braces,
                                                  EquipType::Pants};

void BaseArmorChanger::Awake() {
  _genderSwitcher = GetComponent<GenderSwitcher>();
  // The skeleton by name; of two alike-named transforms the later one counts.
  for (engine::Transform* transform : GetComponentsInChildren<engine::Transform>(true)) {
    _transforms[transform->GetGameObject().Name()] = transform;
  }
  // Null stands for a slot that has not been dressed yet, so its first real piece differs from the
  // record and gets its mesh loaded.
  for (EquipType key : _usedKeys) _currentEquippedSet[key] = nullptr;
  OnAwake();
  if (GenderSwitcher* gender = _genderSwitcher.Get()) {
    // The switcher keeps this handler, so it holds a handle that reads null once the changer is
    // gone, not a bare pointer.
    engine::Ref<BaseArmorChanger> self(this);
    gender->AddOnGenderSwitch([self] {
      if (BaseArmorChanger* changer = self.Get()) changer->UpdateCurrent();
    });
  }
}

GenderSwitcher* BaseArmorChanger::Switcher() const { return _genderSwitcher.Get(); }

Gender BaseArmorChanger::CurrentGender() const {
  const GenderSwitcher* gender = _genderSwitcher.Get();
  // A model without a gender switcher is dressed with the male meshes.
  return gender != nullptr ? gender->CurrentGender() : Gender::Male;
}

// Two failures are kept apart: null means the scene gave this slot no renderer, which callers
// handle, while a slot outside the five throws.
engine::SkinnedMeshRenderer* BaseArmorChanger::SlotRenderer(EquipType key) const {
  switch (key) {
    case EquipType::Helm: return _helmet.Get();
    case EquipType::Braces: return _arms.Get();
    case EquipType::Plate: return _chest.Get();
    case EquipType::Pants: return _hips.Get();
    case EquipType::Boots: return _boots.Get();
    default: break;
  }
  throw std::out_of_range("the armour changer has no slot " + SlotName(key));
}

const ArmorDef* BaseArmorChanger::CurrentIn(EquipType key) const {
  const auto found = _currentEquippedSet.find(key);
  return found == _currentEquippedSet.end() ? nullptr : found->second;
}

void BaseArmorChanger::Equip(EquipType equippedKey, const ArmorDef* armorDef) {
  engine::SkinnedMeshRenderer* skin = SlotRenderer(equippedKey);
  if (skin == nullptr) {
    GetWorld().Log().LogError("armour: the model " + GetGameObject().Name() + " has no renderer for slot " +
                              SlotName(equippedKey));
    return;
  }
  if (armorDef == nullptr) {
    skin->GetGameObject().SetActive(false);
    skin->SetEnabled(false);
    return;
  }
  skin->GetGameObject().SetActive(true);
  skin->SetEnabled(true);

  const Gender gender = CurrentGender();
  const auto skinned = _skinnedGender.find(equippedKey);
  // A mesh is loaded only when the piece or the gender differs from what the slot last took; a
  // slot with no entry counts as changed. For example, a chest skinned with plate A as male is
  // merely enabled by another Equip of A, but after a switch to female the same A loads the female
  // mesh.
  const bool genderChanged = skinned == _skinnedGender.end() || skinned->second != gender;
  if (genderChanged || armorDef != _currentEquippedSet[equippedKey]) {
    ArmorSet* set = ui::GameItemExtensions::LoadArmorSet(GetWorld(), *armorDef);
    const engine::SkinnedMeshRenderer* newSkin = set != nullptr ? set->Get(equippedKey, gender) : nullptr;
    SwitchMeshes(*skin, newSkin);
    _currentEquippedSet[equippedKey] = armorDef;
    _skinnedGender[equippedKey] = gender;
  }
}

// Works out the new bones, mesh and materials completely before touching the renderer, so each
// false return leaves it with what it had. The set's mesh refers to the set's bones, which do not
// move with this model, hence the translation by name.
bool BaseArmorChanger::SwitchMeshes(engine::SkinnedMeshRenderer& skin, const engine::SkinnedMeshRenderer* newSkin) {
  if (newSkin == nullptr) {
    GetWorld().Log().LogError("newSkin is null");
    return false;
  }
  const std::vector<engine::Transform*> setBones = newSkin->Bones();
  // The model's own bones, once per name, in the order the set's mesh first names them.
  std::vector<engine::Transform*> bones;
  std::map<std::string, int, std::less<>> indexOf;
  // Maps a bone's position in the set's list to its position in the shorter list built here. For
  // set bones Hips, Spine, Hips the new list is Hips, Spine and the map is 0, 1, 0, so a weight on
  // bone 2 ends up on bone 0.
  std::vector<int> remap(setBones.size(), 0);
  for (std::size_t i = 0; i < setBones.size(); ++i) {
    if (setBones[i] == nullptr) {
      GetWorld().Log().LogError("armour: the mesh of " + newSkin->GetGameObject().Name() + " has an empty bone " +
                                std::to_string(i));
      return false;
    }
    const std::string& name = setBones[i]->GetGameObject().Name();
    auto known = indexOf.find(name);
    if (known == indexOf.end()) {
      const auto own = _transforms.find(name);
      // A name can be in the map while its transform has since been destroyed, so both are tested.
      if (own == _transforms.end() || own->second.Get() == nullptr) {
        GetWorld().Log().LogError("armour: the model " + GetGameObject().Name() + " has no bone \"" + name +
                                  "\" for " + newSkin->GetGameObject().Name());
        return false;
      }
      known = indexOf.emplace(name, static_cast<int>(bones.size())).first;
      bones.push_back(own->second.Get());
    }
    remap[i] = known->second;
  }

  const std::shared_ptr<const engine::Mesh>& source = newSkin->SharedMesh();
  std::shared_ptr<engine::Mesh> mesh;
  if (source == nullptr) {
    mesh = std::make_shared<engine::Mesh>(newSkin->GetGameObject().Name(), engine::Bounds{});
  } else if (source->Points().empty()) {
    // With no points there are no weights to translate; name, bounds and vertex count are carried
    // over.
    mesh = std::make_shared<engine::Mesh>(source->Name(), source->LocalBounds(), source->VertexCount());
  } else {
    // This is a copy, because the set's mesh is shared: translating its indices in place would
    // spoil it for the next model that wears the piece.
    engine::MeshGeometry geometry = source->Geometry();
    for (engine::BoneWeight& weight : geometry.boneWeights) {
      for (int& index : weight.boneIndex) {
        if (index < 0 || static_cast<std::size_t>(index) >= remap.size()) {
          GetWorld().Log().LogError("armour: the mesh of " + newSkin->GetGameObject().Name() +
                                    " weighs a bone it does not have: " + std::to_string(index));
          return false;
        }
        index = remap[static_cast<std::size_t>(index)];
      }
    }
    mesh = std::make_shared<engine::Mesh>(source->Name(), std::move(geometry));
  }
  // Bones and mesh must change together, since the new weights index exactly this list.
  skin.SetBones(bones);
  skin.SetSharedMesh(std::move(mesh));
  skin.SetSharedMaterials(newSkin->SharedMaterials());
  return true;
}

// Called on a gender switch: the recorded pieces stay the same, but Equip sees the other gender
// and loads their meshes again.
void BaseArmorChanger::UpdateCurrent() {
  for (EquipType key : _usedKeys) Equip(key, _currentEquippedSet[key]);
}

// Only the renderers go off; the objects and the record of worn pieces stay, and the next Equip
// with a piece enables its slot again.
void BaseArmorChanger::DisableMeshes() {
  for (EquipType key : _usedKeys) {
    if (engine::SkinnedMeshRenderer* skin = SlotRenderer(key)) skin->SetEnabled(false);
  }
}

// ---- the player's model ----

void ArmorChanger::OnAwake() {
  _skinnedMeshCombiner = GetComponent<engine::SkinnedMeshCombiner>();
  if (!_skinnedMeshCombiner) return;
  engine::Ref<engine::SkinnedMeshCombiner> combiner = _skinnedMeshCombiner;
  // The slot renderers are changed only while the model is uncombined, so Update runs this before
  // dressing and the counterpart below after it. Each tests the state first and does nothing when
  // it is already as wanted.
  _preprocess = [combiner] {
    if (engine::SkinnedMeshCombiner* c = combiner.Get(); c != nullptr && c->IsCombined()) c->UndoCombineMeshes();
  };
  _postprocess = [combiner] {
    if (engine::SkinnedMeshCombiner* c = combiner.Get(); c != nullptr && !c->IsCombined()) c->CombineMeshes();
  };
  if (GenderSwitcher* gender = Switcher()) {
    engine::Ref<ArmorChanger> self(this);
    gender->AddOnGenderSwitch([self] {
      if (ArmorChanger* changer = self.Get()) changer->_needChangeEquip = true;
    });
  }
}

void ArmorChanger::OnEnable() {
  // Raised before the event manager is looked up, so the model is dressed even when there is none
  // to subscribe to.
  _needChangeEquip = true;
  InGameEventManager* events = ui::hud::Events(GetWorld());
  if (events == nullptr) return;
  events->SubscribeTo(BindEventHandler<&ArmorChanger::OnEquipmentChange>(this));
  events->SubscribeTo(BindEventHandler<&ArmorChanger::OnDeathRegistration>(this));
  _subscribed = true;
  _followsEquipment = true;
}

void ArmorChanger::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  InGameEventManager* events = ui::hud::Events(GetWorld());
  if (events == nullptr) return;
  // The equipment subscription may already have ended at death, so it has its own flag; the death
  // subscription lasts until here.
  if (_followsEquipment) events->UnSubscribeTo(BindEventHandler<&ArmorChanger::OnEquipmentChange>(this));
  events->UnSubscribeTo(BindEventHandler<&ArmorChanger::OnDeathRegistration>(this));
  _followsEquipment = false;
}

void ArmorChanger::OnDeathRegistration(const OnDeathRegistrationEvent&) {
  // The dead character keeps the armour it died in while the items move into the corpse.
  if (!_followsEquipment) return;
  _followsEquipment = false;
  if (InGameEventManager* events = ui::hud::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&ArmorChanger::OnEquipmentChange>(this));
  }
}

void ArmorChanger::Update() {
  if (!_needChangeEquip) return;
  Commands* commands = ui::hud::Facade(GetWorld());
  // The flag stays up, so dressing is tried again each frame until the facade is there.
  if (commands == nullptr) return;
  _preprocess();
  const List<const ArmorDef*> worn = MemberOf<EquipmentModuleCmd>(*commands)->GetAllEquippedArmor();
  for (EquipType key : _usedKeys) {
    // A slot for which no worn piece is found passes null on and is hidden. Should two pieces
    // claim one slot, the first in the list wins.
    const ArmorDef* piece = nullptr;
    for (const ArmorDef* armor : worn) {
      if (armor != nullptr && armor->EquipType == key) {
        piece = armor;
        break;
      }
    }
    Equip(key, piece);
  }
  _postprocess();
  _needChangeEquip = false;
}

// ---- the corpse ----

void DeadPlayerArmorChanger::Setup(const std::optional<std::vector<std::int32_t>>& equips, int deadInventoryId) {
  _deadInventoryId = deadInventoryId;
  _equips.clear();
  // Without a saved list the slots are left as they are; an empty list does the same, as nothing
  // is put on.
  if (!equips) return;
  const IDefinitions* definitions = ui::hud::Definitions(GetWorld());
  for (std::int32_t hash : *equips) {
    const ArmorDef* armor = nullptr;
    if (definitions == nullptr || !definitions->TryGetValue(hash, armor)) {
      GetWorld().Log().LogError("corpse armour: the armour " + std::to_string(hash) + " worn at death is unknown");
      // One unknown hash costs only its own piece; the rest are still put on.
      continue;
    }
    _equips.push_back(armor);
    Equip(armor->EquipType, armor);
  }
}

void DeadPlayerArmorChanger::Update() {
  if (_equips.empty()) return;
  Commands* commands = ui::hud::Facade(GetWorld());
  // A storage that does not exist tells nothing about what was taken, so the pieces stay on until
  // it can be asked.
  if (commands == nullptr || !MemberOf<StoragesModuleCmd>(*commands)->Contains(_deadInventoryId)) return;
  // Runs backwards because erasing shifts only later entries, which are done already: with three
  // pieces, erasing index 1 moves index 2 down and the loop goes on to 0. The test comes before
  // the decrement, so the unsigned index is never used below zero.
  for (std::size_t i = _equips.size(); i-- > 0;) {
    const ArmorDef* armor = _equips[i];
    if (MemberOf<StoragesModuleCmd>(*commands)->Count(_deadInventoryId, armor->Id) != 0) continue;
    _equips.erase(_equips.begin() + static_cast<std::ptrdiff_t>(i));
    Equip(armor->EquipType, nullptr);
  }
}

// ---- breaking ----

void ArmorDestroyer::OnEnable() {
  InGameEventManager* events = ui::hud::Events(GetWorld());
  if (events == nullptr) return;
  events->SubscribeTo(BindEventHandler<&ArmorDestroyer::OnSomethingBroken>(this));
  events->SubscribeTo(BindEventHandler<&ArmorDestroyer::OnDeathRegistration>(this));
  _subscribed = true;
  // Tracks the break subscription alone, which a death ends early, while the other flag covers the
  // pair.
  _followsBreaks = true;
}

void ArmorDestroyer::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  InGameEventManager* events = ui::hud::Events(GetWorld());
  if (events == nullptr) return;
  if (_followsBreaks) events->UnSubscribeTo(BindEventHandler<&ArmorDestroyer::OnSomethingBroken>(this));
  events->UnSubscribeTo(BindEventHandler<&ArmorDestroyer::OnDeathRegistration>(this));
  _followsBreaks = false;
}

void ArmorDestroyer::OnDeathRegistration(const OnDeathRegistrationEvent&) {
  if (!_followsBreaks) return;
  _followsBreaks = false;
  if (InGameEventManager* events = ui::hud::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&ArmorDestroyer::OnSomethingBroken>(this));
  }
}

void ArmorDestroyer::OnSomethingBroken(const SomethingBrokenEvent& e) {
  // Breaks of anything but the five armour slots are ignored here, before the lookup that would
  // log them as no armour.
  switch (e.EquipType) {
    case EquipType::Helm:
    case EquipType::Boots:
    case EquipType::Plate:
    case EquipType::Braces:
    case EquipType::Pants: break;
    default: return;
  }
  const IDefinitions* definitions = ui::hud::Definitions(GetWorld());
  const ArmorDef* armor = nullptr;
  if (definitions == nullptr || !definitions->TryGetValue(std::string_view(e.ID), armor)) {
    GetWorld().Log().LogError("armour: the broken piece \"" + e.ID + "\" is no armour");
    return;
  }
  DestroyPart(e.EquipType, armor->SetId);
}

// The first effect entry that lists the set is used; a set that no entry lists breaks without an
// effect, and then no replacement is tried from here either.
void ArmorDestroyer::DestroyPart(EquipType type, const std::string& setId) {
  const ArmorEffect* entry = nullptr;
  for (const ArmorEffect& effect : _effects) {
    for (const std::string& set : effect.ForSets) {
      if (set == setId) {
        entry = &effect;
        break;
      }
    }
    if (entry != nullptr) break;
  }
  if (entry == nullptr) return;
  // Helmet, braces and boots use the small effect; plate and pants use the normal one.
  const bool small = type == EquipType::Helm || type == EquipType::Braces || type == EquipType::Boots;
  effects::DestroyableEffect* effect = (small ? entry->SmallEffect : entry->NormalEffect).Get();
  if (effect == nullptr) return;
  const std::vector<engine::Ref<engine::Transform>>* bones = nullptr;
  switch (type) {
    case EquipType::Helm: bones = &_armorBones.Helmet; break;
    case EquipType::Plate: bones = &_armorBones.Plate; break;
    case EquipType::Pants: bones = &_armorBones.Pants; break;
    case EquipType::Braces: bones = &_armorBones.Braces; break;
    default: bones = &_armorBones.Boots; break;
  }
  // Each bone gets its own copy, but only the last one made is listened to, so a pair of boots
  // with two bones leads to one try at a replacement, not two.
  effects::DestroyableEffect* last = nullptr;
  for (const engine::Ref<engine::Transform>& handle : *bones) {
    engine::Transform* bone = handle.Get();
    if (bone == nullptr) continue;
    engine::GameObject& copy = GetWorld().Instantiate(effect->GetGameObject(), bone->Position(), bone->Rotation());
    last = copy.GetComponent<effects::DestroyableEffect>();
  }
  if (last == nullptr) return;
  engine::Ref<ArmorDestroyer> self(this);
  last->Finished.Add([self, type] {
    ArmorDestroyer* destroyer = self.Get();
    if (destroyer == nullptr) return;
    Commands* commands = ui::hud::Facade(destroyer->GetWorld());
    if (commands == nullptr) return;
    // The slot is asked again when the effect ends, because a piece may have been put on while it
    // played; that piece is kept.
    if (MemberOf<EquipmentModuleCmd>(*commands)->GetEquippedArmorDef(type) == nullptr) {
      MemberOf<EquipmentModuleCmd>(*commands).TryEquipArmorFromPlayerStorage(type);
    }
  });
}

}  // namespace cairn
