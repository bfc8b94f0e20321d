#pragma once
// On-screen controls that write engine/input's virtual registry, so scene code reads them as it
// reads the device's axes and buttons (Input::GetAxis, GetButton and their edges).
//
// A Joystick registers its two axes ("Horizontal" and "Vertical" unless renamed) while enabled.
// A finger pressed on it and dragged moves its handle with the finger, up to the movement range
// (canvas units) from its centre; each axis reads the handle's offset over the range, within the
// unit circle, so a full deflection is 1 however it points. Letting go (or disabling it) puts
// the handle back and zeroes the axes. An axis it does not use stays at zero.
//
// A JoystickButton registers its named button while enabled: held while a finger presses it,
// released when the finger lifts (wherever it lifts) and when the button is disabled.
// Writes take effect at the next frame's start, as every input event does.

#include <string>

#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {

class RectTransform;

class Joystick final : public Behaviour,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public InitializePotentialDragHandler,
                       public DragHandler {
 public:
  enum class AxisOption { Both, OnlyHorizontal, OnlyVertical };
  Joystick() = default;
  // A copy registers its own axes when enabled.
  Joystick(const Joystick& original);

  const std::string& HorizontalAxisName() const { return horizontalName_; }
  const std::string& VerticalAxisName() const { return verticalName_; }
  // Renaming re-registers while enabled.
  void SetAxisNames(std::string horizontal, std::string vertical);
  AxisOption AxesToUse() const { return axes_; }
  void SetAxesToUse(AxisOption axes) { axes_ = axes; }
  float MovementRange() const { return range_; }
  void SetMovementRange(float range) { range_ = range > 0.0f ? range : range_; }
  RectTransform* Handle() const { return handle_.Get(); }
  void SetHandle(RectTransform* handle) { handle_ = handle; }

  // The deflection it last wrote, each axis -1..1.
  Vector2 Value() const { return value_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Follow(Vector2 screenPoint);
  void Write(Vector2 value);

  std::string horizontalName_ = "Horizontal";
  std::string verticalName_ = "Vertical";
  AxisOption axes_ = AxisOption::Both;
  float range_ = 100.0f;
  Ref<RectTransform> handle_;
  Vector2 value_;
  int pointerId_ = 0;
  bool held_ = false;
  VirtualAxis horizontal_;
  VirtualAxis vertical_;
};

class JoystickButton final : public Behaviour, public PointerDownHandler, public PointerUpHandler {
 public:
  JoystickButton() = default;
  JoystickButton(const JoystickButton& original) : Behaviour(original), name_(original.name_) {}

  const std::string& Name() const { return name_; }
  // Renaming re-registers while enabled (releasing the old name).
  void SetName(std::string name);
  bool IsHeld() const { return held_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string name_ = "Fire1";
  bool held_ = false;
  VirtualButton button_;
};

}  // namespace cairn::engine
