// The bundle packer: a folder becomes a bundle whose entry in the manifest it prints, and the
// folders it cannot pack are refused naming the file at fault.

#include "tools/bundles/bundle_packer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/asset_bundle_format.h"
#include "platform/fs/read_file.h"
#include "tests/support/temp_folder.h"

namespace cairn::tools {
namespace {

namespace fs = std::filesystem;

// Keys are paths relative to the folder and may name subfolders, which are created first. Binary
// mode keeps the content byte for byte on any platform.
void Write(const test::TempFolder& folder, const std::map<std::string, std::string>& files) {
  for (const auto& [path, content] : files) {
    fs::create_directories((folder / path).parent_path());
    std::ofstream(folder / path, std::ios::binary) << content;
  }
}

TEST(BundlePackerTest, TheCommandWritesTheBundleAndPrintsItsManifestEntry) {
  test::TempFolder source("packer-source");
  test::TempFolder output("packer-output");
  // One file of each kind the packer reads, spread over folders and the root, plus a hidden folder
  // and a hidden file that must not appear in the bundle.
  Write(source, {{"Objects/palm.picture", R"({"width": 64, "height": 128})"},
                 {"Objects/rock.sheet", R"({"spriteWidth": 32, "spriteHeight": 16, "sprites": ["rock_a", "rock_b"]})"},
                 {"Sounds/waves.clip", R"({"length": 4.5})"},
                 {"Rigs/Crab.controller", R"({"name": "Crab"})"},
                 {"intro.txt", "The tide brought you here."},
                 {".hidden/notes.txt", "left out"},
                 {".DS_Store", "left out"}});
  std::ostringstream out, err;
  // The arguments are the source folder, the bundle's name, its version and the output folder.
  // Name and version together make the file name, here island_objects.3.bundle.
  ASSERT_EQ(RunBundlePacker({source.Path().string(), "island_objects", "3", output.Path().string()}, out, err), 0)
      << err.str();
  const fs::path file = output / "island_objects.3.bundle";
  const std::string bytes = ReadRegularFile(file, 1 << 20).Content.value_or("");
  const auto index = engine::ReadAssetBundleIndex(bytes);
  EXPECT_EQ(index.BundleName, "island_objects");

  // The printed entry is a manifest's entry for this very file.
  const BundlesManifest manifest = ReadBundlesManifest(R"({"BundlesInfoDictionary": {"island_objects": )" + out.str() +
                                                       R"(}, "LoadOnStartBundlesList": []})");
  // The printed text is only the value of one dictionary member, so the test wraps it in a
  // manifest and takes the single bundle back out as the manifest reader understands it.
  const BundleInfo& info = manifest.BundlesInfoDictionary().at(0).second;
  // The checksum and size are taken from the written file rather than fixed numbers, which ties
  // the entry to these bytes. Asset paths keep folder and extension and are sorted by byte value,
  // so "intro.txt" follows "Sounds/waves.clip" because capitals sort before small letters.
  EXPECT_EQ(info, BundleInfo("island_objects", 3, index.Crc, static_cast<std::int64_t>(bytes.size()),
                             {"Objects/palm.picture", "Objects/rock.sheet", "Rigs/Crab.controller", "Sounds/waves.clip",
                              "intro.txt"}));
  std::vector<std::pair<std::string, engine::AssetBundleEntryKind>> kinds;
  for (const auto& entry : index.Entries) kinds.emplace_back(entry.Name, entry.Kind);
  using Kind = engine::AssetBundleEntryKind;
  // Inside the bundle an entry is named by its file name without folder and extension:
  // "Objects/palm.picture" becomes "palm". A sheet stays one entry, so rock_a and rock_b are not
  // listed. The order is that of the paths above.
  EXPECT_EQ(kinds, (std::vector<std::pair<std::string, Kind>>{{"palm", Kind::Picture},
                                                              {"rock", Kind::SpriteSheet},
                                                              {"Crab", Kind::AnimatorController},
                                                              {"waves", Kind::AudioClip},
                                                              {"intro", Kind::Text}}));
}

TEST(BundlePackerTest, WhatCannotBePackedIsRefusedNamingTheFile) {
  struct Case {
    std::map<std::string, std::string> Files;
    std::string Name;
    std::string Error;
  };
  // Each folder has one fault. In the first, a/palm.txt and b/palm.txt differ as paths but both
  // shorten to "palm"; in the last, the files are fine and the bundle's name is refused because it
  // holds a path.
  const std::vector<Case> cases = {
      {{{"a/palm.txt", "x"}, {"b/palm.txt", "y"}}, "items", "two entries are named \"palm\""},
      {{{"palm.picture", R"({"width": 0, "height": 4})"}}, "items", "palm.picture: \"width\" must be"},
      {{{"rock.sheet", R"({"spriteWidth": 4, "spriteHeight": 4, "sprites": []})"}}, "items", "rock.sheet: a sprite sheet holds"},
      {{{"waves.clip", R"({"length": -1})"}}, "items", "waves.clip: an audio clip's length"},
      {{{"waves.clip", "not json"}}, "items", "waves.clip: it is not JSON"},
      {{{"Island_2.scene", ""}, {"intro.txt", "x"}}, "items", "either scenes or assets"},
      {{{"intro.txt", "x"}}, "../items", "is no plain file name"},
  };
  for (const Case& c : cases) {
    test::TempFolder source("packer-source");
    Write(source, c.Files);
    try {
      PackBundleFolder(source.Path(), c.Name, 1);
      // Reached only when packing did not throw. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << c.Error << ": packed";
    } catch (const BundlePackerError& e) {
      // The expected text is only a part of the message, so the rest of its wording may change
      // freely.
      EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << e.what();
    }
  }
  std::ostringstream out, err;
  // Exit code 2 stands for arguments that cannot be used, by their count or by a version that is
  // no number; 1 stands for a packing that failed, here for want of the folder.
  EXPECT_EQ(RunBundlePacker({"only", "three", "arguments"}, out, err), 2);
  EXPECT_EQ(RunBundlePacker({"folder", "items", "three", "out"}, out, err), 2);
  EXPECT_EQ(RunBundlePacker({"/no/such/folder", "items", "3", "out"}, out, err), 1);
  // The stream has collected the output of all three runs, so the message is searched for, not
  // compared.
  EXPECT_NE(err.str().find("is no folder"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace cairn::tools
