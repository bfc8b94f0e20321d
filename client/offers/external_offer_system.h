#pragma once
// The remotely configured offers as the player meets them. The "external_offers" document of the
// remote configuration (external_offer_config.h) is read once per run; its enabled offers are
// registered in document order, one per group. Named triggers (trigger_events_dispatcher.h) pick
// the offers that list them; of those that are eligible the highest priority is queued (the
// earlier one on a tie) in the one pending slot, which only a strictly higher priority takes
// over. The pending offer shows once the screen is calm (a game scene, the HUD, or the map's
// screen on the map, in front; no fight, no dialogue) in its pop-up, "ExternalOffer_" + its
// PrefabId. Triggers that come before the document is applied wait and are replayed after it,
// after the deliveries the logic still holds pending.
//
// Claims: a free one is marked purchased at once; a coin one only after its coins were spent; an
// in-app one by the store's purchase of its shop entry. The rewards of a purchased offer reach
// the mail a frame after the logic said so (each plain reward a mail entry of its own; an
// unpacked one rolls each drop of its shop entry Amount times), and the offer is then claimed.
// What was bought and claimed is the logic's state (ExternalOfferModule), changed only by
// commands; the system keeps nothing saved.
//
//   client::ExternalOfferSystem::Instance(world).Dispatcher().Fire("game_started");
//
// One per app (the start-up's singleton). Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/offers/external_offer_config.h"
#include "client/offers/trigger_events_dispatcher.h"
#include "core/events/lifetime.h"
#include "logic/commerce/conditions/condition_program_environment.h"

namespace cairn {
class AIInBattleTracker;
class Commands;
struct ExternalOfferPurchasedEvent;
struct GameCoreInitializeEvent;
}  // namespace cairn

namespace cairn::client {

class ExternalOfferSystem final : public SingletonComponent<ExternalOfferSystem> {
 public:
  static constexpr std::string_view POPUP_PREFAB_NAME = "ExternalOffer_{0}";
  static constexpr std::string_view MAIL_SOURCE = "external_offer";

  ExternalOfferSystem();
  ExternalOfferSystem(const ExternalOfferSystem& original);
  ~ExternalOfferSystem() override;

  // "ExternalOffer_" + the id.
  static std::string GetPrefabName(const std::string& prefabId);
  // "Free" without a price, else the price kind's name.
  static std::string GetPriceType(const ExternalOfferModel& offer);
  // "{Id}x{Amount}" per reward, in order, joined by "," without spaces; empty without rewards.
  static std::string FormatRewards(const ExternalOfferModel& offer);
  static bool HasTrigger(const ExternalOfferModel& offer, const std::string& triggerId);

  // Eligibility; the reason of the first failing check ("already_active", "condition_failed",
  // "no_rewards", "no_store" for an in-app offer no store here sells, "prefab_not_found") in
  // reason, empty when eligible.
  bool IsCanShowOffer(const std::string& offerId);
  bool IsCanShowOffer(const ExternalOfferModel& offer);
  bool IsCanShowOffer(const ExternalOfferModel& offer, std::string& reason);
  // Queues the offer in the pending slot; false (logged) when it does not get it.
  bool TryShowOffer(const ExternalOfferModel& offer);
  bool IsEnvironmentReady();
  // An in-app offer whose shop entry's product the store sells now.
  bool IsSoldInStore(const ExternalOfferModel& offer);
  bool IsCanShowOffers() { return _activeOffers.empty() && IsEnvironmentReady(); }

  // ---- claims (the pop-up's action button) ----
  void ClaimFreeOffer(const ExternalOfferModel& offer);
  // False, with nothing marked, when the price is not in coins or the coins are short.
  bool TryClaimImperialsOffer(const ExternalOfferModel& offer);
  void NotifyClaimClick(const ExternalOfferModel& offer);
  void NotifyReceived(const ExternalOfferModel& offer);
  void DistributeRewards(const ExternalOfferModel& offer);
  void UnpackShopResourceReward(const ExternalOfferRewardModel& reward, const std::string& offerId);
  void MarkOfferClaimed(const std::string& offerId);

  // ---- reads ----
  bool IsConfigApplied() const { return _configApplied; }
  // Registered offers, in registration order.
  std::vector<const ExternalOfferModel*> Offers() const;
  const ExternalOfferModel* FindOffer(const std::string& offerId) const;
  const ExternalOfferModel* PendingOffer() const { return _pendingOffer.get(); }
  bool IsActive(const ExternalOfferModel& offer) const;
  const std::vector<std::string>& PendingTriggers() const { return _pendingTriggers; }
  TriggerEventsDispatcher& Dispatcher() { return _triggerEventsDispatcher; }
  conditions::ConditionProgramEnvironment& Environment() { return *_environment; }

  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnAwake() override;
  void OnReleaseResource() override;

 private:
  using OfferPtr = std::shared_ptr<const ExternalOfferModel>;

  // inStartEvent: called by the core's own start event, whose other listeners still wait.
  void Setup(bool inStartEvent = false);
  void OnGameCoreInitialize(const GameCoreInitializeEvent&) { Setup(true); }
  void RegisterEnvironment();
  async::Task<void> LoadAndApply(bool inStartEvent);
  void Apply(const ExternalOfferRemoteConfig& config);
  void DeliverPendingOffers();
  void OnTriggerFired(const std::string& triggerId);
  async::Task<void> ShowPendingLoop();
  async::Task<void> ShowOfferAsync(OfferPtr offer);
  void OnExternalOfferPurchased(const ExternalOfferPurchasedEvent& e);
  async::Task<void> DeferredDistributeRewards(std::string offerId);
  // False (logged) for an id that is no item.
  bool AddMail(const std::string& itemId, int32_t count, bool forceNewStack);
  void Push(const auto& event);
  Commands* Facade();
  OfferPtr Find(const std::string& offerId) const;

  std::vector<std::pair<std::string, OfferPtr>> _offers;
  std::unique_ptr<conditions::ConditionProgramEnvironment> _environment;
  TriggerEventsDispatcher _triggerEventsDispatcher;
  AIInBattleTracker* _aiInBattleTracker = nullptr;
  OfferPtr _pendingOffer;
  std::vector<OfferPtr> _activeOffers;
  std::vector<std::string> _pendingTriggers;
  bool _pendingLoopRunning = false;
  bool _tutorialCompletedSeen = false;
  bool _configApplied = false;
  bool setUp_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

}  // namespace cairn::client
