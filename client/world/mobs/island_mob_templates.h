#pragma once
// The island's mob templates: the crab's two looks ("crab_red", "crab_blue", the bundled
// crab's prefab names) as an island places them: the enemy's body with a melee bot AI (it
// patrols the route its map point gives, and fights), IslandMob, a minimap marker and the
// combined mesh ("Combined Mesh", with its own material) that sinks with the corpse. They take
// the crab's template paths: the game's content has them instead of the plain crab
// (crab_templates.h), and installing both throws. The health bar comes with the game's content.
//
//   InstallIslandMobTemplates(world);
//   world.Instantiate(*resources.Load<engine::GameObject>("crab_red"), at, rotation)
//       .GetComponent<IIslandObject>()->Init(objectId, island, location, "crab", "");

namespace cairn {
namespace engine {
class GameObject;
class World;
}  // namespace engine

// The island's parts of a mob template, on a root that carries an enemy's body already.
void AddIslandMobParts(engine::GameObject& root);
void InstallIslandMobTemplates(engine::World& world);

}  // namespace cairn
