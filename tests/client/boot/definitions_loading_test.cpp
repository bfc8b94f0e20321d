#include "client/boot/definitions_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

std::filesystem::path TempFile(const test::TempFolder& folder, const std::string& name, const std::string& text) {
  auto p = folder / name;
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

// The bundled document is read with the game's whole catalogue: module record classes included.
TEST(DefinitionsLoading, TheBundledDocumentLoads) {
  auto r = LoadDefinitionsFile(std::filesystem::path(CAIRN_SOURCE_DIR) / "data" / "definitions.json", 0);
  ASSERT_TRUE(r.Store) << r.Error;
  for (const char* id : {"wood", "stone", "rope"}) {
    const GameItemDef* item = r.Store->Get<GameItemDef>(GameItemHashName(id));
    ASSERT_NE(item, nullptr) << id;
    EXPECT_GT(item->StackSize, 0) << id;
  }
  std::map<std::string, size_t, std::less<>> counts;
  for (const auto& [type, count] : r.Store->CountsByType()) counts.emplace(std::string(type), count);
  for (const char* type : {"CommonModules.Weapon", "CommonModules.BagDef", "CommonModules.GameConstantsDef",
                           "CommonModules.RarityConfig"}) {
    EXPECT_GT(counts[type], 0u) << type;
  }
}

TEST(DefinitionsLoading, FailuresNameTheDocumentAndLeaveNoStore) {
  auto missing = LoadDefinitionsFile("/nonexistent/defs.json", 0);
  EXPECT_FALSE(missing.Store);
  EXPECT_NE(missing.Error.find("cannot open definitions document '/nonexistent/defs.json'"), std::string::npos);

  const test::TempFolder folder("defload");
  auto bad = TempFile(folder, "bad.json", "[{\"TypeName\": \"No.Such.Type\", \"Data\": []}]");
  auto r = LoadDefinitionsFile(bad, 0);
  EXPECT_FALSE(r.Store);
  EXPECT_NE(r.Error.find(bad.string()), std::string::npos);
  EXPECT_NE(r.Error.find("No.Such.Type"), std::string::npos) << r.Error;
}

}  // namespace
}  // namespace cairn
