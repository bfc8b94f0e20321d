/*
 * Assembles a complete crafting setup: one definitions document with items, fuels, factories,
 * dice, recipes and categories, and a library in which experience is replaced by a fake. The fake
 * reads the level from a log and writes craft gains back to it, so a test steers and observes
 * experience through that one object. CraftingCore joins the two halves. The library and the
 * catalogue are built once, while the definitions are parsed again for each spec.
 */
#include "tests/logic/crafting/crafting_core.h"

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/service_collection_extensions.h"
#include "logic/game_library.h"
#include "logic/game_modules.h"
#include "logic/survival/experience_access.h"
#include "tests/logic/items/drop_test_defs.h"
#include "tests/logic/items/items_core.h"

namespace cairn::crafting_test {

namespace {

// Stands in for both experience interfaces at once. It keeps no numbers of its own, so a level set
// in the log takes effect on the next GetLvl call.
class FakeExperience final : public IExperienceModule, public IExperienceGain {
 public:
  using CairnInterfaces = di::Interfaces<IExperienceModule, IExperienceGain>;
  using CairnInject = di::Inject<ExperienceLog&>;
  explicit FakeExperience(ExperienceLog& log) : log_(&log) {}
  int32_t GetLvl() const override { return log_->Level; }
  void AddExp(int32_t amount, XPReason reason) override {
    // Gains for other reasons are dropped, so Gains lists craft amounts alone, in the order they
    // came.
    if (reason == XPReason::Craft) log_->Gains.push_back(amount);
  }

 private:
  // Not owned; the log has to outlive this object.
  ExperienceLog* log_;
};

}  // namespace

// The log is a singleton, so the instance a test fetches is the one the fake writes to.
void ExperienceLogInstaller::InstallServices(di::ServiceCollection& services) {
  services.AddSingleton<ExperienceLog>();
  di::AddSingletonWithInterfaces<FakeExperience>(services);
}

// Adds the "CommonModules." prefix itself, so callers pass the short type name. Rows must be
// finished JSON objects; with no rows the list is simply empty.
std::string Coll(const std::string& type, const std::vector<std::string>& rows) {
  std::string out = "{\"TypeName\":\"CommonModules." + type + "\",\"Data\":[";
  for (size_t i = 0; i < rows.size(); ++i) out += (i == 0 ? "" : ",") + rows[i];
  return out + "]}";
}

// The ids in these records refer to one another, so rename them together. For example,
// "forge_repair" names "repair_drop", which leads through "repair_tier" to "repair_block", whose
// row holds spec.RepairStone stone. The "unused_drop" chain is built the same way but no PreBuilds
// record here refers to it.
std::string CraftingDocument(const CraftingDocSpec& spec) {
  using testsupport::FactoryRecord;
  using testsupport::FactorySpec;
  using testsupport::RecipeCraftRecord;
  using testsupport::RecipeFactoryRecord;
  using testsupport::RecipeSpec;
  std::string doc = items_test::Document();
  // Removes the closing bracket of the collection list so that more collections can follow; the
  // return statement puts it back.
  doc.pop_back();
  // Written by hand because this type lives under "SharedLogic.Defs.Items", and Coll would put
  // "CommonModules." in front of it.
  const std::string plainItems = "{\"TypeName\":\"SharedLogic.Defs.Items.GameItemDef\",\"Data\":[" +
                                 items_test::PlainItem("wood", 50) + "," + items_test::PlainItem("plank", 20) + "," +
                                 items_test::PlainItem("flint", 10) + "]}";
  // The factories cover an upgrade pair (bench_1 to bench_2), a fuel burner, a parsing table with
  // two result slots and a factory in need of repair. The recipes differ in where they run:
  // plank_recipe on both benches, rope_recipe on bench_1, shell_rope on bench_2 and flint_recipe
  // in the oven.
  return doc + "," + plainItems + "," +
         Coll("FuelDef", {testsupport::FuelRecord("coal", 10, 100), testsupport::FuelRecord("kindling", 10, 30)}) +
         "," +
         Coll("FactoryDef",
              {FactoryRecord(FactorySpec("bench_1").UpgradesTo("bench_2")), FactoryRecord(FactorySpec("bench_2")),
               FactoryRecord(FactorySpec("oven").Oven()), FactoryRecord(FactorySpec("table").ParsingTable(2)),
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
         Coll("ParsingRecipe",
              {testsupport::ParsingRecord("parse_sword", R"({"sword":1})",
                                          R"([{"wood":{"1":50,"3":50}},{},{"stone":{"2":100}},{"flint":{"1":100}}])",
                                          R"({"0.25":0.5,"0.5":0.8,"1.0":1.0})", 30, 4)}) +
         "," + Coll("RecipeCategory", spec.Categories) + "]";
}

// Returned by reference from a static, so it outlives the definitions that are built with it.
const DefinitionCatalogue& Catalogue() {
  static const DefinitionCatalogue catalogue = items_test::MakeCatalogue();
  return catalogue;
}

// Parses a new document on each call, so two tests with different specs never share definitions.
std::shared_ptr<Definitions> CraftingDefs(const CraftingDocSpec& spec) {
  return std::make_shared<Definitions>(Definitions::FromDocument(CraftingDocument(spec), Catalogue(), 1));
}

const CodeLibrary& CraftingLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib("Cairn.Crafting.Tests");
    RegisterGameModules(lib);
    GameModules(lib).AddServiceInstaller<ExperienceLogInstaller>();
    return lib;
  }();
  return library;
}

// The core is constructed directly in the caller's object, so ItemsCore need not be movable for
// this to work.
ItemsCore CraftingCore(const CraftingDocSpec& spec) { return ItemsCore(CraftingLibrary(), CraftingDefs(spec)); }

}  // namespace cairn::crafting_test
