#pragma once
// Development aids through which a dummy service imitates a real one's latency: three
// switchable waits, for a network call (1000 ms), a user's answer (2000 ms) and a service's
// start-up (100 ms). They are off in the game and on in the engine's editor, where the services
// manager also waits for ServiceInitialize after each service it initialises. Each world has its
// own switches (its statics); the waits run on the timers they are given, the main loop's.

#include <array>
#include <cstdint>

#include "engine/async/task.h"
#include "engine/async/timer_queue.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

class DelayTask {
 public:
  explicit DelayTask(std::int32_t baseDelay) : baseDelay_(baseDelay) {}

  void Enable() { delay_ = baseDelay_; }
  void Disable() { delay_ = 0; }
  // The current delay in milliseconds (0: off) and the delay when on.
  std::int32_t CurrentDelay() const noexcept { return delay_; }
  std::int32_t BaseDelay() const noexcept { return baseDelay_; }

  // Completes once the current delay, read now, has passed on the timers' clock: at once when
  // it is off. A later switch does not change a wait already started.
  async::Task<void> Delay(async::TimerQueue& timers) const;

 private:
  std::int32_t delay_ = 0;
  std::int32_t baseDelay_;
};

class DummyDelays {
 public:
  // The world's switches.
  static DummyDelays& Of(engine::World& world);

  DelayTask NetworkDelay{1000};
  DelayTask UserInputDelay{2000};
  DelayTask ServiceInitializeDelay{100};

  async::Task<void> Network(async::TimerQueue& timers) const { return NetworkDelay.Delay(timers); }
  async::Task<void> UserInput(async::TimerQueue& timers) const { return UserInputDelay.Delay(timers); }
  async::Task<void> ServiceInitialize(async::TimerQueue& timers) const { return ServiceInitializeDelay.Delay(timers); }

  // The three, in that order.
  std::array<DelayTask*, 3> AllDelays() { return {&NetworkDelay, &UserInputDelay, &ServiceInitializeDelay}; }
  void Enable();
  void Disable();

  // The start-up's switch, once the first scene has loaded: on inside the engine's editor,
  // nothing elsewhere.
  static void EnableDelaysInEditor(engine::World& world);
};

}  // namespace cairn
