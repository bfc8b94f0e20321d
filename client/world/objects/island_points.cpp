/*
 * Brings trade points, wild pets and island factories to life from the location state and the
 * definitions. Each Init stores its ids through Bind, looks up the state and destroys the game
 * object when that is missing or dead. After that the kinds differ: the trade point takes uses
 * itself and waits for the event that its trade is complete, the pet hangs a callback on its
 * ResourceInteraction, and the factory passes its factory id on to the components that need it.
 * The builders at the end supply the roots.
 */
#include "client/world/objects/island_points.h"

#include "client/core/core_reach.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/pet_controller.h"
#include "client/character/components/world_object_indicators.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/building/factory_visuals.h"
#include "client/world/objects/build_helper.h"
#include "client/world/objects/island_object_templates.h"
#include "client/world/objects/object_windows.h"
#include "client/world/objects/usable_interactions.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/unique_trade_module_cmd.h"
#include "logic/commerce/trader_defs.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_object_states.h"

namespace cairn {

// ---- trade point ----

void IslandTradeObject::Init(int32_t objectId, const std::string& islandName, const std::string& locationId,
                             const std::string& configId, const std::string&) {
  // Bind goes first: GetState finds the record by the island name and object id stored there.
  Bind(objectId, islandName, locationId, configId);
  const LocationObjectState* state = GetState();
  if (state == nullptr || !state->IsAlive) {
    GetWorld().Destroy(GetGameObject());
    return;
  }
  const Definitions* definitions = IslandObjectDefinitions(GetWorld());
  if (definitions == nullptr) return;
  // Definitions come from the network: an id that names another kind of record, or nothing, or a
  // trade point whose trade is no trade, leaves the point inert.
  _config = nullptr;
  _tradeConfig = nullptr;
  const IslandTrade* config = nullptr;
  const UniqueTrade* trade = nullptr;
  // The second lookup needs the TradeId of the first record, so the order of the conditions keeps
  // a null config from being read. The members are set once both lookups have succeeded.
  if (!definitions->TryGetValue<IslandTrade>(configId, config) || config == nullptr ||
      !definitions->TryGetValue<UniqueTrade>(config->TradeId, trade) || trade == nullptr) {
    ReportWrongDefinition("trade point");
    return;
  }
  _config = config;
  _tradeConfig = trade;
  if (Commands* commands = reach::Facade(GetWorld())) {
    // OnCompleteTrade hears of trades completed while the object is enabled; one completed earlier
    // is picked up here, under the same hashed name.
    if (MemberOf<UniqueTradeModuleCmd>(*commands)->IsCompleted(WithIdItemHashName(_tradeConfig->Id))) SetCompletedState();
  }
}

void IslandTradeObject::OnEnable() {
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->SubscribeTo(BindEventHandler<&IslandTradeObject::OnCompleteTrade>(this));
    // Records that there was an event manager to subscribe to, so that OnDisable undoes a
    // subscription only if one was made.
    _subscribed = true;
  }
}

void IslandTradeObject::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  if (InGameEventManager* events = reach::Events(GetWorld()))
    events->UnSubscribeTo(BindEventHandler<&IslandTradeObject::OnCompleteTrade>(this));
}

void IslandTradeObject::OnCompleteTrade(const CompleteUniqueTrade& e) {
  // Matches by trade, not by object, so several points bound to the same TradeId turn completed on
  // one event. While _config is null, before Init or after a wrong definition, the event is
  // ignored.
  if (_config != nullptr && e.HashName == WithIdItemHashName(_config->TradeId)) SetCompletedState();
}

// Nothing in this class undoes this state: _completed makes Using return at once, and the aiming
// target is deselected before it is disabled.
void IslandTradeObject::SetCompletedState() {
  _completed = true;
  if (MiniMapReceiver* marker = _miniMapReceiver.Get()) {
    marker->OverrideSprite(kCompletedMiniMapIcon);
    marker->SetRotationLocked(true);
    marker->Reset();
  }
  if (AimingTarget* aiming = _aiming.Get()) {
    aiming->SetSelected(false);
    aiming->Disable();
  }
  for (const engine::Ref<engine::GameObject>& part : _completedStateObjects) {
    if (engine::GameObject* shown = part.Get()) shown->SetActive(true);
  }
}

void IslandTradeObject::Using(AnimatorSyncContext&, bool, User::UseID) {
  if (_completed || _config == nullptr) return;
  // The cast gives null for a missing state as well as for one of another kind. The checks come
  // before RaiseStartUse, so a refused use raises no start.
  const auto* state = dynamic_cast<const LocationTradeObjectState*>(GetState());
  if (state == nullptr) return;
  RaiseStartUse(_proceedTimer);
  engine::World& world = GetWorld();
  if (auto* window = ui::WindowByKey<TradeCompleteView>(world, ui::window_keys::kTradeCompleteView, "a trade point's use"))
    window->ShowForTrade(state->TradeId, _config->TradeId);
  // Goes out whether or not the window could be opened.
  if (InGameEventManager* events = reach::Events(world)) events->PushEvent(OnUseIslandTradeObject{_config->Id});
}

void IslandTradeObject::CancelUsing(AnimatorSyncContext&, User::UseID) { RaiseEndUse(); }

// ---- wild pet ----

void IslandPet::Init(int32_t objectId, const std::string& islandName, const std::string& locationId,
                     const std::string& configId, const std::string& overrideSpawnBehaviourId) {
  Bind(objectId, islandName, locationId, configId);
  const auto* state = dynamic_cast<const LocationPetObjectState*>(GetState());
  if (state == nullptr || !state->IsAlive) {
    GetWorld().Destroy(GetGameObject());
    return;
  }
  if (auto* pet = GetComponent<PetController>()) pet->Setup(state->TemplateId.value_or(""), overrideSpawnBehaviourId);
  if (ResourceInteraction* interaction = _interaction.Get()) {
    interaction->SetUsableID(configId);
    // The callback holds a Ref instead of this, so a use that arrives once the pet is gone does
    // nothing.
    const engine::Ref<IslandPet> self(this);
    User::AddOnUse(*interaction, [self] {
      if (IslandPet* pet = self.Get()) pet->OnUse();
    });
    if (auto* sound = GetComponent<UsableSoundController>()) sound->Setup(*interaction);
  }
}

// The command may end the pet's life in the location; RefreshState then reads the state afresh and
// destroys the object if it is missing or dead. A pet still alive stays and can be used again.
void IslandPet::OnUse() {
  if (Commands* commands = reach::Facade(GetWorld()))
    MemberOf<LocationObjectsModuleCmd>(*commands).ProcessPetInteraction(_islandName, _locationId, _objectId);
  RefreshState();
}

void IslandPet::RefreshState() {
  const LocationObjectState* state = GetState();
  if (state == nullptr || !state->IsAlive) GetWorld().Destroy(GetGameObject());
}

// ---- island factory ----

void IslandFactoryObject::Init(int32_t objectId, const std::string& islandName, const std::string& locationId,
                         const std::string& configId, const std::string&) {
  Bind(objectId, islandName, locationId, configId);
  // A state of another kind counts as missing here, since it holds no factory id to work with.
  const auto* state = dynamic_cast<const LocationFactoryObjectState*>(GetState());
  if (state == nullptr || !state->IsAlive) {
    GetWorld().Destroy(GetGameObject());
    return;
  }
  _factoryId = state->FactoryId;
  engine::GameObject& object = GetGameObject();
  // BuildIslandWorkbench adds neither this interaction nor the sprite switcher, so for a fresh
  // workbench both are created here.
  FabriqueInteraction& use = object.GetOrAddComponent<FabriqueInteraction>();
  if (auto* sound = GetComponent<UsableSoundController>()) sound->Setup(use);
  object.GetOrAddComponent<FactoryMiniMapSpriteSwitcher>().Setup(_factoryId);
  use.SetFabriqueID(_factoryId);
  use.SetBuildContainerID(-1);
  use.SetConfigId(state->FactoryConfigId.value_or(""));
  if (AimingTarget* aiming = _aiming.Get()) aiming->SetEnabled(true);
  if (auto* looks = GetComponent<FabriqueStateSwitcher>()) {
    // The id is set before the component is enabled, so it does not start without a factory.
    looks->InitWithID(_factoryId);
    looks->SetEnabled(true);
  }
  for (IFactoryCraftProgressVisual* visual : object.GetComponentsInChildren<IFactoryCraftProgressVisual>()) visual->Setup(_factoryId);
  BuildHelper::TryConfigureAsInteractable(GetTransform(), configId, false);
  BuildHelper::ConfigureAsWithSelectorObject(GetTransform(), configId);
}

// ---- templates ----

namespace {

// The root gets no ResourceInteraction, because IslandTradeObject takes the use itself through
// User::UsableCallbacks. The offering, 0.3 high at y 1.15, rests on the altar's top at 1.0 and
// stays inactive until SetCompletedState.
void BuildTradePoint(engine::GameObject& root) {
  root.SetLayer(kIslandObjectLayer);
  root.AddComponent<MiniMapReceiver>();
  IslandObjectBox(root, "Altar", {0, 0.5f, 0}, {1.2f, 1.0f, 1.2f});
  engine::GameObject& done = IslandObjectBox(root, "Offering", {0, 1.15f, 0}, {0.5f, 0.3f, 0.5f});
  done.SetActive(false);
  root.AddComponent<IslandTradeObject>()._completedStateObjects.emplace_back(&done);
  AimAtIslandObject(root, User::UseID::PickUp, AimingTarget::SelectorType::V2);
}

// IslandPet hangs its use on the ResourceInteraction that MakeUsableIslandObject adds; without it
// Init would register no callback.
void BuildWildLion(engine::GameObject& root) {
  MakeUsableIslandObject(root);
  IslandObjectBox(root, "Lion", {0.0f, 0.4f, 0.0f}, {0.5f, 0.5f, 1.0f});
  root.AddComponent<IslandPet>();
  AimAtIslandObject(root, User::UseID::PickUp, AimingTarget::SelectorType::V2);
}

void BuildIslandWorkbench(engine::GameObject& root) {
  root.SetLayer(kIslandObjectLayer);
  root.AddComponent<MiniMapReceiver>();
  IslandObjectBox(root, "Bench", {0, 0.45f, 0}, {1.4f, 0.9f, 0.8f});
  root.AddComponent<IslandFactoryObject>();
  AimAtIslandObject(root, User::UseID::LongPickUp, AimingTarget::SelectorType::V2);
}

}  // namespace

// The roots use the layer that InstallIslandObjectTemplates names.
void InstallIslandPointTemplates(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("trade_point_altar", &BuildTradePoint);
  resources.AddTemplate("lion_location", &BuildWildLion);
  resources.AddTemplate("island_workbench_model", &BuildIslandWorkbench);
}

}  // namespace cairn
