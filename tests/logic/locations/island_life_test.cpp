// The location specs name only the members a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/defs/definitions.h"
#include "core/logic/modules_changes_tracker.h"
#include "logic/items/equipment_module.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "serialization/json/json_save_file_utility.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/progression/collectable_items_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/location_resources_module.h"
#include "logic/locations/locations_generator_module.h"
#include "locations_fakes.h"
#include "locations_test_defs.h"
#include "tests/logic/items/items_core.h"

namespace cairn::locations_test {
namespace {

using items_test::ItemsCore;

constexpr const char* kObjects = "CommonModules.LocationObjectsModule";
constexpr const char* kGenerator = "CommonModules.LocationsGeneratorModule";
// Island objects are looked up by this scene name, whereas creating or entering the island and
// most of its events use the location id isle_d. Some commands take both.
const std::string kScene = "isle_d_scene";

// What the island's objects announce, in order.
struct Heard {
  // Recording begins here, so whatever a core announced before its Heard was made is missing from
  // Names. A further event type needs a Sub line here and an On overload that turns it into text.
  explicit Heard(EventManager& e) {
    Sub<RecreateIslandEvent>(e);
    Sub<HaveNoToolEvent>(e);
    Sub<DestroyIslandSpawnableEvent>(e);
    Sub<CollectLocationResourceEvent>(e);
    Sub<AllResourcesCollectedEvent>(e);
    Sub<OnMobDeathRegistrationEvent>(e);
    Sub<AllMobsDeadEvent>(e);
    Sub<StartInteractBoxEvent>(e);
    Sub<FailInteractResourceEvent>(e);
    Sub<OpenDoorEvent>(e);
    Sub<LocationFogHideEvent>(e);
    Sub<SwitchLocationLeverEvent>(e);
    Sub<InteractResourceEvent>(e);
    Sub<LocationResetEvent>(e);
    Sub<OnEnterLocationEvent>(e);
    Sub<OnExitLocationEvent>(e);
    Sub<OnGlobalMapEnterEvent>(e);
    Sub<NotEnoughPlaceInInventoryEvent>(e);
  }
  template <class T>
  void Sub(EventManager& e) {
    // On is overloaded, so the cast is needed to pick the one that takes T. The handler is bound
    // to this object's address, so a Heard has to stay where it was built.
    e.SubscribeTo(BindEventHandler<static_cast<void (Heard::*)(const T&)>(&Heard::On)>(this));
  }
  void On(const RecreateIslandEvent& e) { Add("Recreate " + e.LocationId); }
  void On(const HaveNoToolEvent& e) { Add("NoTool " + std::to_string(static_cast<int>(e.ToolType)) + (e.NeedBetter ? " better" : "")); }
  void On(const DestroyIslandSpawnableEvent& e) { Add("Destroy " + e.Id); }
  void On(const CollectLocationResourceEvent& e) { Add("Collect " + e.Id); }
  void On(const AllResourcesCollectedEvent& e) { Add("AllResources " + e.LocationId); }
  void On(const OnMobDeathRegistrationEvent& e) { Add("MobDeath " + e.KilledByItem + " " + e.Config->Id); }
  void On(const AllMobsDeadEvent& e) { Add("AllMobsDead " + e.LocationId); }
  void On(const StartInteractBoxEvent& e) { Add("StartBox " + e.ResourceId + (e.IsFirstInteract ? " first" : "")); }
  void On(const FailInteractResourceEvent& e) { Add("Fail " + e.ResourceId); }
  void On(const OpenDoorEvent& e) { Add("OpenDoor " + e.DoorId); }
  void On(const LocationFogHideEvent& e) { Add("FogHide " + e.FogId); }
  void On(const SwitchLocationLeverEvent& e) { Add("Lever " + e.ArmId + " " + std::to_string(e.ObjectIndex) + (e.IsOn ? " on" : " off")); }
  void On(const InteractResourceEvent& e) { Add("Interact " + e.ResourceId); }
  void On(const LocationResetEvent& e) { Add("Reset " + e.LocationId); }
  void On(const OnEnterLocationEvent& e) { Add("Enter " + e.ID); }
  void On(const OnExitLocationEvent& e) { Add("Exit " + e.ID); }
  void On(const OnGlobalMapEnterEvent& e) {
    // A dash stands for no location, so "GlobalMap isle_d -" means that isle_d was entered and
    // nothing has been left yet.
    Add("GlobalMap " + e.LastEnteredLocationId.value_or("-") + " " + e.LastExitedLocationId.value_or("-"));
  }
  void On(const NotEnoughPlaceInInventoryEvent&) { Add("NoRoom"); }
  void Add(std::string s) { Names.push_back(std::move(s)); }
  // Hands over the lines and leaves the list empty, so the next check sees just what was announced
  // since this one.
  std::vector<std::string> Take() { return std::exchange(Names, {}); }
  const Lifetime& GetLifetime() const { return lifetime_; }
  std::vector<std::string> Names;
  // Declared after Names and therefore destroyed before it, while the list still exists.
  Lifetime lifetime_;
};

// How many factories were announced repaired.
struct Recoveries {
  explicit Recoveries(EventManager& e) { e.SubscribeTo(BindEventHandler<&Recoveries::On>(this)); }
  void On(const FactoryRecoveryEvent&) { ++Heard; }
  const Lifetime& GetLifetime() const { return lifetime_; }
  // Inside this struct the name is the counter and hides the type Heard declared above.
  int Heard = 0;
  Lifetime lifetime_;
};

// Cores made here have to start with equal seed and time, or the first test could not expect two
// of them to draw the same island.
ItemsCore MakeCore() { return ItemsCore(Library(), MakeDefs()); }

LocationObjectsModule& Objects(ItemsCore& c) { return *c.Get<LocationObjectsModule>(); }
// Gives the module's own state, not a copy, so a test can change the saved island through it. If
// the state were of another type, the cast would throw instead of giving null.
LocationObjectsModuleState& Saved(ItemsCore& c) {
  return dynamic_cast<LocationObjectsModuleState&>(Objects(c).ModuleState());
}

// Success means that the command ran, not that it changed something: a hit refused for want of an
// axe passes as well. The argument types are deduced from the call, which is why callers spell out
// std::string and int32_t. A failed ASSERT_EQ leaves this helper but not the test that called it.
template <class... A>
void Ok(ItemsCore& c, const char* module, const char* method, const A&... args) {
  ASSERT_EQ(c.Run(module, method, args...).ResultCode, CommandResultCode::Success) << method;
}

// Null when the point has no object or one of another type. The object is looked up anew on each
// call, so a check made after a command sees the state the command left.
template <class T>
const T* At(ItemsCore& c, int32_t point) {
  return dynamic_cast<const T*>(Objects(c).GetIslandObjectInfo(kScene, point));
}

// The point each object of the drawn pool took, and its visual variant.
std::vector<std::string> Layout(ItemsCore& c) {
  std::vector<std::string> out;
  const LocationState* island = Objects(c).GetIslandInfo(kScene);
  // A missing island gives an empty list, so two equal layouts do not yet show that an island was
  // made; the first test checks for the island separately.
  if (island == nullptr) return out;
  for (auto [id, object] : *island->Objects)
    out.push_back(std::to_string(id) + " " + object->ConfigID.value_or("") + " " + object->PrefabName.value_or("-"));
  return out;
}

TEST(IslandLife, TheSameSeedAndTimeGiveTheSameIslandAndEveryPooledObjectAPoint) {
  ItemsCore a = MakeCore();
  ItemsCore b = MakeCore();
  Heard heard(a.Events());
  Ok(a, kObjects, "CreateIslandInfo", std::string("isle_d"));
  Ok(b, kObjects, "CreateIslandInfo", std::string("isle_d"));
  EXPECT_EQ(Layout(a), Layout(b));
  // The ten objects are placed under a single Recreate event.
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"Recreate isle_d"}));
  const LocationState* island = Objects(a).GetIslandInfo(kScene);
  ASSERT_NE(island, nullptr);
  EXPECT_EQ(island->SpawnVariant, "isle_d_res");
  EXPECT_EQ(island->LastRecreatedIslandTimeStamp.Value, a.time);
  // The island keeps the hash of the map it was built from. Entry compares the two to notice that
  // the map has changed since, as the regeneration test shows.
  EXPECT_EQ(island->Hash, MakeDefs()->Get<LocationObjectsMapDef>(kScene)->GetMap().Hash);
  // Every point accepts one object; "Crab" in the preset is the crab, whatever its case.
  const std::vector<std::pair<int32_t, std::string>> expected = {
      {1, "palm"}, {2, "palm"}, {3, "crab"}, {4, "key_chest"}, {5, "lever"},
      {6, "gate"}, {7, "fog"},  {8, "locked_gate"}, {9, "spikes"}, {10, "forge_point"}};
  for (const auto& [point, config] : expected) {
    SCOPED_TRACE(point);
    const LocationObjectState* object = Objects(a).GetIslandObjectInfo(kScene, point);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->ConfigID, config);
  }
  EXPECT_TRUE(Objects(a).HasAnyAliveResource(kScene));
  // This count goes by location id, while HasAnyAliveResource above goes by scene name. An unknown
  // location has 0 mobs and is no error.
  EXPECT_EQ(Objects(a).AliveMobsCount("isle_d"), 1);
  EXPECT_EQ(Objects(a).AliveMobsCount("nowhere"), 0);

  // A second creation changes nothing; a location without variants gets no entry.
  const std::vector<std::string> before = Layout(a);
  // Both commands still report success, so the refusals can be seen just in the unchanged layout
  // and in the log lines searched for below.
  Ok(a, kObjects, "CreateIslandInfo", std::string("isle_d"));
  Ok(a, kObjects, "CreateIslandInfo", std::string("isle_a"));
  EXPECT_EQ(Layout(a), before);
  EXPECT_EQ(Objects(a).GetIslandInfo("isle_a_scene"), nullptr);
  const auto& log = *a.Log;
  EXPECT_NE(std::find_if(log.begin(), log.end(),
                         [](const std::string& l) { return l.find("try to create already created island") != std::string::npos; }),
            log.end());
  EXPECT_NE(std::find_if(log.begin(), log.end(),
                         [](const std::string& l) { return l.find("isle_a_scene: has no variants") != std::string::npos; }),
            log.end());
}

TEST(IslandLife, HarvestingATreeToTheEndAndTheLastOne) {
  ItemsCore c = MakeCore();
  Ok(c, kObjects, "CreateIslandInfo", std::string("isle_d"));
  Heard heard(c.Events());
  auto& log = *c.Get<WorldLog>();
  // No axe: refused with the tool's event, nothing changes.
  Ok(c, kObjects, "ProcessIslandSpawnableInteraction", kScene, std::string("isle_d"), int32_t{1}, std::string("axe"),
     false);
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"NoTool 1"}));
  EXPECT_EQ(At<LocationResourceObjectState>(c, 1)->CurrentHp, 40);

  // Lying in storage 0 is enough for the axe to count as the tool; it is not equipped in this
  // test.
  c.Storages().Add(0, "axe", 1, 0, 1.0f);
  // Drops what was logged so far, so that the check on Calls below covers the hits on this tree
  // alone.
  log.Calls.clear();
  // A hit with the axe takes 20 hp. From 40 it leaves 20, so the next hit is not the last one;
  // from 20 it leaves 0, so the same question is answered with true after the first hit.
  EXPECT_FALSE(Objects(c).IsLastIslandPrefabInteraction(kScene, 1, "axe"));
  Ok(c, kObjects, "ProcessIslandSpawnableInteraction", kScene, std::string("isle_d"), int32_t{1}, std::string("axe"),
     false);
  EXPECT_EQ(At<LocationResourceObjectState>(c, 1)->CurrentHp, 20);
  EXPECT_EQ(At<LocationResourceObjectState>(c, 1)->TimesDropGiven, 1) << "threshold 30 passed";
  EXPECT_TRUE(Objects(c).IsLastIslandPrefabInteraction(kScene, 1, "axe"));
  Ok(c, kObjects, "ProcessIslandSpawnableInteraction", kScene, std::string("isle_d"), int32_t{1}, std::string("axe"),
     true);
  EXPECT_FALSE(At<LocationResourceObjectState>(c, 1)->IsAlive);
  EXPECT_EQ(At<LocationResourceObjectState>(c, 1)->TimesDropGiven, 2) << "one step per hit";
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"Interact palm", "Destroy palm", "Collect palm"}));
  // The 5 fiber are the yield of the whole tree, gathered over its two drop steps.
  EXPECT_EQ(c.Storages().Count(0, "fiber"), 5);
  EXPECT_EQ(log.Calls, (std::vector<std::string>{"exp 1 2", "exp 1 2"}));
  // A used-up tree takes no more hits.
  Ok(c, kObjects, "ProcessIslandSpawnableInteraction", kScene, std::string("isle_d"), int32_t{1}, std::string("axe"),
     false);
  // The hit on the dead tree still counts as a successful command, but announces nothing.
  EXPECT_TRUE(heard.Take().empty());

  // The second tree is the last resource of the island.
  Ok(c, kGenerator, "EnterLocation", std::string("isle_d"));
  // Throws away the events of the entry itself, so the next check sees the hits alone.
  heard.Take();
  // Both hits pass false as the last argument, while the final hit on the first tree passed true.
  // The tree ends with the same three events either way, and the last resource adds AllResources.
  for (int i = 0; i < 2; ++i)
    Ok(c, kObjects, "ProcessIslandSpawnableInteraction", kScene, std::string("isle_d"), int32_t{2}, std::string("axe"),
       false);
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"Interact palm", "Destroy palm", "Collect palm",
                                                    "AllResources isle_d"}));
  EXPECT_FALSE(Objects(c).HasAnyAliveResource(kScene));
  // Takes no scene and asks about the location the player is on, so it depends on the entry to
  // isle_d above.
  EXPECT_TRUE(Objects(c).HasAnyAliveResourceOnLocation() == false);
}

// Work on an island wears the tool in hand by the object's cost.
TEST(IslandLife, AHitWearsTheToolInHand) {
  ItemsCore c = MakeCore();
  Ok(c, kObjects, "CreateIslandInfo", std::string("isle_d"));
  c.Storages().Add(0, "axe", 1, 0, 1.0f);
  Ok(c, "CommonModules.EquipmentModule", "EquipWeapon", int32_t{0}, int32_t{0});
  // Read between equipping and hitting, so the check below is on a difference of 1 and does not
  // depend on how much durability a new axe has.
  const int32_t full = c.Equipment().GetEquip(EquipType::MainWeapon).Durability();
  Ok(c, kObjects, "ProcessIslandSpawnableInteraction", kScene, std::string("isle_d"), int32_t{1}, std::string("axe"),
     false);
  // The equipped axe does the same 20 damage as one lying in storage: 40 becomes 20.
  EXPECT_EQ(At<LocationResourceObjectState>(c, 1)->CurrentHp, 20);
  EXPECT_EQ(c.Equipment().GetEquip(EquipType::MainWeapon).Durability(), full - 1);
}

TEST(IslandLife, AMobDiesOnceAndItsLootIsRolledOnce) {
  ItemsCore c = MakeCore();
  Ok(c, kObjects, "CreateIslandInfo", std::string("isle_d"));
  Heard heard(c.Events());
  auto& log = *c.Get<WorldLog>();
  log.Calls.clear();
  const SharedVector3 where{1, 2, 3};
  Ok(c, kObjects, "ProcessDeathForMob", kScene, int32_t{3}, std::string("axe"), ItemType::Axes, where);
  const auto* mob = At<LocationMobObjectState>(c, 3);
  ASSERT_NE(mob, nullptr);
  EXPECT_FALSE(mob->IsAlive);
  ASSERT_TRUE(mob->DieCoords.has_value());
  EXPECT_EQ(mob->DieCoords->Z, 3);
  const int32_t loot = mob->InventoryId;
  // A mob without a container has the id -1, as the end of this test shows, so this bound proves
  // that a storage was registered for the loot.
  ASSERT_GE(loot, StoragesModule::FirstStorageId);
  EXPECT_EQ(c.Storages().Count(loot, "fiber"), 5);
  // The island was created here but not entered, and the second event names home_location. Its id
  // therefore does not follow from the scene given to the command.
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"MobDeath axe crab", "AllMobsDead home_location"}));
  EXPECT_EQ(log.Calls, (std::vector<std::string>{"exp 0 0"}));
  EXPECT_EQ(c.Get<StatisticModule>()->GetStatisticCount(ActionType::Kill, "crab"), 1) << "the kill is counted";
  EXPECT_TRUE(Objects(c).CheckDeadMobHasInventoryContainer(kScene, 3));
  // The container has to stay while there is loot in it; it becomes removable once the player has
  // taken everything, further down.
  EXPECT_FALSE(Objects(c).NeedRemoveDeadMobContainer(kScene, 3));

  // A repeated death report gives nothing again and makes no second container.
  log.Calls.clear();
  // Registers a storage and frees it at once to learn which id is handed out next. Had the
  // repeated death taken a storage, the same probe below would get another id. This relies on a
  // freed id being given out again.
  const int32_t freeBefore = c.Storages().RegisterStorage(1);
  c.Storages().UnRegisterStorage(freeBefore);
  Ok(c, kObjects, "ProcessDeathForMob", kScene, int32_t{3}, std::string("axe"), ItemType::Axes, where);
  EXPECT_TRUE(heard.Take().empty());
  EXPECT_TRUE(log.Calls.empty());
  EXPECT_EQ(At<LocationMobObjectState>(c, 3)->InventoryId, loot);
  EXPECT_EQ(c.Storages().RegisterStorage(1), freeBefore) << "no storage was taken";

  c.Storages().TakeAllFromToPlayerInventory(loot);
  EXPECT_TRUE(Objects(c).NeedRemoveDeadMobContainer(kScene, 3));
  // Removal does two things that belong together: the mob's record goes back to -1 and the storage
  // itself is unregistered. Without the first, the record would point at a storage that is gone.
  Ok(c, kObjects, "RemoveDeadMobContainer", kScene, int32_t{3});
  EXPECT_EQ(At<LocationMobObjectState>(c, 3)->InventoryId, -1);
  EXPECT_FALSE(c.Storages().Contains(loot));
}

// Only a collectable's record counts: another simple object (a trigger zone) is left alive.
TEST(IslandLife, ACollectableIsPickedUpOnlyWhileAlive) {
  ItemsCore c = MakeCore();
  Ok(c, kObjects, "CreateIslandInfo", std::string("isle_d"));
  auto shell = c.Get<LocationSimpleObjectStateController>()->CreateById(1, 1, "seashell");
  // Points 1 and 2 hold palms on the drawn island; both are overwritten with simple objects for
  // this case.
  Objects(c).UpdateObjectInfo(kScene, 1, shell, false);
  auto zone = c.Get<LocationSimpleObjectStateController>()->CreateById(2, 2, "zone");
  Objects(c).UpdateObjectInfo(kScene, 2, zone, false);
  // Point 1 comes twice. The second pick-up finds the shell no longer alive, so the count ends at
  // 1 and not at 2.
  for (int32_t index : {1, 1, 2})
    Ok(c, kObjects, "ProcessIslandSpawnableInteraction", kScene, std::string("isle_d"), index, std::string(""), false);
  EXPECT_EQ(c.Get<CollectableItemsModule>()->GetCount("seashell"), 1);
  EXPECT_EQ(c.Get<CollectableItemsModule>()->GetCount("zone"), 0);
  EXPECT_FALSE(Objects(c).GetIslandObjectInfo(kScene, 1)->IsAlive);
  EXPECT_TRUE(Objects(c).GetIslandObjectInfo(kScene, 1)->AlreadyInteracted);
  EXPECT_TRUE(Objects(c).GetIslandObjectInfo(kScene, 2)->IsAlive);
}

TEST(IslandLife, ChestsOpenOnceAndTheirAdvertCounterHasNoFloor) {
  ItemsCore c = MakeCore();
  Ok(c, kObjects, "CreateIslandInfo", std::string("isle_d"));
  Heard heard(c.Events());
  EXPECT_TRUE(Objects(c).CheckNeedKey(kScene, 4));
  Ok(c, kObjects, "ProcessStartBoxInteraction", kScene, int32_t{4});
  // A second start is allowed and is announced again, but without the mark of a first interaction.
  Ok(c, kObjects, "ProcessStartBoxInteraction", kScene, int32_t{4});
  EXPECT_FALSE(Objects(c).CheckNeedKey(kScene, 4)) << "started means unlocked";
  Ok(c, kObjects, "ProcessBoxInteraction", kScene, std::string("isle_d"), int32_t{4});
  const int32_t contents = At<LocationChestObjectState>(c, 4)->InventoryId;
  ASSERT_GE(contents, StoragesModule::FirstStorageId);
  // The contents are rolled, so the two counts are added up instead of expecting a number of
  // either item.
  const int32_t items = c.Storages().Count(contents, "stone") + c.Storages().Count(contents, "fiber");
  EXPECT_GT(items, 0);
  // Opening the chest again keeps the same container, so the contents are not rolled into a new
  // one, and no second Interact event follows.
  Ok(c, kObjects, "ProcessBoxInteraction", kScene, std::string("isle_d"), int32_t{4});
  EXPECT_EQ(At<LocationChestObjectState>(c, 4)->InventoryId, contents);
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"StartBox key_chest first", "StartBox key_chest",
                                                    "Interact key_chest"}));

  // Starting and opening the chest above spent none of its adverts.
  EXPECT_EQ(Objects(c).GetAdsForUnlockCount(kScene, 4), 2);
  // Two adverts to give: the third is refused and the count stays at 0.
  for (const bool spent : {true, true, false}) {
    // There are two answers here: the result code says that the command ran, and Result says
    // whether an advert was spent. A refusal is a success that carries false.
    const auto result = c.Run<bool>(kObjects, "TryDecreaseObjectAdsCount", kScene, int32_t{4});
    ASSERT_EQ(result.ResultCode, CommandResultCode::Success);
    EXPECT_EQ(result.Result, spent);
  }
  EXPECT_EQ(Objects(c).GetAdsForUnlockCount(kScene, 4), 0);
  EXPECT_FALSE(c.Run<bool>(kObjects, "TryDecreaseObjectAdsCount", kScene, int32_t{1}).Result) << "a tree";
  EXPECT_EQ(Objects(c).GetAdsForUnlockCount(kScene, 1), 0) << "a tree is not lockable";
}

TEST(IslandLife, DoorsWaitForTheirLeversAndKeysAndLiftTheirFog) {
  ItemsCore c = MakeCore();
  Ok(c, kObjects, "CreateIslandInfo", std::string("isle_d"));
  Heard heard(c.Events());
  // The gate waits for lever 5.
  EXPECT_FALSE(Objects(c).CanProcessDoorInteraction(kScene, 6, true));
  EXPECT_TRUE(heard.Take().empty()) << "silently";
  // Asked through the command, the same refusal is announced, and the gate loses none of its 30
  // hp.
  Ok(c, kObjects, "ProcessDoorInteraction", kScene, int32_t{6}, false);
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"Fail gate"}));
  EXPECT_EQ(At<LocationDoorObjectState>(c, 6)->CurrentHp, 30);

  // The lever arms the trap whose activator it is.
  EXPECT_TRUE(c.Run<bool>(kObjects, "CheckProcessDeactivator", kScene, int32_t{9}, int32_t{5}).Result == false);
  // Lever 5 serves two objects: gate 6 waits for it, and it is the activator of the spikes at
  // point 9.
  Ok(c, kObjects, "ProcessArmInteraction", kScene, int32_t{5});
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"Interact lever", "Lever lever 5 on"}));
  // Clears the mark by hand, so that finding it set below proves that CheckProcessActivator set
  // it.
  const_cast<LocationObjectState*>(Objects(c).GetIslandObjectInfo(kScene, 9))->AlreadyInteracted = false;
  EXPECT_TRUE(c.Run<bool>(kObjects, "CheckProcessActivator", kScene, int32_t{9}, int32_t{5}).Result);
  EXPECT_TRUE(Objects(c).GetIslandObjectInfo(kScene, 9)->AlreadyInteracted);
  // Point 4 is the chest, which does not activate these spikes.
  EXPECT_FALSE(c.Run<bool>(kObjects, "CheckProcessActivator", kScene, int32_t{9}, int32_t{4}).Result);

  // Bare hands break the gate in three hits; the fog of its point lifts after the last.
  EXPECT_TRUE(Objects(c).IsFogOn(kScene, 7));
  // With lever 5 on, the hits that were refused before now count. The last argument is true for
  // the first hit alone, and that hit is announced like the second.
  for (int i = 0; i < 3; ++i) Ok(c, kObjects, "ProcessDoorInteraction", kScene, int32_t{6}, i == 0);
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"Interact gate", "Interact gate", "Interact gate", "Destroy gate",
                                                    "FogHide fog"}));
  EXPECT_FALSE(Objects(c).IsFogOn(kScene, 7));
  EXPECT_FALSE(At<LocationDoorObjectState>(c, 6)->IsAlive);

  // The locked gate refuses to open while it is shut; once unlocked, a use only marks it used.
  EXPECT_TRUE(Objects(c).CheckNeedKey(kScene, 8));
  Ok(c, kObjects, "ProcessDoorInteraction", kScene, int32_t{8}, false);
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"Fail locked_gate"}));
  EXPECT_FALSE(At<LocationDoorObjectState>(c, 8)->IsOpen);
  // A refused use leaves no mark on the door. This matters because a door marked as used is turned
  // away, so a mark set here would block it even after unlocking.
  EXPECT_FALSE(At<LocationDoorObjectState>(c, 8)->AlreadyInteracted);
  // Unlocking adds nothing to the recorded events; the one checked below comes from the use that
  // follows.
  Ok(c, kObjects, "OpenLocationUnlockable", kScene, int32_t{8});
  Ok(c, kObjects, "ProcessDoorInteraction", kScene, int32_t{8}, false);
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"Interact locked_gate"})) << "no OpenDoorEvent; the fog is gone";
  EXPECT_TRUE(At<LocationDoorObjectState>(c, 8)->AlreadyInteracted);
  Ok(c, kObjects, "ProcessDoorInteraction", kScene, int32_t{8}, false);
  EXPECT_TRUE(heard.Take().empty()) << "a used door is refused before the levers";
}

TEST(IslandLife, RemovingAnIslandReleasesEveryObjectAndSignalsNoRepair) {
  struct Case {
    std::string Name;
    std::function<void(ItemsCore&)> Remove;
  };
  // Three events and one command lead to the same removal, so the checks below hold for each of
  // the four ways.
  const std::vector<Case> cases = {
      {"reset", [](ItemsCore& c) { c.Events().PushEvent(LocationResetEvent{"isle_d"}); }},
      {"deactivation", [](ItemsCore& c) { c.Events().PushEvent(LocationDeactivateEvent{"isle_d"}); }},
      {"spawn", [](ItemsCore& c) { c.Events().PushEvent(LocationSpawnEvent{"isle_d"}); }},
      {"the command",
       [](ItemsCore& c) { Ok(c, kObjects, "RemoveIslandObjectsInfo", kScene, true); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    // Removal destroys the island, so each way gets a core of its own.
    ItemsCore c = MakeCore();
    Ok(c, kObjects, "CreateIslandInfo", std::string("isle_d"));
    auto& benches = *c.Get<WorkBenchesModule>();
    auto& broken = *c.Get<BrokenFactoriesModule>();
    // The ids are read before the removal, because the objects that carry them are gone
    // afterwards.
    const int32_t forge = At<LocationFactoryObjectState>(c, 10)->FactoryId;
    ASSERT_NE(benches.GetInfo(forge), nullptr);
    ASSERT_TRUE(broken.IsFabriqueBroken(forge));
    const int32_t repair = broken.GetTradeIdByFabrique(forge);
    // The mob's death and the opened chest each register a storage, so the removal has two
    // containers to release besides the bench and its repair trade.
    Ok(c, kObjects, "ProcessDeathForMob", kScene, int32_t{3}, std::string(""), ItemType::None, SharedVector3{});
    Ok(c, kObjects, "ProcessBoxInteraction", kScene, std::string("isle_d"), int32_t{4});
    const int32_t loot = At<LocationMobObjectState>(c, 3)->InventoryId;
    const int32_t chest = At<LocationChestObjectState>(c, 4)->InventoryId;
    // Built after the preparations, so it counts just the repairs announced during the removal.
    Recoveries recoveries(c.Events());
    k.Remove(c);
    EXPECT_EQ(recoveries.Heard, 0) << "nothing was repaired";
    EXPECT_FALSE(broken.IsFabriqueBroken(forge));
    // The factory's record is dropped altogether, not turned into that of a factory that used to
    // be broken.
    EXPECT_FALSE(broken.WasFabriqueBroken(forge));
    EXPECT_FALSE(c.Get<ItemsTradeModule>()->Exist(repair));
    EXPECT_EQ(benches.GetInfo(forge), nullptr) << "the bench goes with its island";
    EXPECT_FALSE(c.Storages().Contains(loot));
    EXPECT_FALSE(c.Storages().Contains(chest));
    // Storage 0 is the player's and must outlive the island's containers.
    EXPECT_TRUE(c.Storages().Contains(0) || c.Storages().GetById(0) != nullptr);
    EXPECT_EQ(Objects(c).GetIslandInfo(kScene), nullptr);
    EXPECT_FALSE(Objects(c).IsObjectRegistered(kScene, 3));
    // Code that reads Info has to check the value as well as the key, since a removed island still
    // has its key.
    EXPECT_TRUE(Saved(c).Info->ContainsKey(kScene)) << "the key stays, with none";
  }
  // The home location's spawn keeps its island.
  ItemsCore c = MakeCore();
  EXPECT_NO_THROW(c.Events().PushEvent(LocationSpawnEvent{"home_location"}));
}

TEST(IslandLife, RegenerationCarriesTheKeptRecordsOverAndReleasesTheRest) {
  ItemsCore c = MakeCore();
  Ok(c, kObjects, "CreateIslandInfo", std::string("isle_d"));
  // Kept to tell the bench placed later from this one.
  const int32_t forge = At<LocationFactoryObjectState>(c, 10)->FactoryId;
  // An island saved against another map is regenerated on entry.
  auto& info = Saved(c);
  (*info.Info->Find(kScene))->Hash += 1;
  (*info.Info->Find(kScene))->Objects->Remove(10);
  Poly<LocationObjectState> stray = c.Get<LocationSimpleObjectStateController>()->CreateById(99, 0, "zone");
  (*info.Info->Find(kScene))->Objects->Set(99, stray);
  // Three changes were made to the saved island before this entry. The altered hash makes the
  // entry regenerate it, the removed point 10 has to be filled again, and the object at point 99
  // has to go.
  Ok(c, kGenerator, "EnterLocation", std::string("isle_d"));
  // The new hash is stored too; otherwise the saved island would still differ from its map on the
  // next entry.
  EXPECT_EQ(Objects(c).GetIslandInfo(kScene)->Hash, MakeDefs()->Get<LocationObjectsMapDef>(kScene)->GetMap().Hash);
  EXPECT_FALSE(Objects(c).IsObjectRegistered(kScene, 99));
  EXPECT_TRUE(Objects(c).IsObjectRegistered(kScene, 10));
  // The forge, gone from the saved island, is placed anew: a new bench, broken again.
  const int32_t placed = At<LocationFactoryObjectState>(c, 10)->FactoryId;
  EXPECT_NE(placed, forge);
  EXPECT_NE(c.Get<WorkBenchesModule>()->GetInfo(placed), nullptr);
  EXPECT_TRUE(c.Get<BrokenFactoriesModule>()->IsFabriqueBroken(placed));
}

TEST(LocationLife, EnteringLeavingAndResettingWithSubLocations) {
  ItemsCore c = MakeCore();
  Heard heard(c.Events());
  auto& gen = *c.Get<LocationsGeneratorModule>();
  Ok(c, kGenerator, "OpenLocation", std::string("isle_d"));
  Ok(c, kGenerator, "EnterLocation", std::string("isle_d"));
  EXPECT_EQ(gen.GetCurrentLocationId(), "isle_d");
  EXPECT_EQ(gen.GetEntersCount(LocationItemHashName("isle_d")), 1);
  Ok(c, kGenerator, "EnterGlobalMap");
  Ok(c, kGenerator, "EnterGlobalMap");
  // The first map event follows Exit but still has no last exited location; it appears in the
  // second event. The second entry brings no further Exit, because the player was no longer on a
  // location.
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"Enter isle_d", "Exit isle_d", "GlobalMap isle_d -",
                                                    "GlobalMap isle_d isle_d"}));
  // Leaving undoes the OpenLocation call made at the start.
  EXPECT_FALSE(gen.IsLocationOpened("isle_d")) << "closes on exit";
  EXPECT_EQ(gen.GetCurrentLocationId(), std::nullopt);
  EXPECT_TRUE(gen.IsFirstIslandExitted());

  // Entering takes the plain id, while resetting takes the hashed name. The reset goes on from the
  // island to its two sub-locations.
  gen.ResetLocation(LocationItemHashName("isle_d"));
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"Reset isle_d", "Reset isle_d_cave", "Reset isle_d_deep"}))
      << "parent first";
  EXPECT_EQ(gen.GetEntersCount(LocationItemHashName("isle_d")), 0);
  // Checked on isle_d_deep, the last to be reset, so the new time stamp has reached the
  // sub-locations and not just the island.
  EXPECT_EQ(gen.GetLastRenewTimeStamp(LocationItemHashName("isle_d_deep")).Value, c.Timer->Now);

  // A death in the cave postpones the island's leave to the next global-map entry.
  gen.OnDeathOnLocation("isle_d_cave");
  // The death is reported for the cave, but the flag is kept on the island it belongs to.
  EXPECT_TRUE(gen.GetState(LocationItemHashName("isle_d")).ProceedLocationLeaveAfterDeath);
  Ok(c, kGenerator, "EnterGlobalMap");
  // The flag is used up by the next entry to the global map.
  EXPECT_FALSE(gen.GetState(LocationItemHashName("isle_d")).ProceedLocationLeaveAfterDeath);
}

TEST(LocationLife, ActivationWaitsForTriggersAndDeactivationSparesThePlayersLocation) {
  ItemsCore c = MakeCore();
  auto& gen = *c.Get<LocationsGeneratorModule>();
  // Entering the global map is what gives a location without triggers or delay the chance to
  // become active.
  Ok(c, kGenerator, "EnterGlobalMap");
  EXPECT_TRUE(gen.IsLocationActive(LocationItemHashName("isle_d"))) << "no triggers, no delay";
  auto& travel = dynamic_cast<GlobalMapTravelModuleState&>(c.Get<GlobalMapTravelModule>()->ModuleState());
  travel.From = travel.To = "isle_d";  // resting on the island
  EXPECT_FALSE(gen.CanDeactivate(LocationItemHashName("isle_d")));
  EXPECT_FALSE(gen.TryDeactivate(LocationItemHashName("isle_d")));
  // The value -1 stands for no limit, which keeps it apart from a time that has run down to 0.
  EXPECT_EQ(gen.GetLocationTimeLeft(LocationItemHashName("isle_d")).Value, -1) << "no life time";
}

TEST(LocationLife, TheLoadRefusesSubLocationLinksThatRunInACircle) {
  auto specs = DefaultLocations();
  // Each of the two names a parent that does exist, so the refusal has to come from following the
  // links, not from a missing record.
  specs.push_back({.Id = "loop_a", .Type = "Sublocation", .SubLocationOf = "loop_b"});
  specs.push_back({.Id = "loop_b", .Type = "Sublocation", .SubLocationOf = "loop_a"});
  try {
    CheckLocationDefinitions(*MakeDefs(specs));
    // FAIL leaves the test at once, so the checks further down are not reached if the circle is
    // accepted.
    FAIL() << "a circle was accepted";
  } catch (const DefinitionsError& e) {
    EXPECT_NE(std::string(e.what()).find("Location 'loop_a': subLocationOf leads back to itself"), std::string::npos)
        << e.what();
  }
  // The shortest circle, a location that is its own parent.
  auto self = DefaultLocations();
  self.push_back({.Id = "own_parent", .Type = "Sublocation", .SubLocationOf = "own_parent"});
  EXPECT_THROW(CheckLocationDefinitions(*MakeDefs(self)), DefinitionsError);
  EXPECT_NO_THROW(CheckLocationDefinitions(*MakeDefs())) << "a chain of three is fine";
}

TEST(LocationLife, TheLoadRefusesEntryCostsThatNameNoRecordNamingEachOne) {
  struct Case {
    std::string first;
    const char* refusal;  // empty: accepted
  };
  // The last case puts a known item before an unknown one, so each name in the requirements has to
  // be checked and not just the first.
  const std::vector<Case> cases = {
      {"{\"shell\":2}", ""},
      {"{}", ""},
      {"{\"no_such_shell\":2}", "Location 'isle_gate': firstEnterRequirements names 'no_such_shell'"},
      {"{\"shell\":1,\"ghost_key\":1}", "Location 'isle_gate': firstEnterRequirements names 'ghost_key', which no record has"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    auto specs = DefaultLocations();
    specs.push_back({.Id = "isle_gate", .Type = "RegularIsland", .IsOpened = false, .FirstEnterRequirements = c.first});
    // The refusal is a plain character pointer, so its first character is tested; comparing it
    // with "" would compare addresses.
    if (*c.refusal == '\0') {
      EXPECT_NO_THROW(CheckLocationDefinitions(*MakeDefs(specs)));
      continue;
    }
    try {
      CheckLocationDefinitions(*MakeDefs(specs));
      // Unlike FAIL, this records the failure and lets the remaining cases run.
      ADD_FAILURE() << "accepted";
    } catch (const DefinitionsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
    }
  }
}

TEST(IslandLife, AnIslandInPlayLoadsBackFromBothSaveFormsToTheSameHash) {
  ItemsCore first = MakeCore();
  Ok(first, kObjects, "CreateIslandInfo", std::string("isle_d"));
  // The death, the lever and the opened chest give the save more than a fresh island: coordinates,
  // two containers with contents and a switched lever.
  Ok(first, kObjects, "ProcessDeathForMob", kScene, int32_t{3}, std::string("axe"), ItemType::Axes, SharedVector3{1, 2, 3});
  Ok(first, kObjects, "ProcessArmInteraction", kScene, int32_t{5});
  Ok(first, kObjects, "ProcessBoxInteraction", kScene, std::string("isle_d"), int32_t{4});
  // One number for the state of the modules, so the loaded cores are compared without listing
  // their fields.
  const auto hash = [](const ItemsCore& c) { return c.Core->Get<IModulesChangesTracker>()->ModulesHash(); };
  ItemsCore fromBinary(Library(), MakeDefs(), first.Serializer->Deserialize<ModuleStateList>(first.Core->SerializedState()));
  ItemsCore fromJson(Library(), MakeDefs(),
                     json::JsonSaveFileUtility::ReadModuleStates(
                         json::JsonSaveFileUtility::WriteModuleStates(first.Core->ModulesStates())));
  EXPECT_EQ(hash(fromBinary), hash(first));
  EXPECT_EQ(hash(fromJson), hash(first));
  EXPECT_EQ(Layout(fromJson), Layout(first));
  // Reads back one value that came from play, the Y of the place {1, 2, 3} where the mob died.
  EXPECT_EQ(At<LocationMobObjectState>(fromJson, 3)->DieCoords->Y, 2);
}

TEST(LocationResources, TheSourceOfAnItemIsTheFirstLocationThatYieldsIt) {
  ItemsCore c = MakeCore();
  auto& resources = *c.Get<LocationResourcesModule>();
  const auto defs = MakeDefs();
  // Two trees count once, the crab's loot and the chest's table add to them.
  const auto& yields = resources.GetLocationResources("isle_d");
  ASSERT_NE(yields.Find("fiber"), nullptr);
  // A palm and the crab give 5 fiber each in the tests above. With both trees counted once that
  // makes 10, and the chest can add to it, hence a lower bound.
  EXPECT_GE(*yields.Find("fiber"), 10);
  // Compares addresses: the second call has to return the list already made, so a reference taken
  // earlier still refers to it.
  EXPECT_EQ(&resources.GetLocationResources("isle_d"), &yields) << "kept once made";
  // These pointers lead into defs, which is why it is held in a variable for the rest of the test.
  const std::vector<const Location*> all = {defs->Get<Location>("isle_a"), defs->Get<Location>("isle_d")};
  EXPECT_EQ(resources.GetLocationIdWithResource("fiber", all), "isle_d");
  // An item that none of the given locations yields gives an empty id, while an unknown variant
  // below is an error and throws.
  EXPECT_EQ(resources.GetLocationIdWithResource("gold", all), "");
  EXPECT_THROW(resources.GetVariantResources("no_variant"), KeyNotFoundError);
}

}  // namespace
}  // namespace cairn::locations_test
