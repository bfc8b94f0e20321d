/*
 * Runs commands on two cores for the commerce and item tests, comparing serialized states as it
 * goes. DoubleGame works over a core made elsewhere, which must outlive it, while DoubleItemsGame
 * makes its own. Both hook up failure recording before their facade is built, and CoresAgree
 * compares the two cores on demand.
 */
#include "tests/logic/commands/double_game.h"

namespace cairn::commerce_test {

bool DoubleGame::CoresAgree() const {
  return Exec.FirstCore().Get<IModulesChangesTracker>()->ModulesHash() ==
             Exec.SecondCore().Get<IModulesChangesTracker>()->ModulesHash() &&
         Exec.FirstCore().SerializedState() == Exec.SecondCore().SerializedState();
}

// Hands the core straight back so that the call fits inside the initialiser of _facade. The
// callback holds this, so the game must stay at its address while Exec can report.
SharedLogicCore& DoubleGame::KeepFailures(SharedLogicCore& core) {
  Exec.SetOnFail(CommandExecutorBase::FailAction::Callback(
      [this](ExecutionFailReason reason) { Failures.push_back(reason.ToString()); }));
  return core;
}

DoubleGame::DoubleGame(CommerceCore& core) : DoubleGame(core.c) {}

DoubleGame::DoubleGame(items_test::ItemsCore& c)
    : Exec(*c.Core, *c.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = nullptr}),
      _facade(MakeCommands(KeepFailures(*c.Core), Exec)),
      Facade(*_facade) {}

}  // namespace cairn::commerce_test

namespace cairn::items_test {

// Equal hashes are required first, and only then are the full serialized states compared.
bool DoubleItemsGame::CoresAgree() const {
  return exec.FirstCore().Get<IModulesChangesTracker>()->ModulesHash() ==
             exec.SecondCore().Get<IModulesChangesTracker>()->ModulesHash() &&
         exec.FirstCore().SerializedState() == exec.SecondCore().SerializedState();
}

void DoubleItemsGame::KeepFailures() {
  exec.SetOnFail(CommandExecutorBase::FailAction::Callback(
      [this](ExecutionFailReason reason) { failures.push_back(reason.ToString()); }));
}

// The comma expression calls KeepFailures first and then yields the core, so the failure callback
// is in place before MakeCommands runs. It needs exec constructed by then.
DoubleItemsGame::DoubleItemsGame(std::shared_ptr<Definitions> defs, const CodeLibrary& library)
    : c(library, std::move(defs)),
      exec(*c.Core, *c.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = nullptr}),
      _commands(MakeCommands((KeepFailures(), *c.Core), exec)),
      commands(*_commands) {}

}  // namespace cairn::items_test
