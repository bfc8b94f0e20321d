// The characters' temporary-effect handlers on a local game: an enemy's container, bonuses,
// stun and period ticks, and the player's ticks through the logic's crystal-damage command.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/character/combat/combat_indication_events.h"
#include "client/character/effects/temporary_effects.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/items/equipment_defs.h"
#include "logic/locations/shared_vector3.h"
#include "logic/survival/armor_info.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/damage_calculator.h"
#include "logic/survival/period_buff_container.h"
#include "logic/survival/player_health_module.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

// The bundled definitions and a few buffs of these tests' own.
constexpr const char* kTestBuffs = R"([
  {"TypeName": "CommonModules.PermanentBuff", "Data": [
    {"id": "\"resist_up\"", "effectType": "2", "maxStackCount": "2", "duration": "60", "overrideIcon": "\"\"", "combinationType": "0", "buffClassification": "0", "impactType": "1", "impactValue": "0.3", "substrateIcon": "\"\"", "disableIcon": "false", "vfxid": "\"\"", "crowdingOut": "[]", "deleteOnExit": "false"},
    {"id": "\"hide_up\"", "effectType": "2", "maxStackCount": "1", "duration": "60", "overrideIcon": "\"\"", "combinationType": "0", "buffClassification": "0", "impactType": "0", "impactValue": "4.0", "substrateIcon": "\"\"", "disableIcon": "false", "vfxid": "\"\"", "crowdingOut": "[]", "deleteOnExit": "false"},
    {"id": "\"dazed\"", "effectType": "5", "maxStackCount": "1", "duration": "60", "overrideIcon": "\"\"", "combinationType": "0", "buffClassification": "1", "impactType": "0", "impactValue": "0.0", "substrateIcon": "\"\"", "disableIcon": "false", "vfxid": "\"\"", "crowdingOut": "[]", "deleteOnExit": "false"}
  ]},
  {"TypeName": "CommonModules.PeriodBuff", "Data": [
    {"id": "\"venom\"", "effectType": "0", "maxStackCount": "3", "duration": "5", "overrideIcon": "\"\"", "combinationType": "0", "buffClassification": "1", "impactType": "1", "impactValue": "0.05", "substrateIcon": "\"\"", "disableIcon": "false", "vfxid": "\"\"", "crowdingOut": "[]", "secondsPerTick": "1.0", "pctOfStat": "13", "deleteOnExit": "false"},
    {"id": "\"salve\"", "effectType": "3", "maxStackCount": "1", "duration": "5", "overrideIcon": "\"\"", "combinationType": "0", "buffClassification": "0", "impactType": "0", "impactValue": "5.0", "substrateIcon": "\"\"", "disableIcon": "false", "vfxid": "\"\"", "crowdingOut": "[]", "secondsPerTick": "1.0", "pctOfStat": "255", "deleteOnExit": "false"},
    {"id": "\"sting\"", "effectType": "0", "maxStackCount": "1", "duration": "5", "overrideIcon": "\"\"", "combinationType": "0", "buffClassification": "1", "impactType": "0", "impactValue": "10.0", "substrateIcon": "\"\"", "disableIcon": "false", "vfxid": "\"\"", "crowdingOut": "[]", "secondsPerTick": "1.0", "pctOfStat": "255", "deleteOnExit": "false"}
  ]}
])";

// Splices the test buffs into the bundled JSON array and builds the definitions from the joined
// text. All tests of this file share the one result, so a test that needs a changed buff has to
// change a copy.
std::shared_ptr<Definitions> TestDefinitions() {
  // Built on the first call and kept for the whole run. If the lambda throws, the static stays
  // uninitialised and the next call tries again.
  static const std::shared_ptr<Definitions> defs = [] {
    std::ifstream in(testsupport::BundledDefinitionsPath(), std::ios::binary);
    std::string bundled(std::istreambuf_iterator<char>(in), {});
    const std::string extra = kTestBuffs;
    const auto end = bundled.rfind(']');
    // A file that cannot be opened ends up here too: the stream then yields an empty string, in
    // which no bracket is found.
    if (end == std::string::npos) throw std::runtime_error("the bundled definitions are no JSON array");
    // Drops the closing bracket of the first array and the opening one of the second: "[a, b]" and
    // "[c]" become "[a, b, c]". The comma between them needs a bundled array with at least one
    // entry.
    return testsupport::GameDefinitionsFromText(bundled.substr(0, end) + "," + extra.substr(extra.find('[') + 1));
  }();
  return defs;
}

// An enemy's controller as the handler sees it.
class FakeBot final : public engine::Behaviour, public IBuffedBot {
 public:
  // Keeps every call and not just the last state, so a test can also prove that no call came at
  // all.
  void SetStun(bool inStun) override { Stuns.push_back(inStun); }
  // A round figure for the Pct ticks: 0.05 with a count of 2 makes 30.
  float MaxHealth() const override { return 300.0f; }
  // Only records the hit and accepts it; no health is kept, so MaxHealth stays at 300 whatever
  // arrives. Healing shows up here as a negative amount.
  bool Damage(const cairn::Damage& damage, engine::Transform* attacker) override {
    Hits.push_back(damage.PhysicalDamage);
    Attackers.push_back(attacker);
    return true;
  }
  // False as well before the first SetStun, when the list is still empty.
  bool Stunned() const { return !Stuns.empty() && Stuns.back(); }
  std::vector<bool> Stuns;
  std::vector<float> Hits;
  std::vector<engine::Transform*> Attackers;
};

struct Heard {
  void OnAdd(const BotTemporaryEffectAddEvent& e) { Added.push_back(e.EffectId); }
  void OnRegisterPlayer(const RegisterPlayerStatusEffectHandlerEvent& e) { Players.push_back(e.Handler); }
  void OnDie(const PlayerStatsDieEvent& e) { Deaths.push_back(e.DeathCauseLocKey); }
  // Not subscribed by the fixture. The one test that counts ticks binds it itself, after its
  // enemy's handler, because there the order matters.
  void OnTick(const PeriodBuffTick&) { ++Ticks; }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Added;
  std::vector<ITemporaryEffectHandler*> Players;
  std::vector<std::string> Deaths;
  int Ticks = 0;
  Lifetime lifetime;
};

class TemporaryEffectsTest : public engine::test::EngineTest {
 protected:
  TemporaryEffectsTest() : game(world, TestDefinitions()) {
    // These subscriptions come before any handler exists. PlayerTicksTest creates its player in
    // its own constructor, which runs after this one, and so its registration event is heard.
    InGameEventManager& events = Events();
    events.SubscribeTo(BindEventHandler<&Heard::OnAdd>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::OnRegisterPlayer>(&heard));
    events.SubscribeTo(BindEventHandler<&Heard::OnDie>(&heard));
  }
  InGameEventManager& Events() { return game.Root().GameEvents(); }
  Commands& Cmd() { return game.Facade(); }
  // Refers to the shared definition itself, so its address can travel in a tick. The id must
  // exist, since the result is dereferenced without a check.
  const PeriodBuff& Period(const char* id) { return *game.Root().GetDefinitions()->Get<PeriodBuff>(std::string_view(id)); }

  struct Enemy {
    FakeBot* Bot;
    BotTemporaryEffectHandler* Handler;
  };
  // Puts the bot on the object first and then the handler that works through it. Names need not be
  // unique: several enemies called "Enemy" live side by side in one test.
  Enemy MakeEnemy(const char* name) {
    engine::GameObject& o = world.CreateObject(name);
    FakeBot& bot = o.AddComponent<FakeBot>();
    return {&bot, &o.AddComponent<BotTemporaryEffectHandler>()};
  }

  testsupport::LocalGame game;
  Heard heard;
};

TEST_F(TemporaryEffectsTest, AnEnemyGetsItsContainerOnItsFirstEffectAndNeverAgainOnceUnregistered) {
  Enemy enemy = MakeEnemy("Crab");
  BotTemporaryEffectHandler& h = *enemy.Handler;
  EXPECT_FALSE(h.IsRegistered());
  EXPECT_EQ(h.GetEffectContainerID(), -1);
  EXPECT_TRUE(h.GetActiveEffects().empty());

  h.AddEffect("haste");
  const int32_t container = h.GetEffectContainerID();
  // The player's container is 1, the id that the player's ticks in this file carry.
  EXPECT_GE(container, 2) << "an enemy's container, never the player's";
  h.AddEffect("haste");
  EXPECT_EQ(h.GetEffectContainerID(), container) << "asked for once";
  // The event is pushed for each add, also when the buff is already there. The active list, in
  // contrast, holds one entry whose count rises to 2.
  EXPECT_EQ(heard.Added, (std::vector<std::string>{"haste", "haste"}));
  ASSERT_EQ(h.GetActiveEffects().size(), 1u);
  EXPECT_EQ(h.GetActiveEffects().front().Count, 2);

  h.Unregister();
  EXPECT_FALSE(h.IsRegistered());
  // An add normally fetches a container when there is none. After Unregister it must not: the id
  // stays -1, and the list of heard adds stays at two.
  h.AddEffect("slow");
  EXPECT_EQ(h.GetEffectContainerID(), -1);
  EXPECT_EQ(heard.Added.size(), 2u) << "nothing added after Unregister";
  EXPECT_TRUE(h.GetActiveEffects().empty());
}

TEST_F(TemporaryEffectsTest, AnEnemysPermanentBuffsBecomeItsBonuses) {
  struct Case {
    std::vector<const char*> buffs;
    Stats stat;
    AbsPctModificator bonus;
  };
  // The stack count multiplies: one haste gives 0.1, two give 0.2. The two resist_up land in Abs
  // with the sign turned, 2 x 0.3 as -0.6, although their impact type is the one that gives venom
  // its share of the maximum health. hide_up keeps its plain 4.0.
  const std::vector<Case> cases = {
      {{"haste", "haste"}, Stats::AttackSpeed, {0.0f, 0.2f}},
      {{"slow"}, Stats::Movespeed, {0.0f, -0.3f}},
      {{"resist_up", "resist_up"}, Stats::PhysicalResist, {-0.6f, 0.0f}},
      {{"hide_up"}, Stats::PhysicalDefence, {4.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buffs.front());
    // A fresh enemy for each case, so that no buff of an earlier case adds to the bonus.
    BotTemporaryEffectHandler& h = *MakeEnemy("Enemy").Handler;
    for (const char* id : c.buffs) h.AddEffect(id);
    // Both halves are compared, so a bonus that ends up in the wrong one fails even if its amount
    // is right.
    EXPECT_NEAR(h.Bonus(c.stat).Abs, c.bonus.Abs, 1e-6f);
    EXPECT_NEAR(h.Bonus(c.stat).Pct, c.bonus.Pct, 1e-6f);
  }

  BotTemporaryEffectHandler& h = *MakeEnemy("Enemy").Handler;
  h.AddEffect("resist_up");
  h.AddEffect("resist_up");
  h.AddEffect("hide_up");
  h.AddEffect("slow");
  ArmorInfo armor;
  armor.PhysicalResist = 1.0f;
  armor.PhysArm = 2.0f;
  // Writes the result into the struct it is given: the resist goes from 1.0 to 1.0 - 0.6 = 0.4 and
  // the armor from 2 to 2 + 4 = 6.
  h.GetArmorWithEffects(armor);
  EXPECT_NEAR(armor.PhysicalResist, 0.4f, 1e-6f);
  EXPECT_FLOAT_EQ(armor.PhysArm, 6.0f);
  // A Pct bonus scales the given value: 80 x (1 - 0.3) = 56. Health has no buff here and comes
  // back as it went in.
  EXPECT_FLOAT_EQ(h.GetStatValueWithEffects(Stats::Movespeed, 80.0f), 56.0f);
  EXPECT_FLOAT_EQ(h.GetStatValueWithEffects(Stats::Health, 80.0f), 80.0f);

  // The two resist_up and hide_up stay on, so the speed returns to 80 because slow itself is gone,
  // not because the container was emptied.
  h.RemoveEffect("slow");
  EXPECT_FLOAT_EQ(h.GetStatValueWithEffects(Stats::Movespeed, 80.0f), 80.0f) << "rebuilt at every change";

  BotTemporaryEffectHandler& quick = *MakeEnemy("Quick").Handler;
  AttackInfo attack;
  attack.ApS = 1.0f;
  quick.GetAttackWithEffects(attack);
  EXPECT_FLOAT_EQ(attack.ApS, 1.0f) << "unregistered: unchanged";
  quick.AddEffect("haste");
  // The struct can be used again because the first call left it at 1.0; a single haste now makes
  // it 1.1.
  quick.GetAttackWithEffects(attack);
  EXPECT_FLOAT_EQ(attack.ApS, 1.1f);
}

TEST_F(TemporaryEffectsTest, AStunHoldsItsOwnEnemyOnlyUntilTheNextChangeWithoutIt) {
  Enemy dazed = MakeEnemy("Dazed");
  Enemy other = MakeEnemy("Other");
  other.Handler->AddEffect("haste");
  // The whole history of calls is kept for the comparison. Checking only the last state would miss
  // a needless repeat of SetStun(false).
  const std::vector<bool> otherStuns = other.Bot->Stuns;

  dazed.Handler->AddEffect("dazed");
  EXPECT_TRUE(dazed.Bot->Stunned());
  EXPECT_FALSE(other.Bot->Stunned());
  EXPECT_EQ(other.Bot->Stuns, otherStuns) << "another container's change leaves it alone";
  EXPECT_NEAR(other.Handler->Bonus(Stats::AttackSpeed).Pct, 0.1f, 1e-6f);

  // Each change looks at all buffs of the container, so adding a harmless one must not end the
  // stun.
  dazed.Handler->AddEffect("haste");
  EXPECT_TRUE(dazed.Bot->Stunned()) << "still among its buffs";
  // Haste is still active after this, so the stun ends because no stunning buff is left, not
  // because the list is empty.
  dazed.Handler->RemoveEffect("dazed");
  EXPECT_FALSE(dazed.Bot->Stunned());
}

TEST_F(TemporaryEffectsTest, AnEnemysPeriodTicksHarmAndHealThroughItsController) {
  Enemy enemy = MakeEnemy("Crab");
  // Needed only to get a container. The ticks below are pushed by hand and carry their own buff
  // and count: venom counts 2 although it was added once, and salve was not added at all.
  enemy.Handler->AddEffect("venom");
  const int32_t container = enemy.Handler->GetEffectContainerID();
  Events().PushEvent(PeriodBuffTick{container, 2, &Period("venom")});
  Events().PushEvent(PeriodBuffTick{container, 1, &Period("salve")});
  // Neither of these two may reach the enemy: one names a container next to its own, the other the
  // player's.
  Events().PushEvent(PeriodBuffTick{container + 1, 1, &Period("sting")});
  Events().PushEvent(PeriodBuffTick{1, 1, &Period("sting")});
  ASSERT_EQ(enemy.Bot->Hits.size(), 2u) << "only its own container's ticks";
  EXPECT_FLOAT_EQ(enemy.Bot->Hits[0], 30.0f) << "0.05 x 2 of 300";
  // Healing uses the same Damage call as harm, with the sign turned: salve's 5 arrives as -5.
  EXPECT_FLOAT_EQ(enemy.Bot->Hits[1], -5.0f) << "regeneration heals";
  // The handler passes its own transform as the attacker, since a tick carries none.
  EXPECT_EQ(enemy.Bot->Attackers[0], &enemy.Handler->GetTransform());

  enemy.Handler->Unregister();
  // The container id was valid a moment ago, but after Unregister the handler no longer answers to
  // it.
  Events().PushEvent(PeriodBuffTick{container, 2, &Period("venom")});
  EXPECT_EQ(enemy.Bot->Hits.size(), 2u);
}

TEST_F(TemporaryEffectsTest, BadContentIsLoggedAndTheOtherHandlersStillHear) {
  Enemy enemy = MakeEnemy("Crab");
  enemy.Handler->AddEffect("venom");
  // A copy, because the definition is shared with the other tests and must not keep the odd impact
  // type.
  PeriodBuff odd = Period("venom");
  odd.ImpactType = static_cast<ImpactType>(7);
  // Subscribed after the enemy's handler: it hears the same tick only if that handler returned.
  Events().SubscribeTo(BindEventHandler<&Heard::OnTick>(&heard));
  Events().PushEvent(PeriodBuffTick{enemy.Handler->GetEffectContainerID(), 1, &odd});
  EXPECT_TRUE(enemy.Bot->Hits.empty());
  EXPECT_EQ(heard.Ticks, 1);
  enemy.Handler->AddEffect("no_such_buff");
  const std::vector<std::string> errors = TakeErrors();
  // Has to stop the test on a mismatch, because the lines below index into the list.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "BotTemporaryEffectHandler: the buff \"venom\" has the impact type 7, neither Abs nor Pct");
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // prefix and leaves the rest of the message free. The full text is printed on failure.
  EXPECT_EQ(errors[1].rfind("BotTemporaryEffectHandler: the buff \"no_such_buff\" cannot be added", 0), 0u) << errors[1];
}

class PlayerTicksTest : public TemporaryEffectsTest {
 protected:
  PlayerTicksTest() {
    // Empty scenes are enough, because these tests need only the scene's name: GlobalMap2 is the
    // map, where poison does not kill, and Location_Lagoon is a place off it.
    world.RegisterScene("GlobalMap2", [](engine::World&) {});
    world.RegisterScene("Location_Lagoon", [](engine::World&) {});
    engine::GameObject& player = world.CreateObject("Player");
    // The tests change scenes after this point. Without it the player, and the handler the tests
    // point to, would not outlast a load.
    world.KeepAcrossSceneLoads(player);
    handler = &player.AddComponent<PlayerTemporaryEffectsHandler>();
    Step();
  }
  float Health() { return MemberOf<PlayerHealthModuleCmd>(Cmd())->GetHealth(); }
  float MaxHealth() { return MemberOf<PlayerHealthModuleCmd>(Cmd())->MaxHealthValue(); }
  // Reaches the value with the logic's own damage command, so both cores follow. The difference
  // may be negative and then heals: going from 0.5 to 50 deals -49.5.
  void SetHealth(float value) { MemberOf<PlayerDamageReceiveModuleCmd>(Cmd()).ProceedCrystalDamage(Health() - value, "test"); }
  void Load(const char* scene) {
    world.LoadScene(scene);
    Step();
  }
  // A tick as the buffs module's Tick command delivers it: the bridge holds the logic's events
  // until the command ends.
  void Tick(const char* buff, int32_t count) { Events().PushEvent(PeriodBuffTick{1, count, &Period(buff)}); }

  PlayerTemporaryEffectsHandler* handler = nullptr;
};

TEST_F(PlayerTicksTest, ThePlayersTicksGoThroughTheLogicNeverPastFullHealthAndNeverKillOnTheMap) {
  // Exactly one entry: the handler announced itself once, while the fixture was being set up.
  EXPECT_EQ(heard.Players, (std::vector<ITemporaryEffectHandler*>{handler}));
  const float max = MaxHealth();
  struct Case {
    const char* name;
    const char* scene;
    const char* buff;
    int32_t count;
    float before;
    float after;
  };
  // Only the maximum is read from the logic; the rest follows from the buffs. Sting takes 10, so
  // 14 becomes 4 off the map, while on the map 4 stops at 1 instead of falling to -6. At 0.5 the
  // floor of 1 must not lift the health either. Salve gives 5, so from 2 below the maximum it
  // stops at the maximum, and venom with a count of 2 takes 2 x 0.05 of it.
  const std::vector<Case> cases = {
      {"regeneration stops at full health", "Location_Lagoon", "salve", 1, max - 2.0f, max},
      {"a Pct tick of the maximum health", "Location_Lagoon", "venom", 2, max, max - 0.1f * max},
      {"poison off the map", "Location_Lagoon", "sting", 1, 14.0f, 4.0f},
      {"poison leaves 1 on the map", "GlobalMap2", "sting", 1, 4.0f, 1.0f},
      {"below 1 on the map poison takes nothing and heals nothing", "GlobalMap2", "sting", 1, 0.5f, 0.5f},
      {"healing on the map", "GlobalMap2", "salve", 1, 50.0f, 55.0f},
      {"regeneration on the map stops at full health", "GlobalMap2", "salve", 1, max - 1.0f, max},
  };
  // One player goes through all cases, so scene and health are set anew before each tick. A new
  // case may follow any other as long as its starting health is above 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.scene);
    SetHealth(c.before);
    Tick(c.buff, c.count);
    EXPECT_NEAR(Health(), c.after, 1e-4f);
  }
  EXPECT_TRUE(heard.Deaths.empty());
  EXPECT_TRUE(game.CoresAgree());
  // The streamed front() is evaluated only when the check fails, which is when the list has an
  // entry.
  EXPECT_TRUE(game.Failures().empty()) << game.Failures().front();
}

TEST_F(PlayerTicksTest, AKillingTickNamesItsBuffAndTheDeathEndsTheHandlersWork) {
  handler->AddEffect("haste");
  ASSERT_EQ(handler->GetActiveEffects().size(), 1u);
  AttackInfo attack;
  attack.PhysD = 7.0f;
  // Unlike an enemy's handler, the player's leaves the attack as it was and logs an error, even
  // with haste active.
  handler->GetAttackWithEffects(attack);
  EXPECT_EQ(attack.PhysD, 7.0f);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"effects are calculated inside player stats module"}));

  // Has to be off the map, since there a tick can kill: 4 - 10 ends at 0, not below.
  Load("Location_Lagoon");
  SetHealth(4.0f);
  Tick("sting", 1);
  EXPECT_EQ(Health(), 0.0f);
  // The cause of death is the id of the ticking buff with "_key" added.
  EXPECT_EQ(heard.Deaths, (std::vector<std::string>{"sting_key"}));
  // Reaching 0 health is not what this test relies on to end the handler: the death is registered
  // with its own command, and the handler is inactive after it.
  MemberOf<DeathModuleCmd>(Cmd()).RegisterDeath("sting_key", SharedVector3{});
  EXPECT_FALSE(handler->IsActive());

  const float health = Health();
  // Taken after the death and compared only with itself, so the test does not fix how many effects
  // remain, just that the tick and the add below change nothing.
  const std::size_t active = handler->GetActiveEffects().size();
  Tick("sting", 1);
  handler->AddEffect("slow");
  EXPECT_EQ(Health(), health);
  EXPECT_EQ(handler->GetActiveEffects().size(), active);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty()) << game.Failures().front();
}

}  // namespace
}  // namespace cairn
