/*
 * Three independent HUD widgets: a looping glint with a colour pulse, a button that opens and
 * closes extra content, and a text that fades in. The two animated ones build their sequences on
 * first use and replay them afterwards. Their copy constructors take over the settings but not the
 * sequences, so a copy builds its own, bound to its own world and object.
 */
#include "client/ui/hud/hud_simple_widgets.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui::hud {

// ---- GlintProgressIndication ------------------------------------------------------------------

GlintProgressIndication::GlintProgressIndication(const GlintProgressIndication& original)
    : engine::Behaviour(original),
      _glint(original._glint),
      _target(original._target),
      _startGlintPosition(original._startGlintPosition),
      _endGlintOffset(original._endGlintOffset),
      _glintEase(original._glintEase),
      _glintDuration(original._glintDuration),
      _glintDelay(original._glintDelay),
      _progress(original._progress),
      _colorEase(original._colorEase),
      _color1(original._color1),
      _color2(original._color2),
      _colorDuration(original._colorDuration) {}

void GlintProgressIndication::Initialise() {
  if (_initialized) return;
  _initialized = true;
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  _sequence = tweens.MakeSequence();
  if (_glint) {
    // The callbacks hold references of their own and test them on each loop, as the glint or image
    // may be gone by then.
    engine::Ref<engine::RectTransform> glint = _glint;
    const float start = _startGlintPosition;
    _sequence.AppendCallback([glint, start] {
      if (!glint) return;
      glint->SetAnchoredPosition({start, glint->GetAnchoredPosition().y});
      glint->GetGameObject().SetActive(true);
    });
    // Measured once, on the first Play, so a later resize of the target does not move the end
    // point. A width of 200 with an offset of 50 ends at 250; with no target the offset alone is
    // the end.
    const float end = (_target ? _target->GetRect().width : 0.0f) + _endGlintOffset;
    _sequence.Append(tweens.AnchoredMove(*glint, {end, 0.0f}, _glintDuration).SetEase(_glintEase));
  }
  _sequence.AppendInterval(_glintDelay);
  // Auto-kill is off because Play and Stop use the same sequence again and again; the link ties
  // its life to this object instead.
  _sequence.SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false).SetLink(GetGameObject());
  _sequence.Pause();

  _sequenceColor = tweens.MakeSequence();
  if (_progress) {
    engine::Ref<engine::Image> progress = _progress;
    const engine::Color first = _color1;
    _sequenceColor.AppendCallback([progress, first] {
      if (progress) progress->SetColor(first);
    });
    _sequenceColor.Append(tweens.ColorTo(*progress, _color2, _colorDuration).SetEase(_colorEase));
  }
  _sequenceColor.SetLoops(-1, engine::LoopType::Yoyo).SetAutoKill(false).SetLink(GetGameObject());
  _sequenceColor.Pause();
}

void GlintProgressIndication::Play(bool restart) {
  Initialise();
  for (engine::Sequence* sequence : {&_sequence, &_sequenceColor}) {
    // Each sequence is judged separately: without restart, one that is running goes on undisturbed
    // while an idle one starts over.
    if (restart || !sequence->IsPlaying()) sequence->Restart();
  }
}

void GlintProgressIndication::Stop() {
  // Before the first Play there are no built sequences to rewind.
  if (!_initialized) return;
  _sequence.Rewind();
  _sequenceColor.Rewind();
}

// ---- AdditionalContentButton ------------------------------------------------------------------

void AdditionalContentButton::ChangeContentVisibility(bool isVisible) {
  if (_additionalContent) _additionalContent->SetActive(isVisible);
}

void AdditionalContentButton::Start() {
  if (auto* button = GetGameObject().GetComponent<engine::Button>()) {
    // The button only opens and never toggles; closing is left to _closeBtn. Until the first click
    // the content keeps the state it was given.
    button->OnClick().AddListener([this] { ChangeContentVisibility(true); });
  }
  if (_closeBtn) _closeBtn->OnClick().AddListener([this] { ChangeContentVisibility(false); });
}

// ---- UIAlphaTextEffect ------------------------------------------------------------------------

UIAlphaTextEffect::UIAlphaTextEffect(const UIAlphaTextEffect& original)
    : UITextEffect(original),
      _text(original._text),
      _alphaChangeCurve(original._alphaChangeCurve),
      _alphaChangeDuration(original._alphaChangeDuration) {}

void UIAlphaTextEffect::SetupAndStart(const std::string& message) {
  // An empty message changes nothing: the old text stays and a running fade goes on.
  if (message.empty() || !_text) return;
  _text->SetText(message);
  // Builds the fade on the first message, or again if the sequence is no longer active; otherwise
  // the existing one is replayed.
  if (!_sequence.IsActive()) {
    engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
    engine::Ref<engine::Text> text = _text;
    _sequence = tweens.MakeSequence();
    _sequence.Append(tweens
                         .To<float>([text] { return text ? text->GetColor().a : 0.0f; },
                                    [text](float alpha) {
                                      if (!text) return;
                                      // The colour is read afresh at each step and only its alpha
                                      // replaced, so a tint set during the fade is kept.
                                      engine::Color color = text->GetColor();
                                      color.a = alpha;
                                      text->SetColor(color);
                                    },
                                    1.0f, _alphaChangeDuration)
                         .SetEase(_alphaChangeCurve));
    _sequence.SetAutoKill(false).SetLink(GetGameObject());
    _sequence.Pause();
  }
  // From transparent each time, however far the last fade had come.
  engine::Color color = _text->GetColor();
  // This has to come before Restart, because the fade's getter reads its starting alpha from the
  // text.
  color.a = 0.0f;
  _text->SetColor(color);
  _sequence.Restart();
}

}  // namespace cairn::ui::hud
