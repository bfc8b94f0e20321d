// The bundled crab as its template places it: the set-up initialises the template's own attacker
// and mover, and only a body steered by a bot AI drives them: it swings at its target about once
// a second (the first swing at once) and turns towards its mover's point. Its health bar shows
// the body's health. Effect points and the visibility come from the model's children, and a
// chopping kill splits the model and then cuts its part, once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ai/body/bot_attacker_mover.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/body/character_visibility.h"
#include "client/character/combat/combat_indication_events.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/selector.h"
#include "client/character/effects/effects_controller.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "core/events/event_handler.h"
#include "engine/animation/animator.h"
#include "engine/math/quaternion.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/plain_crabs.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

// Places the crab template in a world with a running LocalGame, acts on its body directly (blows,
// inputs, show and hide), and reads the results from the animator, a recording target, the health
// bar and the game's events. Templates are installed in the fixture's constructor, before a crab
// can be placed. What a test adds to the model goes in through PlaceBot's callback, which runs
// before the body is set up. Slicing has a fixture of its own, because its game must be built with
// changed definitions. Timing is counted from the blow or the inputs, so the number of frames
// stepped between checks is part of what is tested.
class CrabTemplateTest : public engine::test::EngineTest {
 protected:
  CrabTemplateTest() : game(world) {
    InstallSelectorTemplates(world);
    InstallCrabTemplates(world);
    InstallBotHealthBarTemplate(world);
    target = &world.CreateObject("Target").AddComponent<testsupport::RecordingDamageable>();
    // One unit along +z from the spot where Place puts the crab, {2, 0, 3}.
    target->GetTransform().SetPosition({2, 0, 4});
  }

  // The pointers are looked up on the placed object and own nothing, so they dangle once that
  // object is destroyed. They are null when the template lacks the component, which the first test
  // asserts against.
  struct Crab {
    testsupport::PlacedBot Placed;
    BotAttacker* Attacker = nullptr;
    BotMover* Mover = nullptr;
    engine::Animator* Anim = nullptr;
  };
  // The AI is added inside the callback rather than after PlaceBot returns, so the body already
  // has it when it is set up. Nothing else differs between the two kinds of crab.
  Crab Place(bool withAi) {
    Crab crab;
    crab.Placed = testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab", {2, 0, 3}, "", [&](engine::GameObject& o) {
      if (withAi) o.AddComponent<testsupport::RecordingBotAi>();
    });
    crab.Attacker = crab.Placed.Object->GetComponent<BotAttacker>();
    crab.Mover = crab.Placed.Object->GetComponent<BotMover>();
    crab.Anim = crab.Placed.Object->GetComponent<engine::Animator>();
    return crab;
  }

  // Built on the base fixture's world in the initialiser list, so it exists before the constructor
  // body installs templates.
  testsupport::LocalGame game;
  testsupport::RecordingDamageable* target = nullptr;
};

TEST_F(CrabTemplateTest, SetupInitialisesTheTemplatesAttackerAndMover) {
  // No AI here: the set-up alone has to initialise both parts.
  Crab crab = Place(false);
  ASSERT_NE(crab.Attacker, nullptr);
  ASSERT_NE(crab.Mover, nullptr);
  const BotController& body = *crab.Placed.Body;
  // Compared with the body's own enemy config and not with literals, so rebalancing the crab's
  // definition does not break the test.
  EXPECT_EQ(crab.Attacker->Attacker.CurrentAttackInfo().PhysD, body.GetEnemyConfig()->PhysD);
  EXPECT_EQ(crab.Attacker->Attacker.CurrentAttackInfo().ApS, body.GetEnemyConfig()->ApS);
  EXPECT_EQ(crab.Attacker->Attacker.GetWeaponType(), ItemType::Hands);
  EXPECT_EQ(crab.Mover->Mover.MoveStats().AnimSens, 7.0f);
  EXPECT_EQ(crab.Mover->Mover.MoveStats().MoveSpeed, body.GetEnemyConfig()->MoveSpeed);
  // Facing kept: the point one unit ahead.
  const Vector3 ahead = body.GetTransform().Position() + body.GetTransform().Forward();
  EXPECT_LT(Vector3::Distance(crab.Mover->Mover.GetTargetPos(), ahead), 1e-5f);
  // A clip's blow with the template's attacker reaches its target.
  crab.Attacker->Attacker.SetInputs(true, target);
  // Called by hand in place of the clip's event, so the blow lands without a frame being played.
  crab.Placed.Body->SendEvent();
  ASSERT_EQ(target->Hits.size(), 1u);
  EXPECT_EQ(target->Attackers[0], &body.GetTransform());
}

TEST_F(CrabTemplateTest, OnlyABodySteeredByABotAiSwingsAndTurns) {
  // Both passes give the same inputs, so the AI is the only thing that can explain a difference.
  // The target is shared between them, hence the clearing of its hits at the start of each pass.
  for (const bool withAi : {false, true}) {
    SCOPED_TRACE(withAi ? "with a bot AI" : "without one");
    target->Hits.clear();
    Crab crab = Place(withAi);
    const engine::Quaternion facing = crab.Placed.Body->GetTransform().Rotation();
    crab.Attacker->Attacker.SetInputs(true, target);
    // Due east of a crab that faces north, so a full turn is 90 degrees. The zero move inputs keep
    // it turning on the spot.
    crab.Mover->Mover.SetInputs(0.0f, crab.Placed.Body->GetTransform().Position() + Vector3{5, 0, 0}, 0.0f);
    // The 0.8 s swing lands its blow at 0.45 s and waits 0.2 s after it: one blow a second.
    RunFor(2.6f);
    // Measured against the rotation saved before the run, as an angle between the two and so
    // without a sign.
    const float turned = engine::Quaternion::Angle(facing, crab.Placed.Body->GetTransform().Rotation());
    if (withAi) {
      // Blows fall at about 0.45, 1.45 and 2.45 s; the next would come at 3.45 s, well after the
      // 2.6 s run.
      EXPECT_EQ(target->Hits.size(), 3u);
      EXPECT_FLOAT_EQ(crab.Anim->GetFloat("AttackSpeed"), 1.0f);
      // The period of 1 s less the 0.8 s swing leaves a 0.2 s pause. As the swing fits in the
      // period, its speed above stays 1.
      EXPECT_NEAR(crab.Attacker->Attacker.AttackRateTime(), 0.2f, 1e-4f);
      EXPECT_GT(turned, 80.0f);
    } else {
      EXPECT_TRUE(target->Hits.empty());
      EXPECT_FALSE(crab.Anim->GetBool("isAttack"));
      // Layer 1 carries the swing, and this tag marks its state. The check backs up the parameter:
      // neither the request nor the state may be there.
      EXPECT_FALSE(crab.Anim->GetCurrentAnimatorStateInfo(1).IsTag("Stoped"));
      // Exact, since a mover that is not driven must not touch the rotation at all.
      EXPECT_EQ(turned, 0.0f);
    }
    // The crab goes before the next pass places another at the same spot, and the step lets a
    // frame pass without it.
    world.DestroyImmediate(*crab.Placed.Object);
    Step();
  }
}

TEST_F(CrabTemplateTest, APlacedCrabsBarShowsItsHealthAndHidesOnceItsCorpsesStripHasRunOut) {
  Crab crab = Place(false);
  // A frame passes before the bar is asked for.
  Step();
  const auto* controller = crab.Placed.Object->GetComponent<BotHealthBarController>();
  ASSERT_NE(controller, nullptr);
  SpriteRendererHealthBar* bar = controller->Bar();
  ASSERT_NE(bar, nullptr);
  // The bar hangs directly under the crab, so it moves with it.
  EXPECT_EQ(&bar->GetTransform().Parent()->GetGameObject(), crab.Placed.Object);
  EXPECT_FLOAT_EQ(bar->Health()->FillAmount(), 1.0f);
  BotController& body = *crab.Placed.Body;
  const float max = body.MaxHealth();
  cairn::Damage blow;
  // A fifth of the full health, whatever the definition gives: both fills must end at 1 - 1/5 =
  // 0.8. The health fill gets there first, while the damage strip still stands at 1 after 0.3 s
  // and follows within the next 2 s.
  blow.PhysicalDamage = max / 5;
  body.Damage(blow, nullptr);
  RunFor(0.3f);
  EXPECT_FLOAT_EQ(bar->Damage()->FillAmount(), 1.0f);  // the strip holds
  EXPECT_NEAR(bar->Health()->FillAmount(), 0.8f, 0.05f);
  RunFor(2.0f);
  EXPECT_NEAR(bar->Damage()->FillAmount(), 0.8f, 0.01f);
  EXPECT_TRUE(bar->GetGameObject().ActiveSelf());

  // Full health again, against the four fifths that are left, so this blow is sure to kill.
  blow.PhysicalDamage = max;
  body.Damage(blow, nullptr);
  Step();
  EXPECT_TRUE(bar->GetGameObject().ActiveSelf());  // while the strip runs down
  RunFor(2.0f);
  EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
}

// What a body's hits pushed.
struct Pushed {
  // Keeps a copy of the event, so the test can read it after the dispatch has returned.
  void OnEffect(const EffectsController::SpawnEffectEvent& e) { Effects.push_back(e); }
  void OnReceive(const BotDamageReceiveEvent& e) { Slicing.push_back(e.WithSlice); }
  // The lifetime is a member, so it ends together with the recorder. The tests keep the recorder
  // as a local, which goes before the fixture's game does.
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<EffectsController::SpawnEffectEvent> Effects;
  std::vector<bool> Slicing;
  Lifetime lifetime;
};

// A skinned renderer in a child of the object.
engine::SkinnedMeshRenderer& SkinnedChild(engine::GameObject& root, const char* name) {
  // Takes the world from the root, so the callbacks need to pass only the object they are given.
  return root.GetWorld().CreateObject(name, &root.GetTransform()).AddComponent<engine::SkinnedMeshRenderer>();
}

TEST_F(CrabTemplateTest, EffectPointsAndVisibilityFromTheModelsChildren) {
  Pushed pushed;
  // Subscribed before the blow, as the recorder sees only what is pushed from here on.
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&Pushed::OnEffect>(&pushed));
  engine::SkinnedMeshRenderer* shell = nullptr;
  engine::SkinnedMeshRenderer* claw = nullptr;
  engine::Transform* bloodPoint = nullptr;
  testsupport::PlacedBot crab = testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab", {2, 0, 3}, "", [&](engine::GameObject& o) {
    shell = &SkinnedChild(o, "Shell");
    claw = &SkinnedChild(o, "Claw");
    claw->SetEnabled(false);  // off before any hide
    o.AddComponent<CharacterVisibility>();
    // Two points for the same effect on purpose: the first is the one used, and the second must be
    // reported as an error.
    for (const float height : {0.6f, 0.9f}) {
      engine::GameObject& point = world.CreateObject("Blood point", &o.GetTransform());
      point.GetTransform().SetLocalPosition({0, height, 0.2f});
      auto& marker = point.AddComponent<effects::VfxPointOverride>();
      marker.EffectType = EffectsController::EffectType::Blood;
      marker.Point = &point.GetTransform();
      if (bloodPoint == nullptr) bloodPoint = &point.GetTransform();
      point.SetActive(false);  // inactive points count too
    }
  });
  Step();
  const std::vector<std::string> errors = TakeErrors();
  // An assert and not an expect, because the next line reads the first entry.
  ASSERT_EQ(errors.size(), 1u) << "the second blood point";
  EXPECT_NE(errors[0].find("two effect points"), std::string::npos) << errors[0];

  cairn::Damage blow;
  blow.PhysicalDamage = 2;
  // Makes the one blow push two effects, the blood first and the critical hit second, so a single
  // hit covers both an effect with a point and one without.
  blow.IsCritical = true;
  crab.Body->Damage(blow, nullptr);
  ASSERT_EQ(pushed.Effects.size(), 2u);
  EXPECT_LT(Vector3::Distance(pushed.Effects[0].SpawnPosition, bloodPoint->Position()), 1e-5f) << "blood at its point";
  EXPECT_LT(Vector3::Distance(pushed.Effects[1].SpawnPosition, crab.Body->GetTransform().Position() + Vector3::Up()), 1e-5f)
      << "a critical hit has no point: one unit over the body";

  crab.Body->SetVisible(false);
  // The second hide is the point of the test. If it saved the renderers' state again, it would
  // note the shell as off, and the show would then leave it off.
  crab.Body->SetVisible(false);
  EXPECT_FALSE(shell->Enabled());
  crab.Body->SetVisible(true);
  EXPECT_TRUE(shell->Enabled()) << "hidden twice, shown once: as it was";
  EXPECT_FALSE(claw->Enabled()) << "off before the hide, off after the show";
}

// A part that records its cut, and whether the model was still combined then.
class RecordingPart final : public engine::Behaviour, public IDismemberedElement {
 public:
  // Looks for the combiner on the direct parent, so the part must be an immediate child of the
  // object that holds it. With no combiner there, the model counts as not combined.
  void Slice() override {
    ++Slices;
    const auto* combiner = GetGameObject().GetTransform().Parent()->GetComponent<engine::SkinnedMeshCombiner>();
    CombinedAtSlice = combiner != nullptr && combiner->IsCombined();
  }
  int Slices = 0;
  // Starts as true, so the test's check for false can pass only after a cut has run.
  bool CombinedAtSlice = true;
};

// A killing blow with a weapon that always chops: the body waits a frame, splits its combined
// model, waits another and cuts its part, once.
class CrabSlicingTest : public engine::test::EngineTest {
 protected:
  // Swaps the club's chance to chop from 0.0 to 1.0 in the bundled definitions, which takes chance
  // out of the kill. The game gets its definitions at construction, so this cannot be done later
  // in a test.
  CrabSlicingTest()
      : game(world, testsupport::BundledDefinitionsWith(
                        {}, {{R"({"id": "\"wooden_club\"")", R"("chanceToChop": "0.0")", R"("chanceToChop": "1.0")"}})) {
    InstallSelectorTemplates(world);
    InstallCrabTemplates(world);
    InstallBotHealthBarTemplate(world);
  }
  testsupport::LocalGame game;
};

TEST_F(CrabSlicingTest, AChoppingKillSplitsTheModelThenCutsItsPartOnce) {
  Commands& c = game.Facade();
  MemberOf<StoragesModuleCmd>(c).Add(0, "wooden_club", 1, 0, 1.0f);
  // The index is looked up after the club has been added, since equipping goes by its place in the
  // inventory.
  MemberOf<EquipmentModuleCmd>(c).EquipWeapon(0, MemberOf<PlayerInventoryModuleCmd>(c)->GetIndexOf("wooden_club"));
  ASSERT_NE(MemberOf<EquipmentModuleCmd>(c)->GetCurrentWeapon(), nullptr);
  // Confirms that the changed definition reached the equipped weapon; without it a later failure
  // could be taken for a fault in the slicing.
  ASSERT_EQ(MemberOf<EquipmentModuleCmd>(c)->GetCurrentWeapon()->ChanceToChop, 1.0f);
  Pushed pushed;
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&Pushed::OnReceive>(&pushed));
  engine::SkinnedMeshCombiner* combiner = nullptr;
  RecordingPart* part = nullptr;
  testsupport::PlacedBot crab = testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab", {2, 0, 3}, "", [&](engine::GameObject& o) {
    SkinnedChild(o, "Shell");
    part = &world.CreateObject("Claw", &o.GetTransform()).AddComponent<RecordingPart>();
    combiner = &o.AddComponent<engine::SkinnedMeshCombiner>();
  });
  Step();
  // Combined only now, with the shell already in place, so that there is a combined model to
  // split.
  combiner->CombineMeshes();
  ASSERT_TRUE(combiner->IsCombined());

  cairn::Damage blow;
  blow.PhysicalDamage = crab.Body->MaxHealth();
  // The blow names no weapon and no attacker is passed, so the chop comes from the equipped club.
  crab.Body->Damage(blow, nullptr);
  ASSERT_TRUE(crab.Body->IsDead());
  // Compares the whole list: exactly one event, and it asks for slicing.
  EXPECT_EQ(pushed.Slicing, std::vector<bool>{true});
  // Counting from the blow: after one step the model is still combined, after two it is split but
  // uncut, after three it is cut. An extra step anywhere in here shifts all the checks that
  // follow.
  Step();
  EXPECT_TRUE(combiner->IsCombined()) << "a frame's wait";
  Step();
  EXPECT_FALSE(combiner->IsCombined()) << "then the model is split";
  EXPECT_EQ(part->Slices, 0);
  Step();
  EXPECT_EQ(part->Slices, 1) << "a frame later the part is cut";
  // Holds the order: a cut made while the meshes were still combined would have recorded true.
  EXPECT_FALSE(part->CombinedAtSlice);
  // Five frames is more than the three a cut takes, so a second cut, from the kill or from the
  // blow on the corpse below, would show in the count.
  StepFrames(5);
  crab.Body->Damage(blow, nullptr);
  StepFrames(5);
  EXPECT_EQ(part->Slices, 1) << "once";
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn
