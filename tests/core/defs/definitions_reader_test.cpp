/*
 * Loads small JSON documents through the definitions reader and checks the records, maps and error
 * texts that come out. The sample record classes are registered in one catalogue, Load turns a
 * document into a store against it, and string helpers build a good record and then change one
 * member for the failing cases. Other tests call the reader's parserless paths directly and
 * compare what they accept with what the full parser gives. Member values are mostly texts that
 * hold JSON themselves, so an id is written with escaped quotes inside its own quotes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definition_registration.h"
#include "core/defs/definitions.h"
#include "core/defs/definitions_reader.h"
#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"
#include "core/hashing/string_hash.h"
#include "core/time/date_time.h"

namespace cairn::defs_reader_test {

// A nested record: read from plain JSON through its own constructor parameters.
struct TestIngredient {
  // An id text is stored as its string hash and a number as the id itself, so "wood" and -5 are
  // both valid here; 0 is the null id.
  GameItemHashName Item;
  int32_t Count = 0;
  CAIRN_DEFINITION(TestIngredient, "Tests.TestIngredient", (item, Item), (count, Count))
};

// Covers many kinds of member value in one record: nested records, maps, lists, ids, an enum,
// numbers and an absent-able value. Many of the failing cases below start from a good record of
// this class and spoil one member.
class TestRecipe : public WithIdItemDef {
 public:
  List<TestIngredient> Ingredients;
  std::map<std::string, int32_t> Weights;
  std::map<RarityType, int32_t> ByRarity;
  List<GameItemHashName> Tools;
  GameItemHashName Result;
  RarityType Tier = RarityType::norarity;
  float Time = 0;
  double Chance = 0;
  bool Hidden = false;
  // Takes null as absent. Title, a plain text field, refuses the same null with the error "absent
  // value".
  Nullable<int32_t> Limit;
  std::string Title;
  uint8_t Small = 0;
  // Same type as MaxLevel and written after it in the sample record, so a match by position would
  // swap the two without any conversion error.
  int32_t MinLevel = 0;
  int32_t MaxLevel = 0;

  // What the original constructor checked of its arguments.
  void CairnOnAfterDeserialize() {
    // The reader turns this exception into a DefinitionsError that keeps its message and puts the
    // record's place and "rejected by Tests.TestRecipe" in front.
    if (Time < 0) throw std::invalid_argument("time must not be negative");
  }

  CAIRN_DEFINITION(TestRecipe, "Tests.TestRecipe", (id, Id), (ingredients, Ingredients), (weights, Weights),
                   (byRarity, ByRarity), (tools, Tools), (result, Result), (tier, Tier), (time, Time),
                   (chance, Chance), (hidden, Hidden), (limit, Limit), (title, Title), (small, Small),
                   (minLevel, MinLevel), (maxLevel, MaxLevel))
};

// A class with no id of which a document must hold exactly one record; an empty collection is
// refused like a second record. It is fetched by type alone.
class TestSettings : public ISingleDefinition {
 public:
  int32_t Lives = 0;
  CAIRN_DEFINITION(TestSettings, "Tests.TestSettings", (lives, Lives))
};

// Insertion-ordered maps of every key kind, one of them absent-able.
class TestLoot : public WithIdItemDef {
 public:
  // The first four maps differ in key type, and so in the way from the JSON key text to the key:
  // taken as it is, as an id or its number, as an integer, or as an enum member by name or number.
  Dictionary<std::string, float> Weights;
  Dictionary<GameItemHashName, int32_t> Items;
  Dictionary<int32_t, std::string> ByLevel;
  Dictionary<RarityType, float> ByRarity;
  Nullable<Dictionary<std::string, List<int32_t>>> Extra;

  CAIRN_DEFINITION(TestLoot, "Tests.TestLoot", (id, Id), (weights, Weights), (items, Items), (byLevel, ByLevel),
                   (byRarity, ByRarity), (extra, Extra))
};

// An item class with an after-read step of its own, which the item rules do not depend on.
class TestTool : public GameItemDef {
 public:
  // Not a constructor parameter, so a record cannot give it; the step after reading copies it from
  // Id, which must already be set by then.
  std::string Model;
  CAIRN_CLONE(TestTool)
  CAIRN_DEFINITION(TestTool, "Tests.TestTool", (id, Id), (rarity, Rarity), (stackSize, StackSize))
  void CairnOnAfterDeserialize() { Model = Id; }
};

// A dated record, as a news item is.
class TestDated : public WithIdItemDef {
 public:
  DateTime Date;
  List<DateTime> Later;
  CAIRN_DEFINITION(TestDated, "Tests.TestDated", (id, Id), (date, Date), (later, Later))
};

// TestIngredient and TestPlainRow are not registered: they are reached through the fields or lists
// that hold them, not as a collection's TypeName.
const DefinitionCatalogue& Catalogue() {
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue c;
    RegisterCoreDefinitionTypes(c);
    c.Register<TestTool>();
    c.Register<TestRecipe>();
    c.Register<TestSettings>();
    c.Register<TestLoot>();
    c.Register<TestDated>();
    return c;
  }();
  return catalogue;
}

Definitions Load(const std::string& json) { return Definitions::FromDocument(json, Catalogue(), 1); }

std::string Recipes(const std::string& records) {
  return R"([{"TypeName":"Tests.TestRecipe","Data":[)" + records + "]}]";
}

// A complete recipe record, one member a line; extra members go at the end.
std::string Recipe(const std::string& id = "plank", const std::string& extra = "") {
  // The line breaks matter: the helpers that alter a member work from its name to the end of its
  // line. minLevel comes last and has no comma after it, so those helpers fit the members before
  // it, and extra must begin with its own comma. The id goes in as raw text between escaped
  // quotes.
  return R"({"id":"\")" + id + R"(\"",
    "ingredients":"[{\"item\":\"wood\",\"count\":2},{\"item\":-5,\"count\":1}]",
    "weights":"{\"a\":1,\"b\":-2}",
    "byRarity":"{\"rare\":3,\"0\":4}",
    "tools":"[\"axe\",\"none\",null]",
    "result":"\"plank\"",
    "tier":"\"mythical\"",
    "time":"1.5",
    "chance":"0.1",
    "hidden":"true",
    "limit":"null",
    "title":" \"Plank \\u00e9 \\\"A\\\"\" ",
    "small":"255",
    "maxLevel":"9",
    "minLevel":"3")" +
         extra + "}";
}

TEST(DefinitionsReader, ReadsEveryMemberKindByParameterName) {
  const Definitions defs = Load(Recipes(Recipe()));
  const TestRecipe* r = defs.Get<TestRecipe>("plank");
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->Ingredients.size(), 2u);
  EXPECT_EQ(r->Ingredients[0].Item, GameItemHashName("wood"));
  EXPECT_EQ(r->Ingredients[0].Count, 2);
  EXPECT_EQ(r->Ingredients[1].Item, -5);
  EXPECT_EQ(r->Weights, (std::map<std::string, int32_t>{{"a", 1}, {"b", -2}}));
  // One key comes by name and one by number, 0 being norarity. std::map sorts by key, so the
  // document's order is lost here, unlike in Dictionary.
  EXPECT_EQ(r->ByRarity, (std::map<RarityType, int32_t>{{RarityType::norarity, 4}, {RarityType::rare, 3}}));
  // The text none and a JSON null both give the null id 0.
  EXPECT_EQ(r->Tools, (List<GameItemHashName>{"axe", 0, 0}));
  EXPECT_EQ(r->Result, GameItemHashName("plank"));
  EXPECT_EQ(r->Tier, RarityType::mythical);
  EXPECT_EQ(r->Time, 1.5f);
  EXPECT_EQ(r->Chance, 0.1);
  EXPECT_TRUE(r->Hidden);
  EXPECT_FALSE(r->Limit.has_value());
  // The title is decoded twice: the outer text turns the doubled backslash into a single one, and
  // the inner JSON then reads the escape as U+00E9, the two bytes C3 A9 in UTF-8. The inner
  // escaped quotes come out as plain quotes.
  EXPECT_EQ(r->Title, "Plank \xC3\xA9 \"A\"");
  EXPECT_EQ(r->Small, 255);
  // minLevel and maxLevel stand in swapped order in the record: matched by name, not position.
  EXPECT_EQ(r->MinLevel, 3);
  EXPECT_EQ(r->MaxLevel, 9);
}

TEST(DefinitionsReader, PlainAndParsedFormsOfAValueAgree) {
  // Each pair: the member as a text holding JSON (read without a parser where it is a plain
  // scalar), and the same argument in a form that goes through the parser.
  const std::string doc = std::string(R"([{"TypeName":"SharedLogic.Defs.Items.GameItemDef","Data":[
      {"id":"\"a\"","rarity":"2","stackSize":"7"},
      {"id":" \"b\" ","rarity":"\"rare\"","stackSize":7},
      {"id":"\"c\\u0041\"","rarity":" 2 ","stackSize":" 7"}]}])");
  // The second record has spaces around the id, the rarity by name and a bare number; the third
  // spells A as an escape, so its id is cA. In all three, the number 2 and the name rare must give
  // the same member.
  const Definitions defs = Load(doc);
  for (const char* id : {"a", "b", "cA"}) {
    const GameItemDef* item = defs.Get<GameItemDef>(id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_EQ(item->Rarity, RarityType::rare) << id;
    EXPECT_EQ(item->StackSize, 7) << id;
  }
}

TEST(DefinitionsReader, RealNumbersReadAsTheParserReadsThem) {
  // Through the plain path and through the parser (raw JSON numbers) the same bits come out.
  for (const char* number :
       {"0.1", "1e-7", "123456789.123456789", "-0.0", "-0", "3.4028235e38", "5e-324", "17", "0.85", "99999.99999"}) {
    // The 14 characters replaced are the whole member, name and value. Here the number goes back
    // inside quotes; the raw form below leaves them out, which sends it through the parser.
    const std::string plain = Recipes([&] {
      std::string r = Recipe("x");
      r.replace(r.find(R"("chance":"0.1")"), 14, std::string(R"("chance":")") + number + "\"");
      return r;
    }());
    const std::string raw = Recipes([&] {
      std::string r = Recipe("x");
      r.replace(r.find(R"("chance":"0.1")"), 14, std::string(R"("chance":)") + number);
      return r;
    }());
    // Bits are compared because == would let -0.0 pass for 0.0.
    EXPECT_EQ(std::bit_cast<uint64_t>(Load(plain).Get<TestRecipe>("x")->Chance),
              std::bit_cast<uint64_t>(Load(raw).Get<TestRecipe>("x")->Chance))
        << number;
  }
}

TEST(DefinitionsReader, ShortDecimalsReadAsTheFullParserReadsThem) {
  // The short path takes what it can read exactly and leaves the rest to the full parser; what it
  // takes, it reads to the same double.
  struct Case {
    const char* text;
    bool short_;
  };
  // The limits are 15 significant digits and 22 decimals. Whole numbers below 2^53 and powers of
  // ten up to 10^22 are exact doubles, so a single division rounds once and gives the nearest
  // double. 0.0000000000000000000001 passes with its one significant digit and 22 decimals;
  // 9007199254740993 is 2^53 + 1, which no double holds. The texts 1., .5 and 01 are not JSON
  // numbers, and 1e5 is one but has an exponent.
  for (const Case& c : std::vector<Case>{{"0", true},
                                         {"-0.0", true},
                                         {"6.0", true},
                                         {"0.85", true},
                                         {"0.1", true},
                                         {"123456789012345", true},
                                         {"0.00000000000000000000001", false},  // 23 decimals
                                         {"0.0000000000000000000001", true},    // 22 decimals
                                         {"1234567890.12345", true},
                                         {"1234567890.123456", false},  // 16 digits
                                         {"9007199254740993", false},
                                         {"1e5", false},
                                         {"1.", false},
                                         {".5", false},
                                         {"01", false},
                                         {"-", false},
                                         {"1.5x", false}}) {
    double fast = 0;
    EXPECT_EQ(defs_reader::ReadShortDecimal(c.text, fast), c.short_) << c.text;
    if (!c.short_) continue;
    double full = 0;
    const std::string_view text = c.text;
    std::from_chars(text.data(), text.data() + text.size(), full);
    EXPECT_EQ(std::bit_cast<uint64_t>(fast), std::bit_cast<uint64_t>(full)) << c.text;
  }
}

TEST(DefinitionsReader, MemberNamesMatchOnlyByteForByte) {
  // Names are compared a word at a time: every length from empty to past two words, each with
  // one byte changed at its start, middle and end, and a name one byte longer.
  const std::string source = "abcdefghijklmnopqrstu";
  // Runs up to 21 bytes, which is two eight-byte words and five bytes more.
  for (size_t n = 0; n <= source.size(); ++n) {
    const std::string name = source.substr(0, n);
    // The copy gives the second name its own buffer, so equality has to come from the bytes and
    // not from one shared address.
    EXPECT_TRUE(defs_reader::SameName(name, std::string(name))) << name;
    EXPECT_FALSE(defs_reader::SameName(name, name + "x")) << name;
    // For an empty name n - 1 would wrap round to a huge value, hence the 0; the check below then
    // skips it, as there is no byte to change.
    for (size_t at : {size_t{0}, n / 2, n == 0 ? 0 : n - 1}) {
      if (at >= n) continue;
      std::string other = name;
      other[at] = 'Z';
      EXPECT_FALSE(defs_reader::SameName(name, other)) << name << " at " << at;
    }
  }
}

// A row of plain values of every kind a list of records in a member text holds.
struct TestPlainRow {
  GameItemHashName Item;
  int32_t Count = 0;
  float Share = 0;
  RarityType Tier = RarityType::norarity;
  // Absent-able, so null is a plain value for this member, whereas a null item sends the whole
  // text to the parser.
  Nullable<std::string> Note;
  CAIRN_DEFINITION(TestPlainRow, "Tests.TestPlainRow", (item, Item), (count, Count), (share, Share), (tier, Tier),
                   (note, Note))
};

TEST(DefinitionsReader, PlainTextsRefuseQuotesEscapesAndControlBytesAtAnyPlace) {
  // Texts are scanned a word at a time: every length and place around the words' edges, and the
  // bytes on either side of each refused range.
  for (size_t length = 0; length <= 25; ++length) {
    for (size_t at = 0; at < length; ++at) {
      // 0x21, 0x5b and 0x5d are neighbours of the quote and the backslash, and 0x1f and 0x20 lie
      // on the two sides of the control range's end. 0xa2 and 0xdc are the quote and the backslash
      // with the top bit set, which a word-wide test that loses that bit would confuse with them.
      for (const int c : {0x22 /* " */, 0x5c /* \\ */, 0x00, 0x01, 0x1f, 0x20, 0x21, 0x5b, 0x5d, 0x7f, 0x80, 0xa2, 0xdc, 0xff}) {
        std::string content(length, 'a');
        content[at] = static_cast<char>(c);
        // c is an int, so bytes from 0x80 up stay above 0x20; as a signed char they would be
        // negative and count as control bytes. They are plain here, though the row reader below
        // leaves such bytes to the parser.
        const bool plain = c != '"' && c != '\\' && c >= 0x20;
        const std::string quoted = '"' + content + '"';
        const auto read = defs_reader::PlainJsonString(quoted);
        ASSERT_EQ(read.has_value(), plain) << length << " " << at << " " << c;
        if (plain) {
          EXPECT_EQ(*read, content);
        }
      }
    }
  }
}

TEST(DefinitionsReader, MemberTextsOfPlainRowsReadAsTheParserReadsThem) {
  // What the reader takes without the parser it reads to the parser's very values; everything
  // else (escapes, bytes beyond ASCII, faults of every kind) it leaves to the parser.
  struct Case {
    std::string text;
    bool taken;
  };
  // The rest of a good row after item, shared by the cases so that each shows its own change. It
  // has no braces, so a case can put further members behind it.
  const std::string row = R"("count":2,"share":0.25,"tier":"rare","note":null)";
  // The row in reversed order shows that member order is free. 16777217 is 2^24 + 1, which a float
  // cannot hold, and the long 0.1 has more digits than the short path takes, so both check that
  // rounding to float agrees with the parser. Among the texts left over, count 2.0 is a real
  // number, 99999999999 is past 32 bits, and the 32-byte item name puts its escape or non-ASCII
  // bytes behind four eight-byte words.
  for (const Case& c : std::vector<Case>{
           {"[]", true},
           {R"( [ {"item":"wood",)" + row + "} ] ", true},
           {R"([{"note":"x","tier":3,"share":-0,"count":-0,"item":-5},{"item":"a",)" + row + "}]", true},
           {R"([{"item":"wood","count":7,"share":1.5e3,"tier":0,"note":"b"}])", true},
           {R"([{"item":"a","count":1,"share":16777217,"tier":0,"note":null},)"
            R"({"item":"b","count":1,"share":-0.0,"tier":0,"note":null},)"
            R"({"item":"c","count":1,"share":0.1000000000000000055511151231257827,"tier":0,"note":null}])",
            true},
           {"[{\"item\":\"w\\u0041\"," + row + "}]", false},
           {R"([{"item":"an_item_named_past_several_words",)" + row + "}]", true},
           {"[{\"item\":\"an_item_named_past_several_words\\u0041\"," + row + "}]", false},
           {"[{\"item\":\"an_item_named_past_several_words\xC3\xA9\"," + row + "}]", false},
           {"[{\"item\":\"\xC3\xA9\"," + row + "}]", false},
           {R"([{"item":null,)" + row + "}]", false},
           {R"([{"item":"wood","count":2.0,"share":0,"tier":0,"note":null}])", false},
           {R"([{"item":"wood","count":99999999999,"share":0,"tier":0,"note":null}])", false},
           {R"([{"item":"wood","count":1,"share":0,"tier":"nosuch","note":null}])", false},
           {R"([{"item":"wood",)" + row + "},]", false},
           {R"([{"item":"wood",)" + row + R"(,"count":3}])", false},
           {R"([{"item":"wood",)" + row + R"(,"extra":1}])", false},
           {R"([{"item":"wood","count":2}])", false},
           {R"([{"item":"wood","coun":2,"share":0,"tier":0,"note":null}])", false},
           {R"([{"item":"wood","counts":2,"share":0,"tier":0,"note":null}])", false},
           {R"([{"item":"wood",)" + row + "}] x", false},
           {R"({"item":"wood"})", false},
           {"[1]", false}}) {
    List<TestPlainRow> fast;
    EXPECT_EQ(defs_reader::TryReadPlainText(c.text, fast), c.taken) << c.text;
    if (!c.taken) continue;
    // The parsed tree belongs to parser, so parser must outlive the ReadValue call.
    simdjson::dom::parser parser;
    List<TestPlainRow> full;
    defs_reader::ReadValue(parser.parse(c.text).value(), full);
    ASSERT_EQ(fast.size(), full.size()) << c.text;
    for (size_t i = 0; i < fast.size(); ++i) {
      EXPECT_EQ(fast[i].Item, full[i].Item) << c.text;
      EXPECT_EQ(fast[i].Count, full[i].Count) << c.text;
      EXPECT_EQ(std::bit_cast<uint32_t>(fast[i].Share), std::bit_cast<uint32_t>(full[i].Share)) << c.text;
      EXPECT_EQ(fast[i].Tier, full[i].Tier) << c.text;
      EXPECT_EQ(fast[i].Note, full[i].Note) << c.text;
    }
  }
}

struct BadCase {
  const char* name;
  std::string document;
  // An error that ends in a colon and a space is only the start of the message, since the parser's
  // own wording follows; otherwise the whole message must match.
  std::string error;
};

// Swaps the value of one member of the plank recipe for raw JSON text. A comma is put back after
// it, so it suits members other than the last, minLevel. The value may bring a further member with
// it, which is how time comes to be given twice. A name that is not in the record makes replace
// throw std::out_of_range.
std::string WithMember(const std::string& member, const std::string& value) {
  std::string r = Recipe("plank");
  // Quotes inside nested texts are escaped, so a nested name has a backslash before its closing
  // quote and this search finds only members of the record itself.
  const size_t at = r.find("\"" + member + "\":");
  const size_t end = r.find('\n', at);
  r.replace(at, end - at, "\"" + member + "\":" + value + ",");
  return Recipes(r);
}

std::string WithoutMember(const std::string& member) {
  std::string r = Recipe("plank");
  const size_t at = r.find("\"" + member + "\":");
  const size_t end = r.find('\n', at);
  r.erase(at, end - at + 1);
  return Recipes(r);
}

std::string Renamed(const std::string& member, const std::string& name) {
  std::string r = Recipe("plank");
  r.replace(r.find("\"" + member + "\":"), member.size() + 2, "\"" + name + "\"");
  return Recipes(r);
}

// The place named for a fault in the first record: the collection by number and class, the record
// by number and id. Tests add the member, with a dot before a key or nested member and brackets
// around a list index.
const std::string kWhere = "definitions document: collection 0 (Tests.TestRecipe), record 0 (id \"plank\")";

TEST(DefinitionsReader, DatesReadFromTheirTextInEveryForm) {
  // Record b is written at +01:00, so its 11:00 is also 10:00 UTC, and its later list is a JSON
  // array and not a text holding one. Record c ends in an escaped Z, which shows only once the
  // inner text is decoded.
  const Definitions defs = Load(R"([{"TypeName":"Tests.TestDated","Data":[
      {"id":"\"a\"","date":"\"2024-03-01T10:00:00Z\"","later":"[\"2024-03-02\"]"},
      {"id":"\"b\"","date":" \"2024-03-01T11:00:00+01:00\" ","later":["2024-03-02T00:00"]},
      {"id":"\"c\"","date":"\"2024-03-01T10:00:00\\u005a\"","later":"[]"}]}])");
  for (const char* id : {"a", "b", "c"}) {
    const TestDated* r = defs.Get<TestDated>(id);
    ASSERT_NE(r, nullptr) << id;
    EXPECT_EQ(r->Date, ParseDateTime("2024-03-01T10:00")) << id;
  }
  EXPECT_EQ(defs.Get<TestDated>("b")->Later, (List<DateTime>{*ParseDateTime("2024-03-02")}));
  const std::string where = "definitions document: collection 0 (Tests.TestDated), record 0 (id \"a\"), member ";
  const struct {
    const char* Date;
    std::string Error;
  } bad[] = {
      {R"("\"2024-02-30\"")", where + "'date': '2024-02-30' is no date"},
      {R"("1709287200")", where + "'date': expected a date text, got an integer"},
      {R"("\"\"")", where + "'date': '' is no date"},
  };
  for (const auto& c : bad) {
    try {
      Load(std::string(R"([{"TypeName":"Tests.TestDated","Data":[{"id":"\"a\"","date":)") + c.Date +
           R"(,"later":"[]"}]}])");
      ADD_FAILURE() << c.Date;
    } catch (const DefinitionsError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.Error.size()), c.Error) << e.what();
    }
  }
}

TEST(DefinitionsReader, BadDocumentsFailWithOneClearError) {
  const std::string item = R"({"TypeName":"SharedLogic.Defs.Items.GameItemDef","Data":[)";
  // Bytes count from 0, lines and columns from 1: the cut-off document has 13 bytes, so its end is
  // byte 13, column 14. A member text that is not JSON is reported as such before its items are
  // looked at, as the case with 99999999999 ahead of a bare axe shows. Between records the earlier
  // fault wins: a duplicate id at record 1 comes before the stack size of record 2, and a bad
  // record 0 before the duplicate at record 1. Dropping the first character of a Recipes text
  // joins its collection to the one before.
  const BadCase cases[] = {
      {"malformed JSON", "[{\"TypeName\":", "definitions document: not valid JSON at byte 13 (line 1, column 14), in collection 0: "},
      {"not an array", "{}", "definitions document: expected an array of collections"},
      {"collection without Data", R"([{"TypeName":"Tests.TestRecipe"}])",
       "definitions document: collection 0: member 'Data' missing"},
      {"unknown type", R"([{"TypeName":"System.IO.File","Data":[]}])",
       "definitions document: collection 0: unknown definition type 'System.IO.File'"},
      {"type name case", R"([{"TypeName":"tests.testrecipe","Data":[]}])",
       "definitions document: collection 0: unknown definition type 'tests.testrecipe'"},
      {"member missing", WithoutMember("chance"), kWhere + ", member 'chance': missing"},
      {"member in other case", Renamed("chance", "Chance"),
       kWhere + ", member 'Chance': no constructor parameter of Tests.TestRecipe has this name"},
      {"member given twice", WithMember("time", R"("1", "time":"2")"), kWhere + ", member 'time': given twice"},
      {"id without inner quotes", Recipes(R"({"id":"plank"})"),
       "definitions document: collection 0 (Tests.TestRecipe), record 0 (id \"plank\"), member 'id': not valid "
       "JSON: "},
      {"absent value", WithMember("title", "null"), kWhere + ", member 'title': absent value"},
      {"text for a number", WithMember("small", R"("\"many\"")"),
       kWhere + ", member 'small': expected an integer, got a text"},
      {"integer out of range", WithMember("small", R"("256")"), kWhere + ", member 'small': integer out of range"},
      {"real for an integer", WithMember("small", R"("1.5")"),
       kWhere + ", member 'small': expected an integer, got a real number"},
      {"unknown enum name", WithMember("tier", R"("\"epic\"")"),
       kWhere + ", member 'tier': 'epic' is no member of SharedLogic.Defs.Items.RarityType"},
      {"bad enum key", WithMember("byRarity", R"("{\"Rare\":1}")"),
       kWhere + ", member 'byRarity.Rare': 'Rare' is no member of SharedLogic.Defs.Items.RarityType"},
      {"nested record member of wrong kind", WithMember("ingredients", R"("[{\"item\":\"a\",\"count\":1},{\"item\":\"b\",\"count\":\"2\"}]")"),
       kWhere + ", member 'ingredients[1].count': expected an integer, got a text"},
      {"nested record member missing", WithMember("ingredients", R"("[{\"item\":\"a\"}]")"),
       kWhere + ", member 'ingredients[0].count': missing"},
      {"nested record extra member", WithMember("ingredients", R"("[{\"item\":\"a\",\"count\":1,\"n\":2}]")"),
       kWhere + ", member 'ingredients[0].n': no constructor parameter of Tests.TestIngredient has this name"},
      // A list item's fault names its place; a syntax fault in the text is named before the
      // fault of an item ahead of it, as it must be for any reader of member texts.
      {"list item out of range", WithMember("tools", R"(" [\"axe\" , 99999999999 ] ")"),
       kWhere + ", member 'tools[1]': integer out of range"},
      {"list item fault before a syntax fault", WithMember("tools", R"("[99999999999, axe]")"),
       kWhere + ", member 'tools': not valid JSON: "},
      {"map value of wrong kind", WithMember("weights", R"("{\"a\":true}")"),
       kWhere + ", member 'weights.a': expected an integer, got a boolean"},
      {"boolean as number", WithMember("hidden", R"("1")"), kWhere + ", member 'hidden': expected true or false, got an integer"},
      {"constructor refuses", WithMember("time", R"("-1")"),
       kWhere + ": rejected by Tests.TestRecipe: time must not be negative"},
      {"record not an object", Recipes("[1]"),
       "definitions document: collection 0 (Tests.TestRecipe), record 0: expected an object"},
      {"duplicate id across types", "[" + item + R"({"id":"\"plank\"","rarity":"0","stackSize":"1"}]},)" +
                                        Recipes(Recipe()).substr(1),
       "definitions document: collection 1 (Tests.TestRecipe), record 0 (id \"plank\"): duplicate id \"plank\", "
       "already used by collection 0, record 0"},
      // The first fault in document order is the one named, whatever follows it.
      {"duplicate id before a bad record", "[" + item + R"({"id":"\"plank\"","rarity":"0","stackSize":"1"},)" +
                                               R"({"id":"\"plank\"","rarity":"0","stackSize":"1"},)" +
                                               R"({"id":"\"nail\"","rarity":"0","stackSize":"0"}]}])",
       "definitions document: collection 0 (SharedLogic.Defs.Items.GameItemDef), record 1 (id \"plank\"): "
       "duplicate id \"plank\", already used by collection 0, record 0"},
      {"bad record before a duplicate id", "[" + item + R"({"id":"\"plank\"","rarity":"0","stackSize":"0"},)" +
                                               R"({"id":"\"plank\"","rarity":"0","stackSize":"1"}]}])",
       "definitions document: collection 0 (SharedLogic.Defs.Items.GameItemDef), record 0 (id \"plank\"), member "
       "'stackSize': a stack holds at least 1 unit, not 0"},
      {"hash collision", "[" + item + R"({"id":"\"ohdqfpb\"","rarity":"0","stackSize":"1"},)" +
                             R"({"id":"\"likctdy\"","rarity":"0","stackSize":"1"}]}])",
       "definitions document: collection 0 (SharedLogic.Defs.Items.GameItemDef), record 1 (id \"likctdy\"): id "
       "\"likctdy\" has the same hash (-1160060602) as id \"ohdqfpb\""},
      {"id hashing to 0", "[" + item + R"({"id":"\"vyfam\\ue595\"","rarity":"0","stackSize":"1"}]}])",
       "definitions document: collection 0 (SharedLogic.Defs.Items.GameItemDef), record 0 (id \"\\\"vyfam\\\\ue595\\\"\"): "
       "id \"vyfam\xEE\x96\x95\" hashes to 0, the key of the null record"},
      {"stack size 0", "[" + item + R"({"id":"\"plank\"","rarity":"0","stackSize":"0"}]}])",
       "definitions document: collection 0 (SharedLogic.Defs.Items.GameItemDef), record 0 (id \"plank\"), member "
       "'stackSize': a stack holds at least 1 unit, not 0"},
      {"negative stack size of a derived item class", std::string("[") + R"({"TypeName":"Tests.TestTool","Data":[{"id":"\"axe\"","rarity":"0","stackSize":"-3"}]}])",
       "definitions document: collection 0 (Tests.TestTool), record 0 (id \"axe\"), member 'stackSize': a stack "
       "holds at least 1 unit, not -3"},
      {"single record twice in one collection",
       R"([{"TypeName":"Tests.TestSettings","Data":[{"lives":"1"},{"lives":"2"}]}])",
       "Def of type Tests.TestSettings must be only one implementation"},
      {"single record in two collections",
       R"([{"TypeName":"Tests.TestSettings","Data":[{"lives":"1"}]},{"TypeName":"Tests.TestSettings","Data":[{"lives":"2"}]}])",
       "Def of type Tests.TestSettings must be only one implementation"},
      {"single record collection empty", R"([{"TypeName":"Tests.TestSettings","Data":[]}])",
       "Def of type Tests.TestSettings must be only one implementation"},
  };
  for (const BadCase& c : cases) {
    try {
      Load(c.document);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const DefinitionsError& e) {
      const std::string what = e.what();
      if (c.error.ends_with(": ")) {
        EXPECT_TRUE(what.starts_with(c.error)) << c.name << ": " << what;
      } else {
        EXPECT_EQ(what, c.error) << c.name;
      }
    }
  }
}

std::string Loot(const std::string& members) {
  return R"([{"TypeName":"Tests.TestLoot","Data":[{"id":"\"chest\"",)" + members + "}]}]";
}

// None of the maps lists its keys in sorted order, so a reader that sorted them would be seen.
// LootWith finds the end of a value by the next comma followed directly by a quote; inside the map
// texts a backslash stands between the two.
const std::string kLootMembers =
    R"("weights":"{\"zeta\":1.5,\"alpha\":2,\"mid\":0.25}",)"
    R"("items":"{\"wood\":3,\"-7\":1,\"stone\":2}",)"
    R"("byLevel":"{\"10\":\"ten\",\"-2\":\"minus two\",\"3\":\"three\"}",)"
    R"("byRarity":"{\"rare\":1,\"0\":2,\"mythical\":3}",)"
    R"("extra":"{\"b\":[1,2],\"a\":[]}")";

// Copies the walk into a vector of pairs, since Dictionary's own equality ignores order and these
// tests are about order.
template <class K, class V>
std::vector<std::pair<K, V>> Entries(const Dictionary<K, V>& d) {
  std::vector<std::pair<K, V>> out;
  for (const auto& [key, value] : d) out.emplace_back(key, value);
  return out;
}

TEST(DefinitionsReaderDictionary, KeepsTheDocumentsOrderForEveryKeyKind) {
  const Definitions defs = Load(Loot(kLootMembers));
  const TestLoot* loot = defs.Get<TestLoot>("chest");
  ASSERT_NE(loot, nullptr);
  // Not key order: the walk follows the document.
  EXPECT_EQ(Entries(loot->Weights),
            (std::vector<std::pair<std::string, float>>{{"zeta", 1.5f}, {"alpha", 2.0f}, {"mid", 0.25f}}));
  // Id keys: an id text through the id's string hash, a number as the id itself.
  EXPECT_EQ(Entries(loot->Items), (std::vector<std::pair<GameItemHashName, int32_t>>{
                                      {GameItemHashName("wood"), 3}, {GameItemHashName(-7), 1},
                                      {GameItemHashName(StringHash(std::string_view("stone"))), 2}}));
  EXPECT_EQ(Entries(loot->ByLevel),
            (std::vector<std::pair<int32_t, std::string>>{{10, "ten"}, {-2, "minus two"}, {3, "three"}}));
  EXPECT_EQ(Entries(loot->ByRarity), (std::vector<std::pair<RarityType, float>>{
                                         {RarityType::rare, 1.0f}, {RarityType::norarity, 2.0f},
                                         {RarityType::mythical, 3.0f}}));
  ASSERT_TRUE(loot->Extra.has_value());
  EXPECT_EQ(Entries(*loot->Extra),
            (std::vector<std::pair<std::string, List<int32_t>>>{{"b", {1, 2}}, {"a", {}}}));
}

TEST(DefinitionsReaderDictionary, PlainJsonObjectsEmptyAndAbsentMaps) {
  // The member written as a plain JSON object instead of a text holding one reads the same.
  const Definitions defs = Load(Loot(
      R"("weights":{"zeta":1.5,"alpha":2},"items":"{}","byLevel":" { } ","byRarity":{},"extra":"null")"));
  const TestLoot* loot = defs.Get<TestLoot>("chest");
  ASSERT_NE(loot, nullptr);
  EXPECT_EQ(Entries(loot->Weights), (std::vector<std::pair<std::string, float>>{{"zeta", 1.5f}, {"alpha", 2.0f}}));
  // Empty and absent are kept apart: {} gives a map with no entries, written as a text or as an
  // object, while null leaves the Nullable field extra without a map.
  EXPECT_TRUE(loot->Items.Empty());
  EXPECT_TRUE(loot->ByLevel.Empty());
  EXPECT_TRUE(loot->ByRarity.Empty());
  EXPECT_FALSE(loot->Extra.has_value());
}

std::string LootWith(const std::string& member, const std::string& value) {
  std::string members = kLootMembers;
  const size_t at = members.find("\"" + member + "\":");
  // Starts behind the member's quotes and colon, three characters more than its name. The first
  // comma with a bare quote after it marks the next member; extra has none after it and runs to
  // the end.
  size_t end = members.find(",\"", at + member.size() + 3);
  if (end == std::string::npos) end = members.size();
  members.replace(at, end - at, "\"" + member + "\":" + value);
  return Loot(members);
}

TEST(DefinitionsReaderDictionary, DuplicateKeysAndWrongKindsAreRefused) {
  const std::string where = "definitions document: collection 0 (Tests.TestLoot), record 0 (id \"chest\")";
  const std::string twice = "key names an entry that an earlier key already names";
  // Repeats are found on the converted key and not its text: 7 and 07 are one id, none and 0 both
  // the null id, rare and 2 one enum member. The check comes before the value is read, so a second
  // key 1 with the wrong kind of value is still reported as a repeat. 2147483648 is one past the
  // largest 32-bit integer. In the last case the syntax fault wins over the bad key x, which
  // stands ahead of it.
  const BadCase cases[] = {
      {"same text key twice", LootWith("weights", R"("{\"a\":1,\"b\":2,\"a\":3}")"),
       where + ", member 'weights.a': " + twice},
      {"id text and its number", LootWith("items", R"("{\"7\":1,\"07\":2}")"), where + ", member 'items.07': " + twice},
      {"none and 0 are both the null id", LootWith("items", R"("{\"none\":1,\"0\":2}")"),
       where + ", member 'items.0': " + twice},
      {"enum by name and by number", LootWith("byRarity", R"("{\"rare\":1,\"2\":2}")"),
       where + ", member 'byRarity.2': " + twice},
      {"a repeated key is refused before its value is read", LootWith("byLevel", R"("{\"1\":\"a\",\"1\":5}")"),
       where + ", member 'byLevel.1': " + twice},
      {"duplicate in a plain object", LootWith("weights", R"({"a":1,"a":1})"), where + ", member 'weights.a': " + twice},
      {"array for a map", LootWith("weights", R"("[1,2]")"), where + ", member 'weights': expected an object, got an array"},
      {"number for a map", LootWith("byLevel", R"("5")"), where + ", member 'byLevel': expected an object, got an integer"},
      {"text for a map", LootWith("weights", R"("\"a\"")"), where + ", member 'weights': expected an object, got a text"},
      {"map absent where it may not be", LootWith("weights", R"("null")"),
       where + ", member 'weights': expected an object, got null"},
      {"integer key that is no integer", LootWith("byLevel", R"("{\"x\":\"a\"}")"),
       where + ", member 'byLevel.x': key 'x' is not an integer"},
      {"integer key out of range", LootWith("byLevel", R"("{\"2147483648\":\"a\"}")"),
       where + ", member 'byLevel.2147483648': integer out of range"},
      {"enum key of no member", LootWith("byRarity", R"("{\"epic\":1}")"),
       where + ", member 'byRarity.epic': 'epic' is no member of SharedLogic.Defs.Items.RarityType"},
      {"value of wrong kind", LootWith("weights", R"("{\"a\":\"heavy\"}")"),
       where + ", member 'weights.a': expected a number, got a text"},
      {"nested value of wrong kind", LootWith("extra", R"("{\"a\":[1,true]}")"),
       where + ", member 'extra.a[1]': expected an integer, got a boolean"},
      {"map text not JSON", LootWith("weights", R"("{\"a\":}")"), where + ", member 'weights': not valid JSON: "},
      {"key fault before a syntax fault", LootWith("byLevel", R"("{\"x\":\"a\",\"1\":}")"),
       where + ", member 'byLevel': not valid JSON: "},
  };
  for (const BadCase& c : cases) {
    try {
      Load(c.document);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const DefinitionsError& e) {
      const std::string what = e.what();
      if (c.error.ends_with(": ")) {
        EXPECT_TRUE(what.starts_with(c.error)) << c.name << ": " << what;
      } else {
        EXPECT_EQ(what, c.error) << c.name;
      }
    }
  }
}

TEST(DefinitionsReaderDictionary, MapTextsOfPlainValuesReadAsTheParserReadsThem) {
  // Maps of single values are read without the parser where they can be, to the parser's very
  // entries in its order; a repeated key, an escape or a fault of any kind is left to the parser.
  struct Case {
    std::string text;
    bool taken;
  };
  // map is passed for its type alone; fast and full are new maps of that type for each case.
  const auto check = [](const auto& cases, auto map) {
    for (const Case& c : cases) {
      decltype(map) fast;
      EXPECT_EQ(defs_reader::TryReadPlainText(c.text, fast), c.taken) << c.text;
      if (!c.taken) continue;
      simdjson::dom::parser parser;
      decltype(map) full;
      defs_reader::ReadValue(parser.parse(c.text).value(), full);
      EXPECT_EQ(Entries(fast), Entries(full)) << c.text;
    }
  };
  check(std::vector<Case>{{R"( { "zeta" : 1.5 , "alpha":2,"mid":-0.25e1 } )", true},
                          {R"({"a":1,"a":2})", false},
                          {R"({"a\u0041":1})", false},
                          {R"({"a":"1"})", false},
                          {R"({"a":1,})", false},
                          {R"({"a":1} x)", false}},
        Dictionary<std::string, float>{});
  // A key with a leading zero is left to the parser even when nothing repeats it, and 2147483648
  // does not fit the key type, so reporting it falls to the parser path.
  check(std::vector<Case>{{R"({"10":"ten","-2":"minus two","0":"zero"})", true},
                          {R"({"07":"a"})", false},
                          {R"({"2147483648":"a"})", false},
                          {R"({"1":"a","01":"b"})", false},
                          {R"({"1":"\u00e9"})", false}},
        Dictionary<int32_t, std::string>{});
  check(std::vector<Case>{{R"({"rare":1,"0":2,"mythical":3})", true}, {R"({"rare":1,"2":2})", false}},
        Dictionary<RarityType, float>{});
  check(std::vector<Case>{{R"({"wood":3,"-7":1,"none":2})", true}, {R"({"7":1,"07":2})", false}},
        Dictionary<GameItemHashName, int32_t>{});
}

TEST(DefinitionsReaderDictionary, MapTextsOfRecordsReadAsTheParserReadsThem) {
  // Maps of records and of lists of records (an island's points) are read without the parser
  // where they can be, to the parser's very entries; a fault anywhere inside leaves the whole
  // text to the parser.
  const std::string row = R"("count":2,"share":0.25,"tier":"rare","note":null)";
  // Share is compared by bits, so a zero of the other sign counts as a difference.
  const auto same = [](const TestPlainRow& a, const TestPlainRow& b) {
    return a.Item == b.Item && a.Count == b.Count && std::bit_cast<uint32_t>(a.Share) == std::bit_cast<uint32_t>(b.Share) &&
           a.Tier == b.Tier && a.Note == b.Note;
  };
  struct Case {
    std::string text;
    bool taken;
  };
  // The good text has a filled list, an empty one and a null, which must stay three different
  // values. The others have a repeated key, an extra member, an escape and a comma too many.
  for (const Case& c : std::vector<Case>{
           {R"({"7": [{"item":"wood",)" + row + R"(}, {"item":"rock",)" + row + R"(}], "-1": [], "3": null})", true},
           {R"({"7":[{"item":"wood",)" + row + R"(}],"7":[]})", false},
           {R"({"7":[{"item":"wood",)" + row + R"(,"extra":1}]})", false},
           {"{\"7\":[{\"item\":\"w\\u0041\"," + row + "}]}", false},
           {R"({"7":[{"item":"wood",)" + row + R"(}],})", false}}) {
    Dictionary<int32_t, Nullable<List<TestPlainRow>>> fast;
    EXPECT_EQ(defs_reader::TryReadPlainText(c.text, fast), c.taken) << c.text;
    if (!c.taken) continue;
    simdjson::dom::parser parser;
    Dictionary<int32_t, Nullable<List<TestPlainRow>>> full;
    defs_reader::ReadValue(parser.parse(c.text).value(), full);
    ASSERT_EQ(fast.Count(), full.Count()) << c.text;
    // Walks the second map in step with the first; the equal counts asserted above keep it from
    // running past the end.
    auto f = fast.begin();
    for (const auto& entry : full) {
      EXPECT_EQ((*f).Key, entry.Key) << c.text;
      // Must stop on a mismatch, because the lines below read through both values.
      ASSERT_EQ((*f).Value.has_value(), entry.Value.has_value()) << c.text;
      if (entry.Value) {
        ASSERT_EQ((*f).Value->size(), entry.Value->size()) << c.text;
        for (size_t i = 0; i < entry.Value->size(); ++i) EXPECT_TRUE(same((*(*f).Value)[i], (*entry.Value)[i])) << c.text;
      }
      ++f;
    }
  }
}

// Mended: a syntax fault gave only the parser's reason, so a fault in a document of thousands
// of records could not be found. It names its byte, line and column, and the collection and
// record it lies in.
TEST(DefinitionsReader, DocumentSyntaxFaultsNameTheirPlace) {
  std::string beam = Recipe("beam");
  // The 13 characters replaced are the member and its comma. Without that comma the parser meets
  // the next name, chance, where it wants a comma or a closing brace.
  beam.replace(beam.find(R"("time":"1.5",)"), 13, R"("time":"1.5")");  // a comma short
  const std::string collection = R"({"TypeName":"Tests.TestRecipe","Data":[]})";
  struct Case {
    const char* name;
    std::string document;
    size_t faultAt;  // offset of the byte the fault is seen at: the end of the token at fault
    std::string where;
  };
  std::vector<Case> cases = {
      {"in the second record", Recipes(Recipe("plank") + "," + beam), 0,
       ", in collection 0 (Tests.TestRecipe), record 1 (id \"beam\")"},
      {"where the next record should start", Recipes(Recipe("plank") + ",]"), 0,
       ", in collection 0 (Tests.TestRecipe), record 1"},
      {"between collections", "[" + collection + " " + collection + "]", 0, ", in collection 1"},
      {"after the document", "[]]", 2, ""},
  };
  // The search starts from beam so as to pass the first record's chance; 7 more is the closing
  // quote of the eight-character token.
  cases[0].faultAt = cases[0].document.find("\"chance\"", cases[0].document.find("beam")) + 7;
  cases[1].faultAt = cases[1].document.find(",]") + 1;
  cases[2].faultAt = collection.size() + 2;  // the second '{'
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // On the first line there is no earlier line break, so the line starts at 0; otherwise it
    // starts one past the break.
    const size_t lineStart = c.document.rfind('\n', c.faultAt) == std::string::npos ? 0 : c.document.rfind('\n', c.faultAt) + 1;
    const size_t line = 1 + static_cast<size_t>(std::count(c.document.begin(), c.document.begin() + c.faultAt, '\n'));
    const std::string expected = "definitions document: not valid JSON at byte " + std::to_string(c.faultAt) + " (line " +
                                 std::to_string(line) + ", column " + std::to_string(c.faultAt - lineStart + 1) + ")" +
                                 c.where + ": ";
    try {
      Load(c.document);
      ADD_FAILURE() << "loaded";
    } catch (const DefinitionsError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(expected)) << e.what() << "\nexpected " << expected;
    }
  }
}

// Mended: a document led by a byte-order mark, or holding one malformed byte, failed as a
// whole. The mark is skipped, and malformed bytes read as U+FFFD like all outside text.
TEST(DefinitionsReader, LeadingByteOrderMarkAndMalformedBytesAreRead) {
  EXPECT_NE(Load("\xEF\xBB\xBF" + Recipes(Recipe("plank"))).Get<TestRecipe>("plank"), nullptr);
  // The literal is split because a hex escape takes in the hex digits that follow, and the a of
  // ank would be one. The lone FF byte is read as EF BF BD, the UTF-8 form of U+FFFD, so the
  // record is found under that id.
  const Definitions defs = Load(Recipes(Recipe("pl\xFF" "ank")));
  EXPECT_NE(defs.Get<TestRecipe>("pl\xEF\xBF\xBD" "ank"), nullptr);
}

TEST(DefinitionsReader, SingleRecordInOneCollectionLoads) {
  const Definitions defs = Load(R"([{"TypeName":"Tests.TestSettings","Data":[{"lives":"3"}]}])");
  EXPECT_EQ(defs.Get<TestSettings>().Lives, 3);
}

TEST(DefinitionsReader, HashCollisionAndZeroFixturesAreWhatTheyClaim) {
  // The hash collision and zero-hash cases above stand on these values; if the hash changed, this
  // test would show why they fail.
  EXPECT_EQ(StringHash(std::string_view("ohdqfpb")), StringHash(std::string_view("likctdy")));
  EXPECT_EQ(StringHash(std::u16string_view(u"vyfam\ue595")), 0);
}

}  // namespace cairn::defs_reader_test
