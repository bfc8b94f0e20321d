/*
 * Polls the screen every frame and, once the safe area or the orientation differs from the last
 * one seen, rewrites the left and right offsets of the rectangle on its own object. The edge
 * setters turn a distance inwards from a side into the engine's corner offsets.
 */
#include "client/ui/safe_area_setter.h"

#include "client/ui/ui_windows_manager.h"
#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

void RectTransformExtensions::SetLeft(engine::RectTransform& rt, float left) {
  rt.SetOffsetMin({left, rt.OffsetMin().y});
}
void RectTransformExtensions::SetRight(engine::RectTransform& rt, float right) {
  // The max corner's offset grows outwards, so an inset of 40 from the right is stored as -40.
  rt.SetOffsetMax({-right, rt.OffsetMax().y});
}
void RectTransformExtensions::SetTop(engine::RectTransform& rt, float top) {
  rt.SetOffsetMax({rt.OffsetMax().x, -top});
}
void RectTransformExtensions::SetBottom(engine::RectTransform& rt, float bottom) {
  rt.SetOffsetMin({rt.OffsetMin().x, bottom});
}

void SafeAreaSetter::Update() {
  const engine::Screen& screen = GetWorld().App().Screen();
  const engine::Rect area = screen.SafeArea();
  const engine::ScreenOrientation orientation = screen.Orientation();
  if (area == lastSafeArea_ && orientation == lastScreenOrientation_) return;
  lastSafeArea_ = area;
  lastScreenOrientation_ = orientation;
  auto* panel = GetComponent<engine::RectTransform>();
  if (panel == nullptr) return;
  // Used when there is no windows manager, canvas or scaler to ask.
  float referenceWidth = 1080.0f;
  if (UiWindowsManager::HasInstance(GetWorld())) {
    if (engine::Canvas* canvas = UiWindowsManager::Instance(GetWorld()).GetCanvas()) {
      if (auto* scaler = canvas->GetComponent<engine::CanvasScaler>()) referenceWidth = scaler->ReferenceResolution().x;
    }
  }
  const float inset = area.y * static_cast<float>(screen.Width()) / referenceWidth;
  if (orientation == engine::ScreenOrientation::LandscapeRight) {
    // The other side is written too, so a turn from one landscape to the other leaves no old inset
    // behind.
    RectTransformExtensions::SetLeft(*panel, 0);
    RectTransformExtensions::SetRight(*panel, inset);
  } else if (orientation == engine::ScreenOrientation::LandscapeLeft) {
    RectTransformExtensions::SetLeft(*panel, inset);
    RectTransformExtensions::SetRight(*panel, 0);
  }
}

}  // namespace cairn::ui
