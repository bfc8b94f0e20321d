#pragma once
// Keeps the windows' parent clear of the screen's cut-outs in landscape: when the safe area or
// the orientation changes, the side of the notch gets an inset (portrait changes nothing).

#include "engine/app/device.h"
#include "engine/math/shapes.h"
#include "engine/scene/component.h"

namespace cairn::engine {
class RectTransform;
}

namespace cairn::ui {

class SafeAreaSetter final : public engine::Behaviour {
 public:
  SafeAreaSetter() = default;
  SafeAreaSetter(const SafeAreaSetter&) = default;

 protected:
  void Update() override;

 private:
  engine::Rect lastSafeArea_{0, 0, 0, 0};
  engine::ScreenOrientation lastScreenOrientation_ = engine::ScreenOrientation::Portrait;
};

// Sets one edge of a rectangle, keeping the other coordinate of that corner.
struct RectTransformExtensions {
  static void SetLeft(engine::RectTransform& rt, float left);
  static void SetRight(engine::RectTransform& rt, float right);
  static void SetTop(engine::RectTransform& rt, float top);
  static void SetBottom(engine::RectTransform& rt, float bottom);
};

}  // namespace cairn::ui
