// The location specs name only the members a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/common/generic_bases.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/locations/island_object_state_controllers.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "locations_fakes.h"
#include "locations_test_defs.h"
#include "tests/logic/items/items_core.h"

namespace cairn::locations_test::island_objects {
namespace {

using items_test::ItemsCore;

// Tests and loop cases build their own core through this instead of sharing one, because they fill
// storages, advance the random generator and register benches, and a later assertion would
// otherwise depend on what ran before it.
ItemsCore MakeCore() { return ItemsCore(Library(), MakeDefs()); }

// Returns the concrete controller, because CreateById is called on the concrete type and its
// arguments differ between kinds. The common calls, such as Renew, CanRenew, IsCollected and
// OnRemove, go through IIslandObjectStateController, so the tests bind or cast the result to that
// interface. The reference leads to a service of the core and must not be used after `c` is gone.
template <class T>
T& Ctl(ItemsCore& c) {
  return *c.Get<T>();
}

TEST(IslandObjectStates, ControllersMakeFreshObjectsOfTheirKind) {
  ItemsCore c = MakeCore();
  struct Case {
    std::string Name;
    Poly<LocationObjectState> Made;
    std::type_index Kind;
    bool Alive, Interacted;
    // Expected variant name, with nullopt for an object that has none. The chest row's value is
    // not compared: the loop skips it, and only the presence of a name is checked further down.
    Nullable<std::string> Prefab;
  };
  // The rows are read by position after the loop (1 resource, 2 chest, 3 door, 4 fog, 5 lever), so
  // a new row belongs at the end.
  const std::vector<Case> cases = {
      {"simple", Ctl<LocationSimpleObjectStateController>(c).CreateById(1, 11, "zone"),
       typeid(LocationSimpleObjectState), true, false, std::nullopt},
      {"resource", Ctl<LocationResourceObjectStateController>(c).CreateById(2, 12, "palm"),
       typeid(LocationResourceObjectState), true, false, "palm_a"},
      {"chest", Ctl<LocationChestObjectStateController>(c).CreateById(3, 13, "key_chest", 2),
       typeid(LocationChestObjectState), true, false, Nullable<std::string>()},
      {"door", Ctl<LocationDoorObjectStateController>(c).CreateById(4, 14, "gate", 1), typeid(LocationDoorObjectState),
       true, false, std::nullopt},
      {"fog", Ctl<LocationFogObjectStateController>(c).CreateById(5, 15, "fog"), typeid(LocationFogObjectState), true,
       false, std::nullopt},
      {"lever", Ctl<LocationLeverObjectStateController>(c).CreateById(6, 16, "lever"),
       typeid(LocationLeverObjectState), true, false, std::nullopt},
      {"armed trap", Ctl<LocationTrapObjectStateController>(c).CreateById(7, 17, "spikes"),
       typeid(LocationTrapObjectState), true, true, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    ASSERT_TRUE(k.Made.HasValue());
    const auto& made = *k.Made;
    // typeid on a reference to a polymorphic object gives its dynamic type, so a controller that
    // made a record of a sibling kind would be caught here.
    EXPECT_EQ(std::type_index(typeid(made)), k.Kind);
    EXPECT_EQ(k.Made->IsAlive, k.Alive);
    EXPECT_EQ(k.Made->AlreadyInteracted, k.Interacted);
    // -1 means that the object has no container. Zero could not mean that, since storage 0 is the
    // inventory.
    EXPECT_EQ(k.Made->InventoryId, -1);
    if (k.Name != "chest") {
      EXPECT_EQ(k.Made->PrefabName, k.Prefab);
    }
  }
  // 40 is not an argument of CreateById: the hit points come from the definition of "palm", as the
  // 30 below comes from that of "gate".
  EXPECT_EQ(cases[1].Made.As<LocationResourceObjectState>()->CurrentHp, 40);
  const auto* chest = cases[2].Made.As<LocationChestObjectState>();
  EXPECT_FALSE(chest->IsUnlocked) << "a key chest starts locked";
  EXPECT_EQ(chest->ShowAdsCount, 2);
  EXPECT_TRUE(chest->PrefabName.has_value());
  EXPECT_EQ(cases[3].Made.As<LocationDoorObjectState>()->CurrentHp, 30);
  EXPECT_TRUE(cases[4].Made.As<LocationFogObjectState>()->IsOn);
  EXPECT_FALSE(cases[5].Made.As<LocationLeverObjectState>()->IsOn);
  // "palm" and "crab" are known ids, but of a resource and a mob. Each of these controllers looks
  // for the id among its own kind, so an id that is valid elsewhere still fails as a missing key.
  EXPECT_THROW(Ctl<LocationDoorObjectStateController>(c).CreateById(1, 1, "palm", 0), KeyNotFoundError);
  EXPECT_THROW(Ctl<LocationResourceObjectStateController>(c).CreateById(1, 1, "crab"), KeyNotFoundError);
}

TEST(IslandObjectStates, RenewKeepsWhatIsNotTheObjectsLife) {
  ItemsCore c = MakeCore();
  auto chest = Ctl<LocationChestObjectStateController>(c).CreateById(3, 13, "key_chest", 2);
  // `typed` refers to the record held inside `chest`, so what Renew does to `*chest` shows through
  // it. The three members below get values that a fresh key chest does not have, which lets the
  // assertions tell a reset member from an untouched one.
  auto& typed = *chest.As<LocationChestObjectState>();
  typed.IsAlive = false;
  typed.IsUnlocked = true;
  typed.InventoryId = 5;
  IIslandObjectStateController& chests = Ctl<LocationChestObjectStateController>(c);
  chests.Renew(*chest);
  EXPECT_TRUE(typed.IsAlive);
  EXPECT_TRUE(typed.IsUnlocked) << "renewing never re-locks";
  EXPECT_EQ(typed.InventoryId, -1);
  EXPECT_FALSE(chests.CanRenew(*chest));

  auto trap = Ctl<LocationTrapObjectStateController>(c).CreateById(7, 17, "spikes");
  // For a trap, AlreadyInteracted means armed, so it starts as true, unlike the other kinds in the
  // table above. Clearing it gives Renew something to restore.
  trap->AlreadyInteracted = false;
  static_cast<IIslandObjectStateController&>(Ctl<LocationTrapObjectStateController>(c)).Renew(*trap);
  EXPECT_TRUE(trap->AlreadyInteracted) << "armed on start, armed on renew";

  auto resource = Ctl<LocationResourceObjectStateController>(c).CreateById(2, 12, "palm");
  // Renewing goes back to the definition for the hit points, from 1 to 40, and restarts the count
  // of given drops, from 3 to 0.
  resource.As<LocationResourceObjectState>()->CurrentHp = 1;
  resource.As<LocationResourceObjectState>()->TimesDropGiven = 3;
  static_cast<IIslandObjectStateController&>(Ctl<LocationResourceObjectStateController>(c)).Renew(*resource);
  EXPECT_EQ(resource.As<LocationResourceObjectState>()->CurrentHp, 40);
  EXPECT_EQ(resource.As<LocationResourceObjectState>()->TimesDropGiven, 0);
  // Renew accepts the common base type, so passing a resource to the chest controller compiles and
  // the mismatch is reported only at run time.
  EXPECT_THROW(chests.Renew(*resource), std::invalid_argument) << "a record of another kind";
}

TEST(IslandObjectStates, MobsWithLootAreNeitherRenewableNorCollected) {
  ItemsCore c = MakeCore();
  IIslandObjectStateController& mobs = Ctl<LocationMobObjectStateController>(c);
  auto mob = Ctl<LocationMobObjectStateController>(c).CreateById(2, 12, "crab");
  // Creation draws one of two variants for "crab", so either name is right and the test does not
  // lean on the random state.
  ASSERT_TRUE(mob->PrefabName == "crab_red" || mob->PrefabName == "crab_blue");
  mob->IsAlive = false;
  EXPECT_TRUE(mobs.CanRenew(*mob)) << "no container";
  EXPECT_TRUE(mobs.IsCollected(*mob));
  const int32_t loot = c.Storages().RegisterStorage(2);
  // Checked first, so that the null after OnRemove proves a removal and not a storage that was
  // missing all along.
  ASSERT_TRUE(c.Storages().GetById(loot) != nullptr);
  mob->InventoryId = loot;
  // A single item in the container turns both answers from true to false, though the mob is just
  // as dead as before.
  c.Storages().Add(loot, "stone", 1, 0, 1.0f);
  EXPECT_FALSE(mobs.CanRenew(*mob));
  EXPECT_FALSE(mobs.IsCollected(*mob));
  mobs.OnRemove(*mob);
  EXPECT_EQ(c.Storages().GetById(loot), nullptr) << "its container is gone";
  EXPECT_TRUE(mobs.IsCollected(*mob));

  // The inventory and the equipment are never anybody's container.
  for (int32_t id : {0, 1}) {
    // OnRemove must look at the id before it removes a storage. A record read from a short array
    // can come out with InventoryId 0, and removing whatever that names would take the whole
    // inventory away with a mob.
    mob->InventoryId = id;
    mobs.OnRemove(*mob);
    EXPECT_NE(c.Storages().GetById(id), nullptr) << id;
  }
}

TEST(IslandObjectStates, RefreshKeepsAListedVariantAndRedrawsAGoneOne) {
  ItemsCore c = MakeCore();
  IIslandObjectStateController& mobs = Ctl<LocationMobObjectStateController>(c);
  auto mob = Ctl<LocationMobObjectStateController>(c).CreateById(2, 12, "crab");
  // Set by hand, because creation may have drawn either variant.
  mob->PrefabName = "crab_blue";
  mobs.RefreshOnDefsChange(*mob);
  EXPECT_EQ(mob->PrefabName, "crab_blue");
  mob->PrefabName = "crab_gone";
  mobs.RefreshOnDefsChange(*mob);
  EXPECT_TRUE(mob->PrefabName == "crab_red" || mob->PrefabName == "crab_blue");
  // Without a definition there is no list to check the name against, so the old name stays and
  // nothing is thrown.
  mob->ConfigID = "no_such_mob";
  mob->PrefabName = "kept";
  mobs.RefreshOnDefsChange(*mob);
  EXPECT_EQ(mob->PrefabName, "kept");

  // One variant: always that one, without a draw.
  auto& random = *c.Core->GetRequiredService<SharedLogicRandom>();
  const auto defs = MakeDefs();
  // A copy of the generator's state. `random` itself is a reference to the core's generator and
  // moves on with every draw.
  const SharedLogicRandom before = random;
  EXPECT_EQ(defs->Get<IslandPrefabs>("palm")->GetRandomPrefabName(std::string("other"), random), "palm_a");
  // With no variants defined the answer is no name at all, again without a draw.
  EXPECT_EQ(defs->Get<LocationLever>("lever")->GetRandomPrefabName(random), std::nullopt);
  // Next changes the generator, so it needs a copy that is not const. If either call above had
  // drawn a number, `random` would be ahead of the copy and the two results would come from
  // different positions.
  SharedLogicRandom copy = before;
  EXPECT_EQ(copy.Next(), random.Next()) << "no number was drawn";
}

TEST(IslandObjectStates, FactoriesAndTradesGoThroughTheirModules) {
  ItemsCore c = MakeCore();
  auto& log = *c.Get<WorldLog>();
  auto& benches = *c.Get<WorkBenchesModule>();
  auto& broken = *c.Get<BrokenFactoriesModule>();
  IIslandObjectStateController& factories = Ctl<LocationFactoryObjectStateController>(c);
  // The bool says whether the factory starts broken. With false there is only a work bench; with
  // true, further down, the bench is also registered as broken and has a repair trade.
  auto working = Ctl<LocationFactoryObjectStateController>(c).CreateById(1, 1, "forge", false, "forge_point");
  // Copied out before OnRemove, so the lookup afterwards does not depend on what removal does to
  // the record.
  const int32_t bench = working.As<LocationFactoryObjectState>()->FactoryId;
  EXPECT_EQ(working.As<LocationFactoryObjectState>()->FactoryConfigId, "forge");
  ASSERT_NE(benches.GetInfo(bench), nullptr);
  EXPECT_TRUE(factories.IsCollected(*working)) << "nothing to take out of the bench";
  factories.OnRemove(*working);
  EXPECT_EQ(benches.GetInfo(bench), nullptr);

  auto repair = Ctl<LocationFactoryObjectStateController>(c).CreateById(1, 1, "forge", true, "forge_point");
  const int32_t brokenBench = repair.As<LocationFactoryObjectState>()->FactoryId;
  ASSERT_TRUE(broken.IsFabriqueBroken(brokenBench));
  EXPECT_TRUE(factories.IsCollected(*repair)) << "nothing handed in yet";
  // The fiber goes into the inventory, storage 0, first, because AddItemsFromStorage takes what it
  // adds from a storage.
  c.Storages().Add(0, "fiber", 1, 0, 1.0f);
  // Fetched while the factory is still broken. Removal ends the registration that leads from the
  // bench to its trade, yet the id is needed afterwards to show that the trade is gone as well.
  const int32_t repairTrade = broken.GetTradeIdByFabrique(brokenBench);
  c.Get<ItemsTradeModule>()->AddItemsFromStorage(repairTrade, 0, 0);
  EXPECT_FALSE(factories.IsCollected(*repair)) << "its repair trade holds an item";
  factories.OnRemove(*repair);
  // This check alone would also hold for a repaired factory. WasFabriqueBroken being false as well
  // is what tells removal from repair.
  EXPECT_FALSE(broken.IsFabriqueBroken(brokenBench));
  EXPECT_FALSE(broken.WasFabriqueBroken(brokenBench)) << "the factory goes unrepaired";
  EXPECT_FALSE(c.Get<ItemsTradeModule>()->Exist(repairTrade));
  EXPECT_EQ(benches.GetInfo(brokenBench), nullptr) << "and its bench with it";
  EXPECT_TRUE(log.Calls.empty());

  // The trade id 9 is not an argument: the controller gets it from the item name "deal". Nothing
  // is added to that trade here, so the object counts as collected.
  auto trade = Ctl<LocationTradeObjectStateController>(c).CreateById(2, 2, "stall", WithIdItemHashName("deal"));
  EXPECT_EQ(trade.As<LocationTradeObjectState>()->TradeId, 9);
  EXPECT_TRUE(static_cast<IIslandObjectStateController&>(Ctl<LocationTradeObjectStateController>(c)).IsCollected(*trade));
}

TEST(IslandObjectStates, PetPointsDrawTheirChanceThenTheirTemplate) {
  const auto defs = MakeDefs();
  // A copy, so that each case can set its own probability and templates and leave the definitions
  // alone.
  Location location = *defs->Get<Location>("isle_a");
  struct Case {
    std::string Name;
    float Probability;
    // The first number is added to the probability: 0.0 + 1.0 gives 1.0, a certain pet. A
    // percentage could not do this, since any percentage of 0 is still 0.
    AbsPctModificator Bonus;
    Dictionary<std::string, int32_t> Templates;
    bool Alive;
    // Random numbers used by CreateById: one for the chance and, if that succeeds, one for the
    // template. The second is drawn even when the template list is empty.
    int Draws;
  };
  const std::vector<Case> cases = {
      {"certain", 1.0f, {}, {{"kitten", 1}}, true, 2},
      {"certain through a bonus", 0.0f, {1.0f, 0.0f}, {{"kitten", 1}}, true, 2},
      {"never", -1.0f, {}, {{"kitten", 1}}, false, 1},
      {"certain but no templates", 1.0f, {}, {}, false, 2},
      {"a template without definition", 1.0f, {}, {{"puppy", 1}}, false, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    ItemsCore c = MakeCore();
    // Has to be set before CreateById, which takes the bonus into account when it decides the
    // chance.
    c.Get<WorldLog>()->PetBonus = k.Bonus;
    location.PetSpawnProbability = k.Probability;
    location.PetTemplatesID = k.Templates;
    auto& random = *c.Core->GetRequiredService<SharedLogicRandom>();
    // A copy from before the creation, moved on by the expected number of draws. If the next
    // number of both generators agrees at the end, CreateById drew exactly that many; one more or
    // one less would shift every later result.
    SharedLogicRandom expected = random;
    for (int i = 0; i < k.Draws; ++i) expected.NextDouble();
    const auto pet = Ctl<LocationPetObjectStateController>(c).CreateById(5, 55, "pet_point", location);
    // The point is alive only if the chance succeeded and the drawn template has a definition.
    // "puppy" passes the chance but has no definition, so it ends like a failed chance: not alive,
    // with no TemplateId and no exception.
    EXPECT_EQ(pet->IsAlive, k.Alive);
    EXPECT_EQ(pet.As<LocationPetObjectState>()->TemplateId.has_value(), k.Alive);
    if (k.Alive) {
      EXPECT_EQ(pet->PrefabName, "kitten_model");
    }
    EXPECT_EQ(expected.Next(), random.Next()) << "the number of draws";
  }
}

TEST(IslandObjectStates, TheControllerTableFindsEachKindAndRefusesTwins) {
  ItemsCore c = MakeCore();
  const auto all = c.Core->GetServices<IIslandObjectStateController>();
  // The table takes plain pointers, so `all`, which holds the controllers, has to stay in scope as
  // long as the table is used.
  std::vector<IIslandObjectStateController*> raw;
  for (const auto& controller : all) raw.push_back(controller.get());
  const IslandObjectControllers table(raw);
  EXPECT_EQ(table.Size(), 11u);
  const LocationDoorObjectState door;
  // The lookup goes by the dynamic type of the record. The cast makes both sides the same
  // interface pointer type.
  EXPECT_EQ(table.For(door), static_cast<IIslandObjectStateController*>(&Ctl<LocationDoorObjectStateController>(c)));
  // The base type has no controller of its own, and Find answers null for it instead of throwing.
  EXPECT_EQ(table.Find(typeid(LocationObjectState)), nullptr);
  // Listing the first controller twice gives one kind two controllers. The constructor refuses
  // that rather than letting one quietly replace the other.
  raw.push_back(raw.front());
  EXPECT_THROW(IslandObjectControllers{raw}, std::logic_error);
}

// Listens to the resolver's events and turns each into one line of text in Names, so a test can
// compare contents and order in a single assertion. The handlers are bound to `this`, so the
// object has to stay at its address while events can arrive.
struct ResolverEvents {
  explicit ResolverEvents(EventManager& events) {
    // On is overloaded for each event type, and the cast picks the one overload that the template
    // argument needs. A new event needs both an On and a line here, or it goes unheard.
    events.SubscribeTo(BindEventHandler<static_cast<void (ResolverEvents::*)(const HarvestItemEvent&)>(&ResolverEvents::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (ResolverEvents::*)(const NotHarvestItemEvent&)>(&ResolverEvents::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (ResolverEvents::*)(const PlacedDropToPlayerInventoryEvent&)>(&ResolverEvents::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (ResolverEvents::*)(const NotAddedDropToPlayerInventoryEvent&)>(&ResolverEvents::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (ResolverEvents::*)(const FinishInteractWithPetEvent&)>(&ResolverEvents::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (ResolverEvents::*)(const InteractResourceEvent&)>(&ResolverEvents::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (ResolverEvents::*)(const FinishInteractEvent&)>(&ResolverEvents::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (ResolverEvents::*)(const InteractWithFactoryEvent&)>(&ResolverEvents::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (ResolverEvents::*)(const InteractWithPrebuildEvent&)>(&ResolverEvents::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (ResolverEvents::*)(const InteractNpcEvent&)>(&ResolverEvents::On)>(this));
  }
  void On(const HarvestItemEvent& e) { Names.push_back("Harvest " + e.ConfigId + " " + std::to_string(e.Count)); }
  void On(const NotHarvestItemEvent& e) { Names.push_back("NotHarvest " + e.ItemId + " " + std::to_string(e.Count)); }
  void On(const PlacedDropToPlayerInventoryEvent& e) { Names.push_back("Placed " + e.ItemDef->Id + " " + std::to_string(e.Count)); }
  void On(const NotAddedDropToPlayerInventoryEvent& e) { Names.push_back("NotAdded " + e.ItemDef->Id + " " + std::to_string(e.Count)); }
  void On(const FinishInteractWithPetEvent& e) { Names.push_back("Pet " + e.PetTemplateId + " " + e.LocationId + (e.IsSuccessful ? " caught" : " lost")); }
  void On(const InteractResourceEvent& e) { Names.push_back("Resource " + e.ResourceId); }
  // The number is the count of drop entries, not of items: for "palm" it is 1 whether 5, 3 or 0 of
  // its fibers fitted.
  void On(const FinishInteractEvent& e) { Names.push_back("Finish " + e.ID + " " + e.LocationID + " " + std::to_string(e.Drop.size()) + " " + e.VariantId); }
  void On(const InteractWithFactoryEvent& e) { Names.push_back("Factory " + e.ConfigId); }
  void On(const InteractWithPrebuildEvent& e) { Names.push_back("Prebuild " + e.ConfigId); }
  void On(const InteractNpcEvent& e) { Names.push_back("Npc " + e.NpcId); }
  const Lifetime& GetLifetime() const { return lifetime_; }
  std::vector<std::string> Names;
  Lifetime lifetime_;
};

// Fills the inventory with shells but for room for `fibers` fibers.
void LeaveRoomFor(ItemsCore& c, int32_t fibers) {
  // Counts the free slots and fills all but one with 7 shells each, which relies on every such Add
  // taking a whole slot. The inventory needs at least one free slot and no half-filled fiber
  // stack, or the room left would differ from `fibers`.
  const int32_t slots = c.Storages().GetFreeStacksCount(0);
  for (int32_t i = 0; i < slots - 1; ++i) c.Storages().Add(0, "shell", 7, 0, 1.0f);
  // The last slot holds up to 10 fibers. For `fibers` = 3 it gets 7 and has room for 3; for 0 it
  // gets 10 and is full; for 10 it stays empty.
  if (fibers < 10) c.Storages().Add(0, "fiber", 10 - fibers, 0, 1.0f);
}

TEST(InteractionResolver, DropsGoIntoTheInventoryAndTheRestIsAnnounced) {
  struct Case {
    std::string Name;
    int32_t Room;
    std::vector<std::string> Events;
  };
  // What fitted is announced before what did not, and a part of zero is not announced: of 5 fibers
  // with room for 3, 3 are placed and 2 are left over. The resource and finish events come last,
  // even when nothing fitted.
  const std::vector<Case> cases = {
      {"room for 3 of 5", 3, {"Harvest fiber 3", "Placed fiber 3", "NotHarvest fiber 2", "NotAdded fiber 2",
                               "Resource palm", "Finish palm isle_a 1 v"}},
      {"room for all", 10, {"Harvest fiber 5", "Placed fiber 5", "Resource palm", "Finish palm isle_a 1 v"}},
      {"no room", 0, {"NotHarvest fiber 5", "NotAdded fiber 5", "Resource palm", "Finish palm isle_a 1 v"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    ItemsCore c = MakeCore();
    LeaveRoomFor(c, k.Room);
    // Subscribed after the inventory is filled, so the list holds only what the resolver causes.
    ResolverEvents heard(c.Events());
    c.Get<IslandObjectsInteractionResolverModule>()->OnFinishInteractWith("palm", "isle_a", "v");
    EXPECT_EQ(heard.Names, k.Events);
  }
  ItemsCore c = MakeCore();
  auto& resolver = *c.Get<IslandObjectsInteractionResolverModule>();
  // Finishing with an id that is no resource throws, while GetItemCountInDrop below answers 0 for
  // such an id, even for one that is unknown everywhere.
  EXPECT_THROW(resolver.OnFinishInteractWith("crab", "isle_a", "v"), KeyNotFoundError);
  EXPECT_EQ(resolver.GetItemCountInDrop("palm", "fiber"), 5);
  EXPECT_EQ(resolver.GetItemCountInDrop("palm", "stone"), 0);
  EXPECT_EQ(resolver.GetItemCountInDrop("key_chest", "stone"), 0) << "a chest is no resource object";
  EXPECT_EQ(resolver.GetItemCountInDrop("nothing", "stone"), 0);
}

TEST(InteractionResolver, PetsFactoriesAndNpcs) {
  ItemsCore c = MakeCore();
  ResolverEvents heard(c.Events());
  auto& resolver = *c.Get<IslandObjectsInteractionResolverModule>();
  resolver.ProcessInteractWithPet("apple", "isle_a", "v");
  EXPECT_EQ(heard.Names, (std::vector<std::string>{"Harvest apple 1", "Placed apple 1", "Pet apple isle_a caught"}));
  // The apple caught above plus these 2 make a stack of 3, which takes no more. Without them the
  // next apple would join that stack even with the other slots full.
  c.Storages().Add(0, "apple", 2, 0, 1.0f);
  LeaveRoomFor(c, 0);
  // Drops the lines of the first pet, so that the next comparison sees the second one alone.
  heard.Names.clear();
  resolver.ProcessInteractWithPet("apple", "isle_a", "v");
  EXPECT_EQ(heard.Names, (std::vector<std::string>{"NotHarvest apple 1", "NotAdded apple 1", "Pet apple isle_a lost"}));

  heard.Names.clear();
  // Runs the method as a command, by module and method name. Nothing has been registered as broken
  // yet, so bench 4 is announced as a plain factory.
  ASSERT_EQ(c.Run("CommonModules.IslandObjectsInteractionResolverModule", "ProcessInteractWithFactory", int32_t{4},
                  std::string("forge"))
                .ResultCode,
            CommandResultCode::Success);
  // The bench comes first, because its id is what gets registered as broken. The same command then
  // announces a prebuild instead of a factory.
  const int32_t bench = c.Get<WorkBenchesModule>()->RegisterWorkBench("forge");
  c.Get<BrokenFactoriesModule>()->RegisterBrokenFabrique(bench, "forge");
  c.Run("CommonModules.IslandObjectsInteractionResolverModule", "ProcessInteractWithFactory", bench,
        std::string("forge"));
  c.Run("CommonModules.IslandObjectsInteractionResolverModule", "ProcessInteractWithNpc", std::string("hermit"));
  EXPECT_EQ(heard.Names, (std::vector<std::string>{"Factory forge", "Prebuild forge", "Npc hermit"}));
}

}  // namespace
}  // namespace cairn::locations_test::island_objects
