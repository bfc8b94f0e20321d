#pragma once
// A logic core over the game's modules for the crafting tests: the items tests' definitions with
// benches, recipes, fuels, categories and a broken factory added, and a stand-in of the
// experience module that records what it was given.
//
// The document: wood (50 a stack), plank (20), flint (10); the fuels coal (100 s) and kindling
// (30 s); the factories bench_1 (upgrades to bench_2), bench_2, oven (burns fuel), table (a
// parsing table with two open result slots) and forge (placed broken; its repair wants 4 stone);
// the bench recipes plank_recipe (5 wood -> 1 plank, 60 s, 3 exp, on both benches), rope_recipe
// (1 stone + 2 fiber -> 1 rope, 20 s, no advert speed-up), flint_recipe (2 stone -> 1 flint, 60 s,
// in the oven) and shell_rope (1 shell -> 2 rope, 10 s, experimental, on bench_2); the in-hand
// recipes rope_craft (3 fiber -> 1 rope, 2 exp), shell_and_flint (1 stone -> 1 shell + 1 flint, 0
// exp) and secret_craft (needs a recipe item); the parsing recipe parse_sword (a sword into 1-3
// wood, nothing, 2 stone and 1 flint: three result slots, the third locked); and the categories
// blades (the sword) and armour (the helm).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/di/service_collection_extensions.h"
#include "core/di/inject.h"
#include "core/modules/module_declaration.h"
#include "logic/game_library.h"
#include "logic/game_modules.h"
#include "logic/items/drop_test_defs.h"  // the items tests' drop rows, in tests/
#include "logic/items/items_core.h"     // the items tests' core, in tests/
#include "logic/survival/experience_access.h"
#include "tests/support/logic/crafting_records.h"

namespace cairn::crafting_test {

using items_test::ItemsCore;
using items_test::Quoted;

struct ExperienceLog {
  int32_t Level = 1;
  std::vector<int32_t> Gains;  // every AddExp, in order
};

class ExperienceLogInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override;
};

// Registered after the game's own experience access, so it answers the crafting modules in its
// place.
class FakeExperience final : public IExperienceModule, public IExperienceGain {
 public:
  using CairnInterfaces = di::Interfaces<IExperienceModule, IExperienceGain>;
  using CairnInject = di::Inject<ExperienceLog&>;
  explicit FakeExperience(ExperienceLog& log) : log_(&log) {}
  int32_t GetLvl() const override { return log_->Level; }
  void AddExp(int32_t amount, XPReason reason) override {
    if (reason == XPReason::Craft) log_->Gains.push_back(amount);
  }

 private:
  ExperienceLog* log_;
};

inline void ExperienceLogInstaller::InstallServices(di::ServiceCollection& services) {
  services.AddSingleton<ExperienceLog>();
  di::AddSingletonWithInterfaces<FakeExperience>(services);
}

inline std::string Coll(const std::string& type, const std::vector<std::string>& rows) {
  std::string out = "{\"TypeName\":\"CommonModules." + type + "\",\"Data\":[";
  for (size_t i = 0; i < rows.size(); ++i) out += (i == 0 ? "" : ",") + rows[i];
  return out + "]}";
}

// The parts of the document; a test may swap one (the categories, the repair drop's count).
struct CraftingDocSpec {
  std::vector<std::string> Categories = {
      testsupport::CategoryRecord("blades", "[\"sword\"]", 3600, 20, 2, 1, R"({"1":[0,1,1,1,1],"2":[10,0.5,0.5,0.5,0.25]})"),
      testsupport::CategoryRecord("armour", "[\"helm\"]", 3600, 20, 2, 1, R"({"1":[0,1,1,1,1]})")};
  int RepairStone = 4;
  int UnusedDropCount = 300;  // a drop no repair names; a trade never counts it
};

inline std::string CraftingDocument(const CraftingDocSpec& spec = {}) {
  using testsupport::FactoryRecord;
  using testsupport::FactorySpec;
  using testsupport::RecipeSpec;
  using testsupport::RecipeCraftRecord;
  using testsupport::RecipeFactoryRecord;
  std::string doc = items_test::Document();
  doc.pop_back();
  const std::string plainItems = "{\"TypeName\":\"SharedLogic.Defs.Items.GameItemDef\",\"Data\":[" +
                                 items_test::PlainItem("wood", 50) + "," + items_test::PlainItem("plank", 20) + "," +
                                 items_test::PlainItem("flint", 10) + "]}";
  return doc + "," + plainItems + "," +
         Coll("FuelDef", {testsupport::FuelRecord("coal", 10, 100), testsupport::FuelRecord("kindling", 10, 30)}) + "," +
         Coll("FactoryDef", {FactoryRecord(FactorySpec("bench_1").UpgradesTo("bench_2")), FactoryRecord(FactorySpec("bench_2")),
                             FactoryRecord(FactorySpec("oven").Oven()),
                             FactoryRecord(FactorySpec("table").ParsingTable(2)),
                             FactoryRecord(FactorySpec("forge").Broken())}) +
         "," + Coll("PreBuilds", {testsupport::PreBuildsRecord("forge_repair", "repair_drop", "forge")}) + "," +
         Coll("RootDiceDef", {items_test::RootRow("repair_drop", {"repair_tier"}, "1", false),
                              items_test::RootRow("unused_drop", {"unused_tier"}, "1", false)}) +
         "," +
         Coll("TierDiceDef", {items_test::TierRow("repair_tier", "repair_block", "1"),
                              items_test::TierRow("unused_tier", "unused_block", "1")}) +
         "," +
         Coll("BlockDiceDef", {items_test::BlockRow("repair_block", "stone", spec.RepairStone, "1"),
                               items_test::BlockRow("unused_block", "sand", spec.UnusedDropCount, "1")}) +
         "," +
         Coll("RecipeFactory",
              {RecipeFactoryRecord(RecipeSpec("plank_recipe", R"({"plank":1})", R"({"wood":5})")
                                       .On(R"(["bench_1","bench_2"])")
                                       .WithExp(3)),
               RecipeFactoryRecord(RecipeSpec("rope_recipe", R"({"rope":1})", R"({"stone":1,"fiber":2})")
                                       .Time(20)
                                       .On(R"(["bench_1"])")
                                       .NoAdverts()),
               RecipeFactoryRecord(RecipeSpec("flint_recipe", R"({"flint":1})", R"({"stone":2})").On(R"(["oven"])")),
               RecipeFactoryRecord(RecipeSpec("shell_rope", R"({"rope":2})", R"({"shell":1})")
                                       .Time(10)
                                       .On(R"(["bench_2"])")
                                       .IsExperimental())}) +
         "," +
         Coll("RecipeCraft",
              {RecipeCraftRecord(RecipeSpec("rope_craft", R"({"rope":1})", R"({"fiber":3})").WithExp(2)),
               RecipeCraftRecord(RecipeSpec("shell_and_flint", R"({"shell":1,"flint":1})", R"({"stone":1})")),
               RecipeCraftRecord(RecipeSpec("secret_craft", R"({"rope":1})", R"({"stone":1})").NeedsRecipe())}) +
         "," +
         Coll("ParsingRecipe", {testsupport::ParsingRecord(
                                   "parse_sword", R"({"sword":1})",
                                   R"([{"wood":{"1":50,"3":50}},{},{"stone":{"2":100}},{"flint":{"1":100}}])",
                                   R"({"0.25":0.5,"0.5":0.8,"1.0":1.0})", 30, 4)}) +
         "," + Coll("RecipeCategory", spec.Categories) + "]";
}

inline const DefinitionCatalogue& Catalogue() {
  static const DefinitionCatalogue catalogue = items_test::MakeCatalogue();
  return catalogue;
}

inline std::shared_ptr<Definitions> CraftingDefs(const CraftingDocSpec& spec = {}) {
  return std::make_shared<Definitions>(Definitions::FromDocument(CraftingDocument(spec), Catalogue(), 1));
}

inline const CodeLibrary& CraftingLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib("Cairn.Crafting.Tests");
    RegisterGameModules(lib);
    GameModules(lib)
        .AddServiceInstaller<ExperienceLogInstaller>();
    return lib;
  }();
  return library;
}

inline ItemsCore CraftingCore(const CraftingDocSpec& spec = {}) { return ItemsCore(CraftingLibrary(), CraftingDefs(spec)); }

}  // namespace cairn::crafting_test
