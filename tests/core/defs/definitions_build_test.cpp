// A document parsed apart from its build, and the build's own rules: one collection per record
// class, and the progress told collection by collection while several threads read.

#include "core/defs/definitions_build.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/defs/definition_registration.h"
#include "core/defs/definitions.h"
#include "core/defs/definitions_document.h"
#include "core/defs/item_defs.h"

namespace cairn::defs_build_test {

class TestTool : public WithIdItemDef {
 public:
  int32_t Power = 0;
  CAIRN_DEFINITION(TestTool, "Tests.TestTool", (id, Id), (power, Power))
};

// Tests.Unregistered is absent here, which the refusal of an unknown class further down relies on.
const DefinitionCatalogue& Catalogue() {
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue c;
    RegisterCoreDefinitionTypes(c);
    c.Register<TestTool>();
    return c;
  }();
  return catalogue;
}

// A store made from built indexes.
class BuiltStore final : public Definitions {
 public:
  BuiltStore(DefinitionsIndexes indexes, int32_t version) : Definitions(std::move(indexes), version) {}
};

// Gives a collection whose ids are the prefix and a running number, from a0 on for the prefix a.
// Ids must differ across a whole document, so collections joined together need different prefixes;
// a count of 0 leaves an empty Data array.
std::string Items(const std::string& prefix, int count) {
  std::string data;
  for (int i = 0; i < count; ++i) {
    if (i) data += ',';
    data += R"({"id":"\")" + prefix + std::to_string(i) + R"(\"","rarity":"0","stackSize":"10"})";
  }
  return R"({"TypeName":"SharedLogic.Defs.Items.GameItemDef","Data":[)" + data + "]}";
}

std::string Tools(const std::string& prefix, int count) {
  std::string data;
  for (int i = 0; i < count; ++i) {
    if (i) data += ',';
    // power is the index modulo 9, so record t4 holds 4 and t9 would hold 0.
    data += R"({"id":"\")" + prefix + std::to_string(i) + R"(\"","power":")" + std::to_string(i % 9) + "\"}";
  }
  return R"({"TypeName":"Tests.TestTool","Data":[)" + data + "]}";
}

BuiltStore Build(const std::string& text, const DefinitionsBuildOptions& options) {
  // The document stays alive until the indexes are built and is released on return, so the store
  // must not depend on it.
  const auto document = DefinitionsDocument::Parse(text);
  return BuiltStore(BuildDefinitionsIndexes(document->Collections(), Catalogue(), options), 3);
}

TEST(DefinitionsBuild, AParsedDocumentBuildsTheStoreTheWholeLoadBuilds) {
  // Starts with a three-byte byte-order mark, which the parse skips but Bytes() counts. The item
  // class has two collections, which a build with default options accepts.
  const std::string text = "\xEF\xBB\xBF[" + Items("i", 2500) + "," + Tools("t", 10) + "," + Items("j", 3) + "]";
  const Definitions whole = Definitions::FromDocument(text, Catalogue(), 3);
  const auto document = DefinitionsDocument::Parse(text);
  EXPECT_EQ(document->Bytes(), text.size());
  ASSERT_EQ(document->Collections().size(), 3u);
  const BuiltStore apart(BuildDefinitionsIndexes(document->Collections(), Catalogue(), {}), 3);
  const auto ids = [](const Definitions& d) {
    const auto names = d.GetAllWithIdItemsNames();
    return std::vector<std::string>(names.begin(), names.end());
  };
  // The vectors compare in order, so both builds must list the ids in the same sequence.
  EXPECT_EQ(ids(apart), ids(whole));
  EXPECT_EQ(apart.CountsByType(), whole.CountsByType());
  EXPECT_EQ(apart.Get<TestTool>("t4")->Power, 4);
}

TEST(DefinitionsBuild, ARecordClassInTwoCollectionsIsRefusedWhenOneCollectionPerClassIsAsked) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // The message names the later collection and the one that already has the class, by position in
  // the document: in the second case the tools stand at 0 and 2, with the items between.
  const std::vector<Case> cases = {
      {"next to each other", "[" + Items("a", 2) + "," + Items("b", 1) + "]",
       "definitions document: collection 1 (SharedLogic.Defs.Items.GameItemDef): its record type already has collection 0"},
      {"apart", "[" + Tools("t", 1) + "," + Items("a", 1) + "," + Tools("u", 1) + "]",
       "definitions document: collection 2 (Tests.TestTool): its record type already has collection 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NO_THROW(Build(c.text, {})) << "the base build takes it";
    try {
      Build(c.text, {.OneCollectionPerType = true, .OnCollection = {}});
      ADD_FAILURE() << "built";
    } catch (const DefinitionsError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  EXPECT_NO_THROW(Build("[" + Items("a", 2) + "," + Tools("t", 1) + "]", {.OneCollectionPerType = true, .OnCollection = {}}));
}

TEST(DefinitionsBuild, EachCollectionIsToldOnceInOrderWhileSeveralThreadsRead) {
  // Enough records for several reading threads, and an empty collection between them.
  const std::string text = "[" + Items("i", 4000) + "," + Tools("e", 0) + "," + Tools("t", 3000) + "," +
                           R"({"TypeName":"Tests.Unregistered","Data":[]})" + "]";
  // An empty collection stands between two filled ones and must still be told, in its place; 4000
  // + 0 + 3000 records give the 7000 names.
  const std::string known = "[" + Items("i", 4000) + "," + Tools("t", 0) + "," + Items("j", 3000) + "]";
  std::vector<size_t> told;  // one call at a time: no lock needed here
  const BuiltStore store = Build(known, {.OneCollectionPerType = false, .OnCollection = [&](size_t at) { told.push_back(at); }});
  EXPECT_EQ(told, (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(store.GetAllWithIdItemsNames().size(), 7000u);

  told.clear();
  // The unregistered class stands last and has no records, yet it stops the build before the first
  // collection is told.
  EXPECT_THROW(Build(text, {.OneCollectionPerType = false, .OnCollection = [&](size_t at) { told.push_back(at); }}),
               DefinitionsError);
  EXPECT_TRUE(told.empty()) << "an unknown class is refused before any record is read";

  told.clear();
  Build("[]", {.OneCollectionPerType = false, .OnCollection = [&](size_t at) { told.push_back(at); }});
  EXPECT_TRUE(told.empty());
}

TEST(DefinitionsBuild, AParsedDocumentNamesWhereItsSyntaxFaultLies) {
  try {
    // The first two lines take 45 bytes with their line ends, so the second comma, 19 bytes into
    // the third line, is byte 64 and column 20: bytes count from 0, lines and columns from 1.
    DefinitionsDocument::Parse("[\n  {\"TypeName\": \"Tests.TestTool\", \"Data\": [\n    {\"id\": \"\\\"x\\\"\",, }]}]");
    ADD_FAILURE() << "parsed";
  } catch (const DefinitionsError& e) {
    EXPECT_NE(std::string(e.what()).find("at byte 64 (line 3, column 20), in collection 0 (Tests.TestTool), record 0 (id \"x\")"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace cairn::defs_build_test
