#pragma once
// A small view whose buttons ask the player for tracking authorisation. A press on any of its
// buttons raises OnRequest; what a request does is up to whoever listens (nothing in the game
// does yet). When it wakes its canvas is seen through the scene's main camera, or through a
// camera of its own when the scene has none.

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {
class Button;
class Canvas;
}  // namespace cairn::engine

namespace cairn::ads {

class AuthorizationTrackingView final : public engine::Behaviour {
 public:
  AuthorizationTrackingView() = default;
  AuthorizationTrackingView(const AuthorizationTrackingView& original)
      : engine::Behaviour(original), canvas_(original.canvas_), requestButtons_(original.requestButtons_) {}

  void SetCanvas(engine::Canvas* canvas);
  void SetRequestButtons(std::vector<engine::Ref<engine::Button>> buttons) { requestButtons_ = std::move(buttons); }

  engine::UiEvent<>& OnRequest() { return onRequest_; }
  void Request() const { onRequest_.Invoke(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Listening {
    engine::Ref<engine::Button> Button;
    engine::UiEvent<>::Id Id;
  };
  engine::Ref<engine::Canvas> canvas_;
  std::vector<engine::Ref<engine::Button>> requestButtons_;
  std::vector<Listening> listening_;
  engine::UiEvent<> onRequest_;
};

}  // namespace cairn::ads
