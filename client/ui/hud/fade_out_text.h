#pragma once
// A notice that shows a text and fades out: its canvas group's alpha drops by _speed a second
// from 1, and at 0 the object is deactivated (which gives pooled notices back to their pool).
//
//   counter.GetComponent<FadeOutText>()->ShowAndFadeText("+5");

#include <string>

#include "engine/scene/component.h"

namespace cairn::engine {
class CanvasGroup;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

class FadeOutText final : public engine::Behaviour {
 public:
  FadeOutText() = default;
  FadeOutText(const FadeOutText&) = default;

  engine::Ref<engine::Text> _text;
  bool _startFade = false;
  float _speed = 1.0f;  // alpha per second
  engine::Ref<engine::CanvasGroup> _canvasGroup;

  void ShowAndFadeText(std::string text);

 protected:
  void Update() override;
};

}  // namespace cairn::ui
