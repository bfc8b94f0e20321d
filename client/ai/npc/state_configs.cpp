/*
 * Computes the config answers that need more than returning a field: splitting an id list and
 * gathering the filled record slots.
 */
#include "client/ai/npc/state_configs.h"

#include <initializer_list>

namespace cairn {
namespace {

// Skipping null slots shifts the later records forward, so callers must tell records apart by
// type, not by index. The list shares ownership of them.
std::vector<std::shared_ptr<const IStateData>> Filled(std::initializer_list<std::shared_ptr<const IStateData>> slots) {
  std::vector<std::shared_ptr<const IStateData>> data;
  for (const auto& slot : slots) {
    if (slot) data.push_back(slot);
  }
  return data;
}

}  // namespace

std::vector<std::string> EvadeFromPlayerStateConfig::Effects() const {
  std::string ids;
  for (const char c : EffectsIDs) {
    if (c != ' ') ids += c;
  }
  // Starts with one piece, so back() is valid from the first character; empty input therefore
  // gives one empty id.
  std::vector<std::string> effects(1);
  for (const char c : ids) {
    if (c == ',') {
      effects.emplace_back();
    } else {
      effects.back() += c;
    }
  }
  return effects;
}

std::vector<std::shared_ptr<const IStateData>> PatrolStateConfig::AllData() const { return Filled({_patrolData}); }

std::vector<std::shared_ptr<const IStateData>> SimpleActionStateConfig::AllData() const {
  return Filled({_actionData, _effectData, _effectsData});
}

std::vector<std::shared_ptr<const IStateData>> SpecialAttackStateConfig::AllData() const {
  return Filled({_castData, _actionData, _moveData, _areaData, _buffsData, _attackModData, _effectData, _cooldownData,
                 _effectsData});
}

}  // namespace cairn
