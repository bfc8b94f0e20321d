/*
 * Turns pointer events on a UI object into values for the virtual input registry. Enabling
 * registers the names and disabling drops the registrations. For the stick, a press records its
 * pointer, Follow turns the pointer's position into a deflection, and Write stores that, passes it
 * to the axes and moves the handle. The button needs just a press and a release.
 */
#include "engine/ui/joystick.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"

namespace cairn::engine {

// ---- joystick ----

Joystick::Joystick(const Joystick& original)
    : Behaviour(original),
      horizontalName_(original.horizontalName_),
      verticalName_(original.verticalName_),
      axes_(original.axes_),
      range_(original.range_),
      handle_(original.handle_) {}

void Joystick::SetAxisNames(std::string horizontal, std::string vertical) {
  horizontalName_ = std::move(horizontal);
  verticalName_ = std::move(vertical);
  // Going through OnDisable also ends a press in progress, so the finger has to press again after
  // a rename. While disabled, storing the names is enough, as OnEnable reads them.
  if (IsActiveAndEnabled()) {
    OnDisable();
    OnEnable();
  }
}

void Joystick::OnEnable() {
  VirtualInput& registry = Input::Of(GetWorld()).Virtual();
  horizontal_ = registry.RegisterAxis(horizontalName_);
  vertical_ = registry.RegisterAxis(verticalName_);
}

void Joystick::OnDisable() {
  held_ = false;
  value_ = {};
  if (RectTransform* handle = handle_.Get()) handle->SetAnchoredPosition({});
  // Dropping the registrations zeroes both axes.
  horizontal_ = VirtualAxis();
  vertical_ = VirtualAxis();
}

void Joystick::Write(Vector2 value) {
  value_ = value;
  horizontal_.Update(value.x);
  vertical_.Update(value.y);
  if (RectTransform* handle = handle_.Get()) handle->SetAnchoredPosition({value.x * range_, value.y * range_});
}

void Joystick::Follow(Vector2 screenPoint) {
  const Rect r = GetGameObject().GetOrAddComponent<RectTransform>().WorldRect();
  const Vector2 centre = r.Center();
  const float scale = GetTransform().LossyScale().x;
  // The range is in canvas units and the pointer in screen units, so the range is scaled: 100 at
  // scale 2 gives a reach of 200, and a pointer 100 to the right of the centre reads 0.5. A scale
  // of zero or less counts as 1, which keeps the divisor positive.
  const float reach = range_ * (scale > 0.0f ? scale : 1.0f);
  Vector2 v{(screenPoint.x - centre.x) / reach, (screenPoint.y - centre.y) / reach};
  if (axes_ == AxisOption::OnlyHorizontal) v.y = 0.0f;
  if (axes_ == AxisOption::OnlyVertical) v.x = 0.0f;
  // Shortening keeps the direction: (3, 4) has length 5 and becomes (0.6, 0.8). The unused axis is
  // zeroed before this, so it takes nothing from the one in use.
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length > 1.0f) v = {v.x / length, v.y / length};
  Write(v);
}

void Joystick::OnPointerDown(PointerEventData& data) {
  if (held_) return;  // one finger steers
  held_ = true;
  pointerId_ = data.PointerId;
  Follow(data.Position);
}

void Joystick::OnInitializePotentialDrag(PointerEventData& data) { data.UseDragThreshold = false; }

void Joystick::OnDrag(PointerEventData& data) {
  if (held_ && data.PointerId == pointerId_) Follow(data.Position);
}

void Joystick::OnPointerUp(PointerEventData& data) {
  // Another finger lifting must not centre the stick.
  if (!held_ || data.PointerId != pointerId_) return;
  held_ = false;
  Write({});
}

// ---- button ----

void JoystickButton::SetName(std::string name) {
  name_ = std::move(name);
  if (IsActiveAndEnabled()) {
    OnDisable();
    OnEnable();
  }
}

void JoystickButton::OnEnable() { button_ = Input::Of(GetWorld()).Virtual().RegisterButton(name_); }

void JoystickButton::OnDisable() {
  held_ = false;
  // Dropping the registration releases the button.
  button_ = VirtualButton();
}

void JoystickButton::OnPointerDown(PointerEventData& /*data*/) {
  held_ = true;
  button_.Pressed();
}

void JoystickButton::OnPointerUp(PointerEventData& /*data*/) {
  held_ = false;
  button_.Released();
}

}  // namespace cairn::engine
