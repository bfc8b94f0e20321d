// The deep hash every module state pays after every command: a storage-like state of item
// stacks, and a large dictionary (pair sort included).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/containers/dictionary.h"
#include "core/hashing/deep_equality_comparer.h"
#include "core/records/poly.h"
#include "core/records/record.h"

namespace cairn::bench_hashing {
namespace {

struct ItemHashName {
  int32_t Value = 0;
  CAIRN_RECORD(ItemHashName, "SharedLogic.Defs.Items.Serialization.GameItemHashName", Id, (0, Value))
};

struct ItemPropertyInfo {
  virtual ~ItemPropertyInfo() = default;
  CAIRN_RECORD(ItemPropertyInfo, "CommonModules.ItemPropertyInfo", Class)
};
struct DurabilityProperty : ItemPropertyInfo {
  float Durability = 1.0f;
  CAIRN_RECORD_DERIVED(DurabilityProperty, ItemPropertyInfo, "CommonModules.DurabilityProperty", Class,
                       (0, Durability))
};
CAIRN_UNION(ItemPropertyInfo, (0, DurabilityProperty))

struct GameItemsStack {
  ItemHashName Id;
  int32_t Count = 0;
  Nullable<List<Poly<ItemPropertyInfo>>> ItemProperties;
  CAIRN_RECORD(GameItemsStack, "CommonModules.GameItemsStack", Class, (0, Id), (1, Count), (2, ItemProperties))
};

struct GameItemStorage {
  List<GameItemsStack> Stacks;
  int32_t MaxSlots = 0;
  Nullable<std::string> Name;
  CAIRN_RECORD(GameItemStorage, "CommonModules.GameItemStorage", Class, (0, Stacks), (1, MaxSlots), (2, Name))
};

struct StoragesModuleState {
  Dictionary<int32_t, GameItemStorage> Storages;
  CAIRN_RECORD(StoragesModuleState, "CommonModules.StoragesModuleState", Class, (0, Storages))
};

StoragesModuleState MakeStorages(int32_t stacks) {
  StoragesModuleState state;
  const int32_t perStorage = 100;
  for (int32_t s = 0; s * perStorage < stacks; ++s) {
    GameItemStorage storage;
    storage.MaxSlots = perStorage;
    storage.Name = "storage_" + std::to_string(s);
    for (int32_t i = 0; i < perStorage && s * perStorage + i < stacks; ++i) {
      GameItemsStack stack;
      stack.Id.Value = 0x1234567 * (s * perStorage + i + 1);
      stack.Count = i + 1;
      if (i % 3 == 0) stack.ItemProperties = List<Poly<ItemPropertyInfo>>{DurabilityProperty{}};
      storage.Stacks.push_back(std::move(stack));
    }
    state.Storages.Add(s, std::move(storage));
  }
  return state;
}

void BM_DeepHashStorages1000Stacks(benchmark::State& state) {
  StoragesModuleState storages = MakeStorages(1000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(&storages);
    benchmark::DoNotOptimize(DeepHash(storages));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_DeepHashStorages1000Stacks);

void BM_DeepHashDictionary10000(benchmark::State& state) {
  Dictionary<int32_t, int32_t> d;
  for (int32_t k = 0; k < 10000; ++k) d.Add(k, k * 7);  // ascending: the sort's worst case for a naive pivot
  for (auto _ : state) {
    benchmark::DoNotOptimize(&d);
    benchmark::DoNotOptimize(DeepHash(d));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_DeepHashDictionary10000);

void BM_DeepEqualsStorages1000Stacks(benchmark::State& state) {
  StoragesModuleState a = MakeStorages(1000);
  StoragesModuleState b = a;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&a);
    benchmark::DoNotOptimize(&b);
    benchmark::DoNotOptimize(DeepEquals(a, b));
  }
}
BENCHMARK(BM_DeepEqualsStorages1000Stacks);

}  // namespace
}  // namespace cairn::bench_hashing
