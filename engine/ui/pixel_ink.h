#pragma once
// Colour laid straight into a picture's premultiplied ARGB pixels by coverage, where cairo's set-up
// for a small shape costs far more than its few pixels: the scene pictures' discs and lines.
// Only the pictures' own sources (and their tests) include this.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/color.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cairn::engine::ui {

// v within [0, 1], NaN as 0, without a branch where the compiler would take one for std::clamp:
// a line's pixels mispredict it.
inline float UnitCoverage(float v) {
#if defined(__SSE2__)
  return _mm_cvtss_f32(_mm_min_ss(_mm_max_ss(_mm_set_ss(v), _mm_setzero_ps()), _mm_set_ss(1.0f)));
#else
  const float low = v > 0.0f ? v : 0.0f;
  return low < 1.0f ? low : 1.0f;
#endif
}

// A colour laid over premultiplied pixels at a coverage: the pixel goes towards the opaque
// colour by the colour's alpha times the coverage, in 256ths, two channels at a time.
struct PixelInk {
  explicit PixelInk(Color c) : Alpha(std::clamp(c.a, 0.0f, 1.0f) * 256.0f) {
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    RedBlue = byte(c.r) << 16 | byte(c.b);
    AlphaGreen = 0xFFu << 16 | byte(c.g);
  }
  // No coverage gives the pixel back unchanged.
  std::uint32_t Over(std::uint32_t dst, float coverage) const {
    const std::uint32_t a = static_cast<std::uint32_t>(Alpha * coverage + 0.5f);
    const std::uint32_t keep = 256u - a;
    const std::uint32_t rb = ((RedBlue * a + (dst & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (AlphaGreen * a + ((dst >> 8) & 0x00FF00FFu) * keep) & 0xFF00FF00u;
    return rb | ag;
  }
  float Alpha;
  std::uint32_t RedBlue;
  std::uint32_t AlphaGreen;
};

// A segment from (ax, ay) along (dx, dy) with round ends, as a band reaching `reach` from it
// (half its width and half a pixel), in picture pixels; along is 1 / (dx² + dy²), 0 for a point.
struct LineBand {
  float Ax;
  float Ay;
  float Dx;
  float Dy;
  float Along;
  float Reach;
};

// The pixels x0..x1 of a row whose centres lie at py: each takes the ink by how far its centre
// lies from the segment. No coverage leaves a pixel as it was, with no branch to mispredict.
// fours: four pixels at a time where the processor can, in the same operations as one at a time
// (the same bits).
inline void InkLineRow(std::uint32_t* row, int x0, int x1, float py, const LineBand& line, const PixelInk& ink, bool fours = true) {
  const float ax = line.Ax;
  const float ay = line.Ay;
  const float dx = line.Dx;
  const float dy = line.Dy;
  const float along = line.Along;
  const float reach = line.Reach;
  const float across = (py - ay) * dy;
  int x = x0;
#if defined(__SSE2__)
  if (fours) {
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 vax = _mm_set1_ps(ax);
    const __m128 vay = _mm_set1_ps(ay);
    const __m128 vdx = _mm_set1_ps(dx);
    const __m128 vdy = _mm_set1_ps(dy);
    const __m128 vpy = _mm_set1_ps(py);
    const __m128 vacross = _mm_set1_ps(across);
    const __m128 valong = _mm_set1_ps(along);
    const __m128 vreach = _mm_set1_ps(reach);
    const __m128 alpha = _mm_set1_ps(ink.Alpha);
    const __m128i lanes = _mm_set1_epi32(0x00FF00FF);
    const __m128i whole = _mm_set1_epi32(0x01000100);  // 256 in each half
    const __m128i redBlue = _mm_set1_epi32(static_cast<int>(ink.RedBlue));
    const __m128i alphaGreen = _mm_set1_epi32(static_cast<int>(ink.AlphaGreen));
    const __m128i highBytes = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    for (; x + 3 <= x1; x += 4) {
      const __m128 px = _mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(x, x + 1, x + 2, x + 3)), half);
      const __m128 t = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(px, vax), vdx), vacross), valong), zero), one);
      const __m128 qx = _mm_sub_ps(_mm_add_ps(vax, _mm_mul_ps(vdx, t)), px);
      const __m128 qy = _mm_sub_ps(_mm_add_ps(vay, _mm_mul_ps(vdy, t)), vpy);
      const __m128 distance = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(qx, qx), _mm_mul_ps(qy, qy)));
      const __m128 cover = _mm_min_ps(_mm_max_ps(_mm_sub_ps(vreach, distance), zero), one);
      // PixelInk::Over with the coverage in 256ths in both halves of each pixel: every product
      // of a channel and it, and every sum of two, stays within sixteen bits.
      const __m128i a32 = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(alpha, cover), half));
      const __m128i a = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
      const __m128i keep = _mm_sub_epi16(whole, a);
      __m128i* at = reinterpret_cast<__m128i*>(row + x);
      const __m128i dst = _mm_loadu_si128(at);
      const __m128i rb = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(redBlue, a), _mm_mullo_epi16(_mm_and_si128(dst, lanes), keep)), 8);
      const __m128i ag = _mm_and_si128(
          _mm_add_epi16(_mm_mullo_epi16(alphaGreen, a), _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(dst, 8), lanes), keep)), highBytes);
      _mm_storeu_si128(at, _mm_or_si128(rb, ag));
    }
  }
#else
  (void)fours;
#endif
  for (; x <= x1; ++x) {
    const float px = static_cast<float>(x) + 0.5f;
    const float t = UnitCoverage(((px - ax) * dx + across) * along);
    const float qx = ax + dx * t - px;
    const float qy = ay + dy * t - py;
    row[x] = ink.Over(row[x], UnitCoverage(reach - std::sqrt(qx * qx + qy * qy)));
  }
}

}  // namespace cairn::engine::ui
