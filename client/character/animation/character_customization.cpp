/*
 * Dresses a character rig in its chosen looks: the player in the world, a preview or a corpse. A
 * controller takes a slot's option id from the game logic, or from the looks saved at death,
 * resolves it through Find, and offers the option to the rig's customizers that accept the slot.
 * The mesh customizers swap and tint hair and beard models, and the skin customizer paints the
 * skin materials. Visibility takes a path of its own, from equipment and gender to the hair and
 * beard parts.
 */
#include "client/character/animation/character_customization.h"

#include <string>
#include <utility>

#include "client/character/animation/animation_switchers.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/render/material.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/renderer.h"
#include "engine/resources/asset.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/item_types.h"
#include "logic/survival/customization_module.h"
#include "logic/survival/death_events.h"

namespace cairn {
namespace {

using Items = ui::GameItemExtensions;

std::string TypeName(CustomizationType type) { return std::to_string(static_cast<int>(type)); }

GenderSwitcher* GenderSwitcherOf(const engine::Behaviour& rig) { return rig.GetComponentInChildren<GenderSwitcher>(true); }

// A model made for the corpse or a preview: its game switcher off, its own family's on.
template <class Family>
void FollowOwnRig(engine::GameObject* model) {
  if (model == nullptr) return;
  if (auto* game = model->GetComponentInChildren<DependentGameAnimationSwitcher>(true)) game->SetEnabled(false);
  if (auto* own = model->GetComponentInChildren<Family>(true)) own->SetEnabled(true);
}

}  // namespace

int CustomizationHelper::Color() {
  // The function-local static looks the id up on the first call and keeps it, so the lookup is
  // neither run at static initialisation nor repeated for each paint.
  static const int id = engine::ShaderPropertyId("_color");
  return id;
}
int CustomizationHelper::PlayerTattooTexture() {
  static const int id = engine::ShaderPropertyId("_playerTattooTexture");
  return id;
}
int CustomizationHelper::PlayerTattooColor() {
  static const int id = engine::ShaderPropertyId("_playerTattooColor");
  return id;
}

// ---- the base controller ----

void BaseCustomizationController::Awake() {
  // Clearing first keeps a second Awake from listing a part twice. The lists hold handles, so a
  // part that is gone later reads as null and the loops below skip it.
  _customizers.clear();
  _visibility.clear();
  for (ICustomizer* customizer : GetComponentsInChildren<ICustomizer>(true)) _customizers.emplace_back(customizer);
  for (ICustomizationVisibility* handler : GetComponentsInChildren<ICustomizationVisibility>(true)) {
    _visibility.emplace_back(handler);
  }
  if (Commands* commands = Facade()) {
    for (const auto& entry : MemberOf<CustomizationModuleCmd>(*commands)->GetAll())
      _all.emplace(entry.Key, entry.Value);
  }
}

Commands* BaseCustomizationController::Facade() const { return ui::hud::Facade(GetWorld()); }

// Returns null for an id that is not among the options, which the callers have to check. The
// refill is tried only while the map is empty.
const Customization* BaseCustomizationController::Find(const std::string& id) {
  if (_all.empty()) {
    // Woken before the game core was ready: the options are there now.
    if (Commands* commands = Facade()) {
      for (const auto& entry : MemberOf<CustomizationModuleCmd>(*commands)->GetAll())
        _all.emplace(entry.Key, entry.Value);
    }
  }
  const auto found = _all.find(id);
  return found == _all.end() ? nullptr : found->second;
}

// One slot can reach several parts: HairBeardColor is accepted by the hair and the beard
// customizer alike, so a single call tints both.
void BaseCustomizationController::Customize(CustomizationType type, const Customization& value) {
  for (const engine::Ref<ICustomizer>& handle : _customizers) {
    ICustomizer* customizer = handle.Get();
    if (customizer != nullptr && customizer->CanCustomize(type)) customizer->Customize(type, value);
  }
}

// Reads the slot's current choice from the logic and applies it. False means that a pass over the
// slots should stop: no game core, no entry for the slot, or an unknown id. True covers both an
// applied option and an empty choice.
bool BaseCustomizationController::Customize(CustomizationType type) {
  Commands* commands = Facade();
  if (commands == nullptr) return false;
  std::string id;
  if (!MemberOf<CustomizationModuleCmd>(*commands)->GetCustomizationState().TryGetValue(type, id)) {
    GetWorld().Log().LogError("customization: the logic holds no choice of slot " + TypeName(type));
    return false;
  }
  // A new game leaves slots it has no preset for (the tattoo and its colour) empty: nothing
  // chosen, so the rig keeps its own look there and the later slots still apply.
  if (id.empty()) return true;
  const Customization* value = Find(id);
  if (value == nullptr) {
    GetWorld().Log().LogError("customization: the choice \"" + id + "\" of slot " + TypeName(type) +
                              " is not among the options");
    return false;
  }
  Customize(type, *value);
  return true;
}

// Applies the slots in the order of CustomizationKeys and stops at the first false, so the slots
// after a failing one keep the look they had and a pass logs at most one error of its own.
void BaseCustomizationController::UpdateCustomization() {
  for (CustomizationType type : CustomizationModule::CustomizationKeys) {
    if (!Customize(type)) return;
  }
}

void BaseCustomizationController::UpdateVisibility(CustomizationType type, bool isVisible) {
  for (const engine::Ref<ICustomizationVisibility>& handle : _visibility) {
    ICustomizationVisibility* handler = handle.Get();
    if (handler == nullptr || !handler->CanSetIsVisible(type)) continue;
    bool value = isVisible;
    // A beard shows only if both the request and the gender allow it: with isVisible true, a
    // female rig's handler gets false and a male rig's gets true. Without a GenderSwitcher the
    // error is logged and the request stands.
    if (type == CustomizationType::Beard) {
      GenderSwitcher* gender = GenderSwitcherOf(*this);
      if (gender == nullptr) {
        GetWorld().Log().LogError("customization: the rig " + GetGameObject().Name() + " has a beard but no gender switcher");
      } else if (gender->CurrentGender() == Gender::Female) {
        value = false;
      }
    }
    handler->SetIsVisible(type, value);
  }
}

void BaseCustomizationController::UpdateVisibility() {
  Commands* commands = Facade();
  if (commands == nullptr) return;
  UpdateVisibility(CustomizationType::Hair, MemberOf<CustomizationModuleCmd>(*commands)->IsHairVisible());
  UpdateVisibility(CustomizationType::Beard, MemberOf<CustomizationModuleCmd>(*commands)->IsBeardVisible());
}

// ---- the player in the world ----

void GameCustomizationController::Subscribe(bool subscribe) {
  InGameEventManager* events = ui::hud::Events(GetWorld());
  if (events == nullptr) return;
  if (subscribe) {
    events->SubscribeTo(BindEventHandler<&GameCustomizationController::OnDeathRegistration>(this));
    events->SubscribeTo(BindEventHandler<&GameCustomizationController::OnEquipmentChange>(this));
    events->SubscribeTo(BindEventHandler<&GameCustomizationController::OnSetCustomizationValue>(this));
    events->SubscribeTo(BindEventHandler<&GameCustomizationController::OnChangeGender>(this));
    _subscribed = true;
    // Kept apart from _subscribed because death ends the equipment subscription alone. The flag
    // lets the removal below skip a handler that OnDeathRegistration has already taken off.
    _followsEquipment = true;
    return;
  }
  events->UnSubscribeTo(BindEventHandler<&GameCustomizationController::OnDeathRegistration>(this));
  if (_followsEquipment) events->UnSubscribeTo(BindEventHandler<&GameCustomizationController::OnEquipmentChange>(this));
  events->UnSubscribeTo(BindEventHandler<&GameCustomizationController::OnSetCustomizationValue>(this));
  events->UnSubscribeTo(BindEventHandler<&GameCustomizationController::OnChangeGender>(this));
  _subscribed = false;
  _followsEquipment = false;
}

// Visibility is set before the looks because CustomizeMesh activates a model according to the
// remembered visibility, so hair that equipment hides comes in hidden.
void GameCustomizationController::OnEnable() {
  Subscribe(true);
  UpdateVisibility();
  UpdateCustomization();
  SetGender();
}

void GameCustomizationController::Start() { StartRoutine(StartLater()); }

// Repeats the pass a frame after Start. Gender comes first here, since UpdateVisibility asks the
// GenderSwitcher when it decides on the beard.
async::Task<void> GameCustomizationController::StartLater() {
  co_await WaitNextFrame();
  SetGender();
  UpdateVisibility();
  UpdateCustomization();
}

void GameCustomizationController::OnDisable() {
  if (_subscribed) Subscribe(false);
}

// A GetGender() of 2 selects Female; any other value, 0 and 1 included, selects Male. Without a
// game core or a GenderSwitcher the gender stays as it is.
void GameCustomizationController::SetGender() {
  Commands* commands = Facade();
  GenderSwitcher* gender = GenderSwitcherOf(*this);
  if (commands == nullptr || gender == nullptr) return;
  gender->SetGender(MemberOf<CustomizationModuleCmd>(*commands)->GetGender() == 2 ? Gender::Female : Gender::Male);
}

void GameCustomizationController::OnChangeGender(const ChangeGenderEvent&) {
  SetGender();
  UpdateCustomization();
  UpdateVisibility();
}

// Only the slot is taken from the event; the value is read back from the logic. The result can be
// ignored, as there are no later slots to hold back.
void GameCustomizationController::OnSetCustomizationValue(const SetCustomizationValueEvent& e) {
  Customize(e.CustomizationType);
}

// Acts once: a second death event finds the flag down and returns. The next successful
// Subscribe(true) follows the equipment again.
void GameCustomizationController::OnDeathRegistration(const OnDeathRegistrationEvent&) {
  // The living model keeps its look while the equipment moves to the corpse.
  if (!_followsEquipment) return;
  _followsEquipment = false;
  if (InGameEventManager* events = ui::hud::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&GameCustomizationController::OnEquipmentChange>(this));
  }
}

// ---- the previews ----

void ViewCustomizationController::OnEnable() {
  if (InGameEventManager* events = ui::hud::Events(GetWorld())) {
    events->SubscribeTo(BindEventHandler<&ViewCustomizationController::OnSetCustomizationValue>(this));
    _subscribed = true;
  }
  UpdateCustomization();
}

void ViewCustomizationController::Start() { StartRoutine(StartLater()); }

// Applies the looks again after a frame, then the visibility, which OnEnable leaves out. The
// preview sets no gender itself; it listens to the switcher and decides on the beard anew at each
// switch.
async::Task<void> ViewCustomizationController::StartLater() {
  co_await WaitNextFrame();
  UpdateCustomization();
  UpdateVisibility();
  if (GenderSwitcher* gender = GenderSwitcherOf(*this)) {
    // The listener captures a handle instead of this, so a call that comes after the view is gone
    // finds null and does nothing.
    engine::Ref<ViewCustomizationController> self(this);
    gender->AddOnGenderSwitch([self] {
      if (ViewCustomizationController* view = self.Get()) view->UpdateVisibility();
    });
  }
}

void ViewCustomizationController::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  if (InGameEventManager* events = ui::hud::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&ViewCustomizationController::OnSetCustomizationValue>(this));
  }
}

void ViewCustomizationController::OnSetCustomizationValue(const SetCustomizationValueEvent& e) {
  Customize(e.CustomizationType);
}

// ---- the corpse ----

void DeadPlayerCustomizationController::Setup(const std::optional<std::vector<std::int32_t>>& equips,
                                              int deadInventoryId,
                                              const std::optional<std::map<CustomizationType, std::string>>& customization) {
  // Without saved looks the controller switches itself off and leaves _isSetUp as it was. An
  // absent equips is different: it gives an empty armour list, and the looks are still applied.
  if (!customization) {
    SetEnabled(false);
    return;
  }
  _deadInventoryId = deadInventoryId;
  _equips.clear();
  if (equips) {
    const IDefinitions* definitions = ui::hud::Definitions(GetWorld());
    for (std::int32_t hash : *equips) {
      const ArmorDef* armor = nullptr;
      if (definitions != nullptr && definitions->TryGetValue(hash, armor)) {
        _equips.push_back(armor);
      } else {
        GetWorld().Log().LogError("corpse looks: the armour " + std::to_string(hash) + " worn at death is unknown");
      }
    }
  }
  _customization = *customization;
  _isSetUp = true;
  RefreshVisibility();
  RefreshCustomization();
}

// Also false without a game core, so a true result tells the caller that Facade() can be
// dereferenced, as Update does.
bool DeadPlayerCustomizationController::StorageExists() {
  Commands* commands = Facade();
  return commands != nullptr && MemberOf<StoragesModuleCmd>(*commands)->Contains(_deadInventoryId);
}

void DeadPlayerCustomizationController::Start() { StartRoutine(StartLater()); }

async::Task<void> DeadPlayerCustomizationController::StartLater() {
  co_await WaitNextFrame();
  if (_isSetUp && StorageExists()) {
    RefreshVisibility();
    RefreshCustomization();
  }
}

void DeadPlayerCustomizationController::Update() {
  if (_equips.empty() || !StorageExists()) return;
  Commands& commands = *Facade();
  bool removed = false;
  // Runs from the last index down so that erasing does not move an entry still to be visited: with
  // three entries i takes 2, 1, 0, and erasing at 1 shifts only the one already checked. Testing
  // before the decrement keeps the unsigned index from being used below zero.
  for (std::size_t i = _equips.size(); i-- > 0;) {
    if (MemberOf<StoragesModuleCmd>(commands)->Count(_deadInventoryId, _equips[i]->Id) == 0) {
      _equips.erase(_equips.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  // Armour leaving the corpse can bare hair or beard but changes no chosen look, so visibility
  // alone is refreshed, and only after a removal.
  if (removed) RefreshVisibility();
}

// A helmet hides hair and beard without asking further. Otherwise CustomizationModule decides from
// the armour that is left, an empty list included.
void DeadPlayerCustomizationController::RefreshVisibility() {
  bool helmet = false;
  for (const ArmorDef* armor : _equips) helmet = helmet || armor->EquipType == EquipType::Helm;
  if (helmet) {
    UpdateVisibility(CustomizationType::Hair, false);
    UpdateVisibility(CustomizationType::Beard, false);
    return;
  }
  UpdateVisibility(CustomizationType::Hair, CustomizationModule::IsHairVisibleInEquip(_equips));
  UpdateVisibility(CustomizationType::Beard, CustomizationModule::IsBeardVisibleInEquip(_equips));
}

// Works from the looks saved by Setup, not from the logic's current choices. A missing or empty
// slot is skipped and the next ones still apply, but an id that is not among the options ends the
// pass.
void DeadPlayerCustomizationController::RefreshCustomization() {
  for (CustomizationType type : CustomizationModule::CustomizationKeys) {
    const auto saved = _customization.find(type);
    if (saved == _customization.end() || saved->second.empty()) continue;
    const Customization* value = Find(saved->second);
    if (value == nullptr) {
      GetWorld().Log().LogError("corpse looks: the choice \"" + saved->second + "\" of slot " + TypeName(type) +
                                " is not among the options");
      return;
    }
    Customize(type, *value);
  }
}

// ---- the mesh customizers ----

void BaseMeshCustomizer::Awake() { _skinnedMeshCombiner = GetComponent<engine::SkinnedMeshCombiner>(); }

// Swaps in the model of the given option. Models already made stay inactive in _cache under the
// option's id, so going to another style and back reuses the first model.
void BaseMeshCustomizer::CustomizeMesh(const Customization& value) {
  if (engine::GameObject* current = _current.Get()) current->SetActive(false);
  // Both are dropped before the early returns, so an option that yields no model leaves no stale
  // model or material for SetIsVisible or CustomizeColor to act on.
  _current.Reset();
  _material.reset();

  auto cached = _cache.find(value.Id);
  if (cached == _cache.end()) {
    engine::GameObject* model = nullptr;
    // An option that is not a prefab leaves model null. The null is cached as well, so that id is
    // not tried again.
    if (const auto* prefab = dynamic_cast<const CustomizationPrefab*>(&value)) {
      model = Items::CreateCustomizationModel(GetWorld(), *prefab, _root.Get(), _skinnedMeshCombiner.Get());
    }
    cached = _cache.emplace(value.Id, engine::Ref<engine::GameObject>(model)).first;
  }
  engine::GameObject* model = cached->second.Get();
  if (model == nullptr) return;

  _current = model;
  model->SetActive(_isVisible);
  engine::Renderer* renderer = model->GetComponentInChildren<engine::Renderer>(true);
  if (renderer == nullptr) return;
  _material = renderer->GetMaterial();
  if (!_material) return;
  // Until a colour is chosen, the first model's own colour is adopted and carried on: if a brown
  // model is followed by another, that one is painted brown too. CustomizeColor replaces the
  // adopted colour.
  if (!_color) _color = _material->GetColor(CustomizationHelper::Color());
  _material->SetColor(CustomizationHelper::Color(), *_color);
}

// The colour is remembered even when there is no material yet, and CustomizeMesh puts it on the
// next model. An option that is not a colour gives zero in all four channels.
void BaseMeshCustomizer::CustomizeColor(const Customization& value) {
  const auto* colour = dynamic_cast<const CustomizationColor*>(&value);
  _color = colour != nullptr ? Items::GetColor(*colour) : engine::Color{0, 0, 0, 0};
  if (_material) _material->SetColor(CustomizationHelper::Color(), *_color);
}

void BaseMeshCustomizer::SetIsVisible(bool isVisible) {
  if (isVisible == _isVisible) return;
  if (engine::GameObject* current = _current.Get()) current->SetActive(isVisible);
  _isVisible = isVisible;
}

bool HairCustomizer::CanCustomize(CustomizationType type) const {
  return type == CustomizationType::Hair || type == CustomizationType::HairBeardColor;
}
bool HairCustomizer::CanSetIsVisible(CustomizationType type) const { return type == CustomizationType::Hair; }
void HairCustomizer::SetIsVisible(CustomizationType type, bool isVisible) {
  if (type == CustomizationType::Hair) BaseMeshCustomizer::SetIsVisible(isVisible);
}
void HairCustomizer::Customize(CustomizationType type, const Customization& value) {
  if (type == CustomizationType::HairBeardColor) CustomizeColor(value);
  if (type == CustomizationType::Hair) CustomizeMesh(value);
}

bool BeardCustomizer::CanCustomize(CustomizationType type) const {
  return type == CustomizationType::Beard || type == CustomizationType::HairBeardColor;
}
bool BeardCustomizer::CanSetIsVisible(CustomizationType type) const { return type == CustomizationType::Beard; }
void BeardCustomizer::SetIsVisible(CustomizationType type, bool isVisible) {
  if (type == CustomizationType::Beard) BaseMeshCustomizer::SetIsVisible(isVisible);
}
void BeardCustomizer::Customize(CustomizationType type, const Customization& value) {
  if (type == CustomizationType::HairBeardColor) CustomizeColor(value);
  if (type == CustomizationType::Beard) CustomizeMesh(value);
}

// The switchers are set after the base call because that call puts the new model into Current(). A
// colour change keeps the model, so it is left out.
void DeadPlayerHairCustomizer::Customize(CustomizationType type, const Customization& value) {
  HairCustomizer::Customize(type, value);
  if (type == CustomizationType::Hair) FollowOwnRig<DependentDeadPlayerAnimationSwitcher>(Current());
}
void ViewHairCustomizer::Customize(CustomizationType type, const Customization& value) {
  HairCustomizer::Customize(type, value);
  if (type == CustomizationType::Hair) FollowOwnRig<DependentInventoryCharacterAnimationSwitcher>(Current());
}
void DeadPlayerBeardCustomizer::Customize(CustomizationType type, const Customization& value) {
  BeardCustomizer::Customize(type, value);
  if (type == CustomizationType::Beard) FollowOwnRig<DependentDeadPlayerAnimationSwitcher>(Current());
}
void ViewBeardCustomizer::Customize(CustomizationType type, const Customization& value) {
  BeardCustomizer::Customize(type, value);
  if (type == CustomizationType::Beard) FollowOwnRig<DependentInventoryCharacterAnimationSwitcher>(Current());
}

// ---- the skin ----

bool SkinCustomizer::CanCustomize(CustomizationType type) const {
  return type == CustomizationType::SkinColor || type == CustomizationType::TattooColor ||
         type == CustomizationType::Tattoo;
}

// Gathers the materials once, at the first customization; meshes added to the lists after that are
// not picked up.
void SkinCustomizer::CollectMaterials() {
  if (_collected) return;
  _collected = true;
  const auto collect = [](const std::vector<engine::Ref<engine::SkinnedMeshRenderer>>& meshes,
                          std::vector<std::shared_ptr<engine::Material>>& into) {
    for (const engine::Ref<engine::SkinnedMeshRenderer>& mesh : meshes) {
      if (engine::SkinnedMeshRenderer* renderer = mesh.Get()) {
        // Null materials are left out, so the painting code can dereference each entry without a
        // test.
        if (std::shared_ptr<engine::Material> own = renderer->GetMaterial()) into.push_back(std::move(own));
      }
    }
  };
  collect(_skinMeshesMale, _skinMaterialsMale);
  collect(_skinMeshesFemale, _skinMaterialsFemale);
}

void SkinCustomizer::Customize(CustomizationType type, const Customization& value) {
  CollectMaterials();
  const auto colourOf = [&value] {
    const auto* colour = dynamic_cast<const CustomizationColor*>(&value);
    return colour != nullptr ? Items::GetColor(*colour) : engine::Color{0, 0, 0, 0};
  };
  // Colours go to the male and the female materials alike, so a later change of gender needs no
  // repainting.
  const auto each = [this](const auto& paint) {
    for (const auto& material : _skinMaterialsMale) paint(*material);
    for (const auto& material : _skinMaterialsFemale) paint(*material);
  };
  switch (type) {
    case CustomizationType::SkinColor: {
      _skinColor = colourOf();
      each([this](engine::Material& m) { m.SetColor(CustomizationHelper::Color(), *_skinColor); });
      return;
    }
    case CustomizationType::TattooColor: {
      _tattooColor = colourOf();
      each([this](engine::Material& m) { m.SetColor(CustomizationHelper::PlayerTattooColor(), *_tattooColor); });
      return;
    }
    // The tattoo differs by gender, so each list gets the texture looked up for its own. The
    // keyword goes on together with a texture; without one, as for an option that is not a
    // CustomizationTexture, it goes off and the texture property is left untouched.
    case CustomizationType::Tattoo: {
      const auto* texture = dynamic_cast<const CustomizationTexture*>(&value);
      const auto paint = [](std::vector<std::shared_ptr<engine::Material>>& materials,
                            const std::shared_ptr<engine::Texture2D>& tattoo) {
        for (const auto& material : materials) {
          if (tattoo) {
            material->EnableKeyword(CustomizationHelper::kBodyKeyword);
            material->SetTexture(CustomizationHelper::PlayerTattooTexture(), tattoo);
          } else {
            material->DisableKeyword(CustomizationHelper::kBodyKeyword);
          }
        }
      };
      engine::World& world = GetWorld();
      paint(_skinMaterialsMale, texture != nullptr ? Items::GetTexture(world, *texture, Gender::Male) : nullptr);
      paint(_skinMaterialsFemale, texture != nullptr ? Items::GetTexture(world, *texture, Gender::Female) : nullptr);
      return;
    }
    default: return;
  }
}

}  // namespace cairn
