/*
 * Pins the JSON text of single values in both directions: ids, maps, strings, numbers, records and
 * polymorphic members, and the errors for input that does not fit. Values go through ToJson and
 * FromJson, or straight into a JsonTextWriter where depth and the bulk writing of integers matter.
 * Expected text comes from literals, from std::to_chars or from item-by-item writing. Round trips
 * compare bits or rewritten text, since comparing values cannot tell every float apart. The
 * closing tests feed oversized and deeply nested input, which must end in a JsonFormatError
 * instead of unbounded text, memory or recursion.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "serialization/json/json_value_reader.h"
#include "serialization/json/json_value_writer.h"
#include "test_records.h"

namespace cairn::json {
namespace {

using namespace cairn::jsontest;

// An id as a value is an object, but a property name has to be a string, so as a key it is its
// decimal number, sign included.
TEST(JsonValueFormat, IdsAreObjectsAndIdKeyedMapsUseDecimalIds) {
  EXPECT_EQ(ToJson(GameItemHashName(42)), R"({"Value":42})");
  Dictionary<WithIdItemHashName, bool> flags;
  flags.Add(WithIdItemHashName(5), true);
  flags.Add(WithIdItemHashName(-3), false);
  EXPECT_EQ(ToJson(flags), R"({"5":true,"-3":false})");
  Dictionary<GameItemHashName, int32_t> counts;
  counts.Add(GameItemHashName(7), 1);
  EXPECT_EQ(ToJson(counts), R"({"7":1})");
}


TEST(JsonValueFormat, IdKeyTable) {
  {
    // The name "none" stands for id 0, a decimal name for that number, and another name such as
    // "sword" for its StringHash.
    const auto map = FromJson<Dictionary<GameItemHashName, int32_t>>(R"({"none":1,"12":2,"sword":3})");
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map.At(GameItemHashName(0)), 1);
    EXPECT_EQ(map.At(GameItemHashName(12)), 2);
    EXPECT_EQ(map.At(GameItemHashName(StringHash(std::string_view("sword")))), 3);
  }
  // Two names giving one id fail the read, for both map kinds.
  for (const char* text : {R"({"1":1,"01":2})", R"({"0":1,"none":2})", R"({"7":1," 7":2})", R"({"":1,"none":2})"}) {
    // In each pair both names give one id: 1 for "01", 0 for "none" and the empty name, 7 for " 7"
    // with its blank. Keeping either value would lose the other unnoticed.
    SCOPED_TRACE(text);
    try {
      (void)FromJson<Dictionary<WithIdItemHashName, int32_t>>(text);
      ADD_FAILURE() << "read succeeded";
    } catch (const JsonFormatError& e) {
      EXPECT_NE(std::string(e.what()).find("which an earlier property name gives too"), std::string::npos) << e.what();
    }
    // The parentheses around the call keep the comma of the template arguments from splitting the
    // macro's arguments.
    EXPECT_THROW((void)(FromJson<SortedMap<WithIdItemHashName, int32_t>>(text)), JsonFormatError);
  }
}

TEST(JsonValueFormat, StringEscapesFollowTheOriginalWriter) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"q\"b\\s/", R"("q\"b\\s/")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
      {"\xC2\x85|\xE2\x80\xA8|\xE2\x80\xA9", R"("\u0085|\u2028|\u2029")"},
      {"bad\xFF|\xC3|\xED\xA0\x80", "\"bad\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(ToJson(c.in), c.out);
    // Everything but the repaired bytes reads back unchanged.
    if (c.in.find('\xFF') == std::string::npos) {
      EXPECT_EQ(FromJson<List<std::string>>("[" + ToJson(c.in) + "]")[0], c.in);
    }
  }
}

TEST(JsonValueFormat, NumbersTakeTheirShortestRoundTripForm) {
  struct Case {
    double d;
    const char* text;
  };
  // Each text has the fewest digits that read back as the same double. 1.0 keeps its ".0", so it
  // still looks like a floating-point value, and negative zero keeps its sign.
  const Case doubles[] = {{1.0, "1.0"},     {0.1, "0.1"},   {-0.0, "-0.0"}, {1e20, "1e+20"},
                          {123.456, "123.456"}, {5e-324, "5e-324"}, {1.7976931348623157e308, "1.7976931348623157e+308"}};
  for (const auto& c : doubles) EXPECT_EQ(ToJson(c.d), c.text);
  // The float is formatted as a float; widened to double first, it would read 0.10000000149011612.
  EXPECT_EQ(ToJson(0.1f), "0.1");
  EXPECT_EQ(ToJson(16777216.0f), "16777216.0");
  EXPECT_EQ(ToJson(std::nan("")), R"("NaN")");
  EXPECT_EQ(ToJson(-INFINITY), R"("-Infinity")");
  EXPECT_EQ(ToJson(int64_t{INT64_MIN}), "-9223372036854775808");
  EXPECT_EQ(ToJson(uint64_t{UINT64_MAX}), "18446744073709551615");
  EXPECT_EQ(ToJson(Color::Blue), "7");
  EXPECT_EQ(ToJson(u'\u00e9'), "\"\xC3\xA9\"");
}

TEST(JsonValueFormat, IntegersAtEveryDigitCountBoundaryAreTheirDecimalText) {
  const auto decimal = [](auto v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  };
  // power runs from 1 to 10^19, the largest power of ten a uint64 holds; the multiplication after
  // the last round wraps, but the loop ends before that value is used. At 100 the values tried are
  // 99, 100 and 101.
  uint64_t power = 1;
  for (int digits = 1; digits <= 20; ++digits, power *= 10) {
    for (const uint64_t u : {power - 1, power, power + 1}) {
      EXPECT_EQ(ToJson(u), decimal(u));
      // Past INT64_MAX the cast wraps: 10^19 becomes -8446744073709551616. None of these values is
      // INT64_MIN, so the negation below cannot overflow.
      const auto i = static_cast<int64_t>(u);
      EXPECT_EQ(ToJson(i), decimal(i));
      EXPECT_EQ(ToJson(0 - i), decimal(0 - i));
    }
  }
  std::mt19937_64 random(7);
  for (int k = 0; k < 2000; ++k) {
    const uint64_t u = random() >> (random() % 64);  // every length, inner zeros included
    EXPECT_EQ(ToJson(u), decimal(u));
  }
  EXPECT_EQ(ToJson(int64_t{INT64_MAX}), "9223372036854775807");
  EXPECT_EQ(ToJson(int32_t{-7}), "-7");
}

TEST(JsonValueFormat, DeepAndLongTextsKeepTheirLayout) {
  // Deeper than the indentation fragment and longer than the writer's first room.
  constexpr int kDepth = 80;
  std::string text = "prefix";
  {
    JsonTextWriter w(text, JsonFormatting::Indented);
    for (int level = 0; level < kDepth; ++level) w.BeginArray();
    w.String(std::string(1000, '\x01'));
    for (int level = 0; level < kDepth; ++level) w.EndArray();
  }
  std::string expected = "prefix";
  // An opening bracket is followed by a line break and one tab more than its own level; a closing
  // bracket stands at its own level, so the two loops run in opposite directions.
  for (int level = 0; level < kDepth; ++level) expected += "[\n" + std::string(static_cast<size_t>(level) + 1, '\t');
  std::string escaped;
  for (int k = 0; k < 1000; ++k) escaped += "\\u0001";
  expected += '"' + escaped + '"';
  for (int level = kDepth - 1; level >= 0; --level) expected += "\n" + std::string(static_cast<size_t>(level), '\t') + "]";
  EXPECT_EQ(text, expected);
}

// A list of integers is written in one pass: its text is the one item-wise writing gives, at
// every depth (within the indentation fragment and beyond it), in both formattings, for every
// integer type, empty, single, and longer than the room given at once.
template <class I>
void ExpectIntegerArraysWriteAsItems() {
  std::mt19937_64 random(11);
  for (const JsonFormatting formatting : {JsonFormatting::None, JsonFormatting::Indented}) {
    for (const int depth : {0, 1, 3, 29, 30, 40}) {
      for (const size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{257}, size_t{600}}) {
        std::vector<I> items(count);
        for (size_t k = 0; k < count; ++k) items[k] = static_cast<I>(random() >> (random() % 64));
        // The extremes are set by hand, since random values would hardly hit them in the wide
        // types; for a signed type the smallest also has the longest text.
        if (count > 1) items[1] = std::numeric_limits<I>::min();
        if (count > 2) items[2] = std::numeric_limits<I>::max();
        std::string expected;
        std::string text;
        {
          JsonTextWriter w(expected, formatting);
          for (int level = 0; level < depth; ++level) w.BeginArray();
          w.BeginArray();
          for (const I item : items) {
            if constexpr (std::is_signed_v<I>) w.Int(item);
            else w.UInt(item);
          }
          w.EndArray();
          // A value after the array shows that the writer's state agrees too, such as the comma it
          // owes. At depth 0 this is a second value at top level; what counts is that both texts
          // agree.
          w.Int(5);
          for (int level = 0; level < depth; ++level) w.EndArray();
        }
        {
          JsonTextWriter w(text, formatting);
          for (int level = 0; level < depth; ++level) w.BeginArray();
          w.IntegerArray(items.data(), items.size());
          w.Int(5);
          for (int level = 0; level < depth; ++level) w.EndArray();
        }
        EXPECT_EQ(text, expected) << sizeof(I) << " " << depth << " " << count;
      }
    }
  }
}

TEST(JsonValueFormat, IntegerListsWriteAsTheirItems) {
  ExpectIntegerArraysWriteAsItems<int8_t>();
  ExpectIntegerArraysWriteAsItems<uint8_t>();
  ExpectIntegerArraysWriteAsItems<int16_t>();
  ExpectIntegerArraysWriteAsItems<uint16_t>();
  ExpectIntegerArraysWriteAsItems<int32_t>();
  ExpectIntegerArraysWriteAsItems<uint32_t>();
  ExpectIntegerArraysWriteAsItems<int64_t>();
  ExpectIntegerArraysWriteAsItems<uint64_t>();
  // Ties the result to literal text, as the comparison above shows only that two ways of writing
  // agree.
  EXPECT_EQ(ToJson(List<int32_t>{1, -2, 3}, JsonFormatting::Indented), "[\n\t1,\n\t-2,\n\t3\n]");
}

// Every bit pattern comes back, NaNs with their sign and payload too: a save and a load must
// never change a state's hash. 0/0 on this machine is a NaN with the sign bit set.
TEST(JsonValueFormat, FloatsAndDoublesRoundTripBitExactly) {
  // Goes from bits to text and back to bits. Comparing the values would not do: a NaN is unequal
  // to itself, and -0.0 equals 0.0.
  const auto doubleBack = [](uint64_t bits) {
    return std::bit_cast<uint64_t>(FromJson<List<double>>("[" + ToJson(std::bit_cast<double>(bits)) + "]")[0]);
  };
  const auto floatBack = [](uint32_t bits) {
    return std::bit_cast<uint32_t>(FromJson<List<float>>("[" + ToJson(std::bit_cast<float>(bits)) + "]")[0]);
  };
  std::mt19937_64 rng(12345);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = rng();
    // A quarter of them NaNs of every sign and payload.
    if (i % 4 == 0) bits |= 0x7FF0'0000'0000'0001ull;
    ASSERT_EQ(doubleBack(bits), bits) << ToJson(std::bit_cast<double>(bits));
    auto low = static_cast<uint32_t>(bits);
    // With the whole exponent set and at least one mantissa bit, the value is a NaN whatever the
    // other bits are; without the low 1 it could be an infinity.
    if (i % 4 == 0) low |= 0x7F80'0001u;
    ASSERT_EQ(floatBack(low), low) << ToJson(std::bit_cast<float>(low));
  }
  for (const uint32_t bits : {0x7FC0'0000u, 0xFFC0'0000u, 0x7F80'0001u, 0xFFFF'FFFFu, 0x0000'0001u, 0x8000'0000u,
                              0x7F7F'FFFFu, 0xFF80'0000u}) {
    EXPECT_EQ(floatBack(bits), bits) << ToJson(std::bit_cast<float>(bits));
  }
  // volatile keeps the division at run time, so the NaN tested is the one the processor makes.
  volatile float zero = 0.0f;
  const float machineNaN = zero / zero;
  EXPECT_EQ(floatBack(std::bit_cast<uint32_t>(machineNaN)), std::bit_cast<uint32_t>(machineNaN));

  // The NaN a save has always held keeps its text, and older saves' "NaN" reads as that NaN.
  EXPECT_EQ(ToJson(std::numeric_limits<float>::quiet_NaN()), R"("NaN")");
  EXPECT_EQ(ToJson(std::numeric_limits<double>::quiet_NaN()), R"("NaN")");
  EXPECT_EQ(std::bit_cast<uint32_t>(FromJson<List<float>>(R"(["NaN"])")[0]), 0x7FC0'0000u);
  EXPECT_EQ(std::bit_cast<uint64_t>(FromJson<List<double>>(R"(["NaN"])")[0]), 0x7FF8'0000'0000'0000ull);
  EXPECT_EQ(FromJson<List<double>>(R"(["-Infinity", 3])"), (List<double>{-INFINITY, 3.0}));
}

TEST(JsonValueFormat, WholeRecordRoundTripsAndSkipsUnkeyedMembers) {
  const Sample original = MakeSample();
  const std::string text = ToJson(original);
  EXPECT_EQ(text.find("Unkeyed"), std::string::npos);
  EXPECT_NE(text.find(R"("Item":{"Value":42})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("Flags":{"5":true,"-3":false})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("Figure":{"$type":"CommonModules.Circle, GameCode","Radius":2.5,"Id":1})"), std::string::npos)
      << text;
  // As a property name a colour is written by name where it has one and by number otherwise, while
  // as a value it is a number.
  EXPECT_NE(text.find(R"("ByColor":{"Green":1,"99":2})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("Blob":"AP8QIA==")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("Figures":[{"$type":"CommonModules.Square, GameCode","Side":3,"Id":2},null])"),
            std::string::npos)
      << text;

  const Sample back = FromJson<Sample>(text);
  EXPECT_EQ(ToJson(back), text);
  EXPECT_EQ(back.Unkeyed, 5);
  EXPECT_EQ(back.Item.Value, 42);
  EXPECT_EQ(back.Name, original.Name);
  EXPECT_EQ(back.Blob, original.Blob);
  EXPECT_EQ(back.Points, original.Points);
  ASSERT_TRUE(back.Figure.As<Circle>());
  EXPECT_EQ(back.Figure.As<Circle>()->Radius, 2.5);
  EXPECT_EQ(back.Plain.AfterReadCalls, 1);
  ASSERT_TRUE(back.MaybeList.has_value());
  EXPECT_TRUE(back.MaybeList->empty());
  // Insertion order of dictionaries is kept through the text.
  std::string order;
  for (const auto& e : back.Named) order += e.Key;
  EXPECT_EQ(order, "ba");
}

TEST(JsonValueFormat, IndentedTextLaysOutOneItemPerLine) {
  Sample s;
  s.Points = {{1, 2}};
  s.MaybeList = List<int64_t>{};
  std::string text = ToJson(s, JsonFormatting::Indented);
  // One tab a level: the narrowest indentation that still reads.
  const std::string head = "{\n\t\"Item\": {\n\t\t\"Value\": 0\n\t},\n\t\"Count\": 0,";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("\t\"Points\": [\n\t\t{\n\t\t\t\"X\": 1.0,\n\t\t\t\"Y\": 2.0\n\t\t}\n\t],\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\t\"Flags\": {},\n"), std::string::npos);
  EXPECT_NE(text.find("\t\"MaybeList\": []\n}"), std::string::npos);
  EXPECT_EQ(ToJson(FromJson<Sample>(text), JsonFormatting::Indented), text);
}

TEST(JsonValueFormat, ReaderAcceptsTheWritersShapesInAnyOrder) {
  // The reader takes more than the writer gives: a qualified "$type" on the record itself, an enum
  // by name, 2 for a double, and members in another order. In Figure the leading "$type" picks the
  // kind and the second one is passed over, so it need not name a type.
  const auto s = FromJson<Sample>(R"({
    "$type": "CommonModules.Sample, GameCode, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
    "Tint": "Green", "D": 2,
    "Count": 4, "Figure": {"$type": "CommonModules.Square, GameCode", "Side": 9, "$type": "ignored"}, "MaybeInner": null, "Letter": "\u00e9"})");
  EXPECT_EQ(s.Count, 4);
  EXPECT_EQ(s.Tint, Color::Green);
  EXPECT_EQ(s.D, 2.0);
  EXPECT_EQ(s.Letter, u'\u00e9');
  EXPECT_FALSE(s.MaybeInner.has_value());
  ASSERT_TRUE(s.Figure.As<Square>());
  EXPECT_EQ(s.Figure.As<Square>()->Side, 9);
  EXPECT_EQ(FromJson<Sample>(R"({"Figure": null})").Figure.HasValue(), false);
}

TEST(JsonValueFormat, BadInputNamesWhatAndWhere) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A message names the fault and, through the path in brackets, its place: .Nested["1"]["5"].A is
  // member A under key 5 of the map under key 1. The range cases lie just outside their type, as
  // 2147483648 is one above the largest int32. A float's NaN string has to carry eight hex digits
  // that are a NaN's bits, so seven digits or a plus sign fail. Member names must be spelled
  // exactly and given once, and map keys count as repeated when their values are equal, as "1" and
  // "01".
  const Case cases[] = {
      {R"({"Count": "3"})", "expected an integer, found a string (at .Count)"},
      {R"({"Count": 1.5})", "expected an integer, found 1.5 (at .Count)"},
      {R"({"Count": 2147483648})", "the number 2147483648 is out of range for int32 (at .Count)"},
      {R"({"Small": -1})", "the number -1 is out of range for uint8 (at .Small)"},
      {R"({"UBig": -1})", "out of range for uint64 (at .UBig)"},
      {R"({"Big": 9223372036854775808})", "out of range for int64 (at .Big)"},
      {R"({"Plain": null})", "expected an object, found null (at .Plain)"},
      {R"({"Points": [{"X": 1}, {"X": true}]})", "expected a number, found a boolean (at .Points[1].X)"},
      {R"({"Points": [{"X": "NaN:7f800000"}]})", "holds no NaN's bits"},  // the bits of infinity
      {R"({"Points": [{"X": "NaN:+fc00001"}]})", "holds no NaN's bits"},
      {R"({"Points": [{"X": "NaN:7fc0000"}]})", "holds no NaN's bits"},
      {R"({"Nested": {"1": {"5": {"A": []}}}})", "expected an integer, found an array (at .Nested[\"1\"][\"5\"].A)"},
      {R"({"Figure": {"Id": 1}})", "a value of CommonModules.Shape needs a leading \"$type\" (at .Figure)"},
      {R"({"Figure": {"$type": "CommonModules.Triangle, GameCode"}})", "names no kind of CommonModules.Shape"},
      {R"({"Figure": {"$type": "CommonModules.Circle, CAIRNMODULES"}})", "names no kind of CommonModules.Shape"},
      {R"({"Figure": {"$type": "CommonModules.Circle"}})", "names no kind of CommonModules.Shape"},
      {R"({"Figures": [{"$type": "CommonModules.Circle, GameCode", "Radius": "x"}]})",
       "expected a number, found the string \"x\" (at .Figures[0]<CommonModules.Circle>.Radius)"},
      {R"({"$type": "CommonModules.Inner, GameCode"})", "does not name CommonModules.Sample, GameCode"},
      {R"({"Tint": "Purple"})", "\"Purple\" is no value of CommonModules.Color (at .Tint)"},
      {R"({"Letter": "ab"})", "expected a string of one character"},
      {R"({"Blob": "AP8"})", "not base64 (at .Blob)"},
      {R"({"Named": {"a": 1}, "Counts": {"x": "y"}})", "expected an integer, found a string (at .Counts[\"x\"])"},
      {R"({"ByColor": {"Pink": 1}})", "property name \"Pink\" is not an integer"},
      {R"({"Count": 1,})", "malformed JSON"},
      {R"({"Count": 1} x)", "malformed JSON"},
      {R"({"Named": {"a": 1,, "b": 2}})", "malformed JSON"},
      {R"({"Flag": tru})", "malformed JSON"},
      // Mended: unknown names, and names in other letter case, were skipped, so one damaged
      // name read as a default value.
      {R"({"Unknown": {"deep": [1]}})", "\"Unknown\" is no member of CommonModules.Sample"},
      {R"({"count": 3})", "\"count\" is no member of CommonModules.Sample"},
      {R"({"Plain": {"A": 1, "b": 2}})", "\"b\" is no member of CommonModules.Inner (at .Plain)"},
      // Mended: a repeated member or property name was read again, the last one staying; the
      // writer writes each once, so the other is damage and would be lost at the next save.
      {R"({"Count": 1, "Tint": "Red", "Count": 2})", "\"Count\" appears twice in CommonModules.Sample"},
      {R"({"Plain": {"A": 1, "A": 1}})", "\"A\" appears twice in CommonModules.Inner (at .Plain)"},
      {R"({"Named": {"a": 1, "b": 2, "a": 3}})", "property name \"a\" appears twice"},
      {R"({"Nested": {"1": {}, "01": {}}})", "property name \"01\" gives the key 1, which an earlier"},
      {R"({"Figure": {"$type": "CommonModules.Square, GameCode", "side": 9}})", "\"side\" is no member of CommonModules.Square"},
      {R"([1])", "expected an object, found an array"},
      {"", "malformed JSON"},
      {R"({"Name": "\ud800"})", "malformed JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)FromJson<Sample>(c.text);
      ADD_FAILURE() << "read succeeded";
    } catch (const JsonFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Mended: a hostile value went whole into the error (a 100 MB type name made a 100 MB line). It is
// quoted short, with its size.
TEST(JsonValueFormat, AHostileValueIsQuotedShortInTheError) {
  const std::string huge(1'000'000, 'Q');
  // One oversized value for each of five places a message quotes from: a type name, a member name,
  // a map key, a string where a number belongs, and a number.
  const std::string cases[] = {
      R"({"Figure": {"$type": ")" + huge + R"("}})",
      R"({")" + huge + R"(": 1})",
      R"({"Named": {")" + huge + R"(": "x"}})",
      R"({"Points": [{"X": ")" + huge + R"("}]})",
      R"({"Count": 1)" + std::string(1'000'000, '0') + "}",
  };
  for (const std::string& text : cases) {
    try {
      (void)FromJson<Sample>(text);
      ADD_FAILURE() << "read succeeded";
    } catch (const JsonFormatError& e) {
      const std::string what = e.what();
      EXPECT_LT(what.size(), 600u) << what.substr(0, 600);
      EXPECT_NE(what.find("..."), std::string::npos) << what.substr(0, 600);
      // The prefix fits both sizes that occur: 1000000 for the strings and 1000001 for the number,
      // a 1 with a million zeros.
      EXPECT_NE(what.find(" (100000"), std::string::npos) << what.substr(0, 600);
    }
  }
}

// A record far larger than the "{}" that stands for it.
struct Wide {
  // Five strings in memory stand against the three characters a "{}," takes in the text.
  std::string A, B, C, D, E;
  CAIRN_RECORD(Wide, "Tests.JsonWide", Class, (0, A), (1, B), (2, C), (3, D), (4, E));
};

// Mended: a text of empty objects made fifty times its size in records.
TEST(JsonValueFormat, WhatAReadMakesIsBoundedByTheTextsSize) {
  // For n of at least 1 the text has 3n + 1 characters: 3 gives [{},{},{}], which is 10.
  auto empties = [](size_t n) {
    std::string text = "[";
    for (size_t i = 0; i < n; ++i) text += i == 0 ? "{}" : ",{}";
    return text + "]";
  };
  try {
    (void)FromJson<List<Wide>>(empties(300'000));
    ADD_FAILURE() << "read succeeded";
  } catch (const JsonFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("more than its size allows"), std::string::npos) << e.what();
  }
  // The same ratio of records to text passes at this size, 15,001 characters, so the bound leaves
  // small texts some room.
  EXPECT_EQ(FromJson<List<Wide>>(empties(5'000)).size(), 5'000u);
}

TEST(JsonValueFormat, DeepNestingIsRefusedNotRecursedInto) {

  std::string tree;
  // Each round opens an object and an array, so this tree nests 10,000 levels and has to be
  // refused before the recursion uses up the stack.
  for (int i = 0; i < 5000; ++i) tree += R"({"Children": [)";
  for (int i = 0; i < 5000; ++i) tree += "]}";
  try {
    (void)FromJson<Tree>(tree);
    ADD_FAILURE() << "read succeeded";
  } catch (const JsonFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("nests deeper than 256 levels"), std::string::npos);
  }
  std::string shallow;
  // These 100 rounds nest 200 levels, still under the limit of 256.
  for (int i = 0; i < 100; ++i) shallow += R"({"Children": [)";
  for (int i = 0; i < 100; ++i) shallow += "]}";
  EXPECT_NO_THROW((void)FromJson<Tree>(shallow));
}

}  // namespace
}  // namespace cairn::json
