#pragma once
// A test model of a data-driven NPC, for the NPC tests (nothing in the game loads it): an
// animator playing the NPC rig ("NpcRig") and the AnimEventHandler its clips call. The rig walks on "Vert" and swings on layer 1: resting in a
// state tagged "Stoped", an "Attack" trigger plays a swing whose clip lands its blow through
// AttackAnimEvent (with a "Swing" sound first), a "Throw" trigger a throw whose clip lets the
// projectile go through CastAnimEvent (a "Cast" sound loops around it); either keeps
// "AttackInProcces" set while it plays. Walking steps sound "Step".
//
//   InstallNpcModelTemplate(world);
//   GameObject& model = world.Instantiate(*world.App().Resources().Load<GameObject>(kNpcModelTemplatePath), at, rotation);
//   model.GetTransform().SetParent(&npc.GetTransform());

#include "engine/animation/animator_controller.h"

namespace cairn {
namespace engine {
class World;
}

inline constexpr const char* kNpcModelTemplatePath = "npc_model";

// The same controller for every call of a world.
engine::ControllerPtr NpcRig(engine::World& world);
// Registers the template, with the clip methods of the model's event handler.
void InstallNpcModelTemplate(engine::World& world);

}  // namespace cairn
