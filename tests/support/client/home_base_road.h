#pragma once
// The home base played the way a player builds, on a home scene whose build manager is running
// (InstallHomeBuilding) and whose main camera sees the opened yard: build mode entered, a cell
// tapped through the real input, a floor built, turned and carried two cells on, a wall put on
// its side (the logic moves only a floor that carries nothing, so the floor moves first), the
// floor upgraded (the wall follows), the wall taken back into the inventory, build mode left.
// The inventory must hold what the road builds and the upgrade's price.
//
//   testsupport::HomeBaseRoad road(world, engine.driver, game.Facade());
//   std::vector<std::string> shown;
//   ASSERT_NO_FATAL_FAILURE(road.Play(picture, shown));
//   ... load home again ...
//   EXPECT_EQ(road.SceneBase(), shown);

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/vector.h"

namespace cairn {
class BuildManager;
class Commands;
class FoundationAnchor;
class FoundationRegion;
namespace engine {
class World;
namespace test {
class LoopDriver;
}
}  // namespace engine
}  // namespace cairn

namespace cairn::testsupport {

class HomeBaseRoad {
 public:
  // The region the road builds on.
  static constexpr const char* kYard = "location_home_opened_region";

  HomeBaseRoad(engine::World& world, engine::test::LoopDriver& driver, Commands& commands)
      : world_(world), driver_(driver), commands_(commands) {}

  // The scene's build manager and its yard (null when the scene has none).
  BuildManager* Manager() const;
  FoundationRegion* Yard() const;
  // Of the yard, which must be there.
  FoundationAnchor& CellAnchor(int x, int y) const;
  bool CellEmpty(int x, int y) const;
  // Empty in the logic and in the scene, no one standing on it.
  bool Free(int x, int y) const;
  engine::Vector3 CellCentre(int x, int y) const;
  // The point lies well inside the main camera's screen (a tenth of it from each edge).
  bool OnScreen(engine::Vector3 at) const;
  // The cell (x, y) nearest the middle of the screen such that every cell of the shape, as
  // offsets from it, lies in the yard, free and on the screen; false when there is none.
  bool FindFreeCells(std::initializer_list<std::pair<int, int>> shape, int& x, int& y) const;
  // A tap (down, then up a frame later) at the screen point the main camera sees at, which must
  // lie on the screen.
  void TapOn(engine::Vector3 at) const;
  // What the scene shows, one line a built unit, sorted: its definition, the cell or sub-anchor
  // it stands on, its rotation.
  std::vector<std::string> SceneBase() const;

  // The road, on two free cells of the yard in sight; fails the test at the first
  // step that goes wrong. inBuildMode runs as build mode has come on (a test's camera set for
  // it, say). The yard from above in build mode goes to picture, and shown gets what the scene
  // shows once build mode is left.
  void Play(const std::filesystem::path& picture, std::vector<std::string>& shown,
            const std::function<void()>& inBuildMode = {}) const;

 private:
  engine::World& world_;
  engine::test::LoopDriver& driver_;
  Commands& commands_;
};

}  // namespace cairn::testsupport
