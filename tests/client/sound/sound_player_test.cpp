// The location sounds' player: requests on the client bus fade a source in, out or to a level,
// a play of a playing source changes nothing, a stop puts the level back; the sound setting
// reaches the mixer in decibels, 0 to 1 as -50 to 0.

#include "client/sound/sound_player.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/settings_controller.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

class SoundPlayerTest : public engine::test::EngineTest {
 protected:
  // The mixer is installed before the player is first asked for, so the player can find it at
  // set-up. The clip loops, so the source never ends by itself and each end seen below comes from
  // a request.
  SoundPlayerTest() {
    engine::Audio::Of(world).SetBackend(backend);
    client::InstallAudioMixer(world);
    player = &client::SoundPlayer::Instance(world);
    source = &world.CreateObject("Loop").AddComponent<engine::AudioSource>();
    source->SetClip(std::make_shared<engine::AudioClip>("loop", 2.0f));
    source->SetLoop(true);
  }
  InGameEventManager& Events() { return game.Root().GameEvents(); }

  std::shared_ptr<engine::RecordingAudioBackend> backend = std::make_shared<engine::RecordingAudioBackend>();
  testsupport::LocalGame game{world};
  // Both pointers are borrowed: the world holds the player and the source, and the fixture must
  // not delete them.
  client::SoundPlayer* player = nullptr;
  engine::AudioSource* source = nullptr;
};

TEST(ChangeSoundVolumeEventTest, ALinearLevelIsClampedAndCarriedInDecibels) {
  const struct {
    // The level is first clamped to 0 to 1 and then mapped as level * 50 - 50. So 0.5 gives -25,
    // while -0.3 becomes 0 and gives -50, and 1.7 becomes 1 and gives 0.
    float level;
    float decibels;
  } cases[] = {{0.5f, -25.0f}, {0.0f, -50.0f}, {1.0f, 0.0f}, {-0.3f, -50.0f}, {1.7f, 0.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ui::ChangeSoundVolumeEvent(c.level).Volume, c.decibels) << c.level;
}

TEST_F(SoundPlayerTest, TheSoundLevelSetsTheMixersMasterLevel) {
  ASSERT_TRUE(player->IsSetUp());
  ASSERT_NE(player->Mixer(), nullptr);
  Events().PushEvent(ui::ChangeSoundVolumeEvent(0.5f));
  float decibels = 0.0f;
  // GetFloat reports whether the mixer knows the parameter and writes its value to the second
  // argument, so a wrong name fails here and does not pass as 0 dB.
  ASSERT_TRUE(player->Mixer()->GetFloat(client::SoundPlayer::kVolumeParameter, decibels));
  EXPECT_FLOAT_EQ(decibels, -25.0f);
}

TEST_F(SoundPlayerTest, APlayFadesInToTheSourcesLevelAndAPlayOfAPlayingSourceChangesNothing) {
  source->SetVolume(0.8f);
  Events().PushEvent(PlayLocationSoundEvent(source, 0.5f));
  EXPECT_TRUE(source->IsPlaying());
  // After one frame of a 0.5 s fade the level is still low. Without the fade it would already read
  // 0.8, the level the source had before the request.
  StepFrames(1);
  EXPECT_LT(source->Volume(), 0.5f) << "fading in from silence";
  RunFor(0.6f);
  EXPECT_FLOAT_EQ(source->Volume(), 0.8f);

  source->SetVolume(0.3f);
  Events().PushEvent(PlayLocationSoundEvent(source, 0.5f));
  RunFor(0.6f);
  EXPECT_FLOAT_EQ(source->Volume(), 0.3f) << "not even its volume";
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SoundPlayerTest, AStopFadesOutThenStopsAndPutsTheLevelBackAndASetFadesToTheLevel) {
  source->SetVolume(0.6f);
  source->Play();
  // Raises the level from 0.6 to 1 over 0.25 s. The later stops must then restore 1, the level at
  // the time of the stop, and not the 0.6 set at first.
  Events().PushEvent(SetVolumeLocationSoundEvent(source, 1.0f, 0.25f));
  RunFor(0.3f);
  EXPECT_FLOAT_EQ(source->Volume(), 1.0f);

  // A fade of zero takes the same path: the source still plays as the event returns and stops once
  // time runs. The second pass also starts from the level that the first stop put back.
  for (const float fade : {0.5f, 0.0f}) {
    SCOPED_TRACE(fade);
    source->Play();
    Events().PushEvent(StopLocationSoundEvent(source, fade));
    EXPECT_TRUE(source->IsPlaying()) << "stopped at the end of the fade";
    RunFor(fade + 0.1f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f) << "the level it had";
  }
}

}  // namespace
}  // namespace cairn
