// The sounds of one object: only found entries are cached, every request rolls the entry's
// probability, a loop is marked only when it played, only sounds that follow the object stop,
// an inactive object stops its sounds; the usable, projectile and ambient binders.

#include "client/sound/object_sound_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/projectiles/bomber_projectile.h"
#include "client/character/components/character_components.h"
#include "client/core/game_core.h"
#include "core/defs/definitions.h"
#include "client/sound/bundled_sound_groups.h"
#include "client/sound/object_sound_settings.h"
#include "client/sound/sound_controller.h"
#include "engine/audio/audio.h"
#include "engine/audio/sound_groups.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using SoundType = SoundSettingsObject::SoundType;

// The member initialisers run before the constructor body, so the backend and the local game
// already exist when the body uses them. Each test starts with the group "object_sounds" loaded; a
// request for an unloaded group would be dropped, and the start counts below would come out too
// low.
class ObjectSoundTest : public engine::test::EngineTest {
 protected:
  // The recording backend goes in before the sound service is first asked for, and the groups are
  // registered before one of them is loaded. The log is cleared last, so Starts counts from zero
  // whatever the load has logged.
  ObjectSoundTest() {
    engine::Audio::Of(world).SetBackend(backend);
    RegisterBundledSoundGroups(app.Resources(), *game.Root().GetDefinitions());
    SoundController& sound = SoundController::Instance(world);
    const async::Task<void> load = sound.SoundManager()->LoadDynamicSoundGroupCreatorAsync("object_sounds");
    EXPECT_TRUE(RunUntil([&] { return load.IsCompleted(); }, 10));
    backend->ClearLog();
  }

  // Each row gives the sound type, the probability, the sound's name and a flag, in that order. A
  // test can thus set one probability and leave the rest of the row alone.
  static std::shared_ptr<const SoundSettingsObject> Table(std::vector<SoundSettingsObject::Sound> sounds) {
    auto settings = std::make_shared<SoundSettingsObject>();
    settings->Settings = std::move(sounds);
    return settings;
  }

  // The world's object owns the returned controller, so the reference holds only as long as that
  // object lives. The settings may be null, and they may be replaced later through
  // SetSoundSettings.
  ObjectSoundController& Object(const char* name, std::shared_ptr<const SoundSettingsObject> settings) {
    auto& sounds = world.CreateObject(name).AddComponent<ObjectSoundController>();
    sounds.SetSoundSettings(std::move(settings));
    return sounds;
  }

  // Counts the log lines that begin with "start", the clip and a space. The closing space keeps a
  // clip from also counting a longer name that begins the same way. Starts of clips that have
  // ended still count, since the log is a history.
  int Starts(const std::string& clip) const {
    const std::vector<std::string>& log = backend->Log();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
      return line.rfind("start " + clip + " ", 0) == 0;
    }));
  }
  // Asks for the present state, while Starts reads the history: a clip that was stopped gives
  // false here and still counts there.
  bool Plays(const std::string& clip) const { return backend->Find(clip) != nullptr; }

  std::shared_ptr<engine::RecordingAudioBackend> backend = std::make_shared<engine::RecordingAudioBackend>();
  testsupport::LocalGame game{world};
};

TEST_F(ObjectSoundTest, AMissingEntryIsLookedUpAgainAndAFoundOneIsKept) {
  ObjectSoundController& none = Object("Bare", nullptr);
  EXPECT_FALSE(none.Play(SoundType::Death)) << "no settings";

  ObjectSoundController& sounds = Object("Crab", Table({}));
  EXPECT_FALSE(sounds.Play(SoundType::Death));
  // The same controller missed this type one line earlier. A remembered miss would make the next
  // Play fail in spite of the new table.
  sounds.SetSoundSettings(Table({{SoundType::Death, 1.0f, "Crab_Death", false}}));
  EXPECT_TRUE(sounds.Play(SoundType::Death)) << "a miss is not cached";
  // The new table is empty, so a fresh lookup could only fail. A true result must come from the
  // entry found before, which means that a change of settings does not replace entries already
  // found.
  sounds.SetSoundSettings(Table({}));
  EXPECT_TRUE(sounds.Play(SoundType::Death)) << "a found entry is";
  Step();
  // Two requests returned true and two clips started; the request that returned false left nothing
  // in the log.
  EXPECT_EQ(Starts("Crab_Death"), 2);
}

TEST_F(ObjectSoundTest, EachRequestRollsTheEntrysProbability) {
  ObjectSoundController& sure = Object("Sure", Table({{SoundType::OnAttack, 1.0f, "Crab_Attack", false}}));
  ObjectSoundController& half = Object("Half", Table({{SoundType::OnAttack, 0.5f, "Crab_Attack", false}}));
  // A negative probability is below any roll, so the expected count is exactly zero and not merely
  // small.
  ObjectSoundController& never = Object("Never", Table({{SoundType::OnAttack, -1.0f, "Crab_Attack", false}}));
  int sureCount = 0;
  int halfCount = 0;
  int neverCount = 0;
  for (int i = 0; i < 400; ++i) {
    sureCount += sure.Play(SoundType::OnAttack) ? 1 : 0;
    halfCount += half.Play(SoundType::OnAttack) ? 1 : 0;
    neverCount += never.Play(SoundType::OnAttack) ? 1 : 0;
  }
  EXPECT_EQ(sureCount, 400);
  // For 400 rolls at 0.5 the mean is 200 and the standard deviation is the root of 400 * 0.25,
  // which is 10. The bounds 140 and 260 lie six deviations away, so chance alone practically never
  // fails the test, while a roll made only once per object would give 0 or 400.
  EXPECT_GT(halfCount, 140);
  EXPECT_LT(halfCount, 260);
  EXPECT_EQ(neverCount, 0);
}

TEST_F(ObjectSoundTest, ALoopStartsOnceUntilStoppedAndAFailedRollLeavesItUnmarked) {
  ObjectSoundController& bomb = Object("Bomb", ProjectileSoundSettings());
  bomb.PlayLoop(SoundType::BombBurning);
  // The second request comes before any frame has run, so the mark set by the first one must
  // already stand for the log to show a single start.
  bomb.PlayLoop(SoundType::BombBurning);
  Step();
  EXPECT_EQ(Starts("Bomb_Burning"), 1);
  EXPECT_TRUE(bomb.IsLoopPlaying(SoundType::BombBurning));
  bomb.StopLoop(SoundType::BombBurning);
  Step();
  EXPECT_FALSE(Plays("Bomb_Burning"));
  // StopLoop has cleared the mark, so this request starts the clip again. The log was not cleared
  // in between, hence the total of 2 below.
  bomb.PlayLoop(SoundType::BombBurning);
  Step();
  EXPECT_EQ(Starts("Bomb_Burning"), 2);

  // The sound is the one used above, but its roll cannot succeed. Were the loop marked all the
  // same, later PlayLoop calls would be ignored and the object would stay silent until someone
  // called StopLoop.
  ObjectSoundController& unlucky = Object("Unlucky", Table({{SoundType::BombBurning, -1.0f, "Bomb_Burning", true}}));
  unlucky.PlayLoop(SoundType::BombBurning);
  EXPECT_FALSE(unlucky.IsLoopPlaying(SoundType::BombBurning));
}

TEST_F(ObjectSoundTest, OnlyASoundThatFollowsTheObjectStops) {
  ObjectSoundController& bomb = Object("Bomb", ProjectileSoundSettings());
  // The result of Play says that the request passed its lookup and its roll, not that a new voice
  // started. The second call also returns true, although the log ends with one start.
  ASSERT_TRUE(bomb.Play(SoundType::BombBurning));
  ASSERT_TRUE(bomb.Play(SoundType::BombBurning)) << "sent, though it already plays on the object";
  ASSERT_TRUE(bomb.Play(SoundType::BombExplode));
  Step();
  EXPECT_EQ(Starts("Bomb_Burning"), 1) << "a following sound is not started twice";
  // This request is expected to have no effect, and the check at the end finds the explosion still
  // playing. The next line uses the same call on the burning sound, which does end.
  bomb.Stop(SoundType::BombExplode);
  bomb.Stop(SoundType::BombBurning);
  Step();
  EXPECT_FALSE(Plays("Bomb_Burning"));
  EXPECT_TRUE(Plays("Bomb_Explode")) << "played at a position: it cannot be stopped";
}

TEST_F(ObjectSoundTest, AnInactiveObjectStopsItsSoundsAndForgetsItsLoops) {
  ObjectSoundController& bomb = Object("Bomb", ProjectileSoundSettings());
  bomb.PlayLoop(SoundType::BombBurning);
  Step();
  ASSERT_TRUE(Plays("Bomb_Burning"));
  // Deactivation has to end the voice and also drop the mark. A mark that outlived its voice would
  // make PlayLoop do nothing once the object is active again.
  bomb.GetGameObject().SetActive(false);
  Step();
  EXPECT_FALSE(Plays("Bomb_Burning"));
  EXPECT_FALSE(bomb.IsLoopPlaying(SoundType::BombBurning));
}

TEST_F(ObjectSoundTest, TheStepsOfThePlayerSoundWhileItWalksAndNotWhileItUsesSomething) {
  // The rows amount to: joystick, or moving to a target while using nothing. With the stick moved,
  // using something does not silence the steps (second row); on the way to a target it does
  // (fourth row). The trailing underscore is there because "using" is a C++ keyword.
  const struct {
    bool joystick, toTarget, using_, sounds;
  } cases[] = {{true, false, false, true},  {true, false, true, true},  {false, true, false, true},
               {false, true, true, false},  {false, false, false, false}, {false, false, true, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(PlayerSoundController::StepsShouldSound(c.joystick, c.toTarget, c.using_), c.sounds)
        << c.joystick << c.toTarget << c.using_;
  }
}

TEST_F(ObjectSoundTest, ASoundTypeByNameIsExactAndAnUnknownNameIsLogged) {
  EXPECT_EQ(ObjectSoundController::TryGetSoundType("MagicHit"), SoundType::MagicHit);
  EXPECT_EQ(ObjectSoundController::TryGetSoundType("OnAttackFemale"), SoundType::OnAttackFemale);
  // The match is case-sensitive, and a failed match gives an empty optional instead of some
  // default type that would then be played.
  EXPECT_EQ(ObjectSoundController::TryGetSoundType("magichit"), std::nullopt);
  ObjectSoundController& crab = Object("Crab", CrabSoundSettings());
  crab.PlayBySoundType("Death");
  // Despite its name this call also expects the name of a sound type. No type is called "Clatter",
  // so it logs one error and returns without throwing.
  crab.PlaySoundByName("Clatter");
  Step();
  EXPECT_EQ(Starts("Crab_Death"), 1);
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("can not parse sound type Clatter"), std::string::npos) << errors[0];
}

// A usable that can be used by hand.
class Lever final : public engine::Behaviour, public User::UsableCallbacks {
 public:
  // Raises the signal that Setup connects to the sound binder. The overrides below do nothing or
  // return fixed values, because these tests need only that signal.
  void Use() { RaiseUse(); }
  void Using(AnimatorSyncContext&, bool, User::UseID) override {}
  void CancelUsing(AnimatorSyncContext&, User::UseID) override {}
  std::string GetUsableID() const override { return "gate"; }
  float ProceedTimer() const override { return 0.0f; }
  void SetProceedTimer(float) override {}
};

TEST_F(ObjectSoundTest, AUsableObjectSoundsEachUseThroughItsSoundControllerOrNotAtAll) {
  engine::GameObject& door = world.CreateObject("Door");
  door.AddComponent<ObjectSoundController>().SetSoundSettings(DoorSoundSettings());
  auto& usable = door.AddComponent<UsableObjectSoundController>();
  usable._onUseSoundType = SoundType::GateClose;
  usable._onDestroySoundType = SoundType::WoodwallBreak;
  Lever& use = door.AddComponent<Lever>();
  // The binder hears a use only after Setup has tied it to this usable, so the call must come
  // before Use.
  usable.Setup(use);
  use.Use();
  // Called directly, without destroying the door, so the break sound is tested apart from the
  // object's removal.
  usable.PlayOnDestroy();
  Step();
  EXPECT_EQ(Starts("Gate_Move"), 1);
  EXPECT_EQ(Starts("Door_Break"), 1);

  // This object has no ObjectSoundController. Setup, a use and PlayOnDestroy must all pass quietly
  // without one.
  engine::GameObject& mute = world.CreateObject("Mute");
  auto& silent = mute.AddComponent<UsableObjectSoundController>();
  silent._onUseSoundType = SoundType::GateClose;
  Lever& muteUse = mute.AddComponent<Lever>();
  silent.Setup(muteUse);
  muteUse.Use();
  silent.PlayOnDestroy();
  Step();
  // The log still holds the door's single start, so 1 means that the second object added none.
  EXPECT_EQ(Starts("Gate_Move"), 1);
}

TEST_F(ObjectSoundTest, TheBombsFuseLoopsUntilItsExplosionPlaysAndItGoes) {
  engine::GameObject& root = world.CreateObject("Bomb");
  // The object stays inactive while it is put together, so both components and the settings are in
  // place before anything that runs on activation.
  root.SetActive(false);
  root.AddComponent<BomberProjectile>();
  root.AddComponent<BombProjectileSoundController>().SetSoundSettings(ProjectileSoundSettings());
  root.SetActive(true);
  BomberProjectile& bomb = *root.GetComponent<BomberProjectile>();
  // OnStartBurn returns the event and the second pair of brackets raises it. It is raised twice to
  // show that a repeated signal does not start a second fuse loop.
  bomb.OnStartBurn()();
  bomb.OnStartBurn()();
  Step();
  EXPECT_EQ(Starts("Bomb_Burning"), 1);
  bomb.OnExplode()();
  // The object goes inactive in the frame of its explosion, before any Step. The explosion is
  // still heard because it plays at a position, while the fuse follows the object and ends with
  // it.
  root.SetActive(false);
  Step();
  EXPECT_EQ(Starts("Bomb_Explode"), 1);
  EXPECT_FALSE(Plays("Bomb_Burning"));
}

TEST_F(ObjectSoundTest, AnAmbientLoopWaitsForItsGroup) {
  engine::GameObject& shore = world.CreateObject("Shore");
  auto& ambient = shore.AddComponent<engine::AmbientSound>();
  // The controller keeps the ambient source disabled until the sound's group is loaded. No group
  // lists this name, so the source stays disabled.
  ambient.SetSoundGroup("Island_Ambient_Waves");
  auto& waiting = shore.AddComponent<AmbientSoundController>();
  Step();
  EXPECT_FALSE(ambient.Enabled()) << "a name no group lists never loads";
  EXPECT_FALSE(waiting.IsSoundLoaded());
  // Drops the errors collected so far, since this test makes no claim about them.
  TakeErrors();

  engine::GameObject& steps = world.CreateObject("Steps");
  auto& loop = steps.AddComponent<engine::AmbientSound>();
  loop.SetSoundGroup("Player_Steps");
  auto& ready = steps.AddComponent<AmbientSoundController>();
  Step();
  EXPECT_TRUE(ready.IsSoundLoaded());
  EXPECT_TRUE(loop.Enabled());
  // One frame enables the source and the next one lets it start, so the clip is looked for only
  // after a second Step.
  Step();
  EXPECT_TRUE(Plays("Player_Steps"));
}

}  // namespace
}  // namespace cairn
