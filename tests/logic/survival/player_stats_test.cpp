// The player stats: defaults by level and by stat, the summed bonuses of every source, the
// routing of temporary stats to their owners, and the armour and attack records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "logic/game_modules.h"
#include "logic/items/equipment_module.h"
#include "logic/items/items_core.h"  // the items tests' core, in tests/
#include "core/events/event_handler.h"
#include "logic/items/player_inventory_module.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/player_stats.h"
#include "tests/logic/items/items_test_defs.h"
#include "tests/support/logic/survival_records.h"

namespace cairn::items_test {
namespace {

using Names = std::vector<std::string>;

// Shared record of calls: FakeHolder appends a line for each ChangeStat and Reset, and a test
// reads the lines back through StatsCore::Log().
struct StatsLog {
  std::vector<std::string> Calls;
};

// Registers the log as a singleton, so the instance injected into FakeHolder is the one a test
// resolves. A library that adds FakeHolder needs this installer too.
class StatsLogInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override { services.AddSingleton<StatsLog>(); }
};

// A bonus source with one bonus on Accuracy and zeros elsewhere.
template <int I>
class FakeBonusSource final : public ISharedModule, public IStatsModifierModule {
 public:
  // The name depends on I, so the two instantiations register as two distinct modules.
  CAIRN_MODULE(FakeBonusSource, I == 0 ? "Tests.Stats.FakeBonusA" : "Tests.Stats.FakeBonusB");
  using CairnInterfaces = di::Interfaces<IStatsModifierModule>;
  using CairnInject = di::Inject<>;
  // Every stat gets a zero entry first, so At() finds Accuracy already present. Together the two
  // sources give Accuracy Abs 10 - 5 = 5 and Pct 0.5 + 0.1 = 0.6.
  FakeBonusSource() {
    for (Stats stat : StatUtil::AllStats()) bonuses_.Add(stat, AbsPctModificator{});
    bonuses_.At(Stats::Accuracy) = I == 0 ? AbsPctModificator{10, 0.5f} : AbsPctModificator{-5, 0.1f};
  }
  const StatBonusMap& Bonuses() const override { return bonuses_; }

 private:
  StatBonusMap bonuses_;
};

// Owners of temporary stats besides the game's own: a health owner in the first, a second owner
// of stamina in the others.
template <int I>
class FakeHolder final : public ISharedModule, public ITemporaryStatHolder {
 public:
  CAIRN_MODULE(FakeHolder, I == 0   ? "Tests.Stats.FakeHealth"
                           : I == 1 ? "Tests.Stats.FakeStamina"
                                    : "Tests.Stats.FakeSecondStamina");
  using CairnInterfaces = di::Interfaces<ITemporaryStatHolder>;
  using CairnInject = di::Inject<StatsLog&>;
  // Keeps a plain pointer to the log, which it does not own. Instances 1 and 2 both claim Stamina,
  // the clash that the duplicate owners test relies on.
  explicit FakeHolder(StatsLog& log) : log_(&log) {
    if (I == 0) {
      stats_ = {Stats::Health};
    } else {
      stats_ = {Stats::Stamina};
    }
  }
  const List<Stats>& StatTypes() const override { return stats_; }
  float Value(Stats stat) const override { return stat == Stats::Stamina ? 42.0f : 7.0f; }
  void ChangeStat(Stats stat, float amount) override {
    // The cast drops the fraction towards zero: -3.0 is logged as -3, and 2.7 would be logged as
    // 2.
    log_->Calls.push_back("change " + std::string(*EnumName(stat)) + " " + std::to_string(static_cast<int>(amount)));
  }
  void Reset() override { log_->Calls.push_back(I == 0 ? "reset health" : "reset stamina"); }

 private:
  StatsLog* log_;
  List<Stats> stats_;
};

// Built once, on first use, and shared by the tests, so it must stay unchanged. Per-test state
// belongs in StatsCore, which builds its own core over this library.
const CodeLibrary& StatsLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib = MakeLibrary();
    GameModules(lib)
        .Add<FakeBonusSource<0>>()
        .Add<FakeBonusSource<1>>()
        .AddServiceInstaller<StatsLogInstaller>();
    return lib;
  }();
  return library;
}

// std::to_string writes six decimals, so 80 becomes 80.000000, which still reads as a JSON number.
std::string Config(const std::string& stat, float value) {
  return "{\"statType\":" + Quoted(stat) + ",\"default\":" + std::to_string(value) + "}";
}
std::string Level(int lvl, int health, int stamina) { return PlayerLevelRecord(lvl, health, stamina); }

// Experience thresholds of levels 1 to 9, a hundred apart.
std::string ExperienceTable() {
  std::string rows;
  // The comma goes before each row but the first, so the list has no trailing one. The thresholds
  // run from 0 at level 1 to 800 at level 9.
  for (int lvl = 1; lvl <= 9; ++lvl)
    rows += (lvl == 1 ? "" : ",") + std::string("{\"lvl\":") + std::to_string(lvl) + ",\"xpAbs\":" +
            std::to_string((lvl - 1) * 100) + "}";
  return rows;
}

// The defaults of the armour record's stats: physical defence 1, the others 0.
std::string ArmourConfigs() {
  std::string configs = Config("PhysicalDefence", 1) + ",";
  for (const char* stat : {"ElementalDefence", "PierceDefence", "PoisonDefence", "BleedingDefence", "Evasion",
                           "CritDamageDefence", "PhysicalResist", "ElementalResist", "PierceResist", "PoisonResist",
                           "BleedingResist"})
    configs += Config(stat, 0) + ",";
  // The text ends with a comma, so a caller must append at least one more config, as the default
  // argument of StatsDefs does with Accuracy.
  return configs;
}

// The items tests' records with stat defaults and three levels, the last one in the document
// being level 2.
std::shared_ptr<Definitions> StatsDefs(const std::string& levels = Level(1, 100, 50) + "," + Level(3, 130, 70) +
                                                                   "," + Level(2, 120, 60),
                                       const std::string& configs = ArmourConfigs() + Config("Accuracy", 100) + "," +
                                                                    Config("Movespeed", 80)) {
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  std::string document = Document("");
  // Takes off the bracket that closes the document's array, so that three more entries can follow;
  // the last piece appended closes it again. This needs the bracket to be the very last character
  // and at least one entry before it, since the added text starts with a comma.
  document.pop_back();
  document += ",{\"TypeName\":\"CommonModules.CharacterStatsConfig\",\"Data\":[" + configs +
              "]},{\"TypeName\":\"CommonModules.PlayerStatsDef\",\"Data\":[" + levels +
              "]},{\"TypeName\":\"CommonModules.ExperienceDef\",\"Data\":[" + ExperienceTable() + "]}]";
  return std::make_shared<Definitions>(Definitions::FromDocument(document, catalogue, 1));
}

struct StatsCore {
  ItemsCore c{StatsLibrary(), StatsDefs()};
  // Inside this struct the name Stats means this method and hides the enum.
  PlayerStatModule& Stats() const { return *c.Get<PlayerStatModule>(); }
  StatsLog& Log() const { return *c.Get<StatsLog>(); }
  // Experience only grows: levels are reached in ascending order.
  void SetLevel(int32_t level) {
    auto& xp = *c.Get<ExperienceModule>();
    // The command adds experience to what is there, so just the difference is sent: going from
    // level 3 (200) to level 9 (800) adds 600.
    const auto missing = static_cast<int32_t>(static_cast<float>(xp.XpForLevel(level)) - xp.GetXP());
    // At or past the threshold no command is sent, so asking for the current level again is
    // harmless, while asking for a lower one fails the level check below.
    if (missing > 0) {
      // A failed ASSERT returns from SetLevel alone; the calling test carries on.
      ASSERT_EQ(c.Run("CommonModules.ExperienceModule", "AddExp", missing, ExperienceModule::XPReason::Kill).ResultCode,
                CommandResultCode::Success);
    }
    ASSERT_EQ(xp.GetLvl(), level);
  }
};

TEST(PlayerStats, DefaultsComeFromTheLevelRecordOrTheStatsConfig) {
  StatsCore s;
  const auto& defaults = *s.c.Get<DefaultStatsModule>();
  struct Case {
    int32_t Level;
    cairn::Stats Stat;
    float Default;
  };
  // One core serves all rows, so they must stay in ascending order of level; a level 1 row after
  // the level 9 ones would fail in SetLevel.
  const Case cases[] = {
      {1, Stats::MaxHealth, 100}, {1, Stats::Accuracy, 100}, {2, Stats::MaxHealth, 120}, {3, Stats::MaxStamina, 70},
      // A level above every record takes the document's last record, which is not the highest.
      {9, Stats::MaxHealth, 120}, {9, Stats::Movespeed, 80},
  };
  for (const Case& k : cases) {
    s.SetLevel(k.Level);
    EXPECT_EQ(defaults.GetDefaultValue(k.Stat), k.Default) << "level " << k.Level << " " << *EnumName(k.Stat);
  }
  // Relies on CritChance being absent from the default configs; CritDamageDefence, which is there,
  // is another stat.
  EXPECT_ANY_THROW(defaults.GetDefaultValue(Stats::CritChance)) << "no config for the stat";
}

TEST(PlayerStats, AComputedStatAddsEverySourcesBonusInSinglePrecision) {
  StatsCore s;
  const AbsPctModificator total = s.c.Get<StatBonusModule>()->GetTotalBonus(Stats::Accuracy);
  EXPECT_EQ(total.Abs, 5.0f);
  // The comparison is exact, so the expected value is built by the same float additions in the
  // same order.
  EXPECT_EQ(total.Pct, 0.0f + 0.5f + 0.1f);
  const float pct = 0.0f + 0.5f + 0.1f;
  // The percentage applies to the default alone and the absolute bonus is added afterwards: 100 +
  // 100 x 0.6 = 160, then + 5 = 165. Scaling the sum instead would give 105 x 1.6 = 168.
  EXPECT_EQ(s.Stats().GetStatValue(Stats::Accuracy), 5.0f + (100.0f + 100.0f * pct));
  EXPECT_FLOAT_EQ(s.Stats().GetStatValue(Stats::Accuracy), 165.0f);
  EXPECT_EQ(s.Stats().NormalizedSpeed(), 1.0f);
  s.SetLevel(3);
  EXPECT_EQ(s.Stats().GetStatValue(Stats::MaxStamina), 70.0f);
  // The owners' amounts: each level-up refills health and stamina to the new level's maxima.
  EXPECT_EQ(s.Stats().GetStatValue(Stats::Stamina), 70.0f);
  EXPECT_EQ(s.Stats().GetStatValue(Stats::Thirst), 100.0f);
  EXPECT_EQ(s.Stats().GetStatValue(Stats::Health), 130.0f);
}

TEST(PlayerStats, EquippedArmourShowsInTheStatsAndTheArmourRecord) {
  StatsCore s;
  s.c.Inventory().SetAt(0, "plate", 1, 1, 60);
  ASSERT_EQ(s.c.Run("CommonModules.EquipmentModule", "EquipArmor", 0, 0, EquipType::Plate).ResultCode,
            CommandResultCode::Success);
  // The plate adds 12 to the configured default of 1, with no percentage, which makes the 13
  // expected in the armour record below.
  EXPECT_EQ(s.Stats().GetStatValue(Stats::PhysicalDefence), 12.0f + (1.0f + 1.0f * 0.0f));
  const ArmorInfo armor = s.Stats().GetPlayerArmorInfo();
  EXPECT_EQ(armor.PhysArm, 13.0f);
  EXPECT_FALSE(armor.Tags.has_value());
}

TEST(PlayerStats, OnlyTemporaryStatsChangeAndResetGoesToEveryEntry) {
  StatsCore s;
  auto& temporary = *s.c.Get<TemporaryStatsResolver>();
  // The refusal does not show in the result code: the command succeeds and just writes an error,
  // so the log has to be searched.
  ASSERT_EQ(s.c.Run("CommonModules.TemporaryStatsResolver", "ChangeTemporaryStat", Stats::Movespeed, 5.0f).ResultCode,
            CommandResultCode::Success);
  EXPECT_NE(std::find(s.c.Log->begin(), s.c.Log->end(), "Error try to change no temporary stat Movespeed"),
            s.c.Log->end());
  ASSERT_EQ(s.c.Run("CommonModules.TemporaryStatsResolver", "ChangeTemporaryStat", Stats::Health, -3.0f).ResultCode,
            CommandResultCode::Success);
  EXPECT_EQ(temporary.GetTemporaryStatValue(Stats::Health), 97.0f) << "the health module owns it";
  ASSERT_EQ(s.c.Run("CommonModules.TemporaryStatsResolver", "ChangeTemporaryStat", Stats::Hunger, -30.0f).ResultCode,
            CommandResultCode::Success);
  EXPECT_EQ(temporary.GetTemporaryStatValue(Stats::Hunger), 70.0f);
  s.Log().Calls.clear();
  // Hunger and thirst (reset twice, once per stat), stamina and health.
  int resets = 0;
  // The handler is bound to this local object, which in turn points at the local count, so both
  // must outlive the events raised below.
  struct Counter {
    int* Count;
    Lifetime L;
    const Lifetime& GetLifetime() const { return L; }
    void On(const ResetPlayerStatsEvent&) { ++*Count; }
  } counter{&resets, {}};
  // Subscribed after the commands above, so the count covers ResetAll alone.
  s.c.Events().SubscribeTo(BindEventHandler<&Counter::On>(&counter));
  temporary.ResetAll();
  EXPECT_EQ(resets, 4);
  EXPECT_TRUE(s.Log().Calls.empty());
  EXPECT_EQ(temporary.GetTemporaryStatValue(Stats::Hunger), 100.0f);
  // Back from 97 to the maximum in the level 1 record.
  EXPECT_EQ(temporary.GetTemporaryStatValue(Stats::Health), 100.0f);
}

TEST(PlayerStats, TheAttackRecordCarriesTheRawBonusesOfTheAttackStats) {
  StatsCore s;
  AttackInfo sword = s.c.Core->Get<EquipmentModule>()->GetDefaultWeapon()->GetAttackInfo();
  const AttackInfo attack = s.Stats().GetPlayerAttackStatsWithRawModifiers(sword);
  ASSERT_TRUE(attack.StatsModifiers.has_value());
  // The count and the list of absent stats pin the set from both sides: a stat newly carried by
  // the record breaks the count even if the list does not name it.
  EXPECT_EQ(attack.StatsModifiers->Count(), 21);
  for (Stats stat : {Stats::Health, Stats::Evasion, Stats::PhysicalDefence, Stats::ElementalDefence,
                     Stats::PierceDefence, Stats::PoisonDefence, Stats::BleedingDefence, Stats::Movespeed,
                     Stats::MaxHealth, Stats::CorpseTimeSpan, Stats::MaxHunger, Stats::MaxThirst, Stats::None})
    EXPECT_FALSE(attack.StatsModifiers->ContainsKey(stat)) << *EnumName(stat);
  // The sources' sum 10 - 5; the finished stat value would be 165.
  EXPECT_EQ(attack.StatsModifiers->At(Stats::Accuracy).Abs, 5.0f) << "the raw sum, not the stat's value";
  EXPECT_EQ(attack.PhysD, sword.PhysD) << "the weapon's own numbers stay";
}

TEST(PlayerStats, DuplicateRecordsOrOwnersFailTheConstruction) {
  // The core and the module are both built inside the block, so a throw from either one passes.
  // The two records share level 1 and differ in health.
  EXPECT_ANY_THROW({
    ItemsCore c(StatsLibrary(), StatsDefs(Level(1, 100, 50) + "," + Level(1, 110, 50)));
    c.Get<DefaultStatsModule>();
  });
  // The levels are valid here, which leaves the repeated Accuracy config as the duplicate under
  // test.
  EXPECT_ANY_THROW({
    ItemsCore c(StatsLibrary(), StatsDefs(Level(1, 100, 50), Config("Accuracy", 1) + "," + Config("Accuracy", 2)));
    c.Get<DefaultStatsModule>();
  });
  // The installer matters here: FakeHolder's constructor needs the log, and without it the
  // construction could fail for that reason and hide whether two owners of Stamina are refused.
  static const CodeLibrary twoOwners = [] {
    CodeLibrary lib = MakeLibrary();
    GameModules(lib).Add<FakeHolder<1>>().Add<FakeHolder<2>>().AddServiceInstaller<StatsLogInstaller>();
    return lib;
  }();
  // Uses the default definitions, with which the other tests build their cores, so the failure
  // points to the owners and not to the records.
  EXPECT_ANY_THROW({
    ItemsCore c(twoOwners, StatsDefs());
    c.Get<TemporaryStatsResolver>();
  });
}

}  // namespace
}  // namespace cairn::items_test
