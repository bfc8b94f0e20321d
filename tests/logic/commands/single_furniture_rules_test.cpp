// The rules other modules give the single furniture of a group: every source of the piece's
// group is asked (also after one refused), a group without sources has no rules, and a piece of
// another group is not asked about.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "building_defs.h"
#include "core/di/service_collection_extensions.h"
#include "logic/building/building_module.h"
#include "logic/game_library.h"
#include "logic/game_modules.h"
#include "logic/items/storages_module.h"
#include "tests/logic/items/items_core.h"

namespace cairn::building_test {
namespace {

// Gives the group beds two sources of rules and checks how their answers decide whether a placed
// piece may be removed or moved. BedRulesInstaller registers one BedRules object, through which
// the test sets the answers and the two sources count their questions. The definitions add a bed
// in that group and a stool in another one, and RulesLibrary joins the installer to the game's
// modules. Each case builds its own core, places both pieces, sets the count to zero and then
// asks.
const std::string Home(BuildModuleStateController::StartRegionId);

// The sources read these flags at each question, so the test can still set them after the core is
// built.
struct BedRules {
  bool FirstAllows = true;
  bool SecondAllows = true;
  // Counts the questions of both sources together, whichever of the three methods was called.
  int Asked = 0;
};

// N turns one body into two distinct types, which can be registered side by side. It also picks
// the flag: 0 reads FirstAllows, 1 reads SecondAllows.
template <int N>
class BedRule final : public ISingleFurnitureContainerModifier {
 public:
  using CairnInterfaces = di::Interfaces<ISingleFurnitureContainerModifier>;
  using CairnInject = di::Inject<BedRules&>;
  explicit BedRule(BedRules& rules) : rules_(&rules) {}
  std::string GroupId() const override { return "beds"; }
  bool CanRemove() const override { return Answer(); }
  bool CanMove() const override { return Answer(); }
  bool CanUpgrade() const override { return Answer(); }

 private:
  bool Answer() const {
    // Counted before the answer is chosen, so a refusal counts as well.
    ++rules_->Asked;
    return N == 0 ? rules_->FirstAllows : rules_->SecondAllows;
  }
  // Not owned: the container's BedRules is shared with the other source and with the test.
  BedRules* rules_;
};

class BedRulesInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override {
    services.AddSingleton<BedRules>();
    di::AddSingletonWithInterfaces<BedRule<0>>(services);
    di::AddSingletonWithInterfaces<BedRule<1>>(services);
  }
};

std::string Single(const std::string& id, const std::string& group) {
  // The values are JSON text inside JSON strings, hence the doubled escapes: for stool the id
  // field reads "\"stool\"".
  return "{\"id\":\"\\\"" + id +
         "\\\"\",\"resources\":\"{}\",\"rarity\":\"0\",\"stackSize\":\"1\",\"playerLvl\":\"0\",\"size\":\"1\","
         "\"upgradeItem\":\"\\\"\\\"\",\"buildMode\":\"2\",\"upgradeItemPrice\":\"[]\",\"subAnchors\":\"{}\","
         "\"rotationVariants\":\"[0]\",\"buildingAnchorTypes\":\"[0]\",\"subAnchorTypes\":\"[]\","
         "\"parentContainerLvl\":\"0\",\"prefabName\":\"\\\"m\\\"\",\"needRepair\":\"false\",\"level\":\"1\","
         "\"ignoreTypeOwnLimit\":\"true\",\"overrideSelectorColor\":\"\\\"\\\"\",\"interactionDelay\":\"0\","
         "\"interactionIcon\":\"\\\"\\\"\",\"groupId\":\"\\\"" +
         group + "\\\"\",\"imageName\":\"\\\"\\\"\"}";
}

std::shared_ptr<Definitions> SingleDefs() {
  static const std::shared_ptr<Definitions> defs = [] {
    std::string doc = BuildingDocument();
    // Takes off the closing bracket of the document's array, so that one more collection can be
    // added before it is closed again.
    doc.pop_back();
    doc += "," + crafting_test::Coll("SingleFurnitureDef", {Single("straw_bed", "beds"), Single("stool", "chairs")}) + "]";
    return std::make_shared<Definitions>(Definitions::FromDocument(doc, GameCatalogue(), 1));
  }();
  return defs;
}

const CodeLibrary& RulesLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib("Cairn.Building.SingleRules.Tests");
    RegisterGameModules(lib);
    GameModules(lib)
        .AddServiceInstaller<crafting_test::ExperienceLogInstaller>()
        .AddServiceInstaller<BedRulesInstaller>();
    return lib;
  }();
  return library;
}

TEST(SingleFurnitureRules, EverySourceOfTheGroupIsAskedAndAllMustAllow) {
  struct Case {
    bool First, Second, Allowed;
  };
  // The second case is the one that shows that asking goes on after a refusal, because there the
  // first flag is false.
  for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    items_test::ItemsCore core(RulesLibrary(), SingleDefs());
    BuildingModule& building = *core.Get<BuildingModule>();
    BedRules& rules = *core.Get<BedRules>();
    rules.FirstAllows = c.First;
    rules.SecondAllows = c.Second;
    core.Storages().Add(0, "straw_bed", 1, 0, 1.0f);
    core.Storages().Add(0, "stool", 1, 0, 1.0f);
    const int32_t bed = building.SpendAndApplyOnFoundationBuild(Home, "straw_bed", 0, 10, 2);
    const int32_t stool = building.SpendAndApplyOnFoundationBuild(Home, "stool", 0, 11, 2);
    ASSERT_GE(bed, 0);
    ASSERT_GE(stool, 0);
    // Questions asked while the pieces were placed must not enter the counts below.
    rules.Asked = 0;
    EXPECT_EQ(building.CanRemove(bed), c.Allowed);
    EXPECT_EQ(rules.Asked, 2) << "both asked, also after a refusal";
    EXPECT_EQ(building.CanMove(bed), c.Allowed);
    EXPECT_TRUE(building.CanRemove(stool)) << "a group without sources has no rules";
    EXPECT_TRUE(building.CanMove(stool));
    // Two questions about the bed to two sources make 4, so the two about the stool added none.
    EXPECT_EQ(rules.Asked, 4) << "the chairs' questions reach no bed rule";
  }
}

}  // namespace
}  // namespace cairn::building_test
