#pragma once
// PNG, as the game writes and reads its pictures: 8 bits a channel, grey, grey with alpha, RGB or
// RGBA, not interlaced. The reader takes bytes from files and downloads, so it is bounded: each
// side at most kMaxPngSide pixels, every chunk's check verified, and anything it cannot read is
// refused with a PngError naming what is wrong.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cairn::engine {

class PngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kMaxPngSide = 4096;

// Pixels row by row from the top, Channels bytes each (1 grey, 2 grey and alpha, 3 RGB, 4 RGBA).
struct PngImage {
  int Width = 0;
  int Height = 0;
  int Channels = 4;
  std::vector<std::uint8_t> Pixels;
};

// Throws std::invalid_argument for an image whose size, channels and pixels disagree.
std::string EncodePng(const PngImage& image);
PngImage DecodePng(std::string_view bytes);

}  // namespace cairn::engine
