// Lays arbitrary bytes out as text, as label texts from the localisation documents are: the
// first bytes choose the box, the size and the modes, the rest is the text (UTF-8 or not). Every
// layout must keep its lines in order within the text, within the box when it says it fits, and
// free of NaN; anything else is a finding.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/text/text_generator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn::engine;
  if (size < 4) return 0;
  static TextGenerator generator;
  TextSettings s;
  s.GenerationExtents = {static_cast<float>(data[0]) * 4.0f, static_cast<float>(data[1]) * 2.0f};
  s.FontSize = 1 + data[2] % 64;
  s.Style = (data[3] & 1) ? FontStyle::Bold : FontStyle::Normal;
  s.HorizontalOverflow = (data[3] & 2) ? HorizontalWrapMode::Overflow : HorizontalWrapMode::Wrap;
  s.VerticalOverflow = (data[3] & 4) ? VerticalWrapMode::Overflow : VerticalWrapMode::Truncate;
  s.ResizeTextForBestFit = (data[3] & 8) != 0;
  s.Alignment = static_cast<TextAnchor>((data[3] >> 4) % 9);
  s.LineSpacing = (data[3] & 0x80) ? 1.5f : 1.0f;
  const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

  const TextLayout layout = generator.Populate(text, s);
  std::size_t at = 0;
  for (const auto& line : layout.Lines) {
    if (line.Start < at || line.End < line.Start || line.End > text.size()) std::abort();
    if (!std::isfinite(line.X) || !std::isfinite(line.Baseline) || !std::isfinite(line.Width)) std::abort();
    if (layout.Fits && line.Width > s.GenerationExtents.x + 1e-2f) std::abort();
    at = line.End;
  }
  if (layout.Lines.size() > layout.LineCountAll) std::abort();
  if (!std::isfinite(generator.PreferredWidth(text, s)) || !std::isfinite(generator.PreferredHeight(text, s))) std::abort();
  return 0;
}
