// Reads arbitrary bytes as a PNG (a stored or downloaded picture). Any input either is refused with
// PngError or decodes to an image whose pixels fill its size within the bound on its sides, and
// that image goes through PNG and back unchanged; anything else (a crash, another exception) is a
// finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/resources/png_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  cairn::engine::PngImage image;
  try {
    image = cairn::engine::DecodePng(bytes);
  } catch (const cairn::engine::PngError&) {
    return 0;
  }
  if (image.Width <= 0 || image.Height <= 0 || image.Width > cairn::engine::kMaxPngSide ||
      image.Height > cairn::engine::kMaxPngSide)
    std::abort();
  if (image.Pixels.size() != static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) *
                                 static_cast<std::size_t>(image.Channels))
    std::abort();
  const cairn::engine::PngImage again = cairn::engine::DecodePng(cairn::engine::EncodePng(image));
  if (again.Pixels != image.Pixels || again.Width != image.Width || again.Channels != image.Channels) std::abort();
  return 0;
}
