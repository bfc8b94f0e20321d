#pragma once
// Small view pieces of the HUD and its windows:
// - GlintProgressIndication: a glint that sweeps over a progress bar in a loop while the bar's
//   colour pulses between two colours (the pet view's level bar).
// - AdditionalContentButton: a button that opens a panel of extra content; the panel's close
//   button, or the button's object going away, hides it again.
// - UIAlphaTextEffect: a UITextEffect that fades a label's text in.

#include <string>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween.h"

namespace cairn::engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace cairn::engine

namespace cairn::ui::hud {

class GlintProgressIndication final : public engine::Behaviour {
 public:
  GlintProgressIndication() = default;
  // A copy builds sequences of its own.
  GlintProgressIndication(const GlintProgressIndication& original);

  engine::Ref<engine::RectTransform> _glint;
  engine::Ref<engine::RectTransform> _target;  // the bar whose width the glint crosses
  float _startGlintPosition = 0.0f;
  float _endGlintOffset = 0.0f;
  engine::AnimationCurve _glintEase = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float _glintDuration = 1.0f;
  float _glintDelay = 1.0f;
  engine::Ref<engine::Image> _progress;
  engine::AnimationCurve _colorEase = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::Color _color1 = engine::Color::White();
  engine::Color _color2 = engine::Color::White();
  float _colorDuration = 1.0f;

  // Starts each sequence that is not playing, or both from their start with restart.
  void Play(bool restart);
  // Both back to their start, paused.
  void Stop();

  const engine::Sequence& GlintSequence() const { return _sequence; }
  const engine::Sequence& ColorSequence() const { return _sequenceColor; }

 private:
  void Initialise();

  engine::Sequence _sequence;
  engine::Sequence _sequenceColor;
  bool _initialized = false;
};

class AdditionalContentButton final : public engine::Behaviour {
 public:
  AdditionalContentButton() = default;
  AdditionalContentButton(const AdditionalContentButton&) = default;

  engine::Ref<engine::GameObject> _additionalContent;
  engine::Ref<engine::Button> _closeBtn;

  void ChangeContentVisibility(bool isVisible);

 protected:
  void Start() override;
  void OnDisable() override { ChangeContentVisibility(false); }
};

// A text effect: shows a message in its own way.
class UITextEffect : public engine::Behaviour {
 public:
  virtual void SetupAndStart(const std::string& message) = 0;
};

class UIAlphaTextEffect final : public UITextEffect {
 public:
  UIAlphaTextEffect() = default;
  // A copy builds a sequence of its own.
  UIAlphaTextEffect(const UIAlphaTextEffect& original);

  engine::Ref<engine::Text> _text;
  engine::AnimationCurve _alphaChangeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float _alphaChangeDuration = 0.5f;

  // An empty text does nothing; otherwise the label shows it and fades in from transparent.
  void SetupAndStart(const std::string& message) override;

 private:
  engine::Sequence _sequence;
};

}  // namespace cairn::ui::hud
