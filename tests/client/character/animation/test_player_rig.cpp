// The bundled player rig played frame by frame, with its weapons equipped through the command
// facade on the double executor: the switchers, the hooks' events and the late-bound model.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/ai/bosses/animator_state_hooks.h"
#include "client/character/animation/animation_switchers.h"
#include "client/character/animation/animator_hashes.h"
#include "client/character/animation/character_rigs.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/resource_manager.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/animation/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/equipment_module.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

// Receives the strikes the attack clips call at their key frames.
class StrikeReceiver final : public engine::Behaviour {
 public:
  void SendEvent() { ++Strikes; }
  void SendEventWeaponSwing() { ++Swings; }
  int Strikes = 0;
  int Swings = 0;
};

struct HeardEvents {
  void OnAttackStart(const AttackStateBehaviour::AttackStart& e) { AttackSpeeds.push_back(e.AttackSpeed); }
  void OnAttackEnd(const AttackStateBehaviour::AttackEnd&) { ++AttackEnds; }
  void OnEndUsing(const EquipmentModule::EndUsing&) { ++EndUsings; }
  void OnChange(const AttackStateBehaviour::ChangeWeaponAnim&) { ++Changes; }
  int Changes = 0;
  const Lifetime& GetLifetime() const { return lifetime_; }
  std::vector<float> AttackSpeeds;
  int AttackEnds = 0;
  int EndUsings = 0;
  Lifetime lifetime_;
};

class PlayerRigTest : public engine::test::EngineTest {
 protected:
  explicit PlayerRigTest(testsupport::CoreStart start = testsupport::CoreStart::Now)
      : game(world, testsupport::BundledGameDefinitions(), start) {
    app.Resources().AddTextFolder(testsupport::BundledDataDir());
    app.Resources().AddResourceMapDocument();
    resources = std::make_unique<ResourceManager>(world, nullptr);
    rigs = LoadCharacterRigs(*resources);
    world.ClipMethods().Declare("SendEvent", &StrikeReceiver::SendEvent);
    world.ClipMethods().Declare("SendEventWeaponSwing", &StrikeReceiver::SendEventWeaponSwing);
    InGameEventManager& events = game.Root().GameEvents();
    events.SubscribeTo(BindEventHandler<&HeardEvents::OnAttackStart>(&heard));
    events.SubscribeTo(BindEventHandler<&HeardEvents::OnAttackEnd>(&heard));
    events.SubscribeTo(BindEventHandler<&HeardEvents::OnEndUsing>(&heard));
    events.SubscribeTo(BindEventHandler<&HeardEvents::OnChange>(&heard));
  }

  // The player: body with its gender models, and a hair model that joins late.
  void BuildPlayer() {
    engine::GameObject& root = world.CreateObject("Player");
    female = &world.CreateObject("Female");
    male = &world.CreateObject("Male");
    female->GetTransform().SetParent(&root.GetTransform());
    male->GetTransform().SetParent(&root.GetTransform());
    gender = &root.AddComponent<GenderSwitcher>();
    gender->SetModels(female, male);
    root.AddComponent<engine::Animator>().SetController(rigs.Player);
    strikes = &root.AddComponent<StrikeReceiver>();
    body = &root.AddComponent<MainGameAnimationSwitcher>();
    body->SetPresets(rigs.Presets);
    context = &root.AddComponent<GameAnimatorSyncContext>();

    hairObject = &world.CreateObject("Hair");
    hairObject->SetActive(false);
    hairObject->GetTransform().SetParent(&root.GetTransform());
    hairObject->AddComponent<engine::Animator>().SetController(rigs.Player);
    hair = &hairObject->AddComponent<DependentGameAnimationSwitcher>();
    hair->SetPresets(rigs.Presets);
    StepFrames(2);
  }

  // The inventory preview, started.
  MainInventoryCharacterAnimationSwitcher& BuildPreview() {
    engine::GameObject& root = world.CreateObject("Preview");
    root.AddComponent<engine::Animator>().SetController(rigs.Preview);
    MainInventoryCharacterAnimationSwitcher& preview = root.AddComponent<MainInventoryCharacterAnimationSwitcher>();
    preview.SetPresets(rigs.InventoryPresets);
    root.AddComponent<InventoryAnimatorSyncContext>();
    StepFrames(2);
    return preview;
  }

  static std::string Clip(const engine::ClipPtr& c) { return c ? c->Name : "(none)"; }
  std::string Override(BaseGameAnimationSwitcher& s, std::string_view name) { return Clip(s.GetOverrider().Get(name)); }

  int32_t SlotOf(const std::string& item) {
    const auto& slots = MemberOf<StoragesModuleCmd>(game.Facade())->GetAllElements(0);
    for (size_t i = 0; i < slots.size(); ++i) {
      if (slots[i].ItemId() == item) return static_cast<int32_t>(i);
    }
    return -1;
  }

  // One attack, frame by frame, until the new attack clip was chosen after it.
  void Attack() {
    const int ends = heard.AttackEnds;
    const int strikesBefore = strikes->Strikes;
    context->ExecuteSetBool(AnimatorHashes::isAttack, true);
    ASSERT_TRUE(RunUntil([&] { return heard.AttackEnds > ends; }, 600));
    EXPECT_EQ(strikes->Strikes, strikesBefore + 1) << "one strike at the clip's key frame";
    StepFrames(2);
  }

  testsupport::LocalGame game;
  std::unique_ptr<ResourceManager> resources;
  CharacterRigs rigs;
  HeardEvents heard;
  engine::GameObject* female = nullptr;
  engine::GameObject* male = nullptr;
  engine::GameObject* hairObject = nullptr;
  GenderSwitcher* gender = nullptr;
  StrikeReceiver* strikes = nullptr;
  MainGameAnimationSwitcher* body = nullptr;
  DependentGameAnimationSwitcher* hair = nullptr;
  GameAnimatorSyncContext* context = nullptr;
};

TEST_F(PlayerRigTest, WeaponsThroughTheFacadeDriveTheClipsOfEveryModel) {
  BuildPlayer();
  // Unarmed at start: the hands' clips, for the gender the switcher starts with (female).
  EXPECT_EQ(Override(*body, "RunForward"), "Hands_Run_F");
  EXPECT_EQ(Override(*body, "Idle"), "Hands_Idle_F");
  EXPECT_TRUE(context->ExecuteForMainGetBool(AnimatorHashes::IsMain));

  Commands& cmd = game.Facade();
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "stone_axe", 1, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "wooden_club", 1, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(cmd).EquipWeapon(0, SlotOf("stone_axe"));
  MemberOf<EquipmentModuleCmd>(cmd).EquipOffHandWeapon(0, SlotOf("wooden_club"));
  body->UpdateAnimsByPreset();
  EXPECT_EQ(body->WeaponType(), ItemType::OnehandedAxe);
  EXPECT_EQ(Override(*body, "Attack").rfind("OneHanded_Attack", 0), 0u) << Override(*body, "Attack");

  // The dependent model joins late and catches up with the body's clips.
  hairObject->SetActive(true);
  for (const char* name : {"Idle", "SpecialIdle", "Death", "Attack", "RunForward"}) {
    EXPECT_EQ(Override(*hair, name), Override(*body, name)) << name;
  }
  // "IsMain" stays on the main animator only.
  EXPECT_FALSE(hair->GetAnimator()->GetBool(AnimatorHashes::IsMain));

  // A weapon-slot switch rebuilds the clips for the club, on both models.
  MemberOf<EquipmentModuleCmd>(cmd).SwitchWeaponSlot();
  StepFrames(1);
  EXPECT_EQ(body->WeaponType(), ItemType::OnehandedClub);
  EXPECT_EQ(Override(*body, "Attack").rfind("Club_Attack", 0), 0u) << Override(*body, "Attack");
  EXPECT_EQ(Override(*hair, "Attack"), Override(*body, "Attack"));
  EXPECT_TRUE(context->ExecuteForMainGetBool(AnimatorHashes::IsMain));

  // Each attack ends on a different attack clip on every bound animator, reported once.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const std::string before = Override(*body, "Attack");
    const std::size_t starts = heard.AttackSpeeds.size();
    const int changes = heard.Changes;
    Attack();
    EXPECT_EQ(heard.AttackSpeeds.size(), starts + 1);
    EXPECT_EQ(heard.Changes, changes + 1);
    EXPECT_EQ(heard.AttackSpeeds.back(), 1.0f);
    EXPECT_NE(Override(*body, "Attack"), before);
    EXPECT_EQ(Override(*hair, "Attack"), Override(*body, "Attack"));
    EXPECT_FALSE(context->ExecuteForMainGetBool(AttackStateBehaviour::InAttackStateHash));
    EXPECT_FALSE(context->ExecuteForMainGetBool(AnimatorHashes::isAttack));
  }

  // A gender switch shows the other model and rebuilds with its clips.
  gender->SetMale();
  EXPECT_TRUE(male->ActiveSelf());
  EXPECT_FALSE(female->ActiveSelf());
  EXPECT_EQ(Override(*body, "RunForward"), "OneHanded_Run_M");
  EXPECT_TRUE(context->ExecuteForMainGetBool(AnimatorHashes::IsMain));
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

// The game core initialises only after the rigs have started, as on a slow start-up.
class PlayerRigBeforeTheCoreTest : public PlayerRigTest {
 protected:
  PlayerRigBeforeTheCoreTest() : PlayerRigTest(testsupport::CoreStart::Later) {}
};

TEST_F(PlayerRigBeforeTheCoreTest, TheRigsAreBuiltFromTheLogicWhenTheCoreInitialises) {
  // The logic already holds an equipped axe, but nothing reaches the client yet.
  Commands& cmd = game.Facade();
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "stone_axe", 1, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(cmd).EquipWeapon(0, SlotOf("stone_axe"));
  BuildPlayer();
  MainInventoryCharacterAnimationSwitcher& preview = BuildPreview();
  EXPECT_EQ(Override(*body, "Attack"), "(none)");
  EXPECT_EQ(body->WeaponType(), ItemType::Hands);
  EXPECT_EQ(Clip(preview.GetOverrider().Get("Idle")), "(none)");

  game.InitializeCore();
  EXPECT_EQ(Clip(preview.GetOverrider().Get("Idle")), "Preview_OneHanded_Idle");
  EXPECT_EQ(body->WeaponType(), ItemType::OnehandedAxe);
  EXPECT_EQ(Override(*body, "Attack").rfind("OneHanded_Attack", 0), 0u) << Override(*body, "Attack");
  EXPECT_EQ(Override(*body, "RunForward"), "OneHanded_Run_F");
  EXPECT_TRUE(context->ExecuteForMainGetBool(AnimatorHashes::IsMain)) << "set again after the rebuild";
  // From then on it follows the logic's weapon events.
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "wooden_club", 1, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(cmd).EquipWeapon(0, SlotOf("wooden_club"));
  StepFrames(1);
  EXPECT_EQ(body->WeaponType(), ItemType::OnehandedClub);
  EXPECT_EQ(Override(*body, "Attack").rfind("Club_Attack", 0), 0u) << Override(*body, "Attack");
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(PlayerRigTest, RidingTheMotorcycleHoldsTheClipsUntilTheRebuild) {
  BuildPlayer();
  Commands& cmd = game.Facade();
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "stone_axe", 1, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(cmd).EquipWeapon(0, SlotOf("stone_axe"));
  EXPECT_EQ(body->WeaponType(), ItemType::OnehandedAxe);
  MemberOf<MotorcycleModuleCmd>(cmd).SetPlayerOnMotorcycleState(true);
  EXPECT_TRUE(body->NeedRebuildAnimation());
  MemberOf<EquipmentModuleCmd>(cmd).SwitchWeaponSlot();  // the axe goes to the other hand: no rebuild
  EXPECT_EQ(body->WeaponType(), ItemType::OnehandedAxe);
  // Forced, or once off the motorcycle, the rig is rebuilt.
  body->SetNeedForceAnimationRebuild(true);
  EXPECT_FALSE(body->NeedRebuildAnimation());
  body->SetNeedForceAnimationRebuild(false);
  MemberOf<MotorcycleModuleCmd>(cmd).SetPlayerOnMotorcycleState(false);
  body->UpdateAnimsByPreset();
  EXPECT_NE(body->WeaponType(), ItemType::OnehandedAxe);
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(PlayerRigTest, UseAndIdleHooks) {
  BuildPlayer();
  // A use ends through the using machine: the end is reported once, the flags fall back.
  context->ExecuteSetBool(AnimatorHashes::IsUse, true);
  ASSERT_TRUE(RunUntil([&] { return heard.EndUsings == 1; }, 300));
  EXPECT_FALSE(context->ExecuteForMainGetBool(AnimatorHashes::IsUse));
  EXPECT_FALSE(context->ExecuteForMainGetBool(UsingStateBehaviour::InUseState));

  // Standing still: after 5 s the idle state cross-fades to "Idle"; the stick moving leaves it.
  engine::Animator& a = *context->GetMainAnimator();
  RunFor(4.9f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("SafeMoveTree"));
  ASSERT_TRUE(RunUntil([&] { return a.IsInTransition(0) || a.GetCurrentAnimatorStateInfo(0).IsName("Idle"); }, 30));
  StepFrames(20);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  context->ExecuteSetFloat(AnimatorHashes::Vert, 0.5f);
  StepFrames(2);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("SafeMoveTree"));
}

TEST_F(PlayerRigTest, TheCorpseDiesOnEveryModelAndShowsTheLogicsGender) {
  engine::GameObject& root = world.CreateObject("Corpse");
  engine::GameObject& femaleModel = world.CreateObject("Female");
  engine::GameObject& maleModel = world.CreateObject("Male");
  femaleModel.GetTransform().SetParent(&root.GetTransform());
  maleModel.GetTransform().SetParent(&root.GetTransform());
  root.AddComponent<GenderSwitcher>().SetModels(&femaleModel, &maleModel);
  root.AddComponent<engine::Animator>().SetController(rigs.Corpse);
  const engine::ClipPtr death = rigs.Presets->AnimationPresets.UnarmedPreset.DeathPreset[0].Animations[0].ManClip;
  MainDeadPlayerAnimationSwitcher& main = root.AddComponent<MainDeadPlayerAnimationSwitcher>();
  main.SetDeadAnimationClip(death);
  DeadPlayerAnimatorSyncContext& corpse = root.AddComponent<DeadPlayerAnimatorSyncContext>();
  engine::GameObject& beardObject = world.CreateObject("Beard");
  beardObject.SetActive(false);
  beardObject.GetTransform().SetParent(&root.GetTransform());
  beardObject.AddComponent<engine::Animator>();
  DependentDeadPlayerAnimationSwitcher& beard = beardObject.AddComponent<DependentDeadPlayerAnimationSwitcher>();
  beard.SetAnimatorController(rigs.Corpse);
  beard.SetDeadAnimationClip(death);
  StepFrames(2);
  // The gender was never chosen (0): the male model.
  EXPECT_TRUE(maleModel.ActiveSelf());
  EXPECT_FALSE(femaleModel.ActiveSelf());
  EXPECT_TRUE(corpse.ExecuteForMainGetBool(AnimatorHashes::IsDead));
  EXPECT_EQ(main.GetOverrider().Get("Death"), death);
  // A beard enabled afterwards is brought to the same death clip.
  beardObject.SetActive(true);
  EXPECT_EQ(beard.GetOverrider().Get("Death"), death);
  EXPECT_THROW(main.ChangeIdleAnimations(1), std::logic_error);
  EXPECT_THROW(main.ChangeWeaponHandler(1), std::logic_error);
}

TEST_F(PlayerRigTest, ThePreviewFollowsEveryWeaponEvent) {
  MainInventoryCharacterAnimationSwitcher& preview = BuildPreview();
  EXPECT_EQ(Clip(preview.GetOverrider().Get("Idle")), "Preview_Hands_Idle");
  Commands& cmd = game.Facade();
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "stone_axe", 1, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(cmd).EquipWeapon(0, SlotOf("stone_axe"));
  StepFrames(1);
  // No entry for the axe among the one-handed idles: the first entry.
  EXPECT_EQ(Clip(preview.GetOverrider().Get("Idle")), "Preview_OneHanded_Idle");
  EXPECT_TRUE(game.Failures().empty());
}

}  // namespace
}  // namespace cairn
