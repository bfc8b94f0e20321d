// The special states' operations on the character test island: allies summoned from templates in
// turn and hidden, the allies and the NPC spread round the player, effects at the NPC and at the
// allies, and an NPC without an allies spawner doing none of it.

#include "client/ai/npc/special_states.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/npc/allies_spawner.h"
#include "client/ai/npc/player_tracker.h"
#include "client/ai/npc/state_config_capabilities.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/character/effects/effects_controller.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/math/quaternion.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/npc_ai_doubles.h"
#include "tests/support/client/plain_crabs.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

// Runs the static operations of SpecialStatesExtensions on an NPC standing near a real player. One
// config double gives the mob templates, the count, the radius and the kind of effect, and its
// public fields are changed by the tests. The operations find the allies spawner through the
// component list in StateControllerComponents and leave the summoned mobs in it, so spawning comes
// before placing, showing or releasing. Results are read from the spawner, from the objects'
// transforms and from the effect events sent through the game's event manager.
class SplitConfig final : public IEffectShowConfig, public IBaseSpawnConfig {
 public:
  std::string Id() const override { return "crab"; }
  std::vector<AddMobTemplate> Prefabs() const override { return Templates; }
  int32_t Count() const override { return MobCount; }
  float Distance() const override { return Radius; }

  std::vector<AddMobTemplate> Templates{kCrabRedTemplatePath, "", "no_such_template", kCrabBlueTemplatePath};
  int32_t MobCount = 5;
  float Radius = 4.0f;

 protected:
  EffectsController::EffectType EffectShowEffectType() const override { return EffectsController::EffectType::SmokeDissolve; }
};

// Keeps the position of each effect event in order of arrival, so a test can tell both how many
// effects were shown and where.
struct EffectsHeard {
  void OnEffect(const EffectsController::SpawnEffectEvent& e) { At.push_back(e.SpawnPosition); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<Vector3> At;
  Lifetime lifetime;
};

// Drops the height, so that angles and distances are compared on the ground plane and a difference
// in footing does not count.
Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

class SpecialStatesTest : public engine::test::EngineTest {
 protected:
  SpecialStatesTest() : isle(world) {
    InstallCrabTemplates(world);
    InstallBotHealthBarTemplate(world);
    player = &isle.MakeControlledPlayer(testsupport::CharacterIsland::kStart);
    // Lets the player settle before anything is placed relative to it.
    StepFrames(2);
    camp = &world.CreateObject("Camp");
    npc = &world.CreateObject("Npc", &camp->GetTransform());
    npc->GetTransform().SetPosition(testsupport::CharacterIsland::kStart + Vector3{3.0f, 0.0f, 0.0f});
    body = &npc->AddComponent<testsupport::TestNpcBody>();
    spawner = &npc->AddComponent<AlliesSpawner>();
    tracker = std::make_unique<PlayerTracker>(*body, *body);
    components.PlayerTracker = tracker.get();
    // Has to follow the adding of the spawner, since the list is collected once here. The
    // operations look in this list and not on the object itself, as the last test shows by
    // emptying it.
    components._additionalComponents = npc->GetComponents<IAIComponent>();
    isle.Game.Root().GameEvents().SubscribeTo(BindEventHandler<&EffectsHeard::OnEffect>(&heard));
  }

  // Reads the spawner again on each call, so a result taken before a spawn or a release does not
  // follow the change.
  std::vector<BotController*> Allies() const {
    std::vector<BotController*> allies;
    for (const auto& ally : spawner->SpawnedMobs()) allies.push_back(ally.Get());
    return allies;
  }

  testsupport::CharacterIsland isle;
  engine::GameObject* player = nullptr;
  engine::GameObject* camp = nullptr;
  engine::GameObject* npc = nullptr;
  testsupport::TestNpcBody* body = nullptr;
  AlliesSpawner* spawner = nullptr;
  std::unique_ptr<PlayerTracker> tracker;
  StateControllerComponents components;
  SplitConfig config;
  EffectsHeard heard;
};

TEST_F(SpecialStatesTest, AlliesComeFromTheTemplatesInTurnHiddenUnderTheNpcsParentFacingThePlayer) {
  SpecialStatesExtensions::SpawnAllies(components, config);
  const std::vector<BotController*> allies = Allies();
  ASSERT_EQ(allies.size(), 5u);
  // Of the four templates two give a mob. Five allies take those two in turn, so the unusable
  // entries neither use up a place in the count nor break the alternation.
  const std::vector<std::string> expected = {"crab_red", "crab_blue", "crab_red", "crab_blue", "crab_red"};
  for (std::size_t i = 0; i < allies.size(); ++i) {
    engine::GameObject& ally = allies[i]->GetGameObject();
    EXPECT_NE(ally.Name().find(expected[i]), std::string::npos) << i << " " << ally.Name();
    EXPECT_FALSE(ally.ActiveSelf()) << i;
    EXPECT_EQ(ally.GetTransform().Parent(), &camp->GetTransform());
    const Vector3 toPlayer = Flat(player->GetTransform().Position() - ally.GetTransform().Position()).Normalized();
    EXPECT_NEAR(Vector3::Angle(Flat(ally.GetTransform().Forward()), toPlayer), 0.0f, 0.5f) << i;
  }
  // The count is still 5, but with no usable template the call must end without adding anyone and
  // without dropping the allies already there.
  config.Templates = {"", "no_such_template"};
  SpecialStatesExtensions::SpawnAllies(components, config);
  EXPECT_EQ(Allies().size(), 5u) << "no template left: nobody more";
}

TEST_F(SpecialStatesTest, TheAlliesAndThenTheNpcStandEvenlyRoundThePlayerFacingIt) {
  config.MobCount = 2;
  SpecialStatesExtensions::SpawnAllies(components, config);
  SpecialStatesExtensions::SetupTeleportPositions(components, config);
  std::vector<engine::GameObject*> placed;
  for (BotController* ally : Allies()) placed.push_back(&ally->GetGameObject());
  // The NPC goes last to match the order in which places are handed out; the loop over
  // neighbouring bearings below depends on it.
  placed.push_back(npc);
  const Vector3 centre = player->GetTransform().Position();
  std::vector<float> bearings;
  for (engine::GameObject* object : placed) {
    const Vector3 from = Flat(object->GetTransform().Position() - centre);
    EXPECT_NEAR(from.Magnitude(), 4.0f, 0.05f) << object->Name();
    EXPECT_NEAR(Vector3::Angle(Flat(object->GetTransform().Forward()), from * -1.0f), 0.0f, 0.5f) << object->Name();
    bearings.push_back(Vector3::SignedAngle(Flat(player->GetTransform().Forward()), from, Vector3::Up()));
  }
  for (std::size_t i = 1; i < bearings.size(); ++i) {
    // Signed angles jump from 180 to -180, so the difference is brought back into 0 to 360. From
    // 170 to -70, for example, it is -240 + 720 = 480, which leaves 120. Two allies and the NPC
    // make three places, hence 120 degrees apart.
    const float apart = std::fmod(bearings[i] - bearings[i - 1] + 720.0f, 360.0f);
    EXPECT_NEAR(apart, 120.0f, 0.5f) << i;
  }
  EXPECT_LE(std::fmod(bearings[0] + 360.0f, 360.0f), 120.5f) << "the first within one step of the player's facing";

  SpecialStatesExtensions::ShowAllies(components);
  for (BotController* ally : Allies()) EXPECT_TRUE(ally->GetGameObject().ActiveSelf());
  SpecialStatesExtensions::ReleaseAllies(components);
  // Releasing only empties the spawner's list. The objects were gathered in placed beforehand, so
  // they can still be checked after the spawner has let them go.
  EXPECT_TRUE(Allies().empty());
  EXPECT_TRUE(placed[0]->ActiveSelf()) << "released allies stay";
}

TEST_F(SpecialStatesTest, EffectsShowAtTheNpcNowOrLaterAndAtEachAlly) {
  config.MobCount = 2;
  SpecialStatesExtensions::SpawnAllies(components, config);
  SpecialStatesExtensions::SetupTeleportPositions(components, config);
  SpecialStatesExtensions::ShowEffect(components, config);
  SpecialStatesExtensions::ShowEffectsForAllies(components, config);
  SpecialStatesExtensions::ShowEffectAfterTime(components, config, 0.5f);
  const std::vector<BotController*> allies = Allies();
  // Three events so far: the NPC's own and one for each of the two allies. The delayed effect has
  // been asked for but must not have been sent.
  ASSERT_EQ(heard.At.size(), 3u);
  EXPECT_EQ(heard.At[0], npc->GetTransform().Position());
  EXPECT_EQ(heard.At[1], allies[0]->GetTransform().Position());
  EXPECT_EQ(heard.At[2], allies[1]->GetTransform().Position());
  RunFor(0.4f, 0.05f);
  EXPECT_EQ(heard.At.size(), 3u) << "not yet";
  // Moved between the request and the moment the effect is due, to tell a position read when it
  // fires from one stored when it was asked for. The runs add up to 0.4 s and then 0.6 s, on
  // either side of the 0.5 s delay.
  npc->GetTransform().SetPosition(npc->GetTransform().Position() + Vector3{1.0f, 0.0f, 0.0f});
  RunFor(0.2f, 0.05f);
  ASSERT_EQ(heard.At.size(), 4u);
  EXPECT_EQ(heard.At[3], npc->GetTransform().Position()) << "where the NPC is by then";
}

TEST_F(SpecialStatesTest, AnNpcWithoutAnAlliesSpawnerDoesNoneOfIt) {
  // Only the list is emptied. The spawner stays on the NPC, so Allies() can still show that
  // nothing was summoned.
  components._additionalComponents.clear();
  const Vector3 before = npc->GetTransform().Position();
  SpecialStatesExtensions::SpawnAllies(components, config);
  SpecialStatesExtensions::SetupTeleportPositions(components, config);
  SpecialStatesExtensions::ShowEffect(components, config);
  SpecialStatesExtensions::ShowEffectAfterTime(components, config, 0.0f);
  SpecialStatesExtensions::ShowAllies(components);
  SpecialStatesExtensions::ReleaseAllies(components);
  // Gives the effect asked for with no delay time to appear, so that the empty list of events
  // covers it as well as the immediate one.
  RunFor(0.2f);
  EXPECT_TRUE(Allies().empty());
  EXPECT_EQ(npc->GetTransform().Position(), before);
  EXPECT_TRUE(heard.At.empty());
}

}  // namespace
}  // namespace cairn
