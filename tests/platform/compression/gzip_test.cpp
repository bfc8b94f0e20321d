// The content network's gzip: what another gzip wrote reads back, and bad or oversized data is
// refused with the reason rather than read or allowed to exhaust memory.

#include "platform/compression/gzip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cairn::gzip {
namespace {

// "Cairn at dawn\n" as Python's gzip writes it.
const std::string kWrittenElsewhere{
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x73\x4e\xcc\x2c\xca\x53\x48\x2c\x51\x48\x49\x2c\xcf\xe3\x02\x00\xdf\x62"
    "\x9b\xc7\x0e\x00\x00\x00",
    34};

std::string Refusal(std::string_view data, std::size_t limit) {
  try {
    Decompress(data, limit);
  } catch (const GzipError& e) {
    return e.what();
  }
  return "(read)";
}

TEST(Gzip, ReadsWhatAnotherGzipWroteAndWhatItWritesItself) {
  EXPECT_EQ(Decompress(kWrittenElsewhere, 1 << 20), "Cairn at dawn\n");

  std::string large;
  for (int i = 0; large.size() < (3u << 20); ++i) large += "definition " + std::to_string(i * 7919 % 100003) + ";";
  for (const std::string& data : {std::string(), std::string("x"), large}) {
    EXPECT_EQ(Decompress(Compress(data), data.size()), data) << data.size() << " bytes, read to exactly its size";
  }
  // Members one after another read as one whole.
  EXPECT_EQ(Decompress(Compress("first ") + kWrittenElsewhere, 100), "first Cairn at dawn\n");
}

TEST(Gzip, BadOrOversizedDataIsRefusedWithTheReason) {
  std::string badCheck = kWrittenElsewhere;
  badCheck[badCheck.size() - 6] ^= 0x40;  // the CRC of the trailer
  const std::string bomb = Compress(std::string(8u << 20, '\0'));
  struct Case {
    std::string data;
    std::size_t limit;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"", 100, "gzip data is empty"},
      {"{\"plain\":\"json\"}", 100, "gzip data is corrupt: incorrect header check"},
      {kWrittenElsewhere.substr(0, 20), 100, "gzip data is cut short"},
      {kWrittenElsewhere.substr(0, kWrittenElsewhere.size() - 1), 100, "gzip data is cut short"},
      {badCheck, 100, "gzip data is corrupt: incorrect data check"},
      {kWrittenElsewhere + "<html>", 100, "gzip data is followed by 6 bytes that are not gzip"},
      {kWrittenElsewhere, 13, "gzip data inflates past the limit of 13 bytes"},
      // Eight megabytes of zeros in a few kilobytes: refused at the limit, never inflated whole.
      {bomb, 1 << 20, "gzip data inflates past the limit of 1048576 bytes"},
  };
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.data, c.limit), c.reason) << c.data.size() << " bytes";
  EXPECT_LT(bomb.size(), 64u << 10);
}

}  // namespace
}  // namespace cairn::gzip
