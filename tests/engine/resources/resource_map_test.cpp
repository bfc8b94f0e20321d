// The resources-map document: its exact form, the tags a reader accepts, and the shapes it
// must refuse.

#include "engine/resources/resource_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cairn::engine {
namespace {

// Entries come out in order of their keys, not in the order given: wood_icon is listed first here
// but written after marker. The flag at the end of each entry picks the tag, true giving
// SpriteResourceInfo. Tabs and the final newline are part of the compared form.
TEST(ResourceMapDocument, WritesEachEntryWithItsTag) {
  const ResourceMap map{{"wood_icon", {"wood_icon", "Atlasses/GameItems/wood_icon", false}},
                        {"marker", {"marker", "Atlasses/minimapAtlas", true}}};
  EXPECT_EQ(WriteResourceMap(map),
            "{\n"
            "\t\"marker\": {\n"
            "\t\t\"$type\": \"SpriteResourceInfo\",\n\t\t\"Name\": \"marker\",\n\t\t\"Path\": \"Atlasses/minimapAtlas\"\n"
            "\t},\n"
            "\t\"wood_icon\": {\n"
            "\t\t\"$type\": \"ResourceInfo\",\n\t\t\"Name\": \"wood_icon\",\n"
            "\t\t\"Path\": \"Atlasses/GameItems/wood_icon\"\n"
            "\t}\n"
            "}\n");
  EXPECT_EQ(ReadResourceMap(WriteResourceMap(map)), map);
}

TEST(ResourceMapDocument, ReadsUntaggedEntriesAndTagsWithNamespaceAndAssembly) {
  const ResourceMap read = ReadResourceMap(R"({
    "$type": "Core.Resources.ResourcesMap, Assembly-CSharp",
    "plain": {"Path": "Icons/plain"},
    "named": {"$type": "Core.Resources.ResourceInfo, Assembly-CSharp", "Name": "named", "Path": "Icons/named"},
    "sprite": {"$type": "Core.Resources.SpriteResourceInfo, Assembly-CSharp", "Name": "sprite", "Path": "Sheet"}
  })");
  // Only the bare type name decides the flag, so the namespace before it and the assembly after
  // the comma are ignored. The map's own $type makes no entry, and an entry without a Name keeps
  // it empty instead of taking its key.
  const ResourceMap expected{{"plain", {"", "Icons/plain", false}},
                             {"named", {"named", "Icons/named", false}},
                             {"sprite", {"sprite", "Sheet", true}}};
  EXPECT_EQ(read, expected);
}

TEST(ResourceMapDocument, RefusesEveryOtherShapeWithTheReason) {
  struct Case {
    std::string text;
    std::string reason;
  };
  // A plain entry may lack a Name but a sprite entry may not. The last case is valid JSON, 20
  // arrays deep, and must be refused for its depth before its being an array is reported.
  const std::vector<Case> cases{
      {"{\"a\": ", "it is not JSON"},
      {"[]", "it is not a JSON object"},
      {R"({"$type": 5})", "the map's own $type is not a text"},
      {R"({"a": "Icons/a"})", "\"a\" is not an object"},
      {R"({"a": {"Name": "a"}})", "\"a\" has no Path"},
      {R"({"a": {"Path": ""}})", "the Path of \"a\" is empty"},
      {R"({"a": {"Path": 3}})", "the Path of \"a\" is not a text"},
      {R"({"a": {"$type": "SpriteResourceInfo", "Path": "Sheet"}})", "\"a\" has no Name"},
      {R"({"a": {"$type": "AudioInfo", "Path": "x"}})", "\"a\" has the unknown type \"AudioInfo\""},
      {R"({"a": {"Path": "x", "Bundle": "b"}})", "\"a\" has the unknown member \"Bundle\""},
      {std::string(20, '[') + std::string(20, ']'), "nests deeper than 8 levels"},
  };
  for (const Case& c : cases) {
    try {
      ReadResourceMap(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ResourceMapError& e) {
      // Only a fragment is compared, so the message may carry more around the reason.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// What follows the last slash is the name, and a path without a slash is returned whole.
TEST(ResourceMapDocument, BareNamesAreTheLastSegment) {
  EXPECT_EQ(BareResourceName("UI/HUDView"), "HUDView");
  EXPECT_EQ(BareResourceName("Config"), "Config");
  EXPECT_EQ(BareResourceName("a/b/c"), "c");
}

}  // namespace
}  // namespace cairn::engine
