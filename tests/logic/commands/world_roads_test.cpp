// The items, survival and island modules played together on the bundled definitions, through
// the facade on the double executor: both cores agree after every command. Gathering (a trip,
// the island generated, a palm felled with an axe), fighting (a crab attacked through its
// armour, killed and looted; then the player bitten to death: corpse, stats, the trip home) and
// a save of every state as JSON and as MessagePack that loads back to the same hash.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/logic/modules_changes_tracker.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/death_trade_invitation_module_cmd.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/player_attack_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/revival_trader_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/game_library.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_objects_module.h"
#include "logic/survival/death_module.h"
#include "serialization/json/json_save_file_utility.h"
#include "serialization/json/json_state_format.h"
#include "tests/logic/commands/double_game.h"
#include "tests/support/source_paths.h"

namespace cairn::roads_test {
namespace {

using items_test::DoubleItemsGame;
using items_test::ItemsCore;

// The island goes by two ids that are not interchangeable. Travel, entry and generation take
// kIsland, while lookups of the generated objects take kScene. ProcessIslandSpawnableInteraction
// wants both, the scene first.
const std::string kIsland = "driftwood_isle";
const std::string kScene = "driftwood_isle_scene";

// The document is read and parsed on the first call and shared from then on, so the cores built in
// these tests work on one Definitions object. The catalogue is a static built inside the
// initialiser of defs, so it is finished first and destroyed last, outliving the definitions read
// with it.
std::shared_ptr<Definitions> Bundled() {
  static const std::shared_ptr<Definitions> defs = [] {
    // A file that cannot be opened is not reported here: nothing is copied into the text and
    // FromDocument is handed an empty document. Binary mode keeps the bytes as they are on disk.
    std::ifstream file(testsupport::BundledDefinitionsPath(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    static DefinitionCatalogue catalogue;
    RegisterGameDefinitionTypes(catalogue);
    auto loaded = std::make_shared<Definitions>(Definitions::FromDocument(text.str(), catalogue, 0));
    // The check runs before the pointer is handed out. Were it to throw, the static would stay
    // uninitialised and the next call would load again.
    CheckGameDefinitions(*loaded);
    return loaded;
  }();
  return defs;
}

// What the roads announce.
struct Heard {
  // The handlers are bound to this address, so a Heard must stay where it was built; Road keeps it
  // as a member for that reason.
  explicit Heard(EventManager& e) {
    e.SubscribeTo(BindEventHandler<&Heard::OnCollect>(this));
    e.SubscribeTo(BindEventHandler<&Heard::OnDestroy>(this));
    e.SubscribeTo(BindEventHandler<&Heard::OnGet>(this));
    e.SubscribeTo(BindEventHandler<&Heard::OnMobDeath>(this));
    e.SubscribeTo(BindEventHandler<&Heard::OnDie>(this));
    e.SubscribeTo(BindEventHandler<&Heard::OnDeath>(this));
  }
  // Each handler writes one line made of the event's kind, a space and its fields, in the order
  // the events arrive. A test has to spell the line exactly the same way, as in "Get wood".
  void OnCollect(const CollectLocationResourceEvent& e) { Names.push_back("Collect " + e.Id); }
  void OnDestroy(const DestroyIslandSpawnableEvent& e) { Names.push_back("Destroy " + e.Id); }
  void OnGet(const OnGetItemEvent& e) { Names.push_back("Get " + e.ItemId); }
  void OnMobDeath(const OnMobDeathRegistrationEvent& e) { Names.push_back("MobDeath " + e.Config->Id); }
  void OnDie(const PlayerStatsDieEvent& e) { Names.push_back("Die " + e.DeathCauseLocKey); }
  void OnDeath(const OnDeathRegistrationEvent& e) { Names.push_back("Death " + e.DeathReason + " " + e.LocationID); }
  // Names is not emptied between steps, so a hit means the event came at some time since the Road
  // was built, not that the last command caused it or that it came once.
  bool Has(const std::string& name) const { return std::find(Names.begin(), Names.end(), name) != Names.end(); }
  const Lifetime& GetLifetime() const { return lifetime_; }
  std::vector<std::string> Names;
  Lifetime lifetime_;
};

// The base is constructed before heard, so the event manager of c exists when the listener
// subscribes, and heard is destroyed while that manager is still there.
struct Road : DoubleItemsGame {
  Road() : DoubleItemsGame(Bundled()), heard(c.Events()) {}

  Commands& cmd() { return commands; }
  // Every command leaves both cores with the same state.
  void Agree(const char* step) {
    // These are EXPECTs, so a disagreement is recorded under the step's name and the test plays
    // on. Reading failures.front() is sound even though the list is normally empty, because gtest
    // evaluates the streamed message only when the check has failed.
    EXPECT_TRUE(CoresAgree()) << step;
    EXPECT_TRUE(failures.empty()) << step << ": " << failures.front();
  }
  // Gives the first slot of storage 0 that holds the item, or -1 when none does. The callers pass
  // the result straight to an equip command, so the item must have been added before.
  int32_t SlotOf(const std::string& item) {
    const auto& slots = MemberOf<StoragesModuleCmd>(commands)->GetAllElements(0);
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i].ItemId() == item) return static_cast<int32_t>(i);
    return -1;
  }
  void Hold(const std::string& weapon) {
    // The add comes first because the slot is looked up afterwards: where the weapon lands depends
    // on what storage 0 already holds.
    MemberOf<StoragesModuleCmd>(commands).Add(0, weapon, 1, 0, 1.0f);
    MemberOf<EquipmentModuleCmd>(commands).EquipWeapon(0, SlotOf(weapon));
    Agree("take the weapon in hand");
  }
  // An axe in hand and a cap on.
  void Arm() {
    Hold("stone_axe");
    MemberOf<StoragesModuleCmd>(commands).Add(0, "leather_cap", 1, 0, 1.0f);
    MemberOf<EquipmentModuleCmd>(commands).EquipArmor(0, SlotOf("leather_cap"), EquipType::Helm);
    Agree("put on the cap");
  }
  // The order matters: start the trip, move the clock, end the trip, enter the location, then
  // generate its objects. A failed ASSERT returns from this helper alone and the calling test goes
  // on, which is why the tests assert the result of PointOf before they use it.
  void TravelToTheIsland() {
    ASSERT_TRUE(MemberOf<GlobalMapTravelModuleCmd>(commands).StartTravelTo(kIsland, 1, TravelType::Walk));
    // Time stands still unless the test moves it, so the trip's duration has to be added by hand
    // before EndTravel.
    c.Timer->Now += 600'000;
    MemberOf<GlobalMapTravelModuleCmd>(commands).EndTravel();
    EXPECT_TRUE(MemberOf<GlobalMapTravelModuleCmd>(commands)->IsOnLocationIgnoreSubLocations(kIsland));
    MemberOf<LocationsGeneratorModuleCmd>(commands).EnterLocation(kIsland);
    MemberOf<LocationObjectsModuleCmd>(commands).CreateIslandInfo(kIsland);
    ASSERT_NE(MemberOf<LocationObjectsModuleCmd>(commands)->GetIslandInfo(kScene), nullptr);
    Agree("travel, enter and generate");
  }
  // Finds the first object on the island made from this config. The result is empty when the
  // island has not been generated, when nothing matches, or, with aliveOnly, when every match is
  // dead. A felled or killed object therefore drops out of the default search, though its entry
  // may still be there.
  std::optional<int32_t> PointOf(const std::string& config, bool aliveOnly = true) {
    const LocationState* island = MemberOf<LocationObjectsModuleCmd>(commands)->GetIslandInfo(kScene);
    if (island == nullptr || !island->Objects) return std::nullopt;
    for (auto [id, object] : *island->Objects)
      if (object.HasValue() && object->ConfigID == config && (object->IsAlive || !aliveOnly)) return id;
    return std::nullopt;
  }
  // The reference outlives the temporary pointer because the static in Bundled keeps the
  // definitions alive. A "crab" record must exist, since the lookup is dereferenced unchecked.
  const EnemyConfig& Crab() { return *Bundled()->Get<EnemyConfig>("crab"); }

  Heard heard;
};

TEST(WorldRoads, GatheringFellsAPalmWithAnAxeForExperienceWearAndWood) {
  Road r;
  r.Hold("stone_axe");
  r.TravelToTheIsland();
  const std::optional<int32_t> palm = r.PointOf("palm_tree");
  ASSERT_TRUE(palm);
  // The values to compare with are copied after the axe is in hand and the trip is over, so the
  // differences checked at the end come from the hits alone.
  const float xp = MemberOf<ExperienceModuleCmd>(r.cmd())->GetXP();
  const int32_t durability = MemberOf<EquipmentModuleCmd>(r.cmd())->GetEquip(EquipType::MainWeapon).DurabilityValue;
  const int32_t wood = MemberOf<PlayerInventoryModuleCmd>(r.cmd())->Count("wood");
  int hits = 0;
  // The loop ends when no living palm is left, yet it hits the one palm found at the start, so it
  // relies on the island having a single living palm. The bound of 100 turns a palm that never
  // falls into a failed check instead of an endless loop.
  while (r.PointOf("palm_tree") && hits < 100) {
    MemberOf<LocationObjectsModuleCmd>(r.cmd()).ProcessIslandSpawnableInteraction(kScene, kIsland, *palm, "stone_axe", false);
    r.Agree("hit the palm");
    ++hits;
  }
  EXPECT_FALSE(r.PointOf("palm_tree")) << "felled";
  // One hit must not be enough. The save test below depends on this too, as it hits a palm once to
  // get one that is damaged but still standing.
  EXPECT_GT(hits, 1);
  EXPECT_GT(MemberOf<ExperienceModuleCmd>(r.cmd())->GetXP(), xp);
  EXPECT_LT(MemberOf<EquipmentModuleCmd>(r.cmd())->GetEquip(EquipType::MainWeapon).DurabilityValue, durability)
      << "the axe wears on each hit";
  EXPECT_GT(MemberOf<PlayerInventoryModuleCmd>(r.cmd())->Count("wood"), wood);
  EXPECT_TRUE(r.heard.Has("Collect palm_tree")) << "the collect is announced";
  EXPECT_TRUE(r.heard.Has("Get wood"));
}

TEST(WorldRoads, FightingKillsAndLootsACrabThenDeathLaysTheCorpseAndTheRevivalTraderBuysItBack) {
  Road r;
  r.Arm();
  r.TravelToTheIsland();
  const std::optional<int32_t> crab = r.PointOf("crab");
  ASSERT_TRUE(crab);

  // The attack command takes the target's protection as an argument and not the target itself, so
  // the crab's figures are copied over from its definition.
  ArmorInfo armour;
  armour.PhysArm = static_cast<float>(r.Crab().PhysArm);
  armour.Evasion = static_cast<float>(r.Crab().Evasion);
  armour.PhysicalResist = r.Crab().PhysicalResist;
  armour.Tags = r.Crab().Tags;
  const Damage blow = MemberOf<PlayerAttackModuleCmd>(r.cmd()).CreateAttack(armour, false);
  r.Agree("attack the crab through its armour");
  // The crab's evasion allows a miss, so both outcomes are accepted; what is ruled out is a blow
  // that lands without physical damage. The blow is not applied to the crab, which dies by the
  // separate command below.
  EXPECT_TRUE(blow.IsMiss || blow.PhysicalDamage > 0);
  auto& locationObjects = MemberOf<LocationObjectsModuleCmd>(r.cmd());
  locationObjects.ProcessDeathForMob(kScene, *crab, "stone_axe", ItemType::Axes,
                                                           SharedVector3{10, 0, 2});
  r.Agree("kill the crab");
  EXPECT_TRUE(r.heard.Has("MobDeath crab"));
  // The crab is looked up by its id here, since PointOf skips the dead by default.
  const LocationObjectState* dead = locationObjects->GetIslandObjectInfo(kScene, *crab);
  ASSERT_NE(dead, nullptr);
  const int32_t loot = dead->InventoryId;
  // Ids below FirstStorageId would not be a storage made for the loot; the player's own items sit
  // in storages 0 and 1, as the count of carried stacks below shows.
  ASSERT_GE(loot, StoragesModule::FirstStorageId);
  auto& storages = MemberOf<StoragesModuleCmd>(r.cmd());
  storages.TakeAllFromToPlayerInventory(loot);
  EXPECT_TRUE(storages->IsEmpty(loot));
  // The container is due for removal once its storage has been emptied, so this question comes
  // after the looting. The loot id was copied earlier and can still be asked about when the
  // container is gone.
  ASSERT_TRUE(locationObjects->NeedRemoveDeadMobContainer(kScene, *crab));
  locationObjects.RemoveDeadMobContainer(kScene, *crab);
  EXPECT_FALSE(storages->Contains(loot)) << "the emptied loot is gone";
  r.Agree("loot and clear the crab");

  const int32_t cap = MemberOf<EquipmentModuleCmd>(r.cmd())->GetEquip(EquipType::Helm).DurabilityValue;
  Damage bite;
  bite.PhysicalDamage = 40;
  bite.ItemType = ItemType::None;
  bite.Source = "crab_key";
  bite.EquipDamage = 1;
  int bites = 0;
  // Health decides when to stop, as the number of bites depends on how much the armour absorbs.
  // The bound allows at most 100 bites, or 4000 damage before any reduction.
  while (MemberOf<PlayerHealthModuleCmd>(r.cmd())->GetHealth() > 0 && bites < 100) {
    MemberOf<PlayerDamageReceiveModuleCmd>(r.cmd()).ProceedDamage(bite, false);
    r.Agree("bitten");
    ++bites;
  }
  // The Source of the damage comes back as the cause in the event, so "crab_key" must match
  // bite.Source.
  EXPECT_TRUE(r.heard.Has("Die crab_key"));
  EXPECT_LT(MemberOf<EquipmentModuleCmd>(r.cmd())->GetEquip(EquipType::Helm).DurabilityValue, cap) << "the cap wears";
  // The stacks have to be counted before RegisterDeath, which moves them from the player to the
  // corpse. The same number is expected in the corpse's storage and later in the trader's offer.
  const size_t carried = storages->GetStorageItems(0).size() +
                         storages->GetStorageItems(1).size();
  // Losing the last health announces the death but lays no corpse; that takes this second command,
  // with the place where the body lies.
  MemberOf<DeathModuleCmd>(r.cmd()).RegisterDeath("crab_key", SharedVector3{4, 0, 1});
  r.Agree("register the death");
  EXPECT_TRUE(r.heard.Has("Death crab_key " + kIsland));
  const DeathModuleState& death = MemberOf<DeathModuleCmd>(r.cmd())->GetState();
  ASSERT_NE(death.Storage, 0);
  EXPECT_EQ(storages->GetAllElements(death.Storage).size(), carried);
  ASSERT_TRUE(death.EquippedItems);
  // The equipped items are listed apart from the carried stacks. The axe was in hand as well, but
  // the list is expected to hold the cap alone.
  EXPECT_EQ(*death.EquippedItems, List<GameItemHashName>{GameItemHashName("leather_cap")});
  EXPECT_TRUE(MemberOf<DeathModuleCmd>(r.cmd())->IsDeadPlayerOnLocation(LocationItemHashName(kIsland)));
  // Registering the death also revives the player: health is full again and the journey points
  // home, with no further command.
  EXPECT_EQ(MemberOf<PlayerHealthModuleCmd>(r.cmd())->GetNormalizedHealth(), 1.0f);
  EXPECT_EQ(MemberOf<GlobalMapTravelModuleCmd>(r.cmd())->GetToTravel(), "home_location");
  // The revival trader takes the first death away from home: it offers back every stack carried,
  // and the death offers stay quiet while it does.
  auto& revivalTrader = MemberOf<RevivalTraderModuleCmd>(r.cmd());
  EXPECT_TRUE(revivalTrader->CanTakeAnyItem());
  EXPECT_EQ(revivalTrader->GetItems().size(), carried);
  EXPECT_FALSE(MemberOf<DeathTradeInvitationModuleCmd>(r.cmd())->CanShowInvitation());
  // The game's one free buy-back mails it all back, and the corpse goes.
  ASSERT_TRUE(revivalTrader->CanFreeUse());
  EXPECT_TRUE(revivalTrader.ProcessUse());
  r.Agree("buy back what the death took");
  EXPECT_FALSE(revivalTrader->CanTakeAnyItem());
  EXPECT_EQ(MemberOf<DeathModuleCmd>(r.cmd())->GetState().Storage, 0) << "the corpse is gone";
  EXPECT_FALSE(MemberOf<DeathModuleCmd>(r.cmd())->IsDeadPlayerOnLocation(LocationItemHashName(kIsland)));
}

// Reads the hash the tracker already holds and does not bring it up to date.
int32_t ModulesHash(SharedLogicCore& core) { return core.Get<IModulesChangesTracker>()->ModulesHash(); }

// Both forms of the save give a core of the same hash as the one that wrote them.
void ExpectBothFormsLoadBack(Road& r, const char* when) {
  // A new game has run no command: its hash is computed here first.
  r.exec.FirstCore().Get<IModulesChangesTracker>()->CheckChangesAndComputeHash();
  // The first core stands for both, because Agree has compared it with the second after the
  // commands before each save.
  const int32_t hash = ModulesHash(r.exec.FirstCore());
  const std::string text = json::JsonSaveFileUtility::WriteModuleStates(r.exec.FirstCore().ModulesStates());
  // The loaded core gets the same library and definitions as the running game, so a different hash
  // can come only from writing or reading the states.
  ItemsCore fromJson(items_test::ItemsLibrary(), Bundled(), json::JsonSaveFileUtility::ReadModuleStates(text));
  EXPECT_EQ(ModulesHash(*fromJson.Core), hash) << when << ": JSON";
  ItemsCore fromBytes(items_test::ItemsLibrary(), Bundled(),
                      r.c.Serializer->Deserialize<ModuleStateList>(r.exec.FirstCore().SerializedState()));
  EXPECT_EQ(ModulesHash(*fromBytes.Core), hash) << when << ": MessagePack";
  // The two loaded cores are also compared byte for byte, which shows up a difference between the
  // forms even where the hashes agree.
  EXPECT_EQ(fromJson.Core->SerializedState(), fromBytes.Core->SerializedState()) << when;
}

TEST(WorldRoads, EveryStateSavesAsJsonAndAsMessagePackToTheSameHash) {
  // Comes before the first save, since ExpectBothFormsLoadBack writes and reads JSON at once.
  json::InstallCoreJsonStateFormats();
  Road r;
  ExpectBothFormsLoadBack(r, "a new game");
  r.Arm();
  r.TravelToTheIsland();
  const std::optional<int32_t> palm = r.PointOf("palm_tree");
  ASSERT_TRUE(palm);
  auto& locationObjects = MemberOf<LocationObjectsModuleCmd>(r.cmd());
  locationObjects.ProcessIslandSpawnableInteraction(kScene, kIsland, *palm, "stone_axe", false);
  const std::optional<int32_t> crab = r.PointOf("crab");
  ASSERT_TRUE(crab);
  locationObjects.ProcessDeathForMob(kScene, *crab, "stone_axe", ItemType::Axes,
                                                           SharedVector3{1, 0, 1});
  // Touches a module the island play does not, so its state is saved with a value of its own too.
  MemberOf<CustomizationModuleCmd>(r.cmd()).SetCustomization(CustomizationType::Tattoo, "tattoo_wave");
  r.Agree("play the island");
  ExpectBothFormsLoadBack(r, "an island with a dead crab's loot and a hit palm");
  MemberOf<PlayerDamageReceiveModuleCmd>(r.cmd()).ProceedCrystalDamage(100000, "HUNGER");
  auto& death = MemberOf<DeathModuleCmd>(r.cmd());
  death.RegisterDeath("HUNGER", SharedVector3{2, 0, 2});
  r.Agree("die");
  // Without this check the next save could pass while holding no corpse at all.
  ASSERT_NE(death->GetState().Storage, 0);
  ExpectBothFormsLoadBack(r, "a corpse on the island");
  // The player leaves the island first, then its objects are dropped, then the corpse is
  // unregistered. The save that follows covers states that were filled and emptied again, which is
  // not the same case as a new game.
  MemberOf<LocationsGeneratorModuleCmd>(r.cmd()).EnterGlobalMap();
  locationObjects.RemoveIslandObjectsInfo(kScene, true);
  death.UnregisterDeadPlayer();
  r.Agree("leave and clear");
  EXPECT_FALSE(death->GetState().Position);
  EXPECT_EQ(locationObjects->GetIslandInfo(kScene), nullptr);
  ExpectBothFormsLoadBack(r, "no corpse, no island entry");
}

}  // namespace
}  // namespace cairn::roads_test
