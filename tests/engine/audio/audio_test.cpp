/*
 * Plays sounds into a recording backend and reads back which voices are sounding, with their
 * volume, pitch, position and time, and the log of starts and stops. Mixers and single sources
 * come first, then the sound groups and playlists built on top of them, with the components that
 * use them. Time passes through Step, in amounts chosen to leave a clip short of its end, or to
 * carry it up to or past it. The fixtures connect the backend and register the shared groups and
 * playlists before a test body runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/sound_groups.h"
#include "support/engine/engine_harness.h"

namespace cairn::engine {
namespace {

class AudioTest : public test::EngineTest {
 protected:
  AudioTest() {
    // The tests take steps of up to 1.25 s; a lower maximum would cut such a frame short and throw
    // off the expected clip times.
    world.Time().SetMaximumDeltaTime(10.0f);
    // Members are initialised before the constructor body, so the backend already exists here.
    Audio::Of(world).SetBackend(backend);
  }

  static std::shared_ptr<const AudioClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, seconds);
  }

  // Kept under its recording type so that tests can question the same object the world plays
  // through.
  std::shared_ptr<RecordingAudioBackend> backend = std::make_shared<RecordingAudioBackend>();
  // Has to be declared before source, whose initialiser adds a component to it.
  GameObject& object = world.CreateObject("Speaker");
  AudioSource& source = object.AddComponent<AudioSource>();
};

TEST_F(AudioTest, DecibelsAndTheMixersExposedParameters) {
  struct Case {
    // Gain is 10^(dB / 20), so -20 dB gives 0.1. At -80 dB the formula would give 0.0001, ten
    // times the tolerance below, so that row does check for true silence.
    float decibels, gain;
  } cases[] = {{0, 1}, {-20, 0.1f}, {20, 10}, {-6.0206f, 0.5f}, {-80, 0}, {-200, 0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(DecibelsToGain(c.decibels), c.gain, 1e-5f) << c.decibels;
    // Silence has no single way back, as -80 and -200 dB both end at gain 0; the check after the
    // loop pins that case to -80.
    if (c.gain > 0) {
      EXPECT_NEAR(GainToDecibels(c.gain), c.decibels, 1e-3f) << c.gain;
    }
  }
  EXPECT_FLOAT_EQ(GainToDecibels(0), -80);

  AudioMixer mixer("AudioMixer");
  AudioMixerGroup& music = mixer.AddGroup("Music");
  mixer.ExposeParameter("Volume", mixer.Master());
  mixer.ExposeParameter("MusicVolume", music);
  EXPECT_TRUE(mixer.SetFloat("Volume", -20));
  EXPECT_TRUE(mixer.SetFloat("MusicVolume", 500));  // clamped to 20 dB
  float read = 0;
  EXPECT_TRUE(mixer.GetFloat("MusicVolume", read));
  EXPECT_FLOAT_EQ(read, 20);
  EXPECT_NEAR(music.Gain(), 1.0f, 1e-5f);  // the master's -20 dB and its own +20 dB
  EXPECT_FALSE(mixer.SetFloat("Nothing", 0));
  EXPECT_FALSE(mixer.GetFloat("Nothing", read));
  // NaN compares false with any limit, so a plain clamp could let it through; it is refused like
  // an unknown name.
  EXPECT_FALSE(mixer.SetFloat("Volume", std::nanf("")));
  EXPECT_THROW(mixer.AddGroup("Music"), std::invalid_argument);
  EXPECT_THROW(mixer.ExposeParameter("Volume", music), std::invalid_argument);
  EXPECT_THROW(AudioClip("empty", 0), std::invalid_argument);
}

TEST_F(AudioTest, ASourcePlaysLoopsStopsAndPlaysOneShotsThroughItsMixerGroup) {
  auto mixer = std::make_shared<AudioMixer>("AudioMixer");
  mixer->ExposeParameter("Volume", mixer->Master());
  source.SetOutput(mixer, &mixer->Master());
  source.SetClip(Clip("hum", 1.0f));
  source.SetVolume(0.8f);
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(Clip("click", 0.25f), 0.5f);
  Step(0.5f);
  ASSERT_EQ(backend->Playing().size(), 1u);  // the click is over
  EXPECT_FLOAT_EQ(backend->Find("hum")->Volume, 0.8f);
  mixer->SetFloat("Volume", -20);
  Step(1.0f);
  // The playing voice picks up the mixer's change: 0.8 times the 0.1 of -20 dB.
  EXPECT_NEAR(backend->Find("hum")->Volume, 0.08f, 1e-6f);
  // 0.5 s and then 1.0 s make 1.5 s, which wraps to 0.5 in the one-second clip.
  EXPECT_NEAR(backend->Find("hum")->Time, 0.5f, 1e-5f);  // looped round
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  // The hum has a single start although it looped: going round stays within the same voice.
  EXPECT_EQ(backend->Log(),
            (std::vector<std::string>{"start hum Speaker", "start click Speaker", "stop click Speaker", "stop hum Speaker"}));

  backend->ClearLog();
  source.SetLoop(false);
  source.SetPitch(2.0f);
  source.Play(0.5f);  // after a delay
  Step(0.25f);
  EXPECT_TRUE(backend->Playing().empty());
  // A source waiting out its delay counts as playing although the backend has no voice for it yet.
  EXPECT_TRUE(source.IsPlaying());
  Step(0.5f);  // starts 0.25 s in; at twice the speed, the clip's one second lasts half a second
  EXPECT_NEAR(backend->Find("hum")->Time, 0.5f, 1e-5f);
  // Another 0.25 s at double speed brings the clip from 0.5 to its end at 1.0.
  Step(0.25f);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  object.SetActive(false);  // a source switched off falls silent
  // No step in between: switching the object off silences it at once.
  EXPECT_TRUE(backend->Playing().empty());
  source.Play();            // and plays nothing while off
  EXPECT_TRUE(backend->Playing().empty());
}

TEST_F(AudioTest, SoundTimeGoesOnAtTimeScaleZero) {
  source.SetClip(Clip("wind", 1.0f));
  source.Play();
  world.Time().SetTimeScale(0.0f);
  // The clip still moves on by the full 0.5 s, so sources follow unscaled time.
  Step(0.5f);
  EXPECT_NEAR(backend->Find("wind")->Time, 0.5f, 1e-5f);
}

class SoundGroupsTest : public AudioTest {
 protected:
  SoundGroupsTest() {
    // Group volume 0.8; variation a has volume 0.5, and b has volume 1 and pitch 1.5. The expected
    // volumes further down are products of these numbers.
    sounds.CreateGroup({"Step", {{"a", Clip("step_a", 0.5f), 0.5f}, {"b", Clip("step_b", 0.5f), 1.0f, 1.5f}}, 0.8f});
    sounds.CreatePlaylist({"Forest", {Clip("forest_1", 3.0f), Clip("forest_2", 3.0f)}});
    sounds.CreatePlaylist({"Battle", {Clip("battle", 10.0f)}});
  }
  SoundGroups& sounds = SoundGroups::Of(world);
};

TEST_F(SoundGroupsTest, GroupsAreMadeFromTheirTemplates) {
  const std::vector<SoundVariation*> variations = sounds.Variations("Step");
  ASSERT_EQ(variations.size(), 2u);
  EXPECT_EQ(variations[0]->VariationName(), "a");
  EXPECT_EQ(variations[1]->Source().Clip()->Name(), "step_b");
  EXPECT_THROW(sounds.CreateGroup({"Step", {{"c", Clip("c", 1)}}}), std::invalid_argument);
  EXPECT_THROW(sounds.CreateGroup({"Empty", {}}), std::invalid_argument);
  EXPECT_THROW(sounds.CreateGroup({"NoClip", {{"c", nullptr}}}), std::invalid_argument);
  EXPECT_THROW(sounds.CreatePlaylist({"Forest", {Clip("x", 1)}}), std::invalid_argument);

  // A creator registers only what is not known yet.
  GameObject& creatorTemplate = world.CreateTemplate("Sfx_Group");
  SoundGroupCreator& creator = creatorTemplate.AddComponent<SoundGroupCreator>();
  creator.Groups = {{"Step", {{"x", Clip("x", 1)}}}, {"Hit", {{"h", Clip("hit", 1)}}}};
  creator.Playlists = {{"Cave", {Clip("cave", 5)}}};
  creator.CreateItems();
  // Still the fixture's two variations: the creator passes over a name already taken, where
  // CreateGroup would throw.
  EXPECT_EQ(sounds.Variations("Step").size(), 2u);
  EXPECT_TRUE(sounds.HasGroup("Hit"));
  EXPECT_TRUE(sounds.HasPlaylist("Cave"));
}

TEST_F(SoundGroupsTest, FlatSoundsAndSoundsAtAPoint) {
  SoundVariation* flat = sounds.PlaySound("Step", 1.0f, std::nullopt, 0.0f, "b");
  ASSERT_NE(flat, nullptr);
  const AudioVoice* voice = backend->Find("step_b");
  ASSERT_NE(voice, nullptr);
  EXPECT_FLOAT_EQ(voice->Volume, 0.8f);  // group 0.8 times variation 1
  // With no pitch given in the call, the variation's own 1.5 applies.
  EXPECT_FLOAT_EQ(voice->Pitch, 1.5f);
  EXPECT_FLOAT_EQ(voice->SpatialBlend, 0.0f);

  sounds.SetMasterVolume(0.5f);
  SoundVariation* at = sounds.PlaySound3DAtVector3("Step", {3, 0, 4}, 0.5f, 2.0f, 0.0f, "a");
  ASSERT_NE(at, nullptr);
  voice = backend->Find("step_a");
  // Group 0.8, variation a 0.5, the call's 0.5 and the master 0.5 multiply to 0.1.
  EXPECT_FLOAT_EQ(voice->Volume, 0.8f * 0.5f * 0.5f * 0.5f);
  EXPECT_FLOAT_EQ(voice->Pitch, 2.0f);
  EXPECT_TRUE(voice->Position == Vector3(3, 0, 4));
  // Short enough for step_b to be still playing: half a second at pitch 1.5 lasts about 0.33 s.
  Step(0.1f);
  EXPECT_FLOAT_EQ(backend->Find("step_b")->Volume, 0.4f);  // the master volume reaches what plays

  // An unknown variation or group yields a null pointer, not an exception, so a caller has to
  // check what it gets back.
  EXPECT_EQ(sounds.PlaySound("Step", 1, std::nullopt, 0, "nope"), nullptr);
  EXPECT_EQ(sounds.PlaySound("Nothing"), nullptr);
  const auto warnings = engine.log->Lines();
  EXPECT_NE(std::find_if(warnings.begin(), warnings.end(),
                         [](const auto& l) { return l.Text.find("no sound group \"Nothing\"") != std::string::npos; }),
            warnings.end());

  // Both variations busy: the one that began longest ago starts again.
  EXPECT_EQ(sounds.PlaySound("Step"), flat);
}

TEST_F(SoundGroupsTest, ASoundFollowsItsObjectUntilStoppedOrTheObjectGoes) {
  GameObject& wolf = world.CreateObject("Wolf");
  wolf.GetTransform().SetPosition({1, 0, 0});
  sounds.PlaySound3DFollowTransform("Step", wolf.GetTransform(), 1.0f, std::nullopt, 0.0f, "a");
  EXPECT_TRUE(sounds.IsSoundGroupPlayingOnTransform("Step", wolf.GetTransform()));
  EXPECT_FALSE(sounds.IsSoundGroupPlayingOnTransform("Step", object.GetTransform()));
  std::vector<Vector3> heard;
  for (float x : {2.0f, 3.0f, 4.0f}) {
    // Moved before the step, so each frame must report this pass's position and not the previous
    // one.
    wolf.GetTransform().SetPosition({x, 0, 1});
    Step(0.1f);
    heard.push_back(backend->Find("step_a")->Position);
  }
  EXPECT_TRUE(heard[0] == Vector3(2, 0, 1));
  EXPECT_TRUE(heard[2] == Vector3(4, 0, 1));
  EXPECT_FLOAT_EQ(backend->Find("step_a")->SpatialBlend, 1.0f);
  sounds.StopSoundGroupOnTransform("Step", wolf.GetTransform());
  EXPECT_EQ(backend->Find("step_a"), nullptr);

  sounds.PlaySound3DFollowTransform("Step", wolf.GetTransform(), 1.0f, std::nullopt, 0.0f, "b");
  sounds.PlaySound3DFollowTransform("Step", object.GetTransform(), 1.0f, std::nullopt, 0.0f, "a");
  // Both objects play from the same group; only the voice following this object may stop.
  sounds.StopAllSoundsOfTransform(object.GetTransform());
  EXPECT_EQ(backend->Find("step_a"), nullptr);
  ASSERT_NE(backend->Find("step_b"), nullptr);
  // The two steps after this bring step_b to 0.3 s of its 0.5 s clip at pitch 1.5, so its silence
  // comes from the lost object and not from the clip's end.
  world.Destroy(wolf);
  Step(0.1f);
  Step(0.1f);
  EXPECT_EQ(backend->Find("step_b"), nullptr);
}

TEST_F(SoundGroupsTest, AnAmbientSoundLoopsItsGroupWhileEnabled) {
  GameObject& fire = world.CreateObject("Campfire");
  // Inactive while it is set up, so the component is first enabled with its group name already in
  // place.
  fire.SetActive(false);
  AmbientSound& ambient = fire.AddComponent<AmbientSound>();
  ambient.SetSoundGroup("Step");
  fire.SetActive(true);
  EXPECT_TRUE(sounds.IsSoundGroupPlayingOnTransform("Step", fire.GetTransform()));
  Step(1.25f);  // past the half-second clip
  EXPECT_TRUE(sounds.IsSoundGroupPlayingOnTransform("Step", fire.GetTransform()));
  ambient.SetEnabled(false);
  EXPECT_FALSE(sounds.IsSoundGroupPlayingOnTransform("Step", fire.GetTransform()));
  EXPECT_TRUE(backend->Playing().empty());
  // A one-off play of the same variation after it does not loop.
  sounds.PlaySound3DFollowTransform("Step", fire.GetTransform());
  // Longer than either variation lasts, so a loop setting left over from the ambient sound would
  // still be heard.
  Step(1.0f);
  EXPECT_TRUE(backend->Playing().empty());

  AmbientSound& unknown = world.CreateObject("Unknown").AddComponent<AmbientSound>();
  // Switched off and on again so that enabling happens with the unknown name; the outcome is
  // silence, not an exception.
  unknown.SetEnabled(false);
  unknown.SetSoundGroup("Nothing");
  unknown.SetEnabled(true);
  EXPECT_TRUE(backend->Playing().empty());
}

TEST_F(SoundGroupsTest, APlaylistFadesAndChangesOnItsCallback) {
  PlaylistController& music = sounds.PlaylistControllerOfScene();
  EXPECT_EQ(&sounds.PlaylistControllerOfScene(), &music);
  music.ChangePlaylist("Forest");
  EXPECT_EQ(music.CurrentClip(), "forest_1");
  sounds.SetPlaylistMasterVolume(0.5f);
  Step(0.5f);
  // The controller's own volume of 1 times the playlist master of 0.5.
  EXPECT_FLOAT_EQ(backend->Find("forest_1")->Volume, 0.5f);

  bool faded = false;
  // From 1 to 0 in two seconds is 0.25 less per half-second step; halved by the playlist master,
  // that is heard as 0.375, 0.25 and 0.125.
  music.FadeToVolume(0.0f, 2.0f, [&] {
    faded = true;
    music.StartPlaylist("Battle");
    // Begun inside the callback of the fade that is just ending, so the controller must not clear
    // this new fade afterwards. With no duration it brings the volume straight back to 1.
    music.FadeToVolume(1.0f, 0.0f);
  });
  std::vector<float> heard;
  for (int i = 0; i < 3; ++i) {
    Step(0.5f);
    heard.push_back(backend->Find("forest_1")->Volume);
  }
  EXPECT_EQ(heard, (std::vector<float>{0.375f, 0.25f, 0.125f}));
  EXPECT_FALSE(faded);
  Step(0.5f);
  EXPECT_TRUE(faded);
  EXPECT_EQ(backend->Find("forest_1"), nullptr);
  ASSERT_NE(backend->Find("battle"), nullptr);
  Step(0.1f);
  EXPECT_FLOAT_EQ(backend->Find("battle")->Volume, 0.5f);
  EXPECT_EQ(music.CurrentPlaylist(), "Battle");

  // A fade replaced by another never calls back.
  bool first = false;
  music.FadeToVolume(0.0f, 1.0f, [&] { first = true; });
  Step(0.5f);
  music.FadeToVolume(1.0f, 0.5f);
  // Brings the total to 1.5 s, past the one second at which the replaced fade would have called
  // back.
  Step(1.0f);
  EXPECT_FALSE(first);
  EXPECT_FLOAT_EQ(music.Volume(), 1.0f);
  // Unlike an unknown sound group, an unknown playlist is an error.
  EXPECT_THROW(music.ChangePlaylist("Nothing"), std::invalid_argument);
}

TEST_F(SoundGroupsTest, APlaylistPlaysItsClipsInTurnAndOver) {
  PlaylistController& music = sounds.PlaylistControllerOfScene();
  music.StartPlaylist("Forest");
  std::vector<std::string> clips;
  // forest_1 starts before the first step, so it shows in steps 1 to 3. forest_2 starts during
  // step 4 and needs steps 5 to 7 to play out, so it shows four times.
  for (int i = 0; i < 8; ++i) {
    Step(1.0f);
    clips.push_back(music.CurrentClip());
  }
  // Each clip lasts three seconds; the next begins in the frame after.
  EXPECT_EQ(clips, (std::vector<std::string>{"forest_1", "forest_1", "forest_1", "forest_2", "forest_2", "forest_2",
                                             "forest_2", "forest_1"}));
  // Each stop comes before the next start, so clips never overlap, and the final start shows the
  // list beginning again.
  EXPECT_EQ(backend->Log(), (std::vector<std::string>{"start forest_1 PlaylistController", "stop forest_1 PlaylistController",
                                                      "start forest_2 PlaylistController", "stop forest_2 PlaylistController",
                                                      "start forest_1 PlaylistController"}));
}

}  // namespace
}  // namespace cairn::engine
