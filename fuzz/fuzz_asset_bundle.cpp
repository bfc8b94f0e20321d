// Reads arbitrary bytes as an asset bundle, as the game does with a file from the content
// network. The first byte chooses how:
//   even  the rest is the file itself;
//   odd   the rest is cut at 0xFF bytes into entries (a kind byte, then the payload), written as
//         a bundle, which must read back as written; then the trailing four bytes of the input
//         pick a byte of it to change, and the changed file, its CRC made good again so the
//         reader goes past the checksum, is read as well.
// The seeds are the well-formed bundles the second way makes, so the corpus is written here.
// Any file is either refused with AssetBundleError or read into an index whose payloads lie
// inside it, and whose payloads either decode or are refused the same way (an animator
// controller's JSON has a target of its own); anything else (a crash, another exception, a
// payload outside the file) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/asset_bundle_format.h"
#include "platform/compression/crc32.h"

namespace {

using namespace cairn::engine;

void ReadWhole(std::string_view bytes) {
  AssetBundleIndex index;
  try {
    index = ReadAssetBundleIndex(bytes);
  } catch (const AssetBundleError&) {
    return;
  }
  for (const AssetBundleIndexEntry& entry : index.Entries) {
    if (entry.Offset > bytes.size() || entry.Length > bytes.size() - entry.Offset) std::abort();
    const std::string_view payload = bytes.substr(entry.Offset, entry.Length);
    try {
      switch (entry.Kind) {
        case AssetBundleEntryKind::Picture: DecodePicture(payload); break;
        case AssetBundleEntryKind::SpriteSheet: DecodeSpriteSheet(payload); break;
        case AssetBundleEntryKind::AudioClip: DecodeAudioClip(payload); break;
        default: break;
      }
    } catch (const AssetBundleError&) {
    }
  }
}

std::string Resealed(std::string bytes) {
  bytes.resize(bytes.size() - 4);
  const std::uint32_t crc = cairn::crc32::Of(bytes);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFFu));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    ReadWhole(rest);
    return 0;
  }
  std::vector<AssetBundleEntry> entries;
  std::size_t start = 0;
  while (start < rest.size() && entries.size() < 64) {
    std::size_t end = rest.find('\xff', start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view piece = rest.substr(start, end - start);
    if (!piece.empty()) {
      AssetBundleEntry entry;
      entry.Kind = static_cast<AssetBundleEntryKind>(1 + static_cast<unsigned char>(piece[0]) % 5);
      entry.Name = "e" + std::to_string(entries.size());
      entry.Path = "Assets/" + entry.Name + ".asset";
      entry.Payload = std::string(piece.substr(1));
      entries.push_back(std::move(entry));
    }
    start = end + 1;
  }
  const std::string bundle = WriteAssetBundle("fuzz", entries);
  const AssetBundleIndex index = ReadAssetBundleIndex(bundle, cairn::crc32::Of(bundle.substr(0, bundle.size() - 4)));
  if (index.Entries.size() != entries.size()) std::abort();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const AssetBundleIndexEntry& read = index.Entries[i];
    if (read.Name != entries[i].Name || read.Kind != entries[i].Kind ||
        std::string_view(bundle).substr(read.Offset, read.Length) != entries[i].Payload)
      std::abort();
  }
  ReadWhole(bundle);
  if (rest.size() >= 4) {
    const auto tail = reinterpret_cast<const unsigned char*>(rest.data() + rest.size() - 4);
    const std::size_t at = (std::size_t{tail[0]} | std::size_t{tail[1]} << 8) % (bundle.size() - 4);
    std::string changed = bundle;
    changed[at] = static_cast<char>(changed[at] ^ (tail[2] == 0 ? 1 : tail[2]));
    if (tail[3] % 4 == 0) changed.erase(at, 1);  // a byte lost as well, now and then
    if (changed.size() >= 4) ReadWhole(Resealed(changed));
  }
  return 0;
}
