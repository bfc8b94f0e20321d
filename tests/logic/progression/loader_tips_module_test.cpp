// Loader tips: every available tip once before any again, pools that share a tip, and pools whose
// conditions do not hold.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "logic/progression/loader_tips_module.h"
#include "quests_core.h"

namespace cairn::quests_test {
namespace {

// Builds definitions with four tips in three pools, then draws tips through the module's
// GetRandomTip command and checks which ones come back. Basics holds a and b, later holds b and c,
// and locked holds d, so b is the tip that two pools share. The number given to TipDefs decides
// whether basics is available, which lets both tests use the same pools.
constexpr std::string_view kTips = "CommonModules.LoaderTipsModule";

std::string Tip(const std::string& id) {
  return "{\"id\":" + Text(id) + ",\"icon\":" + Text(id + "_art") + ",\"minLoaderTime\":2500}";
}

// Drops the closing bracket of the base document, appends the collections and closes it again. A
// new core meets a stone counter of 0 but not of 1, and the 1000 asked for locked keeps d out of
// both tests.
std::shared_ptr<Definitions> TipDefs(int stoneNeeded) {
  std::string doc = Document();
  doc.pop_back();
  doc += "," + Collection("CommonModules.LoaderTip", {Tip("a"), Tip("b"), Tip("c"), Tip("d")}) + "," +
         Collection("CommonModules.LoaderTipsPool",
                    {"{\"id\":" + Text("basics") + ",\"tipsIds\":[\"a\",\"b\"]}",
                     "{\"id\":" + Text("later") + ",\"tipsIds\":[\"b\",\"c\"]}",
                     "{\"id\":" + Text("locked") + ",\"tipsIds\":[\"d\"]}"}) +
         "," +
         Collection("CommonModules.LoaderTipsPoolRequirement",
                    {"{\"action\":4,\"itemId\":" + Text("stone") + ",\"counter\":" + std::to_string(stoneNeeded) +
                         ",\"compareType\":5,\"poolId\":" + Text("basics") + "}",
                     "{\"action\":4,\"itemId\":" + Text("stone") + ",\"counter\":1000,\"compareType\":5,\"poolId\":" +
                         Text("locked") + "}"}) +
         "]";
  return std::make_shared<Definitions>(Definitions::FromDocument(doc, Catalogue(), 1));
}

// A success without a tip gives "none", which would then show up in the sets the tests compare.
std::string Draw(ItemsCore& c) {
  const auto result = c.Run<const LoaderTip*>(kTips, "GetRandomTip");
  EXPECT_EQ(result.ResultCode, CommandResultCode::Success);
  return result.Result ? result.Result->Id : std::string("none");
}

TEST(LoaderTips, EveryAvailableTipShowsOnceBeforeTheMemoryStartsOver) {
  ItemsCore c(Library(), TipDefs(0));
  std::set<std::string> seen;
  for (int i = 0; i < 3; ++i) seen.insert(Draw(c));
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"})) << "b, in two pools, once";
  auto& state = static_cast<LoaderTipsModuleState&>(c.Get<LoaderTipsModule>()->ModuleState());
  EXPECT_EQ(state.ShowedTips.size(), 3u);
  // All three tips are used up by now, so this draw clears the memory and records itself, taking
  // the size from 3 to 1.
  EXPECT_NE(Draw(c), "d");
  EXPECT_EQ(state.ShowedTips.size(), 1u) << "started over";
  const LoaderTip* tip = nullptr;
  ASSERT_TRUE(c.Core->Get<LoaderTipsModule>() != nullptr);
  const auto defs = TipDefs(0);  // the record lives as long as its store
  EXPECT_TRUE(defs->TryGetValue("a", tip));
  // The document's 2500 reads as 2.5, a thousandth of what was written.
  EXPECT_FLOAT_EQ(tip->MinLoaderTime, 2.5f);
  EXPECT_EQ(tip->GetIconName(), "a_art");
}

TEST(LoaderTips, OnlyTheAvailablePoolsGiveTips) {
  ItemsCore c(Library(), TipDefs(1));  // basics needs a stone; later has no condition
  std::set<std::string> seen;
  // Two draws use up b and c; a third would start the memory over.
  for (int i = 0; i < 2; ++i) seen.insert(Draw(c));
  EXPECT_EQ(seen, (std::set<std::string>{"b", "c"})) << "only the available pool";
}

}  // namespace
}  // namespace cairn::quests_test
