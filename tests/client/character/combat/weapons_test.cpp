// The weapons of the component character: the firearm's rate and muzzles, the melee combo
// inputs, the bullet's hit and lifetime, and a weapon model's look for its preset.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/character/combat/damageable.h"
#include "client/character/combat/scene_weapons.h"
#include "client/character/combat/weapon_behaviours.h"
#include "client/character/components/main_character_controller.h"
#include "tests/support/client/component_character.h"
#include "client/character/components/player_input_flags.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/particles.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/survival/armor_info.h"
#include "logic/survival/damage_calculator.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "engine/animation/animator_controller.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

// Counts the copies made of its template (a bullet or an effect) as they wake.
class Spawned final : public engine::Behaviour {
 public:
  // Points at a list owned by the fixture. Copies of the template carry the same pointer, so they
  // report to one list.
  std::vector<float>* Times = nullptr;

 protected:
  void Awake() override {
    // The template itself must not count as a spawn, and a component whose list has not been set
    // yet has nowhere to report.
    if (Times != nullptr && !GetGameObject().IsTemplate()) Times->push_back(GetWorld().Time().Time());
  }
};

// Takes whatever hits it and keeps a copy of each record along with the latest attacker. The
// method named Damage hides the struct of that name inside this class, which is why the type is
// written with its namespace.
class HitRecorder final : public engine::Behaviour, public IDamageable {
 public:
  bool Damage(const cairn::Damage& damage, engine::Transform* attacker) override {
    Hits.push_back(damage);
    Attacker = attacker;
    return true;
  }
  ArmorInfo GetArmorInfo() override { return {}; }
  std::vector<cairn::Damage> Hits;
  engine::Transform* Attacker = nullptr;
};

// Builds the component character from its scene. A test then hangs a weapon under the character,
// fills in its fields and steps once, and the weapon becomes the attacker's.
class WeaponsTest : public engine::test::EngineTest {
 protected:
  WeaponsTest() {
    // The content has to be installed before the load below, whose result is dereferenced without
    // a check.
    InstallComponentCharacterContent(world);
    character = &world.Instantiate(*app.Resources().Load<engine::GameObject>(kComponentCharacterScenePath));
    controller = character->GetComponent<MainCharacterController>();
  }

  engine::GameObject& Template(const char* name, std::vector<float>& times) {
    engine::GameObject& t = world.CreateTemplate(name);
    // The list is set on the template after the component is added, and instances made later
    // inherit it.
    t.AddComponent<Spawned>().Times = &times;
    return t;
  }

  // A gun with `muzzles` shoot points under the character, bullets and muzzle effects counted.
  weapons::Distance& Gun(int muzzles) {
    // Gun, body and muzzles form a chain under the character. The muzzles hang from the body, so
    // the recoil that moves the body carries them along. The fields are filled in before any frame
    // runs.
    engine::GameObject& gun = world.CreateObject("Gun", &character->GetTransform());
    auto& distance = gun.AddComponent<weapons::Distance>();
    engine::GameObject& body = world.CreateObject("Body", &gun.GetTransform());
    distance._shoot._weaponBody = &body.GetTransform();
    for (int i = 0; i < muzzles; ++i) {
      distance._shoot._shootPoints.emplace_back(&world.CreateObject("Muzzle", &body.GetTransform()).GetTransform());
    }
    engine::GameObject& bullet = Template("Bullet", bullets);
    bullet.AddComponent<weapons::Bullet>();
    distance._shoot._bulletPref = &bullet;
    // The flash is a template with the counter alone, so muzzle effects are counted apart from
    // bullets.
    distance._shoot._shootEffect = &Template("Flash", effects);
    return distance;
  }

  engine::Animator& Anim() { return *character->GetComponent<engine::Animator>(); }

  engine::GameObject* character = nullptr;
  MainCharacterController* controller = nullptr;
  std::vector<float> bullets;
  std::vector<float> effects;
};

TEST_F(WeaponsTest, AHeldTriggerFiresEveryRateSecondsFromEveryMuzzle) {
  weapons::Distance& gun = Gun(3);
  gun._shoot._backForcePos = {0.0f, 0.0f, -0.2f};
  // The weapon takes its place with the first frame, so the parent and the attacker's weapon can
  // be checked only after it. Steps of 0.25 s are exact in binary, and six of them make exactly
  // 1.5 s, so the times compared below don't drift.
  Step(0.25f);
  // The gun sits on the aimer's weapon bone and is the character's weapon.
  EXPECT_EQ(gun.GetTransform().Parent(), controller->GetAimer().GetWeaponPoint());
  EXPECT_EQ(controller->GetAttacker().GetWeapon(), &gun._shoot);
  // The last shot counts from the start: none before 1.5 s have passed.
  controller->GetAttacker().SetInputs(true, false);
  RunFor(1.0f, 0.25f);
  EXPECT_TRUE(bullets.empty());
  RunFor(0.5f, 0.25f);
  ASSERT_EQ(bullets.size(), 3u);
  const float first = bullets.front();
  RunFor(3.0f, 0.25f);
  // Two more volleys of three join the first one.
  ASSERT_EQ(bullets.size(), 9u);
  for (int shot = 0; shot < 3; ++shot) {
    for (int muzzle = 0; muzzle < 3; ++muzzle) {
      // Bullets are listed volley by volley: indices 0 to 2 are the first shot, 3 to 5 come 1.5 s
      // after it and 6 to 8 come 3 s after it. The three of one volley share the same time.
      EXPECT_FLOAT_EQ(bullets[static_cast<std::size_t>(shot * 3 + muzzle)] - first, 1.5f * static_cast<float>(shot));
    }
  }
  EXPECT_EQ(effects.size(), 9u);

  // Let go and press again within the rate: no shot.
  controller->GetAttacker().SetInputs(false, false);
  // Releasing the trigger doesn't reset the wait. This frame and the second that follows add up to
  // 1.25 s, short of the 1.5 s between shots.
  Step(0.25f);
  controller->GetAttacker().SetInputs(true, false);
  RunFor(1.0f, 0.25f);
  EXPECT_EQ(bullets.size(), 9u);
}

TEST_F(WeaponsTest, ShootingWithoutMuzzlesStillRecoilsAndTheBodySpringsBack) {
  weapons::Distance& gun = Gun(0);
  gun._shoot._backForcePos = {0.0f, 0.0f, -0.2f};
  engine::Transform& body = *gun._shoot._weaponBody;
  Step(0.25f);
  controller->GetAttacker().SetInputs(true, false);
  RunFor(1.5f, 0.25f);
  EXPECT_TRUE(bullets.empty());
  // The run ends just as the first shot falls due, so the body is caught while most of the 0.2
  // recoil is still in it.
  EXPECT_LT(body.LocalPosition().z, -0.1f);
  // The trigger is let go first, since holding it for the next two seconds would fire again and
  // push the body back once more.
  controller->GetAttacker().SetInputs(false, false);
  RunFor(2.0f, 0.25f);
  EXPECT_NEAR(body.LocalPosition().z, 0.0f, 1e-3f);
}

TEST_F(WeaponsTest, TheComboStepsFollowTheAttackOnceTheAnimationOpensThem) {
  engine::GameObject& club = world.CreateObject("Club", &character->GetTransform());
  auto& melee = club.AddComponent<weapons::Melee>();
  // The combo number is set on the weapon and turns up in the animator's ComboID once the attack
  // is held.
  melee._attack._comboID = 2;
  Step();
  EXPECT_EQ(club.GetTransform().Parent(), Anim().GetBoneTransform(engine::HumanBodyBones::RightHand));
  controller->GetAttacker().SetInputs(true, false);
  Step();
  // Holding the attack sets the first step by itself. The later ones stay shut until the animation
  // raises NextStep.
  EXPECT_TRUE(Anim().GetBool("isAttack_0"));
  EXPECT_FALSE(Anim().GetBool("isAttack_1"));
  EXPECT_EQ(Anim().GetInteger("ComboID"), 2);
  // The test plays the animation's part by raising NextStep by hand, and all three later steps
  // open in the same frame.
  Anim().SetFloat("NextStep", 0.5f);
  Step();
  for (const char* step : {"isAttack_1", "isAttack_2", "isAttack_3"}) EXPECT_TRUE(Anim().GetBool(step)) << step;
  controller->GetAttacker().SetInputs(false, false);
  // NextStep is still 0.5 here, yet the second step closes as well: the later steps need the held
  // attack and the open window together.
  Step();
  EXPECT_FALSE(Anim().GetBool("isAttack_0"));
  EXPECT_FALSE(Anim().GetBool("isAttack_1"));

  // Dropped, the character has its bare hands again.
  melee.DropWeapon();
  // After a drop the attacker holds a weapon of type None rather than a null pointer, so callers
  // can go on asking it for its type.
  EXPECT_EQ(controller->GetAttacker().GetWeapon()->GetWeaponType(), Attacker::WeaponType::None);
}

TEST_F(WeaponsTest, AWeaponDestroyedWithoutDroppingLeavesTheCharacterItsBareHands) {
  // The attacker held the gun's behaviour, which goes with the gun: it must not be used again.
  weapons::Distance& gun = Gun(1);
  Step();
  ASSERT_EQ(controller->GetAttacker().GetWeapon(), &gun._shoot);
  world.Destroy(gun.GetGameObject());
  // The attack is held while the gun goes away, so these frames make the attacker use whatever
  // weapon it has. The `gun` reference is dead from here on and must not be touched.
  controller->GetAttacker().SetInputs(true, false);
  StepFrames(3);
  ASSERT_NE(controller->GetAttacker().GetWeapon(), nullptr);
  EXPECT_EQ(controller->GetAttacker().GetWeapon()->GetWeaponType(), Attacker::WeaponType::None);
}

TEST_F(WeaponsTest, AZombieTargetWalksThePlayerToItsRadiusAndSwingsOnlyWithinIt) {
  engine::GameObject& club = world.CreateObject("Club", &character->GetTransform());
  club.AddComponent<weapons::Melee>();
  auto& zombie = world.CreateObject("Zombie").AddComponent<ZombieType>();
  Step();
  Attacker& attacker = controller->GetAttacker();
  Mover& mover = controller->GetMover();
  PlayerInputFlags& input = PlayerInputFlags::Of(world);
  // The target and the held attack are both needed: the blocks at the end take away one thing at a
  // time and the character goes back to the player.
  attacker.SetNewTarget(&zombie, nullptr);
  attacker.SetInputs(true, false);
  struct Case {
    float Distance;
    float Forward;
    bool Swings;
  };
  // Radius 3: the character heads for 2.7, at most at full input.
  for (const Case c : {Case{5.0f, 1.0f, false}, Case{2.9f, 0.2f, true}, Case{2.0f, -0.7f, true}}) {
    zombie.GetTransform().SetPosition({0.0f, 0.0f, c.Distance});
    Step();
    const std::string what = "at " + std::to_string(c.Distance);
    EXPECT_FALSE(input.IsCanMove) << what;
    EXPECT_NEAR(mover._moveInput.z, c.Forward, 1e-4f) << what;
    EXPECT_EQ(mover._moveInput.x, 0.0f) << what;
    // The point aimed at is 1.5 above the zombie's own position.
    EXPECT_EQ(mover.GetTargetPos(), Vector3(0.0f, 1.5f, c.Distance)) << what;
    EXPECT_EQ(Anim().GetBool("isAttack_0"), c.Swings) << what;
  }
  // The stick moves: the character is the player's again, and the swing stops.
  input.IsInput = true;
  Step();
  EXPECT_TRUE(input.IsCanMove);
  EXPECT_FALSE(Anim().GetBool("isAttack_0"));
  // With the stick at rest, the target takes over again without being set a second time.
  input.IsInput = false;
  Step();
  EXPECT_FALSE(input.IsCanMove);
  // So does letting go of the attack.
  attacker.SetInputs(false, false);
  Step();
  EXPECT_TRUE(input.IsCanMove);
  EXPECT_FALSE(Anim().GetBool("isAttack_0"));
}

TEST_F(WeaponsTest, ABulletHitsWithAZeroDamageRecordOrGoesAfterItsLifetime) {
  engine::GameObject& bullet = world.CreateTemplate("Bullet");
  bullet.AddComponent<weapons::Bullet>();

  // Nothing in its way: gone once five seconds have passed.
  const engine::Ref<engine::GameObject> stray =
      world.Instantiate(bullet, {0.0f, 50.0f, 0.0f}, engine::Quaternion::Identity());
  // Steps of 0.1 s are not exact, so the checks keep clear of the five-second mark, at about 4.9 s
  // and 5.2 s. The Ref turns false once its object is gone, where a plain reference would dangle.
  RunFor(4.9f, 0.1f);
  EXPECT_TRUE(stray);
  RunFor(0.3f, 0.1f);
  EXPECT_FALSE(stray);

  // A damageable box ahead: hit at once, zero damage, the bullet's node as the attacker.
  engine::GameObject& crate = world.CreateObject("Crate");
  // The box is two units wide and centred at z = 6, so its near face is at z = 5. The bullet
  // starts at the same height with no rotation and flies straight into it.
  crate.GetTransform().SetPosition({0.0f, 1.0f, 6.0f});
  crate.AddComponent<engine::BoxCollider>().SetSize({2.0f, 2.0f, 2.0f});
  auto& recorder = crate.AddComponent<HitRecorder>();
  const engine::Ref<engine::GameObject> shot =
      world.Instantiate(bullet, {0.0f, 1.0f, 0.0f}, engine::Quaternion::Identity());
  RunFor(0.5f);
  // One hit and no more: the bullet is gone after it, as the last check shows.
  ASSERT_EQ(recorder.Hits.size(), 1u);
  EXPECT_EQ(recorder.Hits[0].PhysicalDamage, 0.0f);
  EXPECT_EQ(recorder.Hits[0].TotalDamageBeforeArmor, 0);
  EXPECT_FALSE(shot);
}

TEST_F(WeaponsTest, AModelTakesTheLookOfItsPresetAtOnce) {
  engine::GameObject& model = world.CreateTemplate("Spear");
  auto& setter = model.AddComponent<WeaponVisualPresetSetter>();
  // The preset is set on the template, so the copy made below wakes with it and takes the poison
  // colour without a call to SetPreset.
  setter._preset = WeaponVisualPresetSetter::Preset::Poison;
  engine::GameObject& glow = world.CreateObject("Glow", &model.GetTransform());
  glow.SetActive(false);  // inactive handlers take the preset too
  glow.AddComponent<engine::ParticleSystem>();
  auto& handler = glow.AddComponent<ParticleWeaponVisualChangeHandler>();
  handler.StartColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
  handler.StartColorPoison = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
  handler.StartColorBleeding = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);

  engine::GameObject& copy = world.Instantiate(model);
  Step();
  // Inactive children have to be included, because Glow is switched off. Without the flag the list
  // would be empty and front() undefined.
  engine::ParticleSystem* particles = copy.GetComponentsInChildren<engine::ParticleSystem>(true).front();
  EXPECT_EQ(particles->StartColor(), engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
  auto* live = copy.GetComponent<WeaponVisualPresetSetter>();
  // Writing the field is enough: the setter notices the change in the next frame and passes it on
  // to the handlers.
  live->_preset = WeaponVisualPresetSetter::Preset::Bleeding;
  Step();
  EXPECT_EQ(particles->StartColor(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(live->CurrentPreset(), WeaponVisualPresetSetter::Preset::Bleeding);
  // A value outside the presets is refused with an exception.
  EXPECT_THROW(live->SetPreset(static_cast<WeaponVisualPresetSetter::Preset>(7)), std::out_of_range);
}

// The weapon model's own animation starts with each attack of the player's, at its speed, while
// the model is enabled.
class AnimatedWeaponTest : public engine::test::EngineTest {
 protected:
  // Supplies the event manager through which the attack reaches the weapon.
  testsupport::LocalGame game{world};
};

TEST_F(AnimatedWeaponTest, TheModelSwingsWithEachAttackWhileEnabled) {
  // Two states: Rest goes to Swing on the WeaponAttack trigger, and Swing goes back without any
  // condition. The definitions are copied as they are put into one another, so each has to be
  // complete before it goes into the next.
  engine::AnimatorControllerDefinition d;
  d.Name = "Crossbow";
  engine::AnimatorParameterDefinition speed;
  speed.Name = "AttackSpeed";
  engine::AnimatorParameterDefinition attack;
  attack.Name = "WeaponAttack";
  attack.Type = engine::AnimatorParameterType::Trigger;
  d.Parameters = {speed, attack};
  engine::AnimatorLayerDefinition layer;
  layer.Name = "Base";
  layer.Machine.DefaultState = "Rest";
  engine::AnimatorStateDefinition rest;
  rest.Name = "Rest";
  engine::AnimatorTransitionDefinition swing;
  swing.Destination = "Swing";
  swing.Conditions = {engine::AnimatorConditionDefinition{"WeaponAttack", engine::AnimatorConditionMode::If, 0.0f}};
  rest.Transitions = {swing};
  engine::AnimatorStateDefinition swinging;
  swinging.Name = "Swing";
  swinging.Transitions = {engine::AnimatorTransitionDefinition{"Rest", {}, 1.0f, 0.0f, 0.0f, false}};
  layer.Machine.States = {rest, swinging};
  d.Layers = {layer};

  engine::GameObject& model = world.CreateObject("Crossbow");
  auto& anim = model.AddComponent<engine::Animator>();
  anim.SetController(engine::AnimatorController::Build(std::move(d)));
  auto& weapon = model.AddComponent<AnimatedWeapon>();
  weapon._animator = &anim;
  StepFrames(2);
  // Reads the state anew with each call, so the same lambda serves before and after a swing.
  const auto state = [&] { return anim.GetCurrentAnimatorStateInfo(0).ShortNameHash; };
  ASSERT_EQ(state(), engine::Animator::StringToHash("Rest"));

  game.Root().GameEvents().PushEvent(AttackStateBehaviour::AttackStart{1.25f});
  // The speed is written while the event is being pushed, before any frame runs. The change of
  // state needs the frames that follow.
  EXPECT_EQ(anim.GetFloat("AttackSpeed"), 1.25f);
  StepFrames(2);
  EXPECT_EQ(state(), engine::Animator::StringToHash("Swing"));
  RunFor(1.5f);
  // The swing must be over before the weapon is disabled, or the last check could not tell a
  // missed swing from one still ending.
  ASSERT_EQ(state(), engine::Animator::StringToHash("Rest"));

  weapon.SetEnabled(false);
  game.Root().GameEvents().PushEvent(AttackStateBehaviour::AttackStart{2.0f});
  // The second attack came with a speed of 2, so a value still at 1.25 shows that the disabled
  // weapon ignored the event altogether, not just its trigger.
  EXPECT_EQ(anim.GetFloat("AttackSpeed"), 1.25f);
  StepFrames(2);
  EXPECT_EQ(state(), engine::Animator::StringToHash("Rest"));
}

}  // namespace
}  // namespace cairn
