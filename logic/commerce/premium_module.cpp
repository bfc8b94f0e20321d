/*
 * Turns a granted purchase into premium time and keeps the player's bonuses in step with it.
 * PurchaseInternal goes through ProcessPurchase to Activate, which writes the stamps and then
 * applies the effects. Whether premium runs is not stored: IsActive derives it from the logic time
 * and EndTimeStamp, so a period runs out without any write until Tick sees it through
 * NeedToDeactivate. ProcessPremiumImpact derives banners and speed from that status, so it has to
 * run after the stamps have changed.
 */
#include "logic/commerce/premium_module.h"

#include <stdexcept>

#include "core/events/logic_events.h"
#include "logic/commerce/money_module.h"
#include "logic/progression/banners_module.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/stats.h"

namespace cairn {
namespace {

// A document without premium constants (a test's) offers no banner and no bonus.
const PremiumConstants& ConstantsOf(const IDefinitions& definitions) {
  // Static because the function returns a reference, which must outlive the call.
  static const PremiumConstants none;
  const auto all = AllOrNone<PremiumConstants>(definitions);
  return all.empty() ? none : *all.front();
}

}  // namespace

PremiumModule::PremiumModule(std::shared_ptr<PremiumModuleState> state, EventManager& events, SharedLogicTime& time,
                             const IDefinitions& definitions, MoneyModule& money,
                             di::LazyDependency<ExpBoostModule> boosts,
                             di::LazyDependency<IExperienceModule> experience,
                             di::LazyDependency<BannersModule> banners)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      time_(&time),
      definitions_(&definitions),
      money_(&money),
      boosts_(std::move(boosts)),
      experience_(std::move(experience)),
      banners_(std::move(banners)) {
  // Gives every stat a neutral entry, so ProcessPremiumImpact can assign through At to one that
  // exists.
  for (Stats stat : StatUtil::AllStats()) _statsBonuses.Add(stat, AbsPctModificator{});
}

void PremiumModule::RegisterShow() { State().LastWindowShowTimeStamp = Now(); }

bool PremiumModule::PurchaseInternal(const std::string& id) {
  if (id.empty()) return false;
  const PremiumShopResource* entry = nullptr;
  if (!definitions_->TryGetValue(id, entry) || entry == nullptr || !IsOfferable(*entry)) return false;
  // Coins are taken last, after the checks that can refuse the entry; a price of 0 skips
  // SpendMoney.
  if (entry->InternalPrice > 0 && !money_->SpendMoney(entry->InternalPrice)) return false;
  return ProcessPurchase(entry);
}

bool PremiumModule::IsOfferable(const PremiumShopResource& entry) const {
  return entry.IsInternal && !(entry.IsFree() && WasActive());
}

bool PremiumModule::ProcessPurchase(const PremiumShopResource* shopRes) {
  if (shopRes == nullptr) return false;
  events_->PushEvent(PremiumPurchaseEvent{*shopRes});
  Activate(shopRes->PremiumId);
  return true;
}

void PremiumModule::Activate(const std::string& premiumId) {
  // Read before EndTimeStamp is written; afterwards IsActive would already reflect the new period.
  const bool wasActive = IsActive();
  const PremiumTypeItem* premium = nullptr;
  if (!definitions_->TryGetValue(premiumId, premium) || premium == nullptr)
    throw std::invalid_argument("premium " + premiumId + " not exists");
  const SharedLogicTimeStamp now = Now();
  int64_t base = now;
  if (wasActive) {
    // Extending counts from the old end, so remaining time is kept: on day 10 with the end on day
    // 12, a 7-day kind ends on day 19. Without running premium it would end on day 17.
    base = State().EndTimeStamp;
  } else {
    State().LastStartTimeStamp = now;
  }
  State().EndTimeStamp = base + static_cast<int64_t>(premium->Days) * kDayMs;
  // Arms NeedToDeactivate again for the new end; left true, Tick would skip it.
  State().DeactivationPassed = false;
  events_->PushEvent(PremiumActivateEvent{premiumId, !wasActive});
  ProcessPremiumTypeImpact(*premium);
  ProcessPremiumImpact();
}

void PremiumModule::ProcessPremiumTypeImpact(const PremiumTypeItem& premium) {
  const IWithIdItemDefinition* record = nullptr;
  if (!definitions_->TryGetValue(premium.ExpBoostId, record) || record == nullptr)
    throw std::invalid_argument("premium " + premium.Id + ": boost " + premium.ExpBoostId + " not exists");
  // A record of another type is accepted and simply starts no boost.
  if (const auto* boost = dynamic_cast<const ExpBoostItem*>(record)) {
    ExpBoostModule* boosts = boosts_.Value();
    if (boosts == nullptr) throw std::logic_error("no experience boost module to start " + boost->Id);
    boosts->Activate(*boost);
  }
}

void PremiumModule::ProcessPremiumImpact() {
  const auto& constants = ConstantsOf(*definitions_);
  const bool active = IsActive();
  if (BannersModule* banners = banners_.Value()) {
    banners->SetBannerAvailability(constants.ActiveBannerId, active);
    banners->SetBannerAvailability(constants.NotActiveBannerId, !active);
  }
  // Assigned, not added, so repeated calls at session start or on an extension do not stack the
  // bonus.
  _statsBonuses.At(Stats::AutoMoveSpeed) = active ? AbsPctModificator{0, constants.AutoMoveSpeedPct} : AbsPctModificator{};
}

bool PremiumModule::IsActive() const { return time_->GetTimeStamp() < State().EndTimeStamp; }

// In a fresh state both stamps are equal, which gives false. After an activation with positive
// days the start stays below the end, also once the period is over.
bool PremiumModule::WasActive() const { return State().LastStartTimeStamp < State().EndTimeStamp; }

bool PremiumModule::CanShowWindow() const {
  const auto& constants = ConstantsOf(*definitions_);
  const IExperienceModule* experience = experience_.Value();
  const int32_t level = experience == nullptr ? 1 : experience->GetLvl();
  if (level < constants.MinShowLvl) return false;
  // Single precision on purpose: the window's timer compares in floats.
  const float shown = static_cast<float>(State().LastWindowShowTimeStamp.Value);
  const float now = static_cast<float>(time_->GetTimeStamp().Value);
  // Near 1.7e12 ms neighbouring floats lie 131,072 apart, so both stamps are rounded to steps of
  // about 131 seconds and the window can open early or late by about that much.
  return shown + constants.WindowCooldownTime <= now;
}

int64_t PremiumModule::GetTimeToDeactivate() const {
  return IsActive() ? State().EndTimeStamp - time_->GetTimeStamp() : 0;
}

bool PremiumModule::NeedToDeactivate() const { return !IsActive() && WasActive() && !State().DeactivationPassed; }

void PremiumModule::Tick() {
  if (!NeedToDeactivate()) return;
  events_->PushEvent(PremiumDeactivateEvent{});
  // Makes NeedToDeactivate false, so the next tick does not announce the same end again.
  State().DeactivationPassed = true;
  ProcessPremiumImpact();
}

CAIRN_STATE_TYPE_ENTRY(PremiumModuleState);

}  // namespace cairn
