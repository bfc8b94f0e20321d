// The level-up pop-up, the death pop-up and the energy dialog over the bundled game, through the
// real event system: what a level-up lists and that only the level form marks it seen, where the
// open-recipe button goes, the death lines, the back key and the respawn, and the dialog's
// buttons. Both cores agree after every command.

#include "client/ui/hud/game_pop_ups.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/craft/product_toggle_element.h"
#include "client/ui/hints/hint_view.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/ui/shell/common_dialogs.h"
#include "client/ui/window_by_key.h"
#include "core/defs/definitions.h"
#include "logic/locations/shared_vector3.h"
#include "logic/progression/tutorial_quest_module.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/level_up_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/survival/death_module.h"
#include "logic/survival/experience_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/source_paths.h"

namespace cairn::ui {
namespace {

// The bundled game with a factory opening at level 5 and one at 6, and in-hand recipes of levels 5
// (the level-5 factory) and 6 (a brick).
std::shared_ptr<Definitions> LevelUpDefinitions() {
  // Edits the definitions as text before they are parsed, so the added records go through the same
  // reading as the bundled ones.
  std::ifstream in(testsupport::BundledDefinitionsPath());
  std::stringstream text;
  text << in.rdbuf();
  std::string document = text.str();
  // Inserts records right behind the one with this id. The searched text includes the id's closing
  // quote, so an id that merely starts the same way does not match.
  const auto after = [&document](const std::string& id, const std::string& records) {
    const std::size_t at = document.find("{\"id\": \"\\\"" + id + "\\\"\"");
    // Each record is a line of its own, followed by a comma unless it ends its list.
    const std::size_t end = at == std::string::npos ? at : document.find('\n', at);
    // Reached when the id is absent and also when no line break follows its record; throwing here
    // stops the test before it runs on definitions without its additions.
    if (end == std::string::npos) throw std::logic_error("no record " + id);
    // A record in mid-list ends in a comma, so the new ones follow it and bring their own comma.
    // The last record of a list has none, so the comma goes in front: "}" becomes "},{...}".
    if (document[end - 1] == ',') {
      document.insert(end, records + ",");
    } else {
      document.insert(end, "," + records);
    }
  };
  // The fields both factories share. It starts with a comma and ends with the closing brace, so
  // each record below is an opening part plus this tail.
  const std::string factory = R"(, "resources": "{}", "rarity": "0", "stackSize": "1", "size": "1", "upgradeItem": "\"\"", )"
                              R"("ownLimitByLevelTrasholds": "{}", "buildMode": "1", "upgradeItemPrice": "[]", "subAnchors": "{}", )"
                              R"("rotationVariants": "[0]", "buildingAnchorTypes": "[0]", "subAnchorTypes": "[]", "type": "\"factory\"", )"
                              R"("parentContainerLvl": "0", "prefabName": "\"workbench_1_model\"", "needRepair": "false", "level": "1", )"
                              R"("ignoreTypeOwnLimit": "false", "interactionDelay": "0.5", "interactionIcon": "\"\"", "factoryLvl": "1", )"
                              R"("sendToMailIfMissing": "false", "lifeTimeInMail": "-1", "maxSendToMailCount": "0", )"
                              R"("overrideSelectorColor": "\"\"", "availableCraftResultSlotsCount": "1", "overrideWhatCreateUIView": "\"\"", )"
                              R"("showResultCompareData": "false", "saveDurability": "false"})";
  // Both go in with one call, which fixes their order: the level-up list follows the definitions,
  // so smokehouse_1 comes before tannery_1.
  after("factory_motorbike_lvl_0",
        R"({"id": "\"smokehouse_1\"", "playerLvl": "5", "factoryType": "\"Smokehouse\"")" + factory +
            R"(,{"id": "\"tannery_1\"", "playerLvl": "6", "factoryType": "\"Tannery\"")" + factory);
  // Shared tail of the two recipes. "needRecipe" is false so that reaching the level is enough to
  // make them new; a recipe that needs its scheme is not listed.
  const std::string recipe = R"(, "rarity": "0", "stackSize": "1", "needRecipe": "false", "timeInSeconds": "4", )"
                             R"("overrideInventoryIcon": "\"\"", "exp": "2", "hideRecipe": "false", "backgroundIcon": "\"\""})";
  // The first recipe makes the level-5 factory added above, which gives the list a duplicate to
  // drop; the second makes a brick, a product that is no factory.
  after("leather_vest_craft",
        R"({"id": "\"smokehouse_craft\"", "products": "{\"smokehouse_1\": 1}", "requirements": "{\"plank\": 6}", )"
        R"("lvl": "5", "recipeType": "5")" + recipe +
            R"(,{"id": "\"hand_brick_craft\"", "products": "{\"brick\": 1}", "requirements": "{\"clay\": 2}", )"
            R"("lvl": "6", "recipeType": "1")" + recipe);
  return testsupport::GameDefinitionsFromText(document);
}

// Runs the pop-ups on a local game with the extended definitions. Tests change the game through
// its commands, open a window, tap its real buttons and then compare window and game state.
class GamePopUpsTest : public testsupport::UiTest {
 protected:
  GamePopUpsTest() : UiTest(LevelUpDefinitions()) {
    // The death pop-up turns the killer's key into a name, so the bear needs a text of its own.
    testsupport::UseEnglishTextsWith(world, "\"bear_key\": \"Bear\"");
    testsupport::AddItemIcons(world, *GameCore::Instance(world)->GetDefinitions());
    InstallHints(world);
    InstallInHandCraft(world);
    InstallGamePopUps(world);
    // The respawn's scene change goes through the loading scene.
    world.RegisterScene(std::string(SceneNames::LoadingScene), [](engine::World&) {});
  }
  Commands& Cmd() { return game.Facade(); }
  // Experience up to the level (the bundled table: 5 at 50, 6 at 80).
  void ReachLevel(int lvl) {
    // Total experience by level, with index 0 unused as a level. Only the difference to the
    // present total is added: going from 50 to level 6 adds 30. The table ends at level 6, and the
    // tests only ever climb.
    const int xp[] = {0, 0, 5, 15, 30, 50, 80};
    const int now = static_cast<int>(MemberOf<ExperienceModuleCmd>(Cmd())->GetXP());
    MemberOf<ExperienceModuleCmd>(Cmd()).AddExp(xp[lvl] - now, ExperienceModule::XPReason::Quest);
    // A failed assertion here leaves only this helper, not the test that called it; the test goes
    // on with the failure recorded.
    ASSERT_EQ(MemberOf<ExperienceModuleCmd>(Cmd())->GetLvl(), lvl);
  }
  // The window is registered under its base type, while the tests need the cells and the button of
  // the derived one. The pop-up must have been shown before this is called.
  LevelUpProductsPopUp& LevelUp() { return *dynamic_cast<LevelUpProductsPopUp*>(Windows().Get<LevelUpPopUp>()); }
  // Ids of the cells in view, in order, with a star on the selected one. Inactive cells are
  // skipped, since a shorter list may leave cells of an earlier one switched off.
  std::vector<std::string> Listed() {
    std::vector<std::string> ids;
    for (const auto& cell : LevelUp().Elements())
      if (cell->GetGameObject().ActiveSelf()) ids.push_back(cell->Product->Id + (cell->IsOn() ? "*" : ""));
    return ids;
  }
  bool NeedSeeLvlUp() { return MemberOf<LevelUpModuleCmd>(Cmd())->NeedSeeLvlUp(); }
};

// A level counts when it is above the old one and not above the new one. So 5 to 6 drops both
// level-5 entries, 4 to 5 drops the level-6 ones, and 6 to 6 lists nothing.
TEST_F(GamePopUpsTest, ALevelUpListsFactoriesThenRecipeProductsAboveTheOldLevelOnceEachTheFirstSelected) {
  ReachLevel(6);
  struct Case {
    int oldLvl, newLvl;
    std::vector<std::string> listed;
  };
  // smokehouse_1 is a level-5 factory and the product of the level-5 recipe: listed once. The
  // game's own smoker (level 5) and kiln (level 6) follow the test's factories in definition
  // order; the kiln's recipe needs its scheme, so it is no new recipe.
  const Case cases[] = {
      {4, 6, {"smokehouse_1*", "tannery_1", "factory_smoker", "factory_kiln", "brick"}},
      {5, 6, {"tannery_1*", "factory_kiln", "brick"}},
      {4, 5, {"smokehouse_1*", "factory_smoker"}},
      {6, 6, {}},
  };
  // The same window is shown again and again with lists of five, three, two and no entries, so
  // leftovers from the longer list before would turn up in the comparison.
  for (const Case& c : cases) {
    ASSERT_TRUE(ShowWindowByKey(world, LevelUpPopUpData{c.oldLvl, c.newLvl}, true, "the test"));
    StepFrames(2);
    EXPECT_EQ(Listed(), c.listed) << c.oldLvl << " -> " << c.newLvl;
    // Holds from the first showing on, because its new level is already the player's level 6.
    EXPECT_FALSE(NeedSeeLvlUp());
  }
  EXPECT_EQ(MemberOf<LevelUpModuleCmd>(Cmd())->GetLastLvlUpSeenLvl(), 6);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

// This form of the pop-up is given recipes and no levels, so it must not use up the notice of a
// real level-up that is still waiting.
TEST_F(GamePopUpsTest, OpenedRecipesListTheirFirstProductsOnceAndLeaveTheLevelUpUnseen) {
  ReachLevel(5);
  // Checked beforehand, or the same check at the end would prove nothing.
  ASSERT_TRUE(NeedSeeLvlUp());
  // rope_craft is passed twice and must give a single rope; the order of first mention is kept,
  // and the first entry is selected.
  ASSERT_TRUE(ShowWindowByKey(world, LevelUpPopUpDataRecipes{{"rope_craft", "plank_recipe", "rope_craft"}}, true,
                              "the test"));
  StepFrames(20);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"rope*", "plank"}));
  EXPECT_TRUE(NeedSeeLvlUp());
  SavePicture("level_up_pop_up");
}

TEST_F(GamePopUpsTest, TheOpenRecipeButtonGoesWhereTheSelectedProductIsMade) {
  ReachLevel(6);
  // From 5 to 6 the first entry, and so the selected one, is tannery_1; the button acts on that
  // selection.
  ShowWindowByKey(world, LevelUpPopUpData{5, 6}, true, "the test");
  StepFrames(20);
  // No recipe makes the tannery: the in-hand craft window.
  TapOn(*LevelUp()._openRecipeButton->GetComponent<engine::RectTransform>());
  StepFrames(30);
  EXPECT_TRUE(Windows().IsActive<InHandCraftView>());
  EXPECT_FALSE(LevelUp().GetGameObject().ActiveSelf());
  // Closed again so that the later check for an inactive craft window speaks of the second tap and
  // not of this one.
  Windows().Hide<InHandCraftView>();

  // A product made only on a bench asks for the bench's window, which this game lacks: logged.
  ShowWindowByKey(world, LevelUpPopUpDataRecipes{{"plank_recipe"}}, true, "the test");
  StepFrames(20);
  TapOn(*LevelUp()._openRecipeButton->GetComponent<engine::RectTransform>());
  StepFrames(30);
  EXPECT_FALSE(Windows().IsActive<InHandCraftView>());
  // Takes the logged errors out to compare them: exactly one is expected, and it has to name the
  // missing kind of window.
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("WhatCreatesUI"), std::string::npos) << errors.front();
  // The pop-up closes even though no other window could be opened in its place.
  EXPECT_FALSE(LevelUp().GetGameObject().ActiveSelf());
}

// Registers a death in the game first, then shows the pop-up with a known and an unknown cause,
// and last leaves it by its free button.
TEST_F(GamePopUpsTest, TheDeathPopUpNamesPlaceKillerAndTimeIgnoresTheBackKeyAndRespawnsAtHome) {
  // Read before the respawn, to have the expected scene name at hand when the loader is checked.
  const Location& home = MemberOf<LocationsGeneratorModuleCmd>(Cmd())->GetHomeLocationDef();
  MemberOf<DeathModuleCmd>(Cmd()).RegisterDeath("bear_key", SharedVector3::FromFloats(0, 0, 0));
  auto& popUp = Windows().GetOrCreate<DeadPopUp>();
  struct Case {
    std::string cause;
    std::string killer;
  };
  // A known key becomes the coloured, translated name. An empty cause must leave the whole line
  // empty, without a bare "Killed by:" label.
  const Case cases[] = {{"bear_key", "Killed by: <color=#FF8480>Bear</color>"}, {"", ""}};
  for (const Case& c : cases) {
    popUp.Show(c.cause);
    StepFrames(20);
    EXPECT_EQ(popUp._killerText->GetText(), c.killer);
    // rfind from position 0 is a test for the beginning of the text; the place and the survived
    // time depend on the game, so only the fixed part is compared.
    EXPECT_EQ(popUp._deathPlaceText->GetText().rfind("Died at: <color=#FE8729>", 0), 0u) << popUp._deathPlaceText->GetText();
    EXPECT_EQ(popUp._youSurvivedText->GetText().rfind("You survived ", 0), 0u) << popUp._youSurvivedText->GetText();
    // Longer than its fixed beginning, so some duration really follows it.
    EXPECT_GT(popUp._youSurvivedText->GetText().size(), std::string("You survived ").size());
  }
  SavePicture("dead_pop_up");
  PressBack();
  // Gives a closing animation time to finish, so a pop-up that did react to the back key would be
  // gone by the check.
  StepFrames(20);
  EXPECT_TRUE(Windows().IsActive<DeadPopUp>());

  TapOn(*popUp._freeButton->GetComponent<engine::RectTransform>());
  StepFrames(2);
  // The button does not move the player itself: it sets up a scene load by location id, and the
  // scene the loader picks has to be that of the home location.
  EXPECT_EQ(SceneLoader::CurrentLoadMode(world), SceneLoader::LoadMode::ByLocationId);
  EXPECT_EQ(SceneLoader::GetSceneNameToLoadByLocationId(world), home.SceneName);
  EXPECT_TRUE(game.CoresAgree());
}

// Goes through the public entry point, so the offer, its texts and its action are the game's own
// and not given by the test.
TEST_F(GamePopUpsTest, TheEnergyDialogShowsTheOfferRunsTheChosenActionAndGoesAwayHalfASecondLater) {
  YesNoDialogNotEnoughMoney::ShowForNotEnoughEnergy(world, 500, "island_2");
  StepFrames(20);
  std::vector<NotEnoughEnergyDialog*> dialogs = world.FindObjectsOfType<NotEnoughEnergyDialog>();
  ASSERT_EQ(dialogs.size(), 1u);
  NotEnoughEnergyDialog& dialog = *dialogs.front();
  EXPECT_FALSE(dialog._titleText->GetText().empty());
  EXPECT_TRUE(dialog._yesTextLeft->GetGameObject().ActiveSelf());
  EXPECT_TRUE(dialog._yesTextRight->GetGameObject().ActiveSelf());
  SavePicture("not_enough_energy_dialog");
  // The count is compared straight after the tap: the action runs with the tap and does not wait
  // for the dialog to go away.
  const std::size_t before = game.CommandsRun().size();
  TapOn(*dialog._yesButton->GetComponent<engine::RectTransform>());
  EXPECT_GT(game.CommandsRun().size(), before);
  // 18 frames fall within the half second and the dialog must still exist; with the 24 that
  // follow, 42 in all, the delay is over.
  StepFrames(18);
  EXPECT_EQ(world.FindObjectsOfType<NotEnoughEnergyDialog>().size(), 1u);
  StepFrames(24);
  EXPECT_TRUE(world.FindObjectsOfType<NotEnoughEnergyDialog>().empty());
  EXPECT_TRUE(game.CoresAgree());
}

// Builds the dialog from its template by hand, because the public entry point gives no way to pass
// buttons without text.
TEST_F(GamePopUpsTest, AnEnergyDialogButtonWithoutTextShowsOnlyItsIconAndTheCloseButtonOnlyHides) {
  auto* original = world.App().Resources().Load<engine::GameObject>("UI/NotEnoughEnergyDialog");
  ASSERT_NE(original, nullptr);
  engine::GameObject& made = world.Instantiate(*original, &Windows().SafeTransform().GetTransform());
  made.SetActive(true);
  auto& dialog = *made.GetComponent<NotEnoughEnergyDialog>();
  int chosen = 0;
  // Each button takes a left text, a right text, an icon and an action. Both texts of the second
  // button are empty, which must switch off its text objects and leave the icon. The actions refer
  // to the local counter, so it has to outlive the dialog's use of them.
  dialog.Setup("Title", "Text", "uikit_Energy_Square_icon", {"Refill", "30", "uikit_IconCoin", [&] { ++chosen; }},
               {"", "", "Inventory_Icons_WhiteTimer", [&] { ++chosen; }});
  dialog.Show();
  StepFrames(20);
  EXPECT_FALSE(dialog._noTextLeft->GetGameObject().ActiveSelf());
  EXPECT_FALSE(dialog._noTextRight->GetGameObject().ActiveSelf());
  EXPECT_TRUE(dialog._noButtonIcon->GetGameObject().ActiveSelf());
  TapOn(*dialog._noButton->GetComponent<engine::RectTransform>());
  // Both actions raise the same counter, so 1 means that a single action ran for the one tap.
  EXPECT_EQ(chosen, 1);

  engine::GameObject& second = world.Instantiate(*original, &Windows().SafeTransform().GetTransform());
  second.SetActive(true);
  auto& other = *second.GetComponent<NotEnoughEnergyDialog>();
  // No actions and no icons here: this copy is only closed, and its buttons are never tapped.
  other.Setup("Title", "Text", "", {"a", "b", "", {}}, {"c", "d", "", {}});
  other.Show();
  StepFrames(20);
  TapOn(*other._closeButton->GetComponent<engine::RectTransform>());
  StepFrames(60);
  // The first dialog goes away after its choice, so the one still found is the second: closing
  // hides it and leaves the object in the world.
  EXPECT_EQ(world.FindObjectsOfType<NotEnoughEnergyDialog>().size(), 1u);
}

// Shows the dialog twice, with the tutorial working and then not, and compares the steps it asked
// to restart.
TEST_F(GamePopUpsTest, EachShowingOfTheEnergyDialogDuringTheTutorialRestartsItsRunSteps) {
  struct Tutorial final : ITutorialController {
    void CheckSelectedItem(const GameItemDef*) override {}
    void PlayerMoved() override {}
    void PlayerAttacked() override {}
    bool IsWorking() const override { return Working; }
    bool IsStepExecuting(int) const override { return true; }
    void RestartNeededTutorial(int step) override { Restarted.push_back(step); }
    bool Working = true;
    std::vector<int> Restarted;
  };
  // The test keeps its own share of the pointer, to read the recorded steps and to switch Working
  // after handing it over.
  auto tutorial = std::make_shared<Tutorial>();
  TutorialController::Set(world, tutorial);
  YesNoDialogNotEnoughMoney::ShowForNotEnoughEnergy(world, 500, "island_2");
  StepFrames(2);
  // The order counts as well: the island's step is restarted before the home island's.
  const std::vector<int> both = {static_cast<int>(CompleteConditions::IslandRunButtonPressed),
                                 static_cast<int>(CompleteConditions::HomeIslandRunButtonPressed)};
  EXPECT_EQ(tutorial->Restarted, both);
  tutorial->Working = false;
  YesNoDialogNotEnoughMoney::ShowForNotEnoughEnergy(world, 500, "island_2");
  StepFrames(2);
  // Still the two entries of the first showing; a restart by the second one would have made the
  // list longer.
  EXPECT_EQ(tutorial->Restarted, both);
}

}  // namespace
}  // namespace cairn::ui
