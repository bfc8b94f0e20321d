// SHA-256 against the standard's own test vectors.

#include "platform/crypto/sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace cairn::crypto {
namespace {

std::string HexOf(const Sha256Digest& digest) {
  std::string out;
  // Holds two hex digits and the terminating zero that snprintf writes; every pass overwrites it.
  char pair[3];
  for (const std::uint8_t b : digest) {
    // The width of two keeps a leading zero: byte 0x0a adds "0a", not "a". Without it a digest
    // with a small byte would come out shorter than the 64 characters of its vector.
    std::snprintf(pair, sizeof pair, "%02x", b);
    out += pair;
  }
  return out;
}

TEST(Sha256, StandardVectors) {
  struct Case {
    std::string data;
    const char* digest;
  };
  const std::vector<Case> cases = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) EXPECT_EQ(HexOf(Sha256(c.data)), c.digest) << c.data.size() << " bytes";
  const std::vector<std::uint8_t> bytes{'a', 'b', 'c'};
  // The same three bytes, given as a byte vector and as text, must hash alike.
  EXPECT_EQ(Sha256(bytes), Sha256("abc"));
}

}  // namespace
}  // namespace cairn::crypto
