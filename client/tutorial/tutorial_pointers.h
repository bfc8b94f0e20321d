#pragma once
// What tutorial steps use to draw the player's attention: a pointer over the HUD aimed at a
// screen element or a world object, and an invisible zone that reports once that the player
// walked into it. No step uses them yet.
//
//   auto data = UIElementPointer::Data::FromRectTransform(button, UIElementPointer::Mode::Slide, 1.0f, true,
//                                                         ShowVariant::Left);
//   pointer.Show(data);   // the slide pointer beside the button, sliding away from it and back
//   pointer.Hide();
//
// The up-down pointer sits above (or, near the top, below) its target and blinks an up and a
// down image; the slide pointer takes the side where it fits and slides out and back once every
// two seconds. Placement is in screen pixels: the pointers live on an overlay canvas.

#include <cstdint>
#include <memory>
#include <string>

#include "client/ui/hints/hints_extensions.h"
#include "core/events/event.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn::engine {
class Image;
class RectTransform;
class Sprite;
class Transform;
class World;
}  // namespace cairn::engine

namespace cairn::ui::tutorial {

using ShowVariant = HintsExtensions::ShowVariant;

class SlidePointer;
class UpDownPointer;

class UIElementPointer final : public engine::Behaviour {
 public:
  enum class Mode : int32_t { UpDown = 0, Slide = 1 };

  // What is pointed at, in screen pixels.
  struct Data {
    engine::Ref<engine::Transform> Target;
    engine::Vector2 Position;
    engine::Vector2 HalfSize;
    UIElementPointer::Mode Mode = Mode::UpDown;
    bool ShowIfOutOfScreen = false;
    ShowVariant PriorityOrientation = ShowVariant::Left;

    // A HUD element: its rectangle's centre (its local offsets scaled) and half its unscaled size.
    static Data FromRectTransform(engine::RectTransform& rect, UIElementPointer::Mode mode, float scaleFactor,
                                  bool showIfOutOfScreen, ShowVariant priorityOrientation);
    // A world object: its screen point raised by half the on-screen size of a sphere of the
    // given diameter around it.
    static Data FromTransform(engine::Transform& transform, float worldDiameter, UIElementPointer::Mode mode,
                              bool showIfOutOfScreen);
  };

  engine::Ref<UpDownPointer> _upDownPointer;
  engine::Ref<SlidePointer> _slidePointer;

  void Show(Data data);
  void Hide();
};

class SlidePointer final : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> _movingRoot;
  engine::Ref<engine::RectTransform> _rotationRoot;
  engine::Ref<engine::Image> _image;
  std::shared_ptr<const engine::Sprite> _middleSprite;
  std::shared_ptr<const engine::Sprite> _topSprite;
  std::shared_ptr<const engine::Sprite> _downSprite;

  // Places the pointer; with ShowIfOutOfScreen the target point is first clamped onto the
  // screen, and the clamped point is written back into the request.
  void Show(UIElementPointer::Data& data);
  void Hide();

  // Throws std::out_of_range ("variant") for a value outside the eight.
  const std::shared_ptr<const engine::Sprite>& GetSprite(ShowVariant variant) const;
  float GetXPosOffset() const { return _defaultImageSize.x * _scaleFactor / 2.0f; }
  float GetYPosOffset() const { return _defaultImageSize.y * _scaleFactor / 2.0f; }
  float GetAnimationMoveOffsetX() const { return _defaultImageSize.y / 4.0f; }
  engine::Vector2 GetXMoveOffset() const { return {_defaultImageSize.x * _scaleFactor / 4.0f, 0.0f}; }
  engine::Vector2 GetYMoveOffset() const { return {0.0f, _defaultImageSize.y * _scaleFactor / 4.0f}; }

  ShowVariant LastVariant() const { return _lastVariant; }
  engine::Vector2 FromOffset() const { return _fromOffset; }
  engine::Vector2 ToOffset() const { return _toOffset; }
  float Progress() const { return _progress; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SetUp();

  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Vector2 _defaultSize;
  engine::Vector2 _defaultImageSize;
  float _scaleFactor = 1.0f;
  engine::Vector2 _fromOffset;
  engine::Vector2 _toOffset;
  bool _isSetup = false;
  float _time = 0.0f;
  float _progress = 0.0f;
  engine::Vector2 _otherHalfSize;
  ShowVariant _priorityOrientation = ShowVariant::Left;
  ShowVariant _lastVariant = ShowVariant::Left;
};

class UpDownPointer final : public engine::Behaviour {
 public:
  UpDownPointer() = default;
  // A copy runs no blink of its own yet.
  UpDownPointer(const UpDownPointer& original);

  engine::Ref<engine::Image> _upImage;
  engine::Ref<engine::Image> _downImage;
  engine::Ref<engine::RectTransform> _root;

  void Show(const UIElementPointer::Data& data);
  void Hide();

  ShowVariant LastVariant() const { return _lastVariant; }
  float RepeatTimer() const { return _repeatTimer; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SetUp();
  void ResetPointer();
  async::Task<void> Blink(async::CancellationToken stop);

  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Vector2 _defaultSize;
  float _scaleFactor = 1.0f;
  engine::Ref<engine::Transform> _targetTransform;
  float _repeatTimer = 0.0f;
  bool _isSetup = false;
  engine::Routine _anim;
  bool _hasAnim = false;
  bool _isUp = false;
  bool _isActive = false;
  ShowVariant _lastVariant = ShowVariant::Top;
};

// An invisible trigger volume that reports the player's first entry and then switches its own
// object off, so it reports once until the scene switches it on again.
class TutorialZoneTrigger final : public engine::Behaviour, public engine::PhysicsReceiver {
 public:
  enum class ZoneType : int32_t { BridgeExit = 0, CityEntry = 1, CutSceneTrigger = 2 };

  ZoneType _zoneType = ZoneType::BridgeExit;

  void OnTriggerEnter(engine::Collider& other) override;
};

// The pointer's template, "UI/UIElementPointer": a UIElementPointer over both pointers, each
// with its images (an arrow for the sides, a hand above and below). Instantiate it under the
// HUD's canvas; once per app.
void InstallTutorialPointer(engine::World& world);

}  // namespace cairn::ui::tutorial

namespace cairn {

struct PlayerCrossedTutorialZoneTrigger {
  ui::tutorial::TutorialZoneTrigger::ZoneType ZoneType = ui::tutorial::TutorialZoneTrigger::ZoneType::BridgeExit;
  CAIRN_EVENT(PlayerCrossedTutorialZoneTrigger, "Tutorial");
};

}  // namespace cairn
