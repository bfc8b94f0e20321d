// The HUD's modes over a small authored HUD (one object per rule), the bundled HUD's modes
// switching its real parts, and the scene loader showing the damage light and the HUD on a
// location scene and not on the global map.

#include "client/ui/hud/hud_view.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/boot/headless_start_screen.h"
#include "client/boot/world_content.h"
#include "client/resources/client_scenes.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/hud/hud_scene_windows.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/hud/player_damage_light.h"
#include "client/world/population/island_scenes.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "client/core/game_core.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using State = HUDViewState;

// The small HUD: A is authored active and Default hides it; D authored inactive and Default
// shows it; Building hides B (beside an empty entry) and shows C; OnDialogue shows C too;
// HideInputControls hides A.
void BuildSmallHud(engine::GameObject& root) {
  // The rect comes first because the helper below parents the four children to it.
  auto& rect = root.AddComponent<engine::RectTransform>();
  auto& hud = root.AddComponent<HUDView>();
  // Creates a child under the HUD's rect and sets its authored active flag. The returned pointer
  // goes straight into the mode lists, so the lists name the template's own objects.
  const auto child = [&](const char* name, bool active) {
    engine::GameObject& object = engine::ui::CreateElement(rect, name).GetGameObject();
    object.SetActive(active);
    return &object;
  };
  engine::GameObject* a = child("A", true);
  engine::GameObject* b = child("B", true);
  engine::GameObject* c = child("C", false);
  engine::GameObject* d = child("D", false);
  hud._defaultState._objectsToHideOnActive = {a};
  hud._defaultState._objectsToShowOnActive = {d};
  // The empty entry stands before B on purpose. A loop that stopped at it would leave B shown, and
  // the Building cases, which expect "B-", would fail.
  hud._buildingState._objectsToHideOnActive = {nullptr, b};
  hud._buildingState._objectsToShowOnActive = {c};
  // C is in the show lists of both Building and OnDialogue, so a switch from one to the other
  // writes to it twice: once to undo the old mode and once to apply the new one.
  hud._onDialogueState._objectsToShowOnActive = {c};
  hud._hideInputControls._objectsToHideOnActive = {a};
}

// Puts the small HUD under the template name "UI/HUDView", so the windows manager builds its HUD
// from BuildSmallHud and the tests see these four objects in place of the bundled parts.
class HudModesTest : public testsupport::UiTest {
 protected:
  HudModesTest() {
    app.Resources().AddTemplate("UI/HUDView", BuildSmallHud);
    WindowTypes::Of(world).Register<HUDView>();
  }
  // Flags() goes through this as well, so showing a HUD that is already on screen has to leave its
  // mode alone. If it reset the mode, the cases that end in Building would read Default's flags.
  HUDView& Hud() { return Windows().Show<HUDView>(); }
  // "A+ B- ..." for the four objects.
  std::string Flags() {
    std::string flags;
    for (const char* name : {"A", "B", "C", "D"}) {
      // The lookup needs no null check because BuildSmallHud makes all four names. ActiveSelf
      // reads the object's own flag, so the text tells what the modes wrote, whatever the state of
      // the parents.
      engine::Transform* t = Hud().GetTransform().Find(name);
      flags += std::string(flags.empty() ? "" : " ") + name + (t->GetGameObject().ActiveSelf() ? "+" : "-");
    }
    return flags;
  }
};

// A step: a mode set, a return, or the HUD hidden and shown again.
enum class Op { Default, Building, OnDialogue, OnMotorcycle, HideInputControls, Return, HideAndShow };

// Runs each list of steps on a HUD of its own, then compares the current mode, the one remembered
// mode and the four flags.
TEST_F(HudModesTest, ModeSwitchesKeepOnePreviousModeAndLaterWritesWin) {
  struct Case {
    const char* what;
    std::vector<Op> steps;
    State current;
    State previous;
    const char* flags;
  };
  // A traced case, Building then OnDialogue: Building gives "A+ B- C+ D-"; leaving it restores B
  // and hides C; OnDialogue then shows C, which ends in "A+ B+ C+ D-". Undoing after applying
  // would end in "C-". Default's lists differ from the authored flags, so a HUD that applied
  // Default ("A- D+") can be told from a new one ("A+ D-").
  const Case cases[] = {
      {"a new HUD is in Default without having applied it", {}, State::Default, State::Default, "A+ B+ C- D-"},
      {"setting the current mode changes nothing", {Op::Default}, State::Default, State::Default, "A+ B+ C- D-"},
      {"the same mode twice keeps the previous one",
       {Op::Building, Op::Building},
       State::Building,
       State::Default,
       "A+ B- C+ D-"},
      {"a return applies Default's lists", {Op::Building, Op::Return}, State::Default, State::Building, "A- B+ C- D+"},
      {"two returns swap the two modes",
       {Op::Building, Op::Return, Op::Return},
       State::Building,
       State::Default,
       "A+ B- C+ D-"},
      {"shown again after hiding in Building: back in Default",
       {Op::Building, Op::HideAndShow},
       State::Default,
       State::Building,
       "A- B+ C- D+"},
      {"shown by the old mode and by the new one: the new one's write wins",
       {Op::Building, Op::OnDialogue},
       State::OnDialogue,
       State::Building,
       "A+ B+ C+ D-"},
      {"a second dialogue while one runs restores the mode before the first",
       {Op::Building, Op::OnDialogue, Op::Return, Op::OnDialogue, Op::Return},
       State::Building,
       State::OnDialogue,
       "A+ B- C+ D-"},
      {"a mode with no lists still undoes the last one",
       {Op::HideInputControls, Op::OnMotorcycle},
       State::OnMotorcycle,
       State::HideInputControls,
       "A+ B+ C- D-"},
  };
  for (const Case& c : cases) {
    // Each case needs a HUD built anew from the template, or the modes and flags of the case
    // before would carry over. In the first round there is no HUD yet to destroy.
    Windows().Destroy<HUDView>();
    HUDView& hud = Hud();
    for (Op step : c.steps) {
      if (step == Op::Return) {
        hud.SwitchToPreviousState();
      } else if (step == Op::HideAndShow) {
        // The reference hud is read again after the loop, so hiding has to keep the window object
        // and showing has to bring the same one back.
        Windows().Hide<HUDView>();
        Windows().Show<HUDView>();
      } else {
        // The step is cast by its number, so the first five names of Op must stay in the order of
        // HUDViewState. Return and HideAndShow come after them and are handled above.
        hud.SetState(static_cast<State>(step));
      }
    }
    EXPECT_EQ(hud.CurrentState(), c.current) << c.what;
    EXPECT_EQ(hud.PreviousState(), c.previous) << c.what;
    EXPECT_EQ(Flags(), c.flags) << c.what;
  }
}

TEST_F(HudModesTest, AModeOutsideTheFiveIsRefusedAndChangesNothing) {
  HUDView& hud = Hud();
  // Starts from Building and not from Default, so that a refused call which reset the HUD or
  // recorded a previous mode would show up in the checks below.
  hud.SetState(State::Building);
  EXPECT_THROW(hud.GetState(static_cast<State>(7)), std::logic_error);
  // The refusal has to come before the old mode is undone. Had Building been undone first, the
  // flags would read "A+ B+ C- D-".
  EXPECT_THROW(hud.SetState(static_cast<State>(7)), std::logic_error);
  EXPECT_EQ(hud.CurrentState(), State::Building);
  EXPECT_EQ(hud.PreviousState(), State::Default);
  EXPECT_EQ(Flags(), "A+ B- C+ D-");
}

// Works on the HUD that InstallHud builds, with its real places, where HudModesTest has four plain
// objects.
class BundledHudTest : public testsupport::UiTest {
 protected:
  BundledHudTest() {
    testsupport::AddItemIcons(world, *game.Root().GetDefinitions());
    InstallHud(world);
  }
  // A place that is missing and one that is hidden both give false. The whole chain of parents
  // counts, so a part under a hidden parent is hidden too.
  bool Active(HUDView& hud, std::string_view place) {
    engine::RectTransform* rect = HudPlace(hud.GetGameObject(), place);
    return rect != nullptr && rect->GetGameObject().ActiveInHierarchy();
  }
  // Joins the visible places in the order of this list, not of the hierarchy, so the expected
  // texts in the tests must name them in the same order.
  std::string Shown(HUDView& hud) {
    std::string shown;
    for (std::string_view place : {kHudJoystick, kHudActions, kHudQuestTracker, kHudStatBars, kHudIndicators,
                                   kHudVehicleIndicators}) {
      if (Active(hud, place)) shown += std::string(shown.empty() ? "" : " ") + std::string(place);
    }
    return shown;
  }
};

TEST_F(BundledHudTest, TheModesSwitchTheHudsParts) {
  HUDView& hud = Windows().Show<HUDView>();
  // The level indicator is not among the places Shown() lists, so its presence is checked on its
  // own.
  EXPECT_NE(HudPlace(hud.GetGameObject(), kHudLevelIndicator), nullptr);
  const std::string everyday = "Joystick Actions QuestTracker StatBars Indicators";
  EXPECT_EQ(Shown(hud), everyday);
  // One HUD goes through these rows in turn, so each row also checks that the mode before it was
  // undone. HideInputControls comes twice, after OnDialogue and after OnMotorcycle, and must show
  // the same parts both times. The last row returns to the parts a new HUD shows.
  const std::pair<State, const char*> modes[] = {
      {State::Building, "Indicators"},
      {State::OnDialogue, "StatBars"},
      {State::HideInputControls, "QuestTracker StatBars Indicators"},
      {State::OnMotorcycle, "Joystick StatBars Indicators VehicleIndicators"},
      {State::HideInputControls, "QuestTracker StatBars Indicators"},
      {State::Default, everyday.c_str()},
  };
  for (const auto& [mode, shown] : modes) {
    hud.SetState(mode);
    EXPECT_EQ(Shown(hud), shown) << static_cast<int>(mode);
  }
}

class HudWidgetsTest : public testsupport::UiTest {
 protected:
  // The HUD itself is not installed here, because the test installs it with a builder of its own
  // and a second install throws.
  HudWidgetsTest() { testsupport::AddItemIcons(world, *game.Root().GetDefinitions()); }
};

TEST_F(HudWidgetsTest, TheInstallsBuilderFillsThePlacesOnceForEveryHudAndASecondInstallIsRefused) {
  int built = 0;
  // The builder counts its runs and adds a bar to the stat bars' place. The ASSERT inside leaves
  // the lambda alone, not the whole test.
  InstallHud(world, [&](engine::GameObject& root) {
    ++built;
    engine::RectTransform* bars = HudPlace(root, kHudStatBars);
    ASSERT_NE(bars, nullptr);
    engine::ui::CreateElement(*bars, "HealthBar");
  });
  // Adding 100 tells the two builders apart in the final count: 2 would mean the first ran again,
  // 101 that the refused one ran.
  EXPECT_THROW(InstallHud(world, [&](engine::GameObject&) { built += 100; }), std::invalid_argument);
  for (int round = 0; round < 2; ++round) {
    // Destroying the HUD forces the next Show to make a new one. Both must hold the bar although
    // the builder ran once, which is so when they are made from the finished template.
    Windows().Destroy<HUDView>();
    HUDView& hud = Windows().Show<HUDView>();
    EXPECT_NE(hud.GetTransform().Find("StatBars/HealthBar"), nullptr) << round;
  }
  EXPECT_EQ(built, 1) << "built once into the template; the refused install changed nothing";
}

class DropdownCloseTest : public engine::test::EngineTest {};

// Both kinds: a click on the button on their object closes the bound drop-down's open list.
TEST_F(DropdownCloseTest, AClickOnTheButtonClosesTheOpenList) {
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  engine::test::DropdownWidget d = engine::test::MakeDropdown(canvas.Rect(), {100, 1000}, {300, 60}, 4);
  d.Widget->AddOptions(std::vector<std::string>{"one", "two"});
  // One check for both closer components, called below with the type as its template argument.
  // Each call makes its own face and button, while the drop-down is shared and has to be closed
  // again at the end.
  const auto check = [&]<class Closer>() {
    engine::Image& face = engine::test::Box(canvas.Rect(), "Close", {500, 200}, {100, 100}, {1, 1, 1, 1});
    auto& button = face.GetGameObject().AddComponent<engine::Button>();
    // The object is inactive while the closer is added and bound, so the component first becomes
    // active with its drop-down already set.
    face.GetGameObject().SetActive(false);
    face.GetGameObject().AddComponent<Closer>()._dropdown = d.Widget;
    face.GetGameObject().SetActive(true);
    d.Widget->Show();
    ASSERT_TRUE(d.Widget->IsExpanded());
    // Presses the button directly and not through a tap on the screen, so it does not matter that
    // the faces of both rounds lie in the same place.
    button.Press();
    EXPECT_FALSE(d.Widget->IsExpanded());
    button.Press();  // nothing open: nothing happens
    EXPECT_FALSE(d.Widget->IsExpanded());
  };
  check.operator()<DropDownHideButton>();
  check.operator()<HideDropdownButton>();
}

// Installs the content, the HUD and the scene loader's windows before the first scene is loaded,
// then lets one frame pass on the start scene.
class HudSceneTest : public testsupport::UiTest {
 protected:
  HudSceneTest() {
    testsupport::AddItemIcons(world, *game.Root().GetDefinitions());
    // What the home island is made of, as the game installs it.
    InstallWorldContent(world);
    InstallIslandDefinedContent(world, *game.Root().GetDefinitions());
    InstallHud(world);
    UseWindowsForSceneLoader(world);
    app.Resources().AddText("ResourcesMap", "{}");
    RegisterHeadlessPlayerBody(world);  // home puts its player at its first-visit place
    RegisterClientScenes(world);
    world.LoadScene(SceneNames::StartScene);
    Step();
  }
  // Loads through the scene loader and waits, with a limit of 3000, until the scene is current and
  // the HUD is in the state wanted there. False means the limit ran out.
  bool LoadUntilActive(const std::string& scene) {
    SceneLoader::LoadScene(world, scene, false);
    return RunUntil(
        [&] {
          // The HUD's state is compared with the wanted one, not just tested for being shown. On
          // "GlobalMap2" the wait therefore ends once the HUD has gone, and not as soon as the
          // scene's name changes.
          const bool hudWanted = scene != "GlobalMap2";
          return SceneNames::Of(world).CurrentSceneName() == scene && Windows().IsActive<HUDView>() == hudWanted;
        },
        3000);
  }
};

TEST_F(HudSceneTest, ALocationSceneShowsTheDamageLightThenTheHudAndTheGlobalMapNeither) {
  ASSERT_TRUE(LoadUntilActive("Location_Home"));
  EXPECT_TRUE(Windows().IsActive<PlayerDamageLight>());
  EXPECT_TRUE(Windows().IsLastActiveSibling<HUDView>()) << "the light never counts as the front window";
  // A lower sibling index is drawn earlier, so the HUD covers the damage light.
  EXPECT_LT(Windows().Get<PlayerDamageLight>()->GetTransform().GetSiblingIndex(),
            Windows().Get<HUDView>()->GetTransform().GetSiblingIndex())
      << "the light first, then the HUD over it";
  // Takes the last two events, so windows opened earlier do not matter. This needs at least two
  // events in the log.
  const std::vector<std::string> order(windowEvents.end() - 2, windowEvents.end());
  EXPECT_EQ(order, (std::vector<std::string>{"open PlayerDamageLight", "open HUDView"}));

  // The gender window the loader asks for a new game is not installed here.
  EXPECT_TRUE(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"ChangeGenderView"}).empty());

  // The global map's own screen is not built yet: the loader's ask for it is logged, naming it.
  ASSERT_TRUE(LoadUntilActive("GlobalMap2"));
  EXPECT_FALSE(Windows().IsActive<HUDView>());
  EXPECT_FALSE(Windows().IsActive<PlayerDamageLight>());
  const std::vector<std::string> errors = testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"ChangeGenderView"});
  // Fatal on a wrong count, because the next line reads the first error and an empty list has
  // none.
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("the scene loader asked for the window \"GlobalMapUI\""), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace cairn::ui
