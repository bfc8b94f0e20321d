#pragma once
// When the premium window and the premium rewards pop-up appear. Entering the global map offers
// premium (when the logic allows a show); premium rewards handed out are summed per reward and
// shown in their pop-up. Neither shows at once: one wait at a time holds the show until the
// player is on a game scene with the HUD, the map or the shop in front, no question or dialogue
// open and no danger near (a bot in battle, or a living hostile mob within 3 whole units).
// Rewards that arrive during a wait take the pending window's place; a map entry during a wait
// is dropped. Only the map's show ("Regular") registers its time for the cooldown.
//
//   client::PremiumController::Instance(world).TryShowPremiumWindow("Notification");
//
// One per app (the start-up's singleton). Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/boot/singleton_component.h"
#include "core/events/lifetime.h"

namespace cairn {
class AIInBattleTracker;
class IDefinitions;
class PremiumReward;
class PremiumShopResource;
struct GameCoreInitializeEvent;
struct OnGlobalMapEnterEvent;
struct PremiumRewardsTakenEvent;
}  // namespace cairn

namespace cairn::client {

class PremiumController final : public SingletonComponent<PremiumController> {
 public:
  static constexpr int ENEMIES_CHECK_DISTANCE = 3;
  static constexpr const char* kRegularSource = "Regular";

  PremiumController() = default;
  PremiumController(const PremiumController& original) : SingletonComponent<PremiumController>(original) {}
  ~PremiumController() override;

  // The window for the best entry; false when there is none at all.
  bool TryShowPremiumWindow(const std::string& source);
  // The rewards pop-up now, when rewards wait (the pending wait ends).
  bool TryShowRewardsWindow();

  // What the window may offer (ShopUiExtensions::IsPremiumOffered); empty: every entry.
  using Offerable = std::function<bool(const PremiumShopResource&)>;
  // The free entry or the paid one among the offerable ones: the first of that kind whose
  // additional entry exists and is offerable, else the first of that kind; null when none is.
  // An entry the player cannot take (a free trial already taken) is never the one offered.
  static const PremiumShopResource* TryFindPremiumResource(const IDefinitions& definitions, bool isFree,
                                                           const Offerable& offerable = {});
  // A distance, truncated toward zero, within which a living hostile mob counts as near.
  static bool IsNear(float distance) { return static_cast<int64_t>(distance) <= ENEMIES_CHECK_DISTANCE; }
  bool IsDangerous();
  bool IsWaiting() const { return _waitingToShow; }
  const std::vector<std::pair<const PremiumReward*, int>>& RewardsToShow() const { return _rewardsToShow; }

  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnAwake() override;

 private:
  void Setup();
  void OnGameCoreInitialize(const GameCoreInitializeEvent&) { Setup(); }
  void OnGlobalMapEnter(const OnGlobalMapEnterEvent& e);
  void OnPremiumRewardsTaken(const PremiumRewardsTakenEvent& e);
  void ShowRewards();
  void StartWait();
  async::Task<void> Wait(async::CancellationToken stop);
  bool IsCalm();

  std::vector<std::pair<const PremiumReward*, int>> _rewardsToShow;
  std::function<void()> _showWindow;
  engine::Routine _wait;
  AIInBattleTracker* _aiInBattleTracker = nullptr;
  bool _waitingToShow = false;
  bool setUp_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

}  // namespace cairn::client
