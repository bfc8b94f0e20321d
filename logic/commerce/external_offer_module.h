#pragma once
// Remotely configured offers: which offers were bought or claimed but not delivered yet
// (pending) and which were delivered (claimed). The client's offer system drives it through the
// facade; a purchase of a shop entry that pays for an offer marks the offer purchased inside the
// shop's own purchase command.
//
// Per offer id: absent, then pending (MarkPurchased), then claimed (ClaimOffer). A claimed id may
// be marked pending again by MarkPurchased (an offer claimed again for free or for coins), never
// by a shop purchase. Nothing removes a claimed id.

#include <memory>
#include <string>
#include <unordered_map>

#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "logic/commerce/shop_module.h"

namespace cairn {

struct ExternalOfferModuleState final : ModuleState<ExternalOfferModuleState> {
  Nullable<List<std::string>> ClaimedOfferIds;  // delivered, in delivery order, each id once
  Nullable<List<std::string>> PendingOfferIds;  // marked purchased, not delivered, in marking order, each id once
  CAIRN_RECORD(ExternalOfferModuleState, "CommonModules.ExternalOfferModuleState", Class, (0, ClaimedOfferIds),
               (1, PendingOfferIds));
};

// A new game: both lists empty (a default-constructed state has them absent, as a read of an
// array without them does).
class ExternalOfferModuleStateBuilder final : public StateBuilder<ExternalOfferModuleState> {
 protected:
  std::shared_ptr<ExternalOfferModuleState> GetDefaultState() override;
};

// After the id joined the pending list.
struct ExternalOfferPurchasedEvent {
  std::string OfferId;
  CAIRN_EVENT(ExternalOfferPurchasedEvent, "CommonModules");
};

class ExternalOfferModule final : public SerializableModuleBase<ExternalOfferModuleState> {
 public:
  CAIRN_MODULE(ExternalOfferModule, "CommonModules.ExternalOfferModule");
  using CairnStateBuilder = ExternalOfferModuleStateBuilder;
  using CairnInject = di::Inject<std::shared_ptr<ExternalOfferModuleState>, EventManager&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(MarkPurchased), CAIRN_COMMAND(RegisterOfferShopResource), CAIRN_COMMAND(ClaimOffer),
                 CAIRN_COMMAND(ClearOfferShopResources));

  // A loaded state's absent lists become empty ones, and are saved so.
  ExternalOfferModule(std::shared_ptr<ExternalOfferModuleState> state, EventManager& events);

  // Commands. The map of shop entries to offers is neither saved nor hashed: the client
  // registers it anew each time it applies the offer configuration, so a replay of the command
  // log rebuilds it in the same order.
  void RegisterOfferShopResource(const std::string& offerId, const std::string& shopResourceId);
  void ClearOfferShopResources() { shopResourceToOfferMap_.clear(); }
  // Nothing when already pending; claimed ids are not looked at.
  void MarkPurchased(const std::string& offerId);
  // Takes the id out of the pending list (if there) and records it claimed (once).
  void ClaimOffer(const std::string& offerId);

  // Direct reads.
  bool IsOfferClaimed(const std::string& offerId) const;
  bool IsOfferPending(const std::string& offerId) const;
  // The state's own live list: ClaimOffer changes it, so a caller that claims while walking it
  // walks it by index from the end.
  const List<std::string>& GetPendingOfferIds() const { return *State().PendingOfferIds; }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnPurchaseElement(const PurchaseElementEvent& e);

  EventManager* events_;
  std::unordered_map<std::string, std::string> shopResourceToOfferMap_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(ExternalOfferModuleState);

}  // namespace cairn
