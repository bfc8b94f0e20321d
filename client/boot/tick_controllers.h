#pragma once
// The components that turn time into tick commands. The logic never runs by itself: energy,
// hunger, buffs, production and the rest change only when a tick command runs, so ticks are
// recorded and replayed like every other command.
//
//   TickController             once a second of game time (never at time scale 0) asks the
//                              tickable modules which are due, for the scene the player is on,
//                              and ticks those (one command, none when nothing is due)
//   ConsumablesTickController  every frame on a game scene while the player lives, the per-stat
//                              tick module's rounds, at most one per _tickTimeStep seconds
//   StatsTicker                a scene component of the home island: stamina up by a quarter of
//                              its maximum each second (strictly more than one) while below it
//
// All read the logic through the game core's facade and change it only through its commands.
// The player on the scene is the world's PlayerOnScene; until the player controller exists no
// one sets it, and no player counts as not alive. Main thread only.

#include <cstdint>
#include <memory>

#include "client/boot/singleton_component.h"
#include "engine/async/task.h"
#include "core/events/lifetime.h"

namespace cairn {

enum class TickMode : int32_t;
struct GameCoreInitializeEvent;

// The player character the scene holds; the player controller sets itself here.
class IScenePlayer {
 public:
  virtual ~IScenePlayer() = default;
  virtual bool IsDead() const = 0;
};

struct PlayerOnScene {
  // The world's slot; held weakly, so a destroyed player reads as none.
  static PlayerOnScene& Of(engine::World& world);
  std::weak_ptr<IScenePlayer> Player;
};

namespace client {

class TickController final : public SingletonComponent<TickController> {
 public:
  TickController() = default;
  TickController(const TickController& original) : SingletonComponent(original) {}

  bool IsModeActive(TickMode mode) const;
  bool IsPlayerAliveOnScene() const;

 protected:
  void Start() override;

 private:
  async::Task<void> TickLoop();
};

class ConsumablesTickController final : public SingletonComponent<ConsumablesTickController> {
 public:
  ConsumablesTickController() = default;
  ConsumablesTickController(const ConsumablesTickController& original)
      : SingletonComponent(original), _tickTimeStep(original._tickTimeStep) {}

  void Setup();
  // On a game scene and the stat-tick module has a round due.
  bool NeedTick() const;
  bool IsInitialized() const { return _isInitialized; }
  // The stored template may carry another step; one second without one.
  void SetTickTimeStep(float seconds) { _tickTimeStep = seconds; }

  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnGameCoreInitialize(const GameCoreInitializeEvent&);

 protected:
  void OnAwake() override;
  void Update() override;

 private:
  float _tickTimeStep = 1.0f;
  float _timer = 0.0f;
  bool _isInitialized = false;
  Lifetime lifetime_;
};

}  // namespace client

class StatsTicker final : public engine::Behaviour {
 public:
  StatsTicker() = default;
  StatsTicker(const StatsTicker& original) : engine::Behaviour(original) {}

  float StaminaTimer() const { return _staminaTimerHome; }

 protected:
  void Update() override;

 private:
  float _staminaTimerHome = 0.0f;
};

}  // namespace cairn
