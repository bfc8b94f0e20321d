// The developer views: the frame-rate overlay's figures, style and place in the immediate GUI
// (with a picture), and the two developer tools that exist only in developer builds: the buff
// caster's keys issue buff commands there and nothing elsewhere, and the panel switch opens
// and closes the cheat panel by taps there and is hidden elsewhere.

#include "client/ui/widgets/developer_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/buffs_module.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

// A world of a developer build or of a release, with the game booted locally.
class BuildWorld : public ::testing::Test {
 protected:
  explicit BuildWorld(bool developer)
      : engine([developer](engine::ApplicationSettings& s) { s.Info.IsDebugBuild = developer; }) {}
  // The objects go while the game and the engine still exist, as both are members and are
  // destroyed only after TearDown.
  void TearDown() override { world.DestroyAllObjects(); }
  void StepFrames(int frames, float seconds = engine::test::kFrameSeconds) { engine.driver.StepFrames(frames, seconds); }

  // The order of these members matters: world refers into engine and game is built on world, so
  // each needs the one before it, and destruction runs the other way.
  engine::test::EngineHarness engine;
  engine::World& world = engine.world;
  testsupport::LocalGame game{world};
};

// ---- the frame-rate overlay ----

class FpsOverlayTest : public BuildWorld {
 protected:
  FpsOverlayTest() : BuildWorld(true) {
    // The overlay shows whole megabytes of a million bytes with the rest cut off: 123,456,789
    // reads 123.0 and 45,600,000 reads 45.0, not 46.
    engine.host->AllocatedBytes = 123'456'789;
    engine.host->GraphicsBytes = 45'600'000;
  }
  // Builds the overlay's complete text from the three rates. The memory lines are fixed, as they
  // follow from the byte counts set in the constructor.
  static std::string Text(const char* current, const char* average, const char* minimum) {
    return std::string("<color=green>CURR: ") + current + "FPS</color>\n<color=white>AVG: " + average +
           "FPS</color>\n<color=red>MIN: " + minimum +
           "FPS</color>\n<color=orange>MEM: 123.0MB</color>\n<color=yellow>VMEM: 45.0MB</color>";
  }
};

TEST_F(FpsOverlayTest, AfterItsWarmUpItShowsTheRatesAndMemoryInABoxAFifthDownTheScreen) {
  FPS& fps = world.CreateObject("FPS").AddComponent<FPS>();
  const engine::GuiStyle& style = fps._guiStyle;
  EXPECT_EQ(style.Alignment, engine::TextAnchor::MiddleLeft);
  EXPECT_TRUE(style.WordWrap && style.RichText);
  EXPECT_EQ(style.Clipping, engine::TextClipping::Clip);
  EXPECT_EQ(style.Style, engine::FontStyle::Bold);
  EXPECT_EQ(style.FontSize, 48);  // 1920 x 0.025

  // A second of warm-up shows nothing.
  StepFrames(55);
  // 55 frames at 60 a second are about 0.92 seconds, still within the warm-up; the next 30 bring
  // the total to about 1.42, leaving time for figures to appear.
  EXPECT_EQ(fps._textFps, "");
  StepFrames(30);
  EXPECT_EQ(fps._textFps, Text("60.0", "60.0", "60.0"));

  // Slower frames: the current rate and the minimum follow, the average since the reset lags.
  StepFrames(14, 1.0f / 20.0f);
  EXPECT_EQ(fps._textFps.substr(0, fps._textFps.find('\n')), "<color=green>CURR: 20.0FPS</color>");
  EXPECT_NE(fps._textFps.find("MIN: 20.0FPS"), std::string::npos);
  // The average still contains the earlier frames at 60, so it cannot have come down to 20 yet.
  EXPECT_EQ(fps._textFps.find("AVG: 20.0FPS"), std::string::npos);

  // An empty box, then the text box in the overlay's style: h = 384, 576 wide.
  const auto& pass = engine::ImmediateGui::Of(world).Pass();
  // The pass holds what was drawn in the last frame. 384 is a fifth of the screen's 1920, used for
  // both the top edge and the height, and the width is one and a half times that.
  ASSERT_EQ(pass.size(), 2u);
  for (const engine::GuiElement& e : pass) {
    EXPECT_EQ(e.What, engine::GuiElement::Kind::Box);
    EXPECT_EQ(e.Area.x, 0.0f);
    EXPECT_EQ(e.Area.y, 384.0f);
    EXPECT_EQ(e.Area.width, 576.0f);
    EXPECT_EQ(e.Area.height, 384.0f);
  }
  EXPECT_EQ(pass[0].Text, "");
  EXPECT_EQ(pass[1].Text, fps._textFps);
  EXPECT_TRUE(pass[1].Style.Style == engine::FontStyle::Bold && pass[1].Style.FontSize == 48);
  engine::ui::CreateCanvas(world);
  // The picture is for looking at; nothing here compares it.
  engine::ui::SaveUiPicture(world, testsupport::BuildDir() / "ui_pictures" / "fps_overlay.png");

  fps.SetEnabled(false);
  // The pass is collected anew for each frame, so one frame after switching off it must be empty.
  StepFrames(1);
  EXPECT_TRUE(engine::ImmediateGui::Of(world).Pass().empty());
}

// A paused game (time scale 0) still draws frames: the rates stay figures, never 0 / 0.
TEST_F(FpsOverlayTest, APausedGameStillShowsItsFrameRate) {
  FPS& fps = world.CreateObject("FPS").AddComponent<FPS>();
  world.Time().SetTimeScale(0.0f);
  // 90 frames are 1.5 seconds of real time but none of game time, so the warm-up, too, has to run
  // on unscaled time or the text would stay empty.
  StepFrames(90);
  EXPECT_EQ(fps._textFps, Text("60.0", "60.0", "60.0"));
}

TEST_F(FpsOverlayTest, ASceneLoadStartsTheCountersAndTheWarmUpAgain) {
  world.RegisterScene("Island", [](engine::World&) {});
  engine::GameObject& holder = world.CreateObject("FPS");
  // Without this the scene load would destroy the holder, and `fps` below would refer to a dead
  // component.
  world.KeepAcrossSceneLoads(holder);
  FPS& fps = holder.AddComponent<FPS>();
  StepFrames(85);
  // Shows that the minimum had already taken a measured rate; otherwise the reset checked below
  // would prove nothing.
  EXPECT_LT(fps._minFps, 100.0f);
  world.LoadScene("Island");
  StepFrames(2);
  // The warm-up counts down from one second, and two frames take only about 0.03 of it. The
  // minimum is back at its huge starting value, which the first measured rate will undercut, and
  // no frame is counted during the warm-up.
  EXPECT_GT(fps._timeToStart, 0.9f);
  EXPECT_EQ(fps._minFps, 2147483648.0f);
  EXPECT_EQ(fps.frames, 0);
}

// ---- the developer tools ----

class DeveloperToolsTest : public BuildWorld, public ::testing::WithParamInterface<bool> {
 protected:
  DeveloperToolsTest() : BuildWorld(GetParam()) {}
  bool Developer() const { return GetParam(); }
  std::vector<std::string> PlayerBuffs() const {
    std::vector<std::string> ids;
    for (const ActiveBuff& b : MemberOf<BuffsModuleCmd>(game.Facade())->GetActiveBuffs().Read()) ids.push_back(b.Buff->Id);
    // Sorted so that the comparison does not depend on the order in which the buffs are stored.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // Presses and releases the keys one after another, two frames to a key: the first on frames 1
  // and 2, the second on 3 and 4. With two keys the counter ends at 5 and six frames are stepped,
  // so the last release is well past.
  void ReleaseKeys(std::initializer_list<engine::KeyCode> keys) {
    engine::InputScript script;
    int frame = 1;
    for (engine::KeyCode key : keys) {
      script.Key(frame, key, true).Key(frame + 1, key, false);
      frame += 2;
    }
    engine::Input::Of(world).Play(script);
    StepFrames(frame + 1);
  }
};

// Has no behaviour of its own; the panel test reads only whether it is enabled.
class CheatPanelDouble final : public engine::Behaviour, public ICheatPanel {
 public:
  CheatPanelDouble() = default;
  CheatPanelDouble(const CheatPanelDouble&) = default;
};

TEST_P(DeveloperToolsTest, TheBuffCasterIssuesBuffCommandsOnKeyReleaseOnlyInDeveloperBuilds) {
  TestBuffCaster& caster = world.CreateObject("Caster").AddComponent<TestBuffCaster>();
  caster._periodBuffs = {"haste"};
  caster._periodDebuffs = {"poison"};
  // In a release the caster has switched itself off as soon as it is created.
  EXPECT_EQ(caster.Enabled(), Developer());
  ReleaseKeys({engine::KeyCode::U, engine::KeyCode::I});
  const std::vector<std::string> logged = engine.TakeErrors();
  if (Developer()) {
    EXPECT_EQ(PlayerBuffs(), (std::vector<std::string>{"haste", "poison"}));
    EXPECT_EQ(logged, (std::vector<std::string>{"Cast Effect On Player - haste", "Cast Effect On Player - poison"}));
    EXPECT_TRUE(game.CoresAgree());
  } else {
    EXPECT_TRUE(PlayerBuffs().empty());
    EXPECT_TRUE(logged.empty());
    // Switched on by hand, it still issues nothing.
    caster.SetEnabled(true);
    ReleaseKeys({engine::KeyCode::U});
    EXPECT_TRUE(PlayerBuffs().empty());
  }
}

TEST_P(DeveloperToolsTest, AnEnemyCastWithoutATargetOnlyLogsTheFailure) {
  TestBuffCaster& caster = world.CreateObject("Caster").AddComponent<TestBuffCaster>();
  caster._periodBuffs = {"haste"};
  // J and L are enemy casts, and this world has no enemy target. Each logs its failure, and the
  // check at the end makes sure that the buff does not land on the player instead.
  ReleaseKeys({engine::KeyCode::J, engine::KeyCode::L});
  const std::vector<std::string> logged = engine.TakeErrors();
  if (Developer()) {
    EXPECT_EQ(logged, (std::vector<std::string>{"Can't Cast Effect On Target - haste",
                                                "Can't Cast Effect On Target - test_regeneration_effect_2"}));
  } else {
    EXPECT_TRUE(logged.empty());
  }
  EXPECT_TRUE(PlayerBuffs().empty());
}

TEST_P(DeveloperToolsTest, ThePanelSwitchOpensAndClosesTheCheatPanelByTapsOnlyInDeveloperBuilds) {
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  engine::RectTransform& panelRect = engine::test::Placed(canvas.Rect(), "Cheats", {0, 0}, {1080, 1920});
  CheatPanelDouble& panel = panelRect.GetGameObject().AddComponent<CheatPanelDouble>();
  // The switch is a child of the panel, yet it can still be tapped while the panel is closed,
  // because closing disables the panel's component and not its object.
  engine::Image& face = engine::test::Box(panelRect, "Switch", {900, 1700}, {150, 150});
  engine::Button& button = face.GetGameObject().AddComponent<engine::Button>();
  int templateClicks = 0;
  // A listener that was on the button before the switch component came; its count must stay 0, so
  // the component has to take the click over and not merely add to it.
  button.OnClick().AddListener([&] { ++templateClicks; });
  face.GetGameObject().AddComponent<DevelopmentToolsOpenCloseBtn>();

  EXPECT_FALSE(panel.Enabled());  // starts closed
  EXPECT_EQ(face.GetGameObject().ActiveSelf(), Developer());
  // The centre of the switch: 900 + 75 and 1700 + 75.
  const engine::Vector2 at{975, 1775};
  engine::test::Tap(world, engine.driver, at);
  // In a release the switch is inactive, so the tap finds nothing and the panel stays closed.
  EXPECT_EQ(panel.Enabled(), Developer());
  engine::test::Tap(world, engine.driver, at);
  EXPECT_FALSE(panel.Enabled());
  EXPECT_EQ(templateClicks, 0);
}

// The names given here end up in the test names, so a failure tells which build it belongs to.
INSTANTIATE_TEST_SUITE_P(Builds, DeveloperToolsTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Developer" : "Release"; });

}  // namespace
}  // namespace cairn
