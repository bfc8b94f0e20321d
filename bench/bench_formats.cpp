// The record formats against msgpack-cxx: writing and reading one module state that holds 1,000
// records, beside msgpack-cxx packing and unpacking the same data as plain arrays (its
// MSGPACK_DEFINE array form, read through its object tree as it must be).

#include <benchmark/benchmark.h>

#include <msgpack.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/defs/hashed_id.h"
#include "core/formats/formats.h"
#include "core/modules/module_state.h"
#include "core/modules/state_type_registry.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time_stamp.h"

// Outside namespace cairn, where msgpack-cxx's macros find their own namespace.
namespace bench_formats_cxx {

// Mirrors Item field by field, with the id and the time stamp flattened to their raw integers.
// MSGPACK_DEFINE packs the members as an array in the order listed, so that order is the layout
// both pack and convert rely on.
struct CxxItem {
  int32_t id = 0;
  int32_t count = 0;
  float durability = 0;
  int64_t until = 0;
  std::string label;
  MSGPACK_DEFINE(id, count, durability, until, label);
};
struct CxxInventory {
  std::vector<CxxItem> items;
  int32_t capacity = 0;
  MSGPACK_DEFINE(items, capacity);
};

}  // namespace bench_formats_cxx

namespace cairn::bench_formats {
namespace {

struct Item {
  GameItemHashName Id;
  int32_t Count = 0;
  float Durability = 0;
  SharedLogicTimeStamp Until;
  std::string Label;
  CAIRN_RECORD(Item, "Bench.Item", Class, (0, Id), (1, Count), (2, Durability), (3, Until), (4, Label));
};

struct InventoryState final : ModuleState<InventoryState> {
  List<Item> Items;
  int32_t Capacity = 0;
  CAIRN_RECORD(InventoryState, "Bench.InventoryState", Class, (0, Items), (1, Capacity));
};

using bench_formats_cxx::CxxInventory;
using bench_formats_cxx::CxxItem;

// The static initialiser runs its registrations once per process, on the first call, however many
// benchmarks ask for a state. Each call still builds a fresh state of its own.
std::shared_ptr<InventoryState> MakeState() {
  static const bool registered = [] {
    StateTypeRegistry::Instance().Register(StateTypeEntryOf<InventoryState>());
    formats::RegisterStateFormat<InventoryState>();
    return true;
  }();
  (void)registered;
  auto s = std::make_shared<InventoryState>();
  s->Capacity = 1000;
  for (int i = 0; i < 1000; ++i) {
    Item it;
    // The product is taken in uint32_t, where wrapping is defined; in int32_t it would overflow.
    // The multiplier is odd, so distinct indices give distinct ids: i = 0 gives 0x9E3779B9, a
    // negative Value, and i = 1 wraps to 0x3C6EF372.
    it.Id = GameItemHashName(static_cast<int32_t>(0x9E3779B9u * static_cast<uint32_t>(i + 1)));
    // Counts run 0 to 299, so MessagePack integers of one, two and three bytes all occur: 5, 200
    // and 299.
    it.Count = i % 300;
    it.Durability = 0.25f * static_cast<float>(i % 7);
    it.Until = SharedLogicTimeStamp(1700000000000LL + i);
    it.Label = "item_" + std::to_string(i);
    s->Items.push_back(std::move(it));
  }
  return s;
}

CxxInventory MakeCxx(const InventoryState& s) {
  CxxInventory c;
  c.capacity = s.Capacity;
  // The braces fill CxxItem by position, so this order must follow its member declarations.
  for (const Item& it : s.Items) c.items.push_back({it.Id.Value, it.Count, it.Durability, it.Until.Value, it.Label});
  return c;
}

void BM_FormatsWriteState(benchmark::State& st) {
  const formats::StatePtr state = MakeState();
  size_t bytes = 0;
  for (auto _ : st) {
    Bytes b = formats::Write(state);
    bytes = b.size();
    benchmark::DoNotOptimize(b.data());
  }
  // Throughput counts this format's own output size, so compare time per iteration with the
  // msgpack-cxx run when the two sizes differ.
  st.SetBytesProcessed(static_cast<int64_t>(bytes) * st.iterations());
}
BENCHMARK(BM_FormatsWriteState);

void BM_MsgpackCxxPack(benchmark::State& st) {
  const CxxInventory c = MakeCxx(*MakeState());
  size_t bytes = 0;
  // The buffer is new in each iteration, so its allocation and growth are part of the measured
  // cost, as the returned Bytes are in BM_FormatsWriteState.
  for (auto _ : st) {
    ::msgpack::sbuffer buf;
    ::msgpack::pack(buf, c);
    bytes = buf.size();
    benchmark::DoNotOptimize(buf.data());
  }
  st.SetBytesProcessed(static_cast<int64_t>(bytes) * st.iterations());
}
BENCHMARK(BM_MsgpackCxxPack);

void BM_FormatsReadState(benchmark::State& st) {
  const Bytes b = formats::Write(formats::StatePtr(MakeState()));
  for (auto _ : st) {
    // The state read is released at the end of each iteration, so its destruction is timed too.
    formats::StatePtr s = formats::Read<formats::StatePtr>(b);
    benchmark::DoNotOptimize(s.get());
  }
  st.SetBytesProcessed(static_cast<int64_t>(b.size()) * st.iterations());
}
BENCHMARK(BM_FormatsReadState);

void BM_MsgpackCxxUnpack(benchmark::State& st) {
  ::msgpack::sbuffer buf;
  ::msgpack::pack(buf, MakeCxx(*MakeState()));
  for (auto _ : st) {
    ::msgpack::object_handle oh = ::msgpack::unpack(buf.data(), buf.size());
    CxxInventory c;
    // Converting copies the labels into std::string members, so the result does not depend on the
    // object tree that oh owns.
    oh.get().convert(c);
    benchmark::DoNotOptimize(c.items.data());
  }
  st.SetBytesProcessed(static_cast<int64_t>(buf.size()) * st.iterations());
}
BENCHMARK(BM_MsgpackCxxUnpack);

}  // namespace
}  // namespace cairn::bench_formats
