/*
 * Turns a tagged label into laid-out runs and measures the rectangle that such runs fill, so
 * painting and measuring can work from one layout.
 */
#include "engine/ui/drawn_text.h"

#include <algorithm>
#include <string>

#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"

namespace cairn::engine {

std::optional<RichTextLayout> TaggedTextLayout(const Text& text) {
  const std::string& raw = text.GetText();
  // Text without '<' is settled before any stripping; a '<' that stripping leaves in place still
  // counts as plain text.
  if (!text.SupportRichText() || raw.find('<') == std::string::npos || StripRichText(raw) == raw) return std::nullopt;
  const auto runs = ParseRichText(raw, static_cast<float>(text.CachedFontSize()), text.GetColor());
  return LayOutRichText(UiTextGenerator(text.GetWorld()), runs, text.Rect().GetRect().Size(), text.Alignment(), text.LineSpacing());
}

Rect RichLinesBounds(const RichTextLayout& layout) {
  bool any = false;
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (const RichTextLine& line : layout.Lines) {
    if (line.Runs.empty() || line.Width <= 0.0f) continue;
    const float left = line.X, right = line.X + line.Width, top = line.Top, bottom = line.Top - line.Height;
    // The first line that counts sets the bounds outright, so the zero starting values never
    // stretch them: X 5, Width 20, Top 40, Height 12 gives x 5 to 25 and y 28 to 40.
    x0 = any ? std::min(x0, left) : left;
    x1 = any ? std::max(x1, right) : right;
    y0 = any ? std::min(y0, bottom) : bottom;
    y1 = any ? std::max(y1, top) : top;
    any = true;
  }
  return any ? Rect::MinMaxRect(x0, y0, x1, y1) : Rect{};
}

}  // namespace cairn::engine
