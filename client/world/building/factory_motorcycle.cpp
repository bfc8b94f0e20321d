/*
 * Finds the wreck's factory id once and then trades the wreck for the motorcycle through a single
 * path, Switch, reached either from Awake or from the recovery event. Awake has to set the id
 * first, since OnRecovery compares against it and ignores events while it is -1. The subscription
 * follows enable and disable and is guarded by one flag. Switch ends by destroying the object that
 * carries this component, so whatever needs the wreck has to happen before that.
 */
#include "client/world/building/factory_motorcycle.h"

#include "client/core/core_reach.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/objects/island_object.h"
#include "client/world/transport/motorcycle.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/engine_log.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/broken_factories_module_cmd.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/locations/motorcycle_module.h"

namespace cairn {

namespace {

// The wreck's pre-build, as the definitions name it; empty without the constants.
std::string WreckPrebuildId(engine::World& world) {
  const Definitions* definitions = IslandObjectDefinitions(world);
  if (definitions == nullptr) return {};
  // Returns in its first pass, so only the first constants entry counts.
  for (const MotorcycleConstants* constants : definitions->GetAll<MotorcycleConstants>()) return constants->PrebuildID;
  return {};
}

}  // namespace

void FabriqueMotorcycleSwitcher::Awake() {
  // Fetched first because Awake may call Switch at once, and Switch plays the sound.
  _soundController = GetComponent<UsableSoundController>();
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr) return;
  const std::string prebuild = WreckPrebuildId(GetWorld());
  // -1 means no factory; it rules out the switch below and every later match in OnRecovery.
  _fabriqueID = prebuild.empty() ? -1 : MemberOf<BuildingModuleCmd>(*commands)->GetFabriqueId(prebuild);
  if (_fabriqueID != -1 && !MemberOf<BrokenFactoriesModuleCmd>(*commands)->IsFabriqueBroken(_fabriqueID)) Switch();
}

void FabriqueMotorcycleSwitcher::OnEnable() {
  if (InGameEventManager* events = reach::Events(GetWorld()); events != nullptr && !subscribed_) {
    events->SubscribeTo(BindEventHandler<&FabriqueMotorcycleSwitcher::OnRecovery>(this));
    subscribed_ = true;
  }
}

void FabriqueMotorcycleSwitcher::OnDisable() {
  if (!subscribed_) return;
  // Cleared before the manager is looked up, so a later enable subscribes afresh even when there
  // was no manager here.
  subscribed_ = false;
  if (InGameEventManager* events = reach::Events(GetWorld()))
    events->UnSubscribeTo(BindEventHandler<&FabriqueMotorcycleSwitcher::OnRecovery>(this));
}

void FabriqueMotorcycleSwitcher::OnRecovery(const FactoryRecoveryEvent& e) {
  if (e.FabriqueID == _fabriqueID && _fabriqueID != -1) Switch();
}

void FabriqueMotorcycleSwitcher::Switch() {
  // Once: the wreck is gone after the first switch, a second recovery event finds nothing to do.
  if (_switched) return;
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr) return;
  // Set only once the facade is there: a call without it changes nothing, and a later recovery
  // event can still switch.
  _switched = true;
  if (UsableSoundController* sound = _soundController.Get()) sound->PlayUseSound();
  OnSwitch();
  // Container and region are looked up while the build still stands; the region is copied into its
  // own string, so it outlives RemoveBuild.
  const int32_t containerId = MemberOf<BuildingModuleCmd>(*commands)->GetFactoryContainerId(_fabriqueID);
  const std::string region = MemberOf<BuildingModuleCmd>(*commands)->GetBuildContainer(containerId).RegionID;
  MemberOf<BuildingModuleCmd>(*commands).RemoveBuild(region, containerId, false);
  MemberOf<MotorcycleModuleCmd>(*commands).CreatePlayerMotorcycle();
  // Asked for only after the creation above, so that the id can name the new motorcycle.
  const WithIdItemHashName id = MemberOf<MotorcycleModuleCmd>(*commands)->GetPlayerMotorcycleID();
  const Definitions* definitions = IslandObjectDefinitions(GetWorld());
  const MotorcycleSettings* settings = nullptr;
  if (definitions == nullptr || !definitions->TryGetValue(id.Value, settings) || settings == nullptr) {
    GetWorld().Log().LogError("the player's motorcycle has no settings");
  } else if (const engine::GameObject* model =
                 GetWorld().App().Resources().Load<engine::GameObject>(settings->PrefabName)) {
    // Place and rotation come from the wreck, so this must precede the Destroy below.
    engine::GameObject& made = GetWorld().Instantiate(*model, GetTransform().Position(), GetTransform().Rotation());
    if (Motorcycle* motorcycle = made.GetComponent<Motorcycle>()) motorcycle->Initialize(settings->Id);
  } else {
    GetWorld().Log().LogError("the motorcycle's model \"" + settings->PrefabName + "\" is not among the resources");
  }
  // Also reached when the settings or the model are missing: the build is already removed from the
  // logic, so the wreck goes either way.
  GetWorld().Destroy(GetGameObject());
}

}  // namespace cairn
