#include "core/hashing/crc32c.h"

#include <gtest/gtest.h>

#include <string>

namespace cairn {
namespace {

// The check value and the iSCSI test vectors of the Castagnoli CRC.
TEST(Crc32c, KnownValues) {
  std::string ascending;
  for (int i = 0; i < 32; ++i) ascending += static_cast<char>(i);
  struct Case {
    std::string text;
    uint32_t crc;
  };
  const Case cases[] = {
      {"", 0x00000000u},
      {"123456789", 0xE3069283u},
      {std::string(32, '\0'), 0x8A9136AAu},
      {std::string(32, '\xFF'), 0x62A8AB43u},
      {ascending, 0x46DD794Eu},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Crc32c(c.text), c.crc) << c.text.size();
    EXPECT_EQ(crc32c_detail::Portable(c.text), c.crc) << c.text.size();
  }
}

// Continuing from the CRC of a first part gives the CRC of the whole, at every split (the
// eight-byte steps and the byte steps meet at each one).
TEST(Crc32c, ContinuesFromThePartBefore) {
  std::string text;
  for (int i = 0; i < 61; ++i) text += static_cast<char>(i * 37 + 11);
  const uint32_t whole = Crc32c(text);
  EXPECT_EQ(crc32c_detail::Portable(text), whole);
  const std::string_view view(text);
  for (size_t split = 0; split <= text.size(); ++split) {
    EXPECT_EQ(Crc32c(view.substr(split), Crc32c(view.substr(0, split))), whole) << split;
    EXPECT_EQ(crc32c_detail::Portable(view.substr(split), crc32c_detail::Portable(view.substr(0, split))), whole)
        << split;
  }
}

// Long texts run as three streams joined after each round: every length around a round's end,
// and continuing from a part that ends inside a round, gives the tables' value.
TEST(Crc32c, LongTextsAgreeWithTheTables) {
  std::string text;
  for (int i = 0; i < 3 * 3 * 1024 + 50; ++i) text += static_cast<char>((i * 131 + i / 7) & 0xFF);
  const std::string_view view(text);
  for (size_t size : {3 * 1024 - 1, 3 * 1024, 3 * 1024 + 1, 3 * 1024 + 9, 6 * 1024 - 8, 6 * 1024, 9 * 1024 + 50}) {
    EXPECT_EQ(Crc32c(view.substr(0, size)), crc32c_detail::Portable(view.substr(0, size))) << size;
    EXPECT_EQ(Crc32c(view.substr(1000, size - 1000), Crc32c(view.substr(0, 1000))),
              crc32c_detail::Portable(view.substr(0, size)))
        << size;
  }
}

}  // namespace
}  // namespace cairn
