// The location specs name only the members a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/events/event_handler.h"
#include "core/hashing/deep_equality_comparer.h"
#include "core/hashing/string_hash.h"
#include "core/events/lifetime.h"
#include "logic/game_library.h"
#include "logic/items/equipment_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/global_map_region_module.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/locations_generator_module.h"
#include "locations_test_defs.h"
#include "tests/logic/items/items_core.h"
#include "tests/logic/items/items_test_defs.h"

namespace cairn::locations_test {
namespace {

using items_test::ItemsCore;

// Records heard events as strings, in arrival order, so a test can compare both which events came
// and how often. The constructor binds the handlers to this, so a recorder must stay at its
// address while subscribed: copying or moving one would leave the handlers pointing at the old
// object.
struct Heard {
  explicit Heard(EventManager& events) {
    // On is overloaded, so each bind needs the cast to pick one overload; a bare &Heard::On would
    // be ambiguous as a template argument.
    events.SubscribeTo(BindEventHandler<static_cast<void (Heard::*)(const RegionUpdateEvent&)>(&Heard::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (Heard::*)(const SeenLocationEvent&)>(&Heard::On)>(this));
  }
  void On(const RegionUpdateEvent&) { Names.push_back("RegionUpdate"); }
  // The ID goes into the text so that a test can tell which location was announced; region updates
  // are recorded by name alone.
  void On(const SeenLocationEvent& e) { Names.push_back("Seen " + e.ID); }
  const Lifetime& GetLifetime() const { return lifetime_; }
  std::vector<std::string> Names;
  Lifetime lifetime_;
};

// Each test builds its own core from the items library and the locations document, so state
// changed by one case does not reach the next.
ItemsCore MakeCore() { return ItemsCore(items_test::ItemsLibrary(), MakeDefs()); }

TEST(GlobalMapRegions, ANewGameListsEachRegionOnceWithOnlyTheFirstActive) {
  ItemsCore c = MakeCore();
  auto& module = *c.Get<GlobalMapRegionModule>();
  EXPECT_TRUE(module.IsRegionActive("FirstRegion"));
  EXPECT_FALSE(module.IsRegionActive("SecondRegion"));
  // "Default" is not among the listed regions, so asking for it raises instead of answering false.
  EXPECT_THROW(module.IsRegionActive("Default"), KeyNotFoundError);
}

// The rows run in turn on one core, so each row's expected state includes the effects of the rows
// before it. SecondRegion, for example, stays active from the second row on, and reordering the
// rows would change the expected values.
TEST(GlobalMapRegions, CommandsSetAddAndAnnounce) {
  ItemsCore c = MakeCore();
  Heard heard(c.Events());
  auto& module = *c.Get<GlobalMapRegionModule>();
  struct Step {
    const char* Method;
    std::string Name;
    bool State;
    bool FirstActive, SecondActive;
    std::vector<std::string> Events;
  };
  // The two commands treat names in opposite ways. SetRegion adds a missing name and ignores a
  // known one, so the first row's true does not activate SecondRegion. ActivateDeactivateRegion
  // changes a known name and ignores a missing one, still reporting success but raising no event.
  const std::vector<Step> steps = {
      {"SetRegion", "SecondRegion", true, true, false, {}},  // an existing name is left as it is
      {"ActivateDeactivateRegion", "SecondRegion", true, true, true, {"RegionUpdate"}},
      {"ActivateDeactivateRegion", "SecondRegion", true, true, true, {"RegionUpdate"}},  // unchanged, still heard
      {"ActivateDeactivateRegion", "Nowhere", true, true, true, {}},
      {"SetRegion", "Nowhere", false, true, true, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.Method) + " " + step.Name);
    // Cleared before each command, so Events holds just what that row raised and not the total so
    // far.
    heard.Names.clear();
    ASSERT_EQ(c.Run("CommonModules.GlobalMapRegionModule", step.Method, step.Name, step.State).ResultCode,
              CommandResultCode::Success);
    EXPECT_EQ(module.IsRegionActive("FirstRegion"), step.FirstActive);
    EXPECT_EQ(module.IsRegionActive("SecondRegion"), step.SecondActive);
    EXPECT_EQ(heard.Names, step.Events);
  }
  // The answer is false and not KeyNotFoundError, which shows that the last SetRegion row really
  // added the name, as inactive.
  EXPECT_FALSE(module.IsRegionActive("Nowhere"));
  // The direct read of an unknown name raises and changes nothing.
  auto& state = dynamic_cast<GlobalMapRegionModuleObj&>(module.ModuleState());
  // The regions are copied before the failing read and compared after it, so a lookup that
  // inserted the missing name on the way would be caught.
  const GlobalMapRegionModuleObj before = state;
  EXPECT_THROW(module.IsRegionActive("Unknown"), KeyNotFoundError);
  EXPECT_TRUE(DeepEquals(before.AllRegions, state.AllRegions));
}

// Checks the level chosen for a gear score against the recommended one. With 10 recommended, a
// score of 10 or more gives level 1, 9 gives 2, and both 6 and 3 give 3. A recommendation of 0
// against a score of 0 also gives level 1.
TEST(GlobalMapConstants, DifficultyFollowsTheThresholdsInDocumentOrder) {
  const auto defs = MakeDefs();
  const auto& constants = defs->Get<GlobalMapConstantsDef>();
  struct Case {
    int Equip, Recommended, Level;
  };
  for (const Case& k : std::vector<Case>{{10, 10, 1}, {9, 10, 2}, {6, 10, 3}, {3, 10, 3}, {11, 10, 1}, {0, 0, 1}}) {
    SCOPED_TRACE(std::to_string(k.Equip) + "/" + std::to_string(k.Recommended));
    EXPECT_EQ(constants.GetLocationDifficult(k.Equip, k.Recommended), k.Level);
  }
  // A definition built without the document still answers level 1, even for a score of 1 against
  // 10, where the loaded constants give a harder level to a score of 3.
  EXPECT_EQ(GlobalMapConstantsDef{}.GetLocationDifficult(1, 10), 1);
}

// Returns the live state by reference, so a test can read it or write a field directly without a
// command. The cast to a reference throws std::bad_cast if the module holds another state type,
// and the reference must not outlive the core.
LocationsGeneratorModuleState& GeneratorState(ItemsCore& c) {
  return dynamic_cast<LocationsGeneratorModuleState&>(c.Get<LocationsGeneratorModule>()->ModuleState());
}

TEST(LocationsGenerator, ANewGameHoldsEveryLocationAndStandsOnTheFirstHome) {
  ItemsCore c = MakeCore();
  auto& g = *c.Get<LocationsGeneratorModule>();
  const auto& state = GeneratorState(c);
  std::vector<std::string> order;
  // The states are keyed by hash, so the names are looked up again through the definitions to make
  // the order readable. The order must be that of the definitions: home_location from the items
  // records first, then the locations of this document. Each entry must also carry its own key as
  // Id.
  for (const auto& [key, data] : *state.LocationStates) {
    std::optional<std::string_view> id;
    // Ends the test when a hash has no known string, since the next line dereferences the
    // optional.
    ASSERT_TRUE(c.Core->GetRequiredService<IDefinitions>()->TryGetStringFromHash(key.Value, id));
    order.emplace_back(*id);
    EXPECT_EQ(data.Id, key);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"home_location", "isle_a", "isle_b", "second_home", "isle_c", "isle_d",
                                             "isle_d_cave", "isle_d_deep"}));
  EXPECT_TRUE(g.IsLocationOpened("isle_a"));
  EXPECT_FALSE(g.IsLocationOpened("isle_b"));
  EXPECT_EQ(g.GetCurrentLocationId(), "home_location");
  EXPECT_EQ(g.GetHomeLocationDef().Id, "home_location");
  EXPECT_TRUE(g.IsOnHomeLocation());
  // Standing on the home location at the start does not count as having entered it, so there is no
  // last entered location yet.
  EXPECT_EQ(g.GetLastEnteredLocationId(), std::nullopt);
  bool warned = false;
  // The document holds home_location and second_home. The first in order is used, and the log must
  // say so; the search accepts the text within a line at any position in the log.
  for (const std::string& line : *c.Log) warned = warned || line.find("the first, home_location") != std::string::npos;
  EXPECT_TRUE(warned) << "two home locations are reported";
}

TEST(LocationsGenerator, ReadsAnswerFromDefinitionsAndData) {
  ItemsCore c = MakeCore();
  auto& g = *c.Get<LocationsGeneratorModule>();
  const LocationItemHashName a("isle_a");
  EXPECT_EQ(g.GetSceneName(std::string("isle_a")), "isle_a_scene");
  std::optional<std::string> scene;
  // The Try form reports an unknown name by returning false and leaving the output empty, where
  // GetSceneName raises for the same name.
  EXPECT_FALSE(g.TryGetSceneName("nowhere", scene));
  EXPECT_FALSE(scene.has_value());
  EXPECT_THROW(g.GetSceneName(std::string("nowhere")), KeyNotFoundError);
  EXPECT_THROW(g.IsHomeLocation("nowhere"), KeyNotFoundError);
  EXPECT_THROW(g.GetEntersCount(LocationItemHashName("nowhere")), KeyNotFoundError);
  // An unknown location counts as inactive here, unlike the three reads above, which raise for it.
  EXPECT_FALSE(g.IsLocationActive(LocationItemHashName("nowhere")));
  EXPECT_TRUE(g.IsRegular(a));
  EXPECT_TRUE(g.IsRegularOrSubLocation(LocationItemHashName("isle_c")));
  EXPECT_FALSE(g.IsRegularOrSubLocation(LocationItemHashName("home_location")));
  EXPECT_EQ(g.GetDifficultLvl(a), 3) << "no equipment: gear score 0 against 10";
  // The equipment's gear score reaches the generator: a sword of 12 against the recommended 10.
  ASSERT_EQ(c.Get<StoragesModule>()->Add(0, "sword", 1, 0, 1.0f), 1);
  // The sword has to be in the storage before it can be equipped, which the assertion on Add makes
  // sure of. A score of 12 against 10 then moves isle_a from level 3 to level 1 without any call
  // to the generator.
  c.Get<EquipmentModule>()->EquipWeapon(0, 0);
  EXPECT_EQ(g.GetDifficultLvl(a), 1);
  EXPECT_EQ(g.GetDifficultLvl(LocationItemHashName("isle_b")), 1) << "no recommendation";
  EXPECT_EQ(g.GetActiveLocationCount(), 0);
  // The flag is written straight into the state, and the count follows at once from 0 to 1.
  GeneratorState(c).LocationStates->At(LocationItemHashName("isle_b")).IsActive = true;
  EXPECT_EQ(g.GetActiveLocationCount(), 1);
  EXPECT_TRUE(g.IsLocationActive(LocationItemHashName("isle_b")));
  // For a location the game does not know, the answer is the timer's current time and not an error
  // or zero.
  EXPECT_EQ(g.GetLastEntederLocationTimeStamp("nowhere"), c.Timer->Now);
}

// Two orders are at work. The watch list follows the show order, giving isle_b, isle_c, isle_a,
// while GetFirstNotWatchedLocation goes by state order and also considers home_location, which the
// watch list leaves out.
TEST(LocationsGenerator, WatchingOrdersByShowOrderThenStateOrder) {
  ItemsCore c = MakeCore();
  Heard heard(c.Events());
  auto& g = *c.Get<LocationsGeneratorModule>();
  // Asks the module anew on each call, so every use below sees the effect of the commands run
  // before it.
  auto ids = [&] {
    std::vector<std::string> out;
    for (const Location* l : g.GetLocationsToWatch()) out.push_back(l->Id);
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<std::string>{"isle_b", "isle_c", "isle_a"}));
  EXPECT_EQ(g.GetFirstNotWatchedLocation(), LocationItemHashName("home_location"));
  EXPECT_TRUE(g.NeedWatchLocation(LocationItemHashName("isle_b")));
  ASSERT_EQ(c.Run("CommonModules.LocationsGeneratorModule", "SetWatched", LocationItemHashName("isle_b")).ResultCode,
            CommandResultCode::Success);
  EXPECT_EQ(heard.Names, (std::vector<std::string>{"Seen isle_b"}));
  EXPECT_EQ(ids(), (std::vector<std::string>{"isle_c", "isle_a"}));
  // Marks the seven locations that remain after isle_b. The watch list would be empty sooner, but
  // GetFirstNotWatchedLocation needs all eight marked before it has nothing left to return.
  for (const char* id : {"home_location", "isle_a", "second_home", "isle_c", "isle_d", "isle_d_cave", "isle_d_deep"})
    c.Run("CommonModules.LocationsGeneratorModule", "SetWatched", LocationItemHashName(id));
  EXPECT_TRUE(ids().empty());
  // With nothing left to watch, the result is a default hash name and not an error, so callers
  // have to compare against it.
  EXPECT_EQ(g.GetFirstNotWatchedLocation(), LocationItemHashName{});
  // Watching an unknown location fails the command, while UpdateLocationShopResource accepts an
  // unknown location and succeeds.
  EXPECT_EQ(c.Run("CommonModules.LocationsGeneratorModule", "SetWatched", LocationItemHashName("nowhere")).ResultCode,
            CommandResultCode::FatalInLogicException);
}

TEST(LocationsGenerator, TheShopOfferCoolsDownStrictly) {
  ItemsCore c = MakeCore();
  auto& g = *c.Get<LocationsGeneratorModule>();
  const LocationItemHashName a("isle_a");
  // An unknown location cannot refresh, whereas a known one that has had no offer yet can do so at
  // once.
  EXPECT_FALSE(g.CanRefreshLocationShopResource(LocationItemHashName("nowhere")));
  EXPECT_TRUE(g.CanRefreshLocationShopResource(a)) << "never offered";
  ASSERT_EQ(c.Run("CommonModules.LocationsGeneratorModule", "UpdateLocationShopResource", a, std::string("rope"))
                .ResultCode,
            CommandResultCode::Success);
  EXPECT_EQ(g.GetLastLocationShopResource(a), "rope");
  const int64_t offered = GeneratorState(c).LocationStates->At(a).ShopResourceLastRefreshTime.Value;
  // The refresh time is taken from the command's time, so the cool-down below is measured from
  // this value.
  EXPECT_EQ(offered, c.time);
  struct Case {
    int64_t Now;
    bool CanRefresh;
  };
  // The cool-down is 60 seconds and its end is exclusive: at exactly 60'000 ms after the offer it
  // still holds, and one millisecond later it is over.
  for (const Case& k : std::vector<Case>{{offered + 60'000, false}, {offered + 60'001, true}}) {
    c.Timer->Now = k.Now;
    EXPECT_EQ(g.CanRefreshLocationShopResource(a), k.CanRefresh) << k.Now;
  }
  // A saved refresh time so late that the cool-down's end would wrap: the offer never refreshes.
  GeneratorState(c).LocationStates->At(a).ShopResourceLastRefreshTime = std::numeric_limits<int64_t>::max() - 10;
  // Max - 10 plus the 60'000 ms cool-down passes the largest int64_t by 59'990. If the end wrapped
  // to a negative value, it would lie before this Now and the cool-down would look finished.
  c.Timer->Now = std::numeric_limits<int64_t>::max();
  EXPECT_FALSE(g.CanRefreshLocationShopResource(a));
  EXPECT_EQ(c.Run("CommonModules.LocationsGeneratorModule", "UpdateLocationShopResource",
                  LocationItemHashName("nowhere"), std::string("rope"))
                .ResultCode,
            CommandResultCode::Success);
}

// Aligns a copy of a new game's state with a changed document, as a direct call and without a
// command. Entries that still have a definition keep their data, entries without one go, and new
// definitions get an entry.
TEST(LocationsGenerator, AlignmentDropsRemovedLocationsAndReturnsThePlayerHome) {
  ItemsCore c = MakeCore();
  LocationsGeneratorModuleState state = GeneratorState(c);
  // The player is put on the very location that is removed below, so the alignment has to find
  // another place and picks home_location.
  state.CurrentLocationId = LocationItemHashName("isle_a");
  state.LocationStates->At(LocationItemHashName("isle_b")).IsWatched = true;
  auto fewer = DefaultLocations();
  // The list starts after home_location, which comes from the items records, so its first element
  // is isle_a and the home stays defined.
  fewer.erase(fewer.begin());  // isle_a goes
  fewer.push_back({.Id = "isle_new", .Type = "RegularIsland", .IsOpened = false});
  const auto defs = MakeDefs(fewer);
  AlignLocationsState(state, *defs);
  EXPECT_EQ(state.CurrentLocationId, LocationItemHashName("home_location"));
  EXPECT_FALSE(state.LocationStates->ContainsKey(LocationItemHashName("isle_a")));
  EXPECT_TRUE(state.LocationStates->At(LocationItemHashName("isle_b")).IsWatched) << "kept as it was";
  ASSERT_TRUE(state.LocationStates->ContainsKey(LocationItemHashName("isle_new")));
  EXPECT_FALSE(state.LocationStates->At(LocationItemHashName("isle_new")).IsOpened);
}

TEST(LocationDefinitions, TheLoadRefusesWhatWouldBreakTheGame) {
  static const DefinitionCatalogue catalogue = items_test::MakeCatalogue();
  struct Case {
    std::string Name;
    std::string Records;
    std::string Error;
  };
  // 9'300'000'000'000'000 seconds are 9.3e18 ms, just above the int64_t limit of about 9.22e18, so
  // the value fits as seconds but not once multiplied by 1000. The records named home set no Type,
  // so they load as home locations and fail on their timers alone.
  const std::vector<Case> cases = {
      {"no home", LocationRecord({.Id = "isle", .Type = "RegularIsland"}), "no record has locationType HomeLocation"},
      {"offer cool-down beyond milliseconds",
       LocationRecord({.Id = "home", .OfferCooldownSec = 9'300'000'000'000'000LL}),
       "offerCooldown 9300000000000000 seconds do not fit in milliseconds"},
      {"refresh timer beyond milliseconds", LocationRecord({.Id = "home", .RefreshTimerSec = 9'300'000'000'000'000LL}),
       "refreshTimerSec"},
      {"negative refresh timer", LocationRecord({.Id = "home", .RefreshTimerSec = -2}), "refreshTimerSec -2 is negative"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    try {
      // Reading the document and checking it share one try block, so a case passes whichever of
      // the two steps refuses it. Reaching ADD_FAILURE means that neither did.
      const auto defs = Definitions::FromDocument("[" + testsupport::LocationCollection(k.Records) + "]", catalogue, 1);
      CheckLocationDefinitions(defs);
      ADD_FAILURE() << "loaded";
    } catch (const DefinitionsError& e) {
      EXPECT_NE(std::string(e.what()).find(k.Error), std::string::npos) << e.what();
      // A missing home concerns the whole collection, so its message need not name the type; the
      // other messages are about one record and must.
      if (k.Name != "no home") {
        EXPECT_NE(std::string(e.what()).find("Location"), std::string::npos) << e.what();
      }
    }
  }
  const auto ok = Definitions::FromDocument(
      "[" + testsupport::LocationCollection(LocationRecord({.Id = "home", .OfferCooldownSec = 90, .RefreshTimerSec = 5})) +
          "]",
      catalogue, 1);
  // The document gives seconds and the definition holds milliseconds, so 90 becomes 90'000 and 5
  // becomes 5'000. The refresh timer also makes the location renewable, while no life time was
  // given.
  const Location& home = *ok.Get<Location>("home");
  EXPECT_EQ(home.OfferCooldown, 90'000);
  EXPECT_EQ(home.RefreshTimer, 5'000);
  EXPECT_TRUE(home.IsRenewable);
  EXPECT_FALSE(home.HasLifeTime);
}

TEST(IslandObjectDefinitions, DefaultsAndDerivedValues) {
  const auto defs = MakeDefs();
  EXPECT_TRUE(defs->Get<EnemyConfig>("crab")->Tags.empty());
  EXPECT_EQ(defs->Get<EnemyConfig>("tagged_crab")->Tags, List<std::string>{"shore"});
  EXPECT_EQ(defs->Get<EnemyConfig>("crab")->EquipDamage, 1);
  EXPECT_EQ(defs->Get<EnemyConfig>("crab")->SpawnPriority(), -1);
  EXPECT_FLOAT_EQ(defs->Get<LocationTrigger>("zone")->AnalyticsCd, 1.5f);
  EXPECT_TRUE(defs->Get<LocationDoorDef>("gate")->InteractionToolId.empty());
  // A single prefab name that is empty yields an empty list, not a list with one empty string,
  // whereas the door's non-empty name yields a list of one.
  EXPECT_TRUE(defs->Get<LocationLever>("lever")->GetAllPrefabNames().empty()) << "an empty single name";
  EXPECT_EQ(defs->Get<LocationDoorDef>("gate")->GetAllPrefabNames(), List<std::string>{"gate_model"});
  EXPECT_EQ(defs->Get<LocationFog>("fog")->Radius, 0.0f);
  const IslandChests& chest = *defs->Get<IslandChests>("key_chest");
  EXPECT_EQ(chest.SpawnPriority(), 1);
  // A member may share the struct's name just as long as the struct declares no constructor;
  // adding one would stop this from compiling.
  struct Icon {
    std::string Variant, Icon;
  };
  // The icon cannot be read off the variant's number, as c4 gives i3, and "none" gets i1, the same
  // icon as c1.
  for (const Icon& k : std::vector<Icon>{{"c1", "i1"}, {"c2", "i2"}, {"c4", "i3"}, {"none", "i1"}})
    EXPECT_EQ(chest.GetOverrideIconName(k.Variant), k.Icon) << k.Variant;
}

TEST(IslandMaps, PointAndMapHashes) {
  LocationMapPointDef point;
  point.Id = 7;
  EXPECT_EQ(point.ComputeHash(), 7);
  point.PresetIds = {"trees", "rocks"};
  const int32_t withPresets = point.ComputeHash();
  // The hash is the id plus the hash of each preset name. The sum runs in uint32_t, where overflow
  // wraps; in int32_t it would be undefined behaviour. Addition is also why the order of the
  // presets does not count.
  EXPECT_EQ(withPresets, static_cast<int32_t>(7u + static_cast<uint32_t>(StringHash(std::string_view("trees"))) +
                                              static_cast<uint32_t>(StringHash(std::string_view("rocks")))));
  point.PresetIds = {"rocks", "trees"};
  EXPECT_EQ(point.ComputeHash(), withPresets) << "order does not count";
  point.PresetIds = {"rocks", "palms"};
  EXPECT_NE(point.ComputeHash(), withPresets);

  Dictionary<int32_t, LocationMapPointDef> a;
  a.Add(7, point);
  Dictionary<int32_t, LocationMapPointDef> b = a;
  // Moving a point leaves the map's hash as it was, so equal hashes do not mean equal points.
  // Compare looks at the position too and tells the two apart.
  b.At(7).SpawnPosition = SharedVector3{5, 5, 5};
  EXPECT_EQ(LocationObjectsMapVariant::ComputeHash(a), LocationObjectsMapVariant::ComputeHash(b));
  EXPECT_FALSE(LocationMapPointDef::Compare(a.At(7), b.At(7)));
}

// A saved island counts as changed when two conditions hold together: its hash differs from the
// map's, and its object ids are not the map's point ids 1, 2 and 3. The hash is compared to spare
// islands whose map is the same, whatever objects they still hold.
TEST(IslandMaps, ASavedIslandChangesOnlyWhenItsHashAndItsPointIdsDiffer) {
  ItemsCore c = MakeCore();
  auto& maps = *c.Get<IslandMapsModule>();
  ASSERT_NE(maps.GetPointDef("isle_a_scene", 3), nullptr);
  EXPECT_EQ(maps.GetPointDef("isle_a_scene", 3)->ActivatorPoints, List<int32_t>{1});
  EXPECT_EQ(maps.GetPointDef("isle_a_scene", 9), nullptr);
  // The hash is read from the loaded map, so the cases stay right when the test document changes;
  // mapHash + 1 merely stands for a different hash.
  const int32_t mapHash = c.Core->GetRequiredService<IDefinitions>()->Get<LocationObjectsMapDef>("isle_a_scene")->GetMap().Hash;

  // Builds a saved island with the given ids. Objects starts out absent, so it must be emplaced
  // before anything is added, and the objects stay at their defaults because the ids alone matter
  // here.
  auto island = [](int32_t hash, std::vector<int32_t> ids) {
    LocationState s;
    s.Hash = hash;
    s.Objects.emplace();
    for (int32_t id : ids) s.Objects->Add(id, Poly<LocationObjectState>(LocationSimpleObjectState{}));
    return s;
  };
  struct Case {
    std::string Name;
    Dictionary<std::string, Nullable<LocationState>> Saved;
    bool Changed;
  };
  Dictionary<std::string, Nullable<LocationState>> absent;
  // A key with no value is a different input from a missing key, and both mean that there is
  // nothing to compare.
  absent.Add("isle_a_scene", std::nullopt);
  std::vector<Case> cases;
  cases.push_back({"not saved", {}, false});
  cases.push_back({"saved as absent", absent, false});
  // Ids {1} differ from the map's three, yet the equal hash settles the answer as unchanged.
  cases.push_back({"same hash", {{"isle_a_scene", island(mapHash, {1})}}, false});
  cases.push_back({"other hash, same ids", {{"isle_a_scene", island(mapHash + 1, {1, 2, 3})}}, false});
  cases.push_back({"the map gained a point", {{"isle_a_scene", island(mapHash + 1, {1, 2})}}, true});
  cases.push_back({"a saved object lost its point", {{"isle_a_scene", island(mapHash + 1, {1, 2, 3, 4})}}, true});
  for (const Case& k : cases) EXPECT_EQ(maps.HasAnyIslandObjectHashChanged("isle_a_scene", k.Saved), k.Changed) << k.Name;
}

}  // namespace
}  // namespace cairn::locations_test
