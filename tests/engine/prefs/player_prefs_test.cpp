// Player preferences: typed values with defaults, deletion, and the file behind them: what a
// save writes is what the next start reads, nothing unsaved is written, and a file that cannot
// be read is kept aside and never written over.

#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/engine_log.h"
#include "engine/prefs/prefs_document.h"
#include "platform/fs/durable_file.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace cairn::engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as stored, line ends included, so tests can compare the result
// exactly with what was written. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Any earlier content is replaced. The stream is a temporary that closes at the end of the
// statement, so the bytes are in the file before a PlayerPrefs opens it.
void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Directory iteration has no fixed order, so the names are sorted before they are compared with a
// list. Only file names are returned, which keeps the temporary folder's own path out of the
// expectations.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

class PlayerPrefsTest : public ::testing::Test {
 protected:
  fs::path File() const { return folder / "playerprefs.json"; }
  // Hands out the error lines logged since the last call. The loop over damaged files relies on
  // this: its cases share one log, and each expects exactly one line.
  std::vector<std::string> Errors() { return test::TakeErrorLines(log); }

  CapturingEngineLog log;
  cairn::test::TempFolder folder{"prefs"};
};

TEST_F(PlayerPrefsTest, EachKeyHoldsOneTypedValueAndOtherTypesReadAsTheDefault) {
  PlayerPrefs prefs(log);
  prefs.SetInt("TutorialCompleted", 1);
  prefs.SetFloat("SoundLevel", 0.25f);
  prefs.SetString("PlayerNickName", "Ash");
  struct Case {
    std::string key;
    std::int32_t asInt;
    float asFloat;
    std::string asString;
  };
  // Each row reads one key as all three types, and only the type it was stored with gives the
  // value back. The defaults differ from every stored value, so a conversion would show:
  // SoundLevel holds 0.25 and must read as the int -1, not as a truncated 0.
  for (const Case& c : std::vector<Case>{{"TutorialCompleted", 1, -1.0f, "none"},
                                         {"SoundLevel", -1, 0.25f, "none"},
                                         {"PlayerNickName", -1, -1.0f, "Ash"},
                                         {"Missing", -1, -1.0f, "none"}}) {
    EXPECT_EQ(prefs.GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(prefs.GetFloat(c.key, -1.0f), c.asFloat) << c.key;
    EXPECT_EQ(prefs.GetString(c.key, "none"), c.asString) << c.key;
    EXPECT_EQ(prefs.HasKey(c.key), c.key != "Missing") << c.key;
  }
  EXPECT_EQ(prefs.GetInt("Missing"), 0);
  EXPECT_EQ(prefs.GetString("Missing"), "");

  prefs.SetString("SoundLevel", "loud");  // a new value may change the key's type
  EXPECT_EQ(prefs.GetFloat("SoundLevel", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetString("SoundLevel"), "loud");

  prefs.DeleteKey("SoundLevel");
  // Deleting a key that was never set does nothing and throws nothing.
  prefs.DeleteKey("NeverThere");
  EXPECT_FALSE(prefs.HasKey("SoundLevel"));
  EXPECT_TRUE(prefs.HasKey("PlayerNickName"));
  prefs.DeleteAll();
  EXPECT_TRUE(prefs.Values().empty());
}

TEST_F(PlayerPrefsTest, KeysAndTextsMustBeWellFormedText) {
  PlayerPrefs prefs(log);
  // In UTF-8 the byte C3 opens a two-byte sequence that is cut off here, and FF, used below, can
  // occur nowhere.
  EXPECT_THROW(prefs.SetInt("bad\xC3", 1), std::invalid_argument);
  EXPECT_THROW(prefs.SetString("name", "bad\xFF"), std::invalid_argument);
  // A refused call must leave no entry behind, for the bad key or for the good key with a bad
  // text.
  EXPECT_TRUE(prefs.Values().empty());
  prefs.SetString("имя", "Ёж 🦔");
  EXPECT_EQ(prefs.GetString("имя"), "Ёж 🦔");
}

TEST_F(PlayerPrefsTest, InMemoryPreferencesSaveNowhere) {
  PlayerPrefs prefs(log);
  prefs.SetInt("a", 1);
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  // Without a path a save has nothing to write, yet it counts as successful and clears the unsaved
  // mark, so callers need no special case for preferences held in memory.
  EXPECT_TRUE(prefs.Save());
  EXPECT_FALSE(prefs.HasUnsavedChanges());
  EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

TEST_F(PlayerPrefsTest, WhatASaveWritesIsWhatTheNextStartReads) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  {
    PlayerPrefs prefs(log, File());
    EXPECT_FALSE(fs::exists(File())) << "nothing is written before a save";
    prefs.SetInt("min", std::numeric_limits<std::int32_t>::min());
    prefs.SetInt("max", std::numeric_limits<std::int32_t>::max());
    prefs.SetFloat("tenth", 0.1f);
    // The smallest positive float is lost if the text form has too few digits or the reader rounds
    // it to zero.
    prefs.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    prefs.SetFloat("inf", -std::numeric_limits<float>::infinity());
    prefs.SetFloat("nan", nan);
    prefs.SetString("text", "line\nbreak \"quoted\" \\ ✓");
    prefs.SetString("empty", "");
    ASSERT_TRUE(prefs.Save());
    // Set after the save and still pending when the scope ends, so the check on this key below
    // also shows that destroying the object writes nothing.
    prefs.SetInt("unsaved", 7);
  }
  PlayerPrefs again(log, File());
  EXPECT_EQ(again.GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(again.GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(again.GetFloat("tenth"), 0.1f);
  EXPECT_EQ(again.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(again.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  // NaN is unequal to itself, so an equality check would fail even after a correct round trip.
  EXPECT_TRUE(std::isnan(again.GetFloat("nan")));
  EXPECT_EQ(again.GetString("text"), "line\nbreak \"quoted\" \\ ✓");
  EXPECT_TRUE(again.HasKey("empty"));
  EXPECT_FALSE(again.HasKey("unsaved")) << "changes after the last save are not written";
  EXPECT_FALSE(again.HasUnsavedChanges());
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<fs::path>{"playerprefs.json"}) << "no temporary file is left";
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(PlayerPrefsTest, ASaveWritesOnlyWhenSomethingChanged) {
  PlayerPrefs prefs(log, File());
  // With nothing to save the call still reports success, but creates no file.
  EXPECT_TRUE(prefs.SaveIfChanged());
  EXPECT_FALSE(fs::exists(File()));
  prefs.SetInt("a", 1);
  EXPECT_TRUE(prefs.SaveIfChanged());
  ASSERT_TRUE(fs::exists(File()));
  // Changes are judged by value: setting 1 over a saved 1 leaves nothing to save.
  prefs.SetInt("a", 1);  // the same value again
  EXPECT_FALSE(prefs.HasUnsavedChanges());
  prefs.DeleteAll();
  EXPECT_TRUE(prefs.SaveIfChanged());
  EXPECT_TRUE(PlayerPrefs(log, File()).Values().empty()) << "deleting everything is saved too";
}

// Whatever lies where the preferences should be and is not a preferences file is moved aside
// whole, reported, and the game starts with none; the next save writes a fresh file beside it.
TEST_F(PlayerPrefsTest, AnUnreadableFileIsKeptAsideAndNeverWrittenOver) {
  // The reason is a fragment to be found in the logged error, not the whole line.
  struct Case {
    std::string name;
    std::string content;
    std::string reason;
  };
  const std::vector<Case> cases{
      {"garbage", "\x01\x02 not json", "it is not JSON"},
      {"empty", "", "it is not JSON"},
      {"a list", "[1, 2]", "it is not a JSON object"},
      {"another format", R"({"format": "something else", "version": 1, "values": {}})", "does not name its format"},
      {"a later version", R"({"format": "cairn player preferences", "version": 2, "values": {}})", "version 2"},
      {"a bad value", R"({"format": "cairn player preferences", "version": 1, "values": {"a": {"int": 1.5}}})",
       "the int of \"a\" is not an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder per case keeps one case's aside file and fresh file out of the way of the next.
    cairn::test::TempFolder each("prefs-bad");
    const fs::path file = each / "playerprefs.json";
    WriteFile(file, c.content);
    PlayerPrefs prefs(log, file);
    EXPECT_TRUE(prefs.Values().empty());
    ASSERT_TRUE(prefs.KeptAside());
    EXPECT_EQ(ReadFile(*prefs.KeptAside()), c.content) << "kept byte for byte";
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(prefs.KeptAside()->string()), std::string::npos) << errors[0];

    prefs.SetInt("fresh", 1);
    ASSERT_TRUE(prefs.Save());
    // A second object reads the file at the original path, which shows that the save went there.
    // The check below shows that it left the aside copy alone.
    EXPECT_EQ(PlayerPrefs(log, file).GetInt("fresh"), 1);
    EXPECT_EQ(ReadFile(*prefs.KeptAside()), c.content);
  }
}

// When the unreadable file cannot even be moved aside (here its aside name would be too long
// for the file system), it stays the only copy: the preferences live in memory, unsaved.
TEST_F(PlayerPrefsTest, AnUnreadableFileThatCannotBeMovedIsNeverReplaced) {
  // Common file systems allow 255 bytes in a name. With 240 the file itself can be created, but an
  // aside name that adds more than 15 cannot.
  const fs::path file = folder / std::string(240, 'p');
  WriteFile(file, "damaged");
  PlayerPrefs prefs(log, file);
  EXPECT_FALSE(prefs.KeptAside());
  prefs.SetInt("a", 1);
  EXPECT_EQ(prefs.GetInt("a"), 1);
  // The save must fail rather than replace the damaged file, and the change stays marked as
  // unsaved because it exists only in memory.
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  EXPECT_EQ(ReadFile(file), "damaged");
  const std::vector<std::string> errors = Errors();
  // One error comes from loading, when the move fails, and the second from the refused save, in
  // that order.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("cannot be moved aside"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("not saved"), std::string::npos) << errors[1];
}

// A full disk: the save fails, says so, leaves the last good file, and a later save retries.
TEST_F(PlayerPrefsTest, AFailedSaveKeepsTheLastGoodFileAndTheValues) {
  PlayerPrefs prefs(log, File());
  prefs.SetString("kept", "first");
  ASSERT_TRUE(prefs.Save());
  const std::string good = ReadFile(File());
  prefs.SetString("big", std::string(4096, 'x'));
  {
    // The limit leaves room for the first document and 16 bytes more, far too little for the 4096
    // characters just added. It ends with this scope, which is what lets the later save succeed.
    const cairn::test::FileSizeLimit limit(good.size() + 16);
    EXPECT_FALSE(prefs.Save());
  }
  EXPECT_EQ(ReadFile(File()), good);
  // The mark must survive a failed save, or SaveIfChanged would take the values for written and
  // never retry.
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("keeps what the last save wrote"), std::string::npos) << errors[0];
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(PlayerPrefs(log, File()).GetString("big").size(), 4096u);
}

}  // namespace
}  // namespace cairn::engine
