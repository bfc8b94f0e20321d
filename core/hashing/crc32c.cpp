#include "core/hashing/crc32c.h"

#include <array>
#include <cstring>

namespace cairn {
namespace {

constexpr uint32_t kPolynomial = 0x82F63B78u;  // 0x1EDC6F41 reflected

// kTables[k][b]: the CRC of byte b followed by k zero bytes.
constexpr std::array<std::array<uint32_t, 256>, 8> kTables = [] {
  std::array<std::array<uint32_t, 256>, 8> t{};
  for (uint32_t b = 0; b < 256; ++b) {
    uint32_t c = b;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ kPolynomial : c >> 1;
    t[0][b] = c;
  }
  for (size_t k = 1; k < 8; ++k)
    for (uint32_t b = 0; b < 256; ++b) t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFF];
  return t;
}();

// The CRC register is linear in its start: the register after bytes from a start r is the
// register after them from 0, XOR r moved on by as many zero bytes; moving on by n zero bytes is
// a product with x^(8n) modulo the polynomial. That lets three stretches of a text run side by
// side and join (the layout of reflected polynomials: bit 31 is x^0).
constexpr uint32_t MultiplyModP(uint32_t a, uint32_t b) {
  uint32_t product = 0;
  for (uint32_t m = 1u << 31; m != 0; m >>= 1) {
    if (a & m) product ^= b;
    b = (b & 1) ? (b >> 1) ^ kPolynomial : b >> 1;
  }
  return product;
}

// x^(8 bytes) modulo the polynomial.
constexpr uint32_t PowerForZeroBytes(uint64_t bytes) {
  uint32_t power = 1u << 31;    // x^0
  uint32_t square = 1u << 23;   // x^8: one zero byte
  for (; bytes != 0; bytes >>= 1) {
    if (bytes & 1) power = MultiplyModP(square, power);
    square = MultiplyModP(square, square);
  }
  return power;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Moving a register on by a fixed count of zero bytes, a byte of the register at a time:
// table[k][b] moves b placed in byte k.
using ShiftTables = std::array<std::array<uint32_t, 256>, 4>;
constexpr ShiftTables MakeShiftTables(uint64_t zeroBytes) {
  const uint32_t power = PowerForZeroBytes(zeroBytes);
  ShiftTables t{};
  for (uint32_t k = 0; k < 4; ++k)
    for (uint32_t b = 0; b < 256; ++b) t[k][b] = MultiplyModP(power, b << (8 * k));
  return t;
}
constexpr uint32_t Shift(const ShiftTables& t, uint32_t r) {
  return t[0][r & 0xFF] ^ t[1][(r >> 8) & 0xFF] ^ t[2][(r >> 16) & 0xFF] ^ t[3][r >> 24];
}

static_assert(MultiplyModP(PowerForZeroBytes(0), 0x12345678u) == 0x12345678u);
static_assert(Shift(MakeShiftTables(1), 0x12345678u) == ((0x12345678u >> 8) ^ kTables[0][0x78]));

// The processor's own CRC-32C instruction (SSE 4.2), some ten times the speed of the tables:
// the save's checksum is taken after every command. One instruction's result is the next one's
// input, three cycles apart, while the processor can start one a cycle: so a long text runs as
// three streams of kStream bytes at a time, joined after each round.
constexpr size_t kStream = 1024;
constexpr ShiftTables kShiftOne = MakeShiftTables(kStream);
constexpr ShiftTables kShiftTwo = MakeShiftTables(2 * kStream);

__attribute__((target("sse4.2"))) uint32_t Hardware(std::string_view text, uint32_t crc) noexcept {
  uint64_t c = ~crc;
  const char* p = text.data();
  size_t n = text.size();
  for (; n >= 3 * kStream; n -= 3 * kStream, p += 3 * kStream) {
    uint64_t b = 0;
    uint64_t d = 0;
    for (size_t i = 0; i < kStream; i += 8) {
      uint64_t w0;
      uint64_t w1;
      uint64_t w2;
      std::memcpy(&w0, p + i, 8);
      std::memcpy(&w1, p + kStream + i, 8);
      std::memcpy(&w2, p + 2 * kStream + i, 8);
      c = __builtin_ia32_crc32di(c, w0);
      b = __builtin_ia32_crc32di(b, w1);
      d = __builtin_ia32_crc32di(d, w2);
    }
    c = Shift(kShiftTwo, static_cast<uint32_t>(c)) ^ Shift(kShiftOne, static_cast<uint32_t>(b)) ^ static_cast<uint32_t>(d);
  }
  for (; n >= 8; n -= 8, p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    c = __builtin_ia32_crc32di(c, word);
  }
  uint32_t c32 = static_cast<uint32_t>(c);
  for (; n > 0; --n, ++p) c32 = __builtin_ia32_crc32qi(c32, static_cast<unsigned char>(*p));
  return ~c32;
}

bool HasHardware() noexcept {
  static const bool has = __builtin_cpu_supports("sse4.2");
  return has;
}
#endif

}  // namespace

uint32_t Crc32c(std::string_view text, uint32_t crc) noexcept {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (HasHardware()) return Hardware(text, crc);
#endif
  return crc32c_detail::Portable(text, crc);
}

uint32_t crc32c_detail::Portable(std::string_view text, uint32_t crc) noexcept {
  uint32_t c = ~crc;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size();
  for (; n >= 8; n -= 8, p += 8) {
    // Little-endian byte order, assembled by hand so that it holds on any machine.
    const uint32_t low = (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                          static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24) ^ c;
    c = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
        kTables[4][low >> 24] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]];
  }
  for (; n > 0; --n, ++p) c = (c >> 8) ^ kTables[0][(c ^ *p) & 0xFF];
  return ~c;
}

}  // namespace cairn
