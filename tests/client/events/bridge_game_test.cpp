// The bridge over a real logic core, its executor and the command facade, hooked up as the
// client root does: inventory events after the command, a renamed storage as the very object the
// module pushed, and a view that fails after a command that succeeded.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/executors/local_command_executor.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/storages_names_module_cmd.h"
#include "logic/items/items_core.h"  // the items tests' core, in tests/
#include "tests/client/events/bridge_test_support.h"
#include "tests/logic/commands/owned_facade.h"

namespace cairn::bridge_test {
namespace {

// Writes each delivery into the shared trace and samples the executor and the core's recorder as
// it does. It keeps plain pointers to all three, so they must outlive it.
class InventoryView {
 public:
  InventoryView(Trace& trace, const CommandExecutorBase& executor, const items_test::EventRecorder& core)
      : trace_(&trace), executor_(&executor), core_(&core) {}

  void OnStorage(const StorageChangeEvent& e) {
    // Noted before the throw, so a failing delivery still leaves its line in the trace.
    Note("StorageChange " + std::to_string(e.InventoryId));
    if (failOnStorageChange) throw std::runtime_error("the view broke");
  }
  void OnAdd(const PlayerInventoryItemAddEvent& e) { Note("ItemAdd " + e.ID + " " + std::to_string(e.Count)); }
  void OnPlayerStorage(const PlayerStorageChangedEvent&) { Note("PlayerStorageChanged"); }
  void OnRename(const RenameStorageEvent& e) {
    Note("RenameStorage " + std::to_string(e.StorageId) + " " + e.Name);
    // The address is kept for an identity check; the event is not read through it later, so its
    // lifetime after the delivery does not matter.
    renamed.push_back(&e);
  }

  void SubscribeThrough(InGameEventManager& bridge) {
    // Each handler is bound to this very object, so the view must stay at its address while
    // subscribed.
    bridge.SubscribeTo(BindEventHandler<&InventoryView::OnStorage>(this));
    bridge.SubscribeTo(BindEventHandler<&InventoryView::OnAdd>(this));
    bridge.SubscribeTo(BindEventHandler<&InventoryView::OnPlayerStorage>(this));
    bridge.SubscribeTo(BindEventHandler<&InventoryView::OnRename>(this));
  }

  bool failOnStorageChange = false;
  bool duringCommand = false;   // whether any delivery came while the command ran
  size_t coreHeardFirst = 0;    // how many events the core's own handlers had heard by the first
  std::vector<const RenameStorageEvent*> renamed;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void Note(std::string line) {
    // The sample is taken while the trace is still empty, hence before the push below; later
    // deliveries leave it alone.
    if (trace_->empty()) coreHeardFirst = core_->Names.size();
    // Once true it stays true, so one early delivery among many is enough to be caught.
    duringCommand = duringCommand || executor_->ExecutionInProcess();
    trace_->push_back(std::move(line));
  }

  Trace* trace_;
  const CommandExecutorBase* executor_;
  const items_test::EventRecorder* core_;
  Lifetime lifetime_;
};

// A module-side listener of the core's own bus.
struct RenameWatcher {
  std::vector<const RenameStorageEvent*> seen;
  void On(const RenameStorageEvent& e) { seen.push_back(&e); }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

class BridgeGameTest : public ::testing::Test, protected BridgeFixture {
 protected:
  // Runs after all members are built, so the facade and the core are ready to hook into. Lock at a
  // command's start makes the bridge hold its events, and Unlock at the end hands them out, still
  // inside the facade call.
  BridgeGameTest() {
    // As the client root does once the core and the facade exist.
    FacadeBase(commands).OnCommandStart() += Action<>([this] { bridge.Lock(); });
    FacadeBase(commands).OnCommandEnd() += Action<>([this] { bridge.Unlock(); });
    bridge.CombineWith(game.Core->Get<EventManager>());
  }

  // The core's own record of the command's events, in the types the view hears.
  Trace CoreHeard() const {
    // Keeps the recorder's order and drops types the view does not subscribe to. Lines are
    // compared as text, so the view's Note must spell them as the recorder does, for example
    // "ItemAdd stone 3". A new subscription in the view needs its prefix here too.
    Trace heard;
    for (const std::string& name : game.Recorder->Names) {
      if (name.starts_with("StorageChange") || name.starts_with("ItemAdd") || name.starts_with("PlayerStorageChanged") ||
          name.starts_with("RenameStorage")) {
        heard.push_back(name);
      }
    }
    return heard;
  }

  // Declaration order matters: the executor is built from the game, the facade from both, and the
  // view from the executor and the game's recorder.
  items_test::ItemsCore game;
  LocalCommandExecutor executor{*game.Core, *game.Timer, std::nullopt};
  testsupport::OwnedFacade facade{*game.Core, executor};
  Commands& commands = *facade;
  InventoryView view{trace, executor, *game.Recorder};
};

TEST_F(BridgeGameTest, InventoryEventsReachTheViewAfterTheCommandInTheOrderTheCoreRaisedThem) {
  view.SubscribeThrough(bridge);
  EXPECT_EQ(MemberOf<StoragesModuleCmd>(commands).Add(PlayerInventoryModule::PlayerInventoryId, "stone", 3, 0, 1.0f), 3);
  EXPECT_FALSE(trace.empty()) << "delivered before the facade call returned";
  EXPECT_EQ(trace, CoreHeard());
  EXPECT_FALSE(view.duringCommand);
  // The left side was sampled at the first delivery and the right side is the final total,
  // unfiltered; they match when the core raised nothing more once the view began to hear.
  EXPECT_EQ(view.coreHeardFirst, game.Recorder->Names.size()) << "the core's own handlers heard everything first";
}

TEST_F(BridgeGameTest, ARenamedStorageReachesTheViewAsTheObjectTheModulePushed) {
  view.SubscribeThrough(bridge);
  RenameWatcher module;
  // Subscribed on the core's own bus, not the bridge, which gives the address to compare with the
  // view's.
  game.Events().SubscribeTo(BindEventHandler<&RenameWatcher::On>(&module));
  const int32_t box = MemberOf<StoragesModuleCmd>(commands).RegisterStorage(3);
  MemberOf<StoragesNamesModuleCmd>(commands).SetNameToStorage(box, "Chest");
  ASSERT_EQ(module.seen.size(), 1u);
  ASSERT_EQ(view.renamed.size(), 1u);
  EXPECT_EQ(view.renamed[0], module.seen[0]) << "the same object, after the deferral";
  // Just the last line is checked, so whatever registering the storage put into the trace does not
  // matter here.
  EXPECT_EQ(trace.back(), "RenameStorage " + std::to_string(box) + " Chest");
}

// The failure is thrown out of the facade call, yet the command's result stands. The two catch
// clauses tell a delivery error from a command error, and any other exception escapes and fails
// the test.
TEST_F(BridgeGameTest, AViewFailingAfterASucceededCommandRaisesTheDeliveryErrorNotACommandFailure) {
  view.SubscribeThrough(bridge);
  view.failOnStorageChange = true;
  try {
    static_cast<void>(MemberOf<StoragesModuleCmd>(commands).Add(PlayerInventoryModule::PlayerInventoryId, "stone", 3, 0, 1.0f));
    FAIL() << "the view's failure must reach the caller";
  } catch (const CommandExecutionError&) {
    FAIL() << "the command did not fail";
  } catch (const EventDeliveryError&) {
  }
  EXPECT_EQ(game.Inventory().Count("stone"), 3) << "the command stays applied";
  // The Add was the first command, so an id of 1 shows that the history counted it despite the
  // view's failure.
  EXPECT_EQ(game.Core->Get<CommandsHistoryModule>()->Data().LastCommandId, 1);
  const size_t heardBefore = trace.size();
  // Delivery stopped at the event that threw, leaving those behind it in the queue.
  EXPECT_GT(bridge.QueuedEvents(), 0u);

  view.failOnStorageChange = false;
  MemberOf<PlayerInventoryModuleCmd>(commands).Remove("stone", 1);
  // The trace spans both commands. The failed StorageChange was already noted once before it
  // threw, so a second delivery of it would add a line and break the equality.
  EXPECT_EQ(trace, CoreHeard()) << "what waited is delivered by the next command, ahead of its own";
  EXPECT_GT(trace.size(), heardBefore);
}

// The handler is empty because the test asks about the subscription alone and pushes no event.
struct BagView {
  void OnBagChange(const BagChangeEvent&) {}
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

TEST_F(BridgeGameTest, TheBagChangeHandlerIsQueriedBeforeAndAfterItsSubscription) {
  BagView bagView;
  // One handler value serves for subscribing, querying and removing, so all the calls speak of the
  // same method on the same object.
  const auto handler = BindEventHandler<&BagView::OnBagChange>(&bagView);
  EXPECT_FALSE(bridge.IsSubscribed(handler));
  bridge.SubscribeTo(handler);
  EXPECT_TRUE(bridge.IsSubscribed(handler));
  bridge.UnSubscribeTo(handler);
  EXPECT_FALSE(bridge.IsSubscribed(handler));
}

}  // namespace
}  // namespace cairn::bridge_test
