#pragma once
// Small widgets of the pets screens: the growth countdown's ticker and the locked slot.
//
//   MinuteSecondTimer timer(*this);            // ticks on this behaviour's routines
//   timer.UpdateTimerTick(msLeft); timer.Start();
//   lockedSlot.SetLock(PetsUtils::GetLockLevelText(world, 5));
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "client/ui/hints/hints_extensions.h"
#include "client/ui/items/ui_item_touch_handler.h"
#include "client/ui/pets/items_interaction_processors.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace cairn::engine {
class GameObject;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

// Raises Tick every minute while more than an hour is left, else every second, in scaled game
// time; one loop at a time. The owner destroys it (Destroy) before it goes.
class MinuteSecondTimer {
 public:
  static constexpr float SecondSeconds = 1.0f;
  static constexpr float MinuteSeconds = 60.0f;
  static constexpr int64_t HourMilliseconds = 3'600'000;

  explicit MinuteSecondTimer(engine::Behaviour& owner) : owner_(&owner) {}
  MinuteSecondTimer(const MinuteSecondTimer&) = delete;
  MinuteSecondTimer& operator=(const MinuteSecondTimer&) = delete;
  ~MinuteSecondTimer() { Destroy(); }

  // Starts the loop unless one runs; a running loop reads the interval afresh before every wait.
  void Start();
  void Stop() { loop_.Stop(); }
  void Destroy() {
    loop_.Stop();
    loop_ = {};
  }
  // time: milliseconds left.
  void UpdateTimerTick(int64_t time) { delaySeconds_ = time > HourMilliseconds ? MinuteSeconds : SecondSeconds; }
  float DelaySeconds() const { return delaySeconds_; }
  bool IsRunning() const { return loop_.IsRunning(); }

  engine::Signal<> Tick;

 private:
  async::Task<void> Loop(async::CancellationToken stop);

  engine::Behaviour* owner_;
  float delaySeconds_ = 0.0f;  // zero until the first UpdateTimerTick
  engine::Routine loop_;
};

// A slot still locked: its lock picture and text, and a hint for a long press.
class LockedElement final : public engine::Behaviour, public IItemHolder, public IWithHintElement {
 public:
  LockedElement() = default;
  LockedElement(const LockedElement& original);

  engine::Ref<engine::GameObject> _lock;
  engine::Ref<engine::Text> _lockLabel;
  engine::Ref<UIItemLongTouchHandler> _touchHandler;
  std::optional<HintData> Hint;
  bool IsLocked = false;

  void SetLock(const std::string& lockText);
  void UnsetLock();
  bool HasItem() const override { return false; }
  ITouchHandler* TouchHandler() override { return _touchHandler.Get(); }
  bool HasHint() const override { return Hint.has_value(); }
  // The hint placed where the finger is.
  HintData GetHint() override;
};

}  // namespace cairn::ui
