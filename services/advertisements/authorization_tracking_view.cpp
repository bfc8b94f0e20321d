/*
 * Links a set of buttons to one request event for as long as the view is enabled. OnEnable notes
 * each listener it adds in listening_, and OnDisable works from those notes.
 */
#include "services/advertisements/authorization_tracking_view.h"

#include <utility>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"

namespace cairn::ads {

void AuthorizationTrackingView::SetCanvas(engine::Canvas* canvas) { canvas_ = canvas; }

void AuthorizationTrackingView::Awake() {
  engine::Canvas* canvas = canvas_.Get();
  if (canvas == nullptr) return;
  engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (camera == nullptr) camera = &GetGameObject().AddComponent<engine::Camera>();
  canvas->SetWorldCamera(camera);
}

void AuthorizationTrackingView::OnEnable() {
  for (const engine::Ref<engine::Button>& button : requestButtons_) {
    if (engine::Button* b = button.Get()) listening_.push_back({button, b->OnClick().AddListener([this] { Request(); })});
  }
}

void AuthorizationTrackingView::OnDisable() {
  // Going through listening_ rather than requestButtons_ matters when SetRequestButtons replaced
  // the list while enabled: the old buttons still lose their listeners, and the new ones gain
  // theirs at the next OnEnable.
  for (const Listening& l : listening_) {
    if (engine::Button* b = l.Button.Get()) b->OnClick().RemoveListener(l.Id);
  }
  listening_.clear();
}

}  // namespace cairn::ads
