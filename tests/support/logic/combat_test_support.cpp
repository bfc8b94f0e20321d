/*
 * Runs the combat modules with their outside influences under the test's control. The fakes read
 * one shared FakeValues, so a change to it shows at their next call. CombatLibrary adds the fakes
 * to the library, CombatDefs supplies the levels and one boost, and CombatCore joins both and
 * attaches a CombatRecorder. The recorder turns events into short lines, so a test can compare
 * what happened and in which order.
 */
#include "tests/logic/survival/combat_test_support.h"

#include <cmath>

#include "core/defs/definition_catalogue.h"
#include "core/di/service_collection_extensions.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "core/random/shared_logic_random.h"
#include "logic/crafting/recipe_unlocks.h"
#include "logic/locations/travel_state.h"
#include "logic/survival/boost_test_defs.h"
#include "logic/survival/damage_events.h"
#include "logic/survival/decor_abilities.h"
#include "tests/logic/items/items_test_defs.h"

namespace cairn::combat_test {
namespace {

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
  // Every stat gets an entry up front, so the map is complete for its readers and Bonuses can
  // reach MaxHealth with At. The values object is only pointed to and has to outlive the module.
  explicit FakeAbilities(FakeValues& v) : v_(&v) {
    for (Stats stat : StatUtil::AllStats()) bonuses_.Add(stat, AbsPctModificator{});
  }
  const List<ByTagsModifier>& ModifiersByEnemy() const override { return v_->ByEnemy; }
  const List<ByTagsModifier>& ModifiersByWeapon() const override { return v_->ByWeapon; }
  const List<std::pair<int32_t, float>>& Buffs() const override { return v_->Buffs; }
  float OverModifier() const override { return v_->LifeStealOver; }
  AbsPctModificator Modifier() const override { return v_->LifeSteal; }
  const StatBonusMap& Bonuses() const override {
    // The test's bonus is copied in on each call. A caller that keeps the returned reference sees
    // a later change only after Bonuses is called again.
    bonuses_.At(Stats::MaxHealth).Abs = v_->MaxHealthBonus;
    return bonuses_;
  }
  // Gives a test that holds this module the same values object the other fakes read.
  FakeValues& Values() const { return *v_; }

 private:
  FakeValues* v_;
  // Mutable because Bonuses is const and still refreshes the MaxHealth entry.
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
  // The player is never travelling here, even when the test has set a destination.
  bool GetIsTravel() const override { return false; }
  std::string GetToTravel() const override { return v_->Destination; }
  // Only counts the call, so a test can tell how often a full regeneration was asked for.
  void FullRegen() override { ++v_->FullRegens; }
  bool HasActiveEffect(int32_t effectType) const override {
    // Both parts are needed: with the decoration set, any other effect type still answers false.
    return v_->RegenDecoration && effectType == PlayerHealthModule::RegenerationHomeType;
  }
  bool HasNewRecipes(int32_t, int32_t) const override { return v_->NewRecipes; }
  bool HasNewFactories(int32_t, int32_t) const override { return false; }

 private:
  FakeValues* v_;
};

class FakeValuesInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override {
    // A singleton, because the fakes and the test have to share one object. With separate copies
    // the test's changes would not reach the modules.
    services.AddSingleton<FakeValues>();
    di::AddSingletonWithInterfaces<FakeHome>(services);
  }
};

}  // namespace

const CodeLibrary& CombatLibrary() {
  // Built on the first call and then shared by every test in the process, so what a single test
  // changes belongs in FakeValues and not here.
  static const CodeLibrary library = [] {
    CodeLibrary lib = MakeLibrary();
    // Stateless modules: no state formats to install.
    lib.AddModule<FakeAbilities>()
        .AddModule<FakeReverseSource>()
        .AddModule<FakeExperienceSource>()
        .AddServiceInstaller<FakeValuesInstaller>();
    return lib;
  }();
  return library;
}

std::string ExperienceRow(int lvl, int xp) {
  return "{\"lvl\":" + std::to_string(lvl) + ",\"xpAbs\":" + std::to_string(xp) + "}";
}

// The experience text goes between the array brackets as it stands: rows from ExperienceRow joined
// by commas, or an empty string for no rows. The player levels are fixed at 1 to 3, and the only
// boost lasts 30 minutes with factor 2.
std::shared_ptr<Definitions> CombatDefs(const std::string& experience) {
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  std::string doc = Document(PlayerLevelRecord(1, 100, 50) + "," + PlayerLevelRecord(2, 120, 60) + "," +
                             PlayerLevelRecord(3, 150, 70));
  // Removes the outer closing bracket, which the added text puts back at its end.
  doc.pop_back();
  doc += ",{\"TypeName\":\"CommonModules.ExperienceDef\",\"Data\":[" + experience +
         "]},{\"TypeName\":\"CommonModules.ExpBoostItem\",\"Data\":[" + BoostItem("boost30", 30, "2") + "]}]";
  return std::make_shared<Definitions>(Definitions::FromDocument(doc, catalogue, 1));
}

// Nothing is recorded before this point. Each handler appends to Names, so that list keeps the
// order in which different kinds of events arrived.
CombatRecorder::CombatRecorder(EventManager& events) {
  events.SubscribeTo(BindEventHandler<&CombatRecorder::OnHealth>(this));
  events.SubscribeTo(BindEventHandler<&CombatRecorder::OnHeal>(this));
  events.SubscribeTo(BindEventHandler<&CombatRecorder::OnDie>(this));
  events.SubscribeTo(BindEventHandler<&CombatRecorder::OnReset>(this));
  events.SubscribeTo(BindEventHandler<&CombatRecorder::OnReceive>(this));
  events.SubscribeTo(BindEventHandler<&CombatRecorder::OnXp>(this));
  events.SubscribeTo(BindEventHandler<&CombatRecorder::OnLevel>(this));
  events.SubscribeTo(BindEventHandler<&CombatRecorder::OnLevelSeen>(this));
}

// Rounds to thousandths and drops the zeros at the end, so expected lines stay short and small
// float errors do not show. 0.5 is first "0.500000" and ends as "0.5"; a third gives "0.333".
std::string CombatRecorder::Num(float v) {
  const float r = std::round(v * 1000.0f) / 1000.0f;
  std::string s = std::to_string(r);
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The zeros stop at the point, so 100 goes from "100.000000" to "100." and then to "100",
  // keeping its own zeros.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

void CombatRecorder::OnHealth(const PlayerStatsHealthChangedEvent& e) {
  // The whole event is kept as well, for tests that need the values before rounding.
  HealthChanges.push_back(e);
  Names.push_back("Health " + Num(e.OldNormalizedHealth) + " " + Num(e.NormalizedHealth));

}
void CombatRecorder::OnHeal(const PlayerHealEvent& e) { Names.push_back("Heal " + Num(e.Value)); }
void CombatRecorder::OnDie(const PlayerStatsDieEvent& e) { Names.push_back("Die " + e.DeathCauseLocKey); }
void CombatRecorder::OnReset(const ResetPlayerStatsEvent&) { Names.push_back("Reset"); }
void CombatRecorder::OnReceive(const PlayerDamageReceiveEvent& e) { Names.push_back(std::string("Receive") + (e.IsBuff ? " buff" : "")); }
void CombatRecorder::OnXp(const XPUpdateEvent& e) { Names.push_back("XP " + std::to_string(e.Count) + (e.IsMaxLvl ? " max" : "")); }
void CombatRecorder::OnLevel(const LevelUpEvent& e) { Names.push_back("LevelUp " + std::to_string(e.Level)); }
void CombatRecorder::OnLevelSeen(const LevelUpModuleUpdateEvent&) { Names.push_back("LevelUpModuleUpdate"); }

CombatCore::CombatCore(std::shared_ptr<Definitions> defs) : c(CombatLibrary(), std::move(defs)) {
  // Made after the core, so events raised while the core is being built are not in the list.
  recorder = std::make_unique<CombatRecorder>(c.Events());
}

// Finds how many random numbers the last command used by replaying its seed. After a command that
// drew two, the next number is the third of the sequence, and the fresh source gives the same one
// at k = 2.
int CombatCore::DrawsOfLastCommand() const {
  SharedLogicRandom& used = *c.Get<SharedLogicRandom>();
  // This draw moves the live source on, so a second call without a new command in between answers
  // one more.
  const double next = used.NextDouble();
  SharedLogicRandom fresh;
  // The seed comes from the core's current time, so ask before the time is changed. After another
  // seed the sequences differ and the count means nothing.
  fresh.ResetBySeed(SeedOfTime(c.time));
  for (int k = 0; k < 1000; ++k)
    if (fresh.NextDouble() == next) return k;
  // No match within 1000 draws, which suggests that the source was not seeded from this time.
  return -1;
}

}  // namespace cairn::combat_test
