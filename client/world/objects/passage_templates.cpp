/*
 * Builds the door, lever, gate, trap, lift and floor plate objects out of plain boxes and
 * registers each builder under its template name. A builder takes the root object, puts the
 * behaviour and the collider or aiming set-up on it, and hangs the visible parts under it as
 * children. Where a behaviour works on such parts, the builder hands them over through public
 * pointer members, so a part that is replaced has to be wired again. Usable objects go through
 * MakeUsableIslandObject and AimAtIslandObject, while the spikes and the plate take just the layer
 * and a trigger volume.
 */
#include "client/world/objects/passage_templates.h"

#include "client/character/components/aiming_target.h"
#include "client/sound/object_sound_controller.h"
#include "client/sound/object_sound_settings.h"
#include "client/world/objects/doors.h"
#include "client/world/objects/island_object_templates.h"
#include "client/world/objects/location_doors.h"
#include "client/world/objects/location_passages.h"
#include "client/world/objects/location_traps.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "engine/render/particles.h"
#include "engine/app/application.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {
namespace {

using engine::Vector3;

// A lock marker's two views over the object, without colliders (nothing aims at a marker).
template <class Indicator>
Indicator& Marker(engine::GameObject& root, float height) {
  // The indicator sits on its own child and is returned by reference, because the caller still has
  // to bind it to its door or lever, through a member whose name differs per Indicator type.
  engine::GameObject& holder = root.GetWorld().CreateObject("LockMarker", &root.GetTransform());
  engine::GameObject& lock = IslandObjectBox(holder, "Locked", {0, height, 0}, {0.3f, 0.3f, 0.1f});
  // The offset stacks the two boxes without overlap: at height 2.9 the lower spans 2.75 to 3.05
  // and the upper 3.10 to 3.40.
  engine::GameObject& unlock = IslandObjectBox(holder, "Unlocked", {0, height + 0.35f, 0}, {0.3f, 0.3f, 0.1f});
  for (engine::GameObject* view : {&lock, &unlock}) {
    view->GetWorld().DestroyImmediate(*view->GetComponent<engine::BoxCollider>());
  }
  auto& marker = holder.AddComponent<Indicator>();
  marker.SetViews(lock.GetComponent<engine::MeshRenderer>(), unlock.GetComponent<engine::MeshRenderer>());
  marker.SetTimes(0.8f, 0.3f, 0.5f);
  return marker;
}

// The door's sounds: its use, and its breaking when it is broken down.
void AddDoorSounds(engine::GameObject& root, SoundSettingsObject::SoundType onUse) {
  root.AddComponent<ObjectSoundController>().SetSoundSettings(DoorSoundSettings());
  auto& usable = root.AddComponent<UsableObjectSoundController>();
  // The two callers differ in this sound alone: chopping for the reef door, the gate's own sound
  // for the driftwood gate.
  usable._onUseSoundType = onUse;
  usable._onDestroySoundType = SoundSettingsObject::SoundType::WoodwallBreak;
}

void BuildReefDoor(engine::GameObject& root) {
  MakeUsableIslandObject(root);
  auto& door = root.AddComponent<LocationDoorBehaviour>();
  AimAtIslandObject(root, User::UseID::ChopAxe, AimingTarget::SelectorType::V1);
  engine::GameObject& intact = IslandObjectBox(root, "Door", {0, 1.25f, 0}, {2.0f, 2.5f, 0.4f});
  // The remains: two stumps at the posts, nothing between them to stop the player.
  engine::GameObject& broken = root.GetWorld().CreateObject("BrokenDoor", &root.GetTransform());
  // With a width of 0.4 the stumps cover x from -1.0 to -0.6 and from 0.6 to 1.0, so their outer
  // edges match the intact door's 2.0 width.
  for (const float x : {-0.8f, 0.8f}) {
    engine::GameObject& stump = IslandObjectBox(broken, "Stump", {x, 0.4f, 0}, {0.4f, 0.8f, 0.4f});
    stump.GetWorld().DestroyImmediate(*stump.GetComponent<engine::BoxCollider>());
  }
  auto& obstacle = root.AddComponent<engine::NavMeshObstacle>();
  // Centre and size repeat the "Door" box above; change both together, or the navigation mesh is
  // blocked where no door is seen.
  obstacle.SetCenter({0, 1.25f, 0});
  obstacle.SetSize({2.0f, 2.5f, 0.4f});
  auto& look = root.AddComponent<DoorDestroyVisualizer>();
  look._doorTransform = &intact.GetTransform();
  look._fakeDoorTransform = &broken.GetTransform();
  look._doorObstacle = &obstacle;
  Marker<LocationDoorLeverLockedIndicator>(root, 2.9f)._doorBehaviour = &door;
  AddDoorSounds(root, SoundSettingsObject::SoundType::Chopping);
}

void BuildReefLever(engine::GameObject& root) {
  MakeUsableIslandObject(root);
  auto& lever = root.AddComponent<LocationLeverBehaviour>();
  AimAtIslandObject(root, User::UseID::LongPickUp, AimingTarget::SelectorType::V2);
  IslandObjectBox(root, "Base", {0, 0.15f, 0}, {0.6f, 0.3f, 0.4f});
  // The handle is centred at 0.7 and 0.8 high, so it starts at 0.3, exactly on top of the base.
  IslandObjectBox(root, "Handle", {0, 0.7f, 0}, {0.1f, 0.8f, 0.1f});
  Marker<LocationLeverIndicator>(root, 1.5f)._leverBehaviour = &lever;
}

void BuildDriftwoodGate(engine::GameObject& root) {
  MakeUsableIslandObject(root);
  root.AddComponent<LocationDoorBehaviour>();
  AimAtIslandObject(root, User::UseID::LongPickUp, AimingTarget::SelectorType::V1);
  // The leaf turns on its hinge at the left post.
  engine::GameObject& hinge = root.GetWorld().CreateObject("Hinge", &root.GetTransform());
  // The leaf's local offset of 1.0 cancels this -1.0: the closed leaf spans x from -1.0 to 1.0
  // under the root, and turning the hinge swings it about its left edge instead of its middle.
  hinge.GetTransform().SetLocalPosition({-1.0f, 0, 0});
  IslandObjectBox(hinge, "Leaf", {1.0f, 1.0f, 0}, {2.0f, 2.0f, 0.2f});
  auto& look = root.AddComponent<DoorMoveVisualizer>();
  look._doorTransform = &hinge.GetTransform();
  // Both the current and the target state start closed, matching the leaf as built.
  look._isOpened = look._targetStateIsOpened = false;
  look._openedAngle = {0, -100, 0};
  AddDoorSounds(root, SoundSettingsObject::SoundType::GateClose);
}

// The spikes: a plate of spikes over a trigger volume, the burst's particles and its loop.
void BuildSpikeTrap(engine::GameObject& root) {
  root.SetLayer(kIslandObjectLayer);
  engine::GameObject& plate = IslandObjectBox(root, "Spikes", {0, 0.05f, 0}, {1.6f, 0.1f, 1.6f});
  plate.GetWorld().DestroyImmediate(*plate.GetComponent<engine::BoxCollider>());
  // The trigger stands on the root and reaches from the ground to 1.5, well above the 0.1 plate,
  // so it overlaps a body and not just its feet.
  auto& volume = root.AddComponent<engine::BoxCollider>();
  volume.SetIsTrigger(true);
  volume.SetCenter({0, 0.75f, 0});
  volume.SetSize({1.6f, 1.5f, 1.6f});
  engine::GameObject& flames = root.GetWorld().CreateObject("Burst", &root.GetTransform());
  auto& burst = flames.AddComponent<engine::ParticleSystem>();
  // Keeps the burst still until the trap behaviour, which gets the system below, starts it.
  burst.SetPlayOnAwake(false);
  auto& trap = root.AddComponent<FlameBurstTrapBehaviour>();
  trap._locationSoundSource = &root.AddComponent<engine::AudioSource>();
  trap._flameBursts.emplace_back(&burst);
  root.AddComponent<LocationTrap>();
}

// A lift's cabin: used, it shows its floors.
void BuildElevator(engine::GameObject& root) {
  MakeUsableIslandObject(root);
  root.AddComponent<LocationElevator>();
  AimAtIslandObject(root, User::UseID::LongPickUp, AimingTarget::SelectorType::V1);
  IslandObjectBox(root, "Cabin", {0, 1.25f, 0}, {1.8f, 2.5f, 1.8f});
}

// A pressure plate: a lever pressed by stepping on it, over its trigger volume.
void BuildFloorPlate(engine::GameObject& root) {
  root.SetLayer(kIslandObjectLayer);
  engine::GameObject& view = IslandObjectBox(root, "Plate", {0, 0.1f, 0}, {1.2f, 0.2f, 1.2f});
  view.GetWorld().DestroyImmediate(*view.GetComponent<engine::BoxCollider>());
  auto& volume = root.AddComponent<engine::BoxCollider>();
  volume.SetIsTrigger(true);
  volume.SetCenter({0, 0.5f, 0});
  volume.SetSize({1.2f, 1.0f, 1.2f});
  // The view is a child of the root that holds the trigger, so it can be moved without shifting
  // the volume that detects the step.
  root.AddComponent<FloorButton>()._floorButtonView = &view;
}

}  // namespace

void InstallPassageTemplates(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("reef_door_model", &BuildReefDoor);
  resources.AddTemplate("reef_lever_model", &BuildReefLever);
  resources.AddTemplate("driftwood_gate_model", &BuildDriftwoodGate);
  resources.AddTemplate("spike_trap_model", &BuildSpikeTrap);
  resources.AddTemplate("floor_plate_model", &BuildFloorPlate);
  resources.AddTemplate("home_elevator_model", &BuildElevator);
  // The spikes' loop: a silent clip, as the desktop build carries no sound files.
  resources.AddAsset("spikes", [] { return std::make_shared<engine::AudioClip>("spikes", 2.0f); });
}

}  // namespace cairn
