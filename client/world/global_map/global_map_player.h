#pragma once
// The player's figure on the global map and its motorcycle: how they look, on foot (walking,
// running or standing) or riding; the raft's route moves the object that carries them. The look
// follows the trip's travel type two frames after each change, so that the animators have bound.
//
//   auto& controller = GlobalMapFigureController();   // the figure's and the motorcycle's states
//   GlobalMapPlayer::Instance(world);                  // the figure made last
//
// The figure puts the player on or off the motorcycle in the logic (one command) when it is made
// and the logic has it otherwise. Main thread only.

#include <optional>

#include "core/events/lifetime.h"
#include "engine/animation/animator_controller.h"
#include "engine/scene/component.h"

namespace cairn {
enum class TravelType : int32_t;
struct RaftTravelStateUpdateEvent;
struct ResetOnMotorcycleAnimationEvent;
namespace engine {
class Animator;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::global_map {

inline constexpr const char* kVert = "Vert";
inline constexpr const char* kOnMotorcycle = "OnMotorcycle";
inline constexpr const char* kOnMotorcycleInstance = "OnMotorcycleInstance";
inline constexpr const char* kOutMotorcycleInstance = "OutMotorcycleInstance";

// A controller of two states, on foot and riding, entered by the two triggers; each state sets
// "OnMotorcycle" as it is entered.
engine::ControllerPtr GlobalMapFigureController();

class GlobalMapMotorcycle final : public engine::Behaviour {
 public:
  GlobalMapMotorcycle() = default;
  GlobalMapMotorcycle(const GlobalMapMotorcycle& original) : engine::Behaviour(original), _animator(original._animator) {}

  engine::Ref<engine::Animator> _animator;

  void SetMotorcycleViewEnable();
  void SetMotorcycleViewDisable();
  void ResetOnMotorcycleAnimation();
};

class GlobalMapPlayer final : public engine::Behaviour {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  GlobalMapPlayer() = default;
  GlobalMapPlayer(const GlobalMapPlayer& original)
      : engine::Behaviour(original), _animator(original._animator), _motorcycle(original._motorcycle) {}

  engine::Ref<engine::Animator> _animator;
  engine::Ref<GlobalMapMotorcycle> _motorcycle;

  static GlobalMapPlayer* Instance(engine::World& world);
  // The travel type the figure starts with: the trip's during one, riding when the motorcycle
  // stands where the player is, else the one stored.
  TravelType StartingTravelType() const;
  // Applies the look of a travel type now (the event's and the start's wait two frames first).
  void UpdateView(TravelType type);
  bool ViewPending() const { return pending_.has_value(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void OnTravelStateUpdate(const RaftTravelStateUpdateEvent& e);
  void OnResetOnMotorcycle(const ResetOnMotorcycleAnimationEvent&);
  void RequestView(TravelType type);
  void OnFootView(float speed);
  void RidingView();
  std::optional<TravelType> pending_;
  int framesLeft_ = 0;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

}  // namespace cairn::global_map
