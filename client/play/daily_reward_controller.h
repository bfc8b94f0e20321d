#pragma once
// When the daily-reward window opens by itself. The start-up window series asks for the regular
// opening (ShowRegular); a new player, in the first reward circle with no reward taken yet, also
// gets it at the game moments the definitions list as triggers (leaving a location at its n-th
// exit, entering the global map at its n-th entry), once the moment is calm (calm_moment.h). The
// triggers are heard until the first one after the first-show delay has ended.
//
//   SingletonComponent<client::DailyRewardController>::Instance(world);   // the start-up's
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "client/boot/singleton_component.h"
#include "client/play/calm_moment.h"
#include "core/events/lifetime.h"

namespace cairn {

struct GameCoreInitializeEvent;
struct OnExitLocationEvent;
struct OnGlobalMapEnterEvent;
enum class DailyRewardTriggerType : int32_t;

namespace client {

class DailyRewardController final : public SingletonComponent<DailyRewardController> {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  DailyRewardController();
  DailyRewardController(const DailyRewardController& original);
  ~DailyRewardController() override;

  // Opens the window when a reward can be taken, no triggered opening waits, the first-show
  // delay is over and the tutorial is not running; whether it opened it.
  bool ShowRegular();
  bool IsListening() const { return listening_; }
  bool IsWaiting() const { return wait_.IsWaiting(); }

 protected:
  void OnAwake() override;
  void Update() override;

 private:
  struct Finders;
  void Setup();
  void StopListening();
  void OnGameCoreInitialize(const GameCoreInitializeEvent&) { Setup(); }
  void OnExitLocation(const OnExitLocationEvent& e);
  void OnGlobalMapEnter(const OnGlobalMapEnterEvent& e);
  void ProcessTrigger(DailyRewardTriggerType type, const std::string& itemId);

  std::unique_ptr<Finders> finders_;
  ui::CalmMomentWait wait_;
  bool setUp_ = false;
  bool listening_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

}  // namespace client
}  // namespace cairn
