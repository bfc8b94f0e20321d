/*
 * Writes and reads PNG images as a signature followed by chunks, each with a length, type, data
 * and CRC. EncodePng puts all rows into one unfiltered, zlib-compressed IDAT chunk. DecodePng
 * walks the chunks in order, gathers header and compressed data, inflates them and then undoes the
 * row filters into Pixels. Bad input to the encoder raises std::invalid_argument, while bytes the
 * decoder can't read raise PngError.
 */
#include "engine/resources/png_image.h"

#include <cstdlib>

#include "platform/compression/crc32.h"
#include "platform/compression/gzip.h"

namespace cairn::engine {
namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};

// Covers type and data but not the length field, as PNG prescribes; Update carries on from the
// type's CRC, which saves joining the two.
std::uint32_t Crc(std::string_view type, std::string_view data) { return crc32::Update(crc32::Of(type), data); }

// PNG numbers are big-endian, highest byte first, unlike the asset bundle's.
void PutU32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Reads the first four bytes and checks nothing; the caller must know that they are there.
std::uint32_t GetU32(std::string_view at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(at[static_cast<std::size_t>(i)]);
  return v;
}

void PutChunk(std::string& out, std::string_view type, std::string_view data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  out.append(type);
  out.append(data);
  PutU32(out, Crc(type, data));
}

int ColourTypeOf(int channels) {
  switch (channels) {
    case 1: return 0;
    case 2: return 4;
    case 3: return 2;
    case 4: return 6;
    default: return -1;
  }
}

// The inverse of ColourTypeOf. 0 stands for a type that isn't read, such as 3, the palette, and
// DecodePng refuses it.
int ChannelsOf(int colourType) {
  switch (colourType) {
    case 0: return 1;
    case 4: return 2;
    case 2: return 3;
    case 6: return 4;
    default: return 0;
  }
}

// Picks whichever of left (a), above (b) and upper left (c) lies nearest to a + b - c. For 10, 20
// and 12 the estimate is 18 with distances 8, 2 and 6, so b is taken. On a tie a goes before b and
// b before c; PNG fixes this order, and another would garble the pixels.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

std::string EncodePng(const PngImage& image) {
  const int colourType = ColourTypeOf(image.Channels);
  if (colourType < 0) throw std::invalid_argument("a PNG has 1 to 4 channels, not " + std::to_string(image.Channels));
  if (image.Width <= 0 || image.Height <= 0 || image.Width > kMaxPngSide || image.Height > kMaxPngSide)
    throw std::invalid_argument("a PNG of " + std::to_string(image.Width) + " x " + std::to_string(image.Height) +
                                " pixels cannot be written");
  const std::size_t row = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Channels);
  if (image.Pixels.size() != row * static_cast<std::size_t>(image.Height))
    throw std::invalid_argument("the PNG's pixels do not fill its size");
  // Each row gets a filter byte in front, hence row + 1: a 2 x 1 RGB image has rows of 6 bytes and
  // 7 bytes of raw data.
  std::string raw;
  raw.reserve((row + 1) * static_cast<std::size_t>(image.Height));
  for (int y = 0; y < image.Height; ++y) {
    raw.push_back('\0');  // no filter: the deflate stream does the work
    raw.append(reinterpret_cast<const char*>(image.Pixels.data()) + row * static_cast<std::size_t>(y), row);
  }
  std::string header;
  PutU32(header, static_cast<std::uint32_t>(image.Width));
  PutU32(header, static_cast<std::uint32_t>(image.Height));
  // Bit depth, colour type, then compression method, filter method and interlacing, all 0. With
  // the two sides this makes the 13 bytes DecodePng insists on.
  header += {8, static_cast<char>(colourType), 0, 0, 0};
  std::string out(kSignature);
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", gzip::DeflateZlib(raw));
  PutChunk(out, "IEND", {});
  return out;
}

PngImage DecodePng(std::string_view bytes) {
  if (bytes.size() < kSignature.size() || bytes.substr(0, kSignature.size()) != kSignature)
    throw PngError("the data is no PNG: its signature is missing");
  std::string_view rest = bytes.substr(kSignature.size());
  PngImage image;
  bool header = false;
  bool ended = false;
  bool idatDone = false;
  bool inIdat = false;
  std::string compressed;
  while (!ended) {
    // 12 bytes is a chunk without data: length, type and CRC. It also keeps the subtraction in the
    // next length test from wrapping.
    if (rest.size() < 12) throw PngError("the PNG is cut short");
    const std::uint32_t length = GetU32(rest);
    const std::string_view type = rest.substr(4, 4);
    if (length > rest.size() - 12) throw PngError("the PNG's " + std::string(type) + " chunk is cut short");
    const std::string_view data = rest.substr(8, length);
    if (GetU32(rest.substr(8 + length)) != Crc(type, data))
      throw PngError("the PNG's " + std::string(type) + " chunk fails its check");
    rest.remove_prefix(12 + length);
    if (!header && type != "IHDR") throw PngError("the PNG does not begin with its header");
    // IDAT chunks must be consecutive. In IDAT, tEXt, IDAT the tEXt chunk sets idatDone and the
    // second IDAT is refused; in IDAT, IDAT it stays false.
    if (inIdat && type != "IDAT") idatDone = true;
    inIdat = false;
    if (type == "IHDR") {
      if (header || length != 13) throw PngError("the PNG's header is malformed");
      header = true;
      const std::uint32_t w = GetU32(data);
      const std::uint32_t h = GetU32(data.substr(4));
      const int depth = static_cast<unsigned char>(data[8]);
      const int colourType = static_cast<unsigned char>(data[9]);
      // Compared while still unsigned, so a side above the int range can't turn negative. The
      // limit also bounds the memory allocated later.
      if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(kMaxPngSide) || h > static_cast<std::uint32_t>(kMaxPngSide))
        throw PngError("the PNG's size " + std::to_string(w) + " x " + std::to_string(h) + " is not read (at most " +
                       std::to_string(kMaxPngSide) + " a side)");
      image.Channels = ChannelsOf(colourType);
      if (depth != 8 || image.Channels == 0)
        throw PngError("the PNG's pixel format (depth " + std::to_string(depth) + ", colour type " +
                       std::to_string(colourType) + ") is not read");
      if (data[10] != 0 || data[11] != 0) throw PngError("the PNG's compression or filter method is unknown");
      if (data[12] != 0) throw PngError("interlaced PNGs are not read");
      image.Width = static_cast<int>(w);
      image.Height = static_cast<int>(h);
    } else if (type == "IDAT") {
      if (idatDone) throw PngError("the PNG's image data is split by other chunks");
      compressed.append(data);
      inIdat = true;
    } else if (type == "IEND") {
      ended = true;
    } else if ((static_cast<unsigned char>(type[0]) & 0x20) == 0) {
      // A capital first letter, with bit 0x20 clear, marks a chunk a decoder must understand. PLTE
      // is therefore refused, while tEXt passes the test and is skipped.
      throw PngError("the PNG holds the critical chunk " + std::string(type) + ", which is not read");
    }
  }
  if (compressed.empty()) throw PngError("the PNG has no image data");
  const std::size_t bpp = static_cast<std::size_t>(image.Channels);
  const std::size_t row = static_cast<std::size_t>(image.Width) * bpp;
  // The exact size the inflated data must have, filter bytes included: 2 x 2 RGBA gives (8 + 1) *
  // 2 = 18.
  const std::size_t expected = (row + 1) * static_cast<std::size_t>(image.Height);
  std::string raw;
  try {
    raw = gzip::InflateZlib(compressed, expected);
  } catch (const gzip::GzipError& e) {
    // Rethrown as PngError, so that callers have one type to catch for unreadable data.
    throw PngError(std::string("the PNG's image data is unreadable: ") + e.what());
  }
  if (raw.size() != expected) throw PngError("the PNG's image data does not fill its size");
  image.Pixels.assign(row * static_cast<std::size_t>(image.Height), 0);
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.Height); ++y) {
    const int filter = static_cast<unsigned char>(raw[y * (row + 1)]);
    const auto* in = reinterpret_cast<const std::uint8_t*>(raw.data()) + y * (row + 1) + 1;
    std::uint8_t* out = image.Pixels.data() + y * row;
    // Filters predict from pixels already restored, so both neighbours are read from Pixels, not
    // from raw; this is why rows go top down and bytes left to right. Neighbours outside the image
    // count as 0.
    const std::uint8_t* up = y > 0 ? out - row : nullptr;
    for (std::size_t x = 0; x < row; ++x) {
      // bpp bytes back is the same channel of the pixel to the left.
      const int a = x >= bpp ? out[x - bpp] : 0;
      const int b = up != nullptr ? up[x] : 0;
      const int c = up != nullptr && x >= bpp ? up[x - bpp] : 0;
      int predicted = 0;
      switch (filter) {
        case 0: break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        // The sum is an int and doesn't wrap at 256: 200 and 101 give 150.
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = Paeth(a, b, c); break;
        default: throw PngError("the PNG's row " + std::to_string(y) + " has the unknown filter " + std::to_string(filter));
      }
      // Filters work modulo 256: a stored 250 with a prediction of 10 gives 260, hence 4.
      out[x] = static_cast<std::uint8_t>((in[x] + predicted) & 0xFF);
    }
  }
  return image;
}

}  // namespace cairn::engine
