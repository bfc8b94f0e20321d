// Asset bundles: the archive written and read back, the file opened with its CRC checked, assets
// of every kind loaded by bare name or path (at once and at the end of the frame), scene bundles,
// closing with and without the loaded assets, and the archives that must be refused.

#include "engine/resources/asset_bundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator_controller_asset.h"
#include "engine/audio/audio_mixer.h"
#include "platform/compression/crc32.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/temp_folder.h"

namespace cairn::engine::test {
namespace {

namespace fs = std::filesystem;
using Kind = AssetBundleEntryKind;

// The smallest controller these tests need: one clip, and one layer whose only state is also its
// default. The names have to agree with each other, and "Survivor" is what the loaded controller
// reports as its name.
constexpr std::string_view kController =
    R"({"name": "Survivor", "clips": [{"name": "Idle", "length": 1}],
        "layers": [{"name": "Base", "machine": {"defaultState": "Idle", "states": [{"name": "Idle", "clip": "Idle"}]}}]})";

// Each entry gives its kind, bare name, path and payload. Scenes are left out because a bundle
// cannot hold both scenes and assets; they have a test of their own.
std::vector<AssetBundleEntry> EveryKind() {
  return {
      {Kind::Text, "intro", "Texts/intro.txt", "Once upon an island"},
      {Kind::Picture, "wood_icon", "Atlasses/wood_icon.picture", EncodePicture({32, 48})},
      {Kind::SpriteSheet, "minimap", "Atlasses/minimap.sheet", EncodeSpriteSheet({16, 16, {"marker_boss", "marker_home"}})},
      {Kind::AudioClip, "splash", "Sounds/splash.clip", EncodeAudioClip(1.5f)},
      {Kind::AnimatorController, "Survivor", "Rigs/Survivor.controller", std::string(kController)},
  };
}

// The trailer recomputed, so a test can damage the structure without the CRC giving it away.
std::string Resealed(std::string bytes) {
  // Drops the old four-byte trailer and appends the CRC of what remains, lowest byte first:
  // 0x11223344 is written as 44 33 22 11. The input must have at least four bytes, because the
  // size is unsigned and would wrap below that.
  bytes.resize(bytes.size() - 4);
  const std::uint32_t crc = crc32::Of(bytes);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFFu));
  return bytes;
}

// The CRC of everything before the trailer. For a well-formed bundle this is also the value its
// trailer holds, and the one LoadFromFile expects to be given.
std::uint32_t TrailerOf(const std::string& bytes) { return crc32::Of(bytes.substr(0, bytes.size() - 4)); }

class AssetBundleTest : public EngineTest {
 protected:
  // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
  // before the path is returned. Binary mode keeps them unchanged on every platform. Writing to
  // the same file name replaces what was there.
  fs::path Put(const std::string& bytes, const std::string& file = "items.bundle") {
    const fs::path path = engine.dataFolder / file;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::shared_ptr<AssetBundle> Open(const std::string& bytes) {
    return AssetBundle::LoadFromFile(world, Put(bytes), TrailerOf(bytes));
  }
};

TEST_F(AssetBundleTest, EveryKindLoadsByBareNameOrPathAndTheSameObjectComesBack) {
  const auto bundle = Open(WriteAssetBundle("items", EveryKind()));
  EXPECT_EQ(bundle->Name(), "items");
  EXPECT_FALSE(bundle->IsStreamedSceneAssetBundle());
  EXPECT_EQ(bundle->GetAllAssetNames().size(), 5u);

  const auto intro = bundle->LoadAsset<TextAsset>("intro");
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->Text(), "Once upon an island");
  // The path leads to the very object the bare name gave, not to an equal one: the pointers are
  // compared.
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Texts/intro.txt"), intro);

  const auto icon = bundle->LoadAsset<Sprite>("wood_icon");
  ASSERT_NE(icon, nullptr);
  // One picture entry can be asked for as a sprite or as a texture, and the sprite uses that same
  // texture object.
  EXPECT_EQ(icon->Texture(), bundle->LoadAsset<Texture2D>("wood_icon"));
  EXPECT_EQ(icon->Texture()->Width(), 32);
  EXPECT_EQ(icon->Texture()->Height(), 48);

  const auto sheet = bundle->LoadAsset<Texture2D>("minimap");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->Width(), 32) << "two sprites of 16 side by side";
  // Asked for as a sprite, a sheet gives the first of its sprites; asked for as a texture, it
  // gives the whole strip, 2 x 16 = 32 pixels wide.
  EXPECT_EQ(bundle->LoadAsset<Sprite>("minimap")->Name(), "marker_boss");

  const auto splash = bundle->LoadAsset<AudioClip>("splash");
  ASSERT_NE(splash, nullptr);
  EXPECT_FLOAT_EQ(splash->Length(), 1.5f);

  const auto rig = bundle->LoadAsset<AnimatorControllerAsset>("Survivor");
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->Controller()->Name(), "Survivor");

  EXPECT_EQ(bundle->LoadAsset<AudioClip>("intro"), nullptr) << "a text is no clip";
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("outro"), nullptr);
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Texts/intro"), nullptr) << "a path is whole, with its extension";
}

TEST_F(AssetBundleTest, OpeningAndLoadingAsynchronouslyFinishAtTheEndOfTheFrame) {
  const std::string bytes = WriteAssetBundle("items", EveryKind());
  // Nothing is ready until the frame has run, so the result may be taken only after the Step.
  auto opening = AssetBundle::LoadFromFileAsync(world, Put(bytes), TrailerOf(bytes));
  EXPECT_FALSE(opening.IsCompleted());
  Step();
  ASSERT_TRUE(opening.IsCompletedSuccessfully());
  const auto bundle = opening.Result();

  // The request names no type; the type is chosen when the asset is taken from it. Until the
  // request is done GetAsset gives null.
  const auto request = bundle->LoadAssetAsync("splash");
  EXPECT_EQ(request->Progress(), 0.0f);
  EXPECT_EQ(request->GetAsset<AudioClip>(), nullptr);
  Step();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Progress(), 1.0f);
  EXPECT_TRUE(request->Completed().IsCompletedSuccessfully());
  // Loading later and loading at once end in the same object.
  EXPECT_EQ(request->GetAsset<AudioClip>(), bundle->LoadAsset<AudioClip>("splash"));
}

TEST_F(AssetBundleTest, UnloadClosesTheBundleDestroyingItsAssetsOrLeavingThemAlive) {
  const std::string bytes = WriteAssetBundle("items", EveryKind());
  const fs::path path = Put(bytes);
  // Both ways close the bundle and take it off the world's list. They differ only in the assets
  // already loaded: true destroys them, false leaves them usable by whoever holds them.
  for (const bool unloadAll : {true, false}) {
    const auto bundle = AssetBundle::LoadFromFile(world, path, TrailerOf(bytes));
    EXPECT_EQ(AssetBundles::Of(world).Find("items"), bundle);
    const auto intro = bundle->LoadAsset<TextAsset>("intro");
    bundle->Unload(unloadAll);
    EXPECT_FALSE(bundle->IsOpen());
    EXPECT_EQ(AssetBundles::Of(world).Find("items"), nullptr);
    EXPECT_EQ(intro->IsDestroyed(), unloadAll);
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("intro"), nullptr) << "a closed bundle loads nothing";

    const auto again = AssetBundle::LoadFromFile(world, path, TrailerOf(bytes));
    const auto fresh = again->LoadAsset<TextAsset>("intro");
    EXPECT_NE(fresh, intro) << "a bundle opened again makes its assets anew";
    EXPECT_FALSE(fresh->IsDestroyed());
    // Closes the bundle opened again as well, so that the next round can open the file: a second
    // bundle of the same name would be refused while this one is open.
    AssetBundles::Of(world).UnloadAllAssetBundles(true);
    EXPECT_TRUE(fresh->IsDestroyed());
  }
}

TEST_F(AssetBundleTest, ASceneBundleNamesRegisteredScenesAndHoldsNoAssets) {
  // The bundle carries only the scene's name and path, with an empty payload; what builds the
  // scene is registered with the world, and has to be there before the bundle is opened.
  world.RegisterScene("Island_2", [](World& w) { w.CreateObject("Shore"); });
  const std::string bytes =
      WriteAssetBundle("scenes", {{Kind::Scene, "Island_2", "Scenes/Island_2.scene", ""}});
  const auto bundle = Open(bytes);
  EXPECT_TRUE(bundle->IsStreamedSceneAssetBundle());
  EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"Scenes/Island_2.scene"});
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Island_2"), nullptr);
  bundle->Unload(false);

  // Writing this bundle succeeds, since the writer has no world to ask. Opening it is what fails,
  // because this world has no builder for the scene.
  const std::string unknown = WriteAssetBundle("lost", {{Kind::Scene, "Atlantis", "Scenes/Atlantis.scene", ""}});
  try {
    Open(unknown);
    FAIL() << "a scene without a builder";
  } catch (const AssetBundleError& e) {
    EXPECT_NE(std::string(e.what()).find("the scene \"Atlantis\", which has no builder"), std::string::npos) << e.what();
  }
  // Mixing scenes and assets is refused already when writing, so no such archive is made.
  EXPECT_THROW(WriteAssetBundle("mixed", {{Kind::Scene, "Island_2", "a.scene", ""}, {Kind::Text, "b", "b.txt", "b"}}),
               AssetBundleError);
}

TEST_F(AssetBundleTest, AnEntryThatCannotBeMadeIsLoggedAndLoadsNothing) {
  auto entries = EveryKind();
  // JSON that breaks off after the first key, followed by a picture 100000 pixels wide, far above
  // the limit of 16384. The bundle still opens with both in it.
  entries.push_back({Kind::AnimatorController, "Broken", "Rigs/Broken.controller", "{\"name\": "});
  entries.push_back({Kind::Picture, "Huge", "Atlasses/Huge.picture", EncodePicture({100000, 1})});
  const auto bundle = Open(WriteAssetBundle("items", entries));
  EXPECT_EQ(bundle->LoadAsset<AnimatorControllerAsset>("Broken"), nullptr);
  EXPECT_EQ(bundle->LoadAsset<Texture2D>("Huge"), nullptr);
  // Each failed load returns null and logs one error instead of throwing, and the errors come in
  // the order of the loads.
  const auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[0].starts_with("The animator controller \"Broken\" of the asset bundle \"items\" cannot be loaded"))
      << errors[0];
  EXPECT_NE(errors[1].find("not between 1 and 16384 pixels a side"), std::string::npos) << errors[1];
}

TEST_F(AssetBundleTest, AWrongChecksumIsRefusedWithBothValues) {
  const std::string bytes = WriteAssetBundle("items", EveryKind());
  const std::uint32_t crc = TrailerOf(bytes);
  try {
    // The file itself is intact and only the expected value is off by one, so the error must
    // report both numbers.
    AssetBundle::LoadFromFile(world, Put(bytes), crc + 1);
    FAIL() << "opened with the wrong CRC";
  } catch (const AssetBundleCrcError& e) {
    EXPECT_EQ(e.Expected(), crc + 1);
    EXPECT_EQ(e.Actual(), crc);
    EXPECT_NE(std::string(e.what()).find("its CRC is " + std::to_string(crc)), std::string::npos) << e.what();
  }
  // A refused bundle leaves nothing on the list, so its name is free for the next open.
  EXPECT_EQ(AssetBundles::Of(world).Find("items"), nullptr);
  EXPECT_NE(AssetBundle::LoadFromFile(world, Put(bytes), std::nullopt), nullptr) << "without a CRC nothing is compared";
}

TEST_F(AssetBundleTest, MalformedArchivesAreRefusedWithWhatIsWrong) {
  const std::string good = WriteAssetBundle("items", {{Kind::Text, "intro", "intro.txt", "hello"}});
  // Offsets in the good archive: magic 0-7, version 8-11, name length 12-13, "items" 14-18,
  // count 19-22, then the first record: kind 23, name length 24-25, "intro" 26-30, path
  // length 31-32, "intro.txt" 33-41, offset 42-49, length 50-57; the payload at 58.
  auto patched = [&](std::size_t at, std::string bytes) {
    // Overwrites as many bytes as it is given, so the fields behind keep their offsets. The new
    // CRC lets the reader get past the checksum to the damaged field, where otherwise each case
    // would end as "it is damaged".
    std::string out = good;
    out.replace(at, bytes.size(), bytes);
    return Resealed(out);
  };
  // Error is only a part of the message, enough to tell one reason for refusal from another.
  struct Case {
    std::string Label;
    std::string Bytes;
    std::string Error;
  };
  // Strings with zero bytes are given their length, or they would end at the first zero. Numbers
  // are stored lowest byte first: 00 10 00 00 is 4096 entries, within the limit but more than the
  // bytes can hold. Byte 60 is in the payload and is not resealed, so its CRC fails. "1234" only
  // fills the place of the trailer that Resealed drops, which leaves 30 bytes ending inside
  // "intro". The largest offset plus the length 5 wraps round to 4, so a plain check of the sum
  // against the size would let it pass.
  const std::vector<Case> cases = {
      {"empty", "", "it is no asset bundle"},
      {"another format", Resealed("PK\3\4 and some more bytes"), "it is no asset bundle"},
      {"a damaged byte", [&] { std::string b = good; b[60] ^= 1; return b; }(), "it is damaged"},
      {"cut short", Resealed(good.substr(0, 30) + "1234"), "is cut short"},
      {"a later format", patched(8, std::string("\2\0\0\0", 4)), "format version 2"},
      {"too many entries", patched(19, std::string("\xff\xff\xff\x7f", 4)), "more than 65536"},
      {"more entries than bytes", patched(19, std::string("\x00\x10\0\0", 4)), "index is cut short"},
      {"an unknown kind", patched(23, std::string("\x09", 1)), "unknown kind 9"},
      {"an empty name", patched(24, std::string("\0\0", 2)), "is empty"},
      {"a payload past the end", patched(50, std::string("\xff\0\0\0\0\0\0\0", 8)), "lies outside the bundle"},
      {"a payload over the index", patched(42, std::string("\x10\0\0\0\0\0\0\0", 8)), "lies outside the bundle"},
      {"an offset that wraps", patched(42, std::string("\xff\xff\xff\xff\xff\xff\xff\xff", 8)), "lies outside"},
  };
  for (const Case& c : cases) {
    try {
      // Reads the index straight from the bytes, with no file, world or expected CRC involved.
      ReadAssetBundleIndex(c.Bytes);
      // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << c.Label << ": read";
    } catch (const AssetBundleError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << c.Label << ": " << e.what();
    }
  }
  // Different paths do not help: the bare name alone must find one entry, so it has to be unique
  // in the bundle.
  EXPECT_THROW(WriteAssetBundle("items", {{Kind::Text, "a", "x/a.txt", ""}, {Kind::Text, "a", "y/a.txt", ""}}),
               AssetBundleError)
      << "two entries of one bare name";
}

TEST_F(AssetBundleTest, AMissingFileOrASecondOpenOfOneBundleIsRefused) {
  EXPECT_THROW(AssetBundle::LoadFromFile(world, engine.dataFolder / "none.bundle", std::nullopt), AssetBundleError);
  const std::string bytes = WriteAssetBundle("items", EveryKind());
  // Held to the end of the test, so that the bundle is still open when the second one is tried.
  const auto first = Open(bytes);
  try {
    // The same bytes under another file name: what clashes is the name written in the bundle, not
    // the path.
    AssetBundle::LoadFromFile(world, Put(bytes, "copy.bundle"), TrailerOf(bytes));
    FAIL() << "two open bundles of one name";
  } catch (const AssetBundleError& e) {
    EXPECT_NE(std::string(e.what()).find("the bundle \"items\" is already open"), std::string::npos) << e.what();
  }
  // The refused open has neither added an entry nor closed the first bundle.
  EXPECT_EQ(AssetBundles::Of(world).GetAllLoadedAssetBundles().size(), 1u);
}

}  // namespace
}  // namespace cairn::engine::test
