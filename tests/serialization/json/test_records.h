/*
 * Builds the data the JSON format tests work on: a family of record types and one fully filled
 * value of them. Sample gathers scalars, text, bytes, nullables, lists, dictionaries and
 * polymorphic members, with Inner, Point and the Shape family nested inside. The record macros
 * give a number to the members they list, and MakeSample fills Sample mostly with limits and
 * awkward values. Tree stands apart, for nesting.
 */
#pragma once
// Records covering every member shape of the JSON save, for the format tests.

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/hashed_id.h"
#include "core/records/enum.h"
#include "core/records/poly.h"
#include "core/records/record.h"
#include "core/records/value_types.h"

namespace cairn::jsontest {

enum class Color : int32_t { Red = 0, Green = 1, Blue = 7 };
CAIRN_ENUM(Color, "CommonModules.Color", Red, Green, Blue);

struct Inner {
  int32_t A = 0;
  Nullable<std::string> Note;
  int32_t AfterReadCalls = 0;  // not listed
  void CairnOnAfterDeserialize() { ++AfterReadCalls; }
  // AfterReadCalls is left out, so a record on which the hook has run still equals one built by
  // hand.
  bool operator==(const Inner& o) const { return A == o.A && Note == o.Note; }
  CAIRN_RECORD(Inner, "CommonModules.Inner", Class, (0, A), (1, Note));
};

struct Point {
  float X = 0;
  float Y = 0;
  bool operator==(const Point&) const = default;
  CAIRN_RECORD(Point, "SharedLogic.Core.Point", Struct, (0, X), (1, Y));
};

struct Shape {
  virtual ~Shape() = default;
  int32_t Id = 0;
  CAIRN_RECORD(Shape, "CommonModules.Shape", Class, (0, Id));
};
struct Circle : Shape {
  double Radius = 0;
  // Numbering goes on at 1 because the base's Id already holds 0.
  CAIRN_RECORD_DERIVED(Circle, Shape, "CommonModules.Circle", Class, (1, Radius));
};
struct Square : Shape {
  int32_t Side = 0;
  CAIRN_RECORD_DERIVED(Square, Shape, "CommonModules.Square", Class, (1, Side));
};
// These numbers stand for the derived types and are separate from the member numbers above.
CAIRN_UNION(Shape, (0, Circle), (1, Square));

struct Sample {
  GameItemHashName Item;
  int32_t Count = 0;
  int64_t Big = 0;
  uint64_t UBig = 0;
  uint8_t Small = 0;
  bool Flag = false;
  double D = 0;
  float F = 0;
  std::string Name;
  char16_t Letter = u'a';
  Color Tint = Color::Red;
  Bytes Blob;
  Nullable<int32_t> MaybeNumber;
  Nullable<Inner> MaybeInner;
  Inner Plain;
  List<Point> Points;
  Dictionary<WithIdItemHashName, bool> Flags;
  SortedMap<GameItemHashName, int32_t> Counts;
  Dictionary<int32_t, Dictionary<GameItemHashName, Inner>> Nested;
  Dictionary<std::string, int32_t> Named;
  Dictionary<Color, int32_t> ByColor;
  Poly<Shape> Figure;
  List<Poly<Shape>> Figures;
  Nullable<List<int64_t>> MaybeList;
  int32_t Unkeyed = 5;  // not listed: never written

  CAIRN_RECORD(Sample, "CommonModules.Sample", Class, (0, Item), (1, Count), (2, Big), (3, UBig), (4, Small),
               (5, Flag), (6, D), (7, F), (8, Name), (9, Letter), (10, Tint), (11, Blob), (12, MaybeNumber),
               (13, MaybeInner), (14, Plain), (15, Points), (16, Flags), (17, Counts), (18, Nested), (19, Named),
               (20, ByColor), (21, Figure), (22, Figures), (23, MaybeList));
};

// A record that holds more of itself: its depth is the text's to choose.
struct Tree {
  List<Tree> Children;
  CAIRN_RECORD(Tree, "CommonModules.Tree", Class, (0, Children));
};

inline Sample MakeSample() {
  Sample s;
  s.Item = GameItemHashName(42);
  s.Count = -7;
  // This limit and the next need all 64 bits: as a double, UINT64_MAX would round up to 2^64.
  s.Big = INT64_MIN;
  s.UBig = UINT64_MAX;
  s.Small = 255;
  s.Flag = true;
  s.D = 0.1;
  // The largest finite float; the next step up is infinity.
  s.F = 3.4028235e38f;
  // Quote, backslash and tab need escaping in JSON; the bytes after them are UTF-8 for U+2028 and
  // for an accented e.
  s.Name = "quote\" slash\\ tab\t \xE2\x80\xA8 caf\xC3\xA9";
  s.Letter = u'\u00e9';
  s.Tint = Color::Blue;
  s.Blob = {std::byte{0}, std::byte{0xFF}, std::byte{0x10}, std::byte{0x20}};
  // A present zero, which must stay distinct from null.
  s.MaybeNumber = 0;
  s.MaybeInner = Inner{3, std::nullopt};
  s.Plain = Inner{4, std::string("note")};
  // 1e-45f rounds to the smallest positive subnormal float.
  s.Points = {{1.5f, -2.25f}, {0.1f, 1e-45f}};
  s.Flags.Add(WithIdItemHashName(5), true);
  s.Flags.Add(WithIdItemHashName(-3), false);
  s.Counts[GameItemHashName(9)] = 1;
  s.Counts[GameItemHashName(-9)] = 2;
  s.Nested[1].Add(GameItemHashName(77), Inner{1, std::string("x")});
  s.Named.Add("b", 1);
  s.Named.Add("a", 2);
  s.ByColor.Add(Color::Green, 1);
  // No enumerator has the value 99, yet the cast is valid because the underlying type is fixed as
  // int32_t.
  s.ByColor.Add(static_cast<Color>(99), 2);
  Circle c;
  c.Id = 1;
  c.Radius = 2.5;
  s.Figure = c;
  Square q;
  q.Id = 2;
  q.Side = 3;
  s.Figures.push_back(q);
  s.Figures.push_back(nullptr);
  // Present but empty, as opposed to null.
  s.MaybeList = List<int64_t>{};
  // Differs from the default 5, so a copy read from the save shows 5 if the member was left out.
  s.Unkeyed = 99;
  return s;
}

}  // namespace cairn::jsontest
