#pragma once
// Records shaped like the game's, for the format tests: each exercises one rule of the array
// form (gaps, constructor defaults, nested nullable records, unions, maps, hooks, struct nil).

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/hashed_id.h"
#include "core/modules/module_state.h"
#include "core/records/enum.h"
#include "core/records/poly.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time_stamp.h"

namespace cairn::formats_test {

enum class Stats : uint8_t { Health = 0, Stamina = 1, None = 255 };
CAIRN_ENUM(Stats, "Tests.Stats", Health, Stamina, None)

enum class ItemType : int32_t { None = -1, Resource = 0, Weapon = 1 };
CAIRN_ENUM(ItemType, "Tests.ItemType", None, Resource, Weapon)

struct MoneyState : ModuleState<MoneyState> {
  int64_t Coins = 0;
  CAIRN_RECORD(MoneyState, "Tests.MoneyModuleState", Class, (0, Coins));
};

struct ItemsStack {
  GameItemHashName Id;
  int32_t Count = 0;
  CAIRN_RECORD(ItemsStack, "Tests.GameItemsStack", Class, (0, Id), (1, Count));
  friend bool operator==(const ItemsStack&, const ItemsStack&) = default;
};

// Its constructor makes an empty list: a short array keeps it, a nil position removes it.
struct ItemStorage {
  Nullable<List<ItemsStack>> Items = List<ItemsStack>{};
  int32_t Capacity = 10;
  CAIRN_RECORD(ItemStorage, "Tests.GameItemStorage", Class, (0, Items), (1, Capacity));
  friend bool operator==(const ItemStorage&, const ItemStorage&) = default;
};

struct AttackInfo {
  float Damage = 0;
  int32_t Count = 0;
  CAIRN_RECORD(AttackInfo, "Tests.AttackInfo", Struct, (0, Damage), (1, Count));
  friend bool operator==(const AttackInfo&, const AttackInfo&) = default;
};

// Keys 0, 5, 6, 7 and 8 have no member.
struct GappedState : ModuleState<GappedState> {
  int32_t A = 0;
  std::string B;
  bool C = false;
  Nullable<std::string> D;
  SharedLogicTimeStamp E;
  CAIRN_RECORD(GappedState, "Tests.DailyQuestsModuleState", Class, (1, A), (2, B), (3, C), (4, D), (9, E));
};

struct Empty {
  CAIRN_RECORD(Empty, "Tests.EmptyState", Class);
  friend bool operator==(const Empty&, const Empty&) = default;
};

// A union and its cases.
struct ObjectState {
  virtual ~ObjectState() = default;
  int32_t Hp = 0;
  CAIRN_RECORD(ObjectState, "Tests.LocationObjectState", Class, (0, Hp));
};
struct ChestState : ObjectState {
  Nullable<List<ItemsStack>> Loot;
  CAIRN_RECORD_DERIVED(ChestState, ObjectState, "Tests.LocationChestObjectState", Class, (1, Loot));
};
struct DoorState : ObjectState {
  bool Open = false;
  CAIRN_RECORD_DERIVED(DoorState, ObjectState, "Tests.LocationDoorObjectState", Class, (1, Open));
};
struct UnlistedState : ObjectState {
  int32_t Extra = 0;
  CAIRN_RECORD_DERIVED(UnlistedState, ObjectState, "Tests.UnlistedObjectState", Class, (1, Extra));
};
CAIRN_UNION(ObjectState, (0, ChestState), (3, DoorState))

// Hooks: the before-write hook fills Total from Parts, the after-read hook counts reads.
struct Hooked {
  List<int32_t> Parts;
  int32_t Total = 0;
  int32_t ReadCount = 0;  // not keyed
  void CairnOnBeforeSerialize() {
    Total = 0;
    for (int32_t p : Parts) Total += p;
  }
  void CairnOnAfterDeserialize() { ++ReadCount; }
  CAIRN_RECORD(Hooked, "Tests.Hooked", Class, (0, Parts), (1, Total));
};

// A record that holds records of its own type, for the depth guard.
struct Node {
  List<Node> Children;
  CAIRN_RECORD(Node, "Tests.Node", Class, (0, Children));
};

// Everything at once, nested.
struct WorldState : ModuleState<WorldState> {
  Dictionary<WithIdItemHashName, Nullable<ItemStorage>> Storages;
  SortedMap<int32_t, Poly<ObjectState>> Objects;
  List<KeyValuePair<WithIdItemHashName, SharedLogicTimeStamp>> Timers;
  Dictionary<Stats, List<float>> Ticks;
  List<ItemType> Types;
  Nullable<Bytes> Blob;
  double Precise = 0;
  char16_t Letter = u'a';
  List<bool> Flags;
  AttackInfo Attack;
  Nullable<AttackInfo> MaybeAttack;
  CAIRN_RECORD(WorldState, "Tests.WorldState", Class, (0, Storages), (1, Objects), (2, Timers), (3, Ticks),
               (4, Types), (5, Blob), (6, Precise), (7, Letter), (8, Flags), (9, Attack), (10, MaybeAttack));
};

}  // namespace cairn::formats_test
