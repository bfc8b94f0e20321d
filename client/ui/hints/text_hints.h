#pragma once
// Plain text hints: a text on a background sized to it (TextBlock), the logging switch's hint
// shown while a finger is on it, and a pointer hint that goes left of, right of or above its
// target, whichever keeps it on screen.
//
//   pointer.Show(TextPointerHint::Data::FromRectTransform(button, "Tap here"));

#include <string>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace cairn::engine

namespace cairn::ui {

class BGTextFitter;
class HintBlock;

class TextBlock final : public engine::Behaviour {
 public:
  TextBlock() = default;
  TextBlock(const TextBlock& original);

  engine::Ref<engine::Text> _text;
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::Image> _bg;
  engine::Ref<BGTextFitter> _bgTextFitter;

  // Shown exactly when the text is not empty; the background keeps its colour with the alpha.
  void Setup(const std::string& text, float bgAlpha);
  // Its size while shown, else (0, 0).
  engine::Vector2 GetSizeDelta() const;

 protected:
  void Awake() override { TakeOwnParts(); }

 private:
  void TakeOwnParts();
};

class HintLogging final : public engine::Behaviour {
 public:
  HintLogging() = default;
  HintLogging(const HintLogging& original);

  engine::Ref<TextBlock> _description;
  std::string _toLocalize = "logging_hint_description_key";

  void Show();
  void Hide();
  // Its own width by the text block's height.
  engine::Vector2 Size() const;
};

class ImmediateHintLoggingTouch final : public engine::Behaviour,
                                        public engine::PointerDownHandler,
                                        public engine::PointerUpHandler,
                                        public engine::PointerExitHandler {
 public:
  ImmediateHintLoggingTouch() = default;
  ImmediateHintLoggingTouch(const ImmediateHintLoggingTouch& original);

  engine::Ref<HintLogging> _hint;

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnPointerExit(engine::PointerEventData& data) override;
};

class TextPointerHint final : public engine::Behaviour {
 public:
  struct Data {
    std::string Text;
    engine::Vector2 Position;  // screen point
    float Size = 0.0f;         // half the target's size in pixels
    // At the element's world position, half its larger side.
    static Data FromRectTransform(const engine::RectTransform& rectTransform, const std::string& text);
    // A scene object seen through the main camera, its diameter in world units.
    static Data FromTransform(engine::World& world, const engine::Transform& transform, float worldDiameter,
                              const std::string& text);
  };

  TextPointerHint() = default;
  TextPointerHint(const TextPointerHint& original);

  engine::Ref<HintBlock> _left, _right, _top;

  void Show(const Data& data);
  void Hide();
  void Setup(const Data& data);

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Vector2 _defaultSize;
  float _scaleFactor = 1.0f;
};

}  // namespace cairn::ui
