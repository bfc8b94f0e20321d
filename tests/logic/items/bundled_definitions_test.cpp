/*
 * Reads the bundled definitions from disk, loads them through the full set of game types, then
 * looks up particular records and runs the game's own definition check over the result. The
 * expected ids and stack sizes are written out here, so renaming or rebalancing one of those items
 * in the document means changing this test too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "logic/commerce/commerce_item_defs.h"
#include "logic/game_library.h"
#include "logic/items/equipment_defs.h"
#include "logic/progression/quest_defs.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

TEST(BundledDefinitions, TheBundledDocumentLoadsWithTheGamesWholeCatalogue) {
  std::ifstream file(testsupport::BundledDefinitionsPath(), std::ios::binary);
  ASSERT_TRUE(file) << "no bundled definitions";
  std::stringstream text;
  text << file.rdbuf();
  DefinitionCatalogue catalogue;
  // The catalogue has to be filled before the load below, which is handed it to read the
  // document's types.
  RegisterGameDefinitionTypes(catalogue);
  const Definitions defs = Definitions::FromDocument(text.str(), catalogue, 0);
  struct Case {
    const char* Id;
    int32_t StackSize;
  };
  for (const Case c : {Case{"fiber", 30}, Case{"flint", 10}, Case{"shell", 5}, Case{"sand", 1000}}) {
    const GameItemDef* item = defs.Get<GameItemDef>(c.Id);
    // Fatal, unlike the EXPECT checks, because the next line dereferences the item; one missing id
    // therefore ends the whole test.
    ASSERT_NE(item, nullptr) << c.Id;
    EXPECT_EQ(item->StackSize, c.StackSize) << c.Id;
  }
  EXPECT_NE(defs.Get<CoinsDef>("coins"), nullptr) << "rewards pay coins as an item";
  // With no quests in the document this loop passes without checking anything.
  for (const QuestConfig* quest : defs.GetAll<QuestConfig>()) {
    EXPECT_FALSE(GetQuestConditions(defs, quest->Id).empty()) << quest->Id << " has no condition to complete it";
  }
  EXPECT_GT(defs.Get<QuestConstants>().QuestRewardLifeTime, 0);
  EXPECT_NO_THROW(CheckGameDefinitions(defs));
  // What the headless session equips and mails.
  EXPECT_NE(defs.Get<Weapon>("stone_axe"), nullptr);
  for (const char* armour : {"leather_cap", "leather_vest"}) EXPECT_NE(defs.Get<ArmorDef>(armour), nullptr) << armour;
}

}  // namespace
}  // namespace cairn
