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

const std::string kIsland = "driftwood_isle";
const std::string kScene = "driftwood_isle_scene";

std::shared_ptr<Definitions> Bundled() {
  static const std::shared_ptr<Definitions> defs = [] {
    std::ifstream file(testsupport::BundledDefinitionsPath(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    static DefinitionCatalogue catalogue;
    RegisterGameDefinitionTypes(catalogue);
    auto loaded = std::make_shared<Definitions>(Definitions::FromDocument(text.str(), catalogue, 0));
    CheckGameDefinitions(*loaded);
    return loaded;
  }();
  return defs;
}

// What the roads announce.
struct Heard {
  explicit Heard(EventManager& e) {
    e.SubscribeTo(BindEventHandler<&Heard::OnCollect>(this));
    e.SubscribeTo(BindEventHandler<&Heard::OnDestroy>(this));
    e.SubscribeTo(BindEventHandler<&Heard::OnGet>(this));
    e.SubscribeTo(BindEventHandler<&Heard::OnMobDeath>(this));
    e.SubscribeTo(BindEventHandler<&Heard::OnDie>(this));
    e.SubscribeTo(BindEventHandler<&Heard::OnDeath>(this));
  }
  void OnCollect(const CollectLocationResourceEvent& e) { Names.push_back("Collect " + e.Id); }
  void OnDestroy(const DestroyIslandSpawnableEvent& e) { Names.push_back("Destroy " + e.Id); }
  void OnGet(const OnGetItemEvent& e) { Names.push_back("Get " + e.ItemId); }
  void OnMobDeath(const OnMobDeathRegistrationEvent& e) { Names.push_back("MobDeath " + e.Config->Id); }
  void OnDie(const PlayerStatsDieEvent& e) { Names.push_back("Die " + e.DeathCauseLocKey); }
  void OnDeath(const OnDeathRegistrationEvent& e) { Names.push_back("Death " + e.DeathReason + " " + e.LocationID); }
  bool Has(const std::string& name) const { return std::find(Names.begin(), Names.end(), name) != Names.end(); }
  const Lifetime& GetLifetime() const { return lifetime_; }
  std::vector<std::string> Names;
  Lifetime lifetime_;
};

struct Road : DoubleItemsGame {
  Road() : DoubleItemsGame(Bundled()), heard(c.Events()) {}

  Commands& cmd() { return commands; }
  // Every command leaves both cores with the same state.
  void Agree(const char* step) {
    EXPECT_TRUE(CoresAgree()) << step;
    EXPECT_TRUE(failures.empty()) << step << ": " << failures.front();
  }
  int32_t SlotOf(const std::string& item) {
    const auto& slots = commands.StoragesModuleCommands->GetAllElements(0);
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i].ItemId() == item) return static_cast<int32_t>(i);
    return -1;
  }
  void Hold(const std::string& weapon) {
    commands.StoragesModuleCommands.Add(0, weapon, 1, 0, 1.0f);
    commands.EquipmentModuleCommands.EquipWeapon(0, SlotOf(weapon));
    Agree("take the weapon in hand");
  }
  // An axe in hand and a cap on.
  void Arm() {
    Hold("stone_axe");
    commands.StoragesModuleCommands.Add(0, "leather_cap", 1, 0, 1.0f);
    commands.EquipmentModuleCommands.EquipArmor(0, SlotOf("leather_cap"), EquipType::Helm);
    Agree("put on the cap");
  }
  void TravelToTheIsland() {
    ASSERT_TRUE(commands.GlobalMapTravelModuleCommands.StartTravelTo(kIsland, 1, TravelType::Walk));
    c.Timer->Now += 600'000;
    commands.GlobalMapTravelModuleCommands.EndTravel();
    EXPECT_TRUE(commands.GlobalMapTravelModuleCommands->IsOnLocationIgnoreSubLocations(kIsland));
    commands.LocationsGeneratorModuleCommands.EnterLocation(kIsland);
    commands.LocationObjectsModuleCommands.CreateIslandInfo(kIsland);
    ASSERT_NE(commands.LocationObjectsModuleCommands->GetIslandInfo(kScene), nullptr);
    Agree("travel, enter and generate");
  }
  std::optional<int32_t> PointOf(const std::string& config, bool aliveOnly = true) {
    const LocationState* island = commands.LocationObjectsModuleCommands->GetIslandInfo(kScene);
    if (island == nullptr || !island->Objects) return std::nullopt;
    for (auto [id, object] : *island->Objects)
      if (object.HasValue() && object->ConfigID == config && (object->IsAlive || !aliveOnly)) return id;
    return std::nullopt;
  }
  const EnemyConfig& Crab() { return *Bundled()->Get<EnemyConfig>("crab"); }

  Heard heard;
};

TEST(WorldRoads, GatheringFellsAPalmWithAnAxeForExperienceWearAndWood) {
  Road r;
  r.Hold("stone_axe");
  r.TravelToTheIsland();
  const std::optional<int32_t> palm = r.PointOf("palm_tree");
  ASSERT_TRUE(palm);
  const float xp = r.cmd().ExperienceModuleCommands->GetXP();
  const int32_t durability = r.cmd().EquipmentModuleCommands->GetEquip(EquipType::MainWeapon).DurabilityValue;
  const int32_t wood = r.cmd().PlayerInventoryModuleCommands->Count("wood");
  int hits = 0;
  while (r.PointOf("palm_tree") && hits < 100) {
    r.cmd().LocationObjectsModuleCommands.ProcessIslandSpawnableInteraction(kScene, kIsland, *palm, "stone_axe", false);
    r.Agree("hit the palm");
    ++hits;
  }
  EXPECT_FALSE(r.PointOf("palm_tree")) << "felled";
  EXPECT_GT(hits, 1);
  EXPECT_GT(r.cmd().ExperienceModuleCommands->GetXP(), xp);
  EXPECT_LT(r.cmd().EquipmentModuleCommands->GetEquip(EquipType::MainWeapon).DurabilityValue, durability)
      << "the axe wears on each hit";
  EXPECT_GT(r.cmd().PlayerInventoryModuleCommands->Count("wood"), wood);
  EXPECT_TRUE(r.heard.Has("Collect palm_tree")) << "the collect is announced";
  EXPECT_TRUE(r.heard.Has("Get wood"));
}

TEST(WorldRoads, FightingKillsAndLootsACrabThenDeathLaysTheCorpseAndTheRevivalTraderBuysItBack) {
  Road r;
  r.Arm();
  r.TravelToTheIsland();
  const std::optional<int32_t> crab = r.PointOf("crab");
  ASSERT_TRUE(crab);

  ArmorInfo armour;
  armour.PhysArm = static_cast<float>(r.Crab().PhysArm);
  armour.Evasion = static_cast<float>(r.Crab().Evasion);
  armour.PhysicalResist = r.Crab().PhysicalResist;
  armour.Tags = r.Crab().Tags;
  const Damage blow = r.cmd().PlayerAttackModuleCommands.CreateAttack(armour, false);
  r.Agree("attack the crab through its armour");
  EXPECT_TRUE(blow.IsMiss || blow.PhysicalDamage > 0);
  r.cmd().LocationObjectsModuleCommands.ProcessDeathForMob(kScene, *crab, "stone_axe", ItemType::Axes,
                                                           SharedVector3{10, 0, 2});
  r.Agree("kill the crab");
  EXPECT_TRUE(r.heard.Has("MobDeath crab"));
  const LocationObjectState* dead = r.cmd().LocationObjectsModuleCommands->GetIslandObjectInfo(kScene, *crab);
  ASSERT_NE(dead, nullptr);
  const int32_t loot = dead->InventoryId;
  ASSERT_GE(loot, StoragesModule::FirstStorageId);
  r.cmd().StoragesModuleCommands.TakeAllFromToPlayerInventory(loot);
  EXPECT_TRUE(r.cmd().StoragesModuleCommands->IsEmpty(loot));
  ASSERT_TRUE(r.cmd().LocationObjectsModuleCommands->NeedRemoveDeadMobContainer(kScene, *crab));
  r.cmd().LocationObjectsModuleCommands.RemoveDeadMobContainer(kScene, *crab);
  EXPECT_FALSE(r.cmd().StoragesModuleCommands->Contains(loot)) << "the emptied loot is gone";
  r.Agree("loot and clear the crab");

  const int32_t cap = r.cmd().EquipmentModuleCommands->GetEquip(EquipType::Helm).DurabilityValue;
  Damage bite;
  bite.PhysicalDamage = 40;
  bite.ItemType = ItemType::None;
  bite.Source = "crab_key";
  bite.EquipDamage = 1;
  int bites = 0;
  while (r.cmd().PlayerHealthModuleCommands->GetHealth() > 0 && bites < 100) {
    r.cmd().PlayerDamageReceiveModuleCommands.ProceedDamage(bite, false);
    r.Agree("bitten");
    ++bites;
  }
  EXPECT_TRUE(r.heard.Has("Die crab_key"));
  EXPECT_LT(r.cmd().EquipmentModuleCommands->GetEquip(EquipType::Helm).DurabilityValue, cap) << "the cap wears";
  const size_t carried = r.cmd().StoragesModuleCommands->GetStorageItems(0).size() +
                         r.cmd().StoragesModuleCommands->GetStorageItems(1).size();
  r.cmd().DeathModuleCommands.RegisterDeath("crab_key", SharedVector3{4, 0, 1});
  r.Agree("register the death");
  EXPECT_TRUE(r.heard.Has("Death crab_key " + kIsland));
  const DeathModuleState& death = r.cmd().DeathModuleCommands->GetState();
  ASSERT_NE(death.Storage, 0);
  EXPECT_EQ(r.cmd().StoragesModuleCommands->GetAllElements(death.Storage).size(), carried);
  ASSERT_TRUE(death.EquippedItems);
  EXPECT_EQ(*death.EquippedItems, List<GameItemHashName>{GameItemHashName("leather_cap")});
  EXPECT_TRUE(r.cmd().DeathModuleCommands->IsDeadPlayerOnLocation(LocationItemHashName(kIsland)));
  EXPECT_EQ(r.cmd().PlayerHealthModuleCommands->GetNormalizedHealth(), 1.0f);
  EXPECT_EQ(r.cmd().GlobalMapTravelModuleCommands->GetToTravel(), "home_location");
  // The revival trader takes the first death away from home: it offers back every stack carried,
  // and the death offers stay quiet while it does.
  EXPECT_TRUE(r.cmd().RevivalTraderModuleCommands->CanTakeAnyItem());
  EXPECT_EQ(r.cmd().RevivalTraderModuleCommands->GetItems().size(), carried);
  EXPECT_FALSE(r.cmd().DeathTradeInvitationModuleCommands->CanShowInvitation());
  // The game's one free buy-back mails it all back, and the corpse goes.
  ASSERT_TRUE(r.cmd().RevivalTraderModuleCommands->CanFreeUse());
  EXPECT_TRUE(r.cmd().RevivalTraderModuleCommands.ProcessUse());
  r.Agree("buy back what the death took");
  EXPECT_FALSE(r.cmd().RevivalTraderModuleCommands->CanTakeAnyItem());
  EXPECT_EQ(r.cmd().DeathModuleCommands->GetState().Storage, 0) << "the corpse is gone";
  EXPECT_FALSE(r.cmd().DeathModuleCommands->IsDeadPlayerOnLocation(LocationItemHashName(kIsland)));
}

int32_t ModulesHash(SharedLogicCore& core) { return core.Get<IModulesChangesTracker>()->ModulesHash(); }

// Both forms of the save give a core of the same hash as the one that wrote them.
void ExpectBothFormsLoadBack(Road& r, const char* when) {
  // A new game has run no command: its hash is computed here first.
  r.exec.FirstCore().Get<IModulesChangesTracker>()->CheckChangesAndComputeHash();
  const int32_t hash = ModulesHash(r.exec.FirstCore());
  const std::string text = json::JsonSaveFileUtility::WriteModuleStates(r.exec.FirstCore().ModulesStates());
  ItemsCore fromJson(items_test::ItemsLibrary(), Bundled(), json::JsonSaveFileUtility::ReadModuleStates(text));
  EXPECT_EQ(ModulesHash(*fromJson.Core), hash) << when << ": JSON";
  ItemsCore fromBytes(items_test::ItemsLibrary(), Bundled(),
                      r.c.Serializer->Deserialize<ModuleStateList>(r.exec.FirstCore().SerializedState()));
  EXPECT_EQ(ModulesHash(*fromBytes.Core), hash) << when << ": MessagePack";
  EXPECT_EQ(fromJson.Core->SerializedState(), fromBytes.Core->SerializedState()) << when;
}

TEST(WorldRoads, EveryStateSavesAsJsonAndAsMessagePackToTheSameHash) {
  json::InstallCoreJsonStateFormats();
  Road r;
  ExpectBothFormsLoadBack(r, "a new game");
  r.Arm();
  r.TravelToTheIsland();
  const std::optional<int32_t> palm = r.PointOf("palm_tree");
  ASSERT_TRUE(palm);
  r.cmd().LocationObjectsModuleCommands.ProcessIslandSpawnableInteraction(kScene, kIsland, *palm, "stone_axe", false);
  const std::optional<int32_t> crab = r.PointOf("crab");
  ASSERT_TRUE(crab);
  r.cmd().LocationObjectsModuleCommands.ProcessDeathForMob(kScene, *crab, "stone_axe", ItemType::Axes,
                                                           SharedVector3{1, 0, 1});
  r.cmd().CustomizationModuleCommands.SetCustomization(CustomizationType::Tattoo, "tattoo_wave");
  r.Agree("play the island");
  ExpectBothFormsLoadBack(r, "an island with a dead crab's loot and a hit palm");
  r.cmd().PlayerDamageReceiveModuleCommands.ProceedCrystalDamage(100000, "HUNGER");
  r.cmd().DeathModuleCommands.RegisterDeath("HUNGER", SharedVector3{2, 0, 2});
  r.Agree("die");
  ASSERT_NE(r.cmd().DeathModuleCommands->GetState().Storage, 0);
  ExpectBothFormsLoadBack(r, "a corpse on the island");
  r.cmd().LocationsGeneratorModuleCommands.EnterGlobalMap();
  r.cmd().LocationObjectsModuleCommands.RemoveIslandObjectsInfo(kScene, true);
  r.cmd().DeathModuleCommands.UnregisterDeadPlayer();
  r.Agree("leave and clear");
  EXPECT_FALSE(r.cmd().DeathModuleCommands->GetState().Position);
  EXPECT_EQ(r.cmd().LocationObjectsModuleCommands->GetIslandInfo(kScene), nullptr);
  ExpectBothFormsLoadBack(r, "no corpse, no island entry");
}

}  // namespace
}  // namespace cairn::roads_test
