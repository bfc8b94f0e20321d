// Drops: the row hashes that key saved limits, the three-level roll, blocks never repeated per
// tier, durable items, the lists of possible drops, controlled cycles and their session-start
// sweep, and the definitions load that refuses a tree a roll would fail on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/formats/formats.h"
#include "drop_test_defs.h"
#include "items_core.h"
#include "logic/items/drop_module.h"
#include "serialization/json/json_save_file_utility.h"

namespace cairn::items_test {
namespace {

constexpr std::string_view kDrops = "CommonModules.DropModule";

struct DropCore {
  explicit DropCore(std::shared_ptr<Definitions> defs = DropDefs(), std::optional<ModuleStateList> save = std::nullopt)
      : c(ItemsLibrary(), std::move(defs), std::move(save)) {
    c.Events().SubscribeTo(BindEventHandler<&DropCore::OnDrop>(this));
  }
  const Lifetime& GetLifetime() const { return lifetime_; }

  std::vector<DropResultItem> Roll(const std::string& drop) {
    const auto result = c.Run<DropResult>(kDrops, "GetDrop", drop);
    EXPECT_EQ(result.ResultCode, CommandResultCode::Success) << drop;
    return result.Result.Items;
  }
  DropModule& Drops() const { return *c.Get<DropModule>(); }
  ControlledDropProviderState& Controlled() const {
    return static_cast<ControlledDropProviderState&>(c.Get<ControlledDropProvider>()->ModuleState());
  }
  const RootDiceDef& Root(const std::string& drop, size_t row = 0) const {
    return *Drops().GetRootDiceTable(drop)->Units()[row];
  }
  size_t LogLines(std::string_view start) const {
    return static_cast<size_t>(std::count_if(c.Log->begin(), c.Log->end(),
                                             [&](const std::string& line) { return line.starts_with(start); }));
  }

  ItemsCore c;
  std::vector<std::string> Updated;

 private:
  void OnDrop(const DropUpdated& e) { Updated.push_back(e.DropId); }
  Lifetime lifetime_;
};

std::vector<std::string> Ids(const std::vector<DropResultItem>& items) {
  std::vector<std::string> ids;
  for (const auto& item : items) ids.push_back(item.ID + " " + std::to_string(item.Count));
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The hashes are part of the save: the weight's text is the shortest round-trip form with "."
// and the content hash folds every block row of the tree, a tier in two slots twice.
TEST(DropRows, InternalAndContentHashesAreGolden) {
  struct Text {
    float Weight;
    const char* Expected;
  };
  const Text texts[] = {{1.0f, "1"},     {0.1f, "0.1"},         {0.3f, "0.3"},   {2.5f, "2.5"},
                        {1e-5f, "1e-05"}, {1e20f, "1e+20"}, {123456.7f, "123456.7"}, {-0.75f, "-0.75"}};
  for (const Text& t : texts) EXPECT_EQ(DiceWeightText(t.Weight), t.Expected);

  DropCore core;
  EXPECT_EQ(core.Root("pair3").InternalHashCode, 2081997578);   // "pair3two,two,two1"
  EXPECT_EQ(core.Root("shared", 1).InternalHashCode, -1752887697);  // "shareda,b1"
  EXPECT_EQ(core.Root("empty").InternalHashCode, 1990514154);   // "empty1"
  const auto& stones = *core.c.Get<DropModuleHelper>()->FindBlockTable("stones")->Units()[0];
  EXPECT_EQ(stones.InternalHashCode, 2054446708);  // "stones stone 2 1"
  EXPECT_EQ(core.c.Get<DropModuleHelper>()->GetDropContentHash(core.Root("pair3")), 357600466);

  BlockDiceDef quarter;
  quarter.BlockId = "blk";
  quarter.Id = "stone";
  quarter.Count = 3;
  quarter.Weight = 0.25f;
  quarter.CairnOnAfterDeserialize();
  EXPECT_EQ(quarter.InternalHashCode, -1782630740);  // "blk stone 3 0.25"
  RootDiceDef root;
  root.DropId = "drop";
  root.Slots = {"a", "b"};
  root.Weight = 1.5f;
  root.CairnOnAfterDeserialize();
  EXPECT_EQ(root.InternalHashCode, -1365903186);  // "dropa,b1.5"
}

TEST(DropModule, EachSlotRollsOneBlockAndNeverTheSameTwiceFromATier) {
  DropCore core;
  // Three slots of a two-block tier: both blocks, and nothing for the third slot.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Ids(core.Roll("pair3")), (std::vector<std::string>{"fiber 4", "stone 2"}));
  // A tier whose untaken row weighs nothing gives that row instead of rolling for ever.
  EXPECT_EQ(core.Roll("weightless"), (std::vector<DropResultItem>{{"stone", 2, 1.0f}, {"fiber", 4, 1.0f}}));
  EXPECT_TRUE(core.Roll("empty").empty());
  EXPECT_EQ(core.Updated, (std::vector<std::string>{"pair3", "pair3", "pair3", "pair3", "pair3", "pair3", "weightless",
                                                    "empty"}))
      << "one event per roll, also for a roll that gave nothing";

  const auto unknown = core.c.Run<DropResult>(kDrops, "GetDrop", std::string("nowhere"));
  EXPECT_EQ(unknown.ResultCode, CommandResultCode::FatalInLogicException);
  EXPECT_EQ(core.Updated.size(), 8u);
}

// A tier whose second block weighs too little for any two-decimal draw: once the first is
// taken, no roll reaches the second.
DropRows WithUnreachableBlock() {
  DropRows rows = TestDropRows();
  rows.Roots.push_back(RootRow("slim", {"slim", "slim"}, "1", false));
  rows.Tiers.push_back(TierRow("slim", "shells", "1.001"));
  rows.Tiers.push_back(TierRow("slim", "sands", "0.001"));
  return rows;
}

// Mended: the re-roll for an untaken block went on for ever when no draw could reach one.
TEST(DropModule, ASlotWhoseUntakenBlocksNoDrawReachesGivesNothingAfterItsReRolls) {
  DropCore core(MakeDropDefs(WithUnreachableBlock()));
  EXPECT_EQ(core.Roll("slim"), (std::vector<DropResultItem>{{"shell", 1, 1.0f}}));
  EXPECT_EQ(Ids(core.Roll("pair3")), (std::vector<std::string>{"fiber 4", "stone 2"})) << "the next roll goes on";
}

TEST(DropDefinitions, TheLoadWarnsOfABlockNoDrawReaches) {
  EXPECT_TRUE(DropDefinitionsWarnings(*DropDefs()).empty()) << "a weight of 0 is a row left out on purpose";
  const std::vector<std::string> warnings = DropDefinitionsWarnings(*MakeDropDefs(WithUnreachableBlock()));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("TierDiceDef 11 (tier \"slim\")"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("\"sands\""), std::string::npos) << warnings[0];
}

TEST(DropModule, DurableItemsComeOneByOneWithTheirOwnMultiplier) {
  DropCore core;
  for (int roll = 0; roll < 5; ++roll) {
    const auto items = core.Roll("tools");
    ASSERT_EQ(items.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(items[i].ID, "sword");
      EXPECT_EQ(items[i].Count, 1);
      EXPECT_GE(items[i].DurabilityMult, 0.5f);
      EXPECT_LE(items[i].DurabilityMult, 1.0f);
      EXPECT_EQ(items[i].DurabilityMult, RoundDiceDraw(items[i].DurabilityMult)) << "two decimals";
    }
    EXPECT_EQ(items[3], (DropResultItem{"rope", 3, 1.0f}));
  }
}

TEST(DropModule, PossibleDropsListEachRowOnceOrOncePerRootRow) {
  DropCore core;
  const auto& possible = core.Drops().GetAllPossibleDrop("shared");
  EXPECT_EQ(possible, (List<DropModule::DropResult>{{"shell", 1, 0}, {"sand", 10, 0}}));
  EXPECT_EQ(&core.Drops().GetAllPossibleDrop("shared"), &possible) << "cached";
  EXPECT_EQ(core.Drops().GetAllPossibleDrop("pair3"), (List<DropModule::DropResult>{{"stone", 2, 1}, {"fiber", 4, 2}}));
  EXPECT_EQ(core.Drops().GetAllPossibleDropWithLimitChecks("shared"),
            (List<DropModule::PossibleDropResult>{{{"shell", 1, 0}, false}, {{"shell", 1, 0}, false}, {{"sand", 10, 0}, false}}));
  try {
    core.Drops().GetAllPossibleDrop("nowhere");
    ADD_FAILURE() << "no rows";
  } catch (const KeyNotFoundError& e) {
    EXPECT_STREQ(e.what(), "root dice table nowhere not exists");
  }
  EXPECT_THROW(core.Drops().GetAllPossibleDropWithLimitChecks("nowhere"), KeyNotFoundError);
}

// Block "ab": stone twice and fiber once per cycle. Three rolls use the cycle up, the fourth
// starts a new one; the list with limit checks marks what the running cycle has used up.
TEST(ControlledDrops, ACycleHandsOutEachRowItsCountThenStartsAgain) {
  DropCore core;
  const std::string_view newCycle = "Debug Generating new controlled DropData for ctl with hash -997639219";
  std::vector<std::string> cycle;
  for (int i = 0; i < 3; ++i) {
    const auto items = core.Roll("ctl");
    ASSERT_EQ(items.size(), 1u);
    cycle.push_back(items[0].ID);
    if (i == 1) {
      // One count left: the other row is locked.
      const auto listed = core.Drops().GetAllPossibleDropWithLimitChecks("ctl");
      ASSERT_EQ(listed.size(), 2u);
      const bool stoneLeft = std::count(cycle.begin(), cycle.end(), "stone") == 1;
      EXPECT_EQ(listed[0].IsLockedToDrop, !stoneLeft);
      EXPECT_EQ(listed[1].IsLockedToDrop, stoneLeft);
    }
  }
  std::sort(cycle.begin(), cycle.end());
  EXPECT_EQ(cycle, (std::vector<std::string>{"fiber", "stone", "stone"}));
  EXPECT_EQ(core.LogLines(newCycle), 1u);
  for (const auto& listed : core.Drops().GetAllPossibleDropWithLimitChecks("ctl"))
    EXPECT_FALSE(listed.IsLockedToDrop) << "a used-up cycle is no live data";

  ASSERT_EQ(core.Controlled().DropData->size(), 1u);
  const ControlledDropProviderData& used = core.Controlled().DropData->front();
  EXPECT_EQ(used.RootDiceDefInternalHash, -997639219);
  ASSERT_TRUE(used.Limits.has_value());
  ASSERT_EQ(used.Limits->size(), 2u);
  EXPECT_EQ((*used.Limits)[0].Key, -1878206060);  // "ab stone 1 1", first reached
  EXPECT_EQ((*used.Limits)[1].Key, -273810659);   // "ab fiber 1 1"
  EXPECT_EQ(used.RemainingSum(), 0);

  EXPECT_EQ(core.Roll("ctl").size(), 1u);
  EXPECT_EQ(core.LogLines(newCycle), 2u);
  ASSERT_EQ(core.Controlled().DropData->size(), 1u) << "the used-up entry was replaced";

  core.Drops().ResetDropRootDiceTables("ctl");
  EXPECT_TRUE(core.Controlled().DropData->empty());

  // A row of no count never comes up: every roll starts a cycle and gives nothing.
  EXPECT_TRUE(core.Roll("zero").empty());
  EXPECT_TRUE(core.Roll("zero").empty());
  EXPECT_EQ(core.LogLines("Debug Generating new controlled DropData for zero"), 2u);
}

// The saved counts of a row survive a save; a session start drops them when the row's tree
// changed or the row is gone, and keeps them otherwise.
TEST(ControlledDrops, ASessionStartDropsTheCountsOfChangedOrVanishedRows) {
  DropCore first;
  first.Roll("ctl");
  const auto saved = first.c.Core->SerializedState();

  DropRows changed = TestDropRows();
  std::replace(changed.Blocks.begin(), changed.Blocks.end(), BlockRow("ab", "fiber", 1, "1", 1),
               BlockRow("ab", "fiber", 1, "2", 1));
  DropRows gone = TestDropRows();
  std::erase(gone.Roots, RootRow("ctl", {"ab"}, "1", true));
  struct Case {
    const char* Name;
    std::shared_ptr<Definitions> Defs;
    size_t Kept;
    const char* Line;
  };
  const Case cases[] = {
      {"unchanged", DropDefs(), 1, nullptr},
      {"a weight changed", MakeDropDefs(changed), 0,
       "Debug Removing DropData of drop ctl with hash -997639219 because content changed"},
      {"the row is gone", MakeDropDefs(gone), 0, "Debug Removing DropData of hash -997639219 because not exist anymore"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DropCore next(c.Defs, first.c.Serializer->Deserialize<ModuleStateList>(saved));
    next.c.number = first.c.number;  // the save's commands go on
    next.c.time = first.c.time;
    ASSERT_EQ(next.Controlled().DropData->size(), 1u);
    ASSERT_EQ(next.c.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart").ResultCode,
              CommandResultCode::Success);
    EXPECT_EQ(next.Controlled().DropData->size(), c.Kept);
    if (c.Line != nullptr) {
      EXPECT_EQ(next.LogLines(c.Line), 1u);
    }
  }
}

// The running counts come back from both save forms, pairs and all.
TEST(ControlledDrops, RunningCountsComeBackFromBothSaveForms) {
  DropCore first;
  first.Roll("ctl");
  first.Roll("pair3");
  const std::string json = json::JsonSaveFileUtility::WriteModuleStates(first.c.Core->ModulesStates());
  EXPECT_NE(json.find("\"Key\": -1878206060,"), std::string::npos) << json;
  DropCore fromBinary(DropDefs(), first.c.Serializer->Deserialize<ModuleStateList>(first.c.Core->SerializedState()));
  DropCore fromJson(DropDefs(), json::JsonSaveFileUtility::ReadModuleStates(json));
  for (const DropCore* loaded : {&fromBinary, &fromJson}) {
    ASSERT_EQ(loaded->Controlled().DropData->size(), 1u);
    EXPECT_EQ(loaded->Controlled().DropData->front().RemainingSum(), 2);
    EXPECT_EQ(formats::Write(loaded->Controlled()), formats::Write(first.Controlled()));
  }
  EXPECT_EQ(json::JsonSaveFileUtility::WriteModuleStates(fromJson.c.Core->ModulesStates()), json);
}

// [[[-997639219, 12, [[-1878206060, 1], [-273810659, 0]]]]]
TEST(ControlledDrops, TheStateIsWrittenAsLaidOut) {
  ControlledDropProviderState state;
  state.DropData = List<ControlledDropProviderData>{{-997639219, 12, List<KeyValuePair<int32_t, uint32_t>>{{-1878206060, 1}, {-273810659, 0}}}};
  const Bytes expected = [] {
    Bytes out;
    for (int b : {0x91, 0x91, 0x93, 0xd2, 0xc4, 0x89, 0x3b, 0xcd, 0x0c, 0x92, 0x92, 0xd2, 0x90, 0x0c, 0xd9, 0x94, 0x01,
                  0x92, 0xd2, 0xef, 0xad, 0xfb, 0x1d, 0x00})
      out.push_back(static_cast<std::byte>(b));
    return out;
  }();
  EXPECT_EQ(formats::Write(state), expected);
  const auto back = formats::Read<ControlledDropProviderState>(expected);
  EXPECT_EQ(formats::Write(back), expected);
  // nil at position 0: no list, and a module on it starts its first cycle all the same.
  const auto none = formats::Read<ControlledDropProviderState>(Bytes{std::byte{0x91}, std::byte{0xc0}});
  EXPECT_FALSE(none.DropData.has_value());
}

TEST(DropDefinitions, TheLoadRefusesATreeARollWouldFailOn) {
  struct Case {
    const char* Name;
    void (*Break)(DropRows&);
    const char* Error;
  };
  const Case cases[] = {
      {"a slot naming no tier", [](DropRows& r) { r.Roots.push_back(RootRow("lost", {"two", "nowhere"}, "1", false)); },
       "RootDiceDef 8 (drop \"lost\"), member 'slots': slot 1 names the tier \"nowhere\", which has no TierDiceDef"},
      {"a tier row naming no block", [](DropRows& r) { r.Tiers.push_back(TierRow("two", "void", "1")); },
       "TierDiceDef 10 (tier \"two\"), member 'blockId': names the block \"void\", which has no BlockDiceDef"},
      {"a block row naming no record", [](DropRows& r) { r.Blocks.push_back(BlockRow("stones", "gold", 1, "1")); },
       "BlockDiceDef 9 (block \"stones\", item \"gold\"), member 'id': \"gold\" is no item"},
      {"a block row naming a record that is no item",
       [](DropRows& r) { r.Blocks.push_back(BlockRow("stones", "common", 1, "1")); },
       "BlockDiceDef 9 (block \"stones\", item \"common\"), member 'id': \"common\" is no item"},
      {"more durable units than a roll makes", [](DropRows& r) { r.Blocks.push_back(BlockRow("swords", "sword", 10001, "1")); },
       "BlockDiceDef 9 (block \"swords\", item \"sword\"), member 'count': 10001 units of an item with durability"},
      {"two equal root rows", [](DropRows& r) { r.Roots.push_back(RootRow("pair3", {"two", "two", "two"}, "1", false)); },
       "RootDiceDef 8 (drop \"pair3\"): the same content hash (2081997578) as RootDiceDef 0"},
      {"two equal block rows", [](DropRows& r) { r.Blocks.push_back(BlockRow("stones", "stone", 2, "1", 5)); },
       "BlockDiceDef 9 (block \"stones\", item \"stone\"): the same content hash (2054446708) as BlockDiceDef 0"},
      {"a negative count, paid as coins by the billion", [](DropRows& r) { r.Blocks.push_back(BlockRow("stones", "coins", -5, "1")); },
       "BlockDiceDef 9 (block \"stones\", item \"coins\"), member 'count': -5 is negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DropRows rows = TestDropRows();
    c.Break(rows);
    try {
      MakeDropDefs(rows);
      ADD_FAILURE() << "loaded";
    } catch (const DefinitionsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << e.what();
    }
  }
  EXPECT_NO_THROW(MakeDropDefs(TestDropRows()));
}

}  // namespace
}  // namespace cairn::items_test
