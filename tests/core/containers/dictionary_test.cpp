#include "core/containers/dictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/records/record.h"

namespace cairn {
namespace {

template <class K, class V>
std::vector<K> KeysInOrder(const Dictionary<K, V>& d) {
  std::vector<K> keys;
  for (const auto& e : d) keys.push_back(e.Key);
  return keys;
}

TEST(Dictionary, WalksInInsertionOrderAndReusesTheMostRecentlyFreedSlotFirst) {
  Dictionary<int32_t, std::string> d;
  for (int32_t k : {5, 1, 9, 3, 7}) d.Add(k, std::to_string(k));
  EXPECT_EQ(KeysInOrder(d), (std::vector<int32_t>{5, 1, 9, 3, 7}));

  EXPECT_TRUE(d.Remove(1));  // slot 1 freed
  EXPECT_TRUE(d.Remove(3));  // slot 3 freed, now first in line
  EXPECT_FALSE(d.Remove(3));
  EXPECT_EQ(KeysInOrder(d), (std::vector<int32_t>{5, 9, 7}));
  EXPECT_EQ(d.Count(), 3);

  d.Add(100, "a");  // takes slot 3
  d.Add(200, "b");  // takes slot 1
  d.Add(300, "c");  // appended
  EXPECT_EQ(KeysInOrder(d), (std::vector<int32_t>{5, 200, 9, 100, 7, 300}));

  d[9] = "nine";  // replacing a value keeps its place
  d.Set(5, "five");
  EXPECT_EQ(KeysInOrder(d), (std::vector<int32_t>{5, 200, 9, 100, 7, 300}));
  EXPECT_EQ(d.At(9), "nine");
  EXPECT_EQ(d.At(5), "five");

  d.Clear();  // forgets the free slots too
  EXPECT_EQ(d.Count(), 0);
  d.Add(2, "x");
  d.Add(1, "y");
  EXPECT_EQ(KeysInOrder(d), (std::vector<int32_t>{2, 1}));
}

TEST(Dictionary, EmptiedByRemovalRefillsFromTheFreeList) {
  Dictionary<std::string, int32_t> d;
  d.Add("a", 1);
  d.Add("b", 2);
  d.Remove("a");
  d.Remove("b");
  EXPECT_TRUE(d.Empty());
  EXPECT_EQ(d.begin(), d.end());
  d.Add("c", 3);  // slot of "b"
  d.Add("d", 4);  // slot of "a"
  EXPECT_EQ(KeysInOrder(d), (std::vector<std::string>{"d", "c"}));
}

TEST(Dictionary, CompactClosesTheFreeSlotsAndKeepsTheOrder) {
  Dictionary<int32_t, std::string> d;
  for (int32_t k : {5, 1, 9, 3, 7}) d.Add(k, std::to_string(k));
  d.Remove(1);
  d.Remove(3);
  d.Compact();
  EXPECT_EQ(KeysInOrder(d), (std::vector<int32_t>{5, 9, 7}));
  d.Add(100, "a");  // appended, as in a dictionary built from the walk
  EXPECT_EQ(KeysInOrder(d), (std::vector<int32_t>{5, 9, 7, 100}));
  for (int32_t k : {5, 9, 7, 100}) EXPECT_TRUE(d.ContainsKey(k)) << k;
  EXPECT_FALSE(d.ContainsKey(1));
  EXPECT_TRUE(d.Remove(9));
  EXPECT_EQ(KeysInOrder(d), (std::vector<int32_t>{5, 7, 100}));
}

TEST(Dictionary, LookupsAddsAndErrors) {
  Dictionary<std::string, int32_t> d{{"one", 1}, {"two", 2}};
  EXPECT_TRUE(d.ContainsKey("one"));
  EXPECT_FALSE(d.ContainsKey("three"));
  ASSERT_NE(d.Find("two"), nullptr);
  EXPECT_EQ(*d.Find("two"), 2);
  EXPECT_EQ(d.Find("three"), nullptr);
  int32_t out = -1;
  EXPECT_TRUE(d.TryGetValue("one", out));
  EXPECT_EQ(out, 1);
  EXPECT_FALSE(d.TryGetValue("none", out));
  EXPECT_EQ(out, 1);

  EXPECT_FALSE(d.TryAdd("one", 10));
  EXPECT_EQ(d.At("one"), 1);
  EXPECT_THROW(d.Add("one", 10), DuplicateKeyError);
  EXPECT_THROW(d.At("three"), KeyNotFoundError);
  EXPECT_EQ(d.Count(), 2);

  EXPECT_EQ(d["three"], 0);  // default-inserted at the end
  EXPECT_EQ(KeysInOrder(d), (std::vector<std::string>{"one", "two", "three"}));

  for (auto e : d) e.Value += 100;
  EXPECT_EQ(d.At("two"), 102);
  const auto& constView = d;
  EXPECT_EQ(constView.begin()->Key, "one");
  for (const auto& [key, value] : constView) EXPECT_GE(value, 100) << key;
}

TEST(Dictionary, ManyEntriesSurviveGrowthAndRemovalInOrder) {
  Dictionary<int32_t, int64_t> d;
  for (int32_t k = 0; k < 5000; ++k) d.Add(k * 7919, k);
  for (int32_t k = 0; k < 5000; k += 2) ASSERT_TRUE(d.Remove(k * 7919));
  for (int32_t k = 0; k < 5000; ++k) {
    const int64_t* v = d.Find(k * 7919);
    if (k % 2 == 0) {
      ASSERT_EQ(v, nullptr) << k;
    } else {
      ASSERT_NE(v, nullptr) << k;
      ASSERT_EQ(*v, k);
    }
  }
  int64_t previous = -1;
  for (const auto& e : d) {
    ASSERT_GT(e.Value, previous);
    previous = e.Value;
  }
  // Refilling takes the freed slots from the most recently freed (the last even key) down.
  for (int32_t k = 0; k < 3; ++k) d.Add(-1 - k, -1);
  std::vector<int32_t> firstKeys;
  for (const auto& e : d) {
    if (e.Key < 0) firstKeys.push_back(e.Key);
  }
  EXPECT_EQ(firstKeys, (std::vector<int32_t>{-3, -2, -1}));  // slots 4994, 4996, 4998
  EXPECT_EQ(d.Count(), 2503);
}

// Reserving room, before or between additions and with free slots waiting, changes neither the
// walk, the reuse of freed slots nor what is found.
TEST(Dictionary, ReservedRoomKeepsTheOrderAndTheFreeSlots) {
  Dictionary<int32_t, int32_t> reserved;
  Dictionary<int32_t, int32_t> grown;
  reserved.Reserve(3000);
  for (int32_t k = 0; k < 1000; ++k) {
    reserved.Add(k * 31, k);
    grown.Add(k * 31, k);
  }
  for (int32_t k = 0; k < 1000; k += 3) {
    ASSERT_TRUE(reserved.Remove(k * 31));
    ASSERT_TRUE(grown.Remove(k * 31));
  }
  reserved.Reserve(10);    // less than it holds: nothing changes
  reserved.Reserve(5000);  // more: the index grows with free slots waiting
  for (int32_t k = 0; k < 3000; ++k) {
    reserved.Add(-1 - k, k);
    grown.Add(-1 - k, k);
  }
  EXPECT_EQ(KeysInOrder(reserved), KeysInOrder(grown));
  for (int32_t k = -3000; k < 1000 * 31; ++k) ASSERT_EQ(reserved.ContainsKey(k), grown.ContainsKey(k)) << k;
}

TEST(Dictionary, CopiesKeepTheLayoutAndEqualityIgnoresOrder) {
  Dictionary<int32_t, int32_t> a;
  a.Add(1, 10);
  a.Add(2, 20);
  a.Add(3, 30);
  a.Remove(2);
  Dictionary<int32_t, int32_t> copy = a;
  copy.Add(4, 40);  // reuses the freed slot in the copy as in the original
  EXPECT_EQ(KeysInOrder(copy), (std::vector<int32_t>{1, 4, 3}));

  Dictionary<int32_t, int32_t> b;
  b.Add(3, 30);
  b.Add(1, 10);
  EXPECT_TRUE(a == b);
  b.Set(1, 11);
  EXPECT_FALSE(a == b);
}

struct StampKey {  // a record key without std::hash: hashed by its Value
  int64_t Value = 0;
  CAIRN_RECORD(StampKey, "Test.StampKey", TimeStamp, (0, Value))
};

TEST(Dictionary, RecordKeysHashByValueAndMoveOnlyValuesWork) {
  Dictionary<StampKey, std::unique_ptr<int32_t>> d;
  d.Add(StampKey{5}, std::make_unique<int32_t>(1));
  d.Add(StampKey{6}, std::make_unique<int32_t>(2));
  ASSERT_NE(d.Find(StampKey{6}), nullptr);
  EXPECT_EQ(**d.Find(StampKey{6}), 2);
  EXPECT_EQ(d.Find(StampKey{7}), nullptr);
}

}  // namespace
}  // namespace cairn
