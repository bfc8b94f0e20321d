/*
 * Serializes asset bundles and parses them back, and does the same for the small payloads of
 * pictures, sprite sheets and audio clips. Writing goes through Writer, which appends fields to
 * one string; reading goes through Reader, a cursor that checks the remaining bytes before it
 * takes any. WriteAssetBundle lays the sections out in order, while ReadAssetBundleIndex verifies
 * the CRC before it parses header and index, and returns offsets into the caller's bytes. A
 * payload cut out by such an offset and length is what the Decode functions take.
 */
#include "engine/resources/asset_bundle_format.h"

#include <bit>
#include <cmath>
#include <set>
#include <utility>

#include "platform/compression/crc32.h"

namespace cairn::engine {
namespace {

constexpr std::size_t kTrailerBytes = 4;
// The smallest index record: kind, two empty names, offset and length.
constexpr std::size_t kMinIndexRecordBytes = 1 + 2 + 2 + 8 + 8;

// Being [[noreturn]], it lets a check stand as a plain statement: the code after it may rely on
// the condition having held.
[[noreturn]] void Refuse(const std::string& what) { throw AssetBundleError(what); }

class Writer {
 public:
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) { Little(v, 2); }
  void U32(std::uint32_t v) { Little(v, 4); }
  void U64(std::uint64_t v) { Little(v, 8); }
  void Bytes(std::string_view bytes) { out_.append(bytes); }
  // The length test comes before the cast to u16, so the cast loses nothing. A name of 1024 bytes
  // still passes and gets the length bytes 00 04.
  void Name(std::string_view name, std::string_view what) {
    if (name.empty()) Refuse(std::string(what) + " is empty");
    if (name.size() > kMaxAssetBundleNameBytes) Refuse(std::string(what) + " \"" + std::string(name) + "\" is too long");
    U16(static_cast<std::uint16_t>(name.size()));
    Bytes(name);
  }
  // Hands out a reference, so callers that return the result need std::move; a plain return would
  // copy the whole buffer.
  std::string& Out() { return out_; }

 private:
  void Little(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
  }
  std::string out_;
};

// A cursor over bytes it doesn't own: both views must outlive it. at_ moves only after Need has
// passed, so it stays at or below the size and Left() can't wrap around.
class Reader {
 public:
  Reader(std::string_view bytes, std::string_view what) : bytes_(bytes), what_(what) {}
  std::size_t Left() const { return bytes_.size() - at_; }
  std::size_t At() const { return at_; }
  std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Little(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
  std::uint64_t U64() { return Little(8); }
  // Returns a view into the input, not a copy; Name copies its bytes, so names outlive the input.
  std::string_view Bytes(std::size_t n) {
    Need(n);
    const std::string_view out = bytes_.substr(at_, n);
    at_ += n;
    return out;
  }
  std::string Name(std::string_view which) {
    const std::uint16_t n = U16();
    if (n == 0) Refuse(std::string(what_) + ": " + std::string(which) + " is empty");
    if (n > kMaxAssetBundleNameBytes) Refuse(std::string(what_) + ": " + std::string(which) + " is too long");
    return std::string(Bytes(n));
  }
  // For payloads that must be used up to the last byte. The index reader doesn't call it, since
  // payloads follow the index there.
  void End() const {
    if (Left() != 0) Refuse(std::string(what_) + " has " + std::to_string(Left()) + " bytes too many");
  }

 private:
  void Need(std::size_t n) const {
    if (Left() < n) Refuse(std::string(what_) + " is cut short");
  }
  std::uint64_t Little(int n) {
    Need(static_cast<std::size_t>(n));
    std::uint64_t v = 0;
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the higher
    // bytes. The bytes 02 01 give 0x02 | 0x01 << 8 = 0x0102.
    for (int i = 0; i < n; ++i) v |= std::uint64_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
    at_ += static_cast<std::size_t>(n);
    return v;
  }
  std::string_view bytes_;
  std::string_view what_;
  std::size_t at_ = 0;
};

// The bounds mirror the first and last enumerators of AssetBundleEntryKind; a kind added there is
// refused by writer and reader until this range grows with it.
bool KnownKind(std::uint8_t kind) { return kind >= 1 && kind <= 6; }

}  // namespace

AssetBundleCrcError::AssetBundleCrcError(std::uint32_t expected, std::uint32_t actual)
    : AssetBundleCrcError("", expected, actual) {}

// The context is put directly before "its CRC is", so it has to bring its own separator. Expected
// 5 and actual 7 read "its CRC is 7, not the expected 5".
AssetBundleCrcError::AssetBundleCrcError(const std::string& context, std::uint32_t expected, std::uint32_t actual)
    : AssetBundleError(context + "its CRC is " + std::to_string(actual) + ", not the expected " +
                       std::to_string(expected)),
      expected_(expected),
      actual_(actual) {}

std::string_view AssetBundleEntryKindName(AssetBundleEntryKind kind) {
  switch (kind) {
    case AssetBundleEntryKind::Text: return "text document";
    case AssetBundleEntryKind::Picture: return "picture";
    case AssetBundleEntryKind::SpriteSheet: return "sprite sheet";
    case AssetBundleEntryKind::AudioClip: return "audio clip";
    case AssetBundleEntryKind::AnimatorController: return "animator controller";
    case AssetBundleEntryKind::Scene: return "scene";
  }
  // Reached only by a value cast from a number outside the enumerators; the switch has no default.
  return "unknown kind";
}

std::string WriteAssetBundle(std::string_view bundleName, const std::vector<AssetBundleEntry>& entries) {
  if (entries.size() > kMaxAssetBundleEntries) Refuse("a bundle holds at most 65536 entries");
  // The set holds views into the entries' names, which stay put because entries is const here.
  std::set<std::string_view> names;
  for (const AssetBundleEntry& entry : entries) {
    if (!KnownKind(static_cast<std::uint8_t>(entry.Kind))) Refuse("the entry \"" + entry.Name + "\" is of no known kind");
    // The first entry settles which sort the bundle is, and each entry is compared with it. In an
    // empty bundle the loop doesn't run, so front() isn't called.
    if ((entry.Kind == AssetBundleEntryKind::Scene) != (entries.front().Kind == AssetBundleEntryKind::Scene))
      Refuse("a bundle holds either scenes or assets, and \"" + entry.Name + "\" is the other");
    if (!names.insert(entry.Name).second) Refuse("two entries are named \"" + entry.Name + "\"");
  }
  Writer w;
  w.Bytes(kAssetBundleMagic);
  w.U32(kAssetBundleFormatVersion);
  w.Name(bundleName, "the bundle's name");
  w.U32(static_cast<std::uint32_t>(entries.size()));
  std::size_t indexBytes = 0;
  for (const AssetBundleEntry& entry : entries) indexBytes += kMinIndexRecordBytes + entry.Name.size() + entry.Path.size();
  // Offsets count from the start of the file, so the index size must be known before its first
  // record is written. With the bundle name "ui" the header takes 8 + 4 + 2 + 2 + 4 = 20 bytes;
  // one entry "a" with path "b" takes 21 + 1 + 1 = 23, so its payload starts at 43. A changed
  // record layout must change kMinIndexRecordBytes too, or the offsets go wrong.
  std::uint64_t offset = w.Out().size() + indexBytes;
  for (const AssetBundleEntry& entry : entries) {
    w.U8(static_cast<std::uint8_t>(entry.Kind));
    w.Name(entry.Name, "an entry's name");
    w.Name(entry.Path, "the path of \"" + entry.Name + "\"");
    w.U64(offset);
    w.U64(entry.Payload.size());
    offset += entry.Payload.size();
  }
  // Must follow the same order as the index loop, which added up the offsets in it.
  for (const AssetBundleEntry& entry : entries) w.Bytes(entry.Payload);
  if (w.Out().size() + kTrailerBytes > kMaxAssetBundleBytes) Refuse("the bundle would be larger than 1 GiB");
  // The CRC is computed before U32 appends it, so it covers everything but itself.
  w.U32(crc32::Of(w.Out()));
  return std::move(w.Out());
}

AssetBundleIndex ReadAssetBundleIndex(std::string_view bytes, std::optional<std::uint32_t> expectedCrc) {
  if (bytes.size() > kMaxAssetBundleBytes) Refuse("the bundle is larger than 1 GiB");
  // The size test also keeps the subtraction of the trailer below from wrapping around.
  if (bytes.size() < kAssetBundleMagic.size() + kTrailerBytes || !bytes.starts_with(kAssetBundleMagic))
    Refuse("it is no asset bundle");
  const std::string_view body = bytes.substr(0, bytes.size() - kTrailerBytes);
  Reader trailer(bytes.substr(body.size()), "the trailer");
  const std::uint32_t stored = trailer.U32();
  const std::uint32_t actual = crc32::Of(body);
  // Compared with the computed CRC and before the trailer, so a file that is whole but not the one
  // asked for gives AssetBundleCrcError, not the message about damage.
  if (expectedCrc && *expectedCrc != actual) throw AssetBundleCrcError(*expectedCrc, actual);
  if (stored != actual)
    Refuse("it is damaged: its bytes give the CRC " + std::to_string(actual) + ", its trailer says " +
           std::to_string(stored));

  Reader r(body, "the bundle");
  r.Bytes(kAssetBundleMagic.size());
  if (const std::uint32_t version = r.U32(); version != kAssetBundleFormatVersion)
    Refuse("its format version " + std::to_string(version) + " is not one this game reads");
  AssetBundleIndex index;
  index.BundleName = r.Name("the bundle's name");
  index.Crc = actual;
  const std::uint32_t count = r.U32();
  if (count > kMaxAssetBundleEntries) Refuse("it claims " + std::to_string(count) + " entries, more than 65536");
  // Bounds the count by the bytes at hand before reserve allocates for it. With 100 bytes left at
  // most 100 / 21 = 4 records fit, so a count of 5 is refused.
  if (count > r.Left() / kMinIndexRecordBytes) Refuse("its index is cut short");
  index.Entries.reserve(count);
  std::set<std::string_view> names;
  for (std::uint32_t i = 0; i < count; ++i) {
    AssetBundleIndexEntry entry;
    const std::uint8_t kind = r.U8();
    if (!KnownKind(kind)) Refuse("entry " + std::to_string(i) + " is of an unknown kind " + std::to_string(kind));
    entry.Kind = static_cast<AssetBundleEntryKind>(kind);
    entry.Name = r.Name("an entry's name");
    entry.Path = r.Name("the path of \"" + entry.Name + "\"");
    entry.Offset = r.U64();
    entry.Length = r.U64();
    index.Entries.push_back(std::move(entry));
  }
  // The lowest offset a payload may have, known only once the whole index is read; hence the
  // second loop. By then the entries no longer move either, so names can hold views into them.
  const std::size_t payloadsStart = r.At();
  for (const AssetBundleIndexEntry& entry : index.Entries) {
    // Subtracts instead of adding, because Offset + Length could wrap around 64 bits. In a body of
    // 100 bytes, offset 90 allows length 10; a length of 2^64 - 1 would add up to 89 and look
    // valid. The test of Offset before it keeps the subtraction from wrapping.
    if (entry.Offset < payloadsStart || entry.Offset > body.size() || entry.Length > body.size() - entry.Offset)
      Refuse("the payload of \"" + entry.Name + "\" lies outside the bundle");
    if ((entry.Kind == AssetBundleEntryKind::Scene) != index.HoldsScenes())
      Refuse("it holds scenes beside assets (\"" + entry.Name + "\")");
    if (!names.insert(entry.Name).second) Refuse("two entries are named \"" + entry.Name + "\"");
  }
  return index;
}

std::string EncodePicture(const PicturePayload& picture) {
  Writer w;
  w.U32(picture.Width);
  w.U32(picture.Height);
  return std::move(w.Out());
}

std::string EncodeSpriteSheet(const SpriteSheetPayload& sheet) {
  Writer w;
  w.U32(sheet.SpriteWidth);
  w.U32(sheet.SpriteHeight);
  w.U32(static_cast<std::uint32_t>(sheet.Sprites.size()));
  for (const std::string& sprite : sheet.Sprites) w.Name(sprite, "a sprite's name");
  return std::move(w.Out());
}

std::string EncodeAudioClip(float lengthSeconds) {
  Writer w;
  // Stores the float's bit pattern, not a converted number: 1.0f is 0x3F800000 and is written as
  // 00 00 80 3F.
  w.U32(std::bit_cast<std::uint32_t>(lengthSeconds));
  return std::move(w.Out());
}

namespace {

void CheckSides(std::uint32_t width, std::uint32_t height, std::string_view what) {
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide)
    Refuse(std::string(what) + " of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels is not between 1 and 16384 pixels a side");
}

}  // namespace

PicturePayload DecodePicture(std::string_view payload) {
  Reader r(payload, "the picture");
  PicturePayload picture;
  picture.Width = r.U32();
  picture.Height = r.U32();
  r.End();
  CheckSides(picture.Width, picture.Height, "a picture");
  return picture;
}

SpriteSheetPayload DecodeSpriteSheet(std::string_view payload) {
  Reader r(payload, "the sprite sheet");
  SpriteSheetPayload sheet;
  sheet.SpriteWidth = r.U32();
  sheet.SpriteHeight = r.U32();
  CheckSides(sheet.SpriteWidth, sheet.SpriteHeight, "a sprite");
  const std::uint32_t count = r.U32();
  if (count == 0 || count > kMaxSheetSprites) Refuse("a sprite sheet holds from 1 to 4096 sprites, not " + std::to_string(count));
  // The sprites' widths are added up as one row: four sprites 4096 wide just fit, five are
  // refused.
  if (std::uint64_t{sheet.SpriteWidth} * count > kMaxPictureSide) Refuse("the sprite sheet is wider than 16384 pixels");
  // A name takes at least 3 bytes, two of length and one character, so this bounds count before
  // reserve.
  if (count > r.Left() / 3) Refuse("the sprite sheet is cut short");
  sheet.Sprites.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) sheet.Sprites.push_back(r.Name("a sprite's name"));
  r.End();
  return sheet;
}

float DecodeAudioClip(std::string_view payload) {
  Reader r(payload, "the audio clip");
  const float length = std::bit_cast<float>(r.U32());
  r.End();
  // isfinite turns away NaN and the infinities; the comparison turns away negative lengths and
  // both zeros.
  if (!std::isfinite(length) || !(length > 0.0f)) Refuse("an audio clip's length must be a number of seconds above 0");
  return length;
}

}  // namespace cairn::engine
