#pragma once
// Reminders that the home's pets lack food or water, and the window of a new pet. While the
// player is on the home location (on its scene) and the enclosure lacks provision that its pets
// consume, the player is asked for a remark about it once a cooldown (after a first delay when the
// check came from entering a location or the global map); a new pet opens its pop-up (by key,
// once the pets' screens registered it).
//
//   SingletonComponent<client::PetsEnclosureController>::Instance(world);   // the start-up's
//
// Main thread only; the waits count game time frame by frame.

#include <cstdint>

#include "client/boot/singleton_component.h"
#include "core/events/event.h"
#include "core/events/lifetime.h"

namespace cairn {

struct EnclosureExhaustionEvent;
struct GameCoreInitializeEvent;
struct NewPetEvent;
struct OnEnterLocationEvent;
struct OnGlobalMapEnterEvent;
struct ReleasePetEvent;

// The player's remark about the home's pets' provision is wanted.
struct NoPetsProvisionEvent {
  bool NoFood = false;
  bool NoWater = false;
  CAIRN_EVENT(NoPetsProvisionEvent, "Core");
};

namespace client {

class PetsEnclosureController final : public SingletonComponent<PetsEnclosureController> {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  PetsEnclosureController() = default;
  PetsEnclosureController(const PetsEnclosureController& original) : SingletonComponent<PetsEnclosureController>(original) {}
  ~PetsEnclosureController() override;

  void Setup();
  void CheckNeedToSendRequests(bool withDelay);
  bool NeedToSendRequests() const;
  void SendRequest();
  bool IsChecking() const { return _isChecking; }
  bool IsRoutineRunning() const { return running_; }

 protected:
  void OnAwake() override;
  void Update() override;

 private:
  void OnGameCoreInitialize(const GameCoreInitializeEvent&) { Setup(); }
  void OnEnclosureExhaustion(const EnclosureExhaustionEvent&) { CheckNeedToSendRequests(false); }
  void OnReleasePet(const ReleasePetEvent&) { CheckNeedToSendRequests(false); }
  void OnNewPet(const NewPetEvent& e);
  void OnEnterLocation(const OnEnterLocationEvent&) { CheckNeedToSendRequests(true); }
  void OnGlobalMapEnter(const OnGlobalMapEnterEvent&) { CheckNeedToSendRequests(true); }
  void StartRoutine(bool withDelay);

  bool _isChecking = false;
  bool running_ = false;
  double waitLeftMs_ = 0;  // game time, summed exactly
  bool subscribed_ = false;
  bool setUp_ = false;
  int32_t delaySeconds_ = 0;
  int32_t cooldownSeconds_ = 0;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

}  // namespace client
}  // namespace cairn
