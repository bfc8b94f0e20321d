// The developer's cheat panel: every change a facade command; the add buttons need a whole
// number and a selected item; item filters match the exact definition type and the name filter
// is ordinal; the take-quest logic fulfils requirements and stops at a type it does not know; the
// local save's deletion says what it did; no panel outside developer builds.

#include "client/ui/cheats/cheats_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/app/application.h"
#include "engine/prefs/player_prefs.h"
#include "client/core/game_core.h"
#include "core/defs/definitions.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/equipment_defs.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn::ui {
namespace {

// "daily_crab" asks for the crab hunt done, a level, then a kill (a kind the panel does not
// fulfil) and energy, which is never reached.
constexpr const char* kRequires = R"({"TypeName": "CommonModules.QuestRequiresConfig", "Data": [
  {"questId": "\"daily_crab\"", "questRequiresType": "\"QuestCompleted\"", "compareType": "\"None\"", "requirement": "\"quest_crab_hunt\"", "count": "0", "comparerType": "\"And\""},
  {"questId": "\"daily_crab\"", "questRequiresType": "\"PlayerLevel\"", "compareType": "\"None\"", "requirement": "\"\"", "count": "0", "comparerType": "\"And\""},
  {"questId": "\"daily_crab\"", "questRequiresType": "\"Kill\"", "compareType": "\"None\"", "requirement": "\"crab\"", "count": "0", "comparerType": "\"And\""},
  {"questId": "\"daily_crab\"", "questRequiresType": "\"PlayerEnergy\"", "compareType": "\"None\"", "requirement": "\"\"", "count": "0", "comparerType": "\"And\""}]})";

// Builds the game's definitions with the test's quest requirements added, by editing the text
// before it is parsed.
std::shared_ptr<Definitions> WithRequires() {
  std::ifstream in(testsupport::BundledDefinitionsPath());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Cuts the text at its last bracket, which closes the outer array, and appends one more element:
  // "[a,b]" becomes "[a,b,{...}]". This needs the bundled array to be non-empty, or the comma
  // would have nothing before it.
  text = text.substr(0, text.rfind(']')) + "," + kRequires + "]";
  return testsupport::GameDefinitionsFromText(text);
}

class CheatPanelTest : public ::testing::Test {
 protected:
  // The build kind is a parameter because it must be settled before the members below are made;
  // the release fixture passes false.
  explicit CheatPanelTest(bool developer = true)
      : engine([developer](engine::ApplicationSettings& s) { s.Info.IsDebugBuild = developer; }) {}
  // Members die in reverse order, the game before the engine's world. Destroying the objects here
  // lets the panel go while the game it uses still exists.
  void TearDown() override { world.DestroyAllObjects(); }

  // Puts the panel on a bare HUD object with a 1920 by 1080 rectangle instead of the full HUD.
  // Returns null when AddCheatPanel added nothing, so callers check it before use.
  CheatsManager* Panel() {
    engine::GameObject& hud = world.CreateObject("HUD");
    hud.AddComponent<engine::RectTransform>().SetSizeDelta({1920, 1080});
    AddCheatPanel(hud);
    return hud.GetComponentInChildren<CheatsManager>(true);
  }
  Commands& Cmd() { return game.Facade(); }
  // Adds up every non-empty stack of the item, since an amount may be spread over several slots.
  int32_t Count(const std::string& id) {
    int32_t total = 0;
    for (const auto& stack : MemberOf<StoragesModuleCmd>(Cmd())->GetAllElements(0)) {
      if (stack.Count > 0 && stack.ItemId() == std::optional<std::string_view>(id)) total += stack.Count;
    }
    return total;
  }

  // Declaration order matters: world refers into engine, and game is constructed on world.
  engine::test::EngineHarness engine;
  engine::World& world = engine.world;
  testsupport::LocalGame game{world, WithRequires()};
};

TEST_F(CheatPanelTest, TheAddButtonAddsTheTypedNumberOfTheSelectedItemOrNothing) {
  CheatsManager* panel = Panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsSetUp());
  engine::InputField& count = *panel->_addItemsInputField.Get();
  EXPECT_EQ(count.GetText(), "1");
  const int32_t before = Count("rope");
  // The field already holds a valid 1, so the unchanged count can only come from the lack of a
  // selected item.
  panel->Click("_add10");
  EXPECT_EQ(Count("rope"), before) << "no item selected";
  panel->SelectItem("rope");
  const struct {
    const char* typed;
    int32_t added;
  } cases[] = {{"10", 10}, {"", 0}, {"ten", 0}, {"3x", 0}};
  // Only the first row adds anything, so the total stays at ten more than before from then on.
  // "3x" is the telling row: a parser that stopped at the first bad character would add 3.
  int32_t expected = before;
  for (const auto& c : cases) {
    count.SetText(c.typed);
    panel->Click("_add10");
    expected += c.added;
    EXPECT_EQ(Count("rope"), expected) << '"' << c.typed << '"';
  }
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(CheatPanelTest, TheWeaponsFilterShowsExactlyWeaponsAndTheNameFilterNarrowsThemOrdinally) {
  CheatsManager* panel = Panel();
  ASSERT_NE(panel, nullptr);
  const Definitions& defs = *game.Root().GetDefinitions();
  std::vector<std::string> weapons;
  for (const std::string_view id : defs.GetAllGameItemDefNames()) {
    const GameItemDef* item = nullptr;
    // Compares the exact type, as the filter does. A dynamic_cast would also let in classes
    // derived from Weapon.
    if (defs.TryGetValue(id, item) && item != nullptr && typeid(*item) == typeid(Weapon)) weapons.emplace_back(id);
  }
  // The comparison below includes order, so the panel has to list its items sorted by id.
  std::sort(weapons.begin(), weapons.end());
  ASSERT_FALSE(weapons.empty());
  panel->Click("_weaponsFilter");
  EXPECT_EQ(panel->VisibleItems(), weapons);

  // Set while the weapons filter is on, so both apply together: the expected list is drawn from
  // the weapons, not from all items.
  panel->_nameFilter.Get()->SetText("axe");
  std::vector<std::string> axes;
  for (const std::string& id : weapons) {
    if (id.find("axe") != std::string::npos) axes.push_back(id);
  }
  EXPECT_EQ(panel->VisibleItems(), axes);
  panel->_nameFilter.Get()->SetText("AXE");
  EXPECT_TRUE(panel->VisibleItems().empty()) << "case-sensitive";
  // Cleared before choosing all items, because a name filter left in place would go on hiding
  // them.
  panel->_nameFilter.Get()->SetText("");
  panel->Click("_allFilter");
  EXPECT_GT(panel->VisibleItems().size(), weapons.size());
}

TEST_F(CheatPanelTest, TakingAQuestFulfilsItsRequirementsAndStopsAtAKindItDoesNotKnow) {
  CheatsManager* panel = Panel();
  ASSERT_NE(panel, nullptr);
  auto& experience = MemberOf<ExperienceModuleCmd>(Cmd());
  const float xp = experience->GetXP();
  const int32_t level = experience->GetLvl();
  // The requirements are taken in order. The crab hunt is fulfilled and its reward taken, then
  // experience is given for the level, then the kill requirement logs the error and ends the walk
  // before energy.
  panel->TakeQuest("daily_crab");
  auto& quests = MemberOf<QuestModuleCmd>(Cmd());
  EXPECT_TRUE(quests->GetQuestState(QuestParameterType::IsRewardTaken, std::string("quest_crab_hunt")));
  EXPECT_TRUE(quests->GetQuestState(QuestParameterType::IsTaken, std::string("quest_crab_hunt")));
  // Either value may show the gain, as experience can turn into levels and leave fewer points than
  // before.
  EXPECT_TRUE(experience->GetLvl() > level || experience->GetXP() > xp) << "a million experience";
  const std::vector<std::string> errors = engine.TakeErrors();
  // Exactly one error, from the kill requirement; going on past it could add another.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Condition Type is not valid!");
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(CheatPanelTest, DeletingTheSaveTwiceSaysItWasDeletedThenAlreadyDeleted) {
  const std::filesystem::path save = std::filesystem::path(world.App().PersistentDataPath()) / "save.json";
  std::filesystem::create_directories(save.parent_path());
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before it is deleted.
  std::ofstream(save) << "{}";
  // The log is compared line by line below, so whatever the set-up wrote is dropped first.
  engine.log->Clear();
  // The remembered sign-in belongs to the save, and the deletion has to remove this key along with
  // the file.
  world.App().Prefs().SetString("saved_auth_type", "Google");
  CheatsManager::DeleteSaveAt(world, save);
  EXPECT_FALSE(world.App().Prefs().HasKey("saved_auth_type"));
  CheatsManager::DeleteSaveAt(world, save);
  std::vector<std::string> lines;
  for (const auto& line : engine.log->Lines()) lines.push_back(line.Text);
  // Each call logs the path first and the outcome second; the second call finds no file and still
  // ends normally.
  EXPECT_EQ(lines, (std::vector<std::string>{save.string(), "Save deleted", save.string(), "Save already deleted"}));
  EXPECT_FALSE(std::filesystem::exists(save));
}

// Runs the same Panel helper with the developer option off, so the null result comes from the
// option alone.
class ReleaseCheatPanelTest : public CheatPanelTest {
 protected:
  ReleaseCheatPanelTest() : CheatPanelTest(false) {}
};

TEST_F(ReleaseCheatPanelTest, ABuildWithoutTheDeveloperOptionHasNoPanel) { EXPECT_EQ(Panel(), nullptr); }

}  // namespace
}  // namespace cairn::ui
