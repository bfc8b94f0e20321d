// The scene pictures' own line pixels: four at a time they must be the very bits of one at a
// time, and by coverage a line's middle takes its colour whole while past its reach nothing
// changes.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/ui/pixel_ink.h"

namespace cairn::engine::ui {
namespace {

// A premultiplied pixel of some colour and alpha, from a plain counter: the row under the line.
std::uint32_t Background(std::uint32_t i) {
  std::uint32_t v = i * 2654435761u + 12345u;
  v ^= v >> 13;
  const std::uint32_t a = v >> 24;
  const auto channel = [&](int shift) { return ((v >> shift) & 0xFFu) * a / 255u; };
  return a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

LineBand Band(float ax, float ay, float bx, float by, float width) {
  const float dx = bx - ax;
  const float dy = by - ay;
  const float length2 = dx * dx + dy * dy;
  return {ax, ay, dx, dy, length2 > 0.0f ? 1.0f / length2 : 0.0f, width / 2.0f + 0.5f};
}

TEST(PixelInk, ALineRowFourAtATimeIsTheSameBitsAsOneAtATime) {
  struct Case {
    const char* what;
    LineBand line;
  };
  const Case lines[] = {
      {"level", Band(3.2f, 10.5f, 90.7f, 10.5f, 1.5f)},
      {"upright", Band(40.25f, 0.0f, 40.25f, 30.0f, 2.5f)},
      {"diagonal", Band(1.0f, 1.0f, 60.0f, 33.0f, 1.5f)},
      {"steep, right to left", Band(77.7f, -4.0f, 51.1f, 40.3f, 3.0f)},
      {"a point", Band(20.5f, 12.5f, 20.5f, 12.5f, 2.5f)},
      {"short", Band(10.1f, 9.9f, 10.4f, 10.3f, 1.5f)},
      {"wide", Band(-30.0f, 20.0f, 130.0f, 5.0f, 9.0f)},
      {"far off", Band(1.0e6f, -3.0e5f, 2.0e6f, 4.0e5f, 1.5f)},
  };
  const Color inks[] = {{0.95f, 0.75f, 0.2f, 0.6f}, {1, 1, 1, 1}, {0.25f, 0.88f, 0.25f, 0.0f}, {0.1f, 0.2f, 0.9f, 0.37f}};
  constexpr int kWidth = 97;
  for (const Case& c : lines) {
    for (const Color colour : inks) {
      SCOPED_TRACE(testing::Message() << c.what << ", alpha " << colour.a);
      const PixelInk ink(colour);
      for (int y = -2; y < 44; ++y) {
        // Spans of every length and start, so that each pixel meets both ways.
        for (const auto& [x0, x1] : {std::pair{0, kWidth - 1}, std::pair{3, 9}, std::pair{5, 7}, std::pair{11, 12}, std::pair{30, 30}}) {
          std::vector<std::uint32_t> fours(kWidth);
          for (std::uint32_t i = 0; i < kWidth; ++i) fours[i] = Background(i + static_cast<std::uint32_t>(y + 2) * kWidth);
          std::vector<std::uint32_t> ones = fours;
          const float py = static_cast<float>(y) + 0.5f;
          InkLineRow(fours.data(), x0, x1, py, c.line, ink, true);
          InkLineRow(ones.data(), x0, x1, py, c.line, ink, false);
          ASSERT_EQ(fours, ones) << "row " << y << ", columns " << x0 << " to " << x1;
        }
      }
    }
  }
}

TEST(PixelInk, ALinesMiddleTakesItsColourWholeAndPastItsReachNothingChanges) {
  const PixelInk gold(Color{0.95f, 0.75f, 0.2f, 1.0f});
  std::vector<std::uint32_t> row(64, 0xFF1F2126u);
  const std::vector<std::uint32_t> before = row;
  // A level line along the row's centres from x 10 to 40, 3 wide: it reaches 2 from them.
  InkLineRow(row.data(), 0, 63, 5.5f, Band(10.5f, 5.5f, 40.5f, 5.5f, 3.0f), gold);
  EXPECT_EQ(row[25], 0xFFF2BF33u) << "the middle, the colour opaque";
  EXPECT_EQ(row[10], row[25]) << "the end's own pixel";
  EXPECT_EQ(row[9], row[25]) << "a pixel past the end, within the round end";
  for (const int x : {0, 7, 8, 43, 63}) EXPECT_EQ(row[static_cast<std::size_t>(x)], before[static_cast<std::size_t>(x)]) << x;
  // The row below the reach is left as it was.
  std::vector<std::uint32_t> below(64, 0xFF1F2126u);
  InkLineRow(below.data(), 0, 63, 8.5f, Band(10.5f, 5.5f, 40.5f, 5.5f, 3.0f), gold);
  EXPECT_EQ(below, before);
}

}  // namespace
}  // namespace cairn::engine::ui
