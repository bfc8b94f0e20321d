#pragma once
// A logic core over the game's modules and the bundled definitions for the home base tests, so
// that every new game holds the default layout; a few records are added for the rules the
// layout does not show: the kiln family (grades lvl_1 and lvl_2, one of the family owned). The
// facade runs on the double executor, as the game plays; it is made in the test-support library,
// so a test that calls a few members includes only theirs (logic/commands/commands_member.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/executors/double_logic_command_executor.h"
#include "tests/logic/commands/building_defs.h"
#include "tests/logic/commands/owned_facade.h"
#include "tests/logic/items/items_core.h"

namespace cairn {
class BuildingModule;
class Commands;
}  // namespace cairn

namespace cairn::building_test {

// A core of a new game, with the facade on the double executor.
struct BuildingGame {
  explicit BuildingGame(std::shared_ptr<Definitions> defs = BuildingDefs());
  ~BuildingGame();

  bool CoresAgree() const;
  BuildingModule& Building() const;
  int32_t Held(const std::string& item) const;
  void Give(const std::string& item, int32_t count);
  crafting_test::ExperienceLog& Level() const { return *core.Get<crafting_test::ExperienceLog>(); }

  items_test::ItemsCore core;
  LocalDoubleLogicCommandExecutor Exec;
  std::vector<std::string> Failures;

 private:
  SharedLogicCore& KeepFailures(SharedLogicCore& c);

  testsupport::OwnedFacade _facade;

 public:
  Commands& Facade;
};

}  // namespace cairn::building_test
