/*
 * Turns a folder into one bundle in memory, then describes it for the manifest. PackBundleFolder
 * lists and sorts the files, KindOf picks a kind from the extension, Payload checks and encodes
 * the content, and the finished bundle is read back for its checksum. Problems in the input
 * surface as BundlePackerError, which RunBundlePacker turns into a message and an exit status.
 * Nothing is written to disk until the whole bundle has been built.
 */
#include "tools/bundles/bundle_packer.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <ostream>
#include <utility>

#include "engine/resources/asset_bundle_format.h"
#include "platform/fs/durable_file.h"
#include "platform/fs/read_file.h"
#include "platform/json/bounded_json.h"

namespace cairn::tools {
namespace {

namespace fs = std::filesystem;
using engine::AssetBundleEntry;
using Kind = engine::AssetBundleEntryKind;

constexpr std::size_t kMaxDescriptionBytes = 64 * 1024;
constexpr std::string_view kUsage = "usage: cairn-pack-bundle FOLDER NAME VERSION OUTPUT_FOLDER\n";

// Tests each part of the path, so "a/.cache/b.txt" is hidden by its folder. The path must be
// relative to the packed folder, or a dot folder above it would hide everything.
bool Hidden(const fs::path& relative) {
  return std::any_of(relative.begin(), relative.end(), [](const fs::path& part) {
    const std::string name = part.string();
    return !name.empty() && name.front() == '.';
  });
}

std::uint32_t Side(const nlohmann::json& description, std::string_view member, const std::string& file) {
  const auto* value = MemberIgnoringCase(description, member);
  // JSON numbers such as 64.0 and -1 are not unsigned integers and fail here. The range is tested
  // on 64 bits, before the cast below could wrap a large value: 4294967297 would become 1.
  if (value == nullptr || !value->is_number_unsigned() || value->get<std::uint64_t>() > engine::kMaxPictureSide ||
      value->get<std::uint64_t>() == 0)
    throw BundlePackerError(file + ": \"" + std::string(member) + "\" must be a whole number from 1 to 16384");
  return static_cast<std::uint32_t>(value->get<std::uint64_t>());
}

std::string Payload(Kind kind, const std::string& content, const std::string& file) {
  // Neither kind is parsed; the file's bytes are the payload.
  if (kind == Kind::Text || kind == Kind::AnimatorController) return content;
  if (kind == Kind::Scene) return {};
  nlohmann::json description;
  try {
    // The deepest description is a sheet: an object holding an array of names.
    description = ParseBoundedJson(content, kMaxDescriptionBytes, 4);
  } catch (const BoundedJsonError& e) {
    throw BundlePackerError(file + ": " + e.what());
  }
  if (!description.is_object()) throw BundlePackerError(file + ": the description must be an object");
  // Side and the checks below throw BundlePackerError, which already names the file and passes the
  // handler by; only the format's own AssetBundleError gets the file name put in front there.
  try {
    switch (kind) {
      case Kind::Picture:
        return engine::EncodePicture({Side(description, "width", file), Side(description, "height", file)});
      case Kind::SpriteSheet: {
        engine::SpriteSheetPayload sheet{Side(description, "spriteWidth", file), Side(description, "spriteHeight", file), {}};
        const auto* sprites = MemberIgnoringCase(description, "sprites");
        if (sprites == nullptr || !sprites->is_array()) throw BundlePackerError(file + ": \"sprites\" must be an array of names");
        for (const auto& sprite : *sprites) {
          if (!sprite.is_string()) throw BundlePackerError(file + ": \"sprites\" must be an array of names");
          sheet.Sprites.push_back(sprite.get<std::string>());
        }
        std::string payload = engine::EncodeSpriteSheet(sheet);
        engine::DecodeSpriteSheet(payload);  // the reader's bounds, checked here rather than in the game
        return payload;
      }
      case Kind::AudioClip: {
        const auto* length = MemberIgnoringCase(description, "length");
        if (length == nullptr || !length->is_number()) throw BundlePackerError(file + ": \"length\" must be a number of seconds");
        std::string payload = engine::EncodeAudioClip(length->get<float>());
        engine::DecodeAudioClip(payload);
        return payload;
      }
      // The other kinds have returned above.
      default:
        break;
    }
  } catch (const engine::AssetBundleError& e) {
    throw BundlePackerError(file + ": " + e.what());
  }
  return content;
}

// The match is exact and case counts: "hero.picture" is a picture, "hero.PICTURE" a text document.
Kind KindOf(const fs::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".picture") return Kind::Picture;
  if (extension == ".sheet") return Kind::SpriteSheet;
  if (extension == ".clip") return Kind::AudioClip;
  if (extension == ".controller") return Kind::AnimatorController;
  if (extension == ".scene") return Kind::Scene;
  return Kind::Text;
}

}  // namespace

PackedBundle PackBundleFolder(const fs::path& folder, std::string_view bundleName, std::int32_t version) {
  if (!IsPlainBundleName(bundleName))
    throw BundlePackerError("the bundle's name \"" + std::string(bundleName) + "\" is no plain file name");
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw BundlePackerError(folder.string() + " is no folder");
  std::vector<fs::path> files;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    if (item.is_regular_file() && !Hidden(item.path().lexically_relative(folder))) files.push_back(item.path());
  }
  // The iterator's order is unspecified; sorting gives the same files the same entry order on each
  // run.
  std::sort(files.begin(), files.end());

  std::vector<AssetBundleEntry> entries;
  BundleInfo info;
  for (const fs::path& file : files) {
    FileRead read = ReadRegularFile(file, engine::kMaxAssetBundleBytes);
    if (!read.Content) throw BundlePackerError(file.string() + " cannot be read: " + read.Problem);
    const Kind kind = KindOf(file);
    AssetBundleEntry entry;
    entry.Kind = kind;
    // For icons/hero.picture in the folder the path is "icons/hero.picture", with forward slashes
    // on every platform, and the name is "hero". Only the last extension goes: "a.b.txt" is named
    // "a.b".
    entry.Path = file.lexically_relative(folder).generic_string();
    entry.Name = file.stem().string();
    entry.Payload = Payload(kind, *read.Content, file.string());
    // Taken before the entry is moved from, so AssetsInfo lists the paths in the order of the
    // entries.
    info.AssetsInfo.push_back(entry.Path);
    entries.push_back(std::move(entry));
  }
  PackedBundle packed;
  try {
    packed.Bytes = engine::WriteAssetBundle(bundleName, entries);
  } catch (const engine::AssetBundleError& e) {
    throw BundlePackerError("the folder " + folder.string() + " makes no bundle: " + e.what());
  }
  // The checksum comes from the finished bytes, so the manifest states what the bundle itself
  // carries.
  const auto index = engine::ReadAssetBundleIndex(packed.Bytes);
  info.BundleName = std::string(bundleName);
  info.Version = version;
  info.Crc = index.Crc;
  info.Size = static_cast<std::int64_t>(packed.Bytes.size());
  packed.Info = std::move(info);
  return packed;
}

// ordered_json keeps the members in the order they are set; plain json would sort them by name.
std::string WriteManifestEntry(const BundleInfo& info) {
  nlohmann::ordered_json entry;
  entry["BundleName"] = info.BundleName;
  entry["Version"] = info.Version;
  entry["Crc"] = info.Crc;
  entry["Size"] = info.Size;
  entry["AssetsInfo"] = info.AssetsInfo;
  return entry.dump();
}

int RunBundlePacker(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() != 4) {
    err << kUsage;
    return 2;
  }
  std::int32_t version = 0;
  const std::string& text = arguments[2];
  // from_chars stops at the first character it cannot use, so "12x" parses as 12 with end at the
  // x, and the second test refuses it. An empty text or a number outside 32 bits comes back as an
  // error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
  if (error != std::errc() || end != text.data() + text.size()) {
    err << "the version \"" << text << "\" is no whole number\n" << kUsage;
    return 2;
  }
  try {
    const PackedBundle packed = PackBundleFolder(arguments[0], arguments[1], version);
    // The name goes into a path only after PackBundleFolder has accepted it as a plain file name.
    const fs::path output = fs::path(arguments[3]) / (arguments[1] + "." + text + ".bundle");
    fs::create_directories(output.parent_path());
    WriteFileAtomically(output, packed.Bytes);
    // Printed last, so an entry on the output means that the write did not fail.
    out << WriteManifestEntry(packed.Info) << "\n";
    return 0;
  } catch (const std::exception& e) {
    err << "cairn-pack-bundle: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace cairn::tools
