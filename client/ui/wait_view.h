#pragma once
// The waiting pieces: the managed spinner window (which can report once that a wait lasted
// long), a small spinner, and an image that shows that spinner until its picture has loaded.

#include <memory>

#include "client/ui/ui_window.h"
#include "engine/async/task.h"

namespace cairn::engine {
class Image;
class Resources;
class Sprite;
}  // namespace cairn::engine

namespace cairn::ui {

class WaitView;

struct WaitViewShowParams {
  using Window = WaitView;
  WaitViewShowParams(bool sendLongShowingNotif, float sendAfterTime)
      : SendLongShowingNotif(sendLongShowingNotif), SendAfterTime(sendAfterTime) {}
  bool SendLongShowingNotif = false;
  float SendAfterTime = 0.0f;
};

class WaitView final : public UiWindow<WaitView>, public ParametrizedWindow<WaitViewShowParams> {
 public:
  WaitView() = default;
  WaitView(const WaitView&) = default;

  void SetParameters(const WaitViewShowParams& parameters) override;
  void SetUp(engine::Transform* toRotate, float speed);

 protected:
  // Real time: the spinner turns and the notice counts down with the game paused.
  void Update() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::Transform> toRotate_;
  float speed_ = 0.0f;
  bool sent_ = false;
  bool sendLongShowingNotif_ = false;
  float time_ = 0.0f;
};

// Turns its image by game time (clockwise for the default speed).
class WaitingUIUnit final : public engine::Behaviour {
 public:
  WaitingUIUnit() = default;
  WaitingUIUnit(const WaitingUIUnit&) = default;

  void SetImage(engine::Image* image);
  void SetRotationSpeed(float degreesPerSecond) { rotationSpeed_ = degreesPerSecond; }
  // The sprite on the image, the turn undone.
  void ChangeSprite(std::shared_ptr<const engine::Sprite> sprite);

 protected:
  void Update() override;

 private:
  engine::Ref<engine::Image> image_;
  float rotationSpeed_ = -10.0f;
};

// An icon shown as a spinner until the task that loads its picture has finished.
class AsyncSpriteChanger final : public engine::Behaviour {
 public:
  using SpriteTask = async::Task<std::shared_ptr<const engine::Sprite>>;
  AsyncSpriteChanger() = default;
  AsyncSpriteChanger(const AsyncSpriteChanger& original);

  void SetUp(engine::Image* icon, WaitingUIUnit* waitingUnit);
  void ChangeSpriteAsync(SpriteTask task);

 protected:
  void Update() override;

 private:
  engine::Ref<engine::Image> icon_;
  engine::Ref<WaitingUIUnit> waitingUnit_;
  SpriteTask spriteLoadTask_;
};

// Registers the spinner window's template "UI/WaitView" and its wheel's picture.
void RegisterWaitView(engine::Resources& resources);

}  // namespace cairn::ui
