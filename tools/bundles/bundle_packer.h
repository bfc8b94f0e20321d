#pragma once
// The bundle packer: builds an asset bundle (engine/resources/asset_bundle_format.h) from a
// folder and gives the manifest entry that names it. Every file below the folder is one entry,
// hidden files and folders left out, in path order; its path is the file's path in the folder
// and its bare name the file name without extension. The extension says the kind:
//
//   .picture     a placeholder picture: {"width": 64, "height": 64}
//   .sheet       a sprite sheet: {"spriteWidth": 32, "spriteHeight": 32, "sprites": ["a", "b"]}
//   .clip        an audio clip: {"length": 1.5} (seconds)
//   .controller  an animator controller's JSON document, kept as it is
//   .scene       a scene of the world's, by its bare name (the file's content is not read)
//   other        a text document of the file's bytes
//
// The command (app/cairn_pack_bundle_main.cpp):
//
//   cairn-pack-bundle FOLDER NAME VERSION OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/NAME.VERSION.bundle, the file's name on the content network, and prints
// the manifest entry: {"BundleName": NAME, "Version": VERSION, "Crc": ..., "Size": ...,
// "AssetsInfo": [paths]}.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "client/resources/bundles_manifest.h"

namespace cairn::tools {

class BundlePackerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PackedBundle {
  std::string Bytes;  // the bundle file
  BundleInfo Info;    // its manifest entry
};

// Throws BundlePackerError naming the file at fault (an unreadable file or description, two
// files of one bare name, scenes beside assets, a name that cannot name a bundle's files).
PackedBundle PackBundleFolder(const std::filesystem::path& folder, std::string_view bundleName, std::int32_t version);

// The manifest entry as a JSON object.
std::string WriteManifestEntry(const BundleInfo& info);

// The command; returns its exit status (0, or 2 for wrong arguments, 1 for a failure).
int RunBundlePacker(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace cairn::tools
