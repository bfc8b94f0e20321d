// The drop tests' rows and definitions, compiled once for every test that uses them.

#include "tests/logic/items/drop_test_defs.h"

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "logic/game_library.h"
#include "tests/logic/items/items_test_defs.h"

namespace cairn::items_test {

// Returns a JSON string that contains a JSON list, so {"a", "b"} becomes "[\"a\",\"b\"]". No ids
// give "[]". The ids are not escaped.
std::string JsonList(const std::vector<std::string>& ids) {
  std::string text = "\"[";
  for (size_t i = 0; i < ids.size(); ++i) text += std::string(i == 0 ? "" : ",") + "\\\"" + ids[i] + "\\\"";
  return text + "]\"";
}

// Slots are tier ids. The weight is passed as text and copied without quotes, so a test decides
// exactly how the number is written.
std::string RootRow(const std::string& drop, const std::vector<std::string>& slots, const std::string& weight,
                    bool controlled) {
  return "{\"dropId\":" + Quoted(drop) + ",\"slots\":" + JsonList(slots) + ",\"weight\":" + weight +
         ",\"isControlled\":" + (controlled ? "true" : "false") + "}";
}

// Rows with the same tier id are alternatives that point at different blocks.
std::string TierRow(const std::string& tier, const std::string& block, const std::string& weight) {
  return "{\"tierId\":" + Quoted(tier) + ",\"blockId\":" + Quoted(block) + ",\"weight\":" + weight + "}";
}

// The multipliers and the weight are copied as number text, while count, perCycle and stars are
// converted here. The value perCycle ends up in controlledDropsCount.
std::string BlockRow(const std::string& block, const std::string& item, int count, const std::string& weight,
                     unsigned perCycle, const std::string& minMult, const std::string& maxMult,
                     unsigned stars) {
  return "{\"blockId\":" + Quoted(block) + ",\"id\":" + Quoted(item) + ",\"count\":" + std::to_string(count) +
         ",\"weight\":" + weight + ",\"durabilityMinMult\":" + minMult + ",\"durabilityMaxMult\":" + maxMult +
         ",\"controlledDropsCount\":" + std::to_string(perCycle) + ",\"lootBoxStarRarityCount\":" +
         std::to_string(stars) + "}";
}

// The three tables are linked by ids: a root's slots name tiers, and a tier's blockId names a
// block.
DropRows TestDropRows() {
  DropRows rows;
  // The drop pair3 uses the tier two in three slots, and shared has two root rows of equal weight,
  // one with slot a and one with a and b. The drops ctl and zero are controlled, and empty has no
  // slots at all.
  rows.Roots = {RootRow("pair3", {"two", "two", "two"}, "1", false),
                RootRow("tools", {"swords", "ropes"}, "1", false),
                RootRow("shared", {"a"}, "1", false),
                RootRow("shared", {"a", "b"}, "1", false),
                RootRow("ctl", {"ab"}, "1", true),
                RootRow("zero", {"never"}, "1", true),
                RootRow("weightless", {"w", "w"}, "1", false),
                RootRow("empty", {}, "1", false)};
  // The tier two has two rows of equal weight, so a slot leads to 2 stone or 4 fiber. In the tier
  // w the fibers row has weight 0, which leaves stones as the one row with any weight.
  rows.Tiers = {TierRow("two", "stones", "1"),   TierRow("two", "fibers", "1"), TierRow("swords", "swords", "1"),
                TierRow("ropes", "ropes", "1"),  TierRow("a", "shells", "1"),   TierRow("b", "sands", "1"),
                TierRow("ab", "ab", "1"),        TierRow("never", "never", "1"), TierRow("w", "stones", "1"),
                TierRow("w", "fibers", "0")};
  // In the block ab, stone has a controlled count of 2 and fiber of 1, while the sole row of never
  // has 0. The swords are the one row with a durability range, 0.5 to 1.
  rows.Blocks = {BlockRow("stones", "stone", 2, "1", 0, "1", "1", 1),
                 BlockRow("fibers", "fiber", 4, "1", 0, "1", "1", 2),
                 BlockRow("swords", "sword", 3, "1", 0, "0.5", "1", 3),
                 BlockRow("ropes", "rope", 3, "1"),
                 BlockRow("shells", "shell", 1, "1"),
                 BlockRow("sands", "sand", 10, "1"),
                 BlockRow("ab", "stone", 1, "1", 2),
                 BlockRow("ab", "fiber", 1, "1", 1),
                 BlockRow("never", "shell", 1, "1", 0)};
  return rows;
}

// Puts "CommonModules." before the type, so pass the short name. Commas go between rows, never
// after the last one, as JSON requires.
std::string Collection(const std::string& type, const std::vector<std::string>& rows) {
  std::string text = "{\"TypeName\":\"CommonModules." + type + "\",\"Data\":[";
  for (size_t i = 0; i < rows.size(); ++i) text += (i == 0 ? "" : ",") + rows[i];
  return text + "]}";
}

std::string DropDocument(const DropRows& rows) {
  std::string doc = Document();
  doc.pop_back();  // the closing bracket of the collection list
  return doc + "," + Collection("RootDiceDef", rows.Roots) + "," + Collection("TierDiceDef", rows.Tiers) + "," +
         Collection("BlockDiceDef", rows.Blocks) + "]";
}

// For tests that need their own rows. The catalogue is built once and reused, but each call parses
// a new document and runs CheckGameDefinitions on it before the caller gets the pointer.
std::shared_ptr<Definitions> MakeDropDefs(const DropRows& rows) {
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  auto defs = std::make_shared<Definitions>(Definitions::FromDocument(DropDocument(rows), catalogue, 1));
  CheckGameDefinitions(*defs);
  return defs;
}

// Parsed and checked once, then shared. A test that wants different rows should call MakeDropDefs
// and leave this object unchanged.
std::shared_ptr<Definitions> DropDefs() {
  static const std::shared_ptr<Definitions> defs = MakeDropDefs(TestDropRows());
  return defs;
}

}  // namespace cairn::items_test
