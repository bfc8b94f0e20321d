#include "logic/items/drop_defs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/defs/definition_registration.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/hashing/string_hash.h"
#include "logic/commerce/commerce_item_defs.h"
#include "logic/items/item_interfaces.h"
#include "platform/text/quoted.h"

namespace cairn {

std::string DiceWeightText(float weight) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof(text), weight);
  return std::string(text, result.ptr);
}

void RootDiceDef::CairnOnAfterDeserialize() {
  std::string text = DropId;
  for (size_t i = 0; i < Slots.size(); ++i) text += (i == 0 ? "" : ",") + Slots[i];
  text += DiceWeightText(Weight);
  InternalHashCode = StringHash(std::string_view(text));
}

void BlockDiceDef::CairnOnAfterDeserialize() {
  const std::string text = BlockId + " " + Id + " " + std::to_string(Count) + " " + DiceWeightText(Weight);
  InternalHashCode = StringHash(std::string_view(text));
}

namespace {

std::string RootWhere(const RootDiceDef& row, size_t index) {
  return "definitions document: RootDiceDef " + std::to_string(index) + " (drop " + Quoted(row.DropId) + ")";
}
std::string TierWhere(const TierDiceDef& row, size_t index) {
  return "definitions document: TierDiceDef " + std::to_string(index) + " (tier " + Quoted(row.TierId) + ")";
}
std::string BlockWhere(const BlockDiceDef& row, size_t index) {
  return "definitions document: BlockDiceDef " + std::to_string(index) + " (block " + Quoted(row.BlockId) + ", item " +
         Quoted(row.Id) + ")";
}

}  // namespace

// What the drop module's caches and rolls would fail on: a slot naming no tier (the core could
// not be built), a tier row naming no block and a block row naming no item (the roll or the list
// of possible drops fails), a row of a negative count of coins or of more durable units than a
// roll can make items of, and two root or two block rows with one content hash (the core could
// not be built).
void CheckDropDefinitions(const IDefinitions& definitions) {
  const auto roots = AllOrNone<RootDiceDef>(definitions);
  const auto tiers = AllOrNone<TierDiceDef>(definitions);
  const auto blocks = AllOrNone<BlockDiceDef>(definitions);
  std::unordered_set<std::string_view> tierIds;
  for (const TierDiceDef* tier : tiers) tierIds.insert(tier->TierId);
  std::unordered_set<std::string_view> blockIds;
  for (const BlockDiceDef* block : blocks) blockIds.insert(block->BlockId);

  std::unordered_map<int32_t, size_t> rootHashes;
  for (size_t i = 0; i < roots.size(); ++i) {
    const RootDiceDef& root = *roots[i];
    for (size_t s = 0; s < root.Slots.size(); ++s) {
      if (!tierIds.contains(root.Slots[s])) {
        throw DefinitionsError(RootWhere(root, i) + ", member 'slots': slot " + std::to_string(s) + " names the tier " +
                               Quoted(root.Slots[s]) + ", which has no TierDiceDef");
      }
    }
    const auto [at, added] = rootHashes.try_emplace(root.InternalHashCode, i);
    if (!added) {
      throw DefinitionsError(RootWhere(root, i) + ": the same content hash (" + std::to_string(root.InternalHashCode) +
                             ") as RootDiceDef " + std::to_string(at->second) + "; each root row must differ");
    }
  }
  for (size_t i = 0; i < tiers.size(); ++i) {
    const TierDiceDef& tier = *tiers[i];
    if (!blockIds.contains(tier.BlockId)) {
      throw DefinitionsError(TierWhere(tier, i) + ", member 'blockId': names the block " + Quoted(tier.BlockId) +
                             ", which has no BlockDiceDef");
    }
  }
  std::unordered_map<int32_t, size_t> blockHashes;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const BlockDiceDef& block = *blocks[i];
    const GameItemDef* item = nullptr;
    if (!definitions.TryGetValue<GameItemDef>(block.Id, item)) {
      throw DefinitionsError(BlockWhere(block, i) + ", member 'id': " + Quoted(block.Id) + " is no item");
    }
    // Coins are paid as an unsigned amount: a negative count would pay billions.
    if (block.Count < 0 && dynamic_cast<const CoinsDef*>(item) != nullptr) {
      throw DefinitionsError(BlockWhere(block, i) + ", member 'count': " + std::to_string(block.Count) +
                             " is negative, and coins are paid as an unsigned amount");
    }
    if (dynamic_cast<const IDurabityble*>(item) != nullptr && block.Count > BlockDiceDef::MaxDurableUnits) {
      throw DefinitionsError(BlockWhere(block, i) + ", member 'count': " + std::to_string(block.Count) +
                             " units of an item with durability; a row gives at most " +
                             std::to_string(BlockDiceDef::MaxDurableUnits));
    }
    const auto [at, added] = blockHashes.try_emplace(block.InternalHashCode, i);
    if (!added) {
      throw DefinitionsError(BlockWhere(block, i) + ": the same content hash (" + std::to_string(block.InternalHashCode) +
                             ") as BlockDiceDef " + std::to_string(at->second) + "; each block row must differ");
    }
  }
}

namespace {

float DrawOf(int64_t hundredths) { return static_cast<float>(static_cast<double>(hundredths) / 100.0); }

// Whether some draw of a table of these weights picks the row at index: draws are whole
// hundredths from 0 to the rounded total, and a draw picks the first row whose running sum
// exceeds it (the first row when none does).
bool Reachable(const std::vector<float>& weights, size_t index) {
  if (index == 0) return true;
  float total = 0;
  for (float w : weights) total += w;
  float before = 0;
  for (size_t i = 0; i < index; ++i) before += weights[i];
  const float after = before + weights[index];
  int64_t k = std::max<int64_t>(0, static_cast<int64_t>(std::floor(static_cast<double>(before) * 100.0)) - 1);
  while (DrawOf(k) < before) ++k;
  return DrawOf(k) < after && DrawOf(k) <= RoundDiceDraw(total);
}

}  // namespace

std::vector<std::string> DropDefinitionsWarnings(const IDefinitions& definitions) {
  const auto tiers = AllOrNone<TierDiceDef>(definitions);
  // Each tier's rows in table order, with their places in the document.
  std::vector<std::string> order;
  std::unordered_map<std::string, std::vector<size_t>> rows;
  for (size_t i = 0; i < tiers.size(); ++i) {
    auto [at, added] = rows.try_emplace(tiers[i]->TierId);
    if (added) order.push_back(tiers[i]->TierId);
    at->second.push_back(i);
  }
  std::vector<std::string> warnings;
  for (const std::string& tierId : order) {
    const std::vector<size_t>& places = rows.at(tierId);
    std::vector<float> weights;
    for (size_t place : places) weights.push_back(tiers[place]->Weight);
    for (size_t r = 0; r < places.size(); ++r) {
      if (!(weights[r] > 0) || Reachable(weights, r)) continue;
      const TierDiceDef& tier = *tiers[places[r]];
      warnings.push_back(TierWhere(tier, places[r]) + ", member 'weight': the block " + Quoted(tier.BlockId) +
                         " weighs " + DiceWeightText(tier.Weight) +
                         ", which no two-decimal draw of its tier reaches; once the blocks before it are taken, a "
                         "slot of this tier gives nothing");
    }
  }
  return warnings;
}

void RegisterDropDefinitionTypes(DefinitionCatalogue& catalogue) {
  catalogue.Register<RootDiceDef>();
  catalogue.Register<TierDiceDef>();
  catalogue.Register<BlockDiceDef>();
}

}  // namespace cairn
