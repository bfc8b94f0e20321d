#include "tests/logic/commands/double_game.h"

namespace cairn::commerce_test {

bool DoubleGame::CoresAgree() const {
  return Exec.FirstCore().Get<IModulesChangesTracker>()->ModulesHash() ==
             Exec.SecondCore().Get<IModulesChangesTracker>()->ModulesHash() &&
         Exec.FirstCore().SerializedState() == Exec.SecondCore().SerializedState();
}

DoubleGame::DoubleGame(CommerceCore& core) : DoubleGame(core.c) {}

DoubleGame::DoubleGame(items_test::ItemsCore& c)
    : Exec(*c.Core, *c.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = nullptr}),
      Facade(KeepFailures(*c.Core), Exec) {}

}  // namespace cairn::commerce_test

namespace cairn::items_test {

bool DoubleItemsGame::CoresAgree() const {
  return exec.FirstCore().Get<IModulesChangesTracker>()->ModulesHash() ==
             exec.SecondCore().Get<IModulesChangesTracker>()->ModulesHash() &&
         exec.FirstCore().SerializedState() == exec.SecondCore().SerializedState();
}

DoubleItemsGame::DoubleItemsGame(std::shared_ptr<Definitions> defs, const CodeLibrary& library)
    : c(library, std::move(defs)),
      exec(*c.Core, *c.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = nullptr}),
      commands((KeepFailures(), *c.Core), exec) {}

}  // namespace cairn::items_test
