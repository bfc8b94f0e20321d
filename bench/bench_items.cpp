// The storage operations every move runs: adding with merges over an inventory-sized storage,
// and the trial placement, which copies the whole storage for every question.

#include <benchmark/benchmark.h>

#include <string>

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "logic/items/game_item_storage.h"

namespace cairn {
namespace {

const Definitions& BenchDefs() {
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue c;
    RegisterCoreDefinitionTypes(c);
    return c;
  }();
  static const Definitions defs = Definitions::FromDocument(
      R"([{"TypeName":"SharedLogic.Defs.Items.GameItemDef","Data":[)"
      R"({"id":"\"stone\"","rarity":0,"stackSize":50},{"id":"\"wood\"","rarity":0,"stackSize":20},)"
      R"({"id":"\"rope\"","rarity":0,"stackSize":1}]}])",
      catalogue, 0);
  return defs;
}

// A bag-sized inventory: 26 slots, some partial stacks of each item.
GameItemStorage Inventory() {
  GameItemStorage storage = GameItemStorage::CreateByCapacity(&BenchDefs(), 26);
  for (int32_t i = 0; i < 12; i += 3) {
    storage.SetAt(i, "stone", 17, 17, 0);
    storage.SetAt(i + 1, "wood", 5, 5, 0);
    storage.SetAt(i + 2, "rope", 1, 1, 0);
  }
  return storage;
}

void BM_StorageAddAndRemove(benchmark::State& state) {
  GameItemStorage storage = Inventory();
  const std::string stone = "stone";
  for (auto _ : state) {
    benchmark::DoNotOptimize(storage.Add(stone, 60, 0, 1.0f));
    storage.Remove(stone, 60);
  }
}
BENCHMARK(BM_StorageAddAndRemove);

void BM_StorageCanPlaceInInventory(benchmark::State& state) {
  const GameItemStorage storage = Inventory();
  const ItemCountList items = {{GameItemHashName("stone"), 40}, {GameItemHashName("wood"), 30},
                               {GameItemHashName("rope"), 3}};
  for (auto _ : state) benchmark::DoNotOptimize(storage.CanPlaceInInventory(items));
}
BENCHMARK(BM_StorageCanPlaceInInventory);

}  // namespace
}  // namespace cairn
