/*
 * Shows the player's stored pets as figures in a pen and opens the pen's windows on use.
 * PetsEnclosure reads the pets from the logic and fills its spots from a pool of figures, again
 * after each storage or stage event. EnclosureInitializer wires the two aiming targets once the
 * furniture is built and keeps them off during build mode. The templates at the end assemble both
 * components on a build unit, with the targets off until Initialize runs.
 */
#include "client/world/building/pets_enclosure.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "client/core/core_reach.h"
#include "client/ai/bot/bot_ai.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/pet_controller.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/building/build_manager.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/building_templates.h"
#include "client/world/building/foundation_region.h"
#include "client/world/objects/island_object.h"
#include "client/world/objects/island_object_templates.h"
#include "client/world/objects/usable_interactions.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/app/application.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/pets/pet_defs.h"
#include "logic/pets/pets_module.h"
#include "logic/pets/pets_state.h"

namespace cairn {

// ---- windows ----

bool ShowEnclosureWindow(engine::World& world, std::string_view windowName) {
  return ui::OpenWindowByKey(world, windowName, "the pets' enclosure");
}

// ---- PetsEnclosure ----

PetsEnclosure::PetsEnclosure(const PetsEnclosure& original)
    : engine::Behaviour(original),
      _adultPetsPoints(original._adultPetsPoints),
      _babyPetsPoints(original._babyPetsPoints),
      _soundType(original._soundType) {}

void PetsEnclosure::Setup() {
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr) return;
  const auto& pets = MemberOf<PetsModuleCmd>(*commands);
  // Only pets in the main and guard storages are shown.
  const List<int32_t> ids = pets->GetPetsStoragesInfoProvider().GetPetsIdsInStorages(
      List<PetStorageType>{PetStorageType::Main, PetStorageType::Guard});
  // These point at the logic's own states and are used only within this call.
  std::vector<const PetState*> adults;
  std::vector<const PetState*> babies;
  for (int32_t id : ids) {
    // Once both kinds fill their spots the rest are not looked at.
    if (adults.size() >= _adultPetsPoints.size() && babies.size() >= _babyPetsPoints.size()) break;
    // An id without a state is skipped and takes no spot. With 4 adult and 2 baby spots, five
    // adults and no baby are all collected, since the baby spots never fill; the fifth adult gets
    // no figure.
    const PetState* state = pets->GetPetState(id);
    if (state == nullptr) continue;
    (state->Stage == PetStage::Adult ? adults : babies).push_back(state);
  }
  const auto fill = [this](const std::vector<engine::Ref<engine::Transform>>& points,
                           const std::vector<const PetState*>& shown) {
    for (size_t i = 0; i < points.size(); ++i) {
      engine::Transform* point = points[i].Get();
      if (point == nullptr) continue;
      // Hiding a figure is also what gives it back to the pool, as GetPet reuses those switched
      // off. It has to happen before SetupPet, or the spot's own figure could not be taken again.
      for (size_t c = 0; c < point->ChildCount(); ++c) point->GetChild(c).GetGameObject().SetActive(false);
      if (i < shown.size()) SetupPet(*shown[i], *point);
    }
  };
  fill(_adultPetsPoints, adults);
  fill(_babyPetsPoints, babies);
  // These count the pets collected, not the figures made, so a pet without a figure still starts
  // the sound.
  TryPlayIdleSound(static_cast<int32_t>(adults.size()), static_cast<int32_t>(babies.size()));
}

void PetsEnclosure::SetupPet(const PetState& state, engine::Transform& point) {
  engine::GameObject* pet = GetPet(state);
  if (pet == nullptr) return;
  // A reused figure may still hang on another spot. Moving it at once keeps it from being switched
  // off when that spot is cleared later in the same pass.
  pet->GetTransform().SetParent(&point, false);
  if (PetViewController* view = pet->GetComponent<PetViewController>()) view->ChangeView(state);
}

// Pools are kept by prefab name, so pets of one look share figures. A cloned enclosure starts with
// no pool, because the copy constructor takes only the spots and the sound type.
engine::GameObject* PetsEnclosure::GetPet(const PetState& state) {
  const std::string name = GetPrefabName(state);
  if (name.empty()) return nullptr;
  std::vector<engine::Ref<engine::GameObject>>& pool = _petsPool[name];
  for (const engine::Ref<engine::GameObject>& figure : pool) {
    engine::GameObject* object = figure.Get();
    // The figure's own flag is read, so a figure in use does not count as free merely because the
    // enclosure above it is switched off.
    if (object != nullptr && !object->ActiveSelf()) {
      object->SetActive(true);
      return object;
    }
  }
  engine::GameObject* prefab = nullptr;
  if (auto known = _prefabs.find(name); known != _prefabs.end()) prefab = known->second.Get();
  if (prefab == nullptr) {
    prefab = GetWorld().App().Resources().Load<engine::GameObject>(name);
    // A failed load is not remembered: the next Setup tries again and logs again.
    if (prefab == nullptr) {
      GetWorld().Log().LogError("the pets enclosure finds no pet figure \"" + name + "\"");
      return nullptr;
    }
    _prefabs[name] = prefab;
  }
  engine::GameObject& made = GetWorld().Instantiate(*prefab);
  pool.emplace_back(made);
  made.SetActive(true);
  return &made;
}

// An exact gender match wins over an entry for any gender, whatever their order. If the list holds
// Any and then Female for one stage and type, a female pet gets the second entry and a male pet
// the first. An empty result means no figure.
std::string PetsEnclosure::GetPrefabName(const PetState& state) const {
  const Definitions* definitions = IslandObjectDefinitions(GetWorld());
  if (definitions == nullptr) return {};
  const auto all = definitions->GetAll<PetsTypesSettings>();
  const PetsTypesSettings* found = nullptr;
  for (const PetsTypesSettings* s : all)
    if (s->Stage == state.Stage && s->Type == state.Type && s->Gender == state.Gender) {
      found = s;
      break;
    }
  if (found == nullptr)
    for (const PetsTypesSettings* s : all)
      if (s->Stage == state.Stage && s->Type == state.Type &&
          (s->Gender == state.Gender || s->Gender == PetGender::Any)) {
        found = s;
        break;
      }
  return found == nullptr ? std::string() : found->EnclosurePrefabName;
}

void PetsEnclosure::TryPlayIdleSound(int32_t adultCount, int32_t babyCount) {
  // Looked up on first need and again for as long as none is found; an enclosure without a sound
  // component stays silent.
  if (!_soundController) _soundController = GetComponent<IObjectSoundLoops>();
  IObjectSoundLoops* sounds = _soundController.Get();
  if (sounds == nullptr) return;
  if (adultCount != 0 || babyCount != 0) {
    sounds->PlayLoop(static_cast<int32_t>(_soundType));
  } else {
    sounds->StopLoop(static_cast<int32_t>(_soundType));
  }
}

// Null means the name was never asked for. A name whose load failed gives an empty list instead,
// since GetPet opens the pool before it loads.
const std::vector<engine::Ref<engine::GameObject>>* PetsEnclosure::Pool(const std::string& prefabName) const {
  auto it = _petsPool.find(prefabName);
  return it == _petsPool.end() ? nullptr : &it->second;
}

void PetsEnclosure::OnEnable() {
  if (InGameEventManager* events = reach::Events(GetWorld()); events != nullptr && !subscribed_) {
    events->SubscribeTo(BindEventHandler<&PetsEnclosure::OnStorageChanged>(this));
    events->SubscribeTo(BindEventHandler<&PetsEnclosure::OnStageChanged>(this));
    subscribed_ = true;
  }
}

void PetsEnclosure::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&PetsEnclosure::OnStorageChanged>(this));
    events->UnSubscribeTo(BindEventHandler<&PetsEnclosure::OnStageChanged>(this));
  }
}

// The event is only a signal: its content is not read, and the spots are filled anew from the
// logic's state.
void PetsEnclosure::OnStorageChanged(const PetStorageChanged&) { Setup(); }
void PetsEnclosure::OnStageChanged(const PetStageChanged&) { Setup(); }

// ---- EnclosureInitializer ----

EnclosureInitializer::EnclosureInitializer(const EnclosureInitializer& original)
    : engine::Behaviour(original), _mainTarget(original._mainTarget), _feederTarget(original._feederTarget) {}

void EnclosureInitializer::Initialize(const std::string& configId, int32_t) {
  const Definitions* definitions = IslandObjectDefinitions(GetWorld());
  const SingleFurnitureDef* config = nullptr;
  if (definitions == nullptr || !definitions->TryGetValue(configId, config) || config == nullptr) {
    GetWorld().Log().LogError("the pets enclosure " + GetGameObject().Name() + " names no furniture \"" + configId +
                              "\"");
    return;
  }
  // Set only for a known furniture id; OnDeactivate takes it as the sign that the targets may be
  // switched on.
  _config = config;
  // WireUse switches its target on, so the build mode check has to come after both calls.
  WireUse(_mainTarget.Get(), ui::window_keys::kPetsMainUI, configId);
  WireUse(_feederTarget.Get(), ui::window_keys::kEnclosureFeederUI, configId);
  // Built (or upgraded) while the player edits the base: usable once build mode ends.
  if (const BuildManager* manager = BuildManager::Instance(GetWorld()); manager != nullptr && manager->IsActive())
    SetTargetsEnabled(false);
  _enclosure = GetComponent<PetsEnclosure>();
  if (PetsEnclosure* enclosure = _enclosure.Get()) enclosure->Setup();
}

void EnclosureInitializer::WireUse(AimingTarget* target, std::string_view windowName, const std::string& configId) {
  if (target == nullptr) return;
  target->SetEnabled(true);
  User::IUsable* usable = target->GetUsable();
  if (usable == nullptr) return;
  // The id is copied, but the window name is kept as a view, so callers must pass text that lives
  // as long as the use does.
  User::AddOnUse(*usable, [world = &GetWorld(), windowName, configId] {
    ShowEnclosureWindow(*world, windowName);
    // Pushed whether or not the window opened, as the result of the call above is not looked at.
    if (InGameEventManager* events = reach::Events(*world)) events->PushEvent(OnUseSingleFurniture{configId});
  });
}

void EnclosureInitializer::OnEnable() {
  if (InGameEventManager* events = reach::Events(GetWorld()); events != nullptr && !subscribed_) {
    events->SubscribeTo(BindEventHandler<&EnclosureInitializer::OnActivate>(this));
    events->SubscribeTo(BindEventHandler<&EnclosureInitializer::OnDeactivate>(this));
    subscribed_ = true;
  }
}

void EnclosureInitializer::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&EnclosureInitializer::OnActivate>(this));
    events->UnSubscribeTo(BindEventHandler<&EnclosureInitializer::OnDeactivate>(this));
  }
}

// Needs no check of the config: switching off a target that was never wired changes nothing.
void EnclosureInitializer::OnActivate(const ActivateBuildMode&) { SetTargetsEnabled(false); }
// Only a set-up enclosure comes back: one never initialised (a preview, an unknown id) has
// no uses wired and stays off.
void EnclosureInitializer::OnDeactivate(const DeactivateBuildMode&) {
  if (_config != nullptr) SetTargetsEnabled(true);
}

void EnclosureInitializer::SetTargetsEnabled(bool enabled) {
  if (AimingTarget* main = _mainTarget.Get()) main->SetEnabled(enabled);
  if (AimingTarget* feeder = _feederTarget.Get()) feeder->SetEnabled(enabled);
}

// ---- templates ----

namespace {

// A usable aiming target, off until the enclosure is initialised as built. On the unit's root
// it is the target the furniture unit already carries: one object, one target to aim at.
AimingTarget& EnclosureUse(engine::GameObject& object, const std::string& usableId) {
  object.AddComponent<ResourceInteraction>().SetUsableID(usableId);
  AimingTarget* target = object.GetComponent<AimingTarget>();
  if (target == nullptr) {
    AimingTarget::Setup setup;
    setup.Type = AimingTarget::TargetType::Usable;
    setup.InteractionID = User::UseID::PickUp;
    target = &object.AddComponent<AimingTarget>(setup);
  } else {
    // The unit's own priority and offset are passed back in; only the type and the interaction
    // change.
    target->SetupSettings(AimingTarget::TargetType::Usable, target->GetPriority(), target->GetTargetOffset(),
                          User::UseID::PickUp);
  }
  target->SetEnabled(false);
  return *target;
}

// The pen on a unit of size 2 (two cells of 3 a side): its fences and feeder are the unit's
// built look, so that a preview shows only whether it could stand there.
void BuildPen(engine::GameObject& root) {
  engine::World& world = root.GetWorld();
  root.SetLayer(kIslandObjectLayer);
  // The root itself takes the pen when there is no build unit or it has no default built object.
  engine::GameObject* look = &root;
  if (BuildUnit* unit = root.GetComponent<BuildUnit>(); unit != nullptr && unit->_builtStates.DefaultObj() != nullptr)
    look = unit->_builtStates.DefaultObj();
  // The pen's four rails round the spots.
  IslandObjectBox(*look, "FenceNorth", {0.0f, 0.5f, 2.8f}, {5.6f, 1.0f, 0.1f});
  // The unit reaches 3 from its centre. Rails 5.6 long set at 2.8 meet at the corners and stay
  // inside that edge.
  IslandObjectBox(*look, "FenceSouth", {0.0f, 0.5f, -2.8f}, {5.6f, 1.0f, 0.1f});
  IslandObjectBox(*look, "FenceEast", {2.8f, 0.5f, 0.0f}, {0.1f, 1.0f, 5.6f});
  IslandObjectBox(*look, "FenceWest", {-2.8f, 0.5f, 0.0f}, {0.1f, 1.0f, 5.6f});
  // Spans 2.0 to 2.8 on x and -2.8 to -2.0 on z, which tucks it into the corner of the south and
  // east rails.
  engine::GameObject& feeder = IslandObjectBox(*look, "Feeder", {2.4f, 0.4f, -2.4f}, {0.8f, 0.8f, 0.8f});
  PetsEnclosure& enclosure = root.AddComponent<PetsEnclosure>();
  const auto spot = [&](const std::string& name, engine::Vector3 at) {
    // Spots hang on the root, not on the built look, so switching that look does not switch the
    // figures.
    engine::GameObject& point = world.CreateObject(name, &root.GetTransform());
    point.GetTransform().SetLocalPosition(at);
    return engine::Ref<engine::Transform>(point.GetTransform());
  };
  for (int i = 0; i < 4; ++i) {
    // The remainder picks the x side and the quotient the z side: 0 gives (-1.5, -1.5), 1 gives
    // (1.5, -1.5), 2 gives (-1.5, 1.5) and 3 gives (1.5, 1.5), the centres of the four cells.
    const engine::Vector3 at{-1.5f + static_cast<float>(i % 2) * 3.0f, 0.0f, -1.5f + static_cast<float>(i / 2) * 3.0f};
    enclosure._adultPetsPoints.push_back(spot("AdultPoint" + std::to_string(i), at));
  }
  for (int i = 0; i < 2; ++i) {
    // The two stand at x = -0.6 and 0.6, in the middle between the adults.
    const engine::Vector3 at{-0.6f + static_cast<float>(i) * 1.2f, 0.0f, 0.0f};
    enclosure._babyPetsPoints.push_back(spot("BabyPoint" + std::to_string(i), at));
  }
  EnclosureInitializer& initializer = root.AddComponent<EnclosureInitializer>();
  initializer._mainTarget = EnclosureUse(root, "pet_enclosure");
  // The feeder is an object of its own, so it can be aimed at apart from the pen and open its own
  // window.
  initializer._feederTarget = EnclosureUse(feeder, "pet_enclosure_feeder");
}

void BuildLionFigure(engine::GameObject& root) {
  IslandObjectBox(root, "Lion", {0.0f, 0.4f, 0.0f}, {0.5f, 0.5f, 1.0f});
  // SetupPet looks for this component to fit the figure to the pet's state.
  root.AddComponent<PetViewController>();
}

}  // namespace

// The names are matched exactly: a model for a further level has to be added here, or its template
// gets no pen.
bool IsPetsEnclosureModel(std::string_view prefabName) {
  return prefabName == "pet_enclosure_lvl_1_model" || prefabName == "pet_enclosure_lvl_2_model";
}

void InstallPetsEnclosureTemplates(engine::World& world, const IDefinitions& definitions) {
  engine::Resources& resources = world.App().Resources();
  std::set<std::string, std::less<>> made;
  for (std::string_view id : definitions.GetAllGameItemDefNames()) {
    const BuildableObject* def = nullptr;
    if (!definitions.TryGetValue<BuildableObject>(id, def)) continue;
    const std::string& name = def->PrefabName;
    // Definitions may share a prefab name; the first one supplies the unit parts and later ones
    // are passed over. Other models fail the first test and never enter the set.
    if (!IsPetsEnclosureModel(name) || !made.insert(name).second) continue;
    resources.AddTemplate(name, [unitParts = BuildUnitPartsOf(*def)](engine::GameObject& root) {
      // Must run first: BuildPen looks on the root for the build unit's look and for an aiming
      // target to reuse.
      unitParts(root);
      BuildPen(root);
    });
  }
  resources.AddTemplate("lion_enclosure", &BuildLionFigure);
}

}  // namespace cairn
