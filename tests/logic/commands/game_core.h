#pragma once
// A core with every module of the game, over the least definitions a new game needs: the game
// constants, the home location and the survival settings with the level table.

#include <memory>
#include <string>

#include "core/defs/definition_catalogue.h"
#include "logic/game_library.h"
#include "tests/logic/items/items_test_defs.h"
#include "tests/support/logic_core/core_kit.h"

namespace cairn::exectest {

inline std::unique_ptr<SharedLogicCore> GameCore(testsupport::CoreKit& kit) {
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue c;
    RegisterGameDefinitionTypes(c);
    return c;
  }();
  const std::string document = std::string(R"([{"TypeName":"CommonModules.GameConstantsDef","Data":[)") +
                               items_test::kConstants + "]}," +
                               testsupport::LocationCollection(testsupport::LocationRecord({})) + "," +
                               testsupport::SurvivalCollections() + "," + testsupport::PlayerLevelCollection() + "]";
  return std::make_unique<SharedLogicCore>(
      kit.Settings(std::nullopt, std::make_shared<Definitions>(Definitions::FromDocument(document, catalogue, 0))));
}

}  // namespace cairn::exectest
