/*
 * Checks LoadDefinitionsFile from both ends: the bundled document must give a store holding known
 * items and record types, and damaged or unsuitable files must give no store and a readable error.
 * Bad input is written into a temporary folder and its path handed to the loader, so the checks
 * cover opening, size limits, parsing and cross-references between records. The result carries a
 * store, an error and warnings; a warning leaves the store usable, while an error comes without
 * one.
 */
#include "client/boot/definitions_loading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"
#include "tests/support/logic/bundled_definitions.h"
#include "tests/support/temp_folder.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

// The stream is a temporary, so it is flushed and closed at the end of its statement and the
// loader sees the full text. Opening truncates, which lets a caller reuse one name for successive
// documents.
std::filesystem::path TempFile(const test::TempFolder& folder, const std::string& name, const std::string& text) {
  auto p = folder / name;
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

// The bundled document is read with the game's whole catalogue: module record classes included.
TEST(DefinitionsLoading, TheBundledDocumentLoads) {
  auto r = LoadDefinitionsFile(std::filesystem::path(testsupport::BundledDefinitionsPath()), 0);
  ASSERT_TRUE(r.Store) << r.Error;
  for (const char* id : {"wood", "stone", "rope"}) {
    const GameItemDef* item = r.Store->Get<GameItemDef>(GameItemHashName(id));
    ASSERT_NE(item, nullptr) << id;
    EXPECT_GT(item->StackSize, 0) << id;
  }
  // Indexing this map with a type that was not loaded inserts a zero, so a missing record class
  // fails the check below with its name instead of throwing.
  std::map<std::string, size_t, std::less<>> counts;
  for (const auto& [type, count] : r.Store->CountsByType()) counts.emplace(std::string(type), count);
  for (const char* type : {"CommonModules.Weapon", "CommonModules.BagDef", "CommonModules.GameConstantsDef",
                           "CommonModules.RarityConfig", "CommonModules.ExpBoostItem", "CommonModules.RootDiceDef",
                           "CommonModules.TierDiceDef", "CommonModules.BlockDiceDef"}) {
    EXPECT_GT(counts[type], 0u) << type;
  }
}

// Each failure is one line that names the document by its path, once, and says what is wrong.
TEST(DefinitionsLoading, FailuresNameTheDocumentOnceAndLeaveNoStore) {
  const test::TempFolder folder("defload");
  struct Case {
    const char* Name;
    std::optional<std::string> Text;  // absent: no such file
    std::string Reason;
  };
  // A million characters makes a quoted value unmistakable: if the loader repeated it whole, the
  // line would far exceed the 1000 characters allowed below. The reasons look for the first four
  // letters only, leaving the cut-off point free.
  const std::string huge(1'000'000, 'T');
  // Values inside Data are strings that themselves hold JSON, hence the escaped inner quotes. A
  // reason starting with a quote and colon also pins its place, directly after the quoted path.
  // Collections, records and slots are counted from zero, so the sole slot "lost" is reported as
  // slot 0.
  const Case cases[] = {
      {"missing", std::nullopt, "cannot open definitions document '"},
      // Mended: the whole of a hostile value went into the line.
      {"a huge type name", R"([{"TypeName": ")" + huge + R"(", "Data": []}])", "unknown definition type 'TTTT"},
      {"a huge member name", R"([{")" + huge + R"(": 1}])", "unknown member 'TTTT"},
      {"a huge id", R"([{"TypeName": "SharedLogic.Defs.Items.GameItemDef", "Data": [{"id": "\")" + huge +
                        R"(\"", "rarity": "0", "stackSize": "0"}]}])",
       "(id \"TTTT"},
      {"unknown type", R"([{"TypeName": "No.Such.Type", "Data": []}])", "': collection 0: unknown definition type 'No.Such.Type'"},
      {"not JSON", "[{", "': not valid JSON"},
      {"not a list", "{}", "': expected an array of collections"},
      {"a drop slot naming no tier",
       R"([{"TypeName": "CommonModules.RootDiceDef", "Data": [{"dropId": "\"crate\"", "slots": "[\"lost\"]",)"
       R"( "weight": "1", "isControlled": "false"}]}])",
       "': RootDiceDef 0 (drop \"crate\"), member 'slots': slot 0 names the tier \"lost\", which has no TierDiceDef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto path = c.Text ? TempFile(folder, "defs.json", *c.Text) : folder / "none.json";
    const auto r = LoadDefinitionsFile(path, 0);
    EXPECT_FALSE(r.Store);
    const size_t named = r.Error.find("definitions document");
    ASSERT_NE(named, std::string::npos) << r.Error;
    // Searching again from one past the first hit catches a prefix added twice, as could happen if
    // two layers each named the document.
    EXPECT_EQ(r.Error.find("definitions document", named + 1), std::string::npos) << r.Error;
    EXPECT_NE(r.Error.find("'" + path.string() + "'"), std::string::npos) << r.Error;
    EXPECT_NE(r.Error.find(c.Reason), std::string::npos) << r.Error;
    EXPECT_EQ(r.Error.find('\n'), std::string::npos) << r.Error;
    EXPECT_LT(r.Error.size(), 1000u) << "a short line";
  }
}

// Mended: the whole file was read before the parse, whatever its size (3 GB took 2 GB of memory
// before its syntax error), and a FIFO in its place made the start-up wait for a writer.
TEST(DefinitionsLoading, OnlyARegularFileOfADocumentsSizeIsRead) {
  const test::TempFolder folder("defsize");
  const auto large = TempFile(folder, "large.json", "[");
  // Growing the file by resizing avoids writing 64 MiB by hand. One byte over the limit, 67108864
  // + 1 = 67108865, tests the exact boundary.
  std::filesystem::resize_file(large, MaxDefinitionsFileBytes + 1);
  const auto r = LoadDefinitionsFile(large, 0);
  EXPECT_FALSE(r.Store);
  EXPECT_EQ(r.Error, "definitions document '" + large.string() + "' is 67108865 bytes, more than the 64 MiB (67108864 "
                     "bytes) a definitions document may hold");
  const auto fifo = folder / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nothing opens the other end of the pipe, so returning at all is part of what is tested.
  const auto f = LoadDefinitionsFile(fifo, 0);
  EXPECT_FALSE(f.Store);
  EXPECT_NE(f.Error.find("it is a FIFO, not a regular file"), std::string::npos) << f.Error;
}

// A drop tier whose second block weighs too little for any two-decimal draw loads with a
// warning naming it; the bundled document has none.
TEST(DefinitionsLoading, ADropBlockNoDrawReachesIsWarnedOf) {
  const auto bundled = LoadDefinitionsFile(std::filesystem::path(testsupport::BundledDefinitionsPath()), 0);
  ASSERT_TRUE(bundled.Store) << bundled.Error;
  EXPECT_TRUE(bundled.Warnings.empty());

  std::string doc = testsupport::BundledDefinitionsText();
  // Cutting from the last bracket reopens the outer array; the appended text starts with a comma
  // and closes it again.
  doc.erase(doc.find_last_of(']'));
  // Laid end to end, the weights put slim_wide at 0 to 1.001 and slim_thin at 1.001 to 1.002, a
  // gap containing no two-decimal number. Both slots name the same tier, yet one warning is
  // expected.
  doc += R"(,{"TypeName": "CommonModules.RootDiceDef", "Data": [{"dropId": "\"slim\"", "slots": "[\"slim\", \"slim\"]",)"
         R"( "weight": "1", "isControlled": "false"}]},)"
         R"({"TypeName": "CommonModules.TierDiceDef", "Data": [{"tierId": "\"slim\"", "blockId": "\"slim_wide\"", "weight": "1.001"},)"
         R"( {"tierId": "\"slim\"", "blockId": "\"slim_thin\"", "weight": "0.001"}]},)"
         R"({"TypeName": "CommonModules.BlockDiceDef", "Data": [)"
         R"({"blockId": "\"slim_wide\"", "id": "\"wood\"", "count": "1", "weight": "1", "durabilityMinMult": "1",)"
         R"( "durabilityMaxMult": "1", "controlledDropsCount": "0", "lootBoxStarRarityCount": "0"},)"
         R"( {"blockId": "\"slim_thin\"", "id": "\"stone\"", "count": "1", "weight": "1", "durabilityMinMult": "1",)"
         R"( "durabilityMaxMult": "1", "controlledDropsCount": "0", "lootBoxStarRarityCount": "0"}]}])";
  const test::TempFolder folder("defwarn");
  const auto r = LoadDefinitionsFile(TempFile(folder, "defs.json", doc), 0);
  ASSERT_TRUE(r.Store) << r.Error;
  ASSERT_EQ(r.Warnings.size(), 1u);
  EXPECT_NE(r.Warnings[0].find("\"slim_thin\""), std::string::npos) << r.Warnings[0];
}

}  // namespace
}  // namespace cairn
