#pragma once
// The clock of the rewards for time online: the logic cannot see time pass between commands, so
// the client adds up the time spent on game scenes (not the start scene, not the loader), stores
// it in the logic every save period and whenever a reward of the period has just been reached,
// and then announces that reward (RewardForOnlineUnlockedByTimeEvent) to the badges. The time
// itself is the world's (ui::RewardForOnlineTime), which the rewards' window reads.
//
//   SingletonComponent<client::RewardForOnlineTimeManager>::Instance(world);   // the start-up's
//
// Main thread only; the time counts the frames' game time.

#include <vector>

#include "client/boot/singleton_component.h"
#include "core/events/event.h"
#include "core/events/lifetime.h"

namespace cairn {

struct GameCoreInitializeEvent;
struct RenewRewardsForOnlineEvent;
class RewardForOnline;

// At least one reward for time online has just become available; IsInRewardForOnlineUi: its
// window is the front one with no question dialog open.
struct RewardForOnlineUnlockedByTimeEvent {
  bool IsInRewardForOnlineUi = false;
  CAIRN_EVENT(RewardForOnlineUnlockedByTimeEvent, "Core.RewardForOnline");
};

namespace client {

class RewardForOnlineTimeManager final : public SingletonComponent<RewardForOnlineTimeManager> {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  RewardForOnlineTimeManager() = default;
  RewardForOnlineTimeManager(const RewardForOnlineTimeManager& original)
      : SingletonComponent<RewardForOnlineTimeManager>(original) {}
  ~RewardForOnlineTimeManager() override;

  float InGameTime() const;
  void SetInGameTime(float seconds);
  // The largest reward time already announced.
  float LastThreshold() const { return lastThreshold_; }

 protected:
  void OnAwake() override;
  void Update() override;

 private:
  void Setup();
  void ReadLogic();
  // Raises the last threshold over the rewards reached by now, in list order up to the first not
  // reached; whether it rose.
  bool RaiseThreshold();
  void StoreTime();
  void OnGameCoreInitialize(const GameCoreInitializeEvent&) { Setup(); }
  void OnRenew(const RenewRewardsForOnlineEvent&) { ReadLogic(); }

  std::vector<const RewardForOnline*> rewards_;
  float lastThreshold_ = 0;
  float saveTimer_ = 0;
  float savePeriod_ = 0;
  bool setUp_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

}  // namespace client
}  // namespace cairn
