// An enemy's body on a local game: its set-up from the definitions (weapon, mover, the AI's
// state lists; an unknown id leaves it inert), the order of what one hit does, the dead, zero
// and miss hits, and a body without its temporary-effect handler.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/ai/body/bot_attacker_mover.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/body/bot_events.h"
#include "client/character/combat/combat_indication_events.h"
#include "client/character/components/selector.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/character/rendering/scene_utilities.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/events/sound_events.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/hashing/string_hash.h"
#include "engine/animation/animator.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/survival/buff_defs.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/plain_crabs.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::PlaceBot;
using testsupport::PlacedBot;
using SoundType = SoundSettingsObject::SoundType;

// The bundled definitions with two more enemies made from the crab's record, a states variant
// and a spawn behaviour.
std::shared_ptr<Definitions> TestDefinitions() {
  // Built on first use and then shared by every test in the process, so a test must not change
  // what it returns.
  static const std::shared_ptr<Definitions> defs = [] {
    using testsupport::BundledCrabRecord;
    // Each pair replaces a piece of the crab's record text. The values are JSON inside strings,
    // hence the escaped quotes. The physArm of 4 is what the later tests read back as physical
    // defence and as armour.
    const std::string hermit = BundledCrabRecord({{R"("id": "\"crab\"")", R"("id": "\"hermit\"")"},
                                                  {R"("statesVariant": "\"\"")", R"("statesVariant": "\"hermit_states\"")"},
                                                  {R"("physArm": "0")", R"("physArm": "4")"}});
    // This enemy exists, but the states variant it names is in no table. Its set-up therefore gets
    // past the enemy lookup and fails on the states.
    const std::string ghost = BundledCrabRecord({{R"("id": "\"crab\"")", R"("id": "\"ghost_crab\"")"},
                                                 {R"("statesVariant": "\"\"")", R"("statesVariant": "\"missing_states\"")"}});
    // Three more tables are added to the bundled ones. The set-up test reads their values back:
    // Idle and Chase as the states, Patrol as the spawn state, 5 and 30 as the distances.
    return testsupport::BundledDefinitionsWith({
        R"({"TypeName": "CommonModules.EnemyConfig", "Data": [)" + hermit + ",\n" + ghost + "]}",
        R"({"TypeName": "CommonModules.BotStatesVariant", "Data": [{"id": "\"hermit_states\"", "states": "[\"Idle\", \"Chase\"]"}]})",
        R"({"TypeName": "CommonModules.MobSpawnBehaviorVariants", "Data": [
    {"id": "\"shore_patrol\"", "availableStates": "[\"Patrol\"]", "patrolDistance": "5.0", "disableDistance": "30.0"}]})"});
  }();
  return defs;
}

// Every event of a hit, in the order they came, with the body's callbacks.
struct Heard {
  // Floats are cut to whole numbers so that a whole hit can be compared as text: 15 of 25 gives
  // "health 15/25". A fraction would be lost here, so a test that cares about one has to read the
  // body's health directly.
  void OnHealth(const BotHealthChangedEvent& e) {
    Log.push_back("health " + std::to_string(static_cast<int>(e.CurrentHP)) + "/" + std::to_string(static_cast<int>(e.MaxHP)));
  }
  // The log holds only the order and the rounded numbers. The event is kept as well, so a test can
  // check its other fields.
  void OnDamage(const BotDamageEvent& e) {
    Log.push_back("damage " + std::to_string(static_cast<int>(e.Damage)) + " at " + std::to_string(static_cast<int>(e.CurrentHP)));
    Damages.push_back(e);
  }
  void OnReceive(const BotDamageReceiveEvent& e) {
    Log.push_back("texts");
    // A plain pointer that is not owned here; use it only while the body that sent it is alive.
    Targets.push_back(e.Target);
  }
  void OnHit(const OnHitEvent& e) {
    Log.push_back("hit");
    HitAt.push_back(e.TargetPosition);
  }
  void OnEffect(const EffectsController::SpawnEffectEvent& e) {
    Log.push_back("effect " + std::to_string(static_cast<int>(e.Type)));
    EffectAt.push_back(e.SpawnPosition);
  }
  const Lifetime& GetLifetime() const { return lifetime; }

  std::vector<std::string> Log;
  std::vector<BotDamageEvent> Damages;
  std::vector<ICombatIndicateTarget*> Targets;
  std::vector<Vector3> HitAt;
  std::vector<Vector3> EffectAt;
  Lifetime lifetime;
};

// Builds the same text as OnEffect above, so the expected logs need no effect numbers. Change the
// two together.
std::string Effect(EffectsController::EffectType type) { return "effect " + std::to_string(static_cast<int>(type)); }

// The item type and the source are fixed, because the death test expects both to come back through
// OnDie. The miss and critical flags and the buffs are left for a test to set.
Damage Hit(float physical, float elemental = 0) {
  Damage d;
  d.PhysicalDamage = physical;
  d.ElementalDamage = elemental;
  d.ItemType = ItemType::Axes;
  d.Source = "player_key";
  return d;
}

class BotControllerTest : public engine::test::EngineTest {
 protected:
  // The templates must be installed before a body is placed, since PlaceBot makes the crab from
  // its template path. The listeners are subscribed once and hear every body in the test, not just
  // one.
  BotControllerTest() : game(world, TestDefinitions()) {
    InstallSelectorTemplates(world);
    InstallCrabTemplates(world);
    InstallBotHealthBarTemplate(world);
    InGameEventManager& events = game.Root().GameEvents();
    events.SubscribeTo(BindEventHandler<&Heard::OnHealth>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::OnDamage>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::OnReceive>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::OnHit>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::OnEffect>(&heard));
  }

  // A crab with recording stand-ins for its attacker, mover, AI and sounds; the body's own
  // callbacks write into the same log as the events.
  struct Crab {
    PlacedBot Placed;
    // These pointers belong to the placed object. They are null until Place's callback has run and
    // dangle once the object is destroyed, so read what you need from them first.
    testsupport::RecordingBotAttacker* Attacker = nullptr;
    testsupport::RecordingBotMover* Mover = nullptr;
    testsupport::RecordingAiStates* States = nullptr;
    // Stays null when the crab is made without an AI.
    testsupport::RecordingBotAi* Ai = nullptr;
    testsupport::RecordingObjectSounds* Sounds = nullptr;
    // Works only after PlaceBot has returned. When the set-up throws, Placed is never filled, and
    // the body has to be found through another component.
    BotController& Body() const { return *Placed.Body; }
  };
  Crab MakeCrab(const std::string& id, const std::string& spawn = "", bool withAi = true) {
    Crab crab;
    Place(crab, id, spawn, withAi);
    return crab;
  }
  // Fills crab's stand-ins before the set-up, so they are there when it throws.
  void Place(Crab& crab, const std::string& id, const std::string& spawn, bool withAi) {
    crab.Placed = PlaceBot(world, kCrabRedTemplatePath, id, {2, 0, 3}, spawn, [&](engine::GameObject& o) {
      // The template's own attacker and mover give way to the recording ones.
      world.DestroyImmediate(*o.GetComponent<BotAttacker>());
      // Removed at once rather than at the end of the frame, so that the set-up's lookup of a
      // mover finds the recording one and not the template's.
      world.DestroyImmediate(*o.GetComponent<BotMover>());
      crab.Attacker = &o.AddComponent<testsupport::RecordingBotAttacker>();
      crab.Mover = &o.AddComponent<testsupport::RecordingBotMover>();
      crab.States = &o.AddComponent<testsupport::RecordingAiStates>();
      if (withAi) crab.Ai = &o.AddComponent<testsupport::RecordingBotAi>();
      crab.Sounds = &o.AddComponent<testsupport::RecordingObjectSounds>();
    });
    // The callbacks need the finished body, so they are attached after the set-up. If it throws,
    // this line is not reached.
    Listen(crab);
  }
  void Listen(Crab& crab) {
    // The total is the physical and elemental damage together: a hit of 6 and 4 is logged as
    // "receive 10".
    crab.Body().OnReceiveDamage = [this](float total) { heard.Log.push_back("receive " + std::to_string(static_cast<int>(total))); };
    testsupport::TestBotMob* mob = crab.Placed.Mob;
    // Captures the mob pointer, not the crab: MakeCrab returns its local Crab by value, so a
    // reference to it could be left dangling after the return.
    crab.Body().OnDie = [this, mob](const std::optional<std::string>& source, ItemType type) {
      heard.Log.push_back("die");
      mob->Deaths.emplace_back(source, type);
    };
  }

  testsupport::LocalGame game;
  Heard heard;
};

TEST_F(BotControllerTest, SetupTakesTheDefinitionInOrderAndAnUnknownIdLeavesTheBodyInert) {
  struct Case {
    const char* name;
    std::string id;
    std::string spawn;
    std::string missing;  // the id the failure names; empty: set up
    // No value means that no list was handed over, which is different from an empty list.
    std::optional<std::vector<std::string>> spawnStates;
    std::optional<std::vector<std::string>> states;
    std::vector<std::string> aiLog;
  };
  // In the AI log, "states:" comes before "spawn:", and each is followed by the id it was given.
  // The plain crab has neither id, so both entries end at the colon, yet the AI is still told.
  const std::vector<Case> cases = {
      {"plain crab", "crab", "", "", std::nullopt, std::nullopt, {"states:", "spawn:"}},
      {"states and spawn behaviour", "hermit", "shore_patrol", "", std::vector<std::string>{"Patrol"},
       std::vector<std::string>{"Idle", "Chase"}, {"states:hermit_states", "spawn:shore_patrol"}},
      {"unknown enemy", "no_such_crab", "", "no_such_crab", {}, {}, {}},
      {"unknown spawn behaviour", "crab", "no_such_spawn", "no_such_spawn", {}, {}, {}},
      {"unknown states variant", "ghost_crab", "", "missing_states", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Crab crab;
    std::string error;
    try {
      Place(crab, c.id, c.spawn, true);
    } catch (const DefinitionNotFoundError& e) {
      error = e.what();
    }
    if (!c.missing.empty()) {
      // The id is searched for with its quotes, so a longer id that merely contains it does not
      // match.
      EXPECT_NE(error.find("\"" + c.missing + "\""), std::string::npos) << error;
      ASSERT_NE(crab.Attacker, nullptr);
      // The body exists although its set-up failed, but Placed is empty, so it is reached through
      // the attacker on the same object.
      BotController* body = crab.Attacker->GetComponent<BotController>();
      EXPECT_FALSE(body->IsSetUp());
      testsupport::RecordingBotAttacker* attacker = crab.Attacker;
      testsupport::RecordingBotAi* ai = crab.Ai;
      testsupport::RecordingAiStates* states = crab.States;
      StepFrames(3);
      // Both counts are zero or more, so a sum of 0 means neither happened. The crab does have an
      // AI here: it is the failed set-up that stops the three frames from driving the attacker.
      EXPECT_EQ(attacker->Inits + attacker->Updates, 0);
      EXPECT_EQ(states->Setups, 0);
      EXPECT_TRUE(ai->Log.empty());
      EXPECT_FLOAT_EQ(body->GetHealthRate(), 1.0f);
      // Without a definition the body keeps its own starting health of 100 at a full rate, instead
      // of the crab's 25.
      EXPECT_EQ(body->Heath(), 100.0f);
      // Each row removes its body and steps once, so the next row starts without it.
      world.DestroyImmediate(body->GetGameObject());
      Step();
      continue;
    }
    ASSERT_TRUE(error.empty()) << error;
    const BotController& body = crab.Body();
    const EnemyConfig& config = *body.GetEnemyConfig();
    EXPECT_TRUE(body.IsSetUp());
    EXPECT_EQ(body.Heath(), static_cast<float>(config.HP));
    EXPECT_EQ(body.MaxHealth(), static_cast<float>(config.HP));
    EXPECT_EQ(body.HearingRadius(), config.HearingRadius);

    const Weapon& w = *crab.Attacker->InitWeapon;
    EXPECT_EQ(crab.Attacker->Inits, 1);
    // The weapon is made from the enemy's record, so it carries the enemy's id and its damage and
    // attack speed figures.
    EXPECT_EQ(w.Id, c.id);
    EXPECT_EQ(w.ItemType, ItemType::Hands);
    EXPECT_EQ(w.PhysD, config.PhysD);
    EXPECT_EQ(w.ApS, config.ApS);
    // The weapon itself has no range. The enemy's range travels in the attack settings, checked
    // further down.
    EXPECT_EQ(w.Range, 0.0f);
    // The largest signed 32-bit value. Like the angle, reach and projectile figures below, it is
    // expected to be the same for both enemies that set up.
    EXPECT_EQ(w.Durability, 2147483647);
    EXPECT_EQ(w.Angle, 30.0f);
    EXPECT_EQ(w.OverrideReachDistance, 8.0f);
    EXPECT_EQ(w.ProjectileSpeed, 10.0f);
    EXPECT_EQ(w.ProjectileFlyDistance, 50.0f);
    ASSERT_TRUE(w.ProjectileOffset.has_value());
    EXPECT_EQ(w.ProjectileOffset->X, 0.0f);
    EXPECT_EQ(w.ProjectileOffset->Y, 0.75f);
    EXPECT_EQ(w.ProjectileOffset->Z, 0.0f);
    EXPECT_EQ(w.RarityId, "no_rarity");
    // The name key is the id with a suffix, so the crab gives "crab_key". The attacker and its
    // attack settings must agree on it.
    EXPECT_EQ(crab.Attacker->InitNameKey, c.id + "_key");
    EXPECT_EQ(crab.Attacker->InitAttack->AttackSourceNameKey, c.id + "_key");
    EXPECT_EQ(crab.Attacker->InitAttack->Range, config.Range);
    // Compares addresses: the attacker must be given the very components that sit on this body,
    // not copies or those of another object.
    EXPECT_EQ(crab.Attacker->InitEffects, body.GetComponent<BotTemporaryEffectHandler>());
    EXPECT_EQ(crab.Attacker->InitAnimator, body.GetComponent<engine::Animator>());
    EXPECT_EQ(crab.Attacker->InitBody, &body.GetTransform());

    EXPECT_EQ(crab.Mover->Inits, 1);
    // The first two figures are the same for both enemies; only the speed comes from the
    // definition.
    EXPECT_EQ(crab.Mover->InitMove.AnimSens, 7.0f);
    EXPECT_EQ(crab.Mover->InitMove.RotationLuft, 60.0f);
    EXPECT_EQ(crab.Mover->InitMove.MoveSpeed, config.MoveSpeed);

    EXPECT_EQ(crab.States->Setups, 1);
    // An optional without a value equals only another without one, so an empty list handed over
    // for the plain crab would fail here.
    EXPECT_EQ(crab.States->SpawnStates, c.spawnStates);
    EXPECT_EQ(crab.States->States, c.states);
    EXPECT_EQ(crab.Ai->Log, c.aiLog);
    // The distance is present exactly when the row names a spawn behaviour, so a caller must check
    // it before use.
    EXPECT_EQ(body.DisableDistance().has_value(), !c.spawn.empty());
    if (!c.spawn.empty()) {
      EXPECT_EQ(*body.DisableDistance(), 30.0f);
      EXPECT_EQ(*body.PatrolDistance(), 5.0f);
    }
    // A body with a bot AI drives its attacker and mover every frame.
    StepFrames(2);
    // Two frames give two updates each. The attacker keeps a count, the mover a list with one
    // entry for each update.
    EXPECT_EQ(crab.Attacker->Updates, 2);
    EXPECT_EQ(crab.Mover->Updates.size(), 2u);
    world.DestroyImmediate(*crab.Placed.Object);
    Step();
  }
  // Collects the errors logged in this test without checking them, as the failing rows are judged
  // by their exceptions.
  TakeErrors();
}

TEST_F(BotControllerTest, ABodyWithoutABotAiNeverDrivesItsAttackerAndMover) {
  // The recording attacker and mover are in place and set up as usual; only the AI is left out, so
  // the zero counts below come from that alone.
  Crab crab = MakeCrab("crab", "", false);
  StepFrames(3);
  EXPECT_EQ(crab.Attacker->Updates, 0);
  EXPECT_TRUE(crab.Mover->Updates.empty());
}

TEST_F(BotControllerTest, WithoutAPlayerNothingIsSensedAndThePlayerIsInfinitelyFar) {
  Crab crab = MakeCrab("crab");
  // The largest float stands for "no player", so a check of the distance against any ordinary
  // radius fails without a special case.
  EXPECT_EQ(crab.Body().GetPlayerDist(), std::numeric_limits<float>::max());
  EXPECT_FALSE(crab.Body().IsPlayerInRange());
  EXPECT_FALSE(crab.Body().IsPlayerHearing());
  EXPECT_FALSE(crab.Body().IsPlayerVisibleOrHearing());
}

TEST_F(BotControllerTest, StunReachesTheAiOnlyWhenItStartsAndADeadFromStartBodyIsSilent) {
  Crab crab = MakeCrab("crab");
  // Drops the two entries the set-up wrote, so that the log below holds only what the stun adds.
  crab.Ai->Log.clear();
  crab.Body().SetStun(true);
  EXPECT_TRUE(crab.Body().InStun());
  crab.Body().SetStun(false);
  EXPECT_FALSE(crab.Body().InStun());
  // One entry for the two calls: ending the stun changes the body's flag but sends the AI nothing.
  EXPECT_EQ(crab.Ai->Log, (std::vector<std::string>{"stun"}));

  // The argument says whether the body was dead from the start. The radius test passes false for a
  // body that is dead but did not start so.
  crab.Body().SetDeadState(true);
  EXPECT_TRUE(crab.Body().IsDead());
  EXPECT_TRUE(crab.Body().IsDeadFromStart());
  EXPECT_EQ(crab.Ai->Log.size(), 1u) << "the world object tells the AI itself";
  EXPECT_TRUE(crab.Placed.Mob->Deaths.empty());
  // A body that is already dead refuses the hit before anything is announced, just as a corpse
  // does after a killing hit.
  EXPECT_FALSE(crab.Body().Damage(Hit(5), nullptr));
  EXPECT_TRUE(heard.Log.empty());
}

TEST_F(BotControllerTest, AHitKeepsItsOrderAndTheKillingHitDiesOnceBetweenItsEvents) {
  Crab crab = MakeCrab("crab");
  BotController& body = crab.Body();
  const std::string blood = Effect(EffectsController::EffectType::Blood);

  // 6 physical and 4 elemental make 10, and 25 - 10 leaves 15. The health is lowered before the
  // first number is sent, so each listener already sees the new value.
  EXPECT_TRUE(body.Damage(Hit(6, 4), nullptr));
  EXPECT_EQ(heard.Log, (std::vector<std::string>{blood, "health 15/25", "receive 10", "damage 10 at 15", "texts", "hit"}));
  ASSERT_EQ(heard.Damages.size(), 1u);
  EXPECT_EQ(heard.Damages[0].MobId, "crab");
  EXPECT_EQ(heard.Damages[0].AimingTarget, body.GetAimingTarget());
  EXPECT_EQ(heard.Damages[0].TypeOfBot, BotType::Aggressive);
  EXPECT_NE(heard.Targets[0], nullptr) << "the combat-text anchor";
  EXPECT_EQ(heard.HitAt[0], body.GetTransform().Position());

  heard.Log.clear();
  // 40 against the 15 left: the health stops at 0, but the callback and the event still carry the
  // full 40. The death comes after the damage event and before the texts, so those and the hit
  // event are sent for a body that is already dead.
  EXPECT_TRUE(body.Damage(Hit(40), nullptr));
  EXPECT_EQ(heard.Log, (std::vector<std::string>{blood, "health 0/25", "receive 40", "damage 40 at 0", "die", "texts", "hit"}));
  EXPECT_TRUE(body.IsDead());
  EXPECT_FALSE(body.IsDeadFromStart());
  EXPECT_EQ(crab.Ai->Log.back(), "dead");
  ASSERT_EQ(crab.Placed.Mob->Deaths.size(), 1u);
  // The source and item type of the killing hit reach the world object through OnDie, so the death
  // can be put down to a player and a weapon.
  EXPECT_EQ(crab.Placed.Mob->Deaths[0].first, std::optional<std::string>("player_key"));
  EXPECT_EQ(crab.Placed.Mob->Deaths[0].second, ItemType::Axes);
  // Three sounds for two hits: the killing hit plays its damage sound first and then the death
  // sound.
  EXPECT_EQ(crab.Sounds->Played, (std::vector<int32_t>{static_cast<int32_t>(SoundType::GetDamage), static_cast<int32_t>(SoundType::GetDamage),
                                                      static_cast<int32_t>(SoundType::Death)}));
  // Death also takes the effect handler off its register.
  EXPECT_FALSE(body.GetComponent<BotTemporaryEffectHandler>()->IsRegistered());

  // The corpse: nothing happens and nothing is pushed.
  heard.Log.clear();
  // False tells the caller that the hit did not land. The one recorded death below shows that
  // OnDie is not called a second time.
  EXPECT_FALSE(body.Damage(Hit(5), nullptr));
  EXPECT_TRUE(heard.Log.empty());
  EXPECT_EQ(crab.Placed.Mob->Deaths.size(), 1u);
  EXPECT_EQ(body.Heath(), 0.0f);
}

TEST_F(BotControllerTest, ZeroMissCriticalAndHealingHits) {
  using ET = EffectsController::EffectType;
  // Each row is one hit on a fresh crab with 25 health. The log is compared whole, so an extra,
  // missing or misplaced event fails the row.
  struct Case {
    const char* name;
    Damage hit;
    BloodType blood;
    bool returns;
    std::vector<std::string> log;
    float healthAfter;
  };
  Damage miss = Hit(0);
  miss.IsMiss = true;
  // The miss flag does not cancel the damage: 25 - 3 leaves 22. It does drop the blood effect and
  // the final hit event, and makes Damage return false.
  Damage missWithDamage = Hit(3);
  missWithDamage.IsMiss = true;
  // Zero damage draws no blood, so the critical effect stands alone in the log.
  Damage critical = Hit(0);
  critical.IsCritical = true;
  // In the healing row, 25 + 50 would be 75 and is held at the maximum of 25, while the events
  // keep the raw -50. A negative hit draws no blood, but it still returns true and sends the hit
  // event.
  const std::vector<Case> cases = {
      {"zero", Hit(0), BloodType::Normal, true, {"health 25/25", "receive 0", "damage 0 at 25", "texts", "hit"}, 25},
      {"miss", miss, BloodType::Normal, false, {"health 25/25", "receive 0", "damage 0 at 25", "texts"}, 25},
      {"miss with damage still counts it", missWithDamage, BloodType::Normal, false,
       {"health 22/25", "receive 3", "damage 3 at 22", "texts"}, 22},
      {"zero critical", critical, BloodType::Normal, true,
       {Effect(ET::CritialHit), "health 25/25", "receive 0", "damage 0 at 25", "texts", "hit"}, 25},
      {"insectoid", Hit(2), BloodType::Insectoid, true,
       {Effect(ET::InsectoidBlood), "health 23/25", "receive 2", "damage 2 at 23", "texts", "hit"}, 23},
      {"bloodless", Hit(2), BloodType::None, true, {"health 23/25", "receive 2", "damage 2 at 23", "texts", "hit"}, 23},
      {"healing stops at the maximum", Hit(-50), BloodType::Normal, true,
       {"health 25/25", "receive -50", "damage -50 at 25", "texts", "hit"}, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Crab crab = MakeCrab("crab");
    // Set straight on the body after the set-up, so one crab template serves all the blood types.
    crab.Body()._bloodType = c.blood;
    // The listener outlives each row's crab, so its lists must be emptied before the next hit or
    // the earlier events would be counted too.
    heard.Log.clear();
    heard.EffectAt.clear();
    EXPECT_EQ(crab.Body().Damage(c.hit, nullptr), c.returns);
    EXPECT_EQ(heard.Log, c.log);
    EXPECT_EQ(crab.Body().Heath(), c.healthAfter);
    // The critical effect appears one unit above the body's position. Its place is checked only
    // here; the other rows check just its kind and order.
    if (c.hit.IsCritical) {
      ASSERT_EQ(heard.EffectAt.size(), 1u);
      EXPECT_EQ(heard.EffectAt[0], crab.Body().GetTransform().Position() + Vector3::Up());
    }
    world.DestroyImmediate(*crab.Placed.Object);
    Step();
  }
}

TEST_F(BotControllerTest, AHitsBuffsGoToTheEffectHandler) {
  Crab crab = MakeCrab("crab");
  Damage hit = Hit(1);
  // Buffs travel as hashes of their ids. One that matches no definition is passed over, and the
  // known one beside it still takes effect.
  hit.Buffs = List<int32_t>{StringHash("haste"), StringHash("no_such_buff")};
  EXPECT_TRUE(crab.Body().Damage(hit, nullptr));
  const std::vector<ActiveBuff> active = crab.Body().GetComponent<BotTemporaryEffectHandler>()->GetActiveEffects();
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0].Buff->Id, "haste");
}

// A bot's buffs live in the first core's memory only, outside every hashed state: a live bot
// container, its buffs and their ticks leave both cores agreeing after every command.
TEST_F(BotControllerTest, ABotsLiveBuffsLeaveTheCoresAgreeing) {
  Commands& c = game.Facade();
  // One tick before any bot exists gives a starting point on which the cores agree, so a later
  // difference must come from the bot or its buffs.
  MemberOf<BuffsModuleCmd>(c).Tick();
  ASSERT_TRUE(game.CoresAgree());
  Crab crab = MakeCrab("crab");
  Damage hit = Hit(1);
  hit.Buffs = List<int32_t>{StringHash("poison"), StringHash("haste")};
  crab.Body().Damage(hit, nullptr);
  ASSERT_EQ(crab.Body().GetComponent<BotTemporaryEffectHandler>()->GetActiveEffects().size(), 2u);
  // Read after the hit, so that its own 1 damage is not mistaken for the work of the poison.
  const float afterHit = crab.Body().Heath();
  for (int i = 0; i < 3; ++i) {
    // Time must pass before the ticks, or they would have nothing to do. Three rounds give 3.3 s
    // in all.
    RunFor(1.1f);
    // The bots' buffs are ticked by a command of their own, apart from the general tick that
    // follows. Both run before the cores are compared.
    MemberOf<BuffsModuleCmd>(c).TickBot();
    MemberOf<BuffsModuleCmd>(c).Tick();
    EXPECT_TRUE(game.CoresAgree()) << "tick " << i;
  }
  EXPECT_LT(crab.Body().Heath(), afterHit) << "the poison ticked on the crab";
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(BotControllerTest, AnotherLivingEnemyWithinTheRadiusCounts) {
  Crab first = MakeCrab("crab");
  // The radius is huge and the result is still false, so the body must leave itself out of its
  // search.
  EXPECT_FALSE(first.Body().AnyOtherBotInRadius(100)) << "its own target does not count";
  Crab second = MakeCrab("crab");
  // Both crabs are placed at the same spot, so the second is moved. An offset of 3 and 4 gives a
  // distance of exactly 5, which makes the next two checks test the edge.
  second.Placed.Object->GetTransform().SetPosition(first.Body().GetTransform().Position() + Vector3(3, 0, 4));
  EXPECT_TRUE(first.Body().AnyOtherBotInRadius(5)) << "inclusive";
  EXPECT_FALSE(first.Body().AnyOtherBotInRadius(4.9f));
  second.Body().SetDeadState(false);
  EXPECT_FALSE(first.Body().AnyOtherBotInRadius(5)) << "a dead one does not count";
}

TEST_F(BotControllerTest, StatValuesComeFromTheDefinitionAndOtherStatsAreRefused) {
  // The hermit is used for its physArm of 4, a figure that the test can name outright.
  Crab crab = MakeCrab("hermit");
  BotController& body = crab.Body();
  // Taken before the stats are read, so that current and maximum health differ and can't be
  // swapped unnoticed.
  EXPECT_TRUE(body.Damage(Hit(5), nullptr));
  const EnemyConfig& c = *body.GetEnemyConfig();
  const std::vector<std::pair<Stats, float>> table = {
      {Stats::Health, static_cast<float>(c.HP) - 5}, {Stats::MaxHealth, static_cast<float>(c.HP)},
      {Stats::AttackSpeed, c.ApS},                   {Stats::PhysicalDamage, c.PhysD},
      {Stats::PhysicalDefence, 4.0f},                {Stats::Evasion, static_cast<float>(c.Evasion)},
      {Stats::CritDamageDefence, c.CritDamageDefence}};
  for (const auto& [stat, value] : table) EXPECT_EQ(body.GetStatValue(stat), value) << static_cast<int>(stat);
  // A stat that an enemy does not have throws instead of answering 0, so a caller must ask only
  // for those it supports.
  EXPECT_THROW(body.GetStatValue(Stats::Stamina), std::logic_error);
  // The whole map, read afresh each time.
  EXPECT_EQ(body.GetStatsValues().size(), 13u);
  for (const auto& [stat, value] : table) EXPECT_EQ(body.GetStatsValues().at(stat), value) << static_cast<int>(stat);
  EXPECT_TRUE(body.Damage(Hit(2), nullptr));
  // 5 and then 2 have been taken, 7 in all. A map kept from the first call would still show 5.
  EXPECT_EQ(body.GetStatsValues().at(Stats::Health), static_cast<float>(c.HP) - 7);
  EXPECT_FLOAT_EQ(body.GetInhHealth(), body.GetHealthRate());
  EXPECT_EQ(body.GetSimpleAttackEffect(), c.MeleeAttackDebaff);
  EXPECT_EQ(body.GetSimpleAttackEffectChance(), c.MeleeAttackDebaffChance);
}

TEST_F(BotControllerTest, ABodyWithoutAnEffectHandlerAnswersWithoutBonusesAndSaysSoOnce) {
  // Made by hand instead of through PlaceBot, so the object has no effect handler, and no
  // attacker, mover or AI is added to it either.
  engine::GameObject& o = world.CreateObject("Bare crab");
  BotController& body = o.AddComponent<BotController>();
  // The set-up must get through without those components, since the config is read from the body
  // next.
  body.Setup("hermit", "");
  const EnemyConfig& config = *body.GetEnemyConfig();
  // With no handler there are no bonuses to add, so the plain figures of the definition come back.
  EXPECT_EQ(body.GetArmorInfo().PhysArm, 4.0f);
  EXPECT_EQ(body.GetMoveSpeed(), config.MoveSpeed);
  EXPECT_EQ(body.GetArmorInfo().Evasion, static_cast<float>(config.Evasion));
  const std::vector<std::string> errors = TakeErrors();
  // Armour is read twice and speed once, yet one error is logged: the body remembers that it has
  // complained.
  ASSERT_EQ(errors.size(), 1u);
  // The message must name both the object and the missing component, so that the faulty template
  // can be found from the log alone.
  EXPECT_NE(errors[0].find("Bare crab"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("temporary-effect handler"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace cairn
