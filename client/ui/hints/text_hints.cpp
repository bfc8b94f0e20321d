/*
 * Puts plain text hints on screen: a text with a background, a hint held open by a finger, and a
 * hint that points at a target. The pointer hint measures itself once in Awake. Each Setup then
 * passes that size with the target's point to HintsExtensions, which moves the transform and
 * answers with a side, and the block on that side gets the text. The Data factories turn a UI
 * element or a scene object into that point and a half size.
 */
#include "client/ui/hints/text_hints.h"

#include <algorithm>

#include "client/ui/hints/hint_view.h"
#include "client/ui/hints/hints_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/text_fitters.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

TextBlock::TextBlock(const TextBlock& original) = default;
HintLogging::HintLogging(const HintLogging& original) = default;
ImmediateHintLoggingTouch::ImmediateHintLoggingTouch(const ImmediateHintLoggingTouch& original) = default;
TextPointerHint::TextPointerHint(const TextPointerHint& original) = default;

// Fills only the references that are still empty, so parts assigned beforehand are kept and
// repeated calls are harmless. _text is not looked up here and has to be assigned.
void TextBlock::TakeOwnParts() {
  if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
  if (!_bg) _bg = GetComponent<engine::Image>();
  if (!_bgTextFitter) _bgTextFitter = GetComponent<BGTextFitter>();
}

void TextBlock::Setup(const std::string& text, float bgAlpha) {
  // Repeated here so that Setup does not depend on Awake having run first.
  TakeOwnParts();
  engine::Color kept;
  SetupTextBlock(GetGameObject(), _text.Get(), _bg.Get(), _bgTextFitter.Get(), text, bgAlpha, kept);
}

engine::Vector2 TextBlock::GetSizeDelta() const {
  // ActiveSelf looks at this object's own flag, so a shown block under an inactive parent still
  // reports its size.
  if (!GetGameObject().ActiveSelf() || !_rectTransform) return {0, 0};
  return _rectTransform->Size();
}

void HintLogging::Show() {
  GetGameObject().SetActive(true);
  // Localised on every Show, so the text follows the language in use at that moment.
  if (_description) _description->Setup(GameLocalization::Of(GetWorld()).Localize(_toLocalize), 1.0f);
}

void HintLogging::Hide() { GetGameObject().SetActive(false); }

engine::Vector2 HintLogging::Size() const {
  auto* rect = GetComponent<engine::RectTransform>();
  return {rect == nullptr ? 0.0f : rect->Size().x, _description ? _description->GetSizeDelta().y : 0.0f};
}

void ImmediateHintLoggingTouch::OnPointerDown(engine::PointerEventData&) {
  if (_hint) _hint->Show();
}
void ImmediateHintLoggingTouch::OnPointerUp(engine::PointerEventData&) {
  if (_hint) _hint->Hide();
}
// A finger that slides off the element also ends the hint, without waiting for its release.
void ImmediateHintLoggingTouch::OnPointerExit(engine::PointerEventData&) {
  if (_hint) _hint->Hide();
}

void TextPointerHint::Awake() {
  _rectTransform = GetComponent<engine::RectTransform>();
  engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true);
  _scaleFactor = canvas == nullptr ? 1.0f : canvas->ScaleFactor();
  float height = 0.0f;
  // The tallest block sets the height, so one size serves whichever side is chosen: heights 40, 60
  // and 50 give 60.
  for (HintBlock* block : {_left.Get(), _right.Get(), _top.Get()}) {
    if (block != nullptr) {
      auto* rect = block->GetComponent<engine::RectTransform>();
      if (rect != nullptr) height = std::max(height, rect->Size().y);
    }
  }
  _defaultSize = {_rectTransform ? _rectTransform->Size().x : 0.0f, height};
}

void TextPointerHint::Show(const Data& data) {
  GetGameObject().SetActive(true);
  // Setup relies on the size and canvas scale that Awake measured.
  Setup(data);
}

void TextPointerHint::Hide() { GetGameObject().SetActive(false); }

void TextPointerHint::Setup(const Data& data) {
  const HintsExtensions::ShowVariant variant = HintsExtensions::SetupScreenPositionBySizeForLarge(
      GetWorld(), GetTransform(), data.Position, _defaultSize, _scaleFactor, data.Size);
  using V = HintsExtensions::ShowVariant;
  // The sides not chosen get an empty text, which clears what an earlier call left there.
  if (_left) _left->Setup(variant == V::Left ? data.Text : "", 0.0f);
  if (_right) _right->Setup(variant == V::Right ? data.Text : "", 0.0f);
  if (_top) _top->Setup(variant == V::Top ? data.Text : "", 0.0f);
}

TextPointerHint::Data TextPointerHint::Data::FromRectTransform(const engine::RectTransform& rectTransform,
                                                               const std::string& text) {
  const engine::Vector3 at = rectTransform.GetTransform().Position();
  const engine::Vector2 size = rectTransform.Size();
  // A 120 by 40 element gives max(120, 40) / 2 = 60.
  return Data{text, {at.x, at.y}, std::max(size.x, size.y) / 2.0f};
}

TextPointerHint::Data TextPointerHint::Data::FromTransform(engine::World& world, const engine::Transform& transform,
                                                           float worldDiameter, const std::string& text) {
  const float diameter = HintsExtensions::GetScreenDiameter(world, transform, worldDiameter);
  // The position takes the full diameter, Size takes half: 80 pixels across gives 40.
  return Data{text, HintsExtensions::GetScreenPosition(world, transform, diameter), diameter / 2.0f};
}

}  // namespace cairn::ui
