/*
 * Groups the pool requirements by pool at construction, then narrows the tips on each request: ids
 * of the available pools, duplicates dropped, sorted, minus those in the saved ShowedTips. One of
 * the rest is drawn with equal weights, and its id goes into ShowedTips, which the next request
 * filters on.
 */
#include "logic/progression/loader_tips_module.h"

#include <algorithm>

#include "logic/items/dice_table.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/progression/quest_defs.h"

namespace cairn {

namespace {

class TipsDiceTable final : public AbstractDiceTable<WithIdDiceUnit> {};

}  // namespace

LoaderTipsModule::LoaderTipsModule(std::shared_ptr<LoaderTipsModuleState> state, const IDefinitions& definitions,
                                   TriggerCheckModule& triggers, SharedLogicRandom& random)
    : SerializableModuleBase(std::move(state)), definitions_(&definitions), triggers_(&triggers), random_(&random) {
  for (const LoaderTipsPoolRequirement* r : AllDefinitionsOf<LoaderTipsPoolRequirement>(definitions))
    requirements_[r->PoolId].push_back(r);
}

bool LoaderTipsModule::IsPoolAvailable(const std::string& poolId) const {
  const auto it = requirements_.find(poolId);
  // A pool without requirements is available; otherwise all its triggers must be active.
  return it == requirements_.end() || triggers_->IsAllTriggersActive(it->second);
}

const LoaderTip* LoaderTipsModule::GetRandomTip() {
  const auto pools = AllDefinitionsOf<LoaderTipsPool>(*definitions_);
  if (pools.empty()) return nullptr;
  std::vector<std::string> candidates;
  for (const LoaderTipsPool* pool : pools)
    if (IsPoolAvailable(pool->Id)) candidates.insert(candidates.end(), pool->TipsIds.begin(), pool->TipsIds.end());
  // When the available pools yield no id, the first pool serves regardless of its requirements.
  if (candidates.empty()) candidates.assign(pools.front()->TipsIds.begin(), pools.front()->TipsIds.end());
  std::vector<std::string> unique;
  for (const std::string& id : candidates)
    if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
  // Units enter the table by descending id hash, not in the order of the pools.
  std::stable_sort(unique.begin(), unique.end(), [](const std::string& a, const std::string& b) {
    return WithIdItemHashName(a).Value > WithIdItemHashName(b).Value;
  });
  if (unique.empty()) return nullptr;
  auto& shown = State().ShowedTips;
  TipsDiceTable table;
  for (const std::string& id : unique)
    if (std::find(shown.begin(), shown.end(), WithIdItemHashName(id)) == shown.end()) table.AddUnit({id, 1.0f});
  // With a, b and c all shown, the memory is cleared and all three can be drawn again, the last
  // one shown included.
  if (table.Units().empty()) {
    shown.clear();
    for (const std::string& id : unique) table.AddUnit({id, 1.0f});
  }
  const std::string id = table.Dice(*random_).Id;
  // Recorded before the lookup, so an id that has no LoaderTip counts as shown too.
  shown.push_back(WithIdItemHashName(id));
  const LoaderTip* tip = nullptr;
  definitions_->TryGetValue(id, tip);
  return tip;
}

CAIRN_STATE_TYPE_ENTRY(LoaderTipsModuleState);

}  // namespace cairn
