// The check of the shipped game's asks (shipped_asks.h) over the content cairn installs
// (InstallGameContent on a fresh world, the bundled definitions and English texts): with one
// window registration, one picture, one text key or one recipe taken away, the check names the
// ask that now misses and where it is made, and names nothing of the kind before.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/boot/app_settings.h"
#include "client/boot/headless_game_loop.h"
#include "core/defs/definitions.h"
#include "logic/game_library.h"
#include "tests/client/boot/shipped_asks.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/logic/bundled_definitions.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;
using testsupport::ShippedAsk;
using testsupport::ShippedAssembly;

// The bundled definitions, less the record of the id given.
std::shared_ptr<Definitions> Bundled(const std::string& without = {}) {
  return testsupport::LoadGameDocument(testsupport::BundledDefinitionsTextWithout(without), 0);
}

class ShippedAsksTest : public engine::test::EngineTest {
 protected:
  ShippedAsksTest() {
    settings.DataFolder = app.PersistentDataPath();
    settings.BundledDataFolder = testsupport::BundledDataDir();
    settings.DefinitionsPath = testsupport::BundledDefinitionsPath();
    InstallGameContent(world, settings);
  }

  std::vector<std::string> MissesOver(const Definitions& defs, const std::function<void(ShippedAssembly&)>& takeAway) {
    std::vector<ShippedAsk> asks = code;
    const std::vector<ShippedAsk> content = testsupport::ContentAsks(defs);
    asks.insert(asks.end(), content.begin(), content.end());
    ShippedAssembly assembly = testsupport::AssemblyOf(world, defs, testsupport::BundledDataDir() / "Localization" / "en.json");
    if (takeAway) takeAway(assembly);
    return testsupport::Misses(asks, assembly);
  }

  static bool Names(const std::vector<std::string>& misses, std::string_view asked, std::string_view where) {
    return std::any_of(misses.begin(), misses.end(), [&](const std::string& miss) {
      return miss.find("\"" + std::string(asked) + "\"") != std::string::npos && miss.find(where) != std::string::npos;
    });
  }

  // Without what the predicate names: the kind's check of the assembly says it is not there.
  static void Without(std::function<bool(std::string_view)>& has, std::string taken) {
    has = [has, taken](std::string_view name) { return name != taken && has(name); };
  }

  AppSettings settings;
  const std::vector<ShippedAsk> code = testsupport::CodeAsks(testsupport::SourceDir() / "client");
  std::shared_ptr<Definitions> bundled = Bundled();
};

TEST_F(ShippedAsksTest, EachThingTakenAwayIsNamedWithTheAskAndWhereItIsMade) {
  struct Case {
    const char* taken;
    std::string asked;
    // Where the ask is made, as the miss names it.
    std::string where;
    std::function<void(ShippedAssembly&)> takeAway;
    std::string recipe;  // a definition record taken out of the document instead
  };
  const std::vector<Case> cases = {
      {"the shop's window registration", "ShopUI", "client/",
       [](ShippedAssembly& a) { Without(a.HasWindow, "ShopUI"); }, {}},
      {"the tutorial hand's picture", "UI/Sprites/tutorial_hand_up", "client/tutorial/animated_hand_tutorial_ui.cpp:",
       [](ShippedAssembly& a) { Without(a.HasResource, "UI/Sprites/tutorial_hand_up"); }, {}},
      {"the wood's English name", "wood_key", "the item wood's name",
       [](ShippedAssembly& a) { Without(a.HasText, "wood_key"); }, {}},
      {"the crate's blueprint recipe", "crate_craft", "the drop block sandbar_crate_craft", {}, "crate_craft"},
  };
  const std::vector<std::string> before = MissesOver(*bundled, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taken);
    EXPECT_FALSE(Names(before, c.asked, c.where)) << "met before it was taken away";
    const auto defs = c.recipe.empty() ? bundled : Bundled(c.recipe);
    if (!c.recipe.empty()) {
      const auto ids = defs->GetAllWithIdItemsNames();
      ASSERT_EQ(std::find(ids.begin(), ids.end(), c.recipe), ids.end()) << "the record was taken out";
    }
    const std::vector<std::string> after = MissesOver(*defs, c.takeAway);
    EXPECT_TRUE(Names(after, c.asked, c.where)) << ::testing::PrintToString(after);
  }
}

// The collection comes from where the asks are made: asks of each kind that only the code or
// only the definitions make are among them.
TEST_F(ShippedAsksTest, TheAsksAreCollectedFromTheCodeAndTheDefinitions) {
  std::vector<ShippedAsk> asks = code;
  const std::vector<ShippedAsk> content = testsupport::ContentAsks(*bundled);
  asks.insert(asks.end(), content.begin(), content.end());
  const auto has = [&](ShippedAsk::Kind kind, std::string_view name, std::string_view where) {
    return std::any_of(asks.begin(), asks.end(), [&](const ShippedAsk& a) {
      return a.What == kind && a.Name == name && a.Where.find(where) != std::string::npos;
    });
  };
  using K = ShippedAsk::Kind;
  EXPECT_TRUE(has(K::Window, "RequiresSourcesView", "client/")) << "a window asked by a literal key";
  EXPECT_TRUE(has(K::Window, "DiaryUI", "client/")) << "a window asked by a named constant";
  EXPECT_TRUE(has(K::Window, "UpgradePopUp", "(UpgradePopUpData)")) << "a window shown by its parameter record";
  EXPECT_TRUE(has(K::Window, "QuestUI", "a view button")) << "a view button's screen";
  EXPECT_TRUE(has(K::Resource, "UI/Sprites/tutorial_hand_up", "client/tutorial/")) << "a picture loaded by its path";
  EXPECT_TRUE(has(K::Resource, "palm_a", "the island object palm_tree")) << "a template an island object names";
  EXPECT_TRUE(has(K::Definition, "log", "the recipe plank_recipe")) << "an item a recipe asks for";
  EXPECT_TRUE(has(K::Text, "Afternoon_key", "time of day")) << "a time of day's text";
  EXPECT_TRUE(has(K::Text, "tip_campfire_description", "the loading tip tip_campfire")) << "a loading tip's text";
  EXPECT_TRUE(has(K::Text, "global_map_key", "client/resources/loading_screen.cpp:")) << "a key the code spells";
}

}  // namespace
}  // namespace cairn
