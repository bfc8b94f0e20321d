#include "tests/logic/commands/building_core.h"

#include "logic/commands/commands.h"
#include "logic/game_library.h"
#include "logic/game_modules.h"

namespace cairn::building_test {

std::string KilnRecord(const std::string& id) {
  std::string record = testsupport::FactoryRecord(testsupport::FactorySpec(id));
  const std::string from = "\"ownLimitByLevelTrasholds\":{}";
  record.replace(record.find(from), from.size(), "\"ownLimitByLevelTrasholds\":{\"0\":1}");
  const std::string family = "\"factoryType\":\"\\\"Workbench\\\"\"";
  record.replace(record.find(family), family.size(), "\"factoryType\":\"\\\"Kiln\\\"\"");
  return record;
}

std::string BuildingDocument() {
  std::ifstream file(testsupport::BundledDefinitionsPath(), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::string doc = text.str();
  doc.erase(doc.find_last_of(']'));
  return doc + "," + crafting_test::Coll("FactoryDef", {KilnRecord("kiln_lvl_1"), KilnRecord("kiln_lvl_2")}) + "]";
}

const DefinitionCatalogue& GameCatalogue() {
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue c;
    RegisterGameDefinitionTypes(c);
    return c;
  }();
  return catalogue;
}

std::shared_ptr<Definitions> BuildingDefs() {
  static const std::shared_ptr<Definitions> defs =
      std::make_shared<Definitions>(Definitions::FromDocument(BuildingDocument(), GameCatalogue(), 1));
  return defs;
}

const CodeLibrary& BuildingLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib("Cairn.Building.Tests");
    RegisterGameModules(lib);
    GameModules(lib).AddServiceInstaller<crafting_test::ExperienceLogInstaller>();
    return lib;
  }();
  return library;
}

BuildingGame::BuildingGame(std::shared_ptr<Definitions> defs)
    : core(BuildingLibrary(), std::move(defs)),
      Exec(*core.Core, *core.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = nullptr}),
      _facade(std::make_unique<Commands>(KeepFailures(*core.Core), Exec)),
      Facade(*_facade) {}

BuildingGame::~BuildingGame() = default;

SharedLogicCore& BuildingGame::KeepFailures(SharedLogicCore& c) {
  Exec.SetOnFail(CommandExecutorBase::FailAction::Callback(
      [this](ExecutionFailReason reason) { Failures.push_back(reason.ToString()); }));
  return c;
}

void BuildingGame::Give(const std::string& item, int32_t count) {
  Facade.StoragesModuleCommands.Add(0, item, count, 0, 1.0f);
}

}  // namespace cairn::building_test
