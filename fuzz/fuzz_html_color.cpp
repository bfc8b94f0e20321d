// Parses arbitrary text as an HTML colour, as colour texts from the definitions are. Any input
// either does not parse or gives a colour whose upper-case hexadecimal form parses back to the
// same bytes; anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/math/color.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn::engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = ParseHtmlColor(text);
  if (!parsed) return 0;
  const Color c = *parsed;
  if (!(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1 && c.a >= 0 && c.a <= 1)) std::abort();
  const auto back = ParseHtmlColor("#" + ToHtmlStringRGBA(c));
  if (!back || !(Color32(*back) == Color32(c))) std::abort();
  return 0;
}
