/*
 * Makes a single core over a small document written in place: game constants, one default
 * location, the survival collections and the player levels. The kit supplies the remaining
 * settings.
 */
#include "tests/logic/commands/game_core.h"

#include "core/defs/definition_catalogue.h"
#include "tests/support/logic/location_record.h"

namespace cairn::exectest {

std::unique_ptr<SharedLogicCore> GameCore(testsupport::CoreKit& kit) {
  // The catalogue is the same for every core and is built once; document and definitions are made
  // anew on each call.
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
