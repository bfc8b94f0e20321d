/*
 * Makes WorldState, MoneyState and the core's CommandsHistoryData known to the state registry and
 * to the formats layer. WorldState holds the helper records as members, directly or through
 * Storage and Place, so reading one WorldState leads down into lists, maps, a union and nullable
 * values. RegisterFuzzStates has to run before a state list is read, which the fuzz target does in
 * its initialiser.
 */
#pragma once
// The module states the state-list fuzz target reads: the core's command history beside states
// shaped like the game's (nested nullable records, a union, maps, lists, byte arrays), so that
// every formatter of the chain is reached from a state list.

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/hashed_id.h"
#include "core/formats/formats.h"
#include "core/logic/commands_history_module.h"
#include "core/modules/module_state.h"
#include "core/modules/state_type_registry.h"
#include "core/records/enum.h"
#include "core/records/poly.h"
#include "core/records/record.h"
#include "core/records/value_types.h"

namespace cairn::fuzzing {

enum class Kind : uint8_t { A = 0, B = 1 };
CAIRN_ENUM(Kind, "Fuzz.Kind", A, B)

struct Stack {
  GameItemHashName Id;
  int32_t Count = 0;
  CAIRN_RECORD(Stack, "Fuzz.Stack", Class, (0, Id), (1, Count));
};

struct Storage {
  // Starts as a present, empty list, not as null, so a default Storage and one read with null
  // Items differ.
  Nullable<List<Stack>> Items = List<Stack>{};
  CAIRN_RECORD(Storage, "Fuzz.Storage", Class, (0, Items));
};

struct Place {
  virtual ~Place() = default;
  int32_t Hp = 0;
  CAIRN_RECORD(Place, "Fuzz.Place", Class, (0, Hp));
};
struct Chest : Place {
  Nullable<Storage> Loot;
  CAIRN_RECORD_DERIVED(Chest, Place, "Fuzz.Chest", Class, (1, Loot));
};
struct Door : Place {
  bool Open = false;
  CAIRN_RECORD_DERIVED(Door, Place, "Fuzz.Door", Class, (1, Open));
};
// The tags have a gap: 0 is Chest and 3 is Door, while 1 and 2 stand for no case.
CAIRN_UNION(Place, (0, Chest), (3, Door))

struct Vec {
  float X = 0;
  float Y = 0;
  CAIRN_RECORD(Vec, "Fuzz.Vec", Struct, (0, X), (1, Y));
};

struct WorldState final : ModuleState<WorldState> {
  Dictionary<WithIdItemHashName, Nullable<Storage>> Storages;
  SortedMap<int32_t, Poly<Place>> Places;
  List<KeyValuePair<WithIdItemHashName, SharedLogicTimeStamp>> Timers;
  Dictionary<Kind, List<double>> Ticks;
  Nullable<Bytes> Blob;
  std::string Name;
  Vec Where;
  // Key 4 is left out: the seven members use the keys 0 to 3 and 5 to 7.
  CAIRN_RECORD(WorldState, "Fuzz.WorldState", Class, (0, Storages), (1, Places), (2, Timers), (3, Ticks),
               (5, Blob), (6, Name), (7, Where));
};

struct MoneyState final : ModuleState<MoneyState> {
  int64_t Coins = 0;
  CAIRN_RECORD(MoneyState, "Fuzz.MoneyState", Class, (0, Coins));
};

inline void RegisterFuzzStates() {
  auto& registry = StateTypeRegistry::Instance();
  registry.Register(StateTypeEntryOf<CommandsHistoryData>());
  registry.Register(StateTypeEntryOf<WorldState>());
  registry.Register(StateTypeEntryOf<MoneyState>());
  formats::RegisterStateFormat<CommandsHistoryData>();
  formats::RegisterStateFormat<WorldState>();
  formats::RegisterStateFormat<MoneyState>();
}

}  // namespace cairn::fuzzing
