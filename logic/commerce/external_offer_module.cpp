/*
 * Moves offer ids from pending to claimed and lets shop purchases start that path. A
 * PurchaseElementEvent is matched by its resource id against the map filled by
 * RegisterOfferShopResource; a match goes through MarkPurchased, and ClaimOffer finishes it. A
 * purchase that arrives before its entry is registered finds no match and is ignored.
 */
#include "logic/commerce/external_offer_module.h"

#include <algorithm>

#include "core/events/event_handler.h"

namespace cairn {

namespace {

bool Holds(const List<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

std::shared_ptr<ExternalOfferModuleState> ExternalOfferModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<ExternalOfferModuleState>();
  state->ClaimedOfferIds.emplace();
  state->PendingOfferIds.emplace();
  return state;
}

ExternalOfferModule::ExternalOfferModule(std::shared_ptr<ExternalOfferModuleState> state, EventManager& events)
    : SerializableModuleBase(std::move(state)), events_(&events) {
  // The other methods dereference both lists unchecked, so they must exist before the subscription
  // below.
  if (!State().ClaimedOfferIds) State().ClaimedOfferIds.emplace();
  if (!State().PendingOfferIds) State().PendingOfferIds.emplace();
  events.SubscribeTo(BindEventHandler<&ExternalOfferModule::OnPurchaseElement>(this));
}

void ExternalOfferModule::RegisterOfferShopResource(const std::string& offerId, const std::string& shopResourceId) {
  // Registering a shop entry again replaces its offer; several entries may lead to one offer.
  shopResourceToOfferMap_.insert_or_assign(shopResourceId, offerId);
}

void ExternalOfferModule::MarkPurchased(const std::string& offerId) {
  List<std::string>& pending = *State().PendingOfferIds;
  if (Holds(pending, offerId)) return;
  // Listed before the push, so a handler that asks IsOfferPending gets true.
  pending.push_back(offerId);
  events_->PushEvent(ExternalOfferPurchasedEvent{offerId});
}

void ExternalOfferModule::ClaimOffer(const std::string& offerId) {
  List<std::string>& pending = *State().PendingOfferIds;
  const auto it = std::find(pending.begin(), pending.end(), offerId);
  // An id that was never pending is still recorded as claimed below.
  if (it != pending.end()) pending.erase(it);
  List<std::string>& claimed = *State().ClaimedOfferIds;
  if (!Holds(claimed, offerId)) claimed.push_back(offerId);
}

bool ExternalOfferModule::IsOfferClaimed(const std::string& offerId) const {
  return Holds(*State().ClaimedOfferIds, offerId);
}

bool ExternalOfferModule::IsOfferPending(const std::string& offerId) const {
  return Holds(*State().PendingOfferIds, offerId);
}

void ExternalOfferModule::OnPurchaseElement(const PurchaseElementEvent& e) {
  const auto it = shopResourceToOfferMap_.find(e.Resource.Id);
  if (it == shopResourceToOfferMap_.end()) return;
  const std::string offerId = it->second;  // a copy: a handler of the push may register anew
  // MarkPurchased itself checks only the pending list, so the claimed test has to be made here.
  if (IsOfferClaimed(offerId) || IsOfferPending(offerId)) return;
  MarkPurchased(offerId);
}

CAIRN_STATE_TYPE_ENTRY(ExternalOfferModuleState);

}  // namespace cairn
