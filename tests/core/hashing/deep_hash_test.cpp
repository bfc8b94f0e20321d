/*
 * Pins the exact numbers DeepHash gives and the verdicts of DeepEquals, from single records up to
 * nested dictionaries. A record's hash starts from the hash of its type name and a collection's
 * from StartHash; CombineHash then folds in the parts one by one. The helpers S, Fold and H
 * rebuild expected values from those same steps, while literal constants hold the steps themselves
 * in place. Equality is checked beside the hash because the two differ on purpose: some equal
 * values hash differently, and some unequal values share a hash. The last tests change the options
 * and hide a base member.
 */
#include "core/hashing/deep_equality_comparer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/hashed_id.h"
#include "core/time/shared_logic_time_stamp.h"
#include "core/hashing/string_hash.h"
#include "core/records/enum.h"
#include "core/records/poly.h"
#include "core/records/record.h"

namespace cairn::deep_hash_test {

// The game's own ids and time stamp, so the golden values pin their declarations too.
struct Vector2Int {
  int32_t X = 0;
  int32_t Y = 0;
  CAIRN_RECORD(Vector2Int, "CommonModules.Vector2Int", Struct, (0, X), (1, Y))
};

// One byte wide with a gap between its values, so a fold of 3 for Water shows that the number
// counts, not the position in the list.
enum class Stats : uint8_t { Health = 0, Water = 3 };
CAIRN_ENUM(Stats, "CommonModules.Stats", Health, Water)

struct Scalars {
  bool Flag = false;
  int8_t Small = 0;
  uint8_t Byte = 0;
  int32_t Int = 0;
  uint32_t UInt = 0;
  int64_t Long = 0;
  float Float = 0;
  Stats Stat = Stats::Health;
  Nullable<std::string> Text;
  int32_t Cache = 0;  // not keyed
  CAIRN_RECORD(Scalars, "CommonModules.Scalars", Class, (0, Flag), (1, Small), (2, Byte), (3, Int), (4, UInt),
               (5, Long), (6, Float), (7, Stat), (8, Text))
};

// The unkeyed field lets two instances differ while their hash and equality stay the same.
struct Empty {
  int32_t NotKeyed = 0;
  CAIRN_RECORD(Empty, "CommonModules.Empty", Class)
};
// Shaped like a record without keyed members but under another name, which is what tells their
// absent values apart.
struct OtherEmpty {
  CAIRN_RECORD(OtherEmpty, "CommonModules.OtherEmpty", Class)
};

// A union: the base has members of its own, folded after the case's.
struct ItemPropertyInfo {
  // Has key 0 while the cases' own members have key 1, yet it folds after them: declaration order
  // from the derived type outwards decides, not the key number.
  int32_t Level = 0;
  virtual ~ItemPropertyInfo() = default;
  CAIRN_RECORD(ItemPropertyInfo, "CommonModules.ItemPropertyInfo", Class, (0, Level))
};
struct DurabilityProperty : ItemPropertyInfo {
  float Durability = 0;
  CAIRN_RECORD_DERIVED(DurabilityProperty, ItemPropertyInfo, "CommonModules.DurabilityProperty", Class, (1, Durability))
};
struct ChargesProperty : ItemPropertyInfo {
  float Durability = 0;  // same shape, another type
  CAIRN_RECORD_DERIVED(ChargesProperty, ItemPropertyInfo, "CommonModules.ChargesProperty", Class, (1, Durability))
};
struct NestedProperty : ItemPropertyInfo {  // reaches its own base again
  Poly<ItemPropertyInfo> Inner;
  CAIRN_RECORD_DERIVED(NestedProperty, ItemPropertyInfo, "CommonModules.NestedProperty", Class, (1, Inner))
};
// Must stay out of the CAIRN_UNION list below; the test for a missing comparer depends on it.
struct UndeclaredProperty : ItemPropertyInfo {
  CAIRN_RECORD_DERIVED(UndeclaredProperty, ItemPropertyInfo, "CommonModules.UndeclaredProperty", Class)
};
CAIRN_UNION(ItemPropertyInfo, (0, DurabilityProperty), (1, ChargesProperty), (2, NestedProperty))

struct GameItemsStack {
  GameItemHashName Id;
  int32_t Count = 0;
  Nullable<List<Poly<ItemPropertyInfo>>> ItemProperties;
  CAIRN_RECORD(GameItemsStack, "CommonModules.GameItemsStack", Class, (0, Id), (1, Count), (2, ItemProperties))
};

// A record that reaches itself through its members.
struct TreeNode {
  int32_t Value = 0;
  Nullable<List<TreeNode>> Children;
  CAIRN_RECORD(TreeNode, "CommonModules.TreeNode", Class, (0, Value), (1, Children))
};

// One slot for each kind of absence: two records, a union, and two nullable value types, which
// follow a different hash rule from the records.
struct Holder {
  Nullable<Empty> A;
  Nullable<OtherEmpty> B;
  Poly<ItemPropertyInfo> P;
  Nullable<int32_t> Maybe;
  Nullable<Vector2Int> MaybeCell;
  CAIRN_RECORD(Holder, "CommonModules.Holder", Class, (0, A), (1, B), (2, P), (3, Maybe), (4, MaybeCell))
};

// Default options, from which the expected values are built. A test that changes options has to
// work out its numbers without Fold, since Fold reads these.
constexpr ComparerOptions O{};

// Returns the name hash as unsigned, so that products such as S(name) * O.HashFactor wrap modulo
// 2^32 instead of overflowing a signed type.
uint32_t S(std::string_view name) { return static_cast<uint32_t>(StringHash(name)); }
// Each step multiplies the running hash by HashFactor and then XORs the part in, so Fold(h, {a,
// b}) is (((h * factor) ^ a) * factor) ^ b and order matters. An empty list returns h unchanged.
uint32_t Fold(uint32_t h, std::initializer_list<uint32_t> parts) {
  for (uint32_t p : parts) h = O.CombineHash(h, p);
  return h;
}
template <class T>
uint32_t H(const T& v) {
  return static_cast<uint32_t>(DeepHash(v));
}

// The literals do not pass through Fold, so a change to the name hash or to the folding step shows
// up here even if the helpers change along with it.
TEST(ObjectComparer, WorkedValues) {
  EXPECT_EQ(S("SharedLogic.SharedLogicTimeStamp"), 0x22B68740u);
  EXPECT_EQ(H(SharedLogicTimeStamp{1000}), 0xD2A56E28u);
  EXPECT_EQ(S("CommonModules.Vector2Int"), 0xC2C20CD2u);
  EXPECT_EQ(H(Vector2Int{3, 4}), 0x7B8E8AFBu);
  // A negative int32 takes part as its two's complement bits, so -1 folds as 0xFFFFFFFF.
  EXPECT_EQ(H(Vector2Int{3, -1}), Fold(0xC2C20CD2u, {3, 0xFFFFFFFFu}));
  // A 64-bit value folds as its low half XOR its high half: here 2 ^ 1 = 3. Different stamps can
  // therefore share a hash.
  EXPECT_EQ(H(SharedLogicTimeStamp{(int64_t{1} << 32) | 2}), Fold(0x22B68740u, {3}));
  // An id is its own record: its name, then its Value.
  EXPECT_EQ(H(GameItemHashName{42}), Fold(S("SharedLogic.Defs.Items.Serialization.GameItemHashName"), {42}));
  // Both ids hold 42; the type name that seeds the hash is what separates them.
  EXPECT_NE(H(GameItemHashName{42}), H(WithIdItemHashName{42}));
}

TEST(ObjectComparer, KeyedMembersFoldInDeclarationOrder) {
  Scalars s;
  s.Flag = true;
  s.Small = -1;
  s.Byte = 200;
  s.Int = -1;
  s.UInt = 7;
  s.Long = -1;
  s.Float = -0.0f;
  s.Stat = Stats::Water;
  s.Text = "";
  s.Cache = 99;
  // The parts in order: Small -1 is the single byte 255, not sign-extended; Long -1 is 0xFFFFFFFF
  // ^ 0xFFFFFFFF = 0; Float -0.0f is its bit pattern 0x80000000; Water is 3; the last is the hash
  // of the text. Cache adds nothing.
  const uint32_t want =
      Fold(S("CommonModules.Scalars"), {1, 255, 200, 0xFFFFFFFFu, 7, 0, 0x80000000u, 3, 0x2D2816FEu});
  EXPECT_EQ(H(s), want);

  Scalars t = s;
  t.Cache = 0;  // not keyed: neither hash nor equality sees it
  EXPECT_EQ(H(t), want);
  EXPECT_TRUE(DeepEquals(s, t));
  t.Float = 0.0f;  // equal, but hashes differently
  EXPECT_TRUE(DeepEquals(s, t));
  EXPECT_NE(H(s), H(t));
  // NaN equals itself here, unlike with the == operator; otherwise a record holding one would
  // never equal its own copy.
  t.Float = std::numeric_limits<float>::quiet_NaN();
  Scalars u = t;
  EXPECT_TRUE(DeepEquals(t, u));
  u.Text.reset();  // absent text hashes 0 and differs from the empty text
  EXPECT_FALSE(DeepEquals(t, u));
  // The NaN's bits are taken from the value itself, since the language does not fix which pattern
  // quiet_NaN returns.
  EXPECT_EQ(H(u), Fold(S("CommonModules.Scalars"), {1, 255, 200, 0xFFFFFFFFu, 7, 0,
                                                     std::bit_cast<uint32_t>(u.Float), 3, 0}));
  u.Text = "abc";
  t.Text = "ABC";
  EXPECT_FALSE(DeepEquals(t, u));
}

TEST(ObjectComparer, RecordsWithoutKeyedMembersAndAbsentRecords) {
  // With nothing to fold, the hash is the bare name hash, without even one multiplication by
  // HashFactor.
  EXPECT_EQ(H(Empty{1}), S("CommonModules.Empty"));
  EXPECT_TRUE(DeepEquals(Empty{1}, Empty{2}));

  Holder h;  // everything absent
  // An absent record hashes as its declared type's name with a zero folded in: (name * HashFactor)
  // ^ 0. A present Empty gives the name alone, so the two stay distinct.
  const uint32_t nullA = S("CommonModules.Empty") * O.HashFactor;
  const uint32_t nullB = S("CommonModules.OtherEmpty") * O.HashFactor;
  const uint32_t nullP = S("CommonModules.ItemPropertyInfo") * O.HashFactor;
  EXPECT_NE(nullA, nullB);  // absent values of different declared types differ
  // Nullable value types are the original's System.Nullable<T>: no keyed members, so only
  // the name enters the hash, whatever the content.
  const uint32_t maybe = S("System.Nullable`1System.Int32");
  // The name of a generic type is followed directly by its argument's name, with no separator.
  const uint32_t maybeCell = S("System.Nullable`1CommonModules.Vector2Int");
  EXPECT_EQ(H(h), Fold(S("CommonModules.Holder"), {nullA, nullB, nullP, maybe, maybeCell}));
  Holder g = h;
  g.Maybe = 5;
  g.MaybeCell = Vector2Int{1, 2};
  EXPECT_EQ(H(g), H(h));
  EXPECT_FALSE(DeepEquals(g, h));  // but equality sees the content
  h.Maybe = 5;
  h.MaybeCell = Vector2Int{1, 2};
  EXPECT_TRUE(DeepEquals(g, h));

  // Both absent equal, one absent unequal.
  EXPECT_TRUE(DeepEquals(Nullable<Empty>(), Nullable<Empty>()));
  EXPECT_FALSE(DeepEquals(Nullable<Empty>(), Nullable<Empty>(Empty{})));
  EXPECT_FALSE(DeepEquals(Nullable<Empty>(Empty{}), Nullable<Empty>()));
  EXPECT_EQ(H(Nullable<Empty>()), nullA);
  EXPECT_EQ(H(Nullable<Empty>(Empty{})), S("CommonModules.Empty"));
}

TEST(ObjectComparer, UnionValuesHashAsTheirRuntimeType) {
  DurabilityProperty d;
  d.Level = 2;
  d.Durability = 1.0f;
  // Own members first, then the base's.
  const uint32_t own = Fold(S("CommonModules.DurabilityProperty"), {0x3F800000u, 2});
  // Durability 1.0f gives its bits 0x3F800000 and Level gives 2. The seed is the derived type's
  // name.
  EXPECT_EQ(H(d), own);
  EXPECT_EQ(H(Poly<ItemPropertyInfo>(d)), own);  // held in a base-typed slot: the same hash
  EXPECT_EQ(H(Poly<ItemPropertyInfo>()), S("CommonModules.ItemPropertyInfo") * O.HashFactor);
  // The base is not among the declared cases, yet it can be held and hashed as itself under its
  // own name.
  ItemPropertyInfo base;
  base.Level = 2;
  EXPECT_EQ(H(Poly<ItemPropertyInfo>(base)), Fold(S("CommonModules.ItemPropertyInfo"), {2}));

  ChargesProperty c;
  c.Level = 2;
  c.Durability = 1.0f;
  const Poly<ItemPropertyInfo> pd = d, pc = c, pb = base;
  EXPECT_FALSE(DeepEquals(pd, pc));  // same members, other runtime type
  EXPECT_FALSE(DeepEquals(pb, pd));
  EXPECT_TRUE(DeepEquals(pd, Poly<ItemPropertyInfo>(d)));
  EXPECT_TRUE(DeepEquals(Poly<ItemPropertyInfo>(), Poly<ItemPropertyInfo>()));
  EXPECT_FALSE(DeepEquals(Poly<ItemPropertyInfo>(), pd));
  EXPECT_FALSE(DeepEquals(pd, Poly<ItemPropertyInfo>()));

  NestedProperty n;  // a case holding its own base: hashes as deep as the value goes
  n.Inner = d;
  // The inner value contributes its finished hash as one part, followed by the Level of n, which
  // is still 0.
  EXPECT_EQ(H(Poly<ItemPropertyInfo>(n)), Fold(S("CommonModules.NestedProperty"), {own, 0}));
}

TEST(ObjectComparer, AnUndeclaredRuntimeTypeHasNoComparer) {
  Poly<ItemPropertyInfo> p;
  // Emplace accepts a type outside the declared cases, so the failure appears when the value is
  // hashed or compared, not when it is stored.
  p.Emplace<UndeclaredProperty>();
  try {
    // FAIL below returns from the test rather than throwing, so the handler runs only for an
    // exception from this call.
    DeepHash(p);
    FAIL() << "expected ComparerNotFoundError";
  } catch (const ComparerNotFoundError& e) {
    // The message names the C++ type with its namespace, not the record name, so moving or
    // renaming the struct changes the expected text.
    EXPECT_EQ(std::string(e.what()), "Not found EqualityComparer for type cairn::deep_hash_test::UndeclaredProperty");
  }
  Poly<ItemPropertyInfo> q;
  q.Emplace<UndeclaredProperty>();
  EXPECT_THROW(DeepEquals(p, q), ComparerNotFoundError);
  EXPECT_THROW(DeepHash(p), ComparerNotFoundError);  // again, every time
}

// A pair is hashed like a record: a seed from its full generic name, with both argument names run
// together, then the key's hash, then the value's.
TEST(ObjectComparer, KeyValuePairsFoldKeyThenValue) {
  const std::string pairName =
      "System.Collections.Generic.KeyValuePair`2SharedLogic.Defs.Items.Serialization.GameItemHashNameSystem.Int32";
  const KeyValuePair<GameItemHashName, int32_t> kv{{42}, 5};
  EXPECT_EQ(H(kv), Fold(S(pairName), {H(GameItemHashName{42}), 5}));

  using TextPair = KeyValuePair<Nullable<std::string>, int32_t>;
  const uint32_t textStart = S("System.Collections.Generic.KeyValuePair`2System.StringSystem.Int32");
  EXPECT_EQ(H(TextPair{std::nullopt, 1}), Fold(textStart, {0, 1}));
  EXPECT_EQ(H(TextPair{"", 1}), Fold(textStart, {0x2D2816FEu, 1}));
  EXPECT_TRUE(DeepEquals(TextPair{std::nullopt, 1}, TextPair{std::nullopt, 1}));
  EXPECT_FALSE(DeepEquals(TextPair{std::nullopt, 1}, TextPair{"", 1}));
}

TEST(ListComparer, WorkedValues) {
  struct Case {
    const char* name;
    uint32_t got;
    uint32_t want;
  };
  // The empty list is StartHash untouched, 0x0EEDAF25. One zero element gives StartHash *
  // HashFactor = 0x186FABCF, the same as an absent list, so these collide. A list holding an
  // absent list XORs 0x186FABCF with itself and gives 0. For -0.0 only the sign bit differs:
  // 0x986FABCF. Element types add no name of their own, which is why the bytes 1, 2 match the ints
  // 1, 2.
  const Case cases[] = {
      {"absent", H(Nullable<List<int32_t>>()), 0x186FABCFu},
      {"empty", H(List<int32_t>{}), 0x0EEDAF25u},
      {"one zero int", H(List<int32_t>{0}), 0x186FABCFu},
      {"one zero float", H(List<float>{0.0f}), 0x186FABCFu},
      {"one absent text", H(List<Nullable<std::string>>{std::nullopt}), 0x186FABCFu},
      {"1, 2", H(List<int32_t>{1, 2}), 0x2AF32BA8u},
      {"2, 1", H(List<int32_t>{2, 1}), 0x20F2A4C6u},
      {"-0.0", H(List<float>{-0.0f}), 0x986FABCFu},
      {"one absent inner list", H(List<Nullable<List<int32_t>>>{std::nullopt}), 0u},
      {"bytes", H(Bytes{std::byte{1}, std::byte{2}}), 0x2AF32BA8u},
      {"ids", H(List<GameItemHashName>{{7}}), Fold(O.StartHash, {H(GameItemHashName{7})})},
      {"absent records", H(List<Nullable<Empty>>{std::nullopt}),
       Fold(O.StartHash, {S("CommonModules.Empty") * O.HashFactor})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// Lists compare element by element in order, with the same float rules as record members, and an
// absent list is unequal to an empty one.
TEST(ListComparer, EqualityIsPositional) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(DeepEquals(List<float>{0.0f}, List<float>{-0.0f}));
  EXPECT_TRUE(DeepEquals(List<float>{nan}, List<float>{nan}));
  EXPECT_TRUE(DeepEquals(List<int32_t>{}, List<int32_t>{}));
  EXPECT_FALSE(DeepEquals(List<int32_t>{1, 2}, List<int32_t>{2, 1}));
  EXPECT_FALSE(DeepEquals(List<int32_t>{1, 2}, List<int32_t>{1, 2, 3}));
  EXPECT_FALSE(DeepEquals(List<int32_t>{1, 2, 3}, List<int32_t>{1, 2}));
  EXPECT_TRUE(DeepEquals(Nullable<List<int32_t>>(), Nullable<List<int32_t>>()));
  EXPECT_FALSE(DeepEquals(Nullable<List<int32_t>>(), Nullable<List<int32_t>>(List<int32_t>{})));
  EXPECT_FALSE(DeepEquals(Nullable<List<int32_t>>(List<int32_t>{}), Nullable<List<int32_t>>()));
  EXPECT_TRUE(DeepEquals(List<Nullable<Empty>>{std::nullopt}, List<Nullable<Empty>>{std::nullopt}));
  EXPECT_FALSE(DeepEquals(List<Nullable<Empty>>{std::nullopt}, List<Nullable<Empty>>{Empty{}}));
}

TEST(CollectionComparer, SortedMapHashesItsPairsInKeyOrder) {
  SortedMap<int32_t, Empty> a;
  a.emplace(5, Empty{});
  a.emplace(-2, Empty{});
  SortedMap<int32_t, Empty> b;
  b.emplace(-2, Empty{});
  b.emplace(5, Empty{});
  const uint32_t pairStart = S("System.Collections.Generic.KeyValuePair`2System.Int32CommonModules.Empty");
  const uint32_t empty = S("CommonModules.Empty");
  // Key -2 folds before 5 in both maps, whatever the insertion order. Each entry hashes as a named
  // KeyValuePair, unlike a Dictionary entry, which mixes key and value without a name.
  const uint32_t want =
      Fold(O.StartHash, {Fold(pairStart, {0xFFFFFFFEu, empty}), Fold(pairStart, {5, empty})});
  EXPECT_EQ(H(a), want);
  EXPECT_EQ(H(b), want);
  EXPECT_TRUE(DeepEquals(a, b));
  EXPECT_EQ(H(SortedMap<int32_t, int32_t>{}), 0x0EEDAF25u);
  EXPECT_EQ(H(Nullable<SortedMap<int32_t, int32_t>>()), 0x186FABCFu);
  EXPECT_FALSE(DeepEquals(SortedMap<int32_t, int32_t>{{1, 1}}, SortedMap<int32_t, int32_t>{{1, 1}, {2, 2}}));
  EXPECT_FALSE(DeepEquals(SortedMap<int32_t, int32_t>{{1, 1}}, SortedMap<int32_t, int32_t>{{1, 2}}));
}

// Adds entries in the order given, so a test can build the same content with different insertion
// orders.
Dictionary<int32_t, int32_t> IntDictionary(std::initializer_list<std::pair<int32_t, int32_t>> entries) {
  Dictionary<int32_t, int32_t> d;
  for (const auto& [k, v] : entries) d.Add(k, v);
  return d;
}

// A plain model of the dictionary hash: sort by key, mix each entry as (key * constant) ^ value,
// then fold from StartHash. The key is its own hash only because it is an int32.
uint32_t ReferenceDictionaryHash(std::vector<std::pair<int32_t, int32_t>> pairs) {
  std::sort(pairs.begin(), pairs.end());
  uint32_t h = O.StartHash;
  for (const auto& [k, v] : pairs) h = O.CombineHash(h, (static_cast<uint32_t>(k) * 0x0A0086E3u) ^ static_cast<uint32_t>(v));
  return h;
}

TEST(DictionaryComparer, WorkedValues) {
  EXPECT_EQ(H(Nullable<Dictionary<int32_t, int32_t>>()), 0x186FABCFu);
  EXPECT_EQ(H(Dictionary<int32_t, int32_t>()), 0x0EEDAF25u);
  // Traced: the entry mixes to 0x0A0086E3 ^ 2 = 0x0A0086E1, and 0x186FABCF ^ 0x0A0086E1 =
  // 0x126F2D2E, where 0x186FABCF is StartHash * HashFactor.
  EXPECT_EQ(H(IntDictionary({{1, 2}})), 0x126F2D2Eu);
  EXPECT_EQ(H(IntDictionary({{1, 2}, {3, 4}})), 0x483AB767u);
  EXPECT_EQ(H(IntDictionary({{3, 4}, {1, 2}})), 0x483AB767u);
  // The expected value has the entry for -1 folded before the one for 1, so keys sort as signed
  // numbers; unsigned order would give another result.
  EXPECT_EQ(H(IntDictionary({{1, 0}, {-1, 0}})), 0xA3C45AD5u);
  // Exchanging the values of two entries changes the hash.
  EXPECT_NE(H(IntDictionary({{1, 2}, {3, 4}})), H(IntDictionary({{1, 4}, {3, 2}})));

  Dictionary<GameItemHashName, int32_t> byId;
  byId.Add(GameItemHashName{9}, 1);
  // A record used as key enters through its full hash, type name included, not through its bare
  // Value.
  EXPECT_EQ(H(byId), O.CombineHash(O.StartHash, (H(GameItemHashName{9}) * 0x0A0086E3u) ^ 1u));
}

TEST(DictionaryComparer, LargeDictionariesFoldTheSameWay) {
  for (int32_t n : {340, 341, 10000}) {
    Dictionary<int32_t, int32_t> d;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t k = 0; k < n; ++k) {  // ascending: the pair sort must stay shallow
      // The key product wraps past 32 bits from key 26 on, so ordering by the mixed value instead
      // of the key would not match the reference.
      d.Add(k, k * 3);
      pairs.emplace_back(k, k * 3);
    }
    EXPECT_EQ(H(d), ReferenceDictionaryHash(pairs)) << n;
  }
}

TEST(DictionaryComparer, NestedDictionariesAndOrderIndependence) {
  using Inner = Dictionary<std::string, int32_t>;
  Dictionary<std::string, Inner> a;
  Dictionary<std::string, Inner> b;
  for (int32_t i = 0; i < 50; ++i) {
    Inner inner;
    for (int32_t j = 0; j < 400; ++j) inner.Add("k" + std::to_string(j), i * j);  // grows the pair buffer
    a.Add("o" + std::to_string(i), inner);
  }
  for (int32_t i = 49; i >= 0; --i) {
    Inner inner;
    for (int32_t j = 399; j >= 0; --j) inner.Add("k" + std::to_string(j), i * j);
    b.Add("o" + std::to_string(i), inner);
  }
  EXPECT_EQ(H(a), H(b));
  EXPECT_TRUE(DeepEquals(a, b));  // same entries, other order: equal
  // Replaces 7 * 3 = 21 deep inside one inner dictionary. The inner hash is the value part of the
  // outer entry, so the change reaches the outer hash.
  b.At("o7").At("k3") = -1;
  EXPECT_FALSE(DeepEquals(a, b));
  EXPECT_NE(H(a), H(b));
}

TEST(DictionaryComparer, Equality) {
  EXPECT_TRUE(DeepEquals(IntDictionary({{1, 2}, {3, 4}}), IntDictionary({{3, 4}, {1, 2}})));
  EXPECT_TRUE(DeepEquals(IntDictionary({{1, 2}, {3, 4}}), IntDictionary({{1, 2}, {3, 4}})));
  EXPECT_FALSE(DeepEquals(IntDictionary({{1, 2}}), IntDictionary({{1, 2}, {3, 4}})));
  EXPECT_FALSE(DeepEquals(IntDictionary({{1, 2}, {3, 4}}), IntDictionary({{1, 2}, {3, 5}})));
  EXPECT_FALSE(DeepEquals(IntDictionary({{1, 2}, {3, 4}}), IntDictionary({{1, 2}, {5, 4}})));
  const auto d = IntDictionary({{1, 2}});
  EXPECT_TRUE(DeepEquals(d, d));
  using Nd = Nullable<Dictionary<int32_t, int32_t>>;
  EXPECT_TRUE(DeepEquals(Nd(), Nd()));
  EXPECT_FALSE(DeepEquals(Nd(), Nd(Dictionary<int32_t, int32_t>())));

  Dictionary<int32_t, Nullable<Empty>> withAbsent;
  withAbsent.Add(1, std::nullopt);
  Dictionary<int32_t, Nullable<Empty>> withPresent;
  withPresent.Add(1, Empty{});
  EXPECT_FALSE(DeepEquals(withAbsent, withPresent));
  // The absent value takes part as the Empty name times HashFactor, the same number as an absent
  // Empty inside a record.
  EXPECT_EQ(H(withAbsent), O.CombineHash(O.StartHash, (1u * 0x0A0086E3u) ^ (S("CommonModules.Empty") * O.HashFactor)));
}

TEST(RecursiveRecords, HashAsDeepAsTheValue) {
  TreeNode leaf{3, std::nullopt};
  TreeNode root{1, List<TreeNode>{leaf, TreeNode{4, List<TreeNode>{}}}};
  const uint32_t node = S("CommonModules.TreeNode");
  // An absent child list folds NullHash, while an empty one folds StartHash; the two nodes below
  // the root cover one case each.
  const uint32_t leafHash = Fold(node, {3, O.NullHash()});
  const uint32_t emptyHash = Fold(node, {4, O.StartHash});
  EXPECT_EQ(H(leaf), leafHash);
  EXPECT_EQ(H(root), Fold(node, {1, Fold(O.StartHash, {leafHash, emptyHash})}));
  // The copy owns its whole tree, so the push further down changes it and leaves root as it was.
  TreeNode other = root;
  EXPECT_TRUE(DeepEquals(root, other));
  (*(*other.Children)[1].Children).push_back(leaf);
  EXPECT_FALSE(DeepEquals(root, other));
}

TEST(DeepEqualityComparer, EntryPointsAgreeAndFollowTheOptions) {
  const auto comparer = DeepEqualityComparer::Create();
  GameItemsStack stack;
  stack.Id = {5};
  stack.Count = 3;
  stack.ItemProperties = List<Poly<ItemPropertyInfo>>{DurabilityProperty{}};
  EXPECT_EQ(comparer.GetHashCode(stack), DeepHash(stack));
  EXPECT_EQ(comparer.GetComparer<GameItemsStack>().GetHashCode(stack), DeepHash(stack));
  GameItemsStack copy = stack;
  EXPECT_TRUE(comparer.Equals(stack, copy));
  EXPECT_TRUE(comparer.GetComparer<GameItemsStack>().Equals(stack, copy));
  copy.ItemProperties->push_back(Poly<ItemPropertyInfo>());
  EXPECT_FALSE(DeepEquals(stack, copy));

  // Small options make the results checkable by hand: the list {5} gives (1 * 3) ^ 5 = 6, and the
  // absent list gives (1 * 3) ^ 0 = 3.
  const auto changed = DeepEqualityComparer::Create([](ComparerOptions& o) {
    o.StartHash = 1;
    o.HashFactor = 3;
  });
  EXPECT_EQ(static_cast<uint32_t>(changed.GetHashCode(List<int32_t>{5})), 5u ^ 3u);
  EXPECT_EQ(static_cast<uint32_t>(changed.GetHashCode(Nullable<List<int32_t>>())), 3u);
  // Object hashes seed from their name, not from StartHash.
  EXPECT_EQ(static_cast<uint32_t>(changed.GetHashCode(GameItemHashName{2})),
            2u ^ (S("SharedLogic.Defs.Items.Serialization.GameItemHashName") * 3u));
}

}  // namespace cairn::deep_hash_test

namespace cairn::deep_hash_test {

struct BaseCounter {
  int32_t Count = 0;
  int32_t Extra = 0;
  CAIRN_RECORD(BaseCounter, "CommonModules.BaseCounter", Class, (0, Count), (1, Extra))
};
// Hides Count with a wider type and a key of its own, while Extra is still inherited.
struct RedeclaringCounter : BaseCounter {
  int64_t Count = 0;  // hides the base's member of the same name
  CAIRN_RECORD_DERIVED(RedeclaringCounter, BaseCounter, "CommonModules.RedeclaringCounter", Class, (2, Count))
};

TEST(ObjectComparer, ARedeclaredMemberTakesPartOnceAtTheDerivedPlace) {
  RedeclaringCounter r;
  r.Count = 5;
  // The qualified name reaches the hidden int32; plain r.Count is the derived int64. The value 100
  // would alter the hash if the hidden member were folded.
  r.BaseCounter::Count = 100;
  r.Extra = 7;
  // The derived Count comes first, folding as 5 ^ 0 = 5, then the base's Extra; the base's Count
  // is left out.
  EXPECT_EQ(H(r), Fold(S("CommonModules.RedeclaringCounter"), {5, 7}));
  RedeclaringCounter other = r;
  other.BaseCounter::Count = 200;  // hidden: no part of hash or equality
  EXPECT_TRUE(DeepEquals(r, other));
  other.Extra = 8;
  EXPECT_FALSE(DeepEquals(r, other));
}

}  // namespace cairn::deep_hash_test
