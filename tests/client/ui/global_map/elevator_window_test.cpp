// The elevator window over the bundled game with a tower of a lobby and three floors, through the
// real event system: the floor column's numbers and dark floors of the current scene, the first
// selection, a floor's texts and info parts, the flags kept between floors, the sub-location flag
// on entering, and an elevator with every floor here.

#include "client/ui/global_map/elevator_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/core/game_core.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/global_map/location_view_parts.h"
#include "client/ui/window_by_key.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/locations/location_defs.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/source_paths.h"

namespace cairn::ui {
namespace {

// The bundled game with a tower: a lobby, three floors (the first asking for wood, the third for
// level 50) and an annex of the second floor, and three elevators: the tower's, one of seven
// floors, and one whose every floor is the first floor.
std::shared_ptr<Definitions> TowerDefinitions() {
  std::ifstream in(testsupport::BundledDefinitionsPath());
  std::stringstream text;
  text << in.rdbuf();
  std::string document = text.str();
  // Values in this document are JSON kept inside JSON strings, so the id appears with escaped
  // quotes inside its own quotes. Including the following "sceneName" ties the match to the
  // location record, not to another record with the same id.
  const std::string marker = "{\"id\": \"\\\"reef_isle\\\"\", \"sceneName\"";
  const std::size_t at = document.find(marker);
  if (at == std::string::npos) throw std::logic_error("no reef isle");
  const std::size_t end = document.find('\n', at);
  // The record is taken as one whole line, so it may carry the comma that separates it from the
  // next record.
  const std::string reef = document.substr(at, end - at);
  // Makes a new location by copying the reef isle's record and replacing its id, scene name and
  // parent, then applying the given edits. Fields that are not replaced keep the reef isle's
  // values, so the copies stay complete when the record has more fields than this test cares
  // about.
  const auto location = [&reef](const std::string& id, const std::string& subLocationOf,
                                 const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    std::string record = reef;
    // Replaces the first occurrence only, and throws when the text is absent. An edit that no
    // longer matches the bundled record therefore stops the setup instead of leaving a floor
    // without its requirement.
    const auto swap = [&record](const std::string& from, const std::string& to) {
      const std::size_t p = record.find(from);
      if (p == std::string::npos) throw std::logic_error("no " + from);
      record.replace(p, from.size(), to);
    };
    // The closing quote is part of the searched text, so this does not match the start of
    // "reef_isle_scene", which has its own swap next. For "tower_lobby" the scene becomes
    // "tower_lobby_scene".
    swap("\\\"reef_isle\\\"", "\\\"" + id + "\\\"");
    swap("\\\"reef_isle_scene\\\"", "\\\"" + id + "_scene\\\"");
    // A missing parent is the bare word null in quotes, while a real one is a quoted string inside
    // the quotes, so the two cases need different text.
    swap("\"subLocationOf\": \"null\"",
         "\"subLocationOf\": " + (subLocationOf.empty() ? std::string("\"null\"") : "\"\\\"" + subLocationOf + "\\\"\""));
    for (const auto& [from, to] : edits) swap(from, to);
    // The separators are added where the records are joined, so a comma copied along with the line
    // would give two in a row.
    if (record.back() == ',') record.pop_back();
    return record;
  };
  std::string added;
  added += ",\n      " + location("tower_lobby", "");
  added += ",\n      " + location("tower_floor_1", "", {{R"("firstEnterRequirements": "{}")", R"("firstEnterRequirements": "{\"wood\": 3}")"}});
  added += ",\n      " + location("tower_floor_2", "");
  added += ",\n      " + location("tower_floor_3", "", {{R"("playerLvl": "0")", R"("playerLvl": "50")"}});
  added += ",\n      " + location("tower_annex", "tower_floor_2");
  const std::size_t reefEnd = document.find('\n', at);
  // The reef isle's line ends with a comma when more records follow it.
  const bool more = document[reefEnd - 1] == ',';
  // Each added record starts with its own comma. With more records following, the text goes in
  // before the reef isle's comma, which then ends up after the annex and separates it from the
  // next record. Without them it goes in at the end of the line and no comma is left over.
  document.insert(more ? reefEnd - 1 : reefEnd, added);
  // The floors argument must already be an escaped JSON array, because it is placed inside a
  // quoted value as it is.
  const auto elevator = [](const std::string& id, const std::string& lobby, const std::string& floors) {
    return "{\"id\": \"\\\"" + id + "\\\"\", \"prefabName\": \"\\\"elevator\\\"\", \"radius\": \"1.0\", " +
           "\"overrideSelectorColor\": \"\\\"\\\"\", \"interactionDelay\": \"0.5\", \"interactionIcon\": \"null\", " +
           "\"lobby\": \"\\\"" + lobby + "\\\"\", \"floors\": \"" + floors + "\"}";
  };
  const std::string block =
      ",\n  {\n    \"TypeName\": \"CommonModules.LocationElevatorDef\",\n    \"Data\": [\n      " +
      elevator("tower_elevator", "tower_lobby", R"([\"tower_floor_1\", \"tower_floor_2\", \"tower_floor_3\"])") + ",\n      " +
      elevator("tall_elevator", "tower_lobby",
               R"([\"tower_floor_1\", \"tower_floor_2\", \"tower_floor_3\", \"tower_floor_1\", \"tower_floor_2\", \"tower_floor_3\", \"tower_floor_1\"])") +
      ",\n      " + elevator("stuck_elevator", "tower_floor_1", R"([\"tower_floor_1\"])") + "\n    ]\n  }\n";
  // The last bracket closes the outer list and the last brace before it closes the final type
  // entry. Only the text between the two is replaced, so the block, which opens with a comma,
  // becomes one more entry of that list.
  const std::size_t last = document.rfind(']');
  const std::size_t lastBrace = document.rfind('}', last);
  document.replace(lastBrace + 1, last - lastBrace - 1, block);
  return testsupport::GameDefinitionsFromText(document);
}

// A part that notes each run and clears travel the first time.
class FloorNotingPart final : public LocationViewElement {
 public:
  FloorNotingPart() = default;
  FloorNotingPart(const FloorNotingPart& original) = default;
  void Setup(ILocationView& view) override {
    // The flag is noted before it is cleared below. The first run therefore records "travel", and
    // a later run records "no travel" only if the window did not reset the flag between floors.
    Seen->push_back(view.GetLocation().Id + (view.TravelEnabled() ? " travel" : " no travel"));
    view.SetTravelEnabled(false);
  }
  // Shared with the test, so a copied part writes to the same list. It must be set before Setup
  // runs, which uses it without a null check.
  std::shared_ptr<std::vector<std::string>> Seen;
};

class ElevatorWindowTest : public testsupport::UiTest {
 protected:
  ElevatorWindowTest() : UiTest(TowerDefinitions()) {
    // Text keys are built from the location id plus a suffix, such as "tower_floor_2_key" for the
    // title. Only the lobby and the second floor get texts here.
    testsupport::UseEnglishTextsWith(world, "\"tower_floor_2_key\": \"Second floor\", \"tower_lobby_key\": \"Lobby\", "
                                            "\"tower_lobby_elevator_description\": \"The tower's hall.\", "
                                            "\"tower_lobby_elevator_requirements\": \"Open to all\", "
                                            "\"tower_floor_2_elevator_description\": \"Storerooms.\", "
                                            "\"tower_floor_2_elevator_requirements\": \"Level 3\"");
    InstallElevatorWindow(world);
    // These scenes have empty builders, since the tests need only their names. The second floor's
    // scene is not among them: the test that enters it reads the request from SceneLoader instead
    // of standing in it.
    for (const char* scene : {"tower_floor_1_scene", "tower_annex_scene", "SceneLoader"})
      world.RegisterScene(scene, [](engine::World&) {});
  }
  // The window darkens floors by the current scene, so call this before Open. ASSERT_EQ needs a
  // function returning void, and on failure it leaves only this helper, not the calling test.
  void StandIn(const std::string& scene) {
    world.LoadScene(scene, engine::LoadSceneMode::Single);
    StepFrames(2);
    ASSERT_EQ(SceneNames::Of(world).CurrentSceneName(), scene);
  }
  // Returns a reference, so the check is an EXPECT, as a fatal assertion would need a void
  // function. The cast result is used directly, which requires the window to exist after the two
  // frames.
  ElevatorWindow& Open(const std::string& id) {
    EXPECT_TRUE(ShowWindowByKey(world, ElevatorWindowUIParameters{id}, true, "the test"));
    StepFrames(2);
    return *dynamic_cast<ElevatorWindow*>(Windows().Get<ElevatorWindowUI>());
  }
  // Each button as its number, "dark" when not available, "*" when selected.
  static std::vector<std::string> Column(const ElevatorWindow& window) {
    std::vector<std::string> column;
    for (const auto& button : window.FloorButtons()) {
      column.push_back(button->_numberTitle->GetText() + (button->IsAvailable ? "" : " dark") +
                       (button->SelectedView->ActiveSelf() ? "*" : ""));
    }
    return column;
  }
};

TEST_F(ElevatorWindowTest, TheColumnNumbersTheLobbyAndFloorsDarkensTheCurrentSceneAndSelectsTheFirstAvailable) {
  // The lobby takes index 0, so the first floor is button 1, numbered "II". That is the button
  // expected to be dark.
  StandIn("tower_floor_1_scene");
  ElevatorWindow& window = Open("tower_elevator");
  EXPECT_EQ(Column(window), (std::vector<std::string>{"I*", "II dark", "III", "IV"}));
  EXPECT_FALSE(window.FloorButtons()[1]->_button->IsInteractable());
  EXPECT_TRUE(window.FloorButtons()[1]->_darkMask->GetGameObject().ActiveSelf());
  EXPECT_EQ(window.Selected()->Id, "tower_lobby");
  SavePicture("elevator_window");

  // Elsewhere every floor is available; the lobby comes first.
  StandIn("tower_annex_scene");
  // Opening again works out the availability anew. The annex is not one of the elevator's floors,
  // and standing in it does not darken its parent, the second floor.
  EXPECT_EQ(Column(Open("tower_elevator")), (std::vector<std::string>{"I*", "II", "III", "IV"}));
  // Lobby and seven floors: the eighth number is empty.
  EXPECT_EQ(Column(Open("tall_elevator")),
            (std::vector<std::string>{"I*", "II", "III", "IV", "V", "VI", "VII", ""}));
  // Numbers exist for 1 to 7. Both ends outside that range, 0 here and 8 in the column above, give
  // empty text.
  EXPECT_EQ(ElevatorWindow::GetFloorCountTitle(0), "");
}

TEST_F(ElevatorWindowTest, SelectingAFloorSetsItsTextsRerunsThePartsWithFlagsKeptAndEnteringLoadsIt) {
  StandIn("tower_annex_scene");
  ElevatorWindow& window = Open("tower_elevator");
  auto seen = std::make_shared<std::vector<std::string>>();
  engine::GameObject& object = world.CreateObject("Noting", &window.GetTransform());
  object.AddComponent<engine::RectTransform>();
  auto& part = object.AddComponent<FloorNotingPart>();
  part.Seen = seen;
  // The part joins after the window has opened, so the list does not contain the first selection
  // of the lobby and starts with the first tap below.
  window._elements.emplace_back(&part);

  TapOn(*window.FloorButtons()[2]->GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_EQ(Column(window), (std::vector<std::string>{"I", "II", "III*", "IV"}));
  EXPECT_EQ(window._title->GetText(), "Second floor");
  EXPECT_EQ(window._locationDescription->GetText(), "Storerooms.");
  EXPECT_EQ(window._locationLevelRequirements->GetText(), "Level 3");
  TapOn(*window.FloorButtons()[3]->GetComponent<engine::RectTransform>());
  StepFrames(2);
  // Two taps give exactly two entries. The third floor sees the flag that the part cleared during
  // the second floor's run.
  EXPECT_EQ(*seen, (std::vector<std::string>{"tower_floor_2 travel", "tower_floor_3 no travel"}));

  // From the annex of the second floor, the second floor loads with the sub-location flag.
  TapOn(*window.FloorButtons()[2]->GetComponent<engine::RectTransform>());
  StepFrames(2);
  TapOn(*window._enterButton->GetComponent<engine::RectTransform>());
  StepFrames(2);
  // The outcome is read from what SceneLoader was asked to do. The flag is true because the annex,
  // where the player stands, names the second floor as its parent.
  EXPECT_EQ(SceneLoader::CurrentLoadMode(world), SceneLoader::LoadMode::ByLocationId);
  EXPECT_EQ(SceneLoader::GetSceneNameToLoadByLocationId(world), "tower_floor_2_scene");
  EXPECT_TRUE(SceneLoader::IsFromSubLocation(world));
}

TEST_F(ElevatorWindowTest, AnElevatorWithEveryFloorHereSelectsNothingKeepsEnterOffAndLogsItsName) {
  StandIn("tower_floor_1_scene");
  // This elevator's lobby and its only floor are both the first floor, which is the current scene.
  // Both buttons are therefore dark and there is nothing to select.
  ElevatorWindow& window = Open("stuck_elevator");
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("stuck_elevator"), std::string::npos) << errors.front();
  EXPECT_EQ(Column(window), (std::vector<std::string>{"I dark", "II dark"}));
  EXPECT_EQ(window.Selected(), nullptr);
  EXPECT_FALSE(window._enterButton->IsInteractable());
  // The tap goes to the disabled button through the event system, so this also proves that no
  // travel starts from it.
  TapOn(*window._enterButton->GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_EQ(SceneNames::Of(world).CurrentSceneName(), "tower_floor_1_scene");
}

// A floor the player cannot enter yet shows what it lacks where the enter button stands.
TEST_F(ElevatorWindowTest, AFloorOutOfReachShowsTheLevelOrResourceItLacksInPlaceOfTheEnterButton) {
  StandIn("tower_annex_scene");
  ElevatorWindow& window = Open("tower_elevator");
  EnterPanelView* panel = nullptr;
  for (auto& element : window._elements) {
    if (auto* part = dynamic_cast<EnterPanelView*>(element.Get())) panel = part;
  }
  ASSERT_NE(panel, nullptr);
  // The panel and the window point at the same button, so the checks on the window's button below
  // also cover what the panel does with it.
  ASSERT_EQ(panel->_enterButton.Get(), window._enterButton.Get());
  // The numbers are button indexes with the lobby at 0. Button 1 lacks the 3 wood and button 3 the
  // level of 50. The two open floors come last, so the loop also covers the warning giving way to
  // the enter button again.
  const struct {
    int floor;
    const char* warning;  // empty: the enter button instead
  } cases[] = {{1, "Bring Wood to travel here"}, {3, "Reach level 50 to travel here"}, {2, ""}, {0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.floor);
    TapOn(*window.FloorButtons()[static_cast<size_t>(c.floor)]->GetComponent<engine::RectTransform>());
    StepFrames(2);
    const bool refused = *c.warning != '\0';
    // The panel's own object stays active in each case; only the button and the warning trade
    // places.
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf()) << "always shown";
    EXPECT_EQ(window._enterButton->GetGameObject().ActiveSelf(), !refused);
    EXPECT_EQ(panel->_warningPanel->ActiveSelf(), refused);
    // The label is compared only while the warning shows, since its text does not matter when
    // hidden.
    if (refused) {
      EXPECT_EQ(panel->_warningLabel->GetText(), c.warning);
    }
    if (c.floor == 3) SavePicture("elevator_floor_out_of_reach");
  }
}

}  // namespace
}  // namespace cairn::ui
