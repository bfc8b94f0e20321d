// The motorbike factory's repair trade across a definitions change: a game saved with items handed
// in is loaded with other definitions, and the trade follows the new repair drop only when its
// items changed, the handed-in items returned by mail. Also the game's definitions-change
// handlers in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "building_core.h"
#include "logic/building/building_module.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/shop_module.h"
#include "logic/commerce/shop_rotation_module.h"
#include "logic/commerce/special_offer_module.h"
#include "logic/crafting/recipe_categories_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/game_library.h"
#include "logic/items/drop_test_defs.h"  // the items tests' drop rows, in tests/
#include "logic/items/equipment_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/motor_bike_trade_fixer_module.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/system_news_module.h"
#include "logic/survival/exp_boost_module.h"

namespace cairn::building_test {
namespace {

using C = BuildModuleStateController;

// The bundled document with the motorbike's repair drop replaced by one of the given blocks.
std::shared_ptr<Definitions> ChangedDefs(const std::vector<std::pair<std::string, int>>& drop) {
  std::string doc = BuildingDocument();
  // The row's values are JSON strings that themselves hold quoted strings, hence the doubled
  // escapes. If the pattern is missing, the expectation fails and replace then throws, so no case
  // runs on an unchanged document.
  const std::string from = "\"dropId\": \"\\\"forge_repair\\\"\", \"productId\": \"\\\"factory_motorbike_lvl_0\\\"\"";
  const size_t at = doc.find(from);
  EXPECT_NE(at, std::string::npos);
  doc.replace(at, from.size(), "\"dropId\": \"\\\"bike_drop\\\"\", \"productId\": \"\\\"factory_motorbike_lvl_0\\\"\"");
  std::vector<std::string> slots, tiers, blocks;
  // Each item gets a slot, a tier and a block of its own: stone with 6 becomes slot bike_stone,
  // whose tier names bike_stone_block, whose block holds 6 stone. The names join the three rows,
  // so they must be built alike in all of them.
  for (const auto& [item, count] : drop) {
    slots.push_back("bike_" + item);
    tiers.push_back(items_test::TierRow("bike_" + item, "bike_" + item + "_block", "1"));
    blocks.push_back(items_test::BlockRow("bike_" + item + "_block", item, count, "1"));
  }
  // Dropping the last character opens the document's list again for three more collections; the
  // document must therefore end exactly in its closing bracket.
  doc.pop_back();
  doc += "," + crafting_test::Coll("RootDiceDef", {items_test::RootRow("bike_drop", slots, "1", false)}) + "," +
         crafting_test::Coll("TierDiceDef", tiers) + "," + crafting_test::Coll("BlockDiceDef", blocks) + "]";
  auto defs = std::make_shared<Definitions>(Definitions::FromDocument(doc, GameCatalogue(), 2));
  CheckGameDefinitions(*defs);
  return defs;
}

// The search has no end of its own: the item must already lie in storage 0, as it does after Give.
int32_t StackIndex(const items_test::ItemsCore& core, const std::string& item) {
  for (int32_t i = 0;; ++i)
    if (core.Storages().GetAt(0, i).ItemHash == GameItemHashName(item)) return i;
}

struct Need {
  std::string Item;
  int Needed, Added;
  friend bool operator==(const Need&, const Need&) = default;
};

// The trade holds hashes, which can't be turned back into names, so each is tried against the
// three names the cases use; any other item stays "?" and fails the comparison. The trade's own
// order is kept, so a reordered trade differs too. The trade must exist, since its info is
// dereferenced.
std::vector<Need> Needs(const items_test::ItemsCore& core, int32_t tradeId) {
  std::vector<Need> out;
  for (const auto& need : *core.Get<ItemsTradeModule>()->GetInfo(tradeId)) {
    std::string item = "?";
    for (const char* known : {"stone", "rope", "plank"})
      if (need.Key == GameItemHashName(known)) item = known;
    out.push_back({item, need.Value.Needed, need.Value.Added});
  }
  return out;
}

TEST(MotorBikeTradeFixer, AChangedRepairDropResetsTheTradeAndMailsBackWhatWasHandedIn) {
  struct Case {
    const char* Name;
    std::vector<std::pair<std::string, int>> Drop;
    std::vector<Need> Trade;
    int MailedStone, MailedRope;
  };
  // The saved trade asks for 5 stone and 2 rope and holds 3 and 1. Only the set of items decides:
  // rope 9 and stone 1 are the same two items, so the old counts and the handed-in items stay.
  // Stone alone is another set, so the trade starts again at 5 and 0, and all 3 stone and 1 rope
  // are mailed, even the stone that is still needed.
  const std::vector<Case> cases = {
      {"other items", {{"stone", 6}, {"plank", 1}}, {{"stone", 6, 0}, {"plank", 1, 0}}, 3, 1},
      {"the same items in another order and counts", {{"rope", 9}, {"stone", 1}}, {{"stone", 5, 3}, {"rope", 2, 1}}, 0, 0},
      {"one item fewer", {{"stone", 5}}, {{"stone", 5, 0}}, 3, 1},
  };
  for (const Case& c : cases) {
    BuildingGame g;
    const int32_t fabrique = g.Building().GetFabriqueId(std::string(C::_factoryBike));
    // The id is taken from the saved game and used again on the loaded one, so a trade that
    // follows the new drop has to keep its id.
    const int32_t trade = g.core.Get<BrokenFactoriesModule>()->GetTradeIdByFabrique(fabrique);
    // Fewer than needed of both items, so the trade is still open with items inside when the game
    // is saved.
    g.Give("stone", 3);
    g.Give("rope", 1);
    MemberOf<ItemsTradeModuleCmd>(g.Facade).AddItemsFromStorage(trade, 0, StackIndex(g.core, "stone"));
    MemberOf<ItemsTradeModuleCmd>(g.Facade).AddItemsFromStorage(trade, 0, StackIndex(g.core, "rope"));
    ASSERT_EQ(Needs(g.core, trade), (std::vector<Need>{{"stone", 5, 3}, {"rope", 2, 1}}));
    ASSERT_TRUE(g.Failures.empty());
    const auto save = g.core.Serializer->Deserialize<ModuleStateList>(g.Exec.FirstCore().SerializedState());

    // Building the core from the save and the changed definitions is the whole trigger: no tick or
    // command runs before the checks.
    items_test::ItemsCore loaded(BuildingLibrary(), ChangedDefs(c.Drop), save);
    EXPECT_EQ(Needs(loaded, trade), c.Trade) << c.Name;
    const MailStorageModule& mail = *loaded.Get<MailStorageModule>();
    EXPECT_EQ(mail.Count(GameItemHashName("stone")), c.MailedStone) << c.Name;
    EXPECT_EQ(mail.Count(GameItemHashName("rope")), c.MailedRope) << c.Name;
    for (const MailObject& m : mail.GetAllItems()) EXPECT_EQ(m.LifeTime.Value, 2592000) << c.Name;
  }
}

TEST(MotorBikeTradeFixer, ARepairedOrMissingFactoryIsLeftAlone) {
  BuildingGame g;
  const int32_t fabrique = g.Building().GetFabriqueId(std::string(C::_factoryBike));
  // This goes straight to the module and not through a command, so the save below is read from the
  // same core.
  g.core.Get<BrokenFactoriesModule>()->DiscardBrokenFabrique(fabrique);
  const auto save = g.core.Serializer->Deserialize<ModuleStateList>(g.core.Core->SerializedState());
  // A drop of plank alone shares no item with stone and rope, the kind of change that resets a
  // trade in the test above; here nothing may be mailed.
  items_test::ItemsCore loaded(BuildingLibrary(), ChangedDefs({{"plank", 1}}), save);
  EXPECT_TRUE(loaded.Get<MailStorageModule>()->GetAllItems().empty());
}

// The handlers of the game that exist, in the order of the core (descending type hash).
TEST(MotorBikeTradeFixer, TheGamesDefinitionsChangeHandlersRunInTypeHashOrder) {
  BuildingGame g;
  SharedLogicCore& core = *g.core.Core;
  // The core hands its handlers out as interface pointers, so the module is cast to the same
  // interface to compare addresses. A module that is no handler gives null, matches nothing and is
  // then lacking in the order.
  const auto named = [&](auto module, const char* name) {
    return std::pair<IDefinitionsChangeHandler*, std::string>{dynamic_cast<IDefinitionsChangeHandler*>(module.get()), name};
  };
  const std::vector<std::pair<IDefinitionsChangeHandler*, std::string>> known = {
      named(core.Get<QuestModule>(), "QuestModule"),
      named(core.Get<RecipesModule>(), "RecipesModule"),
      named(core.Get<MotorcycleModule>(), "MotorcycleModule"),
      named(core.Get<LocationObjectsModule>(), "LocationObjectsModule"),
      named(core.Get<ShopRotationModule>(), "ShopRotationModule"),
      named(core.Get<ExpBoostModule>(), "ExpBoostModule"),
      named(core.Get<BuildingModule>(), "BuildingModule"),
      named(core.Get<SystemNewsModule>(), "SystemNewsModule"),
      named(core.Get<RecipeCategoriesModule>(), "RecipeCategoriesModule"),
      named(core.Get<LocationsGeneratorModule>(), "LocationsGeneratorModule"),
      named(core.Get<ShopModule>(), "ShopModule"),
      named(core.Get<GlobalMapTravelModule>(), "GlobalMapTravelModule"),
      named(core.Get<EquipmentModule>(), "EquipmentModule"),
      named(core.Get<SpecialOfferModule>(), "SpecialOfferModule"),
      named(core.Get<MotorBikeTradeFixerModule>(), "MotorBikeTradeFixerModule")};
  std::vector<std::string> order;
  // Handlers without a row in the lookup are passed over silently, so a new one is checked only
  // once it is in both the lookup and the expected list.
  for (const auto& handler : core.GetServices<IDefinitionsChangeHandler>())
    for (const auto& [pointer, name] : known)
      if (pointer == handler.get()) order.push_back(name);
  // The game's list, less the modules not built yet.
  EXPECT_EQ(order, (std::vector<std::string>{"QuestModule", "RecipesModule", "MotorcycleModule", "LocationObjectsModule",
                                             "ShopRotationModule", "ExpBoostModule", "BuildingModule",
                                             "SystemNewsModule", "RecipeCategoriesModule", "LocationsGeneratorModule", "ShopModule",
                                             "GlobalMapTravelModule", "EquipmentModule", "SpecialOfferModule",
                                             "MotorBikeTradeFixerModule"}));
}

}  // namespace
}  // namespace cairn::building_test
