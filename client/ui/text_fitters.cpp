/*
 * Refresh compares the label's text, the rectangle's size and the mode with those of the last fit
 * and resizes only on a difference. The wanted size runs from the subclass's Preferred through
 * Clamped. Nothing here watches the label, so a new text takes effect at the next Refresh.
 */
#include "client/ui/text_fitters.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace cairn::ui {

template <class Label>
engine::RectTransform& TextFitter<Label>::Self() const {
  return this->GetGameObject().template GetOrAddComponent<engine::RectTransform>();
}

template <class Label>
engine::Vector2 TextFitter<Label>::Size() const {
  return Self().Size();
}

template <class Label>
engine::Vector2 TextFitter<Label>::Clamped() const {
  const engine::Vector2 preferred = Preferred();
  // An axis not controlled has both bounds at its current size less padding, so it comes out
  // unchanged. The inner max keeps the upper bound from falling below the lower, as std::clamp
  // requires. A width of 1200 under a maximum of 1000 with padding 40 gives 1040.
  return {std::clamp(preferred.x, MinX(), std::max(MinX(), MaxX())) + _padding.x,
          std::clamp(preferred.y, MinY(), std::max(MinY(), MaxY())) + _padding.y};
}

template <class Label>
void TextFitter<Label>::Refresh() {
  const Label* label = _text.Get();
  const std::string text = label != nullptr ? label->GetText() : std::string();
  const engine::Vector2 size = Size();
  if (fitted_ && text == lastText_ && _controlAxes == lastControlAxes_ && std::fabs(size.x - lastSize_.x) < 1e-5f &&
      std::fabs(size.y - lastSize_.y) < 1e-5f) {
    return;
  }
  const engine::Vector2 wanted = Clamped();
  engine::RectTransform& self = Self();
  if (Has(Mode::Horizontal)) self.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, wanted.x);
  if (Has(Mode::Vertical)) self.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, wanted.y);
  lastText_ = text;
  // Read back after the resize, since the size from before it would look like a change on the next
  // call.
  lastSize_ = Size();
  lastControlAxes_ = _controlAxes;
  fitted_ = true;
}

engine::Vector2 BGTextFitter::Preferred() const {
  const engine::Text* label = _text.Get();
  if (label == nullptr) return {};
  return {label->PreferredWidth(), label->PreferredHeight()};
}

engine::Vector2 TextBGSizer::Preferred() const {
  const engine::RichText* label = _text.Get();
  if (label == nullptr) return {};
  const engine::RichTextLayout layout = label->LayoutIn({MaxX(), MaxY()});
  return {layout.Width, layout.Height};
}

template class TextFitter<engine::Text>;
template class TextFitter<engine::RichText>;

}  // namespace cairn::ui
