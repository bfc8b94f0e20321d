#pragma once
// The game's facade over a test core on the double executor, as the game plays: every command
// runs on both cores, whose serialised states are compared after each one, and failures are
// kept instead of raised to the executor's default handler. The facade is made in the test-support
// library, so a test that calls a few members includes only theirs (logic/commands/commands_member.h).

#include <memory>
#include <string>
#include <vector>

#include "core/executors/double_logic_command_executor.h"
#include "core/logic/modules_changes_tracker.h"
#include "logic/commands/commands_service.h"
#include "logic/commerce/commerce_core.h"  // the commerce tests' core, in tests/

namespace cairn::commerce_test {

struct DoubleGame {
  explicit DoubleGame(CommerceCore& core);
  explicit DoubleGame(items_test::ItemsCore& c);

  // Both cores hold the same hash and the same bytes.
  bool CoresAgree() const;

  LocalDoubleLogicCommandExecutor Exec;
  std::vector<std::string> Failures;

 private:
  // The failure handler goes on before the facade, which relays the executor's handler to its own.
  SharedLogicCore& KeepFailures(SharedLogicCore& core);

  OwnedCommands _facade;

 public:
  Commands& Facade;
};

}  // namespace cairn::commerce_test

namespace cairn::items_test {

// The game's facade over an items test core of any library and definitions, on the double
// executor, with failures kept.
struct DoubleItemsGame {
  explicit DoubleItemsGame(std::shared_ptr<Definitions> defs, const CodeLibrary& library = ItemsLibrary());

  bool CoresAgree() const;

  ItemsCore c;
  LocalDoubleLogicCommandExecutor exec;
  std::vector<std::string> failures;

 private:
  void KeepFailures();

  OwnedCommands _commands;

 public:
  Commands& commands;
};

}  // namespace cairn::items_test
