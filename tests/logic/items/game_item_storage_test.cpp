/*
 * Exercises item stacks and the slot storage built from them, checking what a call returns, what
 * it leaves in the slots and what it reports to an owner. Recorded ties a storage to handlers that
 * write down its add and remove reports, so many tests fill slots with SetAt, which reports
 * nothing, call one operation, then compare slots and recorded calls. Refused calls are checked by
 * the name of the argument they blame and by the state staying as it was. The expected numbers
 * rest on stack sizes and durabilities from Defs(), such as 5 for stone, 3 for rope and 100 for a
 * sword's durability.
 */
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "core/hashing/deep_equality_comparer.h"
#include "core/random/argument_errors.h"
#include "items_test_defs.h"
#include "logic/items/game_item_storage.h"

namespace cairn::items_test {
namespace {

// One report as the owner heard it. Id is nullopt when the slot that was cleared held no item. The
// defaulted comparison lets a test compare a whole vector of calls, and so their order and number
// as well.
struct Call {
  std::optional<std::string> Id;
  int32_t Count;
  bool operator==(const Call&) const = default;
};

// Copies the viewed characters into a string of its own, because the record is read long after the
// reporting call has returned and the view may no longer be valid by then.
Call CallOf(std::optional<std::string_view> id, int32_t count) {
  return {id ? std::optional<std::string>(std::string(*id)) : std::nullopt, count};
}

// A storage of `slots` empty slots, owned by this object, whose reports are recorded.
struct Recorded {
  GameItemStorage Storage;
  std::vector<Call> Added;
  std::vector<Call> Removed;

  // The handlers are bound in the constructor body, when the lifetime member, though declared
  // last, already exists. The storage then refers to this very object, so a Recorded has to stay
  // at its address while it is in use.
  explicit Recorded(int32_t slots) : Storage(GameItemStorage::CreateByCapacity(&Defs(), slots)) {
    Storage.ReportTo<&Recorded::OnAdd, &Recorded::OnRemoved>(*this);
  }
  const GameItemsStack& At(int32_t i) const { return Storage.Stacks[static_cast<size_t>(i)]; }
  void OnAdd(std::optional<std::string_view> id, int32_t count) { Added.push_back(CallOf(id, count)); }
  void OnRemoved(std::optional<std::string_view> id, int32_t count) { Removed.push_back(CallOf(id, count)); }
  const Lifetime& GetLifetime() const { return lifetime; }
  // Public so that a test can end it early and watch the storage let go of an owner that still
  // exists.
  Lifetime lifetime;
};

std::string IdAt(const GameItemStorage& storage, int32_t index) {
  const auto id = storage.GetAt(index).ItemId();
  return id ? std::string(*id) : std::string("<none>");
}

// Runs f and turns the outcome into a string that can be compared: the blamed argument, or "<no
// error>" when f returns normally. An exception that is not an ArgumentError passes through and
// fails the test.
template <class F>
std::string ArgumentNameOf(F&& f) {
  try {
    f();
  } catch (const ArgumentError& e) {
    return e.ParamName();
  }
  return "<no error>";
}

TEST(GameItemsStack, PushStopsAtTheStackSizeAndRemoveOneTakesCollectedUnitsFirst) {
  // Starts with 1 unit of 3, so of the 5 offered 2 fit, and the one collected mark goes with them.
  GameItemsStack stack = GameItemsStack::Create(&Defs(), *Defs().Get<GameItemDef>("rope"), 1);
  EXPECT_EQ(stack.TryAdd(5, 1), 2);  // stack size 3
  EXPECT_EQ(stack.Count, 3);
  EXPECT_EQ(stack.CollectedCount, 1);
  EXPECT_TRUE(stack.IsFilled());
  EXPECT_FALSE(stack.Push(true));
  stack.RemoveOne();
  EXPECT_EQ(stack.Count, 2);
  EXPECT_EQ(stack.CollectedCount, 0);
  // One unit more than the 2 left. The request is refused as a whole, not cut down to what is
  // there.
  EXPECT_EQ(ArgumentNameOf([&] { stack.RemoveCount(3); }), "count");
  EXPECT_EQ(stack.Count, 2);
  stack.RemoveCount(2);
  EXPECT_TRUE(stack.IsEmpty());
  // Taking the last unit clears the item hash too, so an emptied stack does not go on naming its
  // old item.
  EXPECT_EQ(stack.ItemHash.Value, 0);
  EXPECT_EQ(stack.Item(), nullptr);
}

TEST(GameItemsStack, DurableItemsComeOneToAStackAtFullDurability) {
  const GameItemDef& sword = *Defs().Get<GameItemDef>("sword");
  GameItemsStack stack = GameItemsStack::Create(&Defs(), sword, 1);
  EXPECT_EQ(stack.DurabilityValue, 100);
  EXPECT_EQ(stack.ItemId(), std::optional<std::string_view>("sword"));
  EXPECT_THROW(GameItemsStack::Create(&Defs(), sword, 2), std::invalid_argument);
  // SetDurability raises a negative value to 0, while a plain write to the field keeps whatever is
  // written. That is why a loaded value needs the step after deserialization, which turns the -3
  // below into 0.
  stack.SetDurability(-4);
  EXPECT_EQ(stack.DurabilityValue, 0);
  stack.DurabilityValue = 25;
  EXPECT_FLOAT_EQ(stack.DurabilityNormalized(), 0.25f);
  stack.DurabilityValue = -3;
  stack.CairnOnAfterDeserialize();
  EXPECT_EQ(stack.DurabilityValue, 0);
}

// An item whose full durability is 0 (the bare hand) wears nothing: its share is 0, never the
// NaN or infinity a division by 0 makes, which would then enter the state (the revival trader
// keeps 1 minus it) and its hash.
TEST(GameItemsStack, AnItemOfDurabilityZeroHasTheDurabilityShareZero) {
  GameItemsStack hand = GameItemsStack::Create(&Defs(), *Defs().Get<GameItemDef>("weapon_hand"), 1);
  for (int32_t value : {0, 7, -2}) {
    hand.DurabilityValue = value;
    // Compares the bits rather than the value: -0.0f equals 0.0f in a float comparison but has its
    // sign bit set, and would give a different hash. The stored values 7 and -2 must not show
    // through either.
    EXPECT_EQ(std::bit_cast<uint32_t>(hand.DurabilityNormalized()), 0u) << value;
  }
}

// Hash and count alone do not make a stack filled; the item must also resolve through the
// definitions. Once SetDefs supplies them, the same untouched fields read as 2 stones.
TEST(GameItemsStack, WithoutDefinitionsTheItemCannotBeResolvedAndTheStackReadsEmpty) {
  GameItemsStack stack;
  stack.ItemHash = GameItemHashName("stone");
  stack.Count = 2;
  EXPECT_TRUE(stack.IsEmpty());
  EXPECT_EQ(stack.Item(), nullptr);
  stack.SetDefs(&Defs());
  EXPECT_FALSE(stack.IsEmpty());
  EXPECT_NE(stack.Item(), nullptr);
}

// Stone stacks hold 5. Of the 7 units, 2 fill slot 2 from 3 to 5 and the other 5 go to slot 0, the
// first empty one, leaving slot 1 free. The owner hears one report with the total, not one for
// each stack touched.
TEST(GameItemStorage, AddTopsUpPartialStacksBeforeUsingEmptySlots) {
  Recorded r(3);
  r.Storage.SetAt(2, "stone", 3, 0, 0);
  EXPECT_EQ(r.Storage.Add("stone", 7, 0, 1.0f), 7);
  EXPECT_EQ(r.At(2).Count, 5);
  EXPECT_EQ(r.At(0).Count, 5);
  EXPECT_TRUE(r.At(1).IsEmpty());
  EXPECT_EQ(r.Added, (std::vector<Call>{{"stone", 7}}));
}

TEST(GameItemStorage, AddUsesACollectedMarkOnlyForAUnitItPlaced) {
  // The first stack is full after 5 pushes; the push that finds it full must not use up a mark,
  // so all 10 marks stay with the 10 units added.
  Recorded r(2);
  r.Storage.SetAt(0, "fiber", 5, 0, 0);
  EXPECT_EQ(r.Storage.Add("fiber", 10, 10, 1.0f), 10);
  EXPECT_EQ(r.At(0).Count, 10);
  EXPECT_EQ(r.At(0).CollectedCount, 5);
  EXPECT_EQ(r.At(1).Count, 5);
  EXPECT_EQ(r.At(1).CollectedCount, 5);
}

TEST(GameItemStorage, MarksNeverOutnumberTheUnitsPlacedWhenTheStorageFills) {
  Recorded r(2);
  r.Storage.SetAt(0, "stone", 4, 0, 0);
  EXPECT_EQ(r.Storage.Add("stone", 9, 3, 1.0f), 6);  // 1 + 5 fit
  // Checks the sum, not how the marks are split: 3 marks were offered with 9 units and 6 units
  // fit, so none of the 3 may be lost or doubled.
  EXPECT_EQ(r.At(0).CollectedCount + r.At(1).CollectedCount, 3);
}

TEST(GameItemStorage, ItemsOfStackSizeOneTakeOneEmptySlotEachAndAFullStorageReportsNothing) {
  Recorded r(3);
  r.Storage.SetAt(1, "shell", 1, 0, 0);
  EXPECT_EQ(r.Storage.Add("sword", 2, 0, 1.0f), 2);
  EXPECT_EQ(IdAt(r.Storage, 0), "sword");
  EXPECT_EQ(IdAt(r.Storage, 2), "sword");
  EXPECT_EQ(r.At(0).Count, 1);
  // Forgets the report of the two swords, so that the checks below see just the calls that place
  // nothing.
  r.Added.clear();
  EXPECT_EQ(r.Storage.Add("axe", 1, 0, 1.0f), 0);
  EXPECT_TRUE(r.Added.empty());
  EXPECT_EQ(r.Storage.Add("stone", 0, 0, 1.0f), 0);
  // Adding a count of 0 or less is a quiet no-op that returns 0, unlike Remove, which refuses a
  // negative count with an error.
  EXPECT_EQ(r.Storage.Add("stone", -2, 0, 1.0f), 0);
  EXPECT_TRUE(r.Added.empty());
}

TEST(GameItemStorage, AddedDurabilityIsTheTruncatedSinglePrecisionProduct) {
  struct Case {
    float Multiplier;
    int32_t Durability;
  };
  // A sword's full durability is 100. 0.999 gives 99.9, cut to 99 and not rounded up; -1 gives
  // -100, raised to 0; 1e30 is far beyond 32 bits and stops at the largest int32_t instead of
  // overflowing in the conversion.
  for (const Case c : {Case{0.55f, 55}, Case{0.999f, 99}, Case{1.0f, 100}, Case{-1.0f, 0}, Case{1e30f, 2147483647}}) {
    GameItemStorage storage = GameItemStorage::CreateByCapacity(&Defs(), 1);
    storage.Add("sword", 1, 0, c.Multiplier);
    EXPECT_EQ(storage.GetAt(0).DurabilityValue, c.Durability) << c.Multiplier;
  }
  GameItemStorage storage = GameItemStorage::CreateByCapacity(&Defs(), 1);
  storage.Add("stone", 1, 0, 0.5f);
  EXPECT_EQ(storage.GetAt(0).DurabilityValue, 0);
}

// Two different refusals: an id with no record at all raises DefinitionNotFoundError, while
// "common" has a record that is no item and raises an ArgumentError whose text names it. Both
// slots are still free afterwards.
TEST(GameItemStorage, AddRefusesUnknownIdsAndRecordsThatAreNoItems) {
  GameItemStorage storage = GameItemStorage::CreateByCapacity(&Defs(), 2);
  EXPECT_THROW(storage.Add("unobtainium", 1, 0, 1.0f), DefinitionNotFoundError);
  try {
    storage.Add("common", 1, 0, 1.0f);
    FAIL();
  } catch (const ArgumentError& e) {
    EXPECT_NE(std::string(e.what()).find("item common"), std::string::npos);
  }
  EXPECT_EQ(storage.GetFreeStacksCount(), 2);
}

TEST(GameItemStorage, RemoveTakesFromTheMostWornOrTheSmallestStackFirst) {
  Recorded r(4);
  r.Storage.SetAt(0, "sword", 1, 0, 40);
  r.Storage.SetAt(1, "sword", 1, 0, 10);
  r.Storage.SetAt(2, "sword", 1, 0, 10);
  // The two swords at 10 go before the one at 40, although that one sits in the first slot.
  r.Storage.Remove("sword", 2);
  EXPECT_TRUE(r.At(1).IsEmpty());
  EXPECT_TRUE(r.At(2).IsEmpty());
  EXPECT_EQ(r.At(0).DurabilityValue, 40);
  r.Storage.Remove("sword", 1);
  EXPECT_TRUE(r.At(0).IsEmpty());

  r.Storage.SetAt(0, "stone", 4, 0, 0);
  r.Storage.SetAt(1, "stone", 2, 0, 0);
  r.Storage.SetAt(3, "stone", 2, 0, 0);
  // Both stacks of 2 are smaller than the 4. On the tie the lower slot goes first, so slot 1 is
  // emptied and slot 3 gives the third unit. One Remove makes one report, however many stacks it
  // draws from.
  r.Storage.Remove("stone", 3);
  EXPECT_EQ(r.At(0).Count, 4);
  EXPECT_TRUE(r.At(1).IsEmpty());
  EXPECT_EQ(r.At(3).Count, 1);
  EXPECT_EQ(r.Removed, (std::vector<Call>{{"sword", 2}, {"sword", 1}, {"stone", 3}}));
}

// More units than held, or a negative count (which would report a removal of -5 that
// statistics count): refused, naming the argument, with nothing changed or reported.
TEST(GameItemStorage, RemoveRefusesTooManyUnitsOrANegativeCountAndChangesNothing) {
  // Asking for 3 of the 2 held blames "id", a negative count blames "count". The smallest int32_t
  // is listed because its negation does not fit in 32 bits, so code that flips the sign would go
  // wrong on it.
  const struct {
    int32_t Count;
    const char* Argument;
  } cases[] = {{3, "id"}, {-5, "count"}, {std::numeric_limits<int32_t>::min(), "count"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Count);
    Recorded r(2);
    r.Storage.SetAt(0, "stone", 2, 1, 0);
    // The copy has no owner while r.Storage has one, yet the two must compare equal below: the
    // comparison covers content, not who is listening.
    const GameItemStorage before = r.Storage;
    EXPECT_EQ(ArgumentNameOf([&] { r.Storage.Remove("stone", c.Count); }), c.Argument);
    EXPECT_TRUE(DeepEquals(before, r.Storage));
    EXPECT_TRUE(r.Removed.empty());
  }
  // A size that would make the core allocate gigabytes is refused like a negative one.
  for (int32_t capacity : {-1, GameItemStorage::MaxSlots + 1, std::numeric_limits<int32_t>::max()}) {
    EXPECT_EQ(ArgumentNameOf([&] { GameItemStorage::CreateByCapacity(&Defs(), capacity); }), "capacity") << capacity;
    GameItemStorage storage = GameItemStorage::CreateByCapacity(&Defs(), 1);
    EXPECT_EQ(ArgumentNameOf([&] { storage.Resize(capacity); }), "newSize") << capacity;
    EXPECT_EQ(storage.MaxCapacity, 1) << "unchanged";
  }
  // The limit itself is still accepted; refusal starts one above it.
  EXPECT_EQ(GameItemStorage::CreateByCapacity(&Defs(), GameItemStorage::MaxSlots).Stacks.size(), 65536u);
}

TEST(GameItemStorage, RemovingSingleUnitsAndWholeSlotsReportsWhatLeft) {
  Recorded r(2);
  r.Storage.SetAt(0, "rope", 1, 0, 0);
  r.Storage.RemoveOneAt(0);
  EXPECT_TRUE(r.At(0).IsEmpty());
  EXPECT_EQ(ArgumentNameOf([&] { r.Storage.RemoveOneAt(0); }), "index");
  r.Storage.SetAt(1, "rope", 3, 0, 0);
  r.Storage.RemoveAt(1, false);
  r.Storage.RemoveAt(1, false);  // an empty slot: no id, 0 units
  r.Storage.SetAt(1, "rope", 2, 0, 0);
  // With true the slot is emptied without a report, which is why the list below ends with the
  // empty slot's entry and lacks the 2 ropes.
  r.Storage.RemoveAt(1, true);
  EXPECT_EQ(r.Removed, (std::vector<Call>{{"rope", 1}, {"rope", 3}, {std::nullopt, 0}}));
  EXPECT_EQ(ArgumentNameOf([&] { r.Storage.RemoveAt(2, false); }), "index");
  EXPECT_EQ(ArgumentNameOf([&] { r.Storage.GetAt(-1); }), "index");
}

TEST(GameItemStorage, SeparateMovesHalfTheUnitsWithTheirCollectedMarks) {
  Recorded r(4);
  r.Storage.SetAt(1, "shell", 7, 5, 0);
  // Half of 7 is cut to 3. The moved units take marks first, so 3 of the 5 marks go to slot 0, the
  // first empty slot, and the 4 units left keep 2. Units changing slots are neither added nor
  // removed, so nothing is reported.
  r.Storage.Separate(1);
  EXPECT_EQ(r.At(0).Count, 3);
  EXPECT_EQ(r.At(0).CollectedCount, 3);
  EXPECT_EQ(r.At(1).Count, 4);
  EXPECT_EQ(r.At(1).CollectedCount, 2);
  EXPECT_TRUE(r.Added.empty());
  EXPECT_TRUE(r.Removed.empty());

  r.Storage.SetAt(2, "rope", 1, 0, 0);
  EXPECT_EQ(ArgumentNameOf([&] { r.Storage.Separate(2); }), "index");  // a single unit
  // Slot 1 now holds 4, and 2 of them go to slot 3, as slot 2 has the rope. That was the last
  // empty slot, so the next split is refused and leaves both units in place.
  r.Storage.Separate(1);
  EXPECT_EQ(r.At(3).Count, 2);
  EXPECT_EQ(ArgumentNameOf([&] { r.Storage.Separate(1); }), "index");  // no empty slot left
  EXPECT_EQ(r.At(1).Count, 2);
}

TEST(GameItemStorage, SeparateOfALargeStackMovesHalfOfTheFullCount) {
  // The count is not cut to its low byte: 600 moves 300, not 44.
  GameItemStorage storage = GameItemStorage::CreateByCapacity(&Defs(), 2);
  storage.SetAt(0, "sand", 600, 450, 0);
  // The low byte of 600 is 88, half of which is the wrong 44. Of the 450 marks, 300 leave with the
  // 300 moved units and 150 stay.
  storage.Separate(0);
  EXPECT_EQ(storage.GetAt(0).Count, 300);
  EXPECT_EQ(storage.GetAt(1).Count, 300);
  EXPECT_EQ(storage.GetAt(1).CollectedCount, 300);
  EXPECT_EQ(storage.GetAt(0).CollectedCount, 150);
}

// A stack above its stack size (from a save, or definitions whose stack size went down): the
// new slot takes only a stack's worth, and only that leaves the source.
TEST(GameItemStorage, SeparateRemovesOnlyWhatTheNewSlotTook) {
  GameItemStorage storage = GameItemStorage::CreateByCapacity(&Defs(), 2);
  // GetAt hands out the slot itself, so the fields can be written directly and hold a count that
  // the adding methods would not allow.
  GameItemsStack& big = storage.GetAt(0);
  big.SetItemId("stone");  // stack size 5
  big.Count = 14;
  big.CollectedCount = 14;
  // Half of 14 is 7, but a new stone stack takes 5. Removing 7 from the source would lose 2 units,
  // so it must drop by the 5 that arrived, to 9.
  storage.Separate(0);
  EXPECT_EQ(storage.GetAt(1).Count, 5);
  EXPECT_EQ(storage.GetAt(1).CollectedCount, 5);
  EXPECT_EQ(storage.GetAt(0).Count, 9);
  EXPECT_EQ(storage.GetAt(0).CollectedCount, 9);
  EXPECT_EQ(storage.Count("stone"), 14) << "no unit lost";
}

// Counts from a save are whatever it holds: their sums wrap in 32 bits, as on every device.
TEST(GameItemStorage, CountSumsWrapInThirtyTwoBits) {
  GameItemStorage storage = GameItemStorage::CreateByCapacity(&Defs(), 3);
  for (int32_t slot : {0, 1}) {
    GameItemsStack& stack = storage.GetAt(slot);
    stack.SetItemId("sand");
    stack.Count = std::numeric_limits<int32_t>::max();
  }
  // Twice 2^31 - 1 is 2^32 - 2, which reads as -2 in 32 signed bits.
  EXPECT_EQ(storage.Count("sand"), -2);
  // The second argument lists slots to leave out of the sum, so without slot 1 just slot 0 is
  // counted and nothing wraps.
  EXPECT_EQ(storage.Count("sand", List<int32_t>{1}), std::numeric_limits<int32_t>::max());
  // The room: one empty slot's 1000, and 1000 - (2^31 - 1) twice, all modulo 2^32: the two
  // -(2^31 - 1) make 2.
  EXPECT_EQ(storage.GetItemCountCanBeStoraged("sand"), 1000 + 2 * 1000 + 2);
}

TEST(GameItemStorage, SetAtAddsOnTopAndTrySetAtLeavesAFilledSlot) {
  Recorded r(1);
  r.Storage.SetAt(0, "shell", 2, 0, 0);
  r.Storage.SetAt(0, "shell", 3, 1, 0);
  EXPECT_EQ(r.At(0).Count, 5);
  // A shell stack holds 7. With 5 in it, 2 of the 4 offered fit and the answer is the number
  // placed; once the slot is full the answer is 0, not an error.
  EXPECT_EQ(r.Storage.TrySetAt(0, "shell", 4, 0, 0), 2);
  EXPECT_EQ(r.Storage.TrySetAt(0, "shell", 1, 0, 0), 0);
  EXPECT_EQ(r.At(0).Count, 7);
  EXPECT_TRUE(r.Added.empty());
}

TEST(GameItemStorage, RoomForAnItemCountsEmptySlotsAndItsOwnPartialStacks) {
  GameItemStorage storage = GameItemStorage::CreateByCapacity(&Defs(), 4);
  storage.SetAt(0, "stone", 2, 0, 0);
  storage.SetAt(1, "shell", 2, 0, 0);
  // Slot 0 has room for 3 more stones and slots 2 and 3 for 5 each; the shells in slot 1 offer
  // stone no room, although that stack is not full.
  EXPECT_EQ(storage.GetItemCountCanBeStoraged("stone"), 3 + 5 + 5);
  EXPECT_EQ(storage.GetItemCountCanBeStoraged(GameItemHashName("shell").Value), 5 + 7 + 7);
  EXPECT_EQ(storage.Count("stone"), 2);
  EXPECT_EQ(storage.Count("stone", {0}), 0);
  EXPECT_EQ(storage.GetBusyStacksCount(), 2);
  EXPECT_EQ(storage.GetFreeStackIndex(), 2);
  EXPECT_EQ(storage.GetWithItemStackIndex("shell", 2), 1);
  // The one shell stack has 2 units, so asking for 3 finds nothing and the answer is -1.
  EXPECT_EQ(storage.GetWithItemStackIndex("shell", 3), -1);
}

TEST(GameItemStorage, TrialPlacementUsesACopyAndEarlierEntriesTakeRoomFromLaterOnes) {
  Recorded r(2);
  r.Storage.SetAt(0, "stone", 4, 0, 0);
  const GameItemStorage before = r.Storage;
  // The 1 stone fills slot 0 to 5 and the 3 ropes fill slot 1. In tooMuch the ropes take slot 1
  // first, so of the 2 stones just 1 finds room: the whole list fails, but something could be
  // placed.
  const ItemCountList fits = {{GameItemHashName("stone"), 1}, {GameItemHashName("rope"), 3}};
  const ItemCountList tooMuch = {{GameItemHashName("rope"), 3}, {GameItemHashName("stone"), 2}};
  EXPECT_TRUE(r.Storage.CanPlaceInInventory(fits));
  EXPECT_FALSE(r.Storage.CanPlaceInInventory(tooMuch));
  EXPECT_TRUE(r.Storage.CanPlaceSomethingInInventory(tooMuch));
  EXPECT_FALSE(r.Storage.CanPlaceSomethingInInventory({{GameItemHashName("stone"), 0}}));
  // With an empty list nothing is left unplaced, so the first question is true, and nothing was
  // placed, so the second is false.
  EXPECT_TRUE(r.Storage.CanPlaceInInventory({}));
  EXPECT_FALSE(r.Storage.CanPlaceSomethingInInventory({}));
  EXPECT_TRUE(DeepEquals(before, r.Storage));
  EXPECT_TRUE(r.Added.empty());
}

TEST(GameItemStorage, CopiesCarryTheContentButNeverTheOwner) {
  Recorded r(2);
  GameItemStorage copy = r.Storage;
  copy.Add("stone", 2, 0, 1.0f);
  EXPECT_TRUE(r.Added.empty());
  EXPECT_FALSE(copy.ReportsToAnOwner());
  r.Storage = copy;  // assigning content keeps the target's own owner
  r.Storage.Add("stone", 1, 0, 1.0f);
  EXPECT_EQ(r.Added, (std::vector<Call>{{"stone", 1}}));
  EXPECT_EQ(r.At(0).Count, 3);
  // Move assignment differs from move construction here: a storage that already exists keeps its
  // own owner, or its lack of one, while a newly constructed one takes over the source's.
  copy = std::move(r.Storage);  // so does a moved-in content
  EXPECT_FALSE(copy.ReportsToAnOwner());
}

// A storage that moves (a list of storages growing) takes its owner along and leaves none.
TEST(GameItemStorage, AMovedStorageTakesItsOwnerAlong) {
  Recorded r(0);
  List<GameItemStorage> storages;
  storages.push_back(GameItemStorage::CreateByCapacity(&Defs(), 2));
  storages[0].ReportTo<&Recorded::OnAdd, &Recorded::OnRemoved>(r);
  // Growing this far makes the list move its elements to new memory, so the storage that reports
  // is no longer the object ReportTo was called on.
  for (int i = 0; i < 40; ++i) storages.push_back(GameItemStorage::CreateByCapacity(&Defs(), 1));
  storages[0].Add("stone", 1, 0, 1.0f);
  EXPECT_EQ(r.Added, (std::vector<Call>{{"stone", 1}}));
  GameItemStorage taken = std::move(storages[0]);
  EXPECT_FALSE(storages[0].ReportsToAnOwner());
  taken.RemoveOneAt(0);
  EXPECT_EQ(r.Removed, (std::vector<Call>{{"stone", 1}}));
}

// A storage reports to its owner while the owner's lifetime lasts, and to one owner at a time.
TEST(GameItemStorage, ReportsEndWithTheOwnersLifetimeAndOneOwnerHoldsAStorage) {
  GameItemStorage storage = GameItemStorage::CreateByCapacity(&Defs(), 2);
  auto owner = std::make_unique<Recorded>(0);
  storage.ReportTo<&Recorded::OnAdd, &Recorded::OnRemoved>(*owner);
  storage.Add("stone", 1, 0, 1.0f);
  EXPECT_EQ(owner->Added, (std::vector<Call>{{"stone", 1}}));

  Recorded other(0);
  // Refused because the first owner is still alive. The extra parentheses keep the macro from
  // splitting its argument at the comma in the template list.
  EXPECT_THROW((storage.ReportTo<&Recorded::OnAdd, nullptr>(other)), std::logic_error);
  owner->lifetime.End();
  EXPECT_FALSE(storage.ReportsToAnOwner());
  storage.Add("stone", 1, 0, 1.0f);
  EXPECT_EQ(owner->Added.size(), 1u) << "an ended owner hears nothing";
  // Destroying the owner before the next change matters: a storage that still used its old pointer
  // would now write into freed memory.
  owner.reset();
  storage.RemoveAt(0, false);  // an owner that is gone is never called

  // A null handler leaves that kind of change unreported. Taking a new owner works now because the
  // previous one's lifetime has ended.
  storage.ReportTo<nullptr, &Recorded::OnRemoved>(other);
  storage.Add("stone", 1, 0, 1.0f);
  storage.RemoveOneAt(0);
  EXPECT_TRUE(other.Added.empty());
  EXPECT_EQ(other.Removed, (std::vector<Call>{{"stone", 1}}));
}

TEST(GameItemStorage, ResizeDropsSlotsFillAddsThem) {
  GameItemStorage storage = GameItemStorage::CreateByCapacity(&Defs(), 4);
  storage.SetAt(3, "stone", 2, 0, 0);
  // Shrinking cuts slots off the end together with what they hold, here the 2 stones in slot 3.
  // Growing just raises MaxCapacity, so Stacks can be shorter than it until FillForMaxCapacity
  // appends empty slots.
  storage.Resize(2);
  EXPECT_EQ(storage.Stacks.size(), 2u);
  EXPECT_EQ(storage.MaxCapacity, 2);
  storage.Resize(5);
  EXPECT_EQ(storage.Stacks.size(), 2u);
  storage.FillForMaxCapacity();
  EXPECT_EQ(storage.Stacks.size(), 5u);
  EXPECT_EQ(storage.Count("stone"), 0);
  EXPECT_THROW(storage.Resize(-1), ArgumentOutOfRangeError);
}

TEST(GameItemHashNameExtension, ConvertsAMapInItsOrder) {
  Dictionary<std::string, int32_t> items;
  items.Add("rope", 2);
  items.Add("stone", 5);
  const ItemCountList list = GameItemHashNameExtension::ConvertToHashNamesList(items);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Key, GameItemHashName("rope"));
  EXPECT_EQ(list[1].Value, 5);
}

}  // namespace
}  // namespace cairn::items_test
