#pragma once
// The client half of the special offers' triggers. Game events (an island reached, the map
// entered from a location, a trade screen closed, a trigger volume stepped into, a location
// entered) become trigger commands for every matching trigger definition of their kind; after one
// fired, one wait (a newer one replaces it) holds until the player is on a game scene with the
// HUD in front (the map screen, when on the map), no question dialog and no dialogue, then shows
// the first unseen running offer that this kind started. It also says once when the offer
// pop-ups open at session start have all stopped.
//
//   client::SpecialOfferController::Instance(world).Check(SpecialOfferTriggers::EnterToLocation, "lagoon");
//
// One per app (the start-up's singleton). Main thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client/boot/singleton_component.h"
#include "core/events/lifetime.h"
#include "client/world/leave/player_collider_trigger.h"
#include "logic/commerce/shop_defs.h"

namespace cairn {
struct GameCoreInitializeEvent;
struct IslandReachedEvent;
struct OnEnterLocationEvent;
struct OnGlobalMapEnterEvent;
struct SessionStartEvent;
struct SpecialOfferShownEvent;
struct SpecialOfferStopEvent;
struct TradeViewCloseEvent;
}  // namespace cairn

namespace cairn::client {

class SpecialOfferController final : public SingletonComponent<SpecialOfferController> {
 public:
  SpecialOfferController() = default;
  SpecialOfferController(const SpecialOfferController& original) : SingletonComponent<SpecialOfferController>(original) {}
  ~SpecialOfferController() override;

  void Check(SpecialOfferTriggers kind, const std::string& param);
  // A living mob this far away holds back a trigger of that enemy radius.
  static bool HoldsBack(float distance, float radius) { return distance < radius; }
  bool IsWaiting() const { return waiting_; }
  int OpenPopupCount() const { return _openPopupCount; }

  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnAwake() override;

 private:
  void Setup();
  void OnGameCoreInitialize(const GameCoreInitializeEvent&) { Setup(); }
  void OnIslandReached(const IslandReachedEvent& e);
  void OnGlobalMapEnter(const OnGlobalMapEnterEvent& e);
  void OnTradeViewClose(const TradeViewCloseEvent& e);
  void OnPlayerColliderTrigger(const PlayerColliderTrigger::PlayerColliderTriggerEvent& e);
  void OnEnterLocation(const OnEnterLocationEvent& e);
  void OnSessionStart(const SessionStartEvent& e);
  void OnSpecialOfferShown(const SpecialOfferShownEvent& e);
  void OnSpecialOfferStop(const SpecialOfferStopEvent& e);
  bool EnemyWithin(float radius);
  async::Task<void> TryShowSpecialOffer(SpecialOfferTriggers kind, async::CancellationToken stop);
  bool IsCalm(std::string_view windowKey);
  void TryReport();

  std::map<SpecialOfferTriggers, std::vector<const SpecialOfferTriggersConfig*>> _defs;
  int _openPopupCount = 0;
  int _openAtSessionStartSnapshot = 0;
  int _closedSinceSessionStart = 0;
  bool _sessionStartArmed = false;
  bool _sessionStartFired = false;
  bool waiting_ = false;
  bool setUp_ = false;
  engine::Routine _wait;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

}  // namespace cairn::client
