// The preferences file's document: its exact form, and the shapes a reader must refuse.

#include "engine/prefs/prefs_document.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace cairn::engine {
namespace {

// The entries are given out of order and come out sorted by key, as do the outer members, so equal
// values always give the same text. NaN is written as a string because JSON has no number for it.
TEST(PrefsDocument, WritesEveryValueWithItsType) {
  const PrefValues values{{"FpsLock", std::int32_t{1}},
                          {"SoundLevel", 0.5f},
                          {"Broken", std::numeric_limits<float>::quiet_NaN()},
                          {"PlayerNickName", std::string("Ash")}};
  EXPECT_EQ(WritePrefsDocument(values),
            "{\n"
            "\t\"format\": \"cairn player preferences\",\n"
            "\t\"values\": {\n"
            "\t\t\"Broken\": {\n\t\t\t\"float\": \"NaN\"\n\t\t},\n"
            "\t\t\"FpsLock\": {\n\t\t\t\"int\": 1\n\t\t},\n"
            "\t\t\"PlayerNickName\": {\n\t\t\t\"string\": \"Ash\"\n\t\t},\n"
            "\t\t\"SoundLevel\": {\n\t\t\t\"float\": 0.5\n\t\t}\n"
            "\t},\n"
            "\t\"version\": 1\n"
            "}\n");
}

TEST(PrefsDocument, RefusesEveryOtherShapeWithTheReason) {
  // Stops just before the values object, so each case supplies that object and the brace that
  // closes the document. That is why the cases below end in one more brace than their values need.
  const std::string head = R"({"format": "cairn player preferences", "version": 1, "values": )";
  struct Case {
    std::string text;
    std::string reason;
  };
  // The numbers sit just past the limits: 2147483648 is one above the largest 32-bit int,
  // -2147483649 one below the smallest, and 1e39 is beyond the largest float, about 3.4e38. The
  // last two texts would also fail as not an object and as not JSON, so their reasons show that
  // the depth and size limits are reported first.
  const std::vector<Case> cases{
      {"{", "it is not JSON"},
      {"null", "it is not a JSON object"},
      {R"({"version": 1, "values": {}})", "does not name its format"},
      {R"({"format": "cairn player preferences", "values": {}})", "it has no version"},
      {R"({"format": "cairn player preferences", "version": 1})", "it has no object of values"},
      {head + R"({}, "extra": 1})", "the unknown member \"extra\""},
      {head + R"({"k": 5}})", "\"k\" is not an object with exactly one of"},
      {head + R"({"k": {"int": 1, "float": 1}}})", "\"k\" is not an object with exactly one of"},
      {head + R"({"k": {"bool": true}}})", "\"k\" has the unknown type \"bool\""},
      {head + R"({"k": {"int": 2147483648}}})", "the int of \"k\" is out of range"},
      {head + R"({"k": {"int": -2147483649}}})", "the int of \"k\" is out of range"},
      {head + R"({"k": {"int": "1"}}})", "the int of \"k\" is not an integer"},
      {head + R"({"k": {"float": 1e39}}})", "the float of \"k\" is out of range"},
      {head + R"({"k": {"float": "nan"}}})", "the float of \"k\" is the text \"nan\""},
      {head + R"({"k": {"float": true}}})", "the float of \"k\" is not a number"},
      {head + R"({"k": {"string": 3}}})", "the string of \"k\" is not a text"},
      {std::string(40, '[') + std::string(40, ']'), "nests deeper than 16 levels"},
      {std::string(kMaxPrefsDocumentBytes + 1, ' '), "larger than 16777216 bytes"},
  };
  for (const Case& c : cases) {
    try {
      ReadPrefsDocument(c.text);
      // Does not end the test, so the remaining cases still run. The text is cut to 80 characters
      // because the last case is over 16 million long.
      ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
    } catch (const PrefsDocumentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // message begins with the prefix.
      EXPECT_EQ(std::string(e.what()).rfind("preferences file: ", 0), 0u) << e.what();
    }
  }
}

TEST(PrefsDocument, ReadsTheLimitsAndTheNonFiniteFloats) {
  const PrefValues read = ReadPrefsDocument(
      R"({"format": "cairn player preferences", "version": 1, "values": {)"
      R"("lo": {"int": -2147483648}, "hi": {"int": 2147483647}, "up": {"float": "Infinity"},)"
      R"("down": {"float": "-Infinity"}, "whole": {"float": 3}}})");
  // std::get throws when the variant holds another type, so each of these lines checks the type
  // read as well as the value. For "whole" that means 3 must arrive as a float, not as an int.
  EXPECT_EQ(std::get<std::int32_t>(read.at("lo")), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(std::get<std::int32_t>(read.at("hi")), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(std::get<float>(read.at("up")), std::numeric_limits<float>::infinity());
  EXPECT_EQ(std::get<float>(read.at("down")), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(std::get<float>(read.at("whole")), 3.0f) << "a float written without a point is still a float";
}

}  // namespace
}  // namespace cairn::engine
