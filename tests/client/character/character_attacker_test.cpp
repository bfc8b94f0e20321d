// The character attacker on the bundled player rig: the pacing of the attack clip by the
// weapon's attack speed, the melee sweep (every enemy in the cone struck through its own attack
// command, a kill inside the sweep letting no other enemy escape), the tutorial's attack step,
// the swing event and the reach answers. Equipment changes go through the facade on both cores.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/character/animation/animation_switchers.h"
#include "client/character/animation/animator_hashes.h"
#include "client/character/combat/character_attacker.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/player_distance_weapon.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/world/building/sense_blocks.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/physics/collider.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_attack_module_cmd.h"
#include "logic/survival/armor_info.h"
#include "logic/survival/damage_calculator.h"
#include "tests/support/client/player_model_fixture.h"
#include "tests/support/engine/expect_near.h"

namespace cairn {
namespace {

using engine::Vector3;

// The time between attacks is 1 / speed, and the clip either fits it or leaves a rest. At speed 2
// the period is 0.5 s, too short for a 0.8 s clip, so the animator runs at 0.8 / 0.5 = 1.6 with no
// pause. At speed 0.5 the period is 2 s, so the clip keeps its pace and 2 - 0.8 = 1.2 s of pause
// follow. At 1.25 the period equals the clip, and neither is needed.
TEST(AttackPaceTest, TheClipFillsOnePeriodOrPausesAfterIt) {
  struct Case {
    float speed, clip, rate;
    std::optional<float> animatorSpeed;
  };
  for (const Case& c : {Case{2.0f, 0.8f, 0.0f, 1.6f}, Case{0.5f, 0.8f, 1.2f, std::nullopt},
                        Case{1.25f, 0.8f, 0.0f, std::nullopt}}) {
    SCOPED_TRACE(c.speed);
    const AttackPace pace = PaceOf(c.speed, c.clip);
    EXPECT_NEAR(pace.RateTime, c.rate, 1e-6f);
    // An empty animator speed is an answer of its own, meaning the clip keeps its normal pace;
    // this stops the test before the dereference below.
    ASSERT_EQ(pace.AnimatorSpeed.has_value(), c.animatorSpeed.has_value());
    if (c.animatorSpeed) {
      EXPECT_NEAR(*pace.AnimatorSpeed, *c.animatorSpeed, 1e-6f);
    }
  }
  // The mean of 1.2 and 0.8 is 1.0, and half of it is 0.5. With the flag false the second speed
  // has no say.
  EXPECT_FLOAT_EQ(AttackSpeedOf(1.2f, 0.8f, true), 0.5f) << "a pair weapon: half the mean of both hands";
  EXPECT_FLOAT_EQ(AttackSpeedOf(1.2f, 0.8f, false), 1.2f);
}

// An enemy of the island that records its hits; Kills makes the first hit disable its target, as
// the island mob does when it dies.
class RecordingEnemy final : public engine::Behaviour, public IMob, public IDamageable {
 public:
  // Reads a flag the tests set by hand. Kills does not set it: a killed enemy is disabled as a
  // target but still answers that it lives.
  bool IsDead() const override { return Dead; }
  engine::Transform& Transform() const override { return GetTransform(); }
  std::string ConfigId() const override { return "crab"; }
  // The hit is recorded before the target is disabled, so the killing blow counts too. The mob
  // needs an AimingTarget beside it once Kills is set, which AttackerTest::Enemy adds.
  bool Damage(const cairn::Damage& damage, engine::Transform* attacker) override {
    Hits.push_back(damage);
    Attackers.push_back(attacker);
    if (Kills) GetComponent<AimingTarget>()->Disable();
    return true;
  }
  ArmorInfo GetArmorInfo() override { return {}; }
  bool Kills = false;
  bool Dead = false;
  std::vector<cairn::Damage> Hits;
  std::vector<engine::Transform*> Attackers;
};

// A mob with no damage interface.
class UnhittableMob final : public engine::Behaviour, public IMob {
 public:
  bool IsDead() const override { return false; }
  engine::Transform& Transform() const override { return GetTransform(); }
  std::string ConfigId() const override { return "ghost"; }
};

// Counts the attack reports; the other tutorial calls are accepted and ignored.
struct RecordingTutorial final : ui::ITutorialController {
  void CheckSelectedItem(const GameItemDef*) override {}
  void PlayerMoved() override {}
  void PlayerAttacked() override { ++Attacks; }
  int Attacks = 0;
};

struct SwingListener {
  // Keeps a copy of each event, so a test can look at it after the push has returned.
  void OnSwing(const OnWeaponSwingEvent& e) { Swings.push_back(e); }
  const Lifetime& GetLifetime() const { return lifetime_; }
  std::vector<OnWeaponSwingEvent> Swings;
  Lifetime lifetime_;
};

class AttackerTest : public testsupport::PlayerModelTest {
 protected:
  // The model is built here, from the definitions handed in, before the constructor body of a
  // derived fixture runs. A fixture that needs edited definitions must therefore pass them to this
  // constructor; changing them later would come after the model.
  explicit AttackerTest(std::shared_ptr<Definitions> definitions = testsupport::BundledGameDefinitions())
      : PlayerModelTest(std::move(definitions)) {
    BuildModel();
  }

  // The item has to be in the inventory before its slot can be looked up, hence Give first. The
  // frame afterwards lets the scene follow the equipment change made in the logic.
  void Equip(const std::string& item) {
    Give(item);
    MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(0, SlotOf(item));
    StepFrames(1);
  }
  template <class Mob = RecordingEnemy>
  Mob& Enemy(const char* name, Vector3 at) {
    engine::GameObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition(at);
    Mob& mob = object.AddComponent<Mob>();
    object.AddComponent<AimingTarget>(AimingTarget::Setup{});
    return mob;
  }
};

TEST_F(AttackerTest, TheAttackClipIsPacedByTheWeaponsAttackSpeed) {
  Equip("wooden_club");
  const float speed = MemberOf<PlayerAttackModuleCmd>(Cmd())->GetMainHandAttackInfoWithSkills().ApS;
  ASSERT_GT(speed, 0.0f);
  EXPECT_FLOAT_EQ(attacker->AttackSpeed(), speed);
  const engine::ClipPtr clip = switcher->GetAttackAnimationClip();
  ASSERT_NE(clip, nullptr);
  StepFrames(1);
  // The expected pace comes from the same PaceOf that AttackPaceTest checks with plain numbers.
  // What is tested here is that the attacker feeds it the logic's speed and the real clip length,
  // and passes the result on to the animator.
  const AttackPace pace = PaceOf(speed, clip->Length);
  EXPECT_FLOAT_EQ(attacker->AttackRateTime(), pace.RateTime);
  if (pace.AnimatorSpeed) {
    EXPECT_FLOAT_EQ(MainAnimator().GetFloat(AnimatorHashes::AttackSpeed), *pace.AnimatorSpeed);
  }

  // Wanting to attack starts the attack (after the pause, when the clip leaves one); its end
  // lowers the wish.
  attacker->SetAttackState(true, nullptr);
  // The start has to be seen before the end is waited for: during a pause the attacker is not
  // attacking yet, and the second wait would be over at once.
  ASSERT_TRUE(RunUntil([&] { return attacker->IsAttacking(); }, 60));
  ASSERT_TRUE(RunUntil([&] { return !attacker->IsAttacking(); }, 600));
  StepFrames(1);
  EXPECT_FALSE(MainAnimator().GetBool(AnimatorHashes::isAttack)) << "no new attack until asked again";
  EXPECT_TRUE(game.Failures().empty());
}

// Each enemy tests one condition. The first three stand at distances 1.0, about 1.30 and about
// 1.04, at most 17 degrees off the facing. The far one is straight ahead but at 1.7, past the
// range of 1.6. The wide one is near enough at about 1.26 but some 72 degrees to the side. The
// walled one, at about 1.34 and 27 degrees, is within range and cone, so only the wall can spare
// it.
TEST_F(AttackerTest, EveryEnemyInTheConeIsStruckByItsOwnAttackEvenWhenOneDiesMidSweep) {
  Equip("wooden_club");  // range 1.6, cone 70 degrees
  RecordingEnemy& first = Enemy("first", {0, 0, 1.0f});
  first.Kills = true;  // disabled inside its hit: it leaves the registry during the sweep
  RecordingEnemy& second = Enemy("second", {0.1f, 0, 1.3f});
  RecordingEnemy& third = Enemy("third", {0.3f, 0, 1.0f});
  RecordingEnemy& far = Enemy("far", {0, 0, 1.7f});
  RecordingEnemy& wide = Enemy("wide", {1.2f, 0, 0.4f});
  RecordingEnemy& walled = Enemy("walled", {-0.6f, 0, 1.2f});
  // Nearest of all and straight ahead, but without IDamageable: the sweep has to pass over it and
  // go on to the others, and the command count below shows that no attack was made for it.
  Enemy<UnhittableMob>("ghost", {0, 0, 0.8f});
  // A wall the player cannot aim through, along one line.
  auto& wall = world.CreateObject("Wall").AddComponent<StaticSensesBlock>();
  // The line from the player to the walled enemy at (-0.6, 1.2) crosses z = 0.9 at x = -0.45,
  // inside the wall's -0.8 to -0.4. The lines to the struck enemies cross that depth at x = 0 or
  // more, clear of it.
  wall._blockMin = wall._blockMinRev = Vector3(-0.8f, 0, 0.9f);
  wall._blockMax = wall._blockMaxRev = Vector3(-0.4f, 0, 0.9f);
  wall.SetBlocks(false, false, true);
  int simpleAttacks = 0;
  attacker->OnSimpleAttack.Add([&] { ++simpleAttacks; });
  StepFrames(1);

  // Taken after Equip, whose own command must not count towards the sweep.
  const int before = commands;
  // Sends the clip's strike event by hand, so the sweep runs within this call. No frame passes
  // before the checks, and the commands counted are the sweep's own.
  world.ClipMethods().Send(*model, "SendEvent");

  for (RecordingEnemy* struck : {&first, &second, &third}) {
    SCOPED_TRACE(struck->GetGameObject().Name());
    ASSERT_EQ(struck->Hits.size(), 1u);
    EXPECT_EQ(struck->Attackers[0], &model->GetTransform());
  }
  for (RecordingEnemy* spared : {&far, &wide, &walled}) {
    EXPECT_TRUE(spared->Hits.empty()) << spared->GetGameObject().Name();
  }
  // Three struck enemies at two commands each make 6; the spared ones and the ghost add none.
  EXPECT_EQ(commands - before, 6) << "CreateAttack and ApplyAfterAttackEffect for each struck enemy";
  // Raised once for the sweep, not once for each of the three enemies hit.
  EXPECT_EQ(simpleAttacks, 1);
  EXPECT_FALSE(AimingTargets::Of(world).Enemy.Contains(*first.GetComponent<AimingTarget>()));
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(AttackerTest, TheTutorialTheSwingAndTheReach) {
  auto tutorial = std::make_shared<RecordingTutorial>();
  ui::TutorialController::Set(world, tutorial);
  SwingListener listener;
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&SwingListener::OnSwing>(&listener));
  AimingTarget& target = *Enemy("crab", {0, 0, 1.0f}).GetComponent<AimingTarget>();

  // The target is taken, and the tutorial told, only when an attack starts.
  attacker->SetAttackState(true, &target);
  // Lowering the wish with a null target neither clears the target taken before nor counts as an
  // attack for the tutorial.
  attacker->SetAttackState(false, nullptr);
  EXPECT_EQ(attacker->AttackTarget(), &target);
  EXPECT_EQ(tutorial->Attacks, 1);

  Equip("wooden_club");
  // Moved off the origin, so that the position in the event can be told from a default zero.
  model->GetTransform().SetPosition({2, 0, 3});
  world.ClipMethods().Send(*model, "SendEventWeaponSwingSecondWeapon");
  ASSERT_EQ(listener.Swings.size(), 1u);
  EXPECT_EQ(listener.Swings[0].ItemType, ItemType::OnehandedClub);
  EXPECT_NEAR3(Vector3(2, 0, 3), listener.Swings[0].TargetPosition, 1e-6f);
  EXPECT_FALSE(attacker->GetOverrideReachDistance().has_value()) << "a melee weapon";
  EXPECT_FLOAT_EQ(attacker->GetFindEnemyTargetRadius(), 3.0f);
  Equip("wooden_bow");
  // The bow answers with a distance of 0, which is not the same as the club's empty answer:
  // callers must test for a value, not for zero.
  ASSERT_TRUE(attacker->GetOverrideReachDistance().has_value()) << "a distance weapon";
  EXPECT_FLOAT_EQ(*attacker->GetOverrideReachDistance(), 0.0f);
  EXPECT_TRUE(game.Failures().empty());
}

// The projectile a bow shoots, recording what the attacker hands it.
class RecordingProjectile final : public engine::Behaviour, public IPlayerProjectile {
 public:
  // Copies the weapon's id, so nothing here refers to the weapon once the call is over.
  void Setup(EquipType slot, const Weapon& weapon) override {
    Slot = slot;
    WeaponId = weapon.Id;
  }
  EquipType Slot = EquipType::None;
  std::string WeaponId;
};

// The bundled bow with an arrow, spawned 0.3 right, 1 up and 0.8 ahead of the body.
std::shared_ptr<Definitions> BowWithArrows() {
  // The definition's values are themselves JSON text held in strings, which is why the prefab name
  // and the offset carry a second, escaped level of quotes.
  return testsupport::BundledWithEdits(
      "wooden_bow", {{R"("projectilePrefab": "\"\"")", R"("projectilePrefab": "\"arrow\"")"},
                     {R"("projectileOffset": "null")", R"("projectileOffset": "{\"X\": 0.3, \"Y\": 1.0, \"Z\": 0.8}")"}});
}

class RangedAttackerTest : public AttackerTest {
 protected:
  // The template is registered before the bow is equipped and any shot is fired, under the prefab
  // name that BowWithArrows writes into the definition.
  RangedAttackerTest() : AttackerTest(BowWithArrows()) {
    app.Resources().AddTemplate("Models/arrow", [](engine::GameObject& root) { root.AddComponent<RecordingProjectile>(); });
    Equip("wooden_bow");
  }
  // Counts the arrows in the whole world, earlier shots included, so the expected numbers add up
  // over a test.
  std::vector<RecordingProjectile*> Arrows() { return world.FindObjectsOfType<RecordingProjectile>(); }
};

TEST_F(RangedAttackerTest, TheArrowFliesAtALiveTargetOrStraightOnAndNotThroughAWall) {
  RecordingEnemy& crab = Enemy("crab", {4, 0, 4});
  attacker->SetAttackState(true, crab.GetComponent<AimingTarget>());
  attacker->SetAttackState(false, nullptr);  // the target stays; no clip of its own strikes meanwhile
  world.ClipMethods().Send(*model, "SendEvent");
  ASSERT_EQ(Arrows().size(), 1u);
  RecordingProjectile& arrow = *Arrows()[0];
  EXPECT_EQ(arrow.WeaponId, "wooden_bow");
  EXPECT_EQ(arrow.Slot, EquipType::MainWeapon);
  // The body stands at the origin facing +z, so the offset from the definition is also the
  // muzzle's position in the world.
  EXPECT_NEAR3(Vector3(0.3f, 1.0f, 0.8f), arrow.GetTransform().Position(), 1e-5f);
  // Toward the crab, level.
  const Vector3 expected = Vector3(3.7f, 0.0f, 3.2f).Normalized();
  EXPECT_NEAR3(expected, attacker->LastShotDirection(), 1e-5f);
  EXPECT_NEAR3(expected, arrow.GetTransform().Forward(), 1e-4f);
  EXPECT_TRUE(crab.Hits.empty()) << "the arrow, not the attacker, brings the damage";

  // A dead mob: straight ahead.
  RecordingEnemy& dead = Enemy("dead", {-4, 0, 4});
  // Its AimingTarget stays enabled, so the attacker has to ask the mob itself. Aiming at it would
  // turn the shot to the left, which the straight direction below rules out.
  dead.Dead = true;
  attacker->SetAttackState(true, dead.GetComponent<AimingTarget>());
  attacker->SetAttackState(false, nullptr);
  world.ClipMethods().Send(*model, "SendEvent");
  EXPECT_EQ(Arrows().size(), 2u);
  EXPECT_NEAR3(Vector3(0, 0, 1), attacker->LastShotDirection(), 1e-6f);

  // A wall between the body and the muzzle: no shot.
  engine::GameObject& wall = world.CreateObject("Wall");
  // Halfway between the body's axis and the muzzle at (0.3, 1.0, 0.8), and at the muzzle's height.
  // The box is 0.2 wide, so it blocks that short stretch without enclosing the muzzle.
  wall.GetTransform().SetPosition({0.15f, 1.0f, 0.4f});
  wall.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
  StepFrames(1);
  world.ClipMethods().Send(*model, "SendEvent");
  EXPECT_EQ(Arrows().size(), 2u);
  EXPECT_TRUE(game.Failures().empty());
}

// The bow's own arrow: the attacker launches the distance-weapon projectile, which flies at the
// crab and brings the logic's damage.
class ArrowFlightTest : public AttackerTest {
 protected:
  ArrowFlightTest() : AttackerTest(BowWithArrows()) {
    app.Resources().AddTemplate("Models/arrow", [](engine::GameObject& root) {
      root.AddComponent<PlayerDistanceWeapon>()._lifeTime = 5.0f;
    });
    Equip("wooden_bow");
  }
};

TEST_F(ArrowFlightTest, TheLaunchedArrowHitsTheTargetThroughTheLogic) {
  // At the muzzle's own x of 0.3, so the arrow flies straight along +z, over 6 - 0.8 = 5.2.
  RecordingEnemy& crab = Enemy("crab", {0.3f, 0, 6});
  attacker->SetAttackState(true, crab.GetComponent<AimingTarget>());
  attacker->SetAttackState(false, nullptr);
  const int before = commands;
  world.ClipMethods().Send(*model, "SendEvent");
  const std::vector<PlayerDistanceWeapon*> arrows = world.FindObjectsOfType<PlayerDistanceWeapon>();
  ASSERT_EQ(arrows.size(), 1u);
  // Checked before any frame runs: the launch happens inside the clip event. The pointer is not
  // used after the wait, when the arrow may be gone.
  EXPECT_TRUE(arrows[0]->IsFlying());
  ASSERT_TRUE(RunUntil([&] { return !crab.Hits.empty(); }, 120)) << "the arrow reaches the crab";
  EXPECT_EQ(crab.Hits.size(), 1u);
  // A lower bound, unlike the exact count of the melee sweep, because frames pass here and other
  // commands may run in them.
  EXPECT_GE(commands - before, 2) << "the attack and its after-effect are commands";
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

}  // namespace
}  // namespace cairn
