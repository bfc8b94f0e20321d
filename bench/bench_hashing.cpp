// The deep hash every module state pays after every command: a storage-like state of item
// stacks, a large dictionary (pair sort included), and the states of a new game on the game's
// own code library, beside the byte hash of their binary form (what the serializer's hash
// provider would hash) and the binary write itself. Throughput is of the states' binary size.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/logic_core_doubles.h"
#include "core/containers/dictionary.h"
#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/hash_helper.h"
#include "core/hashing/deep_equality_comparer.h"
#include "core/logging/logger.h"
#include "core/logic/shared_logic_core.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "core/modules/state_type_registry.h"
#include "core/records/poly.h"
#include "core/records/record.h"
#include "logic/game_library.h"
#include "serialization/core/composite_resolver_serializer.h"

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

// A new game's logic core on the game's library and the bundled definitions document.
class NewGame {
 public:
  NewGame() {
    DefinitionCatalogue catalogue;
    RegisterGameDefinitionTypes(catalogue);
    std::ifstream in(CAIRN_BUNDLED_DEFINITIONS, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto defs = std::make_shared<Definitions>(Definitions::FromDocument(text.str(), catalogue, 1));
    core_ = std::make_unique<SharedLogicCore>(std::make_shared<SharedLogicSettings>(
        CompositeResolverSerializer::Shared(), std::make_shared<NullLoggerFactory>(), defs,
        std::make_shared<SharedLogicHashMaps>(GameCodeLibrary()), std::make_shared<bench::QuietAnalytics>(), std::nullopt,
        std::make_shared<bench::FixedTimer>(int64_t{1'700'000'000'000})));
  }
  const ModuleStateList& States() const { return core_->ModulesStates(); }
  // The states' binary form, each written alone, as the serializer's hash provider reads it.
  std::vector<Bytes> Binary() const {
    std::vector<Bytes> out;
    for (const auto& s : States()) {
      if (s->StateType().WriteBinary == nullptr) throw std::logic_error("a game state has no binary form");
      out.push_back(s->StateType().WriteBinary(*s));
    }
    return out;
  }

 private:
  std::unique_ptr<SharedLogicCore> core_;
};

int64_t SizeOf(const std::vector<Bytes>& binary) {
  int64_t size = 0;
  for (const Bytes& b : binary) size += static_cast<int64_t>(b.size());
  return size;
}

// What the logic core does after a command, for every state: its deep hash. It must not allocate
// once warm.
void BM_DeepHashNewGameStates(benchmark::State& state) {
  const NewGame game;
  const int64_t bytes = SizeOf(game.Binary());
  const DeepEqualityComparer comparer;
  int32_t folded = 0;
  for (const auto& s : game.States()) folded ^= s->StateType().DeepHash(comparer, *s);  // warms the pair buffer
  const size_t allocationsBefore = bench::AllocationsOnThisThread();
  for (auto _ : state) {
    for (const auto& s : game.States()) folded ^= s->StateType().DeepHash(comparer, *s);
    benchmark::DoNotOptimize(folded);
  }
  const size_t allocations = bench::AllocationsOnThisThread() - allocationsBefore;
  if (allocations != 0) state.SkipWithError("hashing warm states allocated");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
  state.counters["states"] = static_cast<double>(game.States().size());
  state.counters["binary_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DeepHashNewGameStates);

// The peer: the byte hash of the same states' binary form, already written.
void BM_ByteHashNewGameStatesBinary(benchmark::State& state) {
  const NewGame game;
  const std::vector<Bytes> binary = game.Binary();
  for (auto _ : state) {
    int32_t folded = 0;
    for (const Bytes& b : binary) folded ^= HashHelper::ComputeHash(std::span<const std::byte>(b.data(), b.size()));
    benchmark::DoNotOptimize(folded);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * SizeOf(binary));
}
BENCHMARK(BM_ByteHashNewGameStatesBinary);

// The serializer's hash provider in full: the binary write, then the byte hash.
void BM_WriteAndByteHashNewGameStates(benchmark::State& state) {
  const NewGame game;
  const int64_t bytes = SizeOf(game.Binary());
  for (auto _ : state) {
    int32_t folded = 0;
    for (const auto& s : game.States()) {
      const Bytes b = s->StateType().WriteBinary(*s);
      folded ^= HashHelper::ComputeHash(std::span<const std::byte>(b.data(), b.size()));
    }
    benchmark::DoNotOptimize(folded);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_WriteAndByteHashNewGameStates);

}  // namespace
}  // namespace cairn::bench_hashing
