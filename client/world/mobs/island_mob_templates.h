#pragma once
// The island's mob templates: the crab's two looks ("crab_red", "crab_blue", the bundled
// crab's prefab names) as an island places them: the enemy's body with a melee bot AI (it
// patrols the route its map point gives, and fights), IslandMob, a minimap marker and the
// combined mesh ("Combined Mesh", with its own material) that sinks with the corpse. They take
// the crab's template paths: the game's content has them instead of the plain crab
// (crab_templates.h), and installing both throws. The eel's island form, "eel_mob" (the bundled
// eel's prefab name), is the bots' "eel_green" with the same parts; "eel_green" itself comes with
// the bots' templates. The health bar comes with the game's content.
//
//   InstallIslandMobTemplates(world);
//   world.Instantiate(*resources.Load<engine::GameObject>("crab_red"), at, rotation)
//       .GetComponent<IIslandObject>()->Init(objectId, island, location, "crab", "");
//
// The kinds the cannibals' island places have island forms of their own, each the kind's
// template with the same parts, at a path of its own (the bundled cannibals' prefab names); the
// kinds' own templates stay as they are, for the warchief's adds and for whatever places an enemy
// with a world object of its own:
//   "cannibal_warchief_mob" the warchief, "cannibal_tank_mob" the tank, "shaman_mob" the
//   shaman, "beast_mob" the beast.

namespace cairn {
namespace engine {
class GameObject;
class World;
}  // namespace engine

inline constexpr const char* kEelMobPath = "eel_mob";
inline constexpr const char* kCannibalWarchiefMobPath = "cannibal_warchief_mob";
inline constexpr const char* kCannibalTankMobPath = "cannibal_tank_mob";
inline constexpr const char* kShamanMobPath = "shaman_mob";
inline constexpr const char* kBeastMobPath = "beast_mob";

// The island's parts of a mob template, on a root that carries an enemy's body already.
void AddIslandMobParts(engine::GameObject& root);
void InstallIslandMobTemplates(engine::World& world);
// The four island forms above, only these: the kinds' own installers (caster_beast_templates.h,
// cannibal_tank_template.h, cannibal_warchief_template.h) register the kinds and declare the clip
// methods the forms play; the game's content runs each once.
void InstallCannibalMobTemplates(engine::World& world);

}  // namespace cairn
