// The facade members of the items modules: commands reach the core under the modules' ids and
// return their values, failures raise, direct reads answer from the modules themselves.

#include <gtest/gtest.h>

#include <string>

#include "core/executors/double_logic_command_executor.h"
#include "core/executors/local_command_executor.h"
#include "core/hash_helper.h"
#include "core/logic/modules_changes_tracker.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/storages_names_module_cmd.h"
#include "logic/commands/members/storages_sorting_module_cmd.h"
#include "logic/items/items_core.h"  // the items tests' core, in tests/
#include "tests/logic/commands/owned_facade.h"

namespace cairn::items_test {
namespace {

// Exercises the wrappers of the storages, inventory, sorting and names modules, first on a plain
// local executor and then on the double one. FacadeCore serves the local tests, which look at
// return values, ids, raised errors and direct reads. The later tests build their executor by
// hand, because some of them must change the core before the second core is made from it. What
// they compare in the end is the serialised state of both cores.
struct FacadeCore {
  ItemsCore c;
  LocalCommandExecutor exec{*c.Core, *c.Timer, std::nullopt};
  // Owns the facade that commands refers to, so it must be declared after the executor and before
  // the reference.
  testsupport::OwnedFacade commandsOwner{*c.Core, exec};
  Commands& commands = *commandsOwner;

  // The number of the last command the core stored.
  int32_t LastCommandNumber() const { return c.Core->Get<CommandsHistoryModule>()->Data().LastCommandId; }
};

TEST(ItemsCommands, StorageCommandsRunThroughTheCoreAndReturnTheirValues) {
  FacadeCore f;
  auto& storages = MemberOf<StoragesModuleCmd>(f.commands);
  const int32_t box = storages.RegisterStorage(3);
  EXPECT_EQ(box, 3) << "2 is the pets' provision storage of a new game";
  EXPECT_EQ(f.LastCommandNumber(), 1);
  EXPECT_EQ(StoragesModuleCmd::CommandId<&StoragesModule::RegisterStorage>(),
            HashHelper::ComputeMethodHash("CommonModules.StoragesModule", "RegisterStorage"));
  EXPECT_EQ(storages.Add(box, "stone", 7, 0, 1.0f), 7);
  // Seven stones at five to a stack take two of the three slots, as 5 and 2, which leaves index 2
  // for the sword.
  const List<GameItemsStack> slots = storages.GetAllElementsWithTutorialItem(box, "sword");
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[2].DurabilityValue, 4);
  storages.TakeAllFromToPlayerInventory(box);
  EXPECT_EQ(f.c.Inventory().Count("stone"), 7);
  storages.Separate(0, 0);
  // Storage 0 is the player's inventory. Its slot 1 holds the smaller stack of two stones, which
  // changes places with the box's empty slot 0, so 7 - 2 = 5 stones stay with the player.
  storages.Swap(0, box, 1, 0);
  MemberOf<StoragesSortingModuleCmd>(f.commands).Sort(box);
  MemberOf<StoragesNamesModuleCmd>(f.commands).SetNameToStorage(box, "Box");
  EXPECT_EQ(MemberOf<StoragesNamesModuleCmd>(f.commands)->GetName(box), std::optional<std::string>("Box"));
  EXPECT_EQ(f.c.Inventory().Count("stone"), 5);  // two went back into the box
  MemberOf<PlayerInventoryModuleCmd>(f.commands).Remove("stone", 1);
  EXPECT_EQ(f.c.Inventory().Count("stone"), 4);
  storages.UnRegisterStorage(box);
  EXPECT_FALSE(MemberOf<StoragesModuleCmd>(f.commands)->Contains(box));
}

TEST(ItemsCommands, TheTwoRemoveCommandsHaveTheirModulesIds) {
  const int32_t storages = StoragesModuleCmd::CommandId<&StoragesModule::Remove>();
  const int32_t inventory = PlayerInventoryModuleCmd::CommandId<&PlayerInventoryModule::Remove>();
  // Both methods are called Remove; the ids differ because the module's name is part of the hash.
  EXPECT_NE(storages, inventory);
  EXPECT_EQ(storages, HashHelper::ComputeMethodHash("CommonModules.StoragesModule", "Remove"));
  EXPECT_EQ(inventory, HashHelper::ComputeMethodHash("CommonModules.PlayerInventoryModule", "Remove"));
}

TEST(ItemsCommands, AFailingCommandRaisesAndReturnsNothing) {
  FacadeCore f;
  // Written as try and catch because the result code has to be read from the exception. FAIL is
  // reached only if the command returns normally.
  try {
    MemberOf<StoragesModuleCmd>(f.commands).Remove(9, "stone", 1);
    FAIL() << "a command on a storage that does not exist succeeded";
  } catch (const CommandExecutionError& e) {
    EXPECT_EQ(e.ResultCode(), CommandResultCode::FatalInLogicException);
  }
  // This command would be valid on a fresh core. It raises because the fatal error before it has
  // left the core refusing further commands.
  EXPECT_THROW(MemberOf<StoragesModuleCmd>(f.commands).RegisterStorage(1), CommandExecutionError);
}

TEST(ItemsCommands, DirectReadsAnswerFromTheModulesThemselves) {
  FacadeCore f;
  // Added on the module itself, past the facade, so the command number checked at the end stays 0.
  f.c.Inventory().Add("stone", 3, 0, 1.0f);
  const auto& storages = MemberOf<StoragesModuleCmd>(f.commands);
  const auto& inventory = MemberOf<PlayerInventoryModuleCmd>(f.commands);
  // Equal addresses show two things: storage 0 is the player's inventory, and the read passes on
  // the module's list without copying it.
  EXPECT_EQ(&storages->GetAllElements(0), &f.c.Inventory().GetAllElements());
  EXPECT_EQ(&inventory->GetAt(0), &f.c.Inventory().GetAt(0));
  EXPECT_EQ(inventory->GetPocketElements().size(), 10u);
  // Three stones leave room for 2 in their stack of five, and the other 9 of the 10 pocket slots
  // take 5 each: 2 + 45 = 47.
  EXPECT_EQ(inventory->GetItemCountCanBeStoraged("stone"), 2 + 9 * 5);
  EXPECT_EQ(inventory->GetItemCountCanBeStoraged(GameItemHashName("stone").Value), 47);
  EXPECT_EQ(storages->Count(0, "stone"), 3);
  EXPECT_TRUE(storages->IsEmpty(0));
  EXPECT_EQ(MemberOf<StoragesNamesModuleCmd>(f.commands)->IsNameValid(""), NameValidResult::IncorrectLength);
  EXPECT_EQ(f.LastCommandNumber(), 0) << "no command ran";
}

// The names' session-start sweep changes saved state, so the facade offers it only inside the
// session-start command: run on the double executor, both cores sweep and stay equal.
template <class Member>
concept OffersHandleSessionStart = requires(Member& m) { m.HandleSessionStart(); };
// Checked at compile time: giving the wrapper this method again stops the build. The call sits in
// a requires expression on a template parameter, so its absence makes the concept false and is no
// error.
static_assert(!OffersHandleSessionStart<StoragesNamesModuleCmd>);

TEST(ItemsCommands, TheNamesSweepRunsOnBothCoresInsideTheSessionStartCommand) {
  ItemsCore c;
  // The setup runs on a plain executor, before the double one exists, so that its results are part
  // of the state both cores start from.
  LocalCommandExecutor local(*c.Core, *c.Timer, std::nullopt);
  testsupport::OwnedFacade setupOwner(*c.Core, local);
  Commands& setup = *setupOwner;
  const int32_t box = MemberOf<StoragesModuleCmd>(setup).RegisterStorage(1);
  MemberOf<StoragesNamesModuleCmd>(setup).SetNameToStorage(box, "Box");
  // A name whose storage went while the names module did not hear of it.
  static_cast<StoragesNamesModuleState&>(c.Get<StoragesNamesModule>()->ModuleState()).Names.Add(7, "Gone");

  DoubleLogicOptions options;
  options.CompareSerializedStates = true;
  // Made only after the stray name was written: written later, it would be in the first core alone
  // and the states would differ before the command ran.
  LocalDoubleLogicCommandExecutor exec(*c.Core, *c.Timer, std::nullopt, options);
  testsupport::OwnedFacade commandsOwner(*c.Core, exec);
  Commands& commands = *commandsOwner;
  // Read after the setup commands, so the session start alone accounts for the step to last + 1 on
  // each core.
  const int32_t last = c.Core->Get<CommandsHistoryModule>()->Data().LastCommandId;
  MemberOf<SessionStartSystemModuleCmd>(commands).RegisterSessionStart();
  for (SharedLogicCore* core : {&exec.FirstCore(), &exec.SecondCore()}) {
    // No storage 7 exists, so its name must go, while the box is still registered and keeps its
    // name.
    EXPECT_FALSE(core->Get<StoragesNamesModule>()->GetName(7).has_value());
    EXPECT_EQ(core->Get<StoragesNamesModule>()->GetName(box), std::optional<std::string>("Box"));
    EXPECT_EQ(core->Get<CommandsHistoryModule>()->Data().LastCommandId, last + 1) << "it ran as a command";
  }
  EXPECT_EQ(exec.FirstCore().SerializedState(), exec.SecondCore().SerializedState());
}

TEST(ItemsCommands, EveryCommandGivesTheSameStateOnBothCoresOfTheDoubleExecutor) {
  ItemsCore c;
  DoubleLogicOptions options;
  options.CompareSerializedStates = true;
  LocalDoubleLogicCommandExecutor exec(*c.Core, *c.Timer, std::nullopt, options);
  std::vector<std::string> failures;
  // Set before the facade is built, which relays the handler. Kept failures let the closing check
  // print the first reason.
  exec.SetOnFail(CommandExecutorBase::FailAction::Callback(
      [&](ExecutionFailReason reason) { failures.push_back(reason.ToString()); }));
  testsupport::OwnedFacade commandsOwner(*c.Core, exec);
  Commands& commands = *commandsOwner;
  auto& storages = MemberOf<StoragesModuleCmd>(commands);

  const int32_t box = storages.RegisterStorage(6);
  const int32_t other = storages.RegisterStorage(2);
  storages.Add(box, "stone", 12, 3, 1.0f);
  storages.Add(box, "sword", 2, 0, 0.6f);
  storages.GetAllElementsWithTutorialItem(other, "axe");
  storages.Separate(box, 0);
  storages.Swap(box, other, 1, 1);
  storages.AddFrom(box, 0, 0);
  storages.TakeAllFromConcreteStackToPlayerInventory(box, 2);
  storages.TakeAllFromStorageToStorage(box, other);
  storages.PutAllFromPlayerInventory(box);
  storages.TakeAllFromToPlayerInventory(box);
  storages.RemoveOneAt(0, 0);
  storages.RemoveAt(0, 1, false);
  storages.Remove(0, "stone", 1);
  storages.Resize(other, 6);
  MemberOf<StoragesSortingModuleCmd>(commands).Sort(0);
  MemberOf<StoragesNamesModuleCmd>(commands).SetNameToStorage(other, "Chest");
  MemberOf<PlayerInventoryModuleCmd>(commands).Remove("stone", 1);
  // Comes last because the commands above still address the box by its id.
  storages.UnRegisterStorage(box);

  EXPECT_TRUE(failures.empty()) << failures.front();
  for (SharedLogicCore* core : {&exec.FirstCore(), &exec.SecondCore()}) {
    // Twelve stones went in and nine are left, 4 with the player and 5 in the other storage. Two
    // of the missing three went through the Remove calls, the rest through the removals by slot.
    EXPECT_EQ(core->Get<PlayerInventoryModule>()->Count("stone"), 4);
    EXPECT_EQ(core->Get<PlayerInventoryModule>()->Count("sword"), 1);
    EXPECT_EQ(core->Get<StoragesModule>()->Count(other, "stone"), 5);
    EXPECT_FALSE(core->Get<StoragesModule>()->Contains(box));
  }
  // Hash and bytes are compared separately, since equal hashes do not prove equal bytes, as the
  // next test's case shows.
  EXPECT_EQ(exec.FirstCore().Get<IModulesChangesTracker>()->ModulesHash(),
            exec.SecondCore().Get<IModulesChangesTracker>()->ModulesHash());
  EXPECT_EQ(exec.FirstCore().SerializedState(), exec.SecondCore().SerializedState());
}

// Mended: the second core was a clone from bytes, so it lacked the slot that a removal before
// the executor left in the first core's dictionary, and the next storage landed at another
// place in each core: equal hashes, different bytes, and any walk in order could part them.
TEST(ItemsCommands, BothCoresStartFromTheSameBytesAfterARemovalBeforeTheExecutor) {
  ItemsCore c;
  const int32_t first = c.Run<int32_t>("CommonModules.StoragesModule", "RegisterStorage", 2).Result;
  c.Run<int32_t>("CommonModules.StoragesModule", "RegisterStorage", 3);
  // Removing the earlier of the two storages leaves a gap in front of the later one; removing the
  // later one would not show the difference in order.
  c.Run("CommonModules.StoragesModule", "UnRegisterStorage", first);
  c.Timer->Now = c.time + 1000;

  LocalDoubleLogicCommandExecutor exec(*c.Core, *c.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = nullptr});
  testsupport::OwnedFacade commandsOwner(*c.Core, exec);
  Commands& commands = *commandsOwner;
  const int32_t added = MemberOf<StoragesModuleCmd>(commands).RegisterStorage(4);
  MemberOf<StoragesModuleCmd>(commands).Add(added, "stone", 2, 0, 1.0f);
  EXPECT_EQ(exec.FirstCore().SerializedState(), exec.SecondCore().SerializedState());
  std::vector<int32_t> order;
  for (const auto& [id, storage] : static_cast<StoragesModuleState&>(c.Get<StoragesModule>()->ModuleState()).Storages)
    order.push_back(id);
  // The walk follows the dictionary's own order. Had the new storage filled the gap, it would
  // stand before the second storage and not at the end.
  EXPECT_EQ(order.back(), added) << "the first core appends as a core built from its bytes does";
}

// Mended: a storage name with malformed UTF-8 reached the state, the state hash threw, and the
// core was crashed for the rest of the session by one bad argument.
TEST(ItemsCommands, AMalformedNameIsStoredWellFormedAndBothCoresAgree) {
  ItemsCore c;
  LocalDoubleLogicCommandExecutor exec(*c.Core, *c.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = nullptr});
  testsupport::OwnedFacade commandsOwner(*c.Core, exec);
  Commands& commands = *commandsOwner;
  const int32_t box = MemberOf<StoragesModuleCmd>(commands).RegisterStorage(2);
  // The two bytes begin a three-byte UTF-8 sequence that the letter s cuts short. Together they
  // become a single replacement character, U+FFFD, which is the EF BF BD expected on both cores.
  ASSERT_NO_THROW(MemberOf<StoragesNamesModuleCmd>(commands).SetNameToStorage(box, "Ch\xE2\x82st"));
  for (SharedLogicCore* core : {&exec.FirstCore(), &exec.SecondCore()}) {
    EXPECT_EQ(core->Get<StoragesNamesModule>()->GetName(box), std::optional<std::string>("Ch\xEF\xBF\xBDst"));
  }
  EXPECT_NO_THROW(MemberOf<StoragesModuleCmd>(commands).RegisterStorage(1)) << "the core takes the next command";
}

}  // namespace
}  // namespace cairn::items_test
