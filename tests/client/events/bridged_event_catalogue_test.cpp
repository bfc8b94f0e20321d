// The catalogue of bridged event types against the game's event catalogue and the design's
// counts, and the few types whose handling it singles out.

#include "client/events/bridged_event_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "client/events/in_game_event_manager.h"
#include "core/events/event_catalogue.h"
#include "core/events/logic_events.h"
#include "net/executors/with_server_command_executor.h"
#include "tests/client/events/bridge_test_support.h"

namespace cairn::bridge_test {
namespace {

// Compares the table of bridged types with the game's own event table, then pushes two of the
// types through a live bridge. GameRow joins the tables by namespace and name and needs the row to
// have a match, which the first test checks for every row. The counting test takes the road from
// the bridged row and the flags from the game's row, so a change in either table can move its
// totals.
const EventCatalogueRow& GameRow(const BridgedEventRow& row) {
  return EventCatalogue[FindEventCatalogueIndex(row.Namespace, row.Name)];
}

// A type without a namespace gets its bare name, with no leading dot; otherwise the parts join as
// in "CommonModules.RenameStorageEvent".
std::string FullName(const BridgedEventRow& row) {
  return row.Namespace.empty() ? std::string(row.Name) : std::string(row.Namespace) + "." + std::string(row.Name);
}

TEST(BridgedEventCatalogueTest, EveryTypeOnceAndInTheGamesCatalogue) {
  std::set<std::string> names;
  for (const BridgedEventRow& row : BridgedEventCatalogue) {
    EXPECT_TRUE(names.insert(FullName(row)).second) << FullName(row);
    // A lookup that finds nothing gives an index that is not below the table's size.
    EXPECT_LT(FindEventCatalogueIndex(row.Namespace, row.Name), kEventCatalogueSize) << FullName(row);
  }
  // Every type client code subscribes to through the bridge is here.
  for (const EventCatalogueRow& row : EventCatalogue) {
    if (row.Has(kBridged)) {
      EXPECT_LT(FindBridgedEventIndex(row.Namespace, row.Name), kBridgedEventCatalogueSize) << row.Name;
    }
  }
}

TEST(BridgedEventCatalogueTest, CountsAsTheDesignGivesThem) {
  // Indexed by the numeric value of the road, so the array needs a slot for each value of
  // EventRoad.
  size_t byRoad[4] = {};
  size_t relays = 0, references = 0, signals = 0;
  size_t valueWithUnsubscribe = 0, valueSubscribeOnly = 0, valuePostedOnly = 0;
  for (const BridgedEventRow& row : BridgedEventCatalogue) {
    const EventCatalogueRow& game = GameRow(row);
    ++byRoad[static_cast<size_t>(row.Road)];
    relays += game.Has(kBridged) ? 1 : 0;
    const bool reference = game.Has(kObject);
    references += reference ? 1 : 0;
    // Reference records count towards roads and relays above but take no part in what follows, so
    // the signals and the three value groups cover value records alone.
    if (reference) continue;
    signals += game.Has(kNoData) ? 1 : 0;
    // Each value record falls into exactly one of three groups, so they add up to the value
    // records: 189 + 129 + 10 = 328.
    if (!game.Has(kBridged)) {
      ++valuePostedOnly;
    } else if (game.Has(kBridgeUnsubscribed)) {
      ++valueWithUnsubscribe;
    } else {
      ++valueSubscribeOnly;
    }
    // Only the client's own pushes may lack a relay: nothing else would carry them.
    if (!game.Has(kBridged)) {
      EXPECT_EQ(row.Road, EventRoad::Client) << FullName(row);
    }
  }
  EXPECT_EQ(kBridgedEventCatalogueSize, 331u);
  EXPECT_EQ(references, 3u);
  EXPECT_EQ(kBridgedEventCatalogueSize - references, 328u) << "the value records";
  EXPECT_EQ(signals, 85u) << "value records without fields";
  // Each row has one road, so the four counts add up to the whole table: 163 + 156 + 4 + 8 = 331.
  EXPECT_EQ(byRoad[static_cast<size_t>(EventRoad::Logic)], 163u);
  EXPECT_EQ(byRoad[static_cast<size_t>(EventRoad::Client)], 156u);
  EXPECT_EQ(byRoad[static_cast<size_t>(EventRoad::Both)], 4u);
  EXPECT_EQ(byRoad[static_cast<size_t>(EventRoad::None)], 8u);
  // The relays are the value records with a relay plus the three reference records: 189 + 129 + 3
  // = 321.
  EXPECT_EQ(relays, 321u);
  EXPECT_EQ(valueWithUnsubscribe, 189u);
  EXPECT_EQ(valueSubscribeOnly, 129u);
  EXPECT_EQ(valuePostedOnly, 10u);

  // Names the three reference records, so that the right count cannot be reached with a different
  // type.
  for (const auto& [ns, name] : {std::pair{"CommonModules", "RenameStorageEvent"},
                                 std::pair{"Core.Environments", "CrossLocationTriggerEvent"},
                                 std::pair{"Core.CairnEnemy", "ProjectileController.SpawnProjectileEvent"}}) {
    EXPECT_TRUE(GameRow(BridgedEventCatalogue[FindBridgedEventIndex(ns, name)]).Has(kObject)) << name;
  }
  // The two reference records of the logic that stay on the core's bus.
  EXPECT_EQ(FindBridgedEventIndex("CommonModules", "RegionUpdateEvent"), kBridgedEventCatalogueSize);
  EXPECT_EQ(FindBridgedEventIndex("CommonModules", "ItemUseEvent"), kBridgedEventCatalogueSize);
}

// Counts calls, so an event that arrived by two routes would show as an extra hit.
struct BothRoads {
  int heard = 0;
  void On(const NotEnoughPlaceInInventoryEvent&) { ++heard; }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

class BridgedTypesTest : public ::testing::Test, protected BridgeFixture {};

TEST_F(BridgedTypesTest, AHandlerOfABothRoadsTypeHearsEachPushOnce) {
  bridge.CombineWith(core);
  BothRoads view;
  bridge.SubscribeTo(BindEventHandler<&BothRoads::On>(&view));
  // Delivered by the Unlock at the end of Command, so the count is already 1 on the next line.
  Command([&] { core->PushEvent(NotEnoughPlaceInInventoryEvent{}); });
  EXPECT_EQ(view.heard, 1);
  // No command runs, so this reaches the view at once. If the push also went round through the
  // core, the relay would bring it back and the count would be 3.
  bridge.PushEvent(NotEnoughPlaceInInventoryEvent{});
  EXPECT_EQ(view.heard, 2);
}

TEST_F(BridgedTypesTest, ATypeWithoutARelayReachesNobodyAndLeavesNoTrace) {
  bridge.CombineWith(core);
  Command([&] {
    bridge.PushEvent(WithServerCommandExecutor::FailSynchronizeAfterOfflineEvent{
        ExecutionFailReason(CommandResultCode::HashMismatch)});
  });
  EXPECT_EQ(bridge.QueuedEvents(), 0u);
  EXPECT_EQ(loop.PendingPosts(), 0u);
  // The push itself must not create a relay for its type on the core.
  EXPECT_EQ(core->SubscribedCount<WithServerCommandExecutor::FailSynchronizeAfterOfflineEvent>(), 0);
}

}  // namespace
}  // namespace cairn::bridge_test
