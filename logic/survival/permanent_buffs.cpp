#include "logic/survival/permanent_buffs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/events/event_handler.h"
#include "core/random/argument_errors.h"
#include "logic/survival/buffs_module.h"

namespace cairn {

std::vector<BuffNameAndCount> PermanentBuffsContainerState::BuffNamesAndCount() const {
  std::vector<BuffNameAndCount> out;
  for (const auto& entry : Buffs) {
    const int64_t latest = entry.Value.empty() ? 0 : *std::max_element(entry.Value.begin(), entry.Value.end());
    out.push_back({entry.Key, static_cast<int32_t>(entry.Value.size()), latest});
  }
  return out;
}

void PermanentBuffsContainerState::RemoveUnExist(const IDefinitions& definitions) {
  RemoveEntriesWithoutDefinition<PermanentBuff>(Buffs, definitions);
}

std::vector<PermanentBuffCount> PermanentBuffsCurrent::Read() const {
  std::vector<PermanentBuffCount> out;
  if (!state_) return out;
  for (const auto& entry : state_->Buffs) {
    const PermanentBuff* buff = definitions_->Get<PermanentBuff>(entry.Key.Value);
    if (buff == nullptr) throw DefinitionNotFoundError("no permanent buff definition has the id hash " + entry.Key.ToString());
    out.push_back({buff, static_cast<int32_t>(entry.Value.size())});
  }
  return out;
}

PermanentBuffsContainer::PermanentBuffsContainer(std::shared_ptr<PermanentBuffsContainerState> state,
                                                 const IDefinitions& definitions, EventManager& events,
                                                 SharedLogicTime& time)
    : BuffsContainerWithBotSupportAbstract(std::move(state), definitions, events), time_(&time) {}

int64_t PermanentBuffsContainer::GetStartOffsetTime(int64_t duration, AbsPctModificator durationModifier) {
  const float scaled = (1.0f + durationModifier.Pct) * static_cast<float>(duration);
  const float modified = std::floor(durationModifier.Abs + scaled);
  return static_cast<int64_t>(modified) - duration;
}

const PermanentBuff& PermanentBuffsContainer::PermanentBuffOf(WithIdItemHashName id) const {
  const PermanentBuff* buff = Definitions().Get<PermanentBuff>(id.Value);
  if (buff == nullptr) throw DefinitionNotFoundError("no permanent buff definition has the id hash " + id.ToString());
  return *buff;
}

bool PermanentBuffsContainer::CanHandleProtected(const Buff& buff) const {
  return dynamic_cast<const PermanentBuff*>(&buff) != nullptr;
}

void PermanentBuffsContainer::PushChangedEvent(int32_t containerId,
                                               const std::shared_ptr<PermanentBuffsContainerState>& state) {
  if (containerId == PlayerContainerId) {
    Events().PushEvent(PermanentBuffsPlayerChangedEvent{GetData(state)});
  } else {
    Events().PushEvent(PermanentBuffsBotChangedEvent{containerId, GetData(state)});
  }
}

void PermanentBuffsContainer::HandleProtected(const Buff& buff,
                                              const std::shared_ptr<PermanentBuffsContainerState>& state,
                                              int32_t containerId, AbsPctModificator durationModifier) {
  const WithIdItemHashName id(buff.Id);
  const int64_t v = time_->GetTimeStamp().Value + GetStartOffsetTime(buff.Duration, durationModifier);
  if (List<int64_t>* stacks = state->Buffs.Find(id)) {
    if (buff.MaxStackCount != -1 && static_cast<int32_t>(stacks->size()) == buff.MaxStackCount) {
      stacks->erase(stacks->begin());
      Events().PushEvent(BuffRemoveStackEvent{id, containerId});
    }
    stacks->push_back(v);
    Events().PushEvent(BuffAddStackEvent{id, containerId});
  } else {
    state->Buffs.Add(id, List<int64_t>{v});
    Events().PushEvent(BuffAddEvent{id, containerId});
  }
  PushChangedEvent(containerId, state);
}

bool PermanentBuffsContainer::RemoveProtected(const Buff& buff,
                                              const std::shared_ptr<PermanentBuffsContainerState>& state,
                                              int32_t containerId) {
  const WithIdItemHashName id(buff.Id);
  if (!state->Buffs.Remove(id)) return false;
  Events().PushEvent(BuffRemoveEvent{id, containerId});
  PushChangedEvent(containerId, state);
  return true;
}

bool PermanentBuffsContainer::NeedTickProtected(const PermanentBuffsContainerState& state, int32_t) const {
  const int64_t now = time_->GetTimeStamp().Value;
  for (const auto& entry : state.Buffs) {
    const int64_t duration = PermanentBuffOf(entry.Key).Duration;
    for (int64_t start : entry.Value)
      if (now >= start + duration) return true;
  }
  return false;
}

void PermanentBuffsContainer::TickProtected(const std::shared_ptr<PermanentBuffsContainerState>& state,
                                            int32_t containerId) {
  const int64_t now = time_->GetTimeStamp().Value;
  bool emptied = false;
  for (auto entry : state->Buffs) {
    const int64_t duration = PermanentBuffOf(entry.Key).Duration;
    List<int64_t>& stacks = entry.Value;
    for (size_t i = stacks.size(); i-- > 0;) {
      if (now < stacks[i] + duration) continue;
      stacks.erase(stacks.begin() + static_cast<std::ptrdiff_t>(i));
      Events().PushEvent(BuffRemoveStackEvent{entry.Key, containerId});
    }
    emptied = emptied || stacks.empty();
  }
  if (emptied) {
    std::vector<WithIdItemHashName> ids;
    for (const auto& entry : state->Buffs) ids.push_back(entry.Key);
    for (WithIdItemHashName id : ids) {
      const List<int64_t>* stacks = state->Buffs.Find(id);
      if (stacks != nullptr && stacks->empty()) RemoveProtected(PermanentBuffOf(id), state, containerId);
    }
  }
  PushChangedEvent(containerId, state);
}

std::shared_ptr<PermanentBuffsContainerState> PermanentBuffsContainer::CreateForBot(int32_t) {
  return std::make_shared<PermanentBuffsContainerState>();
}

PlayerPermanentBuffsStatsTrackerModule::PlayerPermanentBuffsStatsTrackerModule(di::LazyDependency<BuffsModule> buffs,
                                                                               EventManager& events)
    : buffs_(std::move(buffs)) {
  for (Stats stat : StatUtil::AllStats()) _bonuses.Add(stat, AbsPctModificator{});
  events.SubscribeTo(BindEventHandler<&PlayerPermanentBuffsStatsTrackerModule::OnChanged>(this));
}

void PlayerPermanentBuffsStatsTrackerModule::Clear() {
  for (auto entry : _bonuses) entry.Value = AbsPctModificator{};
}

void PlayerPermanentBuffsStatsTrackerModule::OnChanged(const PermanentBuffsPlayerChangedEvent& e) {
  Clear();
  for (const PermanentBuffCount& pair : e.Current.Read()) Apply(*pair.Buff, pair.Count);
}

void PlayerPermanentBuffsStatsTrackerModule::HandleSessionStart() {
  Clear();
  const BuffsModule* buffs = buffs_.Value();
  if (buffs == nullptr) return;
  for (const ActiveBuff& active : buffs->GetActiveBuffs().Read())
    if (const auto* permanent = dynamic_cast<const PermanentBuff*>(active.Buff)) Apply(*permanent, active.Count);
}

void PlayerPermanentBuffsStatsTrackerModule::Apply(const PermanentBuff& buff, int32_t count) {
  const float v = buff.ImpactValue * static_cast<float>(count);
  if (buff.ImpactType != ImpactType::Abs && buff.ImpactType != ImpactType::Pct)
    throw ArgumentError("impactType", "a permanent buff's impact is Abs or Pct");
  const bool abs = buff.ImpactType == ImpactType::Abs;
  auto add = [&](Stats stat) {
    AbsPctModificator& bonus = _bonuses.At(stat);
    (abs ? bonus.Abs : bonus.Pct) += v;
  };
  switch (buff.EffectType) {
    case PermanentBuffType::PhysDamageType:
      add(Stats::PhysicalDamage);
      break;
    case PermanentBuffType::EvasionType:
      add(Stats::Evasion);
      break;
    case PermanentBuffType::AttackSpeedType:
      add(Stats::AttackSpeed);
      break;
    case PermanentBuffType::AccuracyType:
      add(Stats::Accuracy);
      break;
    case PermanentBuffType::MoveSlow:
      add(Stats::Movespeed);
      break;
    case PermanentBuffType::PhysDamageResistType:
      if (abs) {
        _bonuses.At(Stats::PhysicalDefence).Abs += v;
      } else {
        _bonuses.At(Stats::PhysicalResist).Abs -= v;
      }
      break;
    case PermanentBuffType::Stun:
    case PermanentBuffType::StunKnockDown:
      break;
  }
}

CAIRN_STATE_TYPE_ENTRY(PermanentBuffsContainerState);

}  // namespace cairn
