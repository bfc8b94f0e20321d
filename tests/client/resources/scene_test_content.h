#pragma once
// A small island for the scene-loading tests, in the logic's own definition records: "isle_k"
// (scene "isle_k_scene") with one resources variant of two island objects whose templates lie
// in the bundle "trees" (names with folder parts among them), an id that is no island object,
// and a spawn trigger whose wave brings crabs (templates in "mobs") beside a wave the
// definitions lack. A shark trigger belongs to another island; "isle_lost" names a resources
// variant that does not exist. The bundles are made by the packer; the scene's own bundle holds
// the scene alone.

#include <string>
#include <vector>

#include "client/resources/bundles_manifest.h"
#include "tests/client/resources/bundle_test_support.h"
#include "tests/logic/locations/locations_test_defs.h"

namespace cairn::test {

inline std::string IslandSceneDocument() {
  using items_test::Quoted;
  using locations_test::Coll;
  using locations_test::Spawnable;
  const std::string resource = "\"dropId\":" + Quoted("tree_drop") +
                               ",\"resourceHp\":40,\"dropKoeff\":0.25,\"expForChop\":1,\"durabilityCost\":1,"
                               "\"toolType\":\"1\",\"level\":1,\"distance\":2,\"specialFinishChance\":0";
  std::string shark = locations_test::EnemyRecord("shark", "\"null\"");
  const std::string crabLooks = "\"crab_red\":1,\"crab_blue\":3";
  shark.replace(shark.find(crabLooks), crabLooks.size(), "\"shark_grey\":1");
  auto trigger = [&](const std::string& id, const std::string& location, const std::string& waves) {
    return "{\"id\":" + Quoted(id) + ",\"locationId\":" + Quoted(location) +
           ",\"action\":0,\"counter\":0,\"compareType\":0,\"activationObject\":" + Quoted("") +
           ",\"spawnObject\":" + Quoted("") +
           ",\"necessarilyOutsideCamera\":false,\"destroyObjectAfterSpawn\":false,\"spawnWaves\":" + waves +
           ",\"interval\":10,\"waitInterval\":false,\"restartsCount\":0,\"cooldown\":0,\"maxTriggerCount\":-1,"
           "\"resetLastWaveTimeOnPause\":false,\"resourcesVariants\":[]}";
  };
  return "[" +
         Coll("Location", {testsupport::LocationRecord({.Id = "isle_k", .Type = "RegularIsland",
                                                        .ResourcesVariants = "{\"isle_k_res\":1}"}),
                           testsupport::LocationRecord({.Id = "isle_far", .Type = "RegularIsland"}),
                           testsupport::LocationRecord({.Id = "isle_lost", .Type = "RegularIsland",
                                                        .ResourcesVariants = "{\"no_such_variant\":1}"})}) +
         "," +
         Coll("IslandPrefabs",
              {Spawnable("palm", "\"prefabNames\":{\"Trees/palm_a\":1,\"Trees\\\\palm_b\":1}", resource),
               Spawnable("rock", "\"prefabNames\":{\"rock_big\":1,\"Trees/palm_a\":1}", resource)}) +
         "," + Coll("EnemyConfig", {locations_test::EnemyRecord("crab", "\"null\""), shark}) + "," +
         Coll("LocationResourcesVariantDef",
              {"{\"id\":" + Quoted("isle_k_res") +
               ",\"resourcesPool\":{\"palm\":{\"\":2},\"ghost\":{\"\":1},\"rock\":{\"\":1}},"
               "\"spawnMobsNearChests\":false}"}) +
         "," +
         Coll("SpawnTrigger", {trigger("crabs", "isle_k", "[\"w1\",\"w_missing\",\"w1\"]"),
                               trigger("sharks", "isle_far", "[\"w2\"]")}) +
         "," +
         Coll("SpawnTriggerWave", {"{\"id\":" + Quoted("w1") + ",\"enemiesList\":{\"crab\":2,\"nobody\":1}}",
                                   "{\"id\":" + Quoted("w2") + ",\"enemiesList\":{\"shark\":1}}"}) +
         "]";
}

// The island's bundles, packed as the test runs.
struct IslandBundles {
  tools::PackedBundle Trees = PackFiles(
      {{"Trees/palm_a.picture", R"({"width": 64, "height": 128})"},
       {"Trees/palm_b.picture", R"({"width": 64, "height": 96})"},
       {"Rocks/rock_big.picture", R"({"width": 32, "height": 32})"}},
      "trees", 2);
  tools::PackedBundle Mobs = PackFiles(
      {{"Mobs/crab_red.txt", std::string(3000, 'r')}, {"Mobs/crab_blue.txt", std::string(2000, 'b')}}, "mobs", 1);
  tools::PackedBundle Sharks = PackFiles({{"Mobs/shark_grey.txt", "grey"}}, "sharks", 1);
  tools::PackedBundle Scenes = PackFiles({{"Scenes/isle_k_scene.scene", ""}}, "isle_scenes", 4);

  std::vector<const tools::PackedBundle*> All() const { return {&Trees, &Mobs, &Sharks, &Scenes}; }
  BundlesManifest Manifest() const {
    BundlesInfoMap bundles;
    for (const tools::PackedBundle* packed : All()) bundles.emplace_back(packed->Info.BundleName, packed->Info);
    return BundlesManifest(std::move(bundles), {});
  }
};

}  // namespace cairn::test
