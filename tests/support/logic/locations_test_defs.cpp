// The locations tests' document, compiled once for every test that uses it.
// The locations are given by the members that matter to each; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "tests/logic/locations/locations_test_defs.h"

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "tests/logic/items/drop_test_defs.h"
#include "tests/support/logic/crafting_records.h"

namespace cairn::locations_test {

// variants and own are ready-made member lists without outer commas. variants is required, because
// a comma follows it unconditionally; own may be empty, and only then is its leading comma left
// out.
std::string Spawnable(const std::string& id, const std::string& variants, const std::string& own) {
  return "{\"id\":" + Quoted(id) + "," + variants + ",\"radius\":1,\"overrideSelectorColor\":\"null\"" +
         (own.empty() ? "" : "," + own) + "}";
}

// The single-model form of the variants argument; objects with several models pass a "prefabNames"
// object instead.
std::string One(const std::string& name) { return "\"prefabName\":" + Quoted(name); }

// Only the unlock type varies; the key item, counts and texts are the same for doors and chests.
// The result has no comma at either end, so callers put one on the side where other members stand.
std::string Unlock(const std::string& type) {
  return "\"unlockType\":" + Quoted(type) + ",\"keyResourceId\":" + Quoted("shell") + ",\"windowTitle\":" +
         Quoted("") + ",\"windowDescription\":" + Quoted("") + ",\"windowRewardDescription\":" + Quoted("") +
         ",\"unlockableIconName\":" + Quoted("") +
         ",\"keyCountForUnlock\":1,\"keyAdsRewardCount\":1,\"showAdsCount\":2,\"rewardsInfo\":\"null\","
         "\"offerInfo\":\"null\"";
}

// tags is raw JSON: the crab passes the string "null" and the tagged crab an array. The drop id is
// fixed to crab_loot, a root row that LocationsDocument adds, so enemies built here share their
// loot.
std::string EnemyRecord(const std::string& id, const std::string& tags) {
  std::string own = "\"hp\":20";
  // Each listed key gets a 0 so that the record is complete. The text starts with hp, so every
  // added member can safely begin with a comma.
  for (const char* key : {"physD", "elemD", "pierceD", "poisonD", "bleedingD", "physPabs", "physPpct", "elemPabs",
                          "elemPpct", "piercePabs", "piercePpct", "poisonPabs", "poisonPpct", "bleedingPabs",
                          "bleedingPpct", "accuracy", "physArm", "elemArm", "pierceArm", "poisonArm", "bleedingArm",
                          "critChance", "critMult", "evasion", "range", "apS", "moveSpeed", "exp"})
    own += std::string(",\"") + key + "\":0";
  own += ",\"meleeAttackDebaff\":" + Quoted("") + ",\"meleeAttackDebaffChance\":0,\"dropId\":[\"crab_loot\"],"
         "\"slots\":2,\"critDamageDefence\":0,\"lvl\":2,\"physicalResist\":0,\"elementalResist\":0,"
         "\"pierceResist\":0,\"poisonResist\":0,\"bleedingResist\":0,\"specialPropertyIconName\":" + Quoted("") +
         ",\"tags\":" + tags + ",\"statesVariant\":" + Quoted("") +
         ",\"hearingRadius\":1,\"visionRadius\":1,\"visionAnge\":1,\"isBoss\":false,\"overrideHpBarIcon\":\"null\","
         "\"equipDamage\":1";
  return Spawnable(id, "\"prefabNames\":{\"crab_red\":1,\"crab_blue\":3}", own);
}

// Writes one entry of a map's Objects, with the id both as key and as the Id member. Only x varies
// in the position, so distances between points are plain differences of x. extra, levers and fogs
// are comma-separated id lists pasted into ActivatorPoints, LeverPoints and FogPoints, an order
// unlike the one in the output. Point 6 of isle_d passes "", "5", "7" and so is tied to lever
// point 5 and fog point 7, with no activators.
std::string Point(int id, const std::vector<std::string>& presets, int x, const std::string& extra,
                  const std::string& levers, const std::string& fogs) {
  std::string list;
  // Puts the comma before each name but the first, so {"rocks", "mobs"} gives "rocks","mobs" and
  // an empty list leaves PresetIds as [].
  for (size_t i = 0; i < presets.size(); ++i) list += (i ? ",\"" : "\"") + presets[i] + "\"";
  return "\"" + std::to_string(id) + "\":{\"Id\":" + std::to_string(id) + ",\"SpawnPosition\":{\"X\":" +
         std::to_string(x) +
         ",\"Y\":0,\"Z\":0},\"SpawnRotation\":{\"X\":0,\"Y\":0,\"Z\":0},\"IsFixedRotation\":false,\"PresetIds\":[" +
         list +
         "],\"RegenerationType\":0,\"SpawnBehaviourVariantId\":\"\",\"SpawnScale\":{\"X\":1,\"Y\":1,\"Z\":1},"
         "\"FogPoints\":[" + fogs + "],\"LeverPoints\":[" + levers + "],\"ActivatorPoints\":[" +
         extra +
         "],\"DeactivatorPoints\":[],\"AutomaticallyOpenOnAllLeaverSwitch\":false,\"MobData\":{\"Group\":{"
         "\"GroupId\":0,\"Role\":0},\"Patrol\":{\"Type\":0,\"PatrolPoints\":[],\"MoveSpeedCoefficient\":1,"
         "\"Delay\":0,\"Range\":0}}}";
}

// Allows exactly one id, written as a plain JSON string while the preset's own id goes through
// Quoted.
std::string Preset(const std::string& id, const std::string& allowed) {
  return "{\"id\":" + Quoted(id) + ",\"allowedIds\":[\"" + allowed + "\"]}";
}

// The id has to equal the scene name of the location it belongs to. The points already carry their
// keys, so they are only joined; ids must be unique within one map but may repeat between maps, as
// point 1 does in isle_a and isle_d.
std::string MapRecord(const std::string& id, const std::vector<std::string>& points) {
  std::string objects;
  for (size_t i = 0; i < points.size(); ++i) objects += (i ? "," : "") + points[i];
  return "{\"id\":" + Quoted(id) + ",\"mapData\":{\"Name\":\"" + id + "\",\"Objects\":{" + objects +
         "},\"PlayerSpawnPoints\":[],\"MotorcycleHomePoints\":[]}}";
}

// Shortens the name of the items tests' helper, which is used for nearly each collection below.
std::string Coll(const std::string& type, const std::vector<std::string>& rows) {
  return items_test::Collection(type, rows);
}

// Covers the cases the tests need: an open and a closed island, a second home that keeps the
// default type and region, and a chain two levels deep in which isle_d_deep lies under isle_d_cave
// and that under isle_d. The show orders are deliberately not in list order, since isle_a has 2
// and isle_b after it has 1. Designated initializers must follow the member order of LocationSpec
// or the code does not compile.
std::vector<LocationSpec> DefaultLocations() {
  return {
      {.Id = "isle_a", .Type = "RegularIsland", .Region = "FirstRegion", .IsOpened = true, .ShowOnSpawn = true,
       .ShowOnSpawnOrder = 2, .RecommendedGearScore = 10, .OfferCooldownSec = 60, .RefreshTimerSec = 3600},
      {.Id = "isle_b", .Type = "RegularIsland", .Region = "SecondRegion", .IsOpened = false, .ShowOnSpawn = true,
       .ShowOnSpawnOrder = 1},
      {.Id = "second_home"},
      {.Id = "isle_c", .Type = "Sublocation", .Region = "FirstRegion", .ShowOnSpawn = true, .ShowOnSpawnOrder = 1},
      {.Id = "isle_d", .Type = "RegularIsland", .Region = "FirstRegion", .ResourcesVariants = "{\"isle_d_res\":1}",
       .CloseCondition = 1},
      {.Id = "isle_d_cave", .Type = "Sublocation", .Region = "FirstRegion", .SubLocationOf = "isle_d"},
      {.Id = "isle_d_deep", .Type = "Sublocation", .Region = "FirstRegion", .SubLocationOf = "isle_d_cave"},
  };
}

// Extends the drop tests' document with the locations given and a fixed set of objects, maps and
// presets. The ids refer to each other across collections, so renaming one means following it
// through the whole function.
std::string LocationsDocument(const std::vector<LocationSpec>& locations) {
  std::string doc = items_test::DropDocument(items_test::TestDropRows());
  // Drops the closing bracket so that collections can be appended; the final "]" closes the array
  // again.
  doc.pop_back();
  std::vector<std::string> records;
  // Records keep the order of the list passed in.
  for (const LocationSpec& spec : locations) records.push_back(LocationRecord(spec));
  // Follows tree_drop to tree_tier, to block fibers5, to 5 of fiber. crab_loot uses the same tier,
  // so trees and crabs yield the same thing.
  const std::string wood = items_test::RootRow("tree_drop", {"tree_tier"}, "1", false);
  const std::string crabLoot = items_test::RootRow("crab_loot", {"tree_tier"}, "1", false);
  // The isle_d parts fit together by number. Points 1 and 2 both use the trees preset, which
  // allows palm, and the pool holds 2 palms; the other kinds have one point and a pool count of 1.
  // Point 10 leads through factories and forge_point to the forge factory. The mob point at x 2 is
  // 1 away from the chest point at x 3, well within the chest's mobSpawnPriorityRadius of 6.
  // Moving a point or changing a count upsets this balance.
  return doc + "," + Coll("Location", records) + "," +
         Coll("GlobalMapConstantsDef",
              {"{\"locationDifficultThreshold\":{\"1.0\":1,\"0.8\":2,\"0.5\":3},\"pathToTimeKoeff\":1,"
               "\"fastTravelTimeKoeff\":2,\"transportTravelTimeKoeff\":3,\"energyFromTimeKoeff\":4,"
               "\"fuelFromTimeKoeff\":5}"}) +
         "," + Coll("FactoryDef", {testsupport::FactoryRecord(testsupport::FactorySpec("forge"))}) + "," +
         Coll("PreBuilds", {testsupport::PreBuildsRecord("forge_repair", "tree_drop", "forge")}) +
         "," + Coll("RootDiceDef", {wood, crabLoot}) + "," + Coll("TierDiceDef", {items_test::TierRow("tree_tier", "fibers5", "1")}) +
         "," + Coll("BlockDiceDef", {items_test::BlockRow("fibers5", "fiber", 5, "1")}) + "," +
         Coll("IslandPrefabs",
              {Spawnable("palm", "\"prefabNames\":{\"palm_a\":1}",
                         "\"dropId\":" + Quoted("tree_drop") +
                             ",\"resourceHp\":40,\"dropKoeff\":0.25,\"expForChop\":1,\"durabilityCost\":1,"
                             "\"toolType\":\"1\",\"level\":1,\"distance\":2,\"specialFinishChance\":0")}) +
         "," + Coll("EnemyConfig", {EnemyRecord("crab", "\"null\""), EnemyRecord("tagged_crab", "[\"shore\"]")}) + "," +
         Coll("IslandChests",
              {Spawnable("key_chest", "\"prefabNames\":{\"c1\":1,\"c2\":1,\"c3\":1,\"c4\":1}",
                         "\"dropTableId\":" + Quoted("pair3") +
                             ",\"interactionTime\":0,\"vfx\":0,\"slots\":4,\"dropToMailStorage\":false,"
                             "\"isSingleUse\":false,\"neededKey\":\"null\","
                             "\"firstInteractionMobSpawnProbability\":0,\"overrideIconNames\":[\"i1\",\"i2\",\"i3\"],"
                             "\"overrideIconName\":" +
                             Quoted("") + "," + Unlock("NeedKey") +
                             ",\"mobSpawnPriorityRadius\":6,\"interactionDelay\":0,\"interactionIcon\":\"null\"")}) +
         "," +
         Coll("LocationDoorDef",
              {Spawnable("gate", One("gate_model"),
                         "\"interactionDelay\":0,\"interactionIcon\":\"null\"," + Unlock("Destroy") +
                             ",\"interactionToolId\":" + Quoted("") +
                             ",\"doorHp\":30,\"durabilityCost\":1,\"specialFinishChance\":0,"
                             "\"doorLoadLocationType\":0"),
               Spawnable("locked_gate", One("locked_model"),
                         "\"interactionDelay\":0,\"interactionIcon\":\"null\"," + Unlock("NeedKey") +
                             ",\"interactionToolId\":" + Quoted("") +
                             ",\"doorHp\":0,\"durabilityCost\":0,\"specialFinishChance\":0,"
                             "\"doorLoadLocationType\":0")}) +
         "," +
         Coll("LocationLever",
              {Spawnable("lever", One(""),
                         "\"interactionDelay\":0,\"interactionIcon\":\"null\",\"canSwitchIcon\":\"null\","
                         "\"canNotSwitchIcon\":\"null\",\"targets\":\"null\"")}) +
         "," + Coll("CollectableItemDefinition", {"{\"id\":" + Quoted("seashell") + ",\"prefabName\":" +
                                                 Quoted("seashell_model") + ",\"radius\":0.5}"}) +
         "," + Coll("LocationFog", {"{\"id\":" + Quoted("fog") + ",\"prefabName\":" + Quoted("fog_model") +
                                   ",\"overrideSelectorColor\":\"null\"}"}) +
         "," +
         Coll("LocationTrapDef",
              {Spawnable("spikes", One("spikes_model"),
                         "\"damageValue\":1,\"damageStageTime\":1,\"saveStageTime\":1,\"damageIntervalTime\":1,"
                         "\"activationDelay\":0,\"attackMaxCount\":1,\"activateOnStart\":true,\"effectID\":\"null\","
                         "\"soundName\":" +
                             Quoted("") + ",\"targets\":[0]")}) +
         "," +
         Coll("LocationTrigger", {"{\"id\":" + Quoted("zone") + ",\"prefabName\":" + Quoted("") +
                                  ",\"overrideSelectorColor\":\"null\",\"sendAnalytics\":true,\"analyticsCd\":1500}"}) +
         "," +
         Coll("PlaneIslandPoint", {"{\"id\":" + Quoted("pet_point") +
                                   ",\"radius\":1,\"overrideSelectorColor\":\"null\",\"pointType\":1}"}) +
         "," +
         Coll("LocationObjectsMapDef",
              {MapRecord("isle_a_scene", {Point(1, {"trees"}, 1), Point(2, {"rocks", "mobs"}, 2), Point(3, {}, 3, "1")}),
               MapRecord("isle_b_scene", {Point(7, {}, 9)}),
               MapRecord("isle_d_scene",
                         {Point(1, {"trees"}, 0), Point(2, {"trees"}, 1), Point(3, {"mobs"}, 2), Point(4, {"chests"}, 3),
                          Point(5, {"levers"}, 10), Point(6, {"gates"}, 11, "", "5", "7"), Point(7, {"fogs"}, 12),
                          Point(8, {"locked"}, 13, "", "", "7"), Point(9, {"traps"}, 14, "5"),
                          Point(10, {"factories"}, 20)})}) +
         "," +
         Coll("LocationObjectsPreset",
              {Preset("trees", "palm"), Preset("mobs", "Crab"), Preset("chests", "key_chest"), Preset("levers", "lever"),
               Preset("gates", "gate"), Preset("fogs", "fog"), Preset("locked", "locked_gate"),
               Preset("traps", "spikes"), Preset("factories", "forge_point"), Preset("rocks", "rock")}) +
         "," +
         Coll("LocationResourcesVariantDef",
              {"{\"id\":" + Quoted("isle_d_res") +
               ",\"resourcesPool\":{\"palm\":{\"\":2},\"crab\":{\"\":1},\"key_chest\":{\"\":1},\"lever\":{\"\":1},"
               "\"gate\":{\"\":1},\"fog\":{\"\":1},\"locked_gate\":{\"\":1},\"spikes\":{\"\":1},"
               "\"forge_point\":{\"\":1}},\"spawnMobsNearChests\":true}"}) +
         "," +
         Coll("IslandFactory", {"{\"id\":" + Quoted("forge_point") + ",\"prefabName\":" + Quoted("forge_model") +
                                ",\"radius\":1,\"overrideSelectorColor\":\"null\",\"factoryId\":" + Quoted("forge") +
                                ",\"isBroken\":true}"}) +
         "," +
         Coll("ToolConfig", {"{\"id\":" + Quoted("weapon_hand") + ",\"type\":0,\"resDmg\":10,\"level\":0}",
                             "{\"id\":" + Quoted("axe") + ",\"type\":1,\"resDmg\":20,\"level\":1}"}) +
         "]";
}

// Only the catalogue is kept between calls. The definitions are parsed anew each time, because the
// locations differ by test, so every caller gets its own object and pays for reading the document.
std::shared_ptr<Definitions> MakeDefs(const std::vector<LocationSpec>& locations) {
  static const DefinitionCatalogue catalogue = items_test::MakeCatalogue();
  return std::make_shared<Definitions>(Definitions::FromDocument(LocationsDocument(locations), catalogue, 1));
}

}  // namespace cairn::locations_test
