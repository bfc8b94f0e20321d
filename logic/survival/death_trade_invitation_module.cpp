/*
 * Counts registered deaths by reason and works out from those counts whether a DeathWindow record
 * is on offer. The death event fills the state, the reads derive the current window from it on
 * demand, and both commands end an offer by storing the total number of deaths. No window is
 * offered while the stored total equals the current one, so a new game offers nothing, and the
 * next counted death makes an offer possible again.
 */
#include "logic/survival/death_trade_invitation_module.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "logic/locations/island_object_defs.h"

namespace cairn {
namespace {

// Equality comes first and the remainder adds the multiples: a setting of 3 matches counts 3, 6
// and 9, while 1 matches only the first death. The test for 0 must stay ahead of the remainder,
// which would otherwise divide by zero. A count of 0 is excluded because 0 % 3 is 0 as well.
bool Matches(int32_t amount, int32_t deathToShow) {
  if (amount == deathToShow) return true;
  return amount != 0 && deathToShow != 1 && deathToShow != 0 && amount % deathToShow == 0;
}

// Erases every "_key", not only one at the end. The search restarts from the front after each cut,
// so a match formed by the cut goes too: "a_k_keyey" becomes "a_key", then "a".
std::string WithoutKeySuffixes(std::string text) {
  for (size_t at = text.find("_key"); at != std::string::npos; at = text.find("_key")) text.erase(at, 4);
  return text;
}

}  // namespace

std::shared_ptr<DeathTradeInvitationModuleState>
DeathTradeInvitationModule::DeathOfferModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<DeathTradeInvitationModuleState>();
  state->DeathAmounts.Set(DeathReason::Unknown, 0);
  state->DeathAmounts.Set(DeathReason::ThirstAndHunger, 0);
  state->DeathAmounts.Set(DeathReason::Mobs, 0);
  return state;
}

DeathTradeInvitationModule::DeathTradeInvitationModule(
    std::shared_ptr<DeathTradeInvitationModuleState> state, EventManager& events,
    Logger<DeathTradeInvitationModule> logger, const IDefinitions& definitions,
    di::LazyDependency<IRevivalTraderOffer> revivalTrader, di::IServiceProvider& services,
    ItemsInitModule& itemsInit)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      logger_(std::move(logger)),
      definitions_(&definitions),
      revivalTrader_(std::move(revivalTrader)),
      statistics_(services),
      itemsInit_(&itemsInit) {
  events.SubscribeTo(BindEventHandler<&DeathTradeInvitationModule::OnDeathRegistration>(this));
}

bool DeathTradeInvitationModule::IsProcessingFirstDeath() const {
  const IRevivalTraderOffer* trader = revivalTrader_.Value();
  return trader != nullptr && trader->NeedShowFirstDialogue() && trader->CanTakeAnyItem();
}

DeathReason DeathTradeInvitationModule::ReasonOf(const std::string& key) const {
  if (key == "HUNGER" || key == "THIRST") return DeathReason::ThirstAndHunger;
  // The length test keeps size() - 4 from wrapping around on a shorter key. The ending alone does
  // not make it a mob: what remains must also be the id of an EnemyConfig.
  if (key.size() >= 4 && key.compare(key.size() - 4, 4, "_key") == 0) {
    const std::string enemyId = WithoutKeySuffixes(key);
    const EnemyConfig* enemy = nullptr;
    if (definitions_->TryGetValue<EnemyConfig>(std::string_view(enemyId), enemy) && enemy != nullptr)
      return DeathReason::Mobs;
  }
  LogInformation(logger_.Get(), "Unknown death source");
  return DeathReason::Unknown;
}

void DeathTradeInvitationModule::OnDeathRegistration(const OnDeathRegistrationEvent& e) {
  // A skipped death leaves the last reason untouched too, so the window derived from the state
  // does not change.
  if (IsProcessingFirstDeath()) return;
  const DeathReason reason = ReasonOf(e.DeathReason);
  State().LastDeathReason = reason;
  State().DeathAmounts[reason] += 1;
}

int32_t DeathTradeInvitationModule::TotalDeaths() const {
  int32_t total = 0;
  for (const auto& [reason, amount] : State().DeathAmounts) total += amount;
  return total;
}

// Compares the count of the last reason, not the total: after two hunger deaths and one by a mob,
// the mob windows are tested against 1. The first matching record wins, so the order of the
// records decides between several.
const DeathWindow* DeathTradeInvitationModule::WindowForLastDeath() const {
  const int32_t* found = State().DeathAmounts.Find(State().LastDeathReason);
  const int32_t amount = found == nullptr ? 0 : *found;
  for (const DeathWindow* window : AllOrNone<DeathWindow>(*definitions_))
    if (window->DeathType == State().LastDeathReason && Matches(amount, window->DeathToShow)) return window;
  return nullptr;
}

bool DeathTradeInvitationModule::CanShowInvitation() const {
  // This compares totals over all reasons, while the window is chosen by the count of one reason.
  return State().LastInvitationDeathCount != TotalDeaths() && WindowForLastDeath() != nullptr &&
         !IsProcessingFirstDeath();
}

const DeathWindow* DeathTradeInvitationModule::WindowById(const std::string& windowId) const {
  for (const DeathWindow* window : AllOrNone<DeathWindow>(*definitions_))
    if (window->DeathWindowId == windowId) return window;
  LogError(logger_.Get(), "Unknown DeathWindowId " + windowId);
  return nullptr;
}

std::string DeathTradeInvitationModule::GetShopResource(const std::string& windowId) const {
  const DeathWindow* window = WindowById(windowId);
  if (window == nullptr || !window->ShopResourceID) return "";
  const auto conditions = AllOrNone<ShopResourceConditionConfig>(*definitions_);
  for (const std::string& candidate : *window->ShopResourceID) {
    // A candidate that no condition names stays active and is returned at once. The statistics are
    // resolved only when a condition applies, so a window without conditions works in a game that
    // has none.
    bool active = true;
    for (const ShopResourceConditionConfig* condition : conditions) {
      if (condition->ShopResourceId != candidate) continue;
      StatisticModule* statistics = statistics_.Value();
      if (statistics == nullptr) throw std::logic_error("the game has no statistics to check a shop condition against");
      if (!statistics->CheckConditionByType(condition->CompareType, condition->ItemId, condition->Counter,
                                            condition->Action)) {
        active = false;
        break;
      }
    }
    if (active) return candidate;
  }
  return "";
}

void DeathTradeInvitationModule::TakeGifts(const std::string& windowId) {
  const DeathWindow* window = WindowById(windowId);
  if (window == nullptr) return;
  if (!window->GiftToStash || window->GiftToStash->Empty()) {
    LogError(logger_.Get(), "No gifts to take for DeathWindowId " + windowId);
    return;
  }
  // Gifts come once per invitation: only the window on offer pays, and paying ends the offer
  // (the client's ProcessWindow on closing it then changes nothing).
  if (GetAvailableWindow() != window) {
    LogError(logger_.Get(), "No invitation offers the gifts of DeathWindowId " + windowId);
    return;
  }
  // Stored before the mail is filled. With three deaths the total becomes 3, and a second call
  // finds 3 equal to 3, gets no available window and pays nothing.
  State().LastInvitationDeathCount = TotalDeaths();
  for (const auto& [item, count] : *window->GiftToStash)
    itemsInit_->InitItemToMail(MailItemRequest{item, count}, "DeathWindow", false, GiftLifeTime, false);
}

void DeathTradeInvitationModule::ProcessWindow(const std::string&) { State().LastInvitationDeathCount = TotalDeaths(); }

CAIRN_STATE_TYPE_ENTRY(DeathTradeInvitationModuleState);

}  // namespace cairn
