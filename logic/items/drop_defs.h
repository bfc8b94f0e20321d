#pragma once
// The rows of the drop tables and what a roll gives. A drop is a three-level tree of weighted
// rows: the root rows of a drop id (each naming tiers, one per slot), the tier rows of a tier
// id (each naming a block) and the block rows of a block id (each an item with a count). Rows
// carry no id of their own; they belong to their table by the first member.
//
// The root and block rows hash their content when they are read (InternalHashCode): the saved
// limits of controlled drops are keyed by these hashes, so they must come out the same on
// every device and in every build.

#include <cstdint>
#include <string>
#include <vector>

#include "core/defs/definition.h"
#include "core/records/value_types.h"
#include "logic/items/dice_table.h"

namespace cairn {

// The text of a float weight inside the row hashes. Fixed here once for every device: the
// shortest text that reads back to the same float, "." as the decimal point, an exponent only
// where that is shorter ("1", "0.25", "1e-05", "1e+20"). A different form would change every
// saved hash; such saved data is dropped and rebuilt at the next session start.
std::string DiceWeightText(float weight);

class RootDiceDef final : public IDefinition {
 public:
  std::string DropId;
  List<std::string> Slots;  // tier ids; each entry is one slot, rolled once
  float Weight = 0;
  bool IsControlled = false;
  int32_t InternalHashCode = 0;  // computed when read

  // Hash of DropId + the slots joined with "," + the weight's text, nothing between the parts.
  void CairnOnAfterDeserialize();

  CAIRN_DEFINITION(RootDiceDef, "CommonModules.RootDiceDef", (dropId, DropId), (slots, Slots), (weight, Weight),
                   (isControlled, IsControlled))
};

class TierDiceDef final : public IDefinition {
 public:
  std::string TierId;
  std::string BlockId;
  float Weight = 0;

  CAIRN_DEFINITION(TierDiceDef, "CommonModules.TierDiceDef", (tierId, TierId), (blockId, BlockId), (weight, Weight))
};

class BlockDiceDef final : public IDefinition {
 public:
  // A roll makes one item per unit of an item with durability; the definitions load refuses a
  // row of more, which would exhaust memory in the roll.
  static constexpr int32_t MaxDurableUnits = 10000;

  std::string BlockId;
  std::string Id;  // the item
  int32_t Count = 0;
  float Weight = 0;
  float DurabilityMinMult = 0;
  float DurabilityMaxMult = 0;
  uint32_t ControlledDropsCount = 0;
  uint32_t LootBoxStarRarityCount = 0;
  int32_t InternalHashCode = 0;  // computed when read

  // Hash of BlockId + " " + Id + " " + Count in decimal + " " + the weight's text.
  void CairnOnAfterDeserialize();

  CAIRN_DEFINITION(BlockDiceDef, "CommonModules.BlockDiceDef", (blockId, BlockId), (id, Id), (count, Count),
                   (weight, Weight), (durabilityMinMult, DurabilityMinMult), (durabilityMaxMult, DurabilityMaxMult),
                   (controlledDropsCount, ControlledDropsCount), (lootBoxStarRarityCount, LootBoxStarRarityCount))
};

// The tables over the rows, in definitions order; the rows stay owned by the definitions.
class RootDiceTable final : public AbstractDiceTable<const RootDiceDef*> {};

class TierDiceTable final : public AbstractDiceTable<const TierDiceDef*> {
 public:
  explicit TierDiceTable(std::string tierId) : TierId(std::move(tierId)) {}
  const std::string TierId;
};

class BlockDiceTable final : public AbstractDiceTable<const BlockDiceDef*> {
 public:
  explicit BlockDiceTable(std::string blockId) : BlockId(std::move(blockId)) {}
  const std::string BlockId;
};

// One item of a roll. DurabilityMult is 1 for items without durability.
struct DropResultItem {
  std::string ID;
  int32_t Count = 0;
  float DurabilityMult = 1;
  friend bool operator==(const DropResultItem&, const DropResultItem&) = default;
};

// What one roll gave, in roll order.
struct DropResult {
  List<DropResultItem> Items;
};

// Registers the row classes with the definitions reader.
class DefinitionCatalogue;
void RegisterDropDefinitionTypes(DefinitionCatalogue& catalogue);

// The load's check of the drop tree: refuses (DefinitionsError naming the row) a tree that the
// drop module's caches or rolls would fail on.
class IDefinitions;
void CheckDropDefinitions(const IDefinitions& definitions);

// The load's warnings of the drop tree, one line per tier row of weight above 0 that no
// two-decimal draw of its tier reaches: once the rows before it are taken, a slot of that tier
// re-rolls a bounded number of times and then gives nothing.
std::vector<std::string> DropDefinitionsWarnings(const IDefinitions& definitions);

}  // namespace cairn
