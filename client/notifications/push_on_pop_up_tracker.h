#pragma once
// Asks the player to switch notifications on at chosen game moments: a walk refused for want of
// energy (StartTravel, the destination as item) and leaving a location for the global map
// (ExitLocation, the location). A moment counts when a PushesOnPopUpTrigger of its kind names
// its item (or any), the dialog was shown fewer than PushesOnPopUpMaxShowCount times in all and
// not within PushesOnPopUpCoolDown seconds, and the phone says notifications are off (asked
// once until the next pause or resume). The dialog then waits for a calm moment: a game scene,
// no start-of-game views, no other dialog, the HUD or the global map on top. Agreeing opens the
// system's notification settings of the app.
//
// Made by the after-start installer only where local notifications exist (Android 8.0 and the
// editors); it reads the game through the game core when it starts.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/boot/singleton_component.h"
#include "core/events/lifetime.h"
#include "logic/progression/action_types.h"

namespace cairn {

class Definitions;
class InGameEventManager;
class PushNotificationsSettings;
class PushesOnPopUpTrigger;
struct GameCorePauseEvent;
struct OnGlobalMapEnterEvent;
struct StartTravelEvent;

namespace client {

class PushOnPopUpTracker final : public SingletonComponent<PushOnPopUpTracker> {
 public:
  static constexpr const char* kShownCountKey = "PushOnShownCount";
  static constexpr const char* kShowDateKey = "PushesOnPopUpShowDate";

  static std::int32_t PushesOnPopUpShownCount(engine::World& world);
  static void SetPushesOnPopUpShownCount(engine::World& world, std::int32_t count);

  // A game moment: the dialog waits for its calm moment when it may be shown for it.
  void TryProcess(TriggerType trigger, const std::string& itemId);
  bool IsDialogWaiting() const { return needShow_; }

  void OnGameCorePause(const GameCorePauseEvent& e);
  void OnStartTravel(const StartTravelEvent& e);
  void OnGlobalMapEnter(const OnGlobalMapEnterEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;

 private:
  struct ShowData {
    TriggerType Trigger{};
    std::string ItemId;
  };

  bool CanShowPushOnPopUp(TriggerType trigger, const std::string& itemId);
  bool CheckCanShowByTrigger(TriggerType trigger, const std::string& itemId);
  const PushNotificationsSettings& Settings();
  void Show();

  InGameEventManager* events_ = nullptr;
  const Definitions* defs_ = nullptr;
  std::shared_ptr<const Definitions> keepDefs_;
  const PushNotificationsSettings* settings_ = nullptr;
  std::optional<std::map<TriggerType, std::vector<const PushesOnPopUpTrigger*>>> triggers_;
  std::optional<bool> pushesEnabled_;
  bool needShow_ = false;
  ShowData showData_;
  Lifetime lifetime_;  // last: the bridge forgets the handlers first
};

}  // namespace client
}  // namespace cairn
