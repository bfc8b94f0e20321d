#pragma once
// The scenes the game's build registers with its world:
//   "StartScene"     where the player signs in or chooses to play without signing in (the
//                    sign-in step of the start-up shows it and waits). Its screen comes with the
//                    app shell; until then the scene holds a headless stand-in, one object
//                    "StartScreen", and the sign-in's outcome reaches the start-up as the
//                    screen's events would (SocialAuthEvent, ContinueOfflineEvent).
//   "SceneLoader"    the loading scene every scene change goes through (loading_screen.h).
//   "Location_Home"  the home island: the home stamina refill (StatsTicker on the object
//                    "HomeStats"), then ground, navigation mesh and the island map tool, which
//                    brings up home's palm and rock (BuildHomeScene).
//   "GlobalMap2"     the global map, empty until its screens and population exist.
//   the islands      "driftwood_isle_scene", "reef_isle_scene", "lagoon_isle_scene",
//                    "sandbar_isle_scene", "raiders_isle_scene": ground, navigation mesh and
//                    the island map tool (island_scenes.h);
//                    "cannibal_isle_scene" adds the warchief's arena (arena_island_scene.h).

namespace cairn {

namespace engine {
class World;
}  // namespace engine

inline constexpr const char* kStartScreenObject = "StartScreen";
inline constexpr const char* kHomeStatsObject = "HomeStats";

// The home island's scene, in the scene being built.
void BuildHomeScene(engine::World& world);
// Registers every scene of the build; once per world.
void RegisterClientScenes(engine::World& world);

}  // namespace cairn
