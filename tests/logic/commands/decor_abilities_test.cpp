// The decor abilities of the home base: the data strings of each kind, the load's refusals, and
// the set the placed decor gives with the modifiers summed from it, played through the facade on
// the double executor.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "building_core.h"
#include "core/events/event_handler.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/decor_abilities_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/game_library.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/survival/decor_abilities_module.h"
#include "logic/survival/energy_module.h"
#include "logic/survival/player_health_module.h"

namespace cairn::building_test {
namespace {

// The region in which the tests build and remove pieces, taken from the controller's constant so
// that both use the same id.
const std::string Home(BuildModuleStateController::StartRegionId);

// Wraps a value twice, because the fields are JSON strings whose content is JSON again: lamp
// becomes "\"lamp\"".
std::string Text(const std::string& s) { return "\"\\\"" + s + "\\\"\""; }

// The text in buffs goes inside a quoted field, so its own quotes must already be escaped, as in
// the raw strings passed below. The other fields are the same for each piece, which leaves the
// abilities as the only difference.
std::string Decor(const std::string& id, const std::string& buffs) {
  return "{\"id\":" + Text(id) +
         ",\"resources\":\"{}\",\"rarity\":\"0\",\"stackSize\":\"5\",\"playerLvl\":\"0\",\"size\":\"1\","
         "\"upgradeItem\":\"\\\"\\\"\",\"buildMode\":\"2\",\"upgradeItemPrice\":\"[]\",\"subAnchors\":\"{}\","
         "\"rotationVariants\":\"[0]\",\"buildingAnchorTypes\":\"[0]\",\"subAnchorTypes\":\"[]\","
         "\"parentContainerLvl\":\"0\",\"prefabName\":\"\\\"m\\\"\",\"needRepair\":\"false\",\"level\":\"1\","
         "\"ignoreTypeOwnLimit\":\"false\",\"overrideSelectorColor\":\"\\\"\\\"\",\"ownLimitByLevelTrasholds\":\"{}\","
         "\"specialBuffs\":\"" +
         buffs + "\"}";
}

// Both data and crowdingOut need escaped quotes too, and the default is the text null, for an
// ability that crowds out nothing. The kind is a plain number so that it reaches the loader as it
// would from a real document.
std::string Ability(const std::string& id, int kind, const std::string& data, const std::string& crowdingOut = "null") {
  return "{\"id\":" + Text(id) + ",\"effectType\":\"" + std::to_string(kind) + "\",\"data\":\"" + data +
         "\",\"overrideIcon\":\"\\\"\\\"\",\"substrateIcon\":\"\\\"\\\"\",\"disableIcon\":\"false\","
         "\"vfxid\":\"\\\"\\\"\",\"crowdingOut\":\"" +
         crowdingOut + "\"}";
}

// energy (+5), regen, hunger (-1, 30), box_a (+2), box_b (+3), strong crowds out weak.
std::string DecorDocument(const std::string& extraDecor = "", const std::string& extraAbility = "") {
  // The pieces are paired with the cases: two lamps give one and the same ability, the bed gives
  // two, the shelf gives two for one furniture kind spelled in different case, and the statues are
  // rivals. An extra record is appended last and left out when its text is empty.
  std::vector<std::string> decor = {Decor("lamp", R"([\"energy\"])"),         Decor("second_lamp", R"([\"energy\"])"),
                                    Decor("bed", R"([\"regen\",\"hunger\"])"), Decor("shelf", R"([\"box_a\",\"box_b\"])"),
                                    Decor("weak_statue", R"([\"weak\"])"),    Decor("strong_statue", R"([\"strong\"])")};
  std::vector<std::string> abilities = {
      Ability("energy", 3, R"([\"5\"])"),          Ability("regen", 0, R"([\"2.5\",\"3\"])"),
      Ability("hunger", 1, R"([\"-1\",\"30\"])"),  Ability("box_a", 2, R"([\"Box\",\"2\"])"),
      Ability("box_b", 2, R"([\"BOX\",\"3\"])"),   Ability("weak", 3, R"([\"1\"])"),
      Ability("strong", 3, R"([\"10\"])", R"([\"weak\"])")};
  if (!extraDecor.empty()) decor.push_back(extraDecor);
  if (!extraAbility.empty()) abilities.push_back(extraAbility);
  std::string doc = BuildingDocument();
  doc.pop_back();
  return doc + "," + crafting_test::Coll("DecorDef", decor) + "," + crafting_test::Coll("DecorAbilitiesDef", abilities) + "]";
}

// Parsed once and shared by every DecorGame, so no test may change it. It is not checked here; the
// definitions test does that for this very document.
std::shared_ptr<Definitions> DecorDefs() {
  static const std::shared_ptr<Definitions> defs =
      std::make_shared<Definitions>(Definitions::FromDocument(DecorDocument(), GameCatalogue(), 1));
  return defs;
}

// Counts only events raised after its construction, so a test creates it after the setup whose
// events should not count. The handler is bound to this address, so the object must not be copied
// or moved.
struct ChangeCount {
  explicit ChangeCount(EventManager& events) {
    events.SubscribeTo(BindEventHandler<&ChangeCount::On>(this));
  }
  void On(const DecorAbilitiesChangedEvent&) { ++Heard; }
  const Lifetime& GetLifetime() const { return lifetime_; }
  int Heard = 0;
  Lifetime lifetime_;
};

struct DecorGame : BuildingGame {
  DecorGame() : BuildingGame(DecorDefs()) {}

  // Places a piece at (x, 2) of the home region and answers its container id.
  int32_t Place(const std::string& id, int32_t x) {
    // Building spends the piece, so one has to be given first. Each call needs its own x, since
    // all pieces share the same row. Callers take a result below 0 as a refused build; 0 is a
    // valid id.
    Give(id, 1);
    return MemberOf<BuildingModuleCmd>(Facade).SpendAndApplyOnFoundationBuild(Home, id, 0, x, 2);
  }
  std::vector<std::string> Abilities() const {
    std::vector<std::string> ids;
    for (const DecorAbilitiesDef* def : MemberOf<DecorAbilitiesModuleCmd>(Facade)->GetAllAbilities()) ids.push_back(def->Id);
    return ids;
  }
  const DecorAbilitiesModuleBuffHandler& Sums() const { return *core.Get<DecorAbilitiesModuleBuffHandler>(); }
};

TEST(DecorAbilityData, EachKindReadsItsStringsOrFails) {
  using D = DecorAbilities;
  // Returns a copy by value: the parsed object belongs to a temporary that ends with the
  // statement, so a reference would dangle.
  const auto hunger = [](const List<std::string>& data) {
    return static_cast<const HungerAndThirstModifierData&>(*ParseDecorAbilityData(D::HungerThirstTimerHomeType, data));
  };
  const HungerAndThirstModifierData endless = hunger({"-1", "30"});
  // A time of -1 turns into a huge but finite number, compared bit by bit to leave no room for
  // rounding. It is half of the largest float, and the 30 beside it is kept as it is.
  EXPECT_EQ(std::bit_cast<uint32_t>(endless.HungerTimeModifier), 0x7EFFFFFFu);
  EXPECT_EQ(endless.ThirstTimeModifier, 30.0f);
  // The owner needs a name here, because the reference on the next line points into it.
  const auto regenData = ParseDecorAbilityData(D::RegenerationHomeType, {"2.5", "0.75"});
  const auto& regen = static_cast<const RegenerationDecorData&>(*regenData);
  EXPECT_EQ(regen.HpChange, 2.5f);
  EXPECT_EQ(regen.TickPerSecond, 0.75f);
  // The furniture name is matched without regard to case, and a negative modifier is accepted.
  const auto boxData = ParseDecorAbilityData(D::FurnitureTypeLimitIncrease, {"mailStorageBOX", "-2"});
  const auto& box = static_cast<const FurnitureTypeModifier&>(*boxData);
  EXPECT_EQ(box.FurnitureType, FurnitureType::mailStorageBox);
  EXPECT_EQ(box.Modifier, -2);
  EXPECT_EQ(static_cast<const EnergyModifierData&>(*ParseDecorAbilityData(D::EnergyLimitType, {"7", "ignored"})).EnergyIncrease, 7);

  struct Case {
    D Type;
    List<std::string> Data;
    const char* Error;
  };
  // Number parsing is strict: a comma, an empty string and inf, which common float parsers accept,
  // are refused, and so is a fraction for an integer. The last case uses an effect type outside
  // the enumeration.
  const std::vector<Case> refused = {
      {D::RegenerationHomeType, {"1"}, "needs 2 strings"},
      {D::EnergyLimitType, {}, "needs 1 strings"},
      {D::RegenerationHomeType, {"1,5", "1"}, "'1,5' is no decimal number"},
      {D::HungerThirstTimerHomeType, {"inf", "1"}, "'inf' is no decimal number"},
      {D::HungerThirstTimerHomeType, {"1", ""}, "'' is no decimal number"},
      {D::EnergyLimitType, {"2.5"}, "'2.5' is no integer"},
      {D::FurnitureTypeLimitIncrease, {"sofa", "1"}, "'sofa' is no furniture kind"},
      {static_cast<D>(9), {"1"}, "effectType"},
  };
  for (const Case& c : refused) {
    try {
      ParseDecorAbilityData(c.Type, c.Data);
      ADD_FAILURE() << c.Error;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << e.what();
    }
  }
}

TEST(DecorAbilityDefinitions, TheLoadRefusesBadDataAndUnknownAbilityIds) {
  struct Case {
    const char* Name;
    std::string Decor, Ability, Error;
  };
  // A record with the id lamp does exist in the second case, but it is a decor, so the lookup has
  // to go by id and record type together.
  const std::vector<Case> cases = {
      {"a decor naming no ability", Decor("odd", R"([\"missing\"])"), "",
       "DecorDef \"odd\", member 'specialBuffs': \"missing\" is no DecorAbilitiesDef"},
      {"a decor naming another record", Decor("odd", R"([\"lamp\"])"), "", "\"lamp\" is no DecorAbilitiesDef"},
      {"an ability crowding out no ability", "", Ability("odd", 3, R"([\"1\"])", R"([\"missing\"])"),
       "DecorAbilitiesDef \"odd\", member 'crowdingOut': \"missing\" is no DecorAbilitiesDef"},
      {"data too short", "", Ability("odd", 1, R"([\"1\"])"), "needs 2 strings"},
  };
  for (const Case& c : cases) {
    // Loading and checking share the try block, as either may refuse a case. The text of the
    // message decides whether it was the right refusal.
    try {
      const Definitions defs = Definitions::FromDocument(DecorDocument(c.Decor, c.Ability), GameCatalogue(), 1);
      CheckGameDefinitions(defs);
      ADD_FAILURE() << c.Name;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << c.Name << ": " << e.what();
    }
  }
  // The same document without an extra record passes, so the errors above come from the added
  // record.
  EXPECT_NO_THROW(CheckGameDefinitions(*DecorDefs()));
}

TEST(DecorAbilities, AnAbilityCountsOnceHoweverManyPiecesGiveIt) {
  DecorGame g;
  const uint32_t before = g.core.Get<EnergyModule>()->GetMaxEnergy();
  ChangeCount changes(g.core.Events());
  ASSERT_GE(g.Place("lamp", 10), 0);
  ASSERT_GE(g.Place("second_lamp", 11), 0);
  EXPECT_EQ(g.Abilities(), (std::vector<std::string>{"energy"}));
  EXPECT_EQ(g.Sums().MaxEnergyModifier(), 5);
  EXPECT_EQ(g.core.Get<EnergyModule>()->GetMaxEnergy(), before + 5);
  // The second lamp leaves the set as it was, yet its placement announces a change too: one event
  // per piece, while the energy rises by 5 and not by 10.
  EXPECT_EQ(changes.Heard, 2);
  EXPECT_TRUE(g.Failures.empty());
  EXPECT_TRUE(g.CoresAgree());
}

TEST(DecorAbilities, ACrowdedOutAbilityComesBackWhenItsRivalGoes) {
  DecorGame g;
  ASSERT_GE(g.Place("weak_statue", 10), 0);
  EXPECT_EQ(g.Sums().MaxEnergyModifier(), 1);
  // The id is kept for the removal below. With both statues standing the sum is 10 and not 11,
  // since the crowded-out ability adds nothing; once the strong one is gone the weak one gives its
  // 1 again.
  const int32_t strong = g.Place("strong_statue", 11);
  ASSERT_GE(strong, 0);
  EXPECT_EQ(g.Abilities(), (std::vector<std::string>{"strong"})) << "crowded out whatever the order";
  EXPECT_EQ(g.Sums().MaxEnergyModifier(), 10);
  MemberOf<BuildingModuleCmd>(g.Facade).RemoveBuild(Home, strong, true);
  EXPECT_EQ(g.Abilities(), (std::vector<std::string>{"weak"}));
  EXPECT_EQ(g.Sums().MaxEnergyModifier(), 1);
  EXPECT_TRUE(g.Failures.empty());
  EXPECT_TRUE(g.CoresAgree());
}

TEST(DecorAbilities, HungerAndThirstTimesCountOnlyAtHome) {
  DecorGame g;
  ASSERT_GE(g.Place("bed", 10), 0);
  EXPECT_EQ(g.Abilities(), (std::vector<std::string>{"regen", "hunger"}));
  EXPECT_TRUE(g.core.Get<DecorAbilitiesModule>()->HasActiveEffect(0)) << "the health regenerates offline";
  // The travel target set by hand, on the facade's core only.
  auto& travel = dynamic_cast<GlobalMapTravelModuleState&>(g.core.Get<GlobalMapTravelModule>()->ModuleState());
  // Changing the target is enough: the sums follow it at the next read, with no command in
  // between. As the other core keeps its old target, this test leaves out the comparison of the
  // cores.
  travel.To = std::string("home_location");
  EXPECT_EQ(g.Sums().HungerTimeModifier(), 1.7014117e38f);
  EXPECT_EQ(g.Sums().ThirstTimeModifier(), 30.0f);
  travel.To = std::string("driftwood_isle");
  EXPECT_EQ(g.Sums().HungerTimeModifier(), 0.0f);
  EXPECT_EQ(g.Sums().ThirstTimeModifier(), 0.0f);
}

// The game's travel module tells the health where the player is: a regenerating piece heals the
// time away at a session start only while the player is at home.
TEST(DecorAbilities, ARegeneratingPieceHealsTheTimeAwayOnlyAtHome) {
  for (const char* at : {"home_location", "driftwood_isle"}) {
    DecorGame g;
    ASSERT_GE(g.Place("bed", 10), 0);
    const float max = g.core.Get<PlayerHealthModule>()->MaxHealthValue();
    MemberOf<PlayerDamageReceiveModuleCmd>(g.Facade).ProceedCrystalDamage(max / 2, "TEST");
    // Set on both cores, unlike in the test above, because the session start runs on both and they
    // are compared at the end.
    for (SharedLogicCore* c : {&g.Exec.FirstCore(), &g.Exec.SecondCore()}) {
      auto& travel = dynamic_cast<GlobalMapTravelModuleState&>(c->Get<GlobalMapTravelModule>()->ModuleState());
      travel.From = travel.To = std::string(at);
    }
    g.core.Timer->Now += 15 * 60000;
    MemberOf<SessionStartSystemModuleCmd>(g.Facade).RegisterSessionStart();
    const bool home = std::string(at) == "home_location";
    // The hit leaves half the health. At home 15 minutes add 15 times the rate per minute, a share
    // of the maximum; elsewhere nothing is added. The formula has no cap, so the healing must fit
    // into the missing half.
    const float expected = home ? max / 2 + 15 * PlayerHealthModule::RegenPerMinute * max : max / 2;
    for (SharedLogicCore* c : {&g.Exec.FirstCore(), &g.Exec.SecondCore()})
      EXPECT_NEAR(c->Get<PlayerHealthModule>()->GetHealth(), expected, 0.01f) << at;
    EXPECT_TRUE(g.Failures.empty()) << g.Failures.front();
    EXPECT_TRUE(g.CoresAgree()) << at;
  }
}

TEST(DecorAbilities, FurnitureBonusesOfOneKindAddUpAndRaiseItsLimit) {
  DecorGame g;
  const std::string box(BuildModuleStateController::_furnitureBoxCopperOld);
  const int32_t before = g.Building().GetTypeOwnLimit(box);
  ASSERT_GE(g.Place("shelf", 10), 0);
  // The abilities name the kind as Box and BOX, yet they share one entry with 2 + 3 = 5, and the
  // limit for a box rises by the same 5.
  EXPECT_EQ(g.Sums().Modifiers().size(), 1u) << "no entry for a kind without an ability";
  EXPECT_EQ(g.Sums().Modifiers().At(FurnitureType::box), 5);
  EXPECT_EQ(g.Building().GetTypeOwnLimit(box), before + 5);
}

TEST(DecorAbilities, AnyUpgradeRecollectsTheSet) {
  DecorGame g;
  ASSERT_GE(g.Place("lamp", 11), 0);
  // The materials are handed out before the tile is built, because building and upgrading both
  // spend from what the player holds.
  g.Give("wood", 4);
  g.Give("stone", 3);
  auto& building = MemberOf<BuildingModuleCmd>(g.Facade);
  const int32_t tile = building.SpendAndApplyOnFoundationBuild(Home, "building_tier2_base", 0, 10, 2);
  ASSERT_GE(tile, 0);
  // Created only now, so that placing the lamp and the tile is not counted.
  ChangeCount changes(g.core.Events());
  // Paying and upgrading are two commands in this order. The tile is no decor, yet its upgrade
  // collects the set again and announces it once, with the lamp's ability unchanged.
  ASSERT_TRUE(building.SpendForUpgrade(tile));
  building.Upgrade(tile);
  EXPECT_EQ(changes.Heard, 1);
  EXPECT_EQ(g.Abilities(), (std::vector<std::string>{"energy"}));
  EXPECT_TRUE(g.CoresAgree());
}

}  // namespace
}  // namespace cairn::building_test
