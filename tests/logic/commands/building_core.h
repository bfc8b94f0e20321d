#pragma once
// A logic core over the game's modules and the bundled definitions for the home base tests, so
// that every new game holds the default layout; a few records are added for the rules the
// layout does not show: the kiln family (grades lvl_1 and lvl_2, one of the family owned). The
// facade runs on the double executor, as the game plays.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/executors/double_logic_command_executor.h"
#include "core/logic/modules_changes_tracker.h"
#include "logic/building/building_module.h"
#include "logic/commands/commands.h"
#include "tests/support/source_paths.h"
#include "logic/crafting/crafting_core.h"  // the crafting tests' experience stand-in, in tests/

namespace cairn::building_test {

inline std::string KilnRecord(const std::string& id) {
  std::string record = testsupport::FactoryRecord(testsupport::FactorySpec(id));
  const std::string from = "\"ownLimitByLevelTrasholds\":{}";
  record.replace(record.find(from), from.size(), "\"ownLimitByLevelTrasholds\":{\"0\":1}");
  const std::string family = "\"factoryType\":\"\\\"Workbench\\\"\"";
  record.replace(record.find(family), family.size(), "\"factoryType\":\"\\\"Kiln\\\"\"");
  return record;
}

inline std::string BuildingDocument() {
  std::ifstream file(testsupport::BundledDefinitionsPath(), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::string doc = text.str();
  doc.erase(doc.find_last_of(']'));
  return doc + "," + crafting_test::Coll("FactoryDef", {KilnRecord("kiln_lvl_1"), KilnRecord("kiln_lvl_2")}) + "]";
}

inline const DefinitionCatalogue& GameCatalogue() {
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue c;
    RegisterGameDefinitionTypes(c);
    return c;
  }();
  return catalogue;
}

inline std::shared_ptr<Definitions> BuildingDefs() {
  static const std::shared_ptr<Definitions> defs =
      std::make_shared<Definitions>(Definitions::FromDocument(BuildingDocument(), GameCatalogue(), 1));
  return defs;
}

inline const CodeLibrary& BuildingLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib("Cairn.Building.Tests");
    RegisterGameModules(lib);
    GameModules(lib)
        .AddServiceInstaller<crafting_test::ExperienceLogInstaller>();
    return lib;
  }();
  return library;
}

// A core of a new game, with the facade on the double executor.
struct BuildingGame {
  explicit BuildingGame(std::shared_ptr<Definitions> defs = BuildingDefs())
      : core(BuildingLibrary(), std::move(defs)),
        Exec(*core.Core, *core.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = nullptr}),
        Facade(KeepFailures(*core.Core), Exec) {}

  bool CoresAgree() const {
    return Exec.FirstCore().Get<IModulesChangesTracker>()->ModulesHash() ==
               Exec.SecondCore().Get<IModulesChangesTracker>()->ModulesHash() &&
           Exec.FirstCore().SerializedState() == Exec.SecondCore().SerializedState();
  }
  BuildingModule& Building() const { return *core.Get<BuildingModule>(); }
  int32_t Held(const std::string& item) const { return core.Inventory().Count(item); }
  void Give(const std::string& item, int32_t count) { Facade.StoragesModuleCommands.Add(0, item, count, 0, 1.0f); }
  crafting_test::ExperienceLog& Level() const { return *core.Get<crafting_test::ExperienceLog>(); }

  items_test::ItemsCore core;
  LocalDoubleLogicCommandExecutor Exec;
  std::vector<std::string> Failures;
  Commands Facade;

 private:
  SharedLogicCore& KeepFailures(SharedLogicCore& c) {
    Exec.SetOnFail(CommandExecutorBase::FailAction::Callback(
        [this](ExecutionFailReason reason) { Failures.push_back(reason.ToString()); }));
    return c;
  }
};

}  // namespace cairn::building_test
