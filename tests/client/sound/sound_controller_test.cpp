/*
 * Drives the sound service with client events and direct requests, and reads what came of them
 * from a recording audio backend. A request first checks its sound's group: if the group is not
 * loaded, the request starts the load and is dropped, and a later one plays. A scene change picks
 * the scene's default playlist, while attack events switch to the battle playlist and, after a
 * calm of 5 s and a fade, back again. Playlists have to be loaded before the scene that uses them,
 * which EnterScene takes care of. The last test needs no world: it edits the text of the bundled
 * definitions and expects the check to refuse it.
 */
#include "client/sound/sound_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "client/sound/bundled_sound_groups.h"
#include "client/sound/sound_manager.h"
#include "client/ui/ui_sounds.h"
#include "core/defs/definitions.h"
#include "engine/audio/audio.h"
#include "engine/audio/sound_groups.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/game_library.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

// Stand-ins for the attackers: the sound service only tells them apart.
struct FakeBot {};
struct FakeAttack {};

class SoundTest : public engine::test::EngineTest {
 protected:
  // The scenes are registered with empty builders, because the sound service picks the music by
  // the scene's name and needs nothing inside it.
  SoundTest() {
    engine::Audio::Of(world).SetBackend(backend);
    RegisterBundledSoundGroups(app.Resources(), *game.Root().GetDefinitions());
    for (const char* scene : {"Location_Home", "driftwood_isle_scene", "GlobalMap2"}) {
      world.RegisterScene(scene, [](engine::World&) {});
    }
  }

  // The service is made by the first call, as the test on requests before set-up shows. Tests that
  // begin with a bare Sound() do so to have it listening before the first scene change or event.
  SoundController& Sound() { return SoundController::Instance(world); }
  InGameEventManager& Events() { return game.Root().GameEvents(); }

  // Loads the scene's playlists as the scene loader does, then the scene.
  void EnterScene(const std::string& name) {
    const async::Task<void> load = Sound().LoadAmbientForScene(name);
    ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }, 10));
    // IsCompleted is also true of a load that failed. Asking for the result brings such a failure
    // out here instead of as a puzzling silence later.
    load.Result();
    world.LoadScene(name);
    StepFrames(2);
  }

  // The clips that play now.
  std::vector<std::string> Playing() const {
    // Returns the complete list, so comparing it with one clip also proves that nothing else is
    // playing, such as the old playlist beside the new one.
    std::vector<std::string> clips;
    for (const engine::AudioVoice& voice : backend->Playing()) clips.push_back(voice.Clip);
    return clips;
  }
  bool Plays(const std::string& clip) const { return backend->Find(clip) != nullptr; }
  // Reads the volume of the scene's playlist controller. A fade or a silenced fight shows here
  // while the backend may still list the clip as playing.
  float MusicVolume() { return engine::SoundGroups::Of(world).PlaylistControllerOfScene().Volume(); }

  std::shared_ptr<engine::RecordingAudioBackend> backend = std::make_shared<engine::RecordingAudioBackend>();
  testsupport::LocalGame game{world};
  FakeBot bot;
  FakeAttack attack;
  // The cast gives a distinct address of the right pointer type and nothing more. No IBot lives
  // there, so code that receives this pointer may compare or store it but must not look through
  // it. The same holds for the attack handler below.
  const IBot* botId = reinterpret_cast<const IBot*>(&bot);
  const AttackHandler* attackId = reinterpret_cast<const AttackHandler*>(&attack);
};

TEST_F(SoundTest, ASoundOfAGroupNotLoadedIsDroppedAndStartsTheLoadThenPlays) {
  SoundController& sound = Sound();
  ASSERT_TRUE(sound.IsInitialized());
  Events().PushEvent(OnTakeAllLootFromOtherStorage{7});
  // The group counts as in progress as soon as the event returns, which keeps further requests
  // from starting another load. It counts as loaded only some frames later.
  EXPECT_TRUE(sound.SoundManager()->IsGroupLoadedOrInProgress("game_event_sounds"));
  EXPECT_FALSE(sound.SoundManager()->IsGroupLoaded("game_event_sounds"));
  StepFrames(2);
  EXPECT_FALSE(Plays("Loot_pickup")) << "the first request is dropped, not queued";
  EXPECT_TRUE(sound.SoundManager()->IsGroupLoaded("game_event_sounds"));

  // The same event again: the group is ready now, so the clip starts within a single frame.
  Events().PushEvent(OnTakeAllLootFromOtherStorage{7});
  Step();
  EXPECT_TRUE(Plays("Loot_pickup"));
}

TEST_F(SoundTest, RequestsForOneUnloadedGroupStartASingleLoad) {
  int loads = 0;
  std::vector<async::TaskCompletionSource<engine::GameObject*>> pending;
  // This manager gets its own load function, which hands out tasks the test completes by hand. The
  // load can thus be held open for as long as the test needs, and each call to it is counted.
  auto manager = std::make_shared<SoundManager>(world, *game.Root().GetDefinitions(), [&](std::string group) {
    ++loads;
    EXPECT_EQ(group, "weapon_sounds");
    pending.emplace_back();
    return pending.back().GetTask();
  });
  EXPECT_FALSE(manager->CheckSoundLoadedAndStartLoadIfNot("AxeHit"));
  // A different sound of the same group. Loads are tracked by group and not by sound, so the
  // counter stays at 1.
  EXPECT_FALSE(manager->CheckSoundLoadedAndStartLoadIfNot("Bow_Swing")) << "same group, still loading";
  EXPECT_EQ(loads, 1);

  // A template without a group creator leaves the group in progress for good, and says so.
  engine::GameObject& empty = world.CreateObject("weapon_sounds");
  // Completes the load with an object that carries no group creator. The load has ended, but the
  // group never becomes loaded, and the next request neither plays nor calls the load function
  // again.
  pending.front().SetResult(&empty);
  StepFrames(2);
  EXPECT_FALSE(manager->IsGroupLoaded("weapon_sounds"));
  EXPECT_FALSE(manager->CheckSoundLoadedAndStartLoadIfNot("AxeHit"));
  EXPECT_EQ(loads, 1) << "no retry";
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("weapon_sounds"), std::string::npos) << errors[0];
}

// Mended: a name that no group lists raised a missing-key error into the event handler that
// asked, ending that event's delivery to the handlers after it.
TEST_F(SoundTest, ANameNoGroupListsIsLoggedOnceAndPlaysNothing) {
  SoundController& sound = Sound();
  engine::GameObject& object = world.CreateObject("Mob");
  EXPECT_NO_THROW(sound.PlaySound("NoSuchSound"));
  EXPECT_NO_THROW(sound.PlaySound3DAtTransform("NoSuchSound", object.GetTransform()));
  EXPECT_NO_THROW(sound.PlaySound3DAtVector3("NoSuchSound", {1, 2, 3}));
  // An unknown playlist gives a task that has already completed successfully, so a caller that
  // waits for the playlists before entering a scene is not held up.
  const async::Task<void> playlist = sound.SoundManager()->LoadPlayListGroupIfNotLoaded("NoSuchPlaylist");
  EXPECT_TRUE(playlist.IsCompletedSuccessfully());
  StepFrames(2);
  EXPECT_TRUE(Playing().empty());
  const std::vector<std::string> errors = TakeErrors();
  // Three requests for "NoSuchSound" make one error and the playlist makes the other. Without the
  // memory of names already reported there would be four.
  ASSERT_EQ(errors.size(), 2u) << "once per name";
  EXPECT_NE(errors[0].find("sound 'NoSuchSound'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("playlist 'NoSuchPlaylist'"), std::string::npos) << errors[1];
}

TEST_F(SoundTest, ASceneChangePlaysItsDefaultPlaylistAndAnAttackTheBattleOneAndBack) {
  Sound();
  EnterScene("Location_Home");
  EXPECT_EQ(Playing(), std::vector<std::string>{"Home_Ambient"});
  EXPECT_FALSE(Sound().WasBattle());

  Events().PushEvent(bot_ai_events::BotStartAttackEvent{botId});
  EXPECT_TRUE(Sound().WasBattle());
  // The attack sets WasBattle at once inside the event. IsBattleAmbient follows in the next frame,
  // and one more frame passes before the battle clip is the one that plays.
  Step();
  EXPECT_TRUE(Sound().IsBattleAmbient()) << "from the frame after the attack started";
  Step();
  EXPECT_EQ(Playing(), std::vector<std::string>{"Home_Battle"});

  // The second attack starts before the first one ends, so at no moment is nobody attacking. The 6
  // s that follow are longer than the calm, yet the battle music must hold.
  Events().PushEvent(StartAttack{attackId});
  Events().PushEvent(bot_ai_events::BotStopAttackEvent{botId});
  RunFor(6.0f);
  EXPECT_TRUE(Sound().IsBattleAmbient()) << "an NPC attack still runs";

  Events().PushEvent(FinishAttack{attackId});
  // The calm runs from the end of the last attack. At 4.9 s it still holds; 0.2 s later, at 5.1 s,
  // it is over and the fade has begun. After another 2.1 s, at 7.2 s, the fade is done and the
  // default playlist plays at full volume.
  RunFor(4.9f);
  EXPECT_TRUE(Sound().IsBattleAmbient()) << "within the 5 s calm";
  RunFor(0.2f);
  EXPECT_FALSE(Sound().IsBattleAmbient());
  EXPECT_EQ(Playing(), std::vector<std::string>{"Home_Battle"}) << "fading out";
  EXPECT_LT(MusicVolume(), 1.0f);
  RunFor(2.1f);
  EXPECT_EQ(Playing(), std::vector<std::string>{"Home_Ambient"});
  EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);
}

TEST_F(SoundTest, BattleMusicHoldsWhileCalmIsBrokenAndWhenAnAttackEndsInItsOwnFrame) {
  Sound();
  EnterScene("driftwood_isle_scene");
  EXPECT_EQ(Playing(), std::vector<std::string>{"Island_Ambient"});

  // Start and stop at one time: the stop test needs the stop strictly later than the start.
  Events().PushEvent(StartAttack{attackId});
  Events().PushEvent(FinishAttack{attackId});
  Step();
  EXPECT_TRUE(Sound().IsBattleAmbient());
  // 8 s is well beyond the calm and nobody attacks any more, but the end did not come later than
  // the start, so the calm never began.
  RunFor(8.0f);
  EXPECT_TRUE(Sound().IsBattleAmbient());

  // A later attack that ends, broken by a new one during the calm.
  Events().PushEvent(bot_ai_events::BotStartAttackEvent{botId});
  // This frame puts time between the start and the stop, so here the stop is strictly later and
  // the calm does begin.
  Step();
  Events().PushEvent(bot_ai_events::BotStopAttackEvent{botId});
  RunFor(3.0f);
  Events().PushEvent(StartAttack{attackId});
  // Now 9 s have passed since the stop. A calm that ran on in spite of the attack started at 3 s
  // would have ended at 5 s.
  RunFor(6.0f);
  EXPECT_TRUE(Sound().IsBattleAmbient()) << "a new attack during the calm keeps the battle music";

  // A scene change returns to the default playlist at once.
  EnterScene("Location_Home");
  EXPECT_FALSE(Sound().IsBattleAmbient());
  // The attack begun above was never finished. The scene change must forget it, or the old fight
  // would bring battle music into the new scene.
  EXPECT_FALSE(Sound().WasBattle());
  EXPECT_EQ(Playing(), std::vector<std::string>{"Home_Ambient"});
}

TEST_F(SoundTest, AFightOnASceneWithoutBattleMusicSilencesIt) {
  Sound();
  EnterScene("GlobalMap2");
  EXPECT_EQ(Playing(), std::vector<std::string>{"GlobalMap_Ambient"});
  Events().PushEvent(bot_ai_events::BotStartAttackEvent{botId});
  StepFrames(2);
  // With no battle playlist to change to, the service turns the music down to zero instead of
  // leaving the peaceful playlist audible during the fight.
  EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);
  Events().PushEvent(bot_ai_events::BotStopAttackEvent{botId});
  // The first run passes the 5 s calm and the second one the fade back, as in the test with battle
  // music.
  RunFor(5.2f);
  RunFor(2.1f);
  EXPECT_FLOAT_EQ(MusicVolume(), 1.0f) << "the default playlist comes back at full volume";
  EXPECT_EQ(Playing(), std::vector<std::string>{"GlobalMap_Ambient"});
}

// The scene loader loads a scene's playlists first; when that has not happened the change must
// not fail in the scene-change notification (the playlist player refuses an unknown playlist).
TEST_F(SoundTest, AScenesPlaylistNotLoadedYetIsLoadedInsteadOfFailingTheChange) {
  Sound();
  // Goes straight to the scene without EnterScene, so the change finds its playlist group missing.
  // It starts the load and the scene stays silent.
  world.LoadScene("driftwood_isle_scene");
  StepFrames(2);
  EXPECT_TRUE(Playing().empty());
  EXPECT_TRUE(Sound().SoundManager()->IsGroupLoaded("island_music"));
  // The end of the load does not start the music by itself. The scene has to be entered again,
  // this time with its group ready.
  EnterScene("driftwood_isle_scene");
  EXPECT_EQ(Playing(), std::vector<std::string>{"Island_Ambient"});
}

TEST_F(SoundTest, WeaponSoundsFollowTheWeaponType) {
  Sound();
  // Loads the group first, because otherwise the first swing would only start the load and the
  // first row would record nothing.
  const async::Task<void> load = Sound().SoundManager()->LoadDynamicSoundGroupCreatorAsync("weapon_sounds");
  ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }, 10));
  struct Case {
    ItemType Type;
    const char* Swing;  // "" none
    const char* Hit;
  };
  // Swing and hit are chosen separately: the trident swings like a mace and hits like a sword, and
  // the dual sword hits with the axe's sound. The wind pipe and the dual crossbow have no hit
  // sound. The shield has neither, so nothing at all may start for it.
  for (const Case& c : {Case{ItemType::TwohandedSword, "Sword_Swing", "SwordHit"},
                        Case{ItemType::DualSword, "Double_Swing", "AxeHit"},
                        Case{ItemType::OnehandedClub, "Mace_Swing", "ClubHit"},
                        Case{ItemType::Trident, "Mace_Swing", "SwordHit"},
                        Case{ItemType::Bow, "Bow_Swing", "ArrowHit"},
                        Case{ItemType::WindPipe, "WindPipe_Swing", ""},
                        Case{ItemType::DualCrossbow, "Crossbow_Swing", ""},
                        Case{ItemType::Shield, "", ""}}) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    backend->ClearLog();
    // The swing goes before the hit, and the expected list is built in that order, so the
    // comparison also checks the order of the starts.
    Events().PushEvent(OnWeaponSwingEvent{c.Type, {1, 0, 2}});
    Events().PushEvent(OnHitEvent{c.Type, {3, 0, 4}});
    Step();
    std::vector<std::string> expected;
    for (const char* clip : {c.Swing, c.Hit}) {
      if (*clip != 0) expected.push_back(clip);
    }
    std::vector<std::string> started;
    for (const std::string& line : backend->Log()) {
      // Takes the clip's name out of the log line. "start " is 6 characters long, so the name
      // begins at index 6; for "start SwordHit ..." the next space is at 14 and the length is 14 -
      // 6 = 8.
      if (line.rfind("start ", 0) == 0) started.push_back(line.substr(6, line.find(' ', 6) - 6));
    }
    EXPECT_EQ(started, expected);
    if (*c.Hit != 0) {
      const engine::AudioVoice* hit = backend->Find(c.Hit);
      ASSERT_NE(hit, nullptr);
      // Swing and hit are sent with different points, so a mix-up of the two would show here.
      EXPECT_EQ(hit->Position, (engine::Vector3{3, 0, 4})) << "at the target";
    }
    // Several rows share a clip, such as SwordHit for the two-handed sword and the trident. A
    // voice left from an earlier row could be taken for the new one by Find.
    RunFor(1.5f);  // the clips end
  }
}

TEST_F(SoundTest, TheClickHookAndRequestsBeforeSetUpChangeNothing) {
  // Clears what the set-up may have logged. The test must not call Sound(), since that would
  // create the service whose absence it checks.
  backend->ClearLog();
  ui::UISounds::PlayBtnClick();
  StepFrames(2);
  EXPECT_TRUE(backend->Log().empty());
  EXPECT_FALSE(SoundController::HasInstance(world)) << "the hook makes no sound service";
}

// Opened in binary mode, so line ends arrive unchanged and the searches below run on the file's
// exact bytes. A file that cannot be opened gives an empty string.
std::string BundledDocument() {
  std::ifstream in(testsupport::BundledDefinitionsPath(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Mended: a name listed by two groups, or two ambience records for one scene, stopped the
// sound service's caching half-way and left it without set-up.
TEST(SoundDefinitions, TheLoadRefusesANameListedTwiceAndTwoAmbiencesForOneScene) {
  const std::string bundled = BundledDocument();
  // The unedited text has to pass first. Only then can a refusal below be put down to the edit.
  EXPECT_NO_THROW(CheckGameDefinitions(*testsupport::GameDefinitionsFromText(bundled)));
  // Find must occur in the bundled text, and only its first occurrence is replaced. Says is the
  // part of the error that has to name both places in conflict.
  struct Case {
    std::string Find, Replace, Says;
  };
  // Each edit makes one conflict: a playlist already listed by the home music, a sound already
  // listed by the game events, and a second ambience record for a scene that has one. The quotes
  // are escaped because the values are themselves JSON texts stored in strings.
  for (const Case& c : {
           Case{R"("playlists": "[\"GlobalMap_Ambient\"]")", R"("playlists": "[\"GlobalMap_Ambient\", \"Home_Battle\"]")",
                "SoundGroupMap 'home_music' and SoundGroupMap 'global_map_music' both list the playlist 'Home_Battle'"},
           Case{R"("sounds": "[\"Sword_Swing\",)", R"("sounds": "[\"Build\", \"Sword_Swing\",)",
                "SoundGroupMap 'game_event_sounds' and SoundGroupMap 'weapon_sounds' both list the sound 'Build'"},
           Case{R"({"sceneName": "\"GlobalMap2\"")", R"({"sceneName": "\"reef_isle_scene\"")",
                "AmbientMap records 2 and 4 are both for the scene 'reef_isle_scene'"},
       }) {
    SCOPED_TRACE(c.Says);
    std::string document = bundled;
    const std::size_t at = document.find(c.Find);
    // If the bundled definitions change and the text is no longer found, the test stops here.
    // Otherwise it would go on to judge a document without the intended edit.
    ASSERT_NE(at, std::string::npos);
    document.replace(at, c.Find.size(), c.Replace);
    try {
      CheckGameDefinitions(*testsupport::GameDefinitionsFromText(document));
      // Reached only when the check did not throw. An exception of another type is not caught
      // here, and gtest reports it as a failure.
      ADD_FAILURE() << "accepted";
    } catch (const DefinitionsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace cairn
