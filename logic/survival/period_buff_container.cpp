#include "logic/survival/period_buff_container.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "core/logging/logger.h"

namespace cairn {
namespace {

std::string IdText(const Buff& buff) { return buff.Id; }

}  // namespace

std::vector<BuffNameAndCount> PeriodBuffContainerModuleState::BuffNamesAndCount() const {
  std::vector<BuffNameAndCount> out;
  for (const auto& entry : Buffs) {
    const List<int64_t>& ticks = entry.Value.Ticks;
    const int64_t most = ticks.empty() ? 0 : *std::max_element(ticks.begin(), ticks.end());
    out.push_back({entry.Key, static_cast<int32_t>(ticks.size()), most});
  }
  return out;
}

void PeriodBuffContainerModuleState::RemoveUnExist(const IDefinitions& definitions) {
  RemoveEntriesWithoutDefinition<PeriodBuff>(Buffs, definitions);
}

PeriodBuffContainer::PeriodBuffContainer(std::shared_ptr<PeriodBuffContainerModuleState> state,
                                         const IDefinitions& definitions, EventManager& events, SharedLogicTime& time,
                                         Logger<PeriodBuffContainer> logger)
    : BuffsContainerWithBotSupportAbstract(std::move(state), definitions, events),
      time_(&time),
      logger_(std::move(logger)) {}

int64_t PeriodBuffContainer::GetModifiedTicksCount(const PeriodBuff& buff, AbsPctModificator durationModifier) {
  if (buff.Duration == EndlessStack) return EndlessStack;
  const float secondsPerTick = buff.SecondsPerTick;
  const float effectTime = secondsPerTick * static_cast<float>(buff.Duration);
  const float scaled = (1.0f + durationModifier.Pct) * effectTime;
  const float n = std::floor((durationModifier.Abs + scaled) / secondsPerTick);
  // A count of 0 or less runs out at the first tick; it is never taken for the endless marker.
  if (!(n > 0.0f)) return 0;
  if (n >= static_cast<float>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(n);
}

int64_t PeriodBuffContainer::TickInterval(const PeriodBuff& buff) {
  return static_cast<int64_t>(std::round(static_cast<double>(buff.SecondsPerTick) * 1000.0));
}

const PeriodBuff& PeriodBuffContainer::PeriodBuffOf(WithIdItemHashName id) const {
  const PeriodBuff* buff = Definitions().Get<PeriodBuff>(id.Value);
  if (buff == nullptr) throw DefinitionNotFoundError("no period buff definition has the id hash " + id.ToString());
  return *buff;
}

bool PeriodBuffContainer::CanHandleProtected(const Buff& buff) const {
  return dynamic_cast<const PeriodBuff*>(&buff) != nullptr;
}

void PeriodBuffContainer::HandleProtected(const Buff& buff, const std::shared_ptr<PeriodBuffContainerModuleState>& state,
                                          int32_t containerId, AbsPctModificator durationModifier) {
  const auto& period = dynamic_cast<const PeriodBuff&>(buff);
  const WithIdItemHashName id(buff.Id);
  const int64_t n = GetModifiedTicksCount(period, durationModifier);
  if (PeriodBuffData* data = state->Buffs.Find(id)) {
    if (buff.MaxStackCount != -1 && static_cast<int32_t>(data->Ticks.size()) == buff.MaxStackCount) {
      data->Ticks.erase(data->Ticks.begin());
      Events().PushEvent(BuffRemoveStackEvent{id, containerId});
    }
    data->Ticks.push_back(n);
    Events().PushEvent(BuffAddStackEvent{id, containerId});
  } else {
    PeriodBuffData fresh;
    fresh.Ticks.push_back(n);
    state->Buffs.Add(id, std::move(fresh));
    Events().PushEvent(BuffAddEvent{id, containerId});
  }
  LogDebug(logger_.Get(), "Added period buff " + IdText(buff) + " with duration " + std::to_string(n));
}

bool PeriodBuffContainer::RemoveProtected(const Buff& buff, const std::shared_ptr<PeriodBuffContainerModuleState>& state,
                                          int32_t containerId) {
  const WithIdItemHashName id(buff.Id);
  if (!state->Buffs.Remove(id)) return false;
  Events().PushEvent(BuffRemoveEvent{id, containerId});
  LogDebug(logger_.Get(), "Removed period buff " + IdText(buff));
  return true;
}

bool PeriodBuffContainer::NeedTickProtected(const PeriodBuffContainerModuleState& state, int32_t) const {
  const int64_t now = time_->GetTimeStamp().Value;
  for (const auto& entry : state.Buffs)
    if (now - entry.Value.LastTickedTime.Value >= TickInterval(PeriodBuffOf(entry.Key))) return true;
  return false;
}

void PeriodBuffContainer::TickProtected(const std::shared_ptr<PeriodBuffContainerModuleState>& state,
                                        int32_t containerId) {
  const int64_t now = time_->GetTimeStamp().Value;
  bool emptied = false;
  for (auto entry : state->Buffs) {
    const PeriodBuff& buff = PeriodBuffOf(entry.Key);
    PeriodBuffData& data = entry.Value;
    if (now - data.LastTickedTime.Value < TickInterval(buff)) continue;
    const auto count = static_cast<int32_t>(data.Ticks.size());
    for (size_t i = data.Ticks.size(); i-- > 0;) {
      int64_t& ticks = data.Ticks[i];
      if (ticks == EndlessStack) continue;
      if (ticks <= 1) {
        data.Ticks.erase(data.Ticks.begin() + static_cast<std::ptrdiff_t>(i));
        Events().PushEvent(BuffRemoveStackEvent{entry.Key, containerId});
      } else {
        --ticks;
      }
    }
    data.LastTickedTime = now;
    Events().PushEvent(PeriodBuffTick{containerId, count, &buff});
    emptied = emptied || data.Ticks.empty();
  }
  if (!emptied) return;
  std::vector<WithIdItemHashName> ids;
  for (const auto& entry : state->Buffs) ids.push_back(entry.Key);
  for (WithIdItemHashName id : ids) {
    const PeriodBuffData* data = state->Buffs.Find(id);
    if (data != nullptr && data->Ticks.empty()) RemoveProtected(PeriodBuffOf(id), state, containerId);
  }
}

std::shared_ptr<PeriodBuffContainerModuleState> PeriodBuffContainer::CreateForBot(int32_t) {
  return std::make_shared<PeriodBuffContainerModuleState>();
}

CAIRN_STATE_TYPE_ENTRY(PeriodBuffContainerModuleState);

}  // namespace cairn
