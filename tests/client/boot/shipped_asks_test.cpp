// The check of the shipped game's asks (shipped_asks.h) over the content cairn installs
// (InstallGameContent on a fresh world, the bundled definitions and English texts): with one
// window registration, one picture, one text key or one recipe taken away, the check names the
// ask that now misses and where it is made, and names nothing of the kind before.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/boot/app_settings.h"
#include "client/boot/headless_game_loop.h"
#include "client/ui/ui_window.h"
#include "core/defs/definitions.h"
#include "logic/game_library.h"
#include "tests/client/boot/shipped_asks.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/logic/bundled_definitions.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"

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
  EXPECT_TRUE(has(K::Window, "RequiresSourcesView", "(window_keys::kRequiresSourcesView)")) << "a window asked by its key";
  EXPECT_TRUE(has(K::Window, "PackOrLootboxBigWindow", "client/ui/hud/notifications_manager.cpp:")) << "a key in a list of keys";
  EXPECT_TRUE(has(K::Window, "UpgradePopUp", "(UpgradePopUpData)")) << "a window shown by its parameter record";
  EXPECT_TRUE(has(K::Window, "QuestUI", "a view button")) << "a view button's screen";
  EXPECT_TRUE(has(K::Resource, "UI/Sprites/tutorial_hand_up", "client/tutorial/")) << "a picture loaded by its path";
  EXPECT_TRUE(has(K::Resource, "palm_a", "the island object palm_tree")) << "a template an island object names";
  EXPECT_TRUE(has(K::Definition, "log", "the recipe plank_recipe")) << "an item a recipe asks for";
  EXPECT_TRUE(has(K::Text, "Afternoon_key", "time of day")) << "a time of day's text";
  EXPECT_TRUE(has(K::Text, "tip_campfire_description", "the loading tip tip_campfire")) << "a loading tip's text";
  EXPECT_TRUE(has(K::Text, "global_map_key", "client/resources/loading_screen.cpp:")) << "a key the code spells";
}

// The key header's constants are asks wherever the code spells them, resolved through the header
// alone; a constant the header or the client does not define is asked for by its own name, so the
// check fails naming it instead of passing it by. Read from a small client folder written here.
TEST(ShippedAsksScanTest, KeyConstantsAreAsksWhereverSpeltAndAnUnresolvedConstantMisses) {
  struct Case {
    const char* code;  // one line of a client file
    // The windows it asks for, by what the ask resolved to (a text, or the constant's own name).
    std::vector<std::string> asked;
    bool misses;  // whether any of them is missing from an assembly of QuestUI, ShopUI, HUDView and DiaryUI
  };
  const std::vector<Case> cases = {
      {"  OpenWindowByKey(world, window_keys::kQuestUI, \"the quest button\");", {"QuestUI"}, false},
      {"  ui::ShowWindowByKey(world, ui::window_keys::kShopUI, \"the shop button\");", {"ShopUI"}, false},
      {"  if (auto* hud = ui::WindowByKey<ui::HUDView>(world, cairn::ui::window_keys::kHUDView, \"x\")) hud->Hide();", {"HUDView"}, false},
      {"  for (std::string_view key : {window_keys::kHUDView, window_keys::kShopUI}) HideByKey(world, key);", {"HUDView", "ShopUI"}, false},
      {"  const std::string_view front = onMap ? window_keys::kGlobalMapUI : window_keys::kHUDView;", {"GlobalMapUI", "HUDView"}, true},
      {"  return kind == window_keys::kQuestUI;", {"QuestUI"}, false},
      {"  ShowWindowByKey(world, window_keys::kNoSuchUI, \"a typo\");", {"window_keys::kNoSuchUI"}, true},
      {"  ShowWindowByKey(world, kLocalDiary, \"a file's own constant\");", {"DiaryUI"}, false},
      {"  ShowWindowByKey(world, kNowhere, \"a constant no file defines\");", {"kNowhere"}, true},
      {"  ShowWindowByKey(world, \"DiaryUI\", \"a literal\");", {"DiaryUI"}, false},
      {"  // ShowWindowByKey(world, window_keys::kNoSuchUI, \"a comment\");", {}, false},
      {"  auto* w = WindowByKey(world, my_window_keys::kQuestUI, \"another namespace's constant\");", {"kQuestUI"}, true},
  };
  const test::TempFolder folder("shipped_asks_scan");
  const fs::path client = folder / "client";
  fs::create_directories(client / "ui");
  std::ofstream(client / "ui" / "window_keys.h") << "namespace cairn::ui::window_keys {\n"
                                                   << "inline constexpr std::string_view kQuestUI = \"QuestUI\";\n"
                                                   << "inline constexpr std::string_view kShopUI = \"ShopUI\";\n"
                                                   << "inline constexpr std::string_view kHUDView = \"HUDView\";\n"
                                                   << "inline constexpr std::string_view kGlobalMapUI = \"GlobalMapUI\";\n"
                                                   << "}  // namespace cairn::ui::window_keys\n";
  const std::map<std::string, std::string> keys = testsupport::WindowKeyConstants(client);
  EXPECT_EQ(keys, (std::map<std::string, std::string>{{"window_keys::kGlobalMapUI", "GlobalMapUI"},
                                                      {"window_keys::kHUDView", "HUDView"},
                                                      {"window_keys::kQuestUI", "QuestUI"},
                                                      {"window_keys::kShopUI", "ShopUI"}}));
  ShippedAssembly assembly;
  assembly.HasWindow = [](std::string_view key) { return key == "QuestUI" || key == "ShopUI" || key == "HUDView" || key == "DiaryUI"; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::ofstream(client / "asker.cpp", std::ios::trunc) << "constexpr const char* kLocalDiary = \"DiaryUI\";\n" << c.code << "\n";
    std::vector<std::string> asked;
    std::vector<ShippedAsk> asks;
    for (const ShippedAsk& ask : testsupport::CodeAsks(client)) {
      if (ask.What != ShippedAsk::Kind::Window || ask.Where.find("client/asker.cpp:2") == std::string::npos) continue;
      asked.push_back(ask.Name);
      asks.push_back(ask);
    }
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, c.asked);
    const std::vector<std::string> misses = testsupport::Misses(asks, assembly);
    EXPECT_EQ(!misses.empty(), c.misses) << ::testing::PrintToString(misses);
    for (const std::string& miss : misses) EXPECT_NE(miss.find("client/asker.cpp:2"), std::string::npos) << miss;
  }
}

// The key header holds one constant for each window the shipped installers register, its text the
// registered key and its name that key after "k", and nothing else.
TEST_F(ShippedAsksTest, TheKeyHeaderNamesEachRegisteredWindowOnce) {
  std::map<std::string, std::string> expected;
  for (const std::string& name : ui::WindowTypes::Of(world).Names()) expected["window_keys::k" + name] = name;
  EXPECT_EQ(testsupport::WindowKeyConstants(testsupport::SourceDir() / "client"), expected);
}

}  // namespace
}  // namespace cairn
