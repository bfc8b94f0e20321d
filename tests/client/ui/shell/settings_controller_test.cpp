/*
 * Checks how settings get their first values from the device, how they are chosen, applied and
 * read back, and how the settings components drive them. A chosen graphics level or volume is
 * stored under a preset key and announced; ApplySettings then makes it the applied value and
 * passes it to the quality level or the sound groups. Readers get the applied value, so a test has
 * to apply before it can see a choice. The calls are static and share state through the world's
 * preferences, so tests needing untouched defaults start from a new world.
 */
#include "client/ui/shell/settings_controller.h"

#include "client/ui/shell/settings_components.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_localization.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/app/application.h"
#include "engine/audio/sound_groups.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "tests/client/ui/shell/shell_test_support.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::ui {
namespace {

using Settings = SettingsController;
using Type = SettingsController::SettingsType;

// Keeps the two events apart: a choice pushes a change with its old and new values, and applying
// pushes a volume.
struct ChangeListener {
  std::vector<Settings::SettingsChangeEvent> Changes;
  std::vector<float> Volumes;
  void OnChange(const Settings::SettingsChangeEvent& e) { Changes.push_back(e); }
  void OnVolume(const ChangeSoundVolumeEvent& e) { Volumes.push_back(e.Volume); }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

struct DeviceSpec {
  int MemoryMb;
  int ShaderLevel;
  int Width, Height;
};

// The closure holds its own copy of the numbers, so it can run after the argument is gone. The
// safe area is cleared with the size, so that no area meant for another screen remains.
std::function<void(engine::ApplicationSettings&)> WithDevice(DeviceSpec d) {
  return [d](engine::ApplicationSettings& settings) {
    settings.Device.SystemMemoryMb = d.MemoryMb;
    settings.Device.GraphicsShaderLevel = d.ShaderLevel;
    settings.Screen.Width = d.Width;
    settings.Screen.Height = d.Height;
    settings.Screen.SafeArea.reset();
  };
}

TEST(SettingsDefaults, TheDeviceScoreComparesStrictlyAndPicksThePresetOnce) {
  struct Case {
    DeviceSpec Spec;
    int Score;
    float Graphics;
    bool FpsLock;
  };
  // The scores fit one point for memory above 2048, two for a shader level above 34 and one for a
  // screen side above 1920. The last row has all of them, 1 + 2 + 1 = 4, while 1080 by 1920 held
  // upright adds nothing. Score 0 gives level 0, score 1 gives level 1, and 2 or more gives level
  // 3 without the frame-rate lock.
  for (const Case& c : {
           Case{{2048, 34, 1920, 1080}, 0, 0.0f, true},
           Case{{2049, 34, 1920, 1080}, 1, 1.0f, true},
           Case{{2048, 34, 1921, 1080}, 1, 1.0f, true},
           Case{{2048, 35, 1080, 1920}, 2, 3.0f, false},
           Case{{2049, 35, 1080, 1920}, 3, 3.0f, false},
           Case{{3072, 45, 2400, 1080}, 4, 3.0f, false},
       }) {
    SCOPED_TRACE(c.Score);
    // Each row needs its own world, because the preset is picked once and the preferences then
    // remember that it was.
    engine::test::EngineHarness harness(WithDevice(c.Spec));
    engine::World& world = harness.world;
    EXPECT_EQ(Settings::CheckDevicePower(world), c.Score);
    Settings::UpdateSettings(world);
    engine::PlayerPrefs& prefs = world.App().Prefs();
    EXPECT_EQ(prefs.GetInt("IsQualityOverrided"), 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat("GraphicSettings_preset"), c.Graphics);
    EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::GraphicSettings), c.Graphics);
    EXPECT_EQ(world.App().Quality().Level(), static_cast<int>(c.Graphics));
    EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::SoundLevel), 5.0f);
    EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::Music), 5.0f);
    EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::Sensetivity), 5.0f);
    EXPECT_FLOAT_EQ(engine::SoundGroups::Of(world).MasterVolume(), 1.0f) << "level 5 is full volume";
    EXPECT_FLOAT_EQ(engine::SoundGroups::Of(world).PlaylistMasterVolume(), 1.0f);
    EXPECT_EQ(Settings::GetSettingsByTypeAsBool(world, Type::FpsLock), c.FpsLock);
    EXPECT_EQ(world.App().TargetFrameRate(), c.FpsLock ? 30 : 60);
    EXPECT_FALSE(prefs.HasUnsavedChanges()) << "applying saves the preferences";

    // A second start keeps what the player chose since.
    Settings::SetSettingsByType(world, Type::GraphicSettings, 2.0f);
    // Level 2 is one that no row's device picks, and the lock is flipped, so a second automatic
    // pick could not go unnoticed.
    Settings::SetSettingsByTypeAsBool(world, Type::FpsLock, !c.FpsLock);
    Settings::UpdateSettings(world);
    EXPECT_EQ(world.App().Quality().Level(), 2);
    EXPECT_EQ(Settings::GetSettingsByTypeAsBool(world, Type::FpsLock), !c.FpsLock);
  }
}

class SettingsTest : public engine::test::EngineTest {
 protected:
  SettingsTest() {
    test::AddBuiltInLanguageDocuments(world);
    // The game is an optional built here rather than with the members, so that the language
    // documents are in the world before it starts.
    game.emplace(world);
    InGameEventManager& events = game->Root().GameEvents();
    events.SubscribeTo(BindEventHandler<&ChangeListener::OnChange>(&heard));
    events.SubscribeTo(BindEventHandler<&ChangeListener::OnVolume>(&heard));
  }
  // This body runs before the members are destroyed, so the open requests are refused while the
  // game still exists.
  ~SettingsTest() override { test::RefuseOpenRequests(engine); }

  engine::PlayerPrefs& Prefs() { return app.Prefs(); }

  // Declared before the game and so destroyed after it: the game's events were given this object's
  // address and must not outlive it.
  ChangeListener heard;
  std::optional<testsupport::LocalGame> game;
};

TEST_F(SettingsTest, AChosenValueWaitsUnderItsPresetKeyUntilApplied) {
  Settings::ApplySettings(world);  // nothing chosen yet: the sound applies as 0
  Settings::SetSettingsByType(world, Type::SoundLevel, 0.8f);
  Settings::ApplySettings(world);
  // The steps so far only set up an applied level of 0.8; their events are dropped so that the
  // counts below start at zero.
  heard.Changes.clear();
  heard.Volumes.clear();

  Settings::SetSettingsByType(world, Type::SoundLevel, 0.3f);
  EXPECT_FLOAT_EQ(Prefs().GetFloat("SoundLevel_preset"), 0.3f);
  EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::SoundLevel), 0.8f) << "readers get the applied value";
  // Still the applied level's share, 0.8 / 5 = 0.16; the new choice has not reached the audio.
  EXPECT_FLOAT_EQ(engine::SoundGroups::Of(world).MasterVolume(), 0.16f);
  ASSERT_EQ(heard.Changes.size(), 1u);
  EXPECT_EQ(heard.Changes[0].Type, Type::SoundLevel);
  // The old value in the event is the applied one, not an earlier choice still waiting.
  EXPECT_FLOAT_EQ(heard.Changes[0].Before, 0.8f);
  EXPECT_FLOAT_EQ(heard.Changes[0].After, 0.3f);
  EXPECT_TRUE(heard.Volumes.empty());

  Settings::SetSettingsByType(world, Type::Music, 0.6f, true);
  EXPECT_EQ(heard.Changes.size(), 1u) << "the silent option pushes nothing";

  Settings::ApplySettings(world);
  EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::SoundLevel), 0.3f);
  // Level 0.3 of 5 is 0.06, and the silently chosen music level 0.6 of 5 is 0.12, so silence
  // affects the event and not the value.
  EXPECT_FLOAT_EQ(engine::SoundGroups::Of(world).MasterVolume(), 0.06f);
  EXPECT_FLOAT_EQ(engine::SoundGroups::Of(world).PlaylistMasterVolume(), 0.12f);
  ASSERT_EQ(heard.Volumes.size(), 1u);
  // The share 0..1 is spread over -50..0, so 0.06 gives 3 - 50 = -47.
  EXPECT_NEAR(heard.Volumes[0], 0.06f * 50 - 50, 1e-4f) << "in decibels";
}

// Mended: the levels reached the audio as they stand and were clamped to 0..1 there, so every
// level from 1 to 5 sounded the same.
TEST_F(SettingsTest, EachSoundAndMusicLevelIsItsShareOfTheTopLevel) {
  for (const auto& [level, volume] : std::vector<std::pair<float, float>>{
           {0.0f, 0.0f}, {1.0f, 0.2f}, {2.0f, 0.4f}, {2.5f, 0.5f}, {4.0f, 0.8f}, {5.0f, 1.0f}}) {
    SCOPED_TRACE(level);
    heard.Volumes.clear();
    // Both levels are chosen before one apply, and a single volume event is expected, so the music
    // level sends none of its own. Level 2.5 gives a share of 0.5 and -25 decibels.
    Settings::SetSettingsByType(world, Type::SoundLevel, level);
    Settings::SetSettingsByType(world, Type::Music, level);
    Settings::ApplySettings(world);
    EXPECT_FLOAT_EQ(engine::SoundGroups::Of(world).MasterVolume(), volume);
    EXPECT_FLOAT_EQ(engine::SoundGroups::Of(world).PlaylistMasterVolume(), volume);
    ASSERT_EQ(heard.Volumes.size(), 1u);
    EXPECT_NEAR(heard.Volumes[0], volume * 50 - 50, 1e-4f) << "the mixer gets the same share, in decibels";
    EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::SoundLevel), level) << "the setting keeps its level";
  }
}

TEST_F(SettingsTest, ChoosingTheLanguageAppliesEveryPendingValue) {
  Settings::UpdateSettings(world);
  Settings::SetSettingsByType(world, Type::GraphicSettings, 1.0f);
  Settings::SetSettingsByType(world, Type::SoundLevel, 0.25f);
  Settings::SetSettingsByTypeAsBool(world, Type::FpsLock, true);
  // Makes sure the level is not 1 already, or the check after the language choice would prove
  // nothing.
  EXPECT_NE(app.Quality().Level(), 1);

  // No ApplySettings call follows: the language choice alone brings the waiting level, sound and
  // frame rate into force, with the sound at 0.25 / 5 = 0.05.
  Settings::SetSettingsByType(world, Type::LanguageNumber, static_cast<float>(GameLocalization::LanguageType::ru));
  EXPECT_EQ(app.Quality().Level(), 1);
  EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::SoundLevel), 0.25f);
  EXPECT_FLOAT_EQ(engine::SoundGroups::Of(world).MasterVolume(), 0.05f);
  EXPECT_EQ(app.TargetFrameRate(), 30);
  EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::LanguageNumber), 3.0f);

  Settings::UpdateLanguage(world);
  EXPECT_EQ(GameLocalization::Of(world).CurrentLanguage(), GameLocalization::LanguageType::ru);
}

TEST_F(SettingsTest, LevelsAreClampedAndAStrayLanguageNumberReadsAsTheDevicesLanguage) {
  // Fractions are cut off, not rounded, so 4.9 gives 4; 7 and -2 are brought to the ends of the
  // range, 5 and 0.
  for (const auto& [chosen, level] : std::vector<std::pair<float, int>>{{7.0f, 5}, {4.9f, 4}, {-2.0f, 0}, {2.0f, 2}}) {
    SCOPED_TRACE(chosen);
    // Written straight into the preferences, as a stray stored value would be, without going
    // through the setter.
    Prefs().SetFloat("GraphicSettings_preset", chosen);
    Settings::ApplySettings(world);
    EXPECT_EQ(app.Quality().Level(), level);
    // The level in range is also what is stored as applied, so readers never see the 7 or the 4.9.
    EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::GraphicSettings), static_cast<float>(level));
  }

  // The language is stored under its plain key with no preset beside it, so this value is read
  // directly by the next update.
  Prefs().SetFloat("LanguageNumber", 42.0f);
  Settings::UpdateLanguage(world);
  EXPECT_EQ(GameLocalization::Of(world).CurrentLanguage(), GameLocalization::Of(world).GetDefaultLanguage());
}

TEST_F(SettingsTest, NeverStoredValuesReadAsDefaultsAndKindsAreNotMixed) {
  // UpdateSettings has not run here, so these are the readers' own fallbacks. They differ from
  // what a first start stores: an unset volume reads as 1, while a first start sets it to 5.
  EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::GraphicSettings), 3.0f);
  EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::Sensetivity), 5.0f);
  EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::SoundLevel), 1.0f);
  EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::Music), 1.0f);
  EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::LanguageNumber),
                  static_cast<float>(GameLocalization::Of(world).GetDefaultLanguage()));
  for (Type flag : {Type::Postprocessing, Type::FpsLock, Type::Logging}) {
    EXPECT_FALSE(Settings::GetSettingsByTypeAsBool(world, flag));
    // Numbers and switches have separate readers, and asking the wrong one throws instead of
    // returning a fallback.
    EXPECT_THROW(Settings::GetSettingsByType(world, flag), std::out_of_range);
  }
  EXPECT_THROW(Settings::GetSettingsByTypeAsBool(world, Type::Music), std::out_of_range);
  Settings::SetSettingsByTypeAsBool(world, Type::Logging, true);
  EXPECT_EQ(Prefs().GetInt("Logging"), 1);
}

TEST_F(SettingsTest, TheSliderChoosesTheApplyButtonAppliesAndTheLimiterFollowsTheLevel) {
  engine::GameObject& panel = world.CreateObject("SettingsPanel");
  engine::Slider& slider = world.CreateObject("Sound", &panel.GetTransform()).AddComponent<engine::Slider>();
  panel.AddComponent<SettingsElement>().SetUp(&slider, Type::SoundLevel);
  engine::Button& apply = world.CreateObject("Apply", &panel.GetTransform()).AddComponent<engine::Button>();
  bool oldHandler = false;
  apply.OnClick().AddListener([&] { oldHandler = true; });
  // The component sits on a child of the button, yet it takes over the click of the button above
  // it.
  world.CreateObject("Label", &apply.GetTransform()).AddComponent<SettingsApply>();

  engine::GameObject& effects = world.CreateObject("Effects");
  // These two merely serve as components that can be switched on and off; what they do otherwise
  // plays no part here.
  auto& low = effects.AddComponent<SettingsElement>();
  auto& high = effects.AddComponent<SettingsApply>();
  auto& limiter = panel.AddComponent<SettingsLimiter>();
  // Each entry pairs a component with the least graphics level at which it is enabled: 0 keeps low
  // on throughout, and 2 turns high on from level 2.
  limiter.counter = {{&low, 0}, {&high, 2}};
  Step();
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f) << "shows the applied value";

  slider.SetValue(0.4f);
  EXPECT_FLOAT_EQ(Prefs().GetFloat("SoundLevel_preset"), 0.4f);
  // One change in all, so showing the applied value at the start was not taken for a choice by the
  // player.
  ASSERT_EQ(heard.Changes.size(), 1u);
  apply.OnClick().Invoke();
  EXPECT_FALSE(oldHandler) << "the button's handlers were replaced";
  EXPECT_FLOAT_EQ(Settings::GetSettingsByType(world, Type::SoundLevel), 0.4f);

  for (const auto& [level, highOn] : std::vector<std::pair<float, bool>>{{0.0f, false}, {1.0f, false}, {2.0f, true}, {3.0f, true}}) {
    SCOPED_TRACE(level);
    Settings::SetSettingsByType(world, Type::GraphicSettings, level);
    // No frame is stepped before the checks, so the limiter has to react during the apply itself.
    Settings::ApplySettings(world);
    EXPECT_TRUE(low.Enabled());
    EXPECT_EQ(high.Enabled(), highOn);
  }
}

}  // namespace
}  // namespace cairn::ui
