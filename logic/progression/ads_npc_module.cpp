/*
 * Works out how many advert watches the player has and pays out a watch when one is used. The
 * state builder and the module read the settings through the same lookup, so a new game's count
 * and the later maximum come from one record. A watch runs from the availability check through the
 * state write, the drop roll and the payout to the event, and ends with the health change.
 */
#include "logic/progression/ads_npc_module.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/events/logic_events.h"
#include "logic/commerce/commerce_item_defs.h"
#include "logic/commerce/money_module.h"
#include "logic/items/drop_module.h"
#include "logic/items/items_init_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/survival/player_stats.h"

namespace cairn {

// Checks just the first settings record, because that is the one SettingsOf hands to the module.
// Definitions without such a record pass.
void CheckAdsNpcDefinitions(const IDefinitions& definitions) {
  const auto settings = AllOrNone<AdsNpcModuleSettings>(definitions);
  if (settings.empty()) return;
  const std::string& drop = settings.front()->DropId;
  for (const RootDiceDef* root : AllOrNone<RootDiceDef>(definitions))
    if (root->DropId == drop) return;
  throw DefinitionsError("definitions document: AdsNpcModuleSettings, member 'dropId': \"" + drop +
                         "\" names no drop");
}

// The constructor keeps the address of the result, so the fallback is a static object that
// outlives the call.
const AdsNpcModuleSettings& AdsNpcModule::SettingsOf(const IDefinitions& definitions) {
  // A game without settings holds no watch and so never rolls.
  static const AdsNpcModuleSettings none;
  const auto all = AllOrNone<AdsNpcModuleSettings>(definitions);
  return all.empty() ? none : *all.front();
}

// LastRefreshTime stays at its default: with the count at the maximum, GetAvailableWatches returns
// before it reads the time.
std::shared_ptr<AdsNpcModuleState> AdsNpcModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<AdsNpcModuleState>();
  state->AvailableWatches = AdsNpcModule::SettingsOf(GetDefinitions()).DefaultAdsWatchesCount;
  return state;
}

AdsNpcModule::AdsNpcModule(std::shared_ptr<AdsNpcModuleState> state, const IDefinitions& definitions,
                           EventManager& events, SharedLogicTime& time, DropModule& drop, MoneyModule& money,
                           ItemsInitModule& itemsInit, TemporaryStatsResolver& temporaryStats,
                           PlayerStatModule& playerStats)
    : SerializableModuleBase(std::move(state)),
      definitions_(&definitions),
      events_(&events),
      time_(&time),
      drop_(&drop),
      money_(&money),
      itemsInit_(&itemsInit),
      temporaryStats_(&temporaryStats),
      playerStats_(&playerStats),
      settings_(&SettingsOf(definitions)) {}

// With a maximum of 3, a period of 3600 seconds, 1 watch stored and 5400 seconds gone by, 1.5 + 1
// gives 2.5, and the conversion drops the fraction: 2 watches.
uint32_t AdsNpcModule::GetAvailableWatches() const {
  const uint32_t max = settings_->DefaultAdsWatchesCount;
  const uint32_t stored = State().AvailableWatches;
  if (stored == max) return stored;
  // A period of 0 refills at once. The elapsed time is kept at 0 or more (a clock set back) and
  // the count within [0, max], so the conversion to unsigned is always defined.
  if (settings_->AdsRefreshTimerSec == 0) return max;
  // The setting is in seconds and is scaled to the milliseconds of the time stamps.
  const double period = static_cast<double>(settings_->AdsRefreshTimerSec) * 1000.0;
  const double elapsed =
      std::max(0.0, static_cast<double>(time_->GetTimeStamp().Value) - static_cast<double>(State().LastRefreshTime.Value));
  const double count = std::clamp(elapsed / period + static_cast<double>(stored), 0.0, static_cast<double>(max));
  return static_cast<uint32_t>(count);
}

void AdsNpcModule::ProcessDidavuOpen() { events_->PushEvent(OnDidavuOpenEvent{}); }

void AdsNpcModule::ProceedAdsWatched() {
  const uint32_t available = GetAvailableWatches();
  if (available == 0) return;
  // Refresh progress made before this watch is dropped: the next one returns a full period on.
  State().AvailableWatches = available - 1;
  State().LastRefreshTime = time_->GetTimeStamp();
  const DropResult drop = drop_->GetDrop(settings_->DropId);
  std::vector<MailItemRequest> toMail;
  for (const DropResultItem& item : drop.Items) {
    const GameItemDef* def = nullptr;
    // An id that resolves to no item definition is not treated as coins and goes to the mail list
    // too.
    if (definitions_->TryGetValue<GameItemDef>(item.ID, def) && dynamic_cast<const CoinsDef*>(def) != nullptr) {
      money_->AddMoney(static_cast<uint32_t>(item.Count));
      continue;
    }
    toMail.push_back(MailItemRequest{item.ID, item.Count});
  }
  for (const MailItemRequest& item : toMail) itemsInit_->InitItemToMail(item, "AdsNpc", false, kMailLifeTime, false);
  events_->PushEvent(AdsNpcWatchedEvent{drop.Items});
  // The whole maximum is passed as the change, whatever the current health is.
  temporaryStats_->ChangeTemporaryStat(Stats::Health, playerStats_->GetStatValue(Stats::MaxHealth));
}

CAIRN_STATE_TYPE_ENTRY(AdsNpcModuleState);

}  // namespace cairn
