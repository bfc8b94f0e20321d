/*
 * Checks what the record, enum and union macros declare, and what the templates reading those
 * declarations make of it. A small family of types, one base with two derived cases, is declared
 * once and shared by the tests. Its keys have gaps on purpose visible in the expected values: a
 * record's array length depends on its highest key, and a union key without a case must be
 * reported as missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/enum.h"
#include "core/records/poly.h"
#include "core/records/record.h"
#include "core/records/type_name.h"

namespace cairn::records_test {

enum class Colour : int32_t { Red = 0, Green = 5 };
CAIRN_ENUM(Colour, "CommonModules.Colour", Red, Green)

struct Vector2Int {
  int32_t X = 0;
  int32_t Y = 0;
  CAIRN_RECORD(Vector2Int, "CommonModules.Vector2Int", Struct, (0, X), (1, Y))
};

struct BaseState {
  int64_t Created = 0;
  std::string Note;
  virtual ~BaseState() = default;
  // Leaves keys 1 and 2 free. A derived record shares this key space, and DerivedState puts Values
  // at 1.
  CAIRN_RECORD(BaseState, "CommonModules.BaseState", Class, (0, Created), (3, Note))
};

struct DerivedState : BaseState {
  List<int32_t> Values;
  Nullable<Vector2Int> Where;
  int32_t Cache = 0;  // not keyed: takes part in no format
  CAIRN_RECORD_DERIVED(DerivedState, BaseState, "CommonModules.DerivedState", Class, (1, Values), (5, Where))
};

// Adds no members, so its fields and array length come from BaseState alone: highest key 3, length
// 4.
struct OtherCase : BaseState {
  CAIRN_RECORD_DERIVED(OtherCase, BaseState, "CommonModules.OtherCase", Class)
};

// Key 1 belongs to no case, which the last test uses for its failed lookup.
CAIRN_UNION(BaseState, (0, DerivedState), (2, OtherCase))

template <class T>
std::vector<std::string> NamesInHashOrder() {
  std::vector<std::string> out;
  ForEachField<T>([&](const auto& f) { out.emplace_back(f.Name); });
  return out;
}
template <class T>
std::vector<int> KeysInKeyOrder() {
  std::vector<int> out;
  ForEachFieldByKey<T>([&](const auto& f) { out.push_back(f.Key); });
  return out;
}

TEST(RecordDeclaration, DerivedMembersComeFirstInHashOrderAndKeysOrderTheBinaryForm) {
  // Hash order takes the derived record's own fields first and then the base's, each group as
  // declared. Key order mixes the two groups: Created 0, Values 1, Note 3, Where 5.
  EXPECT_EQ(NamesInHashOrder<DerivedState>(), (std::vector<std::string>{"Values", "Where", "Created", "Note"}));
  EXPECT_EQ(KeysInKeyOrder<DerivedState>(), (std::vector<int>{0, 1, 3, 5}));
  // The highest key plus one, not the number of fields: four fields reach key 5, so slots 2 and 4
  // count without having a member.
  EXPECT_EQ(RecordInfo<DerivedState>::ArrayLength, 6);
  EXPECT_EQ(RecordInfo<OtherCase>::ArrayLength, 4);  // only the base's members
  EXPECT_EQ(RecordInfo<Vector2Int>::Kind, RecordKind::Struct);
  static_assert(Record<DerivedState> && Record<BaseState> && !Record<int>);
}

TEST(RecordDeclaration, FieldsReadAndWriteTheMembers) {
  DerivedState s;
  s.Created = 7;
  ForEachField<DerivedState>([&](const auto& f) {
    using M = typename std::decay_t<decltype(f)>::MemberType;
    // The lambda is instantiated for each field type, so the test must be if constexpr; push_back
    // would not compile for an int64_t member.
    if constexpr (std::is_same_v<M, List<int32_t>>) f.Get(s).push_back(3);
  });
  EXPECT_EQ(s.Values, std::vector<int32_t>{3});
  int64_t created = 0;
  ForEachField<DerivedState>([&](const auto& f) {
    if constexpr (std::is_same_v<typename std::decay_t<decltype(f)>::MemberType, int64_t>) created = f.Get(s);
  });
  EXPECT_EQ(created, 7);
}

TEST(RecordDeclaration, TypeNamesFollowTheOriginalNaming) {
  struct Case {
    std::string_view got;
    std::string_view want;
  };
  const Case cases[] = {
      {TypeName<int32_t>(), "System.Int32"},
      {TypeName<uint8_t>(), "System.Byte"},
      {TypeName<int8_t>(), "System.SByte"},
      {TypeName<char16_t>(), "System.Char"},
      {TypeName<std::string>(), "System.String"},
      {TypeName<Vector2Int>(), "CommonModules.Vector2Int"},
      {TypeName<Colour>(), "CommonModules.Colour"},
      {TypeName<List<KeyValuePair<int32_t, int64_t>>>(),
       "System.Collections.Generic.List`1System.Collections.Generic.KeyValuePair`2System.Int32System.Int64"},
      {TypeName<Nullable<int32_t>>(), "System.Nullable`1System.Int32"},
      {TypeName<Nullable<BaseState>>(), "CommonModules.BaseState"},
      {TypeName<Nullable<List<int32_t>>>(), "System.Collections.Generic.List`1System.Int32"},
      {TypeName<Poly<BaseState>>(), "CommonModules.BaseState"},
  };
  // Nullable adds its own prefix for int32_t but not for the class record or the list, which keep
  // their plain names. Generic arguments are appended directly, without separators.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(RecordDeclaration, EnumsResolveByNameAndValue) {
  EXPECT_EQ(EnumFromName<Colour>("Green"), Colour::Green);
  // Names match case-sensitively.
  EXPECT_EQ(EnumFromName<Colour>("green"), std::nullopt);
  EXPECT_EQ(EnumName(Colour::Red), "Red");
  // The cast itself is valid C++, but 9 is not a declared value, so there is no name to return.
  EXPECT_EQ(EnumName(static_cast<Colour>(9)), std::nullopt);
}

TEST(RecordDeclaration, PolyCopiesDeeplyAndVisitsItsExactCase) {
  DerivedState d;
  d.Values = {1, 2};
  Poly<BaseState> a = d;
  Poly<BaseState> b = a;
  // b was copied from a before this push, so only b grows to three values while a keeps two.
  b.As<DerivedState>()->Values.push_back(3);
  EXPECT_EQ(a.As<DerivedState>()->Values.size(), 2u);
  EXPECT_EQ(b.As<DerivedState>()->Values.size(), 3u);

  int key = -1;
  // The first argument carries the case's key in its type, so it is read through decltype(c) and
  // needs no object of its own.
  EXPECT_TRUE(VisitUnionCase<BaseState>(*b, [&](auto c, const auto&) { key = decltype(c)::Key; }));
  EXPECT_EQ(key, 0);
  Poly<BaseState> other = OtherCase{};
  EXPECT_TRUE(VisitUnionCase<BaseState>(*other, [&](auto c, const auto&) { key = decltype(c)::Key; }));
  EXPECT_EQ(key, 2);
  Poly<BaseState> base = BaseState{};  // the abstract-in-spirit base itself is no case
  EXPECT_FALSE(VisitUnionCase<BaseState>(*base, [](auto, const auto&) {}));
  // Copying has to find the exact case of the held object. A plain BaseState matches none, so the
  // copy throws instead of slicing or losing data.
  EXPECT_THROW(Poly<BaseState>{base}, std::logic_error);
  // Finds a case by key without an object, as a reader would need before it has built one.
  EXPECT_TRUE(VisitUnionKey<BaseState>(2, [&](auto c) { key = decltype(c)::Key; }));
  EXPECT_FALSE(VisitUnionKey<BaseState>(1, [](auto) {}));
}

}  // namespace cairn::records_test
