// The objects' own sounds in the shipped game: the game's content as cairn installs it, the real
// start-up chain to home, a recording audio backend. The player's steps follow it while the stick
// moves it and stop when it stands; its swing is heard; a crab of the bundled templates is heard
// dying and a magic shot hitting.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/body/crab_templates.h"
#include "client/ai/projectiles/projectile_templates.h"
#include "client/ai/projectiles/shot_projectiles.h"
#include "client/sound/object_sound_controller.h"
#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/items/equipment_defs.h"
#include "logic/survival/damage_calculator.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

class ObjectSoundsBootTest : public engine::test::EngineTest {
 protected:
  // The body runs after the game object has been constructed but before any test calls BootToHome,
  // so the sounds of the start-up chain also reach the recording backend and not a real device.
  ObjectSoundsBootTest() { engine::Audio::Of(world).SetBackend(backend); }

  // Searches the whole log, so a short clip is found even if it has ended by the time of the
  // check. Plays sees only current voices, which suits the steps, whose end is tested too.
  bool Heard(const std::string& clip) const {
    const std::vector<std::string>& log = backend->Log();
    return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.rfind("start " + clip + " ", 0) == 0; });
  }
  bool Plays(const std::string& clip) const { return backend->Find(clip) != nullptr; }
  // Uses EXPECT because a gtest ASSERT returns without a value, which a function returning a
  // reference does not allow. The world owns the new object.
  engine::GameObject& Make(const std::string& path, Vector3 at) {
    const auto original = app.Resources().Load<engine::GameObject>(path);
    EXPECT_NE(original, nullptr) << path;
    engine::GameObject& made = world.Instantiate(*original);
    made.GetTransform().SetPosition(at);
    return made;
  }

  std::shared_ptr<engine::RecordingAudioBackend> backend = std::make_shared<engine::RecordingAudioBackend>();
  testsupport::ShippedGame game{engine};
};

TEST_F(ObjectSoundsBootTest, ThePlayersStepsAndSwingACrabsDeathAndAShotsHitAreHeard) {
  ASSERT_TRUE(game.BootToHome());
  engine::GameObject* player = game.Player();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->GetComponent<PlayerSoundController>(), nullptr) << "the shipped player has its sounds";

  engine::Input::Of(world).Play(engine::InputScript().Axis(1, "Vertical", 1.0f));
  ASSERT_TRUE(RunUntil([&] { return Plays("Player_Steps"); }, 60)) << "steps while it walks";
  // A second script puts the axis back to 0. The steps are then given up to the same limit of 60
  // to fall silent, since standing still need not take effect in the frame of the input.
  engine::Input::Of(world).Play(engine::InputScript().Axis(1, "Vertical", 0.0f));
  EXPECT_TRUE(RunUntil([&] { return !Plays("Player_Steps"); }, 60)) << "silent once it stands";

  engine::Input::Of(world).Play(engine::InputScript().Press(1, "Fire3").Release(40, "Fire3"));
  // Either voice passes, so the test does not depend on which character the new player was given.
  EXPECT_TRUE(RunUntil([&] { return Heard("Player_Attack_Male") || Heard("Player_Attack_Female"); }, 120))
      << "a swing of the new player's character";

  const Vector3 at = player->GetTransform().Position();
  engine::GameObject& crab = Make(kCrabRedTemplatePath, at + Vector3{3.0f, 0.0f, 0.0f});
  ASSERT_NE(crab.GetComponent<ObjectSoundController>(), nullptr);
  BotController* body = crab.GetComponent<BotController>();
  ASSERT_NE(body, nullptr);
  // Setup comes before the health is read, and two frames pass before the blow, so the damage is
  // worked out from a body that is set up and running.
  body->Setup("crab", "");
  StepFrames(2);
  cairn::Damage blow;
  // A thousand times the full health kills the crab even if much of the damage is absorbed. With
  // 50 health the blow is 50,000. The floor of 1 keeps the blow above zero, at 1,000, even for a
  // body that reports no health.
  blow.PhysicalDamage = std::max(body->MaxHealth(), 1.0f) * 1000.0f;
  body->Damage(blow, &player->GetTransform());
  EXPECT_TRUE(RunUntil([&] { return Heard("Crab_Death"); }, 30));

  // The shot starts 4 units from where the player stood and is aimed at the player's transform, so
  // it has some way to fly and something to hit.
  engine::GameObject& shot = Make(std::string(kProjectilesFolder) + "/ShamanMagic", at + Vector3{0.0f, 0.0f, 4.0f});
  shot.SetActive(true);
  MagicProjectile* magic = shot.GetComponent<MagicProjectile>();
  ASSERT_NE(magic, nullptr);
  ASSERT_NE(shot.GetComponent<MagicProjectileSoundController>(), nullptr);
  AttackInfo attack;
  attack.ItemType = ItemType::None;
  magic->StartProjectile(&player->GetTransform(), attack, "cannibal_shaman", std::nullopt);
  EXPECT_TRUE(RunUntil([&] { return Heard("Magic_Hit"); }, 300)) << "the shot flies and hits";
  // The flight has ended by now, so only the log can still show its sound. Plays would ask about
  // the present.
  EXPECT_TRUE(Heard("Magic_Fly"));
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace
}  // namespace cairn
