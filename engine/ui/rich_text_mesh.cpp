#include "engine/ui/rich_text_mesh.h"

#include <algorithm>
#include <vector>

#include "engine/ui/graphics.h"

namespace cairn::engine {
namespace {

// Laid out in pixels at this many a unit: the generator sizes fonts in whole pixels, and a
// combat number of half a unit an em must not jump from one whole size to the next.
constexpr float kPixelsPerUnit = 1000.0f;

}  // namespace

RichTextLayout RichTextMesh::LayoutIn(Vector2 box) const {
  const float toPixels = kPixelsPerUnit;
  const float baseSize = fontSize_ * kUnitsPerEmPerSize * toPixels;
  const std::vector<RichTextRun> runs = ParseRichText(text_, baseSize, color_);
  const Vector2 inner(std::max(0.0f, box.x - margins_.Left - margins_.Right),
                      std::max(0.0f, box.y - margins_.Top - margins_.Bottom));
  RichTextLayout layout = LayOutRichText(UiTextGenerator(GetWorld()), runs, inner * toPixels, alignment_, lineSpacing_,
                                         wordWrap_ ? inner.x * toPixels : 0.0f);
  // From the inner box's lower left, in pixels, to the object's units about the box's centre.
  const float left = -box.x * 0.5f + margins_.Left;
  const float bottom = -box.y * 0.5f + margins_.Bottom;
  const float toUnits = 1.0f / toPixels;
  for (RichTextLine& line : layout.Lines) {
    line.X = left + line.X * toUnits;
    line.Top = bottom + line.Top * toUnits;
    line.Baseline = bottom + line.Baseline * toUnits;
    line.Width *= toUnits;
    line.Height *= toUnits;
    for (RichTextPlacedRun& placed : line.Runs) {
      placed.X *= toUnits;
      placed.Width *= toUnits;
      placed.Run.Style.Size *= toUnits;
      placed.Run.Style.VOffset *= toUnits;
    }
  }
  layout.Width *= toUnits;
  layout.Height *= toUnits;
  return layout;
}

Vector2 RichTextMesh::PreferredSize(Vector2 box) const {
  const RichTextLayout layout = LayoutIn(box);
  return {layout.Width + margins_.Left + margins_.Right, layout.Height + margins_.Top + margins_.Bottom};
}

Bounds RichTextMesh::LocalBounds() const {
  const RichTextLayout layout = Layout();
  if (layout.Lines.empty()) return {};
  bool any = false;
  Bounds bounds;
  for (const RichTextLine& line : layout.Lines) {
    const Vector3 low(line.X, line.Top - line.Height, 0.0f);
    const Vector3 high(line.X + line.Width, line.Top, 0.0f);
    if (!any) {
      bounds.SetMinMax(low, high);
      any = true;
    } else {
      bounds.Encapsulate(low);
      bounds.Encapsulate(high);
    }
  }
  return bounds;
}

}  // namespace cairn::engine
