// The bundled player on the character test island, as a person plays it: a scripted stick walks
// it round the wall to the palm tree, "Using" chops the tree with the axe the interaction takes
// from the inventory and puts back, the wood reaches the inventory, and a tap on "Fire3" walks it
// to the target and strikes it through the logic's attack command. Both cores agree after every
// command; the trail is saved as a top-down picture for a person to look at. A blow on the
// target shows its number over it. A crab in the target's place loses health to the blows,
// with its numbers and blood, dies once, and its corpse takes no more hits. And the whole of a
// crab's life on the island in one test: its senses, its bar, its death and its own blows, which
// reach the player's health only through the logic's damage command.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/ai/body/bot_attacker_mover.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/body/bot_events.h"
#include "client/ai/npc/player_tracker.h"
#include "client/character/combat/combat_indicate_shower.h"
#include "client/character/combat/combat_indicate_shower_target.h"
#include "client/character/combat/text_spawner.h"
#include "client/character/components/aiming_target.h"
#include "client/character/player_controller.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/ui/shell/game_localization.h"
#include "client/world/building/sense_blocks.h"
#include "core/events/event_handler.h"
#include "core/executors/action.h"
#include "engine/input/input.h"
#include "engine/math/color.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rich_text_mesh.h"
#include "engine/ui/scene_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/survival/stats.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/plain_crabs.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::InputScript;
using engine::Vector3;
using testsupport::CharacterIsland;

// What a crab's hits pushed, for the blows' test.
struct CrabHits {
  void OnDamage(const BotDamageEvent& e) { Health.push_back(e.CurrentHP); }
  void OnReceive(const BotDamageReceiveEvent& e) { (e.Damage.IsMiss ? Misses : Landed) += 1; }
  int Misses = 0;
  int Landed = 0;
  void OnEffect(const EffectsController::SpawnEffectEvent& e) {
    if (e.Type == EffectsController::EffectType::Blood) ++Blood;
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<float> Health;
  int Blood = 0;
  Lifetime lifetime;
};

class PlayerOnIslandTest : public engine::test::EngineTest {
 protected:
  explicit PlayerOnIslandTest(std::shared_ptr<Definitions> definitions = testsupport::BundledGameDefinitions())
      : isle(world, std::move(definitions)) {
    InstallNumbersTemplate(world);  // the combat texts of the tests that show them
    FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] {
      ++commands;
      if (!isle.Game.CoresAgree()) ++disagreements;
    });
    player = &isle.MakeControlledPlayer(CharacterIsland::kStart);
    controller = player->GetComponent<PlayerController>();
    StepFrames(2);
  }

  Commands& Cmd() { return isle.Game.Facade(); }
  Vector3 At() const { return player->GetTransform().Position(); }
  int32_t SlotOf(const char* item) { return MemberOf<PlayerInventoryModuleCmd>(Cmd())->GetIndexOf(item); }
  std::string MainHand() {
    const Weapon* w = MemberOf<EquipmentModuleCmd>(Cmd())->GetMainHandWeapon();
    return w != nullptr ? w->Id : "(none)";
  }
  void Input(const InputScript& script) { engine::Input::Of(world).Play(script); }
  void Stick(float h, float v) { Input(InputScript().Axis(1, "Horizontal", h).Axis(1, "Vertical", v)); }
  // Runs frames, noting the trail, until there() holds.
  bool Until(const std::function<bool()>& there, int frames = 900) {
    return RunUntil(
        [&] {
          trail.push_back(At());
          return there();
        },
        frames);
  }
  bool Walk(float h, float v, const std::function<bool()>& there) {
    Stick(h, v);
    return Until(there);
  }
  // The bundled crab in the test target's place, with the club in the player's hand and the
  // crab as the player's enemy target; hits hears what its blows push. No body on a failure.
  testsupport::PlacedBot CrabToStrike(CrabHits& hits) {
    CombatIndicateShower::Instance(world);
    InstallCrabTemplates(world);
    InstallBotHealthBarTemplate(world);
    MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wooden_club", 1, 0, 1.0f);
    MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(0, SlotOf("wooden_club"));
    EXPECT_EQ(MainHand(), "wooden_club");
    InGameEventManager& events = isle.Game.Root().GameEvents();
    events.SubscribeTo(BindEventHandler<&CrabHits::OnDamage>(&hits));
    events.SubscribeTo(BindEventHandler<&CrabHits::OnEffect>(&hits));
    events.SubscribeTo(BindEventHandler<&CrabHits::OnReceive>(&hits));
    const Vector3 at = isle.Target->GetTransform().Position();
    world.DestroyImmediate(isle.Target->GetGameObject());
    testsupport::PlacedBot crab = testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab", at);
    BotController& body = *crab.Body;
    body.GetAimingTarget()->SetOverrideReachDistance(CharacterIsland::kTargetReach);
    EXPECT_EQ(body.MaxHealth(), 25.0f) << "the bundled crab";
    const Vector3 toCrab = (at - At()).Normalized();
    const bool targeted = Walk(toCrab.x, toCrab.z, [&] { return controller->CurrentEnemyTarget() == body.GetAimingTarget(); });
    Stick(0, 0);
    Step();
    if (!targeted) {
      ADD_FAILURE() << "the crab never became the player's target";
      crab.Body = nullptr;
    }
    return crab;
  }
  // "Fire3" held: the player strikes blow after blow, each the logic's attack command, until the
  // crab dies; afterBlow runs after each one. Returns how many frames showed the blows' numbers.
  int StrikeUntilDead(BotController& body, CrabHits& hits, const std::function<void(int)>& afterBlow = nullptr) {
    int texts = 0;
    Input(InputScript().Press(1, "Fire3"));
    for (int blow = 0; blow < 3000 && !body.IsDead(); ++blow) {
      const size_t before = hits.Health.size();
      const int commandsBefore = commands;
      if (!Until([&] { return hits.Health.size() > before; }, 900)) {
        ADD_FAILURE() << "blow " << blow << " does not land";
        break;
      }
      EXPECT_GT(commands, commandsBefore) << "blow " << blow;
      EXPECT_EQ(body.Heath(), hits.Health.back()) << "blow " << blow;
      if (afterBlow) afterBlow(blow);
      Step();
      for (TextSpawner* text : TextSpawner::Numbers(world)) texts += text->IsShowing() ? 1 : 0;
    }
    Input(InputScript().Release(1, "Fire3"));
    return texts;
  }

  CharacterIsland isle;
  engine::GameObject* player = nullptr;
  PlayerController* controller = nullptr;
  std::vector<Vector3> trail;
  int commands = 0;
  int disagreements = 0;
};

TEST_F(PlayerOnIslandTest, WalksRoundTheWallChopsTheTreeAndStrikesTheTarget) {
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "stone_axe", 1, 0, 1.0f);
  const int32_t axeSlot = SlotOf("stone_axe");
  ASSERT_GE(axeSlot, 0);
  const std::string handBefore = MainHand();
  trail.push_back(At());

  // East along the wall, north through the gap by the fence, west until the tree is the target.
  ASSERT_TRUE(Walk(1, 0, [&] { return At().x >= 10.75f; }));
  ASSERT_TRUE(Walk(0, 1, [&] { return At().z >= CharacterIsland::kTreeAt.z; }));
  ASSERT_TRUE(Walk(-1, 0, [&] { return controller->GetCurrentUsableTarget() == isle.TreeTarget; }));
  Stick(0, 0);
  StepFrames(2);
  for (const Vector3& p : trail) EXPECT_FALSE(p.z > 4.0f && p.z < 6.0f && p.x < 10.0f) << "through the wall at " << p.x;

  // "Using" down: the character walks to the tree and chops it with the axe from the inventory.
  Input(InputScript().Press(1, "Using"));
  Step();
  EXPECT_TRUE(controller->IsAutomaticMove());
  ASSERT_TRUE(Until([&] { return controller->IsUsing(); }));
  EXPECT_EQ(MainHand(), "stone_axe");
  EXPECT_EQ(SlotOf("stone_axe"), -1);
  ASSERT_TRUE(Until([&] { return SlotOf("wood") >= 0; }, 3600)) << "the held \"Using\" chops until wood drops";
  const auto* palm = dynamic_cast<const LocationResourceObjectState*>(
      MemberOf<LocationObjectsModuleCmd>(Cmd())->GetIslandObjectInfo(CharacterIsland::kScene, isle.TreePoint));
  ASSERT_NE(palm, nullptr);
  EXPECT_GE(palm->TimesDropGiven, 1);
  EXPECT_LT(Vector3::Distance(At(), CharacterIsland::kTreeAt), 3.0f);

  // Released: the use ends with its cycle and the axe goes back into the inventory.
  Input(InputScript().Release(1, "Using"));
  ASSERT_TRUE(Until([&] { return !controller->IsUsing() && MainHand() == handBefore; }));
  // Back in the inventory: in the first free slot, since the wood took the one it left.
  EXPECT_GE(SlotOf("stone_axe"), 0);

  // Back round the wall toward the target until it is the enemy target; a tap on "Fire3" walks
  // to it and strikes on arrival.
  ASSERT_TRUE(Walk(1, 0, [&] { return At().x >= 10.75f; }));
  ASSERT_TRUE(Walk(0, -1, [&] { return At().z <= CharacterIsland::kTargetAt.z + 1.0f; }));
  ASSERT_TRUE(Walk(-1, 0, [&] { return controller->CurrentEnemyTarget() == isle.TargetAim; }));
  Stick(0, 0);
  Step();
  const Vector3 tapAt = At();
  const int beforeStrike = commands;
  Input(InputScript().Press(1, "Fire3").Release(2, "Fire3"));
  Step();
  Step();
  EXPECT_TRUE(controller->IsAutomaticMove());
  ASSERT_TRUE(Until([&] { return !isle.Target->Hits.empty(); }, 600)) << "the blow on arrival";
  EXPECT_GT(Vector3::Distance(tapAt, At()), 0.2f) << "it walked to the target";
  EXPECT_LE(Vector3::Distance(At(), CharacterIsland::kTargetAt), CharacterIsland::kTargetReach + 0.1f);
  EXPECT_FALSE(isle.Target->Attackers.front().empty()) << "the player's object attacked";
  EXPECT_GT(commands, beforeStrike) << "the strike is the logic's attack command";
  EXPECT_TRUE(controller->InAggroState());

  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(isle.Game.CoresAgree());
  EXPECT_TRUE(isle.Game.Failures().empty());

  const std::filesystem::path path = isle.SaveTrail(trail, "player_chops_and_strikes.png");
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST_F(PlayerOnIslandTest, ABlowOnTheTargetShowsItsNumberOverIt) {
  CombatIndicateShower::Instance(world);
  isle.Target->GetGameObject().AddComponent<CombatIndicateShowerTarget>();
  // Toward the target until it is the enemy target, then a tap on "Fire3" walks to it and strikes.
  const Vector3 toTarget = (CharacterIsland::kTargetAt - At()).Normalized();
  ASSERT_TRUE(Walk(toTarget.x, toTarget.z, [&] { return controller->CurrentEnemyTarget() == isle.TargetAim; }));
  Stick(0, 0);
  Step();
  Input(InputScript().Press(1, "Fire3").Release(2, "Fire3"));
  ASSERT_TRUE(Until([&] { return !isle.Target->Hits.empty(); }, 900)) << "the blow";
  const Damage hit = isle.Target->Hits.front();
  // The first text is the largest damage type's number (or the miss word).
  const float largest = std::max({hit.PhysicalDamage, hit.ElementalDamage, hit.PierceDamage, hit.PoisonDamage, hit.BleedingDamage});
  char number[32];
  std::snprintf(number, sizeof number, "%.0f", static_cast<double>(engine::Round(std::fabs(largest))));

  TextSpawner* shown = nullptr;
  ASSERT_TRUE(Until([&] {
    for (TextSpawner* text : TextSpawner::Numbers(world)) {
      if (text->IsShowing() && !(text->RichText()->GetText().empty() && text->Mesh()->Text().empty())) shown = text;
    }
    return shown != nullptr;
  }, 60)) << "its text within a second";
  if (hit.IsMiss) {
    EXPECT_EQ(shown->Mesh()->Text(), ui::GameLocalization::Of(world).Localize("attack_miss_key"));
  } else {
    const std::string first = shown->RichText()->GetText();
    EXPECT_NE(first.find(number), std::string::npos) << first << " for " << largest;
  }
  const Vector3 over = isle.Target->GetTransform().Position() + Vector3(0, 2, 0);
  EXPECT_LT(Vector3::Distance(shown->GetTransform().Position(), over), 0.5f + 0.25f + 0.05f);
  EXPECT_TRUE(isle.Game.CoresAgree());
  EXPECT_TRUE(isle.Game.Failures().empty());
}

TEST_F(PlayerOnIslandTest, ThePlayersBlowsKillACrabOnceAndItsCorpseTakesNoMoreHits) {
  CrabHits hits;
  testsupport::PlacedBot crab = CrabToStrike(hits);
  ASSERT_NE(crab.Body, nullptr);
  BotController& body = *crab.Body;
  const float hp = body.MaxHealth();

  // "Fire3" held: the player walks to the crab and strikes blow after blow, each the logic's
  // attack command, until the crab dies. The bundled numbers make most blows miss and each
  // landed one take 1, so this takes a few hundred blows.
  const int texts = StrikeUntilDead(body, hits);
  ASSERT_TRUE(body.IsDead()) << hits.Landed << " landed, " << hits.Misses << " missed";
  EXPECT_EQ(body.Heath(), 0.0f);
  EXPECT_EQ(crab.Mob->Deaths.size(), 1u);
  // Health falls with every landed blow and never with a miss.
  int falls = hits.Health.front() < hp ? 1 : 0;
  for (size_t i = 1; i < hits.Health.size(); ++i) {
    EXPECT_LE(hits.Health[i], hits.Health[i - 1]);
    falls += hits.Health[i] < hits.Health[i - 1] ? 1 : 0;
  }
  EXPECT_EQ(falls, hits.Landed);
  EXPECT_EQ(hits.Blood, hits.Landed) << "blood on every blow that landed";
  EXPECT_GT(texts, 0) << "the blows' numbers over the crab";

  // The corpse: another tap lands nothing on it.
  const size_t afterDeath = hits.Health.size();
  Input(InputScript().Press(1, "Fire3").Release(2, "Fire3"));
  StepFrames(120);
  EXPECT_EQ(hits.Health.size(), afterDeath);
  EXPECT_EQ(crab.Mob->Deaths.size(), 1u);
  Damage late;
  late.PhysicalDamage = 5;
  EXPECT_FALSE(body.Damage(late, nullptr));

  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(isle.Game.CoresAgree());
  EXPECT_TRUE(isle.Game.Failures().empty());
}

// A wall along one line.
void SetLine(StaticSensesBlock& wall, Vector3 from, Vector3 to) {
  wall._blockMin = wall._blockMinRev = from;
  wall._blockMax = wall._blockMaxRev = to;
}

TEST_F(PlayerOnIslandTest, ACrabHearsThePlayerWithinItsRadiusSeesItInItsConeAndNeitherThroughAWall) {
  InstallCrabTemplates(world);
  InstallBotHealthBarTemplate(world);
  const Vector3 p = At();
  testsupport::PlacedBot crab = testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab", p);
  BotController& body = *crab.Body;
  engine::Transform& t = body.GetTransform();
  ASSERT_EQ(body.HearingRadius(), 6.0f) << "the bundled crab: hearing 6, vision 8 in a 90 degree cone";
  const auto standAt = [&](Vector3 offset, bool facing) {
    t.SetPosition(p + offset);
    t.LookAt(facing ? p : p + offset * 2.0f);
  };

  standAt({6, 0, 0}, true);
  EXPECT_EQ(body.GetPlayerDist(), 6.0f);
  EXPECT_TRUE(body.IsPlayerHearing()) << "the radius itself is heard";
  EXPECT_TRUE(body.IsPlayerVisible());
  standAt({6.5f, 0, 0}, true);
  EXPECT_FALSE(body.IsPlayerHearing());
  EXPECT_TRUE(body.IsPlayerVisible());
  EXPECT_TRUE(body.IsPlayerVisibleOrHearing());
  standAt({6.5f, 0, 0}, false);
  EXPECT_FALSE(body.IsPlayerVisible()) << "behind it";
  EXPECT_FALSE(body.IsPlayerVisibleOrHearing());
  standAt({8.5f, 0, 0}, true);
  EXPECT_FALSE(body.IsPlayerVisible()) << "beyond its sight";

  // A wall across the way: it stops what it blocks, each sense apart.
  standAt({5, 0, 0}, true);
  engine::GameObject& wallObject = world.CreateObject("Sense wall");
  StaticSensesBlock& wall = wallObject.AddComponent<StaticSensesBlock>();
  SetLine(wall, p + Vector3(2.5f, 0, -3), p + Vector3(2.5f, 0, 3));
  wall.SetBlocks(/*hearing*/ false, /*sight*/ true, /*aiming*/ false);
  EXPECT_TRUE(body.IsPlayerHearing());
  EXPECT_FALSE(body.IsPlayerVisible());
  wall.SetBlocks(/*hearing*/ true, /*sight*/ false, /*aiming*/ false);
  EXPECT_FALSE(body.IsPlayerHearing());
  EXPECT_TRUE(body.IsPlayerVisible());
  EXPECT_TRUE(isle.Game.Failures().empty());
}

// The bundled definitions and a sharp-clawed crab beside the bundled one: its record with an
// accuracy of 100, so that its swings land.
std::shared_ptr<Definitions> WithASharpCrab() {
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith(
      {R"({"TypeName": "CommonModules.EnemyConfig", "Data": [)" +
       testsupport::BundledCrabRecord({{R"("id": "\"crab\"")", R"("id": "\"sharp_crab\"")"},
                                       {R"("accuracy": "30")", R"("accuracy": "100")"}}) +
       "]}"});
  return defs;
}

class CrabOnIslandTest : public PlayerOnIslandTest {
 protected:
  CrabOnIslandTest() : PlayerOnIslandTest(WithASharpCrab()) {}
};

// A crab set up from the bundled definitions, as the game meets it: it hears and sees the player
// in its cone but not through a wall; the player's blows (each the logic's attack command) lower
// its health with its bar, numbers and blood; it dies once and its corpse takes no more hits.
// A crab steered by a bot AI swings back, and its blows reach the player's health only through
// the logic's damage command. Both cores agree after every command. A picture of the struck
// crab under its bar is saved for a person to look at.
TEST_F(CrabOnIslandTest, ABundledCrabSensesThePlayerIsStruckDownAndACrabsBlowsGoThroughTheDamageCommand) {
  CrabHits hits;
  testsupport::PlacedBot crab = CrabToStrike(hits);
  ASSERT_NE(crab.Body, nullptr);
  BotController& body = *crab.Body;

  // Its senses, the body's and its tracker's alike: the player is near, in front of it, then
  // behind a wall that blocks sight, then one that blocks hearing.
  PlayerTracker tracker(body, body);
  const auto senses = [&] {
    tracker.Update(engine::test::kFrameSeconds);
    EXPECT_EQ(tracker.IsPlayerInHearingZone(), body.IsPlayerHearing());
    EXPECT_EQ(tracker.IsPlayerInVision(), body.IsPlayerVisible());
    return std::pair(body.IsPlayerHearing(), body.IsPlayerVisible());
  };
  engine::Transform& crabAt = body.GetTransform();
  crabAt.LookAt(At() + (crabAt.Position() - At()) * 2.0f);
  EXPECT_EQ(senses(), std::pair(true, false)) << "heard from behind, not seen";
  crabAt.LookAt(Vector3(At().x, crabAt.Position().y, At().z));
  EXPECT_EQ(senses(), std::pair(true, true)) << "in its cone";
  engine::GameObject& wallObject = world.CreateObject("Sense wall");
  StaticSensesBlock& wall = wallObject.AddComponent<StaticSensesBlock>();
  const Vector3 mid = (At() + crabAt.Position()) * 0.5f;
  const Vector3 across = Vector3::Cross((At() - crabAt.Position()).Normalized(), Vector3::Up()) * 3.0f;
  SetLine(wall, mid - across, mid + across);
  wall.SetBlocks(/*hearing*/ false, /*sight*/ true, /*aiming*/ false);
  EXPECT_EQ(senses(), std::pair(true, false)) << "not seen through the wall";
  wall.SetBlocks(/*hearing*/ true, /*sight*/ true, /*aiming*/ false);
  EXPECT_EQ(senses(), std::pair(false, false)) << "nor heard through one that blocks hearing";
  EXPECT_GT(tracker.PlayerLostTime(), 0.0f);
  world.DestroyImmediate(wallObject);
  EXPECT_EQ(senses(), std::pair(true, true));

  // The blows, with the bar following the health.
  SpriteRendererHealthBar* bar = body.GetComponent<BotHealthBarController>()->Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->Health()->FillAmount(), 1.0f);
  std::filesystem::path picturePath;
  const int texts = StrikeUntilDead(body, hits, [&](int blow) {
    EXPECT_EQ(bar->CurrentInfo().TargetHp, body.Heath()) << "blow " << blow;
    if (!picturePath.empty() || body.Heath() > 20.0f) return;
    // Five landed: the front bar slides down, the back one still holds.
    StepFrames(10);
    engine::GameObject& cameraObject = world.CreateObject("Camera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    // From the side, the player on one hand and the crab (a disc of its shell) on the other.
    const Vector3 between = (At() + crabAt.Position()) * 0.5f;
    const Vector3 side = Vector3::Cross((crabAt.Position() - At()).Normalized(), Vector3::Up());
    cameraObject.GetTransform().SetPosition(between + side * 4.0f + Vector3(0, 1.5f, 0));
    cameraObject.GetTransform().LookAt(between + Vector3(0, 1.0f, 0));
    engine::ui::ScenePicture picture = engine::ui::ScenePicture::ThroughCamera(world, camera);
    picture.Colliders().Characters();
    picture.Disc(crabAt.Position() + Vector3(0, 0.5f, 0), 0.5f, engine::Color{0.85f, 0.35f, 0.2f, 1.0f});
    testsupport::DrawHealthBar(picture, *bar);
    picturePath = testsupport::BuildDir() / "scene_pictures" / "crab_struck_on_island.png";
    picture.SavePng(picturePath);
    world.DestroyImmediate(cameraObject);
  });
  ASSERT_TRUE(body.IsDead()) << hits.Landed << " landed, " << hits.Misses << " missed";
  EXPECT_TRUE(std::filesystem::is_regular_file(picturePath));
  EXPECT_EQ(crab.Mob->Deaths.size(), 1u);
  EXPECT_GT(hits.Landed, 0);
  EXPECT_EQ(hits.Blood, hits.Landed) << "blood on every blow that landed";
  EXPECT_GT(texts, 0) << "the blows' numbers over the crab";
  const size_t afterDeath = hits.Health.size();
  Input(InputScript().Press(1, "Fire3").Release(2, "Fire3"));
  RunFor(2.0f);
  EXPECT_EQ(hits.Health.size(), afterDeath) << "the corpse takes no more hits";
  EXPECT_EQ(crab.Mob->Deaths.size(), 1u);
  EXPECT_FALSE(bar->GetGameObject().ActiveSelf()) << "the dead crab's bar hides once its strip has run out";

  // A sharp crab, steered by a bot AI, swings at the player: the player's health changes only
  // within the logic's damage commands.
  testsupport::PlacedBot sharp = testsupport::PlaceBot(world, kCrabBlueTemplatePath, "sharp_crab", At() + Vector3(1, 0, 0), "",
                                                       [](engine::GameObject& o) { o.AddComponent<testsupport::RecordingBotAi>(); });
  const auto health = [&] { return MemberOf<PlayerStatModuleCmd>(Cmd())->GetStatValue(Stats::Health); };
  float lastHealth = health();
  int lastCommands = commands;
  int falls = 0;
  FacadeBase(Cmd()).OnCommandEnd() += Action<>([&] {
    if (health() < lastHealth) ++falls;
    lastHealth = health();
    lastCommands = commands;
  });
  sharp.Object->GetComponent<BotAttacker>()->Attacker.SetInputs(true, controller);
  for (int frame = 0; frame < 360 && falls < 2; ++frame) {
    Step();
    EXPECT_EQ(health(), lastHealth) << "frame " << frame << ": a change of health outside a command";
  }
  EXPECT_GE(falls, 2) << "the sharp crab's blows land";
  EXPECT_GT(lastCommands, 0);

  EXPECT_EQ(disagreements, 0);
  EXPECT_GT(commands, hits.Landed);
  EXPECT_TRUE(isle.Game.Failures().empty());
}

}  // namespace
}  // namespace cairn
