/*
 * Casts a ray down from the object and, once it has stayed over an exit or entry volume long
 * enough, loads the scene that volume leads to. Awake must run first, because it resolves the
 * layer mask that Raycast filters by and the layer numbers that LeaveOrEnter compares. Update does
 * the timing and calls LeaveOrEnter only after a hit in the same frame, which keeps the stored hit
 * current. BuildZoneLeave creates an exit volume on the layer this check looks for.
 */
#include "client/world/leave/location_leave.h"

#include <string>

#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "core/defs/definitions.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/locations/location_defs.h"

namespace cairn {
namespace {

void DefineLayer(engine::World& world, int layer, const char* name) {
  // A layer number that already has a name keeps it.
  if (world.Layers().LayerToName(layer).empty()) world.Layers().Define(layer, name);
}

}  // namespace

void LocationLeave::Awake() {
  engine::World& world = GetWorld();
  DefineLayer(world, kZoneLeaveLayer, kZoneLeaveLayerName);
  DefineLayer(world, kSubLocationEnterLayer, kSubLocationEnterLayerName);
  // The mask and numbers are looked up by name, so both layers have to be defined before this
  // point.
  _castMask = world.Layers().GetMask({kZoneLeaveLayerName, kSubLocationEnterLayerName});
  _exitLocLayer = world.Layers().NameToLayer(kZoneLeaveLayerName);
  _enterSubLocation = world.Layers().NameToLayer(kSubLocationEnterLayerName);
}

bool LocationLeave::Raycast() {
  const engine::Transform& t = GetTransform();
  const engine::Vector3 up = t.Up();
  // Starts one unit above the object along its own up axis, so a thin volume at its feet lies
  // ahead of the ray. A miss leaves the previous hit in place.
  const auto hit = engine::PhysicsWorld::Of(GetWorld()).Raycast(t.Position() + up, up * -1.0f, 100.0f, _castMask);
  if (hit) _hitInfo = *hit;
  return hit.has_value();
}

void LocationLeave::Update() {
  const float dt = GetWorld().Time().DeltaTime();
  const PlayerController* player = PlayerController::Instance(GetWorld());
  // Without a hit the ray is cast once per CheckInterval; after one it is cast every frame, so the
  // stay can be summed from frame times. A dead player suspends the casts without resetting the
  // stay.
  if ((!_rayCasted && _currTimer < CheckInterval) || (player != nullptr && player->IsDead())) {
    _currTimer += dt;
    return;
  }
  _currTimer = 0.0f;
  if (!Raycast()) {
    _lastPosition = GetTransform().Position();
    _countTimer = 0.0f;
    _rayCasted = false;
    return;
  }
  _rayCasted = true;
  _countTimer += dt;
  // The stay must exceed the wait: with a wait of 1 s and frames of 0.25 s, the fifth hit in a row
  // passes.
  if (_countTimer <= _waitToLeaveTimer || _leaving) return;
  LeaveOrEnter();
}

void LocationLeave::LeaveOrEnter() {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  // Returning here leaves _leaving unset, so Update tries again on the next frame that hits.
  if (core == nullptr || !core->IsInitialized() || _hitInfo.Collider == nullptr) return;
  const Nullable<std::string> currentId = MemberOf<LocationsGeneratorModuleCmd>(core->SharedLogicCommands())->GetCurrentLocationId();
  const std::string id = currentId.value_or("");
  const Definitions& defs = *core->GetDefinitions();
  const Location* location = nullptr;
  defs.TryGetValue<Location>(id, location);
  const int layer = _hitInfo.Collider->GetGameObject().Layer();
  if (layer == _exitLocLayer) {
    // The scene change ends the component; until then it asks once.
    _leaving = true;
    // A sub-location exits to its parent location; any other, or one not found in the definitions,
    // exits to the global map.
    if (location == nullptr || !location->SubLocationOf.has_value() || location->SubLocationOf->empty()) {
      SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
    } else {
      SceneLoader::LoadSceneByLocationId(world, *location->SubLocationOf, true);
    }
  } else if (layer == _enterSubLocation) {
    // The first location naming the current one as its parent is entered, so definition order
    // decides between several.
    for (const Location* candidate : defs.GetAll<Location>()) {
      if (candidate->SubLocationOf.has_value() && *candidate->SubLocationOf == id) {
        _leaving = true;
        SceneLoader::LoadSceneByLocationId(world, candidate->Id, false);
        return;
      }
    }
    world.Log().LogError("Try to enter to subloc of " + id + " without any subloc");
  }
}

void BuildZoneLeave(engine::World& world, float groundHalfSize) {
  // Defined here as well as in Awake, so the zone can be built before any LocationLeave wakes.
  DefineLayer(world, kZoneLeaveLayer, kZoneLeaveLayerName);
  engine::GameObject& zone = world.CreateObject("ZoneLeave");
  zone.SetLayer(kZoneLeaveLayer);
  // For a half size of 20 the centre is at z = -19 and the box is 40 by 0.1 by 2, covering z from
  // -20 to -18 and y from 0 to 0.1.
  zone.GetTransform().SetPosition({0.0f, 0.05f, -(groundHalfSize - 1.0f)});
  engine::BoxCollider& volume = zone.AddComponent<engine::BoxCollider>();
  volume.SetSize({2.0f * groundHalfSize, 0.1f, 2.0f});
  volume.SetIsTrigger(true);
}

}  // namespace cairn
