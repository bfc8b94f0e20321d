/*
 * Sets up a game on two cores over the bundled definitions plus two kiln factories added as text.
 * The catalogue, definitions and library are built on first use and then shared by the games of
 * the process, while each BuildingGame has its own core, executor and facade. Commands go in
 * through the facade, and the reason of a failed one ends up in Failures. CoresAgree then tells
 * whether both cores hold the same state.
 */
#include "tests/logic/commands/building_core.h"

#include <fstream>
#include <sstream>

#include "core/defs/definition_catalogue.h"
#include "core/logic/modules_changes_tracker.h"
#include "logic/building/building_module.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/game_library.h"
#include "logic/items/player_inventory_module.h"
#include "tests/support/source_paths.h"

namespace cairn::building_test {

// Patches the text of an ordinary factory record. Both searched fragments must occur in it exactly
// as written, since a failed find gives npos and replace then throws std::out_of_range.
std::string KilnRecord(const std::string& id) {
  std::string record = testsupport::FactoryRecord(testsupport::FactorySpec(id));
  const std::string from = "\"ownLimitByLevelTrasholds\":{}";
  record.replace(record.find(from), from.size(), "\"ownLimitByLevelTrasholds\":{\"0\":1}");
  // The value is a JSON string holding its own quotes, so the document text reads
  // "factoryType":"\"Workbench\"" and the replacement keeps that double quoting.
  const std::string family = "\"factoryType\":\"\\\"Workbench\\\"\"";
  record.replace(record.find(family), family.size(), "\"factoryType\":\"\\\"Kiln\\\"\"");
  return record;
}

std::string BuildingDocument() {
  std::ifstream file(testsupport::BundledDefinitionsPath(), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::string doc = text.str();
  // Cuts off the closing bracket and whatever follows it, so that one more collection fits inside
  // the array. An unreadable file leaves the text empty, and erase then throws.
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
    lib.AddServiceInstaller<crafting_test::ExperienceLogInstaller>();
    return lib;
  }();
  return library;
}

// KeepFailures runs while _facade is being initialised and uses Exec, so Exec has to be
// constructed before _facade, and core before Exec.
BuildingGame::BuildingGame(std::shared_ptr<Definitions> defs)
    : core(BuildingLibrary(), std::move(defs)),
      Exec(*core.Core, *core.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = nullptr}),
      _facade(KeepFailures(*core.Core), Exec),
      Facade(*_facade) {}

BuildingGame::~BuildingGame() = default;

SharedLogicCore& BuildingGame::KeepFailures(SharedLogicCore& c) {
  Exec.SetOnFail(CommandExecutorBase::FailAction::Callback(
      [this](ExecutionFailReason reason) { Failures.push_back(reason.ToString()); }));
  return c;
}

// The serialized states are compared only when the hashes already match.
bool BuildingGame::CoresAgree() const {
  return Exec.FirstCore().Get<IModulesChangesTracker>()->ModulesHash() ==
             Exec.SecondCore().Get<IModulesChangesTracker>()->ModulesHash() &&
         Exec.FirstCore().SerializedState() == Exec.SecondCore().SerializedState();
}

BuildingModule& BuildingGame::Building() const { return *core.Get<BuildingModule>(); }

int32_t BuildingGame::Held(const std::string& item) const { return core.Inventory().Count(item); }

void BuildingGame::Give(const std::string& item, int32_t count) {
  MemberOf<StoragesModuleCmd>(Facade).Add(0, item, count, 0, 1.0f);
}

}  // namespace cairn::building_test
