#pragma once
// The fixture of the building tests: a game on both cores over the bundled definitions (the
// home base's default layout in the logic), the building content, and the home region laid out
// in the scene at (100, 0, 100), away from anything else. Every command is counted and both
// cores are compared after it. Events the units push are journalled.

#include <memory>
#include <string>
#include <vector>

#include "core/events/lifetime.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
class Anchor;
class BuildUnit;
class Commands;
class Definitions;
class FoundationAnchor;
class FoundationRegion;
struct CanNotAutoFindPrebuildAnchor;
struct CanNotBuildOnCurrentAnchorEvent;
struct CanNotUpgradeBuildEvent;
struct OnSetMoveMode;
}  // namespace cairn

namespace cairn::testsupport {

struct BuildingJournal {
  std::vector<std::string> Lines;
  void OnRefused(const CanNotBuildOnCurrentAnchorEvent& e);
  void OnNoAnchor(const CanNotAutoFindPrebuildAnchor&);
  void OnUpgradeRefused(const CanNotUpgradeBuildEvent& e);
  void OnMove(const OnSetMoveMode& e);
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

class BuildingTest : public engine::test::EngineTest {
 protected:
  static constexpr const char* kHome = "location_home_opened_region";

  explicit BuildingTest(std::shared_ptr<Definitions> definitions = BundledGameDefinitions());
  ~BuildingTest() override;

  Commands& Cmd() { return game.Facade(); }
  const Definitions& Defs();
  FoundationAnchor& CellAnchor(int x, int y);
  // A preview of the definition, not started yet (so it does not look for an anchor itself).
  BuildUnit& Preview(const std::string& id);
  // A built unit on the anchor: the preview placed there and built through its command.
  BuildUnit& Built(const std::string& id, Anchor& anchor);
  bool CellEmpty(int x, int y);

  LocalGame game;
  std::unique_ptr<BuildingJournal> journal;
  FoundationRegion* region = nullptr;
  int commands = 0;
  int disagreements = 0;
};

}  // namespace cairn::testsupport
