/*
 * Keeps the prompt's history, decides whether it may appear again and mails the reward for a high
 * rating. RegisterShow, Rate, ShowLater and DontShowAgain write the saved state, and
 * CheckRequirements weighs it against the constants. Whether a high or low rating was ever given
 * comes from StatisticModule instead, because RateValue holds just the latest answer.
 */
#include "logic/progression/rate_us_module.h"

#include "core/logic/commands_history_module.h"
#include "logic/items/items_init_module.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/statistic_module.h"

namespace cairn {

namespace {

// A game without the prompt's constants never shows it.
const RateUsConstants& ConstantsOf(const IDefinitions& definitions) {
  // Static because the constructor keeps its address. Its ShowRateUs is false, which makes
  // CheckRequirements refuse at once.
  static const RateUsConstants none;
  try {
    return definitions.Get<RateUsConstants>();
  } catch (const DefinitionNotFoundError&) {
    return none;
  }
}

}  // namespace

RateUsModule::RateUsModule(std::shared_ptr<RateUsModuleState> state, const IDefinitions& definitions,
                           EventManager& events, SharedLogicTime& time, CommandsHistoryModule& history,
                           StatisticModule& statistics, ItemsInitModule& itemsInit,
                           di::LazyDependency<ILastDeath> death)
    : SerializableModuleBase(std::move(state)),
      constants_(&ConstantsOf(definitions)),
      events_(&events),
      time_(&time),
      history_(&history),
      statistics_(&statistics),
      itemsInit_(&itemsInit),
      death_(std::move(death)) {
  // Triggers of one type keep their definition order, so GetTrigger returns the first one defined.
  for (const RateUsTrigger* trigger : AllDefinitionsOf<RateUsTrigger>(definitions))
    triggers_[static_cast<int32_t>(trigger->TriggerType)].push_back(trigger);
  for (const RateUsRequirement* requirement : AllDefinitionsOf<RateUsRequirement>(definitions))
    requirements_.push_back(requirement);
}

void RateUsModule::DontShowAgain() {
  State().NotShowAgain = true;
  events_->PushEvent(RateUsEvent{"refuse", 0});
}

void RateUsModule::Reward() {
  if (State().RateTime.Value != 0 || !HighRateGiven()) return;
  // Mailed before RateTime is set: if the mailing throws, the reward stays unmarked and can be
  // requested again.
  itemsInit_->InitItemToMail(MailItemRequest{constants_->RewardId, constants_->RewardCount}, "RateUs", false,
                             kRewardLifeTime, false);
  State().RateTime = SharedLogicTimeStamp{Now()};
}

void RateUsModule::ShowLater() {
  // With 0 the next check uses the normal cooldown, even after an earlier low rating.
  State().RateValue = 0;
  events_->PushEvent(RateUsEvent{"later", 0});
}

void RateUsModule::Rate(int32_t value) {
  State().RateValue = value;
  State().RateCount += 1;
  // Set once, since 0 stands for not recorded: a first low rating at the second show stores 2, and
  // later low ratings leave it.
  if (State().FirstLowRateShowCount == 0 && IsLowRate(value)) State().FirstLowRateShowCount = State().ShownCount;
  events_->PushEvent(RateUsEvent{"rate", value});
}

void RateUsModule::RegisterShow() {
  State().LastShowTime = SharedLogicTimeStamp{Now()};
  State().ShownCount += 1;
}

void RateUsModule::HandleSessionStart() { sessionStart_ = Now(); }

// The lists are filled in the constructor alone, so the returned pointer stays valid as long as
// the module.
const std::vector<const RateUsTrigger*>* RateUsModule::GetTriggers(RateUsTriggerType type) const {
  const auto it = triggers_.find(static_cast<int32_t>(type));
  return it == triggers_.end() ? nullptr : &it->second;
}

// A type without triggers gives nullopt, while a type whose triggers do not match gives an empty
// list.
std::optional<std::vector<const RateUsTrigger*>> RateUsModule::GetTriggers(RateUsTriggerType type,
                                                                           const Nullable<std::string>& itemId) const {
  const auto* all = GetTriggers(type);
  if (all == nullptr) return std::nullopt;
  std::vector<const RateUsTrigger*> matching;
  for (const RateUsTrigger* trigger : *all)
    if (trigger->ItemId == itemId) matching.push_back(trigger);
  return matching;
}

const RateUsTrigger* RateUsModule::GetTrigger(RateUsTriggerType type) const {
  const auto* all = GetTriggers(type);
  return all == nullptr || all->empty() ? nullptr : all->front();
}

bool RateUsModule::HadShownEnoughTimesForNotShowingAgain() const {
  return State().ShownCount >= constants_->DontShowAgainCount;
}

bool RateUsModule::HighRateGiven() const {
  return statistics_->GetStatisticCount(ActionType::RateUs, "4") + statistics_->GetStatisticCount(ActionType::RateUs, "5") >= 1;
}

bool RateUsModule::LowRateGiven() const {
  int64_t count = 0;
  for (const char* value : {"1", "2", "3"}) count += statistics_->GetStatisticCount(ActionType::RateUs, value);
  return count >= 1;
}

bool RateUsModule::CheckRequirements() const {
  if (!constants_->ShowRateUs || State().NotShowAgain || HighRateGiven()) return false;
  // With a limit of 3 and a first low rating at show 2, shows 3, 4 and 5 may follow; at ShownCount
  // 5 the difference is 3 and the prompt stops.
  if (LowRateGiven() && State().ShownCount - State().FirstLowRateShowCount >= constants_->LowRateToShowCount) return false;
  const int64_t cooldown = IsLowRate(State().RateValue) ? constants_->LowRateCooldownTime : constants_->CooldownTime;
  // The comparison is strict: last shown at 1000 with a cooldown of 500, the prompt may return
  // from 1501.
  return State().LastShowTime.Value + cooldown < Now();
}

int64_t RateUsModule::GetInGameTime() const { return Now() - history_->Data().SharedLogicStartTime.Value; }

int64_t RateUsModule::GetSessionTime() const { return Now() - sessionStart_; }

// Without a death module the time is measured from 0, so it reads as a very long time since death.
int64_t RateUsModule::GetTimeAfterDeath() const {
  const ILastDeath* death = death_.Value();
  return Now() - (death != nullptr ? death->LastDeathTimeStamp().Value : 0);
}

CAIRN_STATE_TYPE_ENTRY(RateUsModuleState);

}  // namespace cairn
