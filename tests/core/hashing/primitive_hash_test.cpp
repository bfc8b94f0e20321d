/*
 * Pins the exact 32-bit hashes given for numbers, enums, small records and strings, so a change to
 * the constants or the fold shows up as a failed literal. The options test covers the fold step on
 * its own, the primitive tests send values through the Hash helper, and the last test checks the
 * same fold on pairs and then their sort order. Equality is tested apart from hashing, because
 * values that compare equal here can still have different hashes.
 */
#include "core/hashing/primitive_hash_code_provider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/hashing/comparer_options.h"
#include "core/hashing/comparers/hashes.h"
#include "core/hashing/deep_equality_comparer.h"
#include "core/records/enum.h"
#include "core/records/record.h"

namespace cairn::hashing_test {

enum class SmallKind : uint8_t { A = 0, B = 200 };
enum class WideKind : int32_t { A = -1 };

// Two 32-bit fields fill eight bytes, so the record hashes like one 64-bit number with X as the
// low half.
struct Vector2Int {
  int32_t X = 0;
  int32_t Y = 0;
  CAIRN_RECORD(Vector2Int, "CommonModules.Vector2Int", Struct, (0, X), (1, Y))
};

struct GameItemHashName {
  int32_t Value = 0;
  CAIRN_RECORD(GameItemHashName, "SharedLogic.Defs.Items.Serialization.GameItemHashName", Id, (0, Value))
};

// Takes T from the argument, so 1.0f and 1.0 select the float and double forms. Narrow integers
// need T spelled out, since a bare literal would hash as int.
template <class T>
uint32_t Hash(const T& v) {
  return PrimitiveHashCodeProvider::Generic<T>::GetInvariantHashCode(v);
}

TEST(ComparerOptions, ConstantsAndTheFoldStep) {
  const ComparerOptions o = DeepEqualityComparer::Create().Options();
  EXPECT_EQ(o.StartHash, 0x0EEDAF25u);
  EXPECT_EQ(o.HashFactor, 0x0A0086E3u);
  // The null hash is StartHash * HashFactor, cut to 32 bits.
  EXPECT_EQ(o.NullHash(), 0x186FABCFu);
  EXPECT_EQ(o.CombineHash(0, 0x12345678u), 0x12345678u);
  EXPECT_EQ(o.CombineHash(0x0EEDAF25u, 0), o.NullHash());
  // The fold multiplies the running hash by the factor and then XORs the new value in: CF ^ 1 ends
  // in CE, where an addition would end in D0.
  EXPECT_EQ(o.CombineHash(0x0EEDAF25u, 1), 0x186FABCEu);
  EXPECT_EQ(o.CombineHash(o.CombineHash(1, 5), 7), 0x211401F5u);
  EXPECT_EQ(o.CombineHash(1, 5), 0x0A0086E6u);

  const ComparerOptions changed = DeepEqualityComparer::Create([](ComparerOptions& x) {
                                    x.StartHash = 3;
                                    x.HashFactor = 5;
                                  }).Options();
  // With the changed options, 3 * 5 = 15 for null, and (2 * 5) ^ 1 = 11 for the fold.
  EXPECT_EQ(changed.NullHash(), 15u);
  EXPECT_EQ(changed.CombineHash(2, 1), 11u);
}

TEST(PrimitiveHash, ValuesHashByTheirSize) {
  EXPECT_EQ(Hash<int8_t>(-1), 255u);
  EXPECT_EQ(Hash<uint8_t>(200), 200u);
  EXPECT_EQ(Hash(true), 1u);
  EXPECT_EQ(Hash(false), 0u);
  EXPECT_EQ(Hash<int32_t>(5), 5u);
  EXPECT_EQ(static_cast<int32_t>(Hash<int32_t>(-1)), -1);
  EXPECT_EQ(static_cast<int32_t>(Hash<uint32_t>(0xFFFFFFFFu)), -1);
  EXPECT_EQ(Hash<int16_t>(-1), 0xFFFFu);  // zero-extended, never sign-extended
  EXPECT_EQ(Hash<char16_t>(u'\xFFFE'), 0xFFFEu);
  // Eight-byte values XOR their two halves: 1 ^ 2 = 3. For -1 both halves are equal and cancel to
  // 0.
  EXPECT_EQ(Hash<int64_t>((int64_t{1} << 32) | 2), 3u);
  EXPECT_EQ(Hash<int64_t>(-1), 0u);
  EXPECT_EQ(Hash<uint64_t>(0xFFFFFFFF00000000ull), 0xFFFFFFFFu);
  EXPECT_EQ(Hash(1.0f), 0x3F800000u);
  EXPECT_EQ(Hash(0.0f), 0u);
  // Floats hash by their bits, so the sign of zero changes the result.
  EXPECT_EQ(Hash(-0.0f), 0x80000000u);
  EXPECT_EQ(Hash(1.0), 0x3FF00000u);  // low half 0 XOR high half
  EXPECT_EQ(Hash(SmallKind::B), 200u);
  EXPECT_EQ(static_cast<int32_t>(Hash(WideKind::A)), -1);
  // A value record of primitive size reads as its fields, first lowest.
  EXPECT_EQ(Hash(Vector2Int{5, 5}), 0u);
  EXPECT_EQ(Hash(Vector2Int{1, 2}), 3u);
  EXPECT_EQ(Hash(GameItemHashName{77}), 77u);
}

TEST(PrimitiveHash, TextsHashByTheirUtf16Units) {
  EXPECT_EQ(Hash(std::optional<std::string>()), 0u);
  EXPECT_EQ(Hash(std::optional<std::string>("")), 0x2D2816FEu);
  EXPECT_EQ(Hash(std::string("")), 0x2D2816FEu);
  EXPECT_EQ(Hash(std::string("abc")), 0xECE432AAu);
  EXPECT_EQ(Hash(std::string("ab")), 0x37ED7A47u);
  // The length is passed because the plain constructor would stop at the embedded zero character.
  EXPECT_EQ(Hash(std::string("a\0b", 3)), 0x8721AF3Fu);
}

TEST(PrimitiveHash, WhichTypesArePrimitive) {
  static_assert(PrimitiveHashCodeProvider::IsPrimitive<std::string>());
  static_assert(PrimitiveHashCodeProvider::IsPrimitive<std::optional<std::string>>());
  static_assert(PrimitiveHashCodeProvider::IsPrimitive<SmallKind>());
  static_assert(PrimitiveHashCodeProvider::IsPrimitive<int32_t>());
  static_assert(PrimitiveHashCodeProvider::IsPrimitive<float>());
  // Hash accepts both records, yet neither counts as primitive: being hashable by size is not the
  // test.
  static_assert(!PrimitiveHashCodeProvider::IsPrimitive<GameItemHashName>());
  static_assert(!PrimitiveHashCodeProvider::IsPrimitive<Vector2Int>());
  static_assert(!PrimitiveHashCodeProvider::IsPrimitive<std::optional<int32_t>>());
  static_assert(!PrimitiveHashCodeProvider::IsPrimitive<List<int32_t>>());
  static_assert(!PrimitiveHashCodeProvider::IsPrimitive<Dictionary<int32_t, int32_t>>());
}

TEST(PrimitiveHash, EqualityIsIndependentOfTheHash) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(PrimitiveHashCodeProvider::DefaultEquals(0.0f, -0.0f));
  EXPECT_TRUE(PrimitiveHashCodeProvider::DefaultEquals(nan, -nan));
  // The two NaNs compare equal above but differ in their sign bit, so equal floats do not
  // guarantee equal hashes.
  EXPECT_NE(Hash(nan), Hash(-nan));
  EXPECT_FALSE(PrimitiveHashCodeProvider::DefaultEquals(1.0f, nan));
  EXPECT_TRUE(PrimitiveHashCodeProvider::DefaultEquals(std::optional<std::string>(), std::optional<std::string>()));
  EXPECT_FALSE(PrimitiveHashCodeProvider::DefaultEquals(std::optional<std::string>(), std::optional<std::string>("")));
  EXPECT_FALSE(PrimitiveHashCodeProvider::DefaultEquals(std::string("Abc"), std::string("abc")));
}

TEST(Hashes, OrderFoldAndSort) {
  using comparers::Hashes;
  EXPECT_EQ((Hashes{1, 0}.GetHashCode()), 0x0A0086E3u);
  EXPECT_EQ((Hashes{0, 7}.GetHashCode()), 7u);
  // Keys compare as signed numbers; read as unsigned, -1 would sort last.
  EXPECT_LT((Hashes{-1, 5}.CompareTo(Hashes{1, 0})), 0);
  EXPECT_GT((Hashes{1, 1}.CompareTo(Hashes{1, -1})), 0);
  EXPECT_EQ((Hashes{4, 4}.CompareTo(Hashes{4, 4})), 0);

  // Takes the vector by value, so the in-place sort works on a copy, and returns plain pairs that
  // gtest can compare and print.
  auto sorted = [](std::vector<Hashes> v) {
    comparers::QuickSort(std::span<Hashes>(v));
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& h : v) out.emplace_back(h.Key, h.Value);
    return out;
  };
  using P = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(sorted({}), P{});
  EXPECT_EQ(sorted({{3, 3}}), (P{{3, 3}}));
  // The two entries with key 5 are ordered by their values, 0 before 1.
  EXPECT_EQ(sorted({{5, 1}, {-3, 9}, {5, 0}}), (P{{-3, 9}, {5, 0}, {5, 1}}));
  EXPECT_EQ(sorted({{1, 0}, {2, 0}, {3, 0}}), (P{{1, 0}, {2, 0}, {3, 0}}));
}

}  // namespace cairn::hashing_test
