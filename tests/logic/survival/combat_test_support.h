#pragma once
// A core for the combat tests: the game's modules over the items tests' records with player
// levels, an experience table and boosts, plus fakes of what is built elsewhere: the item
// abilities (every attack, experience and stat source, with values the test sets), the travel
// destination, the home's decorations and the recipes' unlocks. Events of health, death and experience are recorded.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/events/event_handler.h"
#include "core/logic/command_processor.h"
#include "core/random/shared_logic_random.h"
#include "logic/game_modules.h"
#include "logic/items/items_core.h"  // in tests/
#include "logic/survival/boost_test_defs.h"
#include "logic/survival/experience_module.h"
#include "logic/crafting/recipe_unlocks.h"
#include "logic/locations/travel_state.h"
#include "logic/survival/decor_abilities.h"
#include "logic/survival/player_attack_module.h"
#include "logic/survival/player_health_module.h"

namespace cairn::combat_test {

using namespace items_test;  // NOLINT: the items tests' helpers

// What the fakes answer; the tests change it between commands.
struct FakeValues {
  List<ByTagsModifier> ByEnemy;
  List<ByTagsModifier> ByWeapon;
  List<std::pair<int32_t, float>> Buffs;
  AbsPctModificator LifeSteal;
  float LifeStealOver = 0;
  AbsPctModificator Reverse;
  AbsPctModificator Experience;
  float MaxHealthBonus = 0;
  std::string Destination;
  bool RegenDecoration = false;
  int FullRegens = 0;
  bool NewRecipes = false;
};

class FakeHome;

class FakeValuesInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override;
};

// The item abilities of the attack (tags, buffs, life steal), and a stat source whose MaxHealth
// bonus the test sets.
class FakeAbilities final : public ISharedModule,
                            public IAttackByTagsSource,
                            public IAttackPotentialBuffSource,
                            public IHealthOnSentDamageModifierSource,
                            public IStatsModifierModule {
 public:
  CAIRN_MODULE(FakeAbilities, "Tests.Combat.FakeAbilities");
  using CairnInterfaces = di::Interfaces<IAttackByTagsSource, IAttackPotentialBuffSource,
                                         IHealthOnSentDamageModifierSource, IStatsModifierModule>;
  using CairnInject = di::Inject<FakeValues&>;
  explicit FakeAbilities(FakeValues& v) : v_(&v) {
    for (Stats stat : StatUtil::AllStats()) bonuses_.Add(stat, AbsPctModificator{});
  }
  const List<ByTagsModifier>& ModifiersByEnemy() const override { return v_->ByEnemy; }
  const List<ByTagsModifier>& ModifiersByWeapon() const override { return v_->ByWeapon; }
  const List<std::pair<int32_t, float>>& Buffs() const override { return v_->Buffs; }
  float OverModifier() const override { return v_->LifeStealOver; }
  AbsPctModificator Modifier() const override { return v_->LifeSteal; }
  const StatBonusMap& Bonuses() const override {
    bonuses_.At(Stats::MaxHealth).Abs = v_->MaxHealthBonus;
    return bonuses_;
  }
  FakeValues& Values() const { return *v_; }

 private:
  FakeValues* v_;
  mutable StatBonusMap bonuses_;
};

// The reflection and experience sources answer one Modifier each, so they are fakes of their own.
class FakeReverseSource final : public ISharedModule, public IReverseAttackSource {
 public:
  CAIRN_MODULE(FakeReverseSource, "Tests.Combat.FakeReverseSource");
  using CairnInterfaces = di::Interfaces<IReverseAttackSource>;
  using CairnInject = di::Inject<FakeValues&>;
  explicit FakeReverseSource(FakeValues& v) : v_(&v) {}
  AbsPctModificator Modifier() const override { return v_->Reverse; }

 private:
  FakeValues* v_;
};

class FakeExperienceSource final : public ISharedModule, public IPlayerExperienceModifier {
 public:
  CAIRN_MODULE(FakeExperienceSource, "Tests.Combat.FakeExperienceSource");
  using CairnInterfaces = di::Interfaces<IPlayerExperienceModifier>;
  using CairnInject = di::Inject<FakeValues&>;
  explicit FakeExperienceSource(FakeValues& v) : v_(&v) {}
  AbsPctModificator Modifier() const override { return v_->Experience; }

 private:
  FakeValues* v_;
};

// Where the player is, the home's decorations and the recipes' unlocks. Registered by the
// installer, after the game's modules, so it answers in their place.
class FakeHome final : public ITravelState, public IDecorAbilities, public IRecipeUnlocks {
 public:
  using CairnInterfaces = di::Interfaces<ITravelState, IDecorAbilities, IRecipeUnlocks>;
  using CairnInject = di::Inject<FakeValues&>;
  explicit FakeHome(FakeValues& v) : v_(&v) {}
  bool GetIsTravel() const override { return false; }
  std::string GetToTravel() const override { return v_->Destination; }
  void FullRegen() override { ++v_->FullRegens; }
  bool HasActiveEffect(int32_t effectType) const override {
    return v_->RegenDecoration && effectType == PlayerHealthModule::RegenerationHomeType;
  }
  bool HasNewRecipes(int32_t, int32_t) const override { return v_->NewRecipes; }
  bool HasNewFactories(int32_t, int32_t) const override { return false; }

 private:
  FakeValues* v_;
};

inline void FakeValuesInstaller::InstallServices(di::ServiceCollection& services) {
  services.AddSingleton<FakeValues>();
  di::AddSingletonWithInterfaces<FakeHome>(services);
}

inline const CodeLibrary& CombatLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib = MakeLibrary();
    GameModules(lib)
        .Add<FakeAbilities>()
        .Add<FakeReverseSource>()
        .Add<FakeExperienceSource>()
        .AddServiceInstaller<FakeValuesInstaller>();
    return lib;
  }();
  return library;
}

inline std::string ExperienceRow(int lvl, int xp) {
  return "{\"lvl\":" + std::to_string(lvl) + ",\"xpAbs\":" + std::to_string(xp) + "}";
}

// Levels 1 to 3 at 0, 100 and 250 experience unless another table is given; maximum health
// 100, 120 and 150; the boosts of the boost tests.
inline std::shared_ptr<Definitions> CombatDefs(const std::string& experience = ExperienceRow(1, 0) + "," +
                                                                               ExperienceRow(2, 100) + "," +
                                                                               ExperienceRow(3, 250)) {
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  std::string doc = Document(PlayerLevelRecord(1, 100, 50) + "," + PlayerLevelRecord(2, 120, 60) + "," +
                             PlayerLevelRecord(3, 150, 70));
  doc.pop_back();
  doc += ",{\"TypeName\":\"CommonModules.ExperienceDef\",\"Data\":[" + experience +
         "]},{\"TypeName\":\"CommonModules.ExpBoostItem\",\"Data\":[" + BoostItem("boost30", 30, "2") + "]}]";
  return std::make_shared<Definitions>(Definitions::FromDocument(doc, catalogue, 1));
}

// The events of health, death and experience by name, with their values.
class CombatRecorder {
 public:
  explicit CombatRecorder(EventManager& events) {
    events.SubscribeTo(BindEventHandler<&CombatRecorder::OnHealth>(this));
    events.SubscribeTo(BindEventHandler<&CombatRecorder::OnHeal>(this));
    events.SubscribeTo(BindEventHandler<&CombatRecorder::OnDie>(this));
    events.SubscribeTo(BindEventHandler<&CombatRecorder::OnReset>(this));
    events.SubscribeTo(BindEventHandler<&CombatRecorder::OnReceive>(this));
    events.SubscribeTo(BindEventHandler<&CombatRecorder::OnXp>(this));
    events.SubscribeTo(BindEventHandler<&CombatRecorder::OnLevel>(this));
    events.SubscribeTo(BindEventHandler<&CombatRecorder::OnLevelSeen>(this));
  }
  const Lifetime& GetLifetime() const { return lifetime_; }

  std::vector<std::string> Names;
  std::vector<PlayerStatsHealthChangedEvent> HealthChanges;

 private:
  static std::string Num(float v) {
    const float r = std::round(v * 1000.0f) / 1000.0f;
    std::string s = std::to_string(r);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  void OnHealth(const PlayerStatsHealthChangedEvent& e) {
    HealthChanges.push_back(e);
    Names.push_back("Health " + Num(e.OldNormalizedHealth) + " " + Num(e.NormalizedHealth));
  }
  void OnHeal(const PlayerHealEvent& e) { Names.push_back("Heal " + Num(e.Value)); }
  void OnDie(const PlayerStatsDieEvent& e) { Names.push_back("Die " + e.DeathCauseLocKey); }
  void OnReset(const ResetPlayerStatsEvent&) { Names.push_back("Reset"); }
  void OnReceive(const PlayerDamageReceiveEvent& e) { Names.push_back(std::string("Receive") + (e.IsBuff ? " buff" : "")); }
  void OnXp(const XPUpdateEvent& e) { Names.push_back("XP " + std::to_string(e.Count) + (e.IsMaxLvl ? " max" : "")); }
  void OnLevel(const LevelUpEvent& e) { Names.push_back("LevelUp " + std::to_string(e.Level)); }
  void OnLevelSeen(const LevelUpModuleUpdateEvent&) { Names.push_back("LevelUpModuleUpdate"); }

  Lifetime lifetime_;
};

struct CombatCore {
  explicit CombatCore(std::shared_ptr<Definitions> defs = CombatDefs()) : c(CombatLibrary(), std::move(defs)) {
    recorder = std::make_unique<CombatRecorder>(c.Events());
  }

  template <class TRet = TVoid, class... A>
  CommandResult<TRet> Run(std::string_view module, std::string_view method, const A&... args) {
    return c.Run<TRet>(module, method, args...);
  }
  void Ok(CommandResultCode code) const { ASSERT_EQ(code, CommandResultCode::Success); }

  PlayerHealthModule& Health() const { return *c.Get<PlayerHealthModule>(); }
  ExperienceModule& Xp() const { return *c.Get<ExperienceModule>(); }
  PlayerAttackModule& Attack() const { return *c.Get<PlayerAttackModule>(); }
  FakeValues& Values() const { return *c.Get<FakeValues>(); }
  const DamageRandomObject& Streaks() const {
    return static_cast<PlayerAttackModuleState&>(Attack().ModuleState()).DamageRandomStatObject;
  }
  std::vector<std::string> TakeEvents() { return std::exchange(recorder->Names, {}); }

  // Draws the last command took from the logic random generator (-1 when none matches).
  int DrawsOfLastCommand() const {
    SharedLogicRandom& used = *c.Get<SharedLogicRandom>();
    const double next = used.NextDouble();
    SharedLogicRandom fresh;
    fresh.ResetBySeed(SeedOfTime(c.time));
    for (int k = 0; k < 1000; ++k)
      if (fresh.NextDouble() == next) return k;
    return -1;
  }

  ItemsCore c;
  std::unique_ptr<CombatRecorder> recorder;
};

inline Damage Hit(float physical, float poison = 0, const char* source = "wolf_key") {
  Damage d;
  d.PhysicalDamage = physical;
  d.PoisonDamage = poison;
  d.Source = source;
  return d;
}

}  // namespace cairn::combat_test
