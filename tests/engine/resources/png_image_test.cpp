// PNG as the game reads and writes it: pictures written by another encoder (the bytes below, each
// row with its own filter) read to the pixels the PNG standard's filters give, every pixel format
// read goes through our writer and back unchanged, and what the reader cannot take is refused
// naming why. Textures keep their pixels through PNG.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/resources/asset.h"
#include "engine/resources/png_image.h"

namespace cairn::engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The size is passed in because PNG data is full of zero bytes. Building a string from the pointer
// alone would stop at the first zero, which comes straight after the eight-byte signature.
std::string Literal(const char* bytes, std::size_t size) { return std::string(bytes, size); }
// sizeof counts the terminating zero the compiler adds, so one is taken off. This works only on a
// string literal, whose array size is known; given a pointer it would measure the pointer.
#define PNG_LITERAL(s) Literal(s, sizeof(s) - 1)

// 3 x 2 RGB: the first row Sub-filtered, the second Paeth-filtered.
const std::string kRgbSubPaeth = PNG_LITERAL(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00\x02\x08\x02\x00\x00"
    "\x00\x12\x16\xf1\x4d\x00\x00\x00\x15\x49\x44\x41\x54\x78\x9c\x63\xe4\x12\x91\x63\x65\x65\x65\x64\x62\x66\x61\x84"
    "\x01\x00\x05\xc8\x00\x60\x91\xc8\x6e\xb4\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82");
// 2 x 2 RGBA: Up, then Average.
const std::string kRgbaUpAverage = PNG_LITERAL(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06\x00\x00"
    "\x00\x72\xb6\x0d\x24\x00\x00\x00\x14\x49\x44\x41\x54\x78\x9c\x63\x62\x64\x62\x66\x61\x65\x63\xe7\x60\xe6\x84\x02"
    "\x00\x03\x51\x00\x72\xd7\xe8\x57\x8c\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82");
// 1 x 1 grey 0x80.
const std::string kGrey = PNG_LITERAL(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x00\x00\x00"
    "\x00\x3a\x7e\x9b\x55\x00\x00\x00\x0a\x49\x44\x41\x54\x78\x9c\x63\x68\x00\x00\x00\x82\x00\x81\x77\xcd\x72\xb6\x00"
    "\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82");

// Undoing a filter adds a prediction to each stored byte. Sub predicts from the pixel to the left,
// so 15 is 10 + 5. Paeth picks the nearest of left, up and upper left: for 16 in the second row
// these are 11, 15 and 10, 11 + 15 - 10 gives 16, and up (15) is nearest, leaving 1 stored.
// Average rounds down: 17 under 7 with 10 to its left is predicted as 17 / 2 = 8, leaving 9.
TEST(PngImageTest, EachRowsFilterReadsToThePixelsTheStandardGives) {
  const struct {
    const char* name;
    const std::string& png;
    int width, height, channels;
    // Rows from the top, pixels from the left, channels interleaved with no padding: 3 x 2 RGB is
    // 18 bytes. The filter byte that starts each PNG row is not part of it.
    Bytes pixels;
  } cases[] = {
      {"sub then paeth", kRgbSubPaeth, 3, 2, 3,
       {10, 20, 30, 15, 25, 35, 16, 27, 38, 11, 21, 31, 16, 26, 36, 17, 28, 39}},
      {"up then average", kRgbaUpAverage, 2, 2, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 11, 16, 17, 17, 18}},
      {"grey", kGrey, 1, 1, 1, {0x80}},
  };
  for (const auto& c : cases) {
    const PngImage image = DecodePng(c.png);
    EXPECT_EQ(image.Width, c.width) << c.name;
    EXPECT_EQ(image.Height, c.height) << c.name;
    EXPECT_EQ(image.Channels, c.channels) << c.name;
    EXPECT_EQ(image.Pixels, c.pixels) << c.name;
  }
}

// One to four channels stand for grey, grey with alpha, RGB and RGBA. The test does not fix which
// filters the writer picks or how it compresses, only that the reader undoes it.
TEST(PngImageTest, EveryPixelFormatGoesThroughPngAndBackUnchanged) {
  for (int channels = 1; channels <= 4; ++channels) {
    // A single pixel has no neighbours to predict from, 7 x 3 gives rows of uneven length, and 64
    // x 40 reaches 10240 bytes at four channels.
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{64, 40}}) {
      PngImage image;
      image.Width = w;
      image.Height = h;
      image.Channels = channels;
      // Exactly w * h * channels bytes are filled in. The step of 37 shares no factor with 256, so
      // every byte value appears before the pattern repeats, and adding the channel count shifts
      // the start: with one channel the bytes run 1, 38, 75 and so on, wrapping to 4 at the
      // eighth.
      for (int i = 0; i < w * h * channels; ++i) image.Pixels.push_back(static_cast<std::uint8_t>((i * 37 + channels) & 0xFF));
      const PngImage back = DecodePng(EncodePng(image));
      EXPECT_EQ(back.Width, w);
      EXPECT_EQ(back.Height, h);
      EXPECT_EQ(back.Channels, channels);
      EXPECT_EQ(back.Pixels, image.Pixels) << channels << " channels, " << w << " x " << h;
    }
  }
}

// Most cases are a well-formed picture with one thing changed, so that each reaches its own
// refusal. The cuts follow the chunk layout of the grey picture: 33 bytes hold the signature and
// header, and the last 12 are the end chunk. Dropping only those 12 leaves whole chunks, which
// still counts as cut short.
TEST(PngImageTest, WhatCannotBeReadIsRefusedNamingWhy) {
  std::string badCheck = kGrey;
  // Index 45 lies inside the image data, which starts at 41 after the 33 bytes of signature and
  // header and 8 of chunk length and type. The chunk's stored check is left alone, so it no longer
  // matches.
  badCheck[45] = static_cast<char>(badCheck[45] ^ 0x01);  // a byte of the image data
  std::string unknownCritical = kGrey;
  // The new chunk goes just before the end chunk: four bytes of length (zero), four of type and
  // four of check. The count of 12 is needed because the literal begins with zeros. A capital
  // first letter in the type marks a chunk as critical, one a reader may not skip.
  unknownCritical.insert(kGrey.size() - 12, "\x00\x00\x00\x00" "ZZZZ" "\x2f\x35\x96\x88", 12);
  const struct {
    const char* name;
    std::string png;
    const char* says;
  } cases[] = {
      {"empty", "", "signature"},
      {"not a PNG", "GIF89a........", "signature"},
      {"cut short", kGrey.substr(0, 40), "cut short"},
      {"no end", kGrey.substr(0, kGrey.size() - 12), "cut short"},
      {"a failed check", badCheck, "fails its check"},
      {"too wide",
       PNG_LITERAL("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x13\x88\x00\x00\x00\x01\x08"
                   "\x00\x00\x00\x00\x17\x7a\x1b\x54\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"),
       "at most 4096"},
      {"interlaced",
       PNG_LITERAL("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08"
                   "\x00\x00\x00\x01\x4d\x79\xab\xc3\x00\x00\x00\x0a\x49\x44\x41\x54\x78\x9c\x63\x68\x00\x00\x00\x82\x00"
                   "\x81\x77\xcd\x72\xb6\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"),
       "interlaced"},
      {"a palette",
       PNG_LITERAL("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08"
                   "\x03\x00\x00\x00\x28\xcb\x34\xbb\x00\x00\x00\x0a\x49\x44\x41\x54\x78\x9c\x63\x60\x00\x00\x00\x02\x00"
                   "\x01\x48\xaf\xa4\x71\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"),
       "colour type 3"},
      {"16 bits",
       PNG_LITERAL("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x10"
                   "\x00\x00\x00\x00\x6a\xee\x47\x16\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63\x60\x68\x00\x00\x00\x83"
                   "\x00\x81\x87\xcf\xec\xa4\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"),
       "depth 16"},
      {"an unknown filter",
       PNG_LITERAL("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08"
                   "\x00\x00\x00\x00\x3a\x7e\x9b\x55\x00\x00\x00\x0a\x49\x44\x41\x54\x78\x9c\x63\x6f\x00\x00\x00\x90\x00"
                   "\x88\xd4\x14\x83\x82\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"),
       "unknown filter 7"},
      {"no image data", kGrey.substr(0, 33) + kGrey.substr(kGrey.size() - 12), "no image data"},
      {"an unknown critical chunk", unknownCritical, "critical chunk ZZZZ"},
  };
  for (const auto& c : cases) {
    // Caught by hand because the message matters as well as the type. A wrongly accepted picture
    // is recorded without ending the loop, so the remaining cases still run.
    try {
      DecodePng(c.png);
      ADD_FAILURE() << c.name << ": read";
    } catch (const PngError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(TextureTest, PixelsGoThroughPngAndABadPictureLeavesTheTextureAsItWas) {
  Texture2D rgb("island_map", 2, 1, TextureFormat::RGB24);
  // RGB24 has no alpha, so the 7 given here is dropped and the pixel reads back as 255.
  rgb.SetPixels({Color32{200, 10, 20, 7}, Color32{1, 2, 3, 255}});
  EXPECT_EQ(rgb.GetPixel(0, 0), (Color32{200, 10, 20, 255})) << "no alpha: opaque";
  // Size and format both differ from the picture about to be loaded, so the checks below show that
  // loading replaces the old size.
  Texture2D read("read", 1, 1, TextureFormat::ETC_RGB4);
  read.LoadImage(rgb.EncodeToPng());
  EXPECT_EQ(read.Width(), 2);
  EXPECT_EQ(read.Pixels(), rgb.Pixels());
  // A refused picture must change nothing: size and pixels are compared again after the throw.
  EXPECT_THROW(read.LoadImage("not a picture"), PngError);
  EXPECT_EQ(read.Width(), 2);
  EXPECT_EQ(read.Pixels(), rgb.Pixels());
  // One colour for a texture of two pixels: the count must match width times height.
  EXPECT_THROW(rgb.SetPixels({Color32{}}), std::invalid_argument);
  // A texture that was never given pixels cannot be encoded, though reading one of its pixels
  // gives a default colour instead of an error.
  EXPECT_THROW(Texture2D("placeholder", 4, 4).EncodeToPng(), std::logic_error);
  EXPECT_EQ(Texture2D("placeholder", 4, 4).GetPixel(1, 1), Color32{});
}

}  // namespace
}  // namespace cairn::engine
