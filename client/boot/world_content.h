#pragma once
// The templates the game's scenes place and their objects show, installed once per world with the
// game's content (InstallGameContent): the characters' effects, the projectiles, the world
// markers and indicators, the selection markers, the enemies' health bars, cast markings and
// combat texts, the enemies (the island's mobs at the crab's paths and the eel's island form, the
// bots, the spiders, the bosses and the warchief's adds, the shaman and the beast, the cannibals'
// island forms after their kinds, the crab's data-driven AI), the island objects, and what else
// the islands place by name (island_scenes.h). What the definitions name follows once they are loaded
// (InstallIslandDefinedContent). A test that builds a scene of the game without the rest of its
// content installs this, once.

namespace cairn {
namespace engine {
class World;
}  // namespace engine

void InstallWorldContent(engine::World& world);

}  // namespace cairn
