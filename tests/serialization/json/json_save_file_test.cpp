/*
 * Pins the JSON save of module states: how a list is written, read back, checksummed and refused.
 * Two of the state types get a JSON format at suite start and the third only a registry entry, so
 * a known name without a format can be tested. One two-state sample is written and read in several
 * tests, and writing it again must give the same text. Text-level reads throw JsonFormatError on a
 * fault, while the file-level read logs it and returns an empty optional. The last tests cover
 * turning wrapped JSON into a save and looking types up by name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/modules/module_state.h"
#include "core/modules/state_type_registry.h"
#include "engine/engine_log.h"
#include "serialization/json/abstract_types_converter.h"
#include "serialization/json/json_save_file_utility.h"
#include "serialization/json/json_state_format.h"
#include "test_records.h"
#include "tests/support/temp_folder.h"

namespace cairn::jsontest {

// Holds a list of records, a map keyed by ids and a lone id. Cache is left out of the record list,
// so it never reaches the text: 9 in the sample reads back as the default 0.
struct StorageState final : ModuleState<StorageState> {
  List<Inner> Items;
  Dictionary<GameItemHashName, int32_t> Counts;
  GameItemHashName Selected;
  int32_t Cache = 0;  // not listed
  CAIRN_RECORD(StorageState, "CommonModules.JsonTestStorageState", Class, (0, Items), (1, Counts), (2, Selected));
};

// Adds a polymorphic member and a hook that runs after reading. AfterReadCalls is not in the text,
// so its value after a read counts the hook's runs on that one object.
struct ClockState final : ModuleState<ClockState> {
  int64_t Ticks = 0;
  Poly<Shape> Figure;
  int32_t AfterReadCalls = 0;  // not listed
  void CairnOnAfterDeserialize() { ++AfterReadCalls; }
  CAIRN_RECORD(ClockState, "SharedLogic.JsonTestClockState", Class, (0, Ticks), (1, Figure));
};

// Registered but never given a JSON format.
struct BareState final : ModuleState<BareState> {
  int32_t A = 0;
  CAIRN_RECORD(BareState, "CommonModules.JsonTestBareState", Class, (0, A));
};

}  // namespace cairn::jsontest

namespace cairn::json {
namespace {

using namespace cairn::jsontest;

class JsonSaveFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto& registry = StateTypeRegistry::Instance();
    registry.Register(InstallJsonStateFormat<StorageState>());
    registry.Register(InstallJsonStateFormat<ClockState>());
    // This entry makes the name known without a format, so reading it fails with "has no JSON
    // format installed" and not with "names no known module state type".
    registry.Register(StateTypeEntryOf<BareState>());
  }


  // Builds new objects on each call, so a test may change its list freely. The order matters:
  // storage is save[0] and clock is save[1]. The absent Note makes the writer emit a null.
  static ModuleStateList SampleStates() {
    auto storage = std::make_shared<StorageState>();
    storage->Items = {Inner{1, std::string("a")}, Inner{2, std::nullopt}};
    storage->Counts.Add(GameItemHashName(7), 3);
    storage->Selected = GameItemHashName(42);
    storage->Cache = 9;
    auto clock = std::make_shared<ClockState>();
    clock->Ticks = 1234567890123;
    Square q;
    q.Id = 4;
    q.Side = 5;
    clock->Figure = q;
    return {storage, clock};
  }

  test::TempFolder folder_{"json-save"};
  const std::filesystem::path& dir_ = folder_.Path();
};

// The text below is laid out with two blanks a level for reading; the save has one tab a level.
std::string TabIndented(std::string_view twoBlanks) {
  std::string out;
  bool lineStart = true;
  for (size_t i = 0; i < twoBlanks.size(); ++i) {
    // Near the end substr gives fewer than two characters, which cannot match. After a match
    // lineStart stays true, so the next pair of the same indentation is taken too.
    if (lineStart && twoBlanks.substr(i, 2) == "  ") {
      out += '\t';
      ++i;
      continue;
    }
    lineStart = twoBlanks[i] == '\n';
    out += twoBlanks[i];
  }
  return out;
}

TEST_F(JsonSaveFile, WritesTheIndentedListOfTypedStates) {
  const std::string text = JsonSaveFileUtility::WriteModuleStates(SampleStates());
  // The name after the comma is the module: the CommonModules types here belong to GameCode, the
  // SharedLogic one to SharedLogic. The map's key is the bare id 7, while the same kind of id as a
  // value is an object with "Value".
  const std::string expected = TabIndented(R"([
  {
    "$type": "CommonModules.JsonTestStorageState, GameCode",
    "Items": [
      {
        "A": 1,
        "Note": "a"
      },
      {
        "A": 2,
        "Note": null
      }
    ],
    "Counts": {
      "7": 3
    },
    "Selected": {
      "Value": 42
    }
  },
  {
    "$type": "SharedLogic.JsonTestClockState, SharedLogic",
    "Ticks": 1234567890123,
    "Figure": {
      "$type": "CommonModules.Square, GameCode",
      "Side": 5,
      "Id": 4
    }
  }
])");
  EXPECT_EQ(text, expected);
  EXPECT_EQ(JsonSaveFileUtility::WriteModuleStates({}), "[]");
}

TEST_F(JsonSaveFile, ReadsBackTheSameStates) {
  const std::string text = JsonSaveFileUtility::WriteModuleStates(SampleStates());
  const ModuleStateList states = JsonSaveFileUtility::ReadModuleStates(text);
  ASSERT_EQ(states.size(), 2u);
  const auto* storage = dynamic_cast<const StorageState*>(states[0].get());
  ASSERT_NE(storage, nullptr);
  EXPECT_EQ(storage->Items.size(), 2u);
  EXPECT_EQ(storage->Counts.At(GameItemHashName(7)), 3);
  EXPECT_EQ(storage->Selected.Value, 42);
  EXPECT_EQ(storage->Cache, 0);
  const auto* clock = dynamic_cast<const ClockState*>(states[1].get());
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->AfterReadCalls, 1);
  EXPECT_EQ(JsonSaveFileUtility::WriteModuleStates(states), text);
  EXPECT_TRUE(JsonSaveFileUtility::ReadModuleStates("[]").empty());
  // A fully qualified module name reads the same.
  EXPECT_EQ(JsonSaveFileUtility::ReadModuleStates(
                R"([{"$type": "CommonModules.JsonTestStorageState, GameCode, Version=1.0.0.0, Culture=neutral"}])")
                .size(),
            1u);
}

// The save file carries the checksum of its text as a last element; a save without one (every
// save written before it) still loads, and any change to a text with one is damage.
TEST_F(JsonSaveFile, TheChecksumMakesAnyChangedByteDamage) {
  // The empty list is here because its checksum then stands alone in the array, with no state
  // before it.
  for (const ModuleStateList& states : {SampleStates(), ModuleStateList{}}) {
    for (JsonFormatting formatting : {JsonFormatting::Indented, JsonFormatting::None}) {
      const std::string plain = JsonSaveFileUtility::WriteModuleStates(states, formatting);
      std::string file = plain;
      JsonSaveFileUtility::AppendChecksum(file, formatting);
      SCOPED_TRACE(file);
      EXPECT_NE(file.find(formatting == JsonFormatting::Indented ? "\"$checksum\": \"crc32c:" : "\"$checksum\":\"crc32c:"),
                std::string::npos);
      EXPECT_EQ(JsonSaveFileUtility::WriteModuleStates(JsonSaveFileUtility::ReadModuleStates(file), formatting), plain);
      EXPECT_EQ(JsonSaveFileUtility::ReadModuleStates(plain).size(), states.size()) << "a save without one loads";
      // Every byte changed: the text is damage, whether or not it is still JSON.
      for (size_t i = 0; i < file.size(); ++i) {
        std::string changed = file;
        // Flipping one bit makes sure the byte differs: '1' becomes '0' and a quote becomes '&'.
        changed[i] = static_cast<char>(changed[i] ^ (changed[i] == '"' ? 0x04 : 0x01));
        EXPECT_THROW(JsonSaveFileUtility::ReadModuleStates(changed), JsonFormatError) << "byte " << i << ": " << changed;
      }
    }
  }
  // The one digit that keeps the text a valid save names the fault.
  std::string file = JsonSaveFileUtility::WriteModuleStates(SampleStates());
  JsonSaveFileUtility::AppendChecksum(file);
  // Ticks becomes 2234567890123, still a valid number in valid JSON, so only the checksum can
  // tell.
  file[file.find("1234567890123")] = '2';
  try {
    (void)JsonSaveFileUtility::ReadModuleStates(file);
    ADD_FAILURE() << "read succeeded";
  } catch (const JsonFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("its checksum does not match its text"), std::string::npos) << e.what();
  }
  // A checksum anywhere but last is damage too.
  EXPECT_THROW(JsonSaveFileUtility::ReadModuleStates(R"([{"$checksum": "crc32c:00000000"}, {"$type": "x"}])"),
               JsonFormatError);
}

TEST_F(JsonSaveFile, RefusesTheWholeListOnAnyFault) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A text is refused whole, even where an earlier state is sound, as in the case failing at
  // save[1]. A type is chosen before its members are read, so "$type" must come first. Map keys
  // are compared as ids: "1" and "01" both give 1. The place in brackets names the state's index,
  // then its type and member path once these are known.
  const Case cases[] = {
      {"[", "malformed JSON"},
      {"{}", "expected an array, found an object"},
      {"[1]", "expected an object, found a number (at save[0] )"},
      {R"([{"Items": [], "$type": "CommonModules.JsonTestStorageState, GameCode"}])", "needs a leading \"$type\" (at save[0] )"},
      {R"([{}])", "needs a leading \"$type\""},
      {R"([{"$type": 5}])", "expected a string, found a number"},
      {R"([{"$type": "CommonModules.JsonTestStorageState, GameCode"}, {"$type": "System.IO.File, mscorlib"}])",
       "\"$type\" \"System.IO.File, mscorlib\" names no known module state type (at save[1] )"},
      {R"([{"$type": "CommonModules.JsonTestStorageState, CAIRNMODULES"}])",
       "names the module CAIRNMODULES, but CommonModules.JsonTestStorageState belongs to GameCode"},
      {R"([{"$type": "CommonModules.JsonTestStorageState"}])", "names the module (none)"},
      {R"([{"$type": "CommonModules.JsonTestBareState, GameCode"}])", "has no JSON format installed"},
      {R"([{"$type": "CommonModules.JsonTestStorageState, GameCode", "Counts": {"1": 1, "01": 2}}])",
       "which an earlier property name gives too (at save[0] CommonModules.JsonTestStorageState.Counts[\"01\"])"},
      {R"([{"$type": "CommonModules.JsonTestStorageState, GameCode", "Items": [{"A": 1}, {"A": "x"}]}])",
       "(at save[0] CommonModules.JsonTestStorageState.Items[1].A)"},
      {R"([{"$type": "SharedLogic.JsonTestClockState, SharedLogic", "Figure": {"$type": "CommonModules.Shape, GameCode"}}])",
       "names no kind of CommonModules.Shape (at save[0] SharedLogic.JsonTestClockState.Figure)"},
      {"[null]", "expected an object, found null"},
      // Mended: a damaged member name was skipped, and the state loaded without it.
      {R"([{"$type": "CommonModules.JsonTestStorageState, GameCode", "Itmes": [{"A": 1}]}])",
       "\"Itmes\" is no member of CommonModules.JsonTestStorageState (at save[0] CommonModules.JsonTestStorageState)"},
      {R"([{"$type": "CommonModules.JsonTestStorageState, GameCode", "items": []}])", "\"items\" is no member"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)JsonSaveFileUtility::ReadModuleStates(c.text);
      ADD_FAILURE() << "read succeeded";
    } catch (const JsonFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(JsonSaveFile, WritingRefusesStatesItCannotWrite) {
  ModuleStateList withHole = SampleStates();
  // The hole sits between two good states; written out it would be the null that reading refuses.
  withHole.insert(withHole.begin() + 1, nullptr);
  EXPECT_THROW((void)JsonSaveFileUtility::WriteModuleStates(withHole), JsonFormatError);
  ModuleStateList bare{std::make_shared<BareState>()};
  try {
    (void)JsonSaveFileUtility::WriteModuleStates(bare);
    ADD_FAILURE();
  } catch (const JsonFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("CommonModules.JsonTestBareState has no JSON format installed (at save[0] )"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(JsonSaveFile, ReadModuleStatesJsonLogsAndGivesNoneOnFailure) {
  CapturingEngineLog log;
  // A missing file is no error: there is no value and nothing is logged.
  EXPECT_FALSE(JsonSaveFileUtility::ReadModuleStatesJson(dir_ / "missing.bin", log).has_value());
  EXPECT_TRUE(log.Lines().empty());

  const auto bad = dir_ / "bad.bin";
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // read.
  std::ofstream(bad) << "[";
  EXPECT_FALSE(JsonSaveFileUtility::ReadModuleStatesJson(bad, log).has_value());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].Channel, EngineLogChannel::Error);
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(log.Lines()[0].Text.rfind("can not parse file data as json ", 0), 0u);
  EXPECT_EQ(log.Lines()[0].Text.back(), '.');

  // Mended: the file was read whole before any check, so a FIFO in its place blocked for ever.
  const auto fifo = dir_ / "fifo.bin";
  // Nobody opens the FIFO for writing, so an ordinary blocking open for reading would hang the
  // test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(JsonSaveFileUtility::ReadModuleStatesJson(fifo, log).has_value());
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[1].Text.find("it is a FIFO, not a regular file"), std::string::npos) << log.Lines()[1].Text;

  const auto good = dir_ / "save.bin";
  std::ofstream(good) << JsonSaveFileUtility::WriteModuleStates(SampleStates());
  const auto states = JsonSaveFileUtility::ReadModuleStatesJson(good, log);
  ASSERT_TRUE(states.has_value());
  EXPECT_EQ(states->size(), 2u);
  // Still the two lines from the failed reads: a good read logs nothing.
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(JsonAdminPanel, RewriteTable) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A text with "Modules" is cut to its array, and ", CAIRNMODULES," becomes ", GameCode," in what
  // is left. In the second case the outer braces and "Id" fall away; in the last the names lie
  // after the final ']', so only "[]" remains.
  const Case cases[] = {
      // No "Modules": unchanged, even with the other module name in it.
      {R"([{"$type": "A.B, CAIRNMODULES, Version=1"}])", R"([{"$type": "A.B, CAIRNMODULES, Version=1"}])"},
      {R"({"Modules": [{"$type": "A.B, CAIRNMODULES, Version=1.0.0.0"}], "Id": 5})",
       R"([{"$type": "A.B, GameCode, Version=1.0.0.0"}])"},
      // Without a comma after the module name, the name stays.
      {R"({"Modules": [{"$type": "A.B, CAIRNMODULES"}]})", R"([{"$type": "A.B, CAIRNMODULES"}])"},
      // Cut from the first '[' to the last ']': a second array comes along.
      {R"({"Modules": [1], "Other": [2]})", R"([1], "Other": [2])"},
      {R"({"Modules": [], "x": ", CAIRNMODULES,, CAIRNMODULES,"})", "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonSaveFileUtility::TryFormatJsonFromAdminPanel(c.in), c.out) << c.in;
  // The two names each have their own pair of commas, so the matches do not overlap and both are
  // replaced.
  EXPECT_EQ(JsonSaveFileUtility::ReplaceCairnModulesTypesOnAssembly("x, CAIRNMODULES,, CAIRNMODULES, y"),
            "x, GameCode,, GameCode, y");
  // No array at all, a ']' before the first '[', and an array without an end: each leaves no span
  // to cut.
  for (const char* bad : {R"({"Modules": 5})", R"({"Modules": ]  [)", R"({"Modules": [)"})
    EXPECT_THROW((void)JsonSaveFileUtility::RemoveModulesSubstring(bad), std::invalid_argument) << bad;
}

TEST_F(JsonSaveFile, JsonToSaveFileWritesTheRewrittenTextOrNothing) {
  const auto path = dir_ / "save.bin";
  // Both rewrites are needed for the read below: it takes a bare array only, and CAIRNMODULES is
  // not the module this state belongs to.
  JsonSaveFileUtility::JsonToSaveFile(
      R"({"Modules": [{"$type": "CommonModules.JsonTestStorageState, CAIRNMODULES, Version=1.0.0.0", "Selected": {"Value": 3}}]})",
      path);
  CapturingEngineLog log;
  const auto states = JsonSaveFileUtility::ReadModuleStatesJson(path, log);
  ASSERT_TRUE(states.has_value()) << (log.Lines().empty() ? "" : log.Lines()[0].Text);
  ASSERT_EQ(states->size(), 1u);
  EXPECT_EQ(dynamic_cast<const StorageState&>(*(*states)[0]).Selected.Value, 3);

  EXPECT_THROW(JsonSaveFileUtility::JsonToSaveFile(R"({"Modules": 1})", path), std::invalid_argument);
  EXPECT_TRUE(JsonSaveFileUtility::ReadModuleStatesJson(path, log).has_value());  // the old file stays
}

TEST_F(JsonSaveFile, GetTypeSmartResolvesOnlyRegisteredStates) {
  CapturingEngineLog log;
  EXPECT_EQ(AbstractTypesConverter::GetTypeSmart("CommonModules.JsonTestStorageState, GameCode",
                                                 "CommonModules.JsonTestStorageState", log),
            &StateTypeEntryOf<StorageState>());
  // By the plain name in any module.
  EXPECT_EQ(AbstractTypesConverter::GetTypeSmart("CommonModules.JsonTestStorageState, Elsewhere",
                                                 "CommonModules.JsonTestStorageState", log),
            &StateTypeEntryOf<StorageState>());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(AbstractTypesConverter::GetTypeSmart("System.IO.File, mscorlib", "System.IO.File", log), nullptr);
  EXPECT_EQ(log.Lines(), (std::vector<CapturingEngineLog::Line>{{EngineLogChannel::Error, "Cant find type System.IO.File"}}));

  log.Clear();
  // More lenient than reading a save: "$type" may follow other members, and a wrong module name is
  // passed over as long as the plain name is registered.
  auto state = AbstractTypesConverter::ReadJson(
      R"({"Ticks": 5, "$type": "SharedLogic.JsonTestClockState, Elsewhere"})", log);
  ASSERT_NE(dynamic_cast<ClockState*>(state.get()), nullptr);
  EXPECT_EQ(dynamic_cast<ClockState&>(*state).Ticks, 5);
  EXPECT_THROW((void)AbstractTypesConverter::ReadJson(R"({"$type": "No.Such, GameCode"})", log), JsonFormatError);
  // The type name is logged before the failure, so this plain line is the last one, with no error
  // line after it.
  EXPECT_EQ(log.Lines().back(),
            (CapturingEngineLog::Line{EngineLogChannel::Plain, "Deserializing object with abstract type: No.Such, GameCode"}));
  EXPECT_THROW((void)AbstractTypesConverter::ReadJson(R"({"Ticks": 1})", log), JsonFormatError);
  EXPECT_TRUE(AbstractTypesConverter::CanConvert<IModuleState>());
  EXPECT_FALSE(AbstractTypesConverter::CanConvert<StorageState>());
}

}  // namespace
}  // namespace cairn::json
