#pragma once
// The archive of an asset bundle: the file the packer makes (tools/bundles/), the content network
// serves and the bundle cache keeps. Little-endian throughout:
//
//   header   the magic "CAIRNABF", u32 format version (1), u16 length and bytes of the bundle's
//            name, u32 count of entries
//   index    per entry: u8 kind, u16 length and bytes of its bare name, u16 length and bytes of
//            its path, u64 offset and u64 length of its payload
//   payloads each lying after the index and before the trailer
//   trailer  u32 CRC-32 of every byte before it: the manifest's Crc of the file
//
// The payload of each kind:
//   text document        the document's bytes
//   picture              u32 width, u32 height (a placeholder: there is no art)
//   sprite sheet         u32 sprite width, u32 sprite height, u32 count, then per sprite a u16
//                        length and its name
//   audio clip           its length in seconds, a float32
//   animator controller  its JSON document (engine/animation/animator_controller_json.h)
//   scene                nothing: the entry names a scene whose builder is registered with the
//                        world
// A bundle holds either scenes or assets, never both. Bare names are unique in a bundle.
//
// The reader takes bytes from outside: every count and length is bounded and checked against
// the bytes that remain before anything is allocated for it, and anything else than a whole,
// well-formed bundle is refused with AssetBundleError saying what is wrong.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cairn::engine {

enum class AssetBundleEntryKind : std::uint8_t {
  Text = 1,
  Picture = 2,
  SpriteSheet = 3,
  AudioClip = 4,
  AnimatorController = 5,
  Scene = 6,
};

inline constexpr std::string_view kAssetBundleMagic = "CAIRNABF";
inline constexpr std::uint32_t kAssetBundleFormatVersion = 1;
inline constexpr std::size_t kMaxAssetBundleBytes = std::size_t{1} << 30;
inline constexpr std::uint32_t kMaxAssetBundleEntries = 1u << 16;
inline constexpr std::size_t kMaxAssetBundleNameBytes = 1024;  // a bundle's, an entry's name or path
inline constexpr std::uint32_t kMaxPictureSide = 16384;
inline constexpr std::uint32_t kMaxSheetSprites = 4096;

class AssetBundleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file's CRC-32 is not the one expected.
class AssetBundleCrcError : public AssetBundleError {
 public:
  AssetBundleCrcError(std::uint32_t expected, std::uint32_t actual);
  // The same with what was being opened said first.
  AssetBundleCrcError(const std::string& context, std::uint32_t expected, std::uint32_t actual);
  std::uint32_t Expected() const { return expected_; }
  std::uint32_t Actual() const { return actual_; }

 private:
  std::uint32_t expected_;
  std::uint32_t actual_;
};

// What the writer is given.
struct AssetBundleEntry {
  AssetBundleEntryKind Kind = AssetBundleEntryKind::Text;
  std::string Name;  // bare: the file name without folder and extension
  std::string Path;
  std::string Payload;
};

struct AssetBundleIndexEntry {
  AssetBundleEntryKind Kind = AssetBundleEntryKind::Text;
  std::string Name;
  std::string Path;
  std::uint64_t Offset = 0;
  std::uint64_t Length = 0;
};

struct AssetBundleIndex {
  std::string BundleName;
  std::vector<AssetBundleIndexEntry> Entries;
  std::uint32_t Crc = 0;
  bool HoldsScenes() const { return !Entries.empty() && Entries.front().Kind == AssetBundleEntryKind::Scene; }
};

// The whole file. Throws AssetBundleError for what the reader would refuse (an empty or
// too long name, two entries of one bare name, scenes beside assets, too many entries).
std::string WriteAssetBundle(std::string_view bundleName, const std::vector<AssetBundleEntry>& entries);

// The index of a whole file; the payloads stay in bytes. With expectedCrc, a file whose CRC-32
// differs is refused with AssetBundleCrcError before anything else is read.
AssetBundleIndex ReadAssetBundleIndex(std::string_view bytes, std::optional<std::uint32_t> expectedCrc = std::nullopt);

// The payloads of the kinds that are not plain bytes.
struct PicturePayload {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
};
struct SpriteSheetPayload {
  std::uint32_t SpriteWidth = 0;
  std::uint32_t SpriteHeight = 0;
  std::vector<std::string> Sprites;
};
std::string EncodePicture(const PicturePayload& picture);
std::string EncodeSpriteSheet(const SpriteSheetPayload& sheet);
std::string EncodeAudioClip(float lengthSeconds);
// Each throws AssetBundleError for a payload of another shape, sides of 0 or above
// kMaxPictureSide, a sheet without sprites or with more than kMaxSheetSprites, a clip length
// that is not a finite number above 0.
PicturePayload DecodePicture(std::string_view payload);
SpriteSheetPayload DecodeSpriteSheet(std::string_view payload);
float DecodeAudioClip(std::string_view payload);

std::string_view AssetBundleEntryKindName(AssetBundleEntryKind kind);

}  // namespace cairn::engine
