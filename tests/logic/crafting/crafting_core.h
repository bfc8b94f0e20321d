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

#include "core/modules/module_declaration.h"
#include "logic/items/items_test_defs.h"  // the items tests' records, in tests/
#include "tests/support/logic/crafting_records.h"

namespace cairn {
class DefinitionCatalogue;
class Definitions;
}  // namespace cairn

namespace cairn::items_test {
struct ItemsCore;
}  // namespace cairn::items_test

namespace cairn::crafting_test {

using items_test::ItemsCore;
using items_test::Quoted;

struct ExperienceLog {
  int32_t Level = 1;
  std::vector<int32_t> Gains;  // every AddExp, in order
};

// The log, and a stand-in of the experience module over it (registered after the game's own
// experience access, so it answers the crafting modules in its place).
class ExperienceLogInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override;
};

std::string Coll(const std::string& type, const std::vector<std::string>& rows);

// The parts of the document; a test may swap one (the categories, the repair drop's count).
struct CraftingDocSpec {
  std::vector<std::string> Categories = {
      testsupport::CategoryRecord("blades", "[\"sword\"]", 3600, 20, 2, 1, R"({"1":[0,1,1,1,1],"2":[10,0.5,0.5,0.5,0.25]})"),
      testsupport::CategoryRecord("armour", "[\"helm\"]", 3600, 20, 2, 1, R"({"1":[0,1,1,1,1]})")};
  int RepairStone = 4;
  int UnusedDropCount = 300;  // a drop no repair names; a trade never counts it
};

std::string CraftingDocument(const CraftingDocSpec& spec = {});

const DefinitionCatalogue& Catalogue();

std::shared_ptr<Definitions> CraftingDefs(const CraftingDocSpec& spec = {});

const CodeLibrary& CraftingLibrary();

ItemsCore CraftingCore(const CraftingDocSpec& spec = {});

}  // namespace cairn::crafting_test
