// Parses arbitrary text as rich text, as localised labels are. Any input gives runs whose texts
// hold no line break, whose sizes are positive and finite, and whose stripped text is never
// longer than the input; anything else (or a crash) is a finding.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/ui/rich_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn::engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const RichTextRun& run : ParseRichText(text, 36.0f, Color::White())) {
    if (run.Text.find('\n') != std::string::npos) std::abort();
    if (!(run.Style.Size > 0.0f) || !std::isfinite(run.Style.Size) || !std::isfinite(run.Style.VOffset)) std::abort();
    if (run.IsSprite && run.SpriteName.empty() && run.SpriteIndex < 0) std::abort();
  }
  if (StripRichText(text).size() > text.size()) std::abort();
  return 0;
}
