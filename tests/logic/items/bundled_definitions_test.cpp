#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "logic/items/items_definition_types.h"
#include "logic/survival/survival_definition_types.h"

namespace cairn {
namespace {

TEST(BundledDefinitions, TheItemsOfTheBundledDocumentLoadWithTheItemsRecordClasses) {
  std::ifstream file(std::string(CAIRN_SOURCE_DIR) + "/data/definitions.json", std::ios::binary);
  ASSERT_TRUE(file) << "no bundled definitions";
  std::stringstream text;
  text << file.rdbuf();
  DefinitionCatalogue catalogue;
  RegisterCoreDefinitionTypes(catalogue);
  RegisterItemsDefinitionTypes(catalogue);
  RegisterSurvivalDefinitionTypes(catalogue);
  const Definitions defs = Definitions::FromDocument(text.str(), catalogue, 0);
  struct Case {
    const char* Id;
    int32_t StackSize;
  };
  for (const Case c : {Case{"fiber", 30}, Case{"flint", 10}, Case{"shell", 5}, Case{"sand", 1000}}) {
    const GameItemDef* item = defs.Get<GameItemDef>(c.Id);
    ASSERT_NE(item, nullptr) << c.Id;
    EXPECT_EQ(item->StackSize, c.StackSize) << c.Id;
  }
}

}  // namespace
}  // namespace cairn
