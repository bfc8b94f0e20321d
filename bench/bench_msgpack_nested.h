#pragma once
// The nested, storage-like state of the MessagePack benchmarks: storages holding lists of stacks
// whose properties are unions, 20 storages of 50 stacks, most stacks with one or two properties.

#include <cstdint>
#include <string>

#include "core/records/poly.h"
#include "core/records/record.h"
#include "core/records/value_types.h"

namespace cairn::bench_msgpack_codec {

struct StackId {
  int32_t Value = 0;
  CAIRN_RECORD(StackId, "Bench.StackId", Id, (0, Value))
};

struct StackProperty {
  virtual ~StackProperty() = default;
  CAIRN_RECORD(StackProperty, "Bench.StackProperty", Class)
};
struct WearProperty : StackProperty {
  float Wear = 0;
  CAIRN_RECORD_DERIVED(WearProperty, StackProperty, "Bench.WearProperty", Class, (0, Wear))
};
struct ChargeProperty : StackProperty {
  int32_t Left = 0;
  int64_t Until = 0;
  CAIRN_RECORD_DERIVED(ChargeProperty, StackProperty, "Bench.ChargeProperty", Class, (0, Left), (1, Until))
};
CAIRN_UNION(StackProperty, (0, WearProperty), (1, ChargeProperty))

struct Stack {
  StackId Id;
  int32_t Count = 0;
  Nullable<List<Poly<StackProperty>>> Properties;
  CAIRN_RECORD(Stack, "Bench.Stack", Class, (0, Id), (1, Count), (2, Properties))
};

struct Storage {
  List<Stack> Stacks;
  int32_t MaxSlots = 0;
  Nullable<std::string> Name;
  CAIRN_RECORD(Storage, "Bench.Storage", Class, (0, Stacks), (1, MaxSlots), (2, Name))
};

struct StoragesState {
  List<Storage> Storages;
  CAIRN_RECORD(StoragesState, "Bench.StoragesState", Class, (0, Storages))
};

// The one nested state, made on first use.
const StoragesState& Nested();

}  // namespace cairn::bench_msgpack_codec
