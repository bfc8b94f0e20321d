// The death, the corpse, the offers after a death, the looks and the dialogue chains, through
// the facade on the double executor: both cores agree after every command.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/random/argument_errors.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/death_trade_invitation_module_cmd.h"
#include "logic/commands/members/dialogue_module_cmd.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/game_library.h"
#include "logic/game_modules.h"
#include "logic/survival/customization_module.h"
#include "logic/survival/death_module.h"
#include "logic/survival/death_trade_invitation_module.h"
#include "logic/survival/dialogue_module.h"
#include "tests/logic/commands/double_game.h"
#include "tests/logic/items/items_test_defs.h"
#include "tests/logic/locations/locations_test_defs.h"

namespace cairn::death_test {
namespace {

using items_test::DoubleItemsGame;
using items_test::Quoted;
using locations_test::Coll;
using testsupport::LocationSpec;

// The reference form of dynamic_cast throws std::bad_cast when the module holds a state of another
// type, so a wrong S fails loudly instead of giving null. The result refers to the module's own
// state and not to a copy, which lets a test overwrite it in place.
template <class S>
S& StateOf(ISharedModuleWithState& module) {
  return dynamic_cast<S&>(module.ModuleState());
}

// Reads the counter straight from one core, past the facade. Tests also call it before any death,
// so a new game has to answer 0 for Mobs.
int32_t MobDeaths(SharedLogicCore& core) {
  return StateOf<DeathTradeInvitationModuleState>(*core.Get<DeathTradeInvitationModule>())
      .DeathAmounts.At(DeathReason::Mobs);
}

// Three places cover the corpse rules: an island that keeps the loot, a cave below it for the
// sub-location checks, and isle_b, which leaves DropLootAfterDeath at its default and so keeps no
// corpse.
std::vector<LocationSpec> Locations() {
  return {{.Id = "isle_a", .Type = "RegularIsland", .IsOpened = true, .DropLootAfterDeath = true},
          {.Id = "isle_a_cave", .Type = "Sublocation", .SubLocationOf = "isle_a", .DropLootAfterDeath = true},
          {.Id = "isle_b", .Type = "RegularIsland", .IsOpened = true}};
}

// The arguments gifts and shopResources are spliced in as ready JSON text, while id and type are
// quoted here. The id also serves as the image.
std::string Window(const std::string& id, const std::string& type, int deathToShow, const std::string& gifts,
                   const std::string& shopResources) {
  // The window type follows from the gifts: exactly the text "null", quotes included, makes a Shop
  // and everything else a Stash. So first_mob with {"rope":2} becomes a Stash, and every_third
  // becomes a Shop. A null spelled without its quotes would turn into a Stash.
  return "{\"deathWindowId\":" + Quoted(id) + ",\"deathType\":" + Quoted(type) + ",\"windowType\":" +
         Quoted(gifts == "\"null\"" ? "Shop" : "Stash") + ",\"giftToStash\":" + gifts +
         ",\"shopTab\":" + Quoted("Special") + ",\"shopResourceID\":" + shopResources + ",\"image\":" + Quoted(id) +
         ",\"deathToShow\":" + std::to_string(deathToShow) + "}";
}

std::string Option(const std::string& id, const std::string& type) {
  return "{\"id\":" + Quoted(id) + ",\"customizationType\":" + Quoted(type) + ",\"prefabName\":" + Quoted(id) + "}";
}

// An empty icon or name means no override. Only b1 passes an icon, which is what the
// HasOverrideIcon check reads, and the name is empty for each line, so HasOverrideTitle is false.
std::string Line(const std::string& id, const std::string& chain, const std::string& icon = "") {
  return "{\"id\":" + Quoted(id) + ",\"chainId\":" + Quoted(chain) + ",\"showTime\":2.5,\"overrideIcon\":" +
         Quoted(icon) + ",\"overrideName\":" + Quoted("") + "}";
}

// Gives the collections joined by commas but without outer brackets, ready to be spliced into an
// array. The order of the records matters: hair_long has to stay the first prefab, and a1, b1, a2
// are interleaved so that grouping by chain is really exercised. The arguments presets and windows
// may each hold several records already joined by commas.
std::string Extras(const std::string& presets, const std::string& windows) {
  return Coll("CustomizationPrefab", {Option("hair_long", "Hair"), Option("hair_short", "Hair"),
                                      Option("beard_full", "Beard")}) +
         "," +
         Coll("CustomizationColor", {"{\"id\":" + Quoted("skin_light") + ",\"customizationType\":" +
                                     Quoted("SkinColor") + ",\"colorHash\":" + Quoted("#fed") +
                                     ",\"iconColorHash\":" + Quoted("#fed") + "}"}) +
         "," + Coll("CustomizationPreset", {presets}) + "," + Coll("DeathWindow", {windows}) + "," +
         Coll("Dialogue", {Line("a1", "a"), Line("b1", "b", "b_face"), Line("a2", "a")});
}

// One fixed look and one drawn look. The skin is the same in every new game, while the hair is
// drawn from the two Hair options, so a test may only expect one of the two. Tattoo and Beard have
// no preset, which SetDefault and the empty Tattoo slot rely on.
const std::string kPresets = "{\"type\":" + Quoted("SkinColor") + ",\"customizationId\":" + Quoted("skin_light") +
                             ",\"isRandom\":false},{\"type\":" + Quoted("Hair") +
                             ",\"customizationId\":" + Quoted("") + ",\"isRandom\":true}";
// For the Mobs reason the first death shows first_mob, deaths 3 and 6 show every_third, and deaths
// 2 and 4 show nothing. The window starved belongs to the other reason, so the two counts don't
// disturb each other.
const std::string kWindows = Window("first_mob", "Mobs", 1, "{\"rope\":2}", "\"null\"") + "," +
                             Window("every_third", "Mobs", 3, "\"null\"", "[\"offer_a\",\"offer_b\"]") + "," +
                             Window("starved", "ThirstAndHunger", -1, "\"null\"", "\"null\"");

// Drops the closing bracket of the locations array, appends the extra collections and closes it
// again. This needs LocationsDocument to end in the bracket itself, with no newline after it, and
// to hold at least one element, or the added comma would break the JSON.
std::string DocumentWith(const std::string& presets, const std::string& windows) {
  std::string doc = locations_test::LocationsDocument(Locations());
  doc.pop_back();
  return doc + "," + Extras(presets, windows) + "]";
}

// The catalogue is built once, but each call parses a new Definitions, so games don't share one.
// The check runs here so that a broken fixture throws at once, before an assertion about deaths
// can fail for a reason that is hard to trace.
std::shared_ptr<Definitions> Defs() {
  static const DefinitionCatalogue catalogue = items_test::MakeCatalogue();
  auto defs = std::make_shared<Definitions>(Definitions::FromDocument(DocumentWith(kPresets, kWindows), catalogue, 1));
  CheckGameDefinitions(*defs);
  return defs;
}

// What the death announces, in order.
struct Heard {
  // Both handlers write to the same list, which makes the order between the two events testable.
  // They are bound to this address, so a copied or moved Heard would not receive anything; the
  // object has to stay where it was built.
  explicit Heard(EventManager& e) {
    e.SubscribeTo(BindEventHandler<&Heard::OnDeath>(this));
    e.SubscribeTo(BindEventHandler<&Heard::OnUnregister>(this));
  }
  void OnDeath(const OnDeathRegistrationEvent& e) { Names.push_back("Death " + e.DeathReason + " " + e.LocationID); }
  // The place is kept as its hash number, so an assertion rebuilds the text from
  // LocationItemHashName(...).Value. With no previous corpse the number is 0.
  void OnUnregister(const DeathModule::UnregisterDeadPlayerEvent& e) {
    Names.push_back("Unregister " + std::to_string(e.LastDeathPlace.Value));
  }
  const Lifetime& GetLifetime() const { return lifetime_; }
  std::vector<std::string> Names;
  Lifetime lifetime_;
};

// The base is built before heard and destroyed after it, so the event manager exists for the whole
// life of the subscription. Heard listens to one event manager only, which is why a death played
// on two cores shows up once in Names.
struct DeathGame : DoubleItemsGame {
  DeathGame() : DoubleItemsGame(Defs()), heard(c.Events()) {}
  Commands& cmd() { return commands; }
  // What another module does inside its own command, on both cores.
  template <class F>
  void OnBothCores(F&& f) {
    // The callable runs twice, so it must do the same thing each time and take nothing out of its
    // captures. A change made on one core alone would leave the two different and CoresAgree would
    // answer false.
    f(exec.FirstCore());
    f(exec.SecondCore());
  }
  // Three stacks carried, a helm and an axe worn.
  void Carry() {
    // The slot numbers below depend on the order of the adds into an empty inventory: stone, fiber
    // and rope take slots 0 to 2, helm takes 3 and axe takes 4. Another item put in ahead of the
    // helm would shift both equip calls.
    auto& storages = MemberOf<StoragesModuleCmd>(commands);
    for (const char* item : {"stone", "fiber", "rope"}) storages.Add(0, item, 2, 0, 1.0f);
    for (const char* item : {"helm", "axe"}) storages.Add(0, item, 1, 0, 1.0f);
    MemberOf<EquipmentModuleCmd>(commands).EquipArmor(0, 3, EquipType::Helm);
    MemberOf<EquipmentModuleCmd>(commands).EquipWeapon(0, 4);
  }
  // Plays a whole death in the order the modules need: enter the place, take a hit far above the
  // player's health, then register the death. The place must be entered first because the corpse
  // is laid in the current location. An empty name skips that step and leaves the current location
  // as it was. The position is fixed, so a test can check a coordinate.
  void Die(const std::string& cause, const std::string& where) {
    if (!where.empty()) MemberOf<LocationsGeneratorModuleCmd>(commands).EnterLocation(where);
    MemberOf<PlayerDamageReceiveModuleCmd>(commands).ProceedCrystalDamage(100000, cause);
    MemberOf<DeathModuleCmd>(commands).RegisterDeath(cause, SharedVector3{1, 2, 3});
  }
  // Returns the live state, so a reference held by a test shows the result of later commands as
  // well.
  const DeathModuleState& Death() { return MemberOf<DeathModuleCmd>(commands)->GetState(); }
  Heard heard;
};

TEST(DeathCommands, ADeathOnALootKeepingIslandLaysTheCorpseAndSendsThePlayerHomeRefilled) {
  DeathGame g;
  g.Carry();
  // Taken before the hit, since the refill after the death is compared with this value.
  const float fullHealth = MemberOf<PlayerHealthModuleCmd>(g.cmd())->GetHealth();
  // The clock has to move before the killing hit: the life is measured up to that hit, so the
  // 60'000 added here is exactly the duration expected below.
  g.c.Timer->Now += 60'000;
  g.Die("HUNGER", "isle_a");
  const DeathModuleState& death = g.Death();
  ASSERT_NE(death.Storage, 0);
  EXPECT_EQ(death.DeathPlace, LocationItemHashName("isle_a"));
  ASSERT_TRUE(death.Position);
  EXPECT_EQ(death.Position->Z, 3.0f);
  ASSERT_TRUE(death.EquippedItems);
  EXPECT_EQ(*death.EquippedItems, List<GameItemHashName>{GameItemHashName("helm")}) << "armour only, no weapon";
  ASSERT_TRUE(death.Customization);
  EXPECT_EQ(death.Customization->At(CustomizationType::SkinColor), "skin_light");
  auto& storages = MemberOf<StoragesModuleCmd>(g.cmd());
  // The five elements are the three carried stacks plus the helm and the axe, so the weapon does
  // go into the corpse although EquippedItems leaves it out. No free stack remains because the
  // storage is as large as its contents.
  EXPECT_EQ(storages->GetAllElements(death.Storage).size(), 5u);
  EXPECT_EQ(storages->GetFreeStacksCount(death.Storage), 0);
  // The things were moved and not copied: both of the player's storages are empty after the death.
  EXPECT_TRUE(storages->GetStorageItems(0).empty());
  EXPECT_TRUE(storages->GetStorageItems(1).empty());
  EXPECT_EQ(death.LastGameDuration.Value, 60'000) << "the life lasted from the game's start to the killing hit";
  EXPECT_EQ(MemberOf<PlayerHealthModuleCmd>(g.cmd())->GetHealth(), fullHealth);
  EXPECT_EQ(MemberOf<GlobalMapTravelModuleCmd>(g.cmd())->GetToTravel(), "home_location");
  EXPECT_TRUE(MemberOf<MotorcycleModuleCmd>(g.cmd())->IsPlayerMotorcycleOnLocation("home_location"));
  EXPECT_TRUE(MemberOf<DeathModuleCmd>(g.cmd())->IsDeadPlayerOnLocation(LocationItemHashName("isle_a")));
  EXPECT_FALSE(MemberOf<DeathModuleCmd>(g.cmd())->IsDeadPlayerOnLocation(LocationItemHashName("isle_b")));
  EXPECT_EQ(g.heard.Names, (std::vector<std::string>{"Death HUNGER isle_a", "Unregister 0"}))
      << "announced, then the previous corpse (none) goes";
  EXPECT_TRUE(g.CoresAgree());
  EXPECT_TRUE(g.failures.empty()) << g.failures.front();
}

TEST(DeathCommands, TheNextDeathReplacesTheCorpseAndALocationWithoutLootKeepsIt) {
  DeathGame g;
  g.Carry();
  g.Die("crab_key", "isle_a");
  const int32_t first = g.Death().Storage;
  auto& storages = MemberOf<StoragesModuleCmd>(g.cmd());
  // One item picked up after the first death tells the later corpses apart: it stays with the
  // player through the death on isle_b and is then the only thing the corpse in the cave holds.
  storages.Add(0, "shell", 1, 0, 1.0f);
  g.Die("crab_key", "isle_b");
  EXPECT_EQ(g.Death().Storage, first) << "no loot kept on isle_b: the corpse on isle_a stays";
  EXPECT_EQ(storages->GetStorageItems(0).size(), 1u) << "the shell stays with the player";
  EXPECT_EQ(MemberOf<PlayerHealthModuleCmd>(g.cmd())->GetNormalizedHealth(), 1.0f) << "the stats reset all the same";
  g.Die("crab_key", "isle_a_cave");
  EXPECT_TRUE(storages->Contains(g.Death().Storage));
  EXPECT_EQ(storages->GetAllElements(g.Death().Storage).size(), 1u) << "the shell alone";
  // The corpse lies in isle_a_cave. The wider query accepts the parent island, while the exact one
  // compares the place itself and refuses it.
  EXPECT_TRUE(MemberOf<DeathModuleCmd>(g.cmd())->IsDeadPlayerOnLocationOrSubLocation(LocationItemHashName("isle_a")));
  EXPECT_FALSE(MemberOf<DeathModuleCmd>(g.cmd())->IsDeadPlayerOnLocation(LocationItemHashName("isle_a")));
  ASSERT_GE(g.heard.Names.size(), 2u);
  // Counted from the end, so the check does not depend on how many entries the earlier deaths
  // left. The new death is announced first, and the Unregister after it carries the place of the
  // replaced corpse, not of the new one.
  EXPECT_EQ(g.heard.Names[g.heard.Names.size() - 2], "Death crab_key isle_a_cave");
  EXPECT_EQ(g.heard.Names.back(), "Unregister " + std::to_string(LocationItemHashName("isle_a").Value))
      << "the corpse on isle_a went";
  EXPECT_TRUE(g.CoresAgree());
  EXPECT_TRUE(g.failures.empty()) << g.failures.front();
}

TEST(DeathCommands, TheCorpseGoesWhenEmptiedGivenBackOrItsLocationResets) {
  DeathGame g;
  g.Carry();
  g.Die("HUNGER", "isle_a");
  const int32_t storage = g.Death().Storage;
  // Calls the module on each core instead of a facade command, the way another module would do it
  // in the middle of its own command.
  auto giveBack = [&g](const std::string& item, int32_t count) {
    g.OnBothCores([&](SharedLogicCore& core) { core.Get<DeathModule>()->TryRemoveItem({item, count}); });
  };
  // The corpse holds stone as a stack of 2. A removal needs a slot with exactly the asked count,
  // so asking for 1 changes nothing, while fiber with 2 matches and takes its slot away.
  giveBack("stone", 1);
  auto& storages = MemberOf<StoragesModuleCmd>(g.cmd());
  EXPECT_EQ(storages->GetAllElements(storage).size(), 5u) << "no slot holds exactly one stone";
  giveBack("fiber", 2);
  // A copy taken now, as the loop below empties the storage. Both counts are 4, which shows that
  // no empty slot was left behind by the fiber.
  const ItemCountList left = storages->GetStorageItems(storage);
  EXPECT_EQ(storages->GetAllElements(storage).size(), 4u) << "shrunk to the busy slots";
  EXPECT_EQ(left.size(), 4u);
  // Each pair names the full stack, so each call empties one slot. After the fourth the storage is
  // empty, and the module unregisters the corpse by itself.
  for (const auto& [item, count] : std::vector<std::pair<std::string, int32_t>>{{"stone", 2}, {"rope", 2}, {"helm", 1}, {"axe", 1}})
    giveBack(item, count);
  EXPECT_EQ(g.Death().Storage, 0) << "the last item given back takes the corpse";
  EXPECT_FALSE(g.Death().Position);
  EXPECT_EQ(g.heard.Names.back(), "Unregister " + std::to_string(LocationItemHashName("isle_a").Value));

  // The first corpse is used up, so a second one with a single shell is laid for the location
  // resets.
  storages.Add(0, "shell", 1, 0, 1.0f);
  g.Die("HUNGER", "isle_a");
  ASSERT_NE(g.Death().Storage, 0);
  // The reset is pushed as an event into each core, with no command around it. Only the id of the
  // corpse's own location takes the corpse.
  auto reset = [&g](const std::string& id) {
    g.OnBothCores([&](SharedLogicCore& core) { core.Get<EventManager>()->PushEvent(LocationResetEvent{id}); });
  };
  reset("isle_b");
  EXPECT_NE(g.Death().Storage, 0) << "another location's reset leaves it";
  reset("isle_a");
  EXPECT_EQ(g.Death().Storage, 0);
  MemberOf<DeathModuleCmd>(g.cmd()).UnregisterDeadPlayer();
  EXPECT_EQ(g.heard.Names.back(), "Unregister 0") << "announced also with no corpse";
  EXPECT_TRUE(g.CoresAgree());
  EXPECT_TRUE(g.failures.empty()) << g.failures.front();
}

TEST(DeathCommands, TheLocationWhereThePlayerDiedIsLeftAtTheNextGlobalMapEntry) {
  DeathGame g;
  g.Die("HUNGER", "isle_a_cave");
  auto& locationsGenerator = MemberOf<LocationsGeneratorModuleCmd>(g.cmd());
  EXPECT_TRUE(locationsGenerator->GetState(LocationItemHashName("isle_a")).ProceedLocationLeaveAfterDeath)
      << "a sub-location's death marks its island";
  // The mark is used up by the first entry to the global map. It is read before and after, so the
  // test fails both when the mark is not set and when it stays.
  locationsGenerator.EnterGlobalMap();
  EXPECT_FALSE(locationsGenerator->GetState(LocationItemHashName("isle_a")).ProceedLocationLeaveAfterDeath);
  EXPECT_TRUE(g.CoresAgree());
  EXPECT_TRUE(g.failures.empty()) << g.failures.front();
}

TEST(DeathOffers, DeathsAreCountedByReasonAndShowTheirWindows) {
  DeathGame g;
  auto& offers = MemberOf<DeathTradeInvitationModuleCmd>(g.cmd());
  struct Case {
    const char* Key;
    DeathReason Reason;
  };
  // The reason is looked up by the whole cause key. The ending alone is not enough, as rope_key is
  // Unknown, and neither is the bare name crab. HUNGER and THIRST share one reason and so one
  // counter.
  for (const Case c : {Case{"crab_key", DeathReason::Mobs}, Case{"HUNGER", DeathReason::ThirstAndHunger},
                       Case{"THIRST", DeathReason::ThirstAndHunger}, Case{"HomeRegen", DeathReason::Unknown},
                       Case{"rope_key", DeathReason::Unknown}, Case{"crab", DeathReason::Unknown}})
    EXPECT_EQ(offers->ReasonOf(c.Key), c.Reason) << c.Key;

  struct Death {
    int Count;
    const char* Window;  // null: none
  };
  // The counts must rise, because the loop below only adds deaths to the same game. From 4 to 6 it
  // plays two deaths, and the fifth is passed without a check.
  for (const Death d : {Death{1, "first_mob"}, Death{2, nullptr}, Death{3, "every_third"}, Death{4, nullptr},
                        Death{6, "every_third"}}) {
    // The empty place keeps the player outside every location, so these deaths are counted without
    // laying a corpse.
    while (MobDeaths(*g.c.Core) < d.Count)
      g.Die("crab_key", "");
    const DeathWindow* window = offers->GetAvailableWindow();
    EXPECT_EQ(window ? window->DeathWindowId : std::string("none"), d.Window ? d.Window : "none") << d.Count;
    EXPECT_EQ(offers->CanShowInvitation(), d.Window != nullptr) << d.Count;
  }
  EXPECT_EQ(g.Death().Storage, 0) << "no location is current: no place for a corpse";
  EXPECT_EQ(offers->GetShopResource("every_third"), "offer_a") << "no conditions: the first entry";
  EXPECT_EQ(offers->GetShopResource("nope"), "");
  offers.ProcessWindow("every_third");
  EXPECT_FALSE(offers->CanShowInvitation()) << "processed until the next counted death";
  // A death of another reason ends the processed state and brings up the window of that reason,
  // whatever the number of mob deaths.
  g.Die("HUNGER", "");
  EXPECT_EQ(offers->GetAvailableWindow()->DeathWindowId, "starved") << "-1 answers every death";
  EXPECT_TRUE(g.CoresAgree());
  EXPECT_TRUE(g.failures.empty()) << g.failures.front();
}

TEST(DeathOffers, TheGiftsOfTheWindowOnOfferComeOnce) {
  DeathGame g;
  auto& offers = MemberOf<DeathTradeInvitationModuleCmd>(g.cmd());
  // Asks the storage again on each call, so the count is current after every command.
  auto mails = [&g] { return MemberOf<MailStorageModuleCmd>(g.cmd())->GetAllItems().size(); };
  offers.TakeGifts("first_mob");
  EXPECT_EQ(mails(), 0u) << "no death yet: nothing is on offer";
  g.Die("crab_key", "");
  offers.TakeGifts("first_mob");
  EXPECT_EQ(mails(), 1u) << "two ropes in one mail";
  offers.TakeGifts("first_mob");
  EXPECT_EQ(mails(), 1u) << "a repeated take pays nothing";
  EXPECT_FALSE(offers->CanShowInvitation());
  // An unknown window must be ignored without an error: failures stays empty and the cores still
  // agree.
  offers.TakeGifts("nope");
  EXPECT_TRUE(g.CoresAgree());
  EXPECT_TRUE(g.failures.empty()) << g.failures.front();
}

// The revival trader that processes the first death.
class BusyTrader final : public IRevivalTraderOffer {
 public:
  using CairnInterfaces = di::Interfaces<IRevivalTraderOffer>;
  // Both answers are fixed, so whether the trader takes the death does not depend on the state of
  // the game.
  bool NeedShowFirstDialogue() const override { return true; }
  bool CanTakeAnyItem() const override { return true; }
};

// Registers the trader under the interface that BusyTrader lists in CairnInterfaces, so code
// asking for IRevivalTraderOffer can get it.
class BusyTraderInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override {
    di::AddSingletonWithInterfaces<BusyTrader>(services);
  }
};

TEST(DeathOffers, ADeathTheRevivalTraderProcessesIsNotCounted) {
  // The static library is built once and outlives the game made from it. The installer is added to
  // this library only, so games made from the usual one keep counting deaths.
  static const CodeLibrary library = [] {
    CodeLibrary lib = items_test::MakeLibrary();
    GameModules(lib).AddServiceInstaller<BusyTraderInstaller>();
    return lib;
  }();
  DoubleItemsGame g(Defs(), library);
  // The death is registered without a hit or a location, since only the counting matters here.
  // Without the trader, crab_key would raise the Mobs counter to 1.
  MemberOf<DeathModuleCmd>(g.commands).RegisterDeath("crab_key", SharedVector3{});
  EXPECT_EQ(MobDeaths(*g.c.Core), 0);
  EXPECT_FALSE(MemberOf<DeathTradeInvitationModuleCmd>(g.commands)->CanShowInvitation());
  EXPECT_TRUE(g.failures.empty()) << g.failures.front();
}

TEST(Customization, ANewGameTakesThePresetsAndTheGenderCostsAfterTheFirstChoice) {
  DeathGame g;
  auto& looks = MemberOf<CustomizationModuleCmd>(g.cmd());
  EXPECT_EQ(looks->GetCustomization(CustomizationType::SkinColor), "skin_light");
  const std::string hair = looks->GetCustomization(CustomizationType::Hair);
  EXPECT_TRUE(hair == "hair_long" || hair == "hair_short") << hair;
  EXPECT_EQ(looks->GetCustomization(CustomizationType::Tattoo), "");
  EXPECT_TRUE(looks->NeedShowOnStart());
  EXPECT_EQ(looks->GetGender(), 0);
  EXPECT_FALSE(looks->CanSetupGenderLater());
  EXPECT_FALSE(looks->NeedShowGenderForOld());
  // The four are the three prefabs and the one colour of the document.
  EXPECT_EQ(looks->GetAll().size(), 4u);
  EXPECT_EQ(looks->GetAll().begin()->Key, "hair_long") << "prefabs first";
  EXPECT_EQ(looks->GetByType(CustomizationType::Hair).size(), 2u);

  auto& money = MemberOf<MoneyModuleCmd>(g.cmd());
  const int64_t coins = money->GetMoneyAmount();
  // 150 coins to start with, a change costs 100.
  struct Step {
    uint32_t TopUp;
    int Value;
    bool Accepted;
    int64_t Paid;  // in all, less what was topped up
  };
  int64_t toppedUp = 0;
  // Traced with the 150 coins: 3 is no gender and is refused; 1 is the free first choice; 2 costs
  // 100 and leaves 50; going back to 1 is refused for lack of coins; 100 more make 150 and the
  // next change leaves 50 again; 0 is refused.
  for (const Step s : {Step{0, 3, false, 0}, Step{0, 1, true, 0}, Step{0, 2, true, 100}, Step{0, 1, false, 100},
                       Step{100, 2, true, 200} /* the gender it has: paid all the same */,
                       Step{0, 0, false, 200}}) {
    if (s.TopUp > 0) money.AddMoney(s.TopUp);
    toppedUp += s.TopUp;
    EXPECT_EQ(looks.ChangeGender(s.Value), s.Accepted) << s.Value;
    // Start plus top-ups minus the present amount is all that was spent, for example 150 + 100 -
    // 50 = 200 after the fifth step.
    EXPECT_EQ(coins + toppedUp - money->GetMoneyAmount(), s.Paid) << s.Value;
  }
  EXPECT_EQ(looks->GetGender(), 2);

  looks.SetCustomization(CustomizationType::Tattoo, "no_such_tattoo");
  EXPECT_EQ(looks->GetCustomization(CustomizationType::Tattoo), "no_such_tattoo") << "stored unchecked";
  looks.SetAsSeenOnStart();
  looks.SetAsSeenGenderForOld();
  EXPECT_FALSE(looks->NeedShowOnStart());
  // Resets only the slots named by a preset, here SkinColor and Hair, so the tattoo stored above
  // survives.
  looks.SetDefault();
  EXPECT_EQ(looks->GetCustomization(CustomizationType::Tattoo), "no_such_tattoo") << "no preset names the slot";

  EXPECT_TRUE(looks->IsHairVisible());
  MemberOf<StoragesModuleCmd>(g.cmd()).Add(0, "helm", 1, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(g.cmd()).EquipArmor(0, 0, EquipType::Helm);
  EXPECT_FALSE(looks->IsHairVisible()) << "the helm hides the hair";
  EXPECT_TRUE(looks->IsBeardVisible());
  EXPECT_TRUE(g.CoresAgree());
  EXPECT_TRUE(g.failures.empty()) << g.failures.front();
}

TEST(Customization, ALoadedGameThatRanCommandsStartsWithoutTheScreenAndRefreshKeepsHeldSlots) {
  DeathGame g;
  // Besides filling the slot, this command leaves an entry in the history that the state builder
  // is given below. That is what makes the game look like one already played.
  MemberOf<CustomizationModuleCmd>(g.cmd()).SetCustomization(CustomizationType::Beard, "gone");
  CustomizationModule& looks = *g.c.Get<CustomizationModule>();
  // Cuts the state down to one slot, as a save without the others would have it. RefreshState must
  // then keep the held Beard, though no such option exists, fill SkinColor from its preset and
  // leave TattooColor empty. Only one core is changed, so this test does not compare the two.
  StateOf<CustomizationModuleState>(looks).CustomizationStates =
      Dictionary<CustomizationType, std::string>{{CustomizationType::Beard, "gone"}};
  looks.RefreshState();
  EXPECT_EQ(looks.GetCustomization(CustomizationType::Beard), "gone");
  EXPECT_EQ(looks.GetCustomization(CustomizationType::SkinColor), "skin_light");
  EXPECT_EQ(looks.GetCustomization(CustomizationType::TattooColor), "");
  EXPECT_THROW(looks.GetRandomCustomization(CustomizationType::Tattoo), ArgumentOutOfRangeError);

  CommandsHistoryModule& history = *g.c.Get<CommandsHistoryModule>();
  // Held in a local because the builder gets a plain reference to the definitions, which must live
  // as long as it is used.
  const std::shared_ptr<Definitions> defs = Defs();
  CustomizationModuleStateBuilder builder(history, *g.c.Get<SharedLogicRandom>(), *defs);
  const auto state = std::dynamic_pointer_cast<CustomizationModuleState>(builder.MakeDefaultState());
  ASSERT_NE(state, nullptr);
  EXPECT_FALSE(state->NeedShowOnStart);
}

TEST(Dialogues, LinesGroupIntoChainsInDocumentOrder) {
  DeathGame g;
  auto& dialogues = MemberOf<DialogueModuleCmd>(g.cmd());
  const DialogueChain& a = dialogues->GetChain("a");
  const DialogueChain& b = dialogues->GetChain("b");
  ASSERT_EQ(a.Dialogues.size(), 2u);
  EXPECT_EQ(a.Dialogues[0]->Id, "a1");
  EXPECT_EQ(a.Dialogues[1]->Id, "a2");
  EXPECT_TRUE(a.HasNextDialogue(a.Dialogues[0]));
  // Compares pointers: the chain has to hand out the same record and not an equal copy.
  EXPECT_EQ(a.GetNext(a.Dialogues[0]), a.Dialogues[1]);
  EXPECT_FALSE(a.HasNextDialogue(a.Dialogues[1]));
  EXPECT_EQ(a.GetNext(a.Dialogues[1]), nullptr);
  ASSERT_EQ(b.Dialogues.size(), 1u);
  EXPECT_FALSE(b.HasNextDialogue(b.Dialogues[0]));
  EXPECT_EQ(b.GetNext(b.Dialogues[0]), nullptr);
  // The last line of a chain has null after it, but a line the chain does not contain leads to its
  // start. A caller that mixes up chains therefore gets b1 here and no error.
  EXPECT_EQ(b.GetNext(a.Dialogues[0]), b.Dialogues[0]) << "a line of another chain gives the first";
  EXPECT_TRUE(b.Dialogues[0]->HasOverrideIcon());
  EXPECT_FALSE(a.Dialogues[0]->HasOverrideTitle());
  EXPECT_THROW(dialogues->GetChain("c"), KeyNotFoundError);
}

TEST(DeathDefinitions, TheLoadRefusesWhatTheLooksAndTheGiftsWouldFailOn) {
  static const DefinitionCatalogue catalogue = items_test::MakeCatalogue();
  struct Case {
    std::string Presets;
    std::string Windows;
    std::string Error;
  };
  // Each case breaks one argument and keeps the other valid, so the error can only come from the
  // broken one. The first asks for a random Tattoo while the document has no such option; the
  // second gives an item that is not defined.
  const std::vector<Case> cases = {
      {"{\"type\":" + Quoted("Tattoo") + ",\"customizationId\":" + Quoted("") + ",\"isRandom\":true}", kWindows,
       "CustomizationPreset 0, member 'isRandom': the slot 2 has no option to draw"},
      {kPresets, Window("w", "Mobs", 1, "{\"ghost\":1}", "\"null\""),
       "DeathWindow \"w\", member 'giftToStash': \"ghost\" is no item"},
  };
  for (const Case& c : cases) {
    // Parsed outside the try block: these documents are well formed and must load. The refusal is
    // expected from the check alone.
    const Definitions defs = Definitions::FromDocument(DocumentWith(c.Presets, c.Windows), catalogue, 1);
    try {
      CheckGameDefinitions(defs);
      ADD_FAILURE() << c.Error;
    } catch (const DefinitionsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace cairn::death_test
