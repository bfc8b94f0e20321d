// The synced preferences: the snapshot's wire form, merges that only grow, the world's registry
// of keys, and the apply at start that raises local values.

#include "client/cloud/synced_prefs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "tests/client/cloud/cloud_test_support.h"

namespace cairn {
namespace {

using cloudtest::Bytes;
using cloudtest::Text;
using Entry = PrefsSnapshot::PrefEntry;

// Leaves version at its default, which the wire form below shows to be 1, so the tests spell out
// entries alone.
PrefsSnapshot Snapshot(std::vector<Entry> entries) {
  PrefsSnapshot snapshot;
  snapshot.entries = std::move(entries);
  return snapshot;
}

TEST(PrefsSnapshotTest, TheWireFormIsCompactJsonInItsMemberOrder) {
  // The second value packs in what a text form could spoil: quotes, a letter beyond ASCII and a
  // closing blank. The quotes travel escaped, the letter as it is, and the blank must survive
  // because stored token lists end in one.
  const PrefsSnapshot snapshot = Snapshot({{"TutorialCompleted", 0, "1"}, {"exceptionCaseTutorial", 1, "a \"b\" é "}});
  const std::string wire = Text(snapshot.Serialize());
  EXPECT_EQ(wire,
            R"({"version":1,"entries":[{"key":"TutorialCompleted","type":0,"value":"1"},)"
            R"({"key":"exceptionCaseTutorial","type":1,"value":"a \"b\" é "}]})");
  const std::optional<PrefsSnapshot> back = PrefsSnapshot::Deserialize(snapshot.Serialize());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->version, 1);
  EXPECT_EQ(back->entries, snapshot.entries);
}

TEST(PrefsSnapshotTest, WhatIsNoSnapshotReadsAsNone) {
  // Besides broken JSON these are wrong shapes and ranges: an array as the root, an object where
  // the list belongs, a type given as text, a key given as a number, and numbers that do not fit
  // 32 bits. 4294967296 is 2^32, and 2147483648 is one above the largest signed value; neither may
  // wrap to something valid.
  for (const std::string& text : std::vector<std::string>{"", "not json", "[1,2]", R"({"entries":{}})", R"({"entries":[{"type":"0"}]})",
                                 R"({"entries":[{"key":5}]})", R"({"version":4294967296})",
                                 R"({"entries":[{"type":2147483648}]})", std::string("{\"entries\":[", 12)}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(PrefsSnapshot::Deserialize(Bytes(text)));
  }
  // Members it does not know, nulls and a missing list are no damage.
  const auto lenient = PrefsSnapshot::Deserialize(Bytes(R"({"extra":true,"entries":[null,{"key":"a","value":null}]})"));
  ASSERT_TRUE(lenient);
  // The null entry is dropped. The entry that stays names no type, which reads as 0, and its null
  // value reads as empty text.
  EXPECT_EQ(lenient->entries, (std::vector<Entry>{{"a", 0, ""}}));
  // Member names match whatever their case: "Entries", "KEY" and "Type" are read as the lower-case
  // names that Serialize writes.
  const auto anyCase = PrefsSnapshot::Deserialize(Bytes(R"({"Entries":[{"KEY":"a","Type":1,"value":"x"}]})"));
  ASSERT_TRUE(anyCase);
  EXPECT_EQ(anyCase->entries, (std::vector<Entry>{{"a", 1, "x"}}));
  EXPECT_FALSE(PrefsSnapshot::Deserialize(Bytes(std::string(20, '[') + std::string(20, ']')))) << "nested too deep";
}

TEST(PrefsSnapshotTest, MergesOnlyGrow) {
  struct Case {
    std::string A, B, Union;
  };
  // The left side's tokens come first in their own order, then those of the right not yet there,
  // each followed by one blank: "a b" with "b c" gives "a b c ". Runs of blanks collapse. A tab
  // does not separate and case counts, so "a\tb" with "A" stays two tokens.
  for (const Case& c : {Case{"a b", "b c", "a b c "}, Case{"b a", "a b", "b a "}, Case{"", "", ""},
                        Case{"  a  ", "", "a "}, Case{"a\tb", "A", "a\tb A "}}) {
    EXPECT_EQ(PrefsSnapshot::UnionTokens(c.A, c.B), c.Union) << c.A << " | " << c.B;
  }
  struct IntCase {
    std::string Text;
    int32_t Value;
  };
  // Blanks, tabs and line ends around the number are skipped and a sign is accepted. Text that is
  // not one whole 32-bit number gives 0, so 2147483648 becomes 0 instead of wrapping to a negative
  // value, and "1 2" is not read as 1.
  for (const IntCase& c : {IntCase{" 42 ", 42}, IntCase{"+7", 7}, IntCase{"-3", -3}, IntCase{"x", 0}, IntCase{"", 0},
                           IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", INT32_MIN},
                           IntCase{"2147483648", 0}, IntCase{"1 2", 0}, IntCase{"\t5\n", 5}}) {
    EXPECT_EQ(PrefsSnapshot::ParseInt(c.Text), c.Value) << c.Text;
  }
  // Numbers merge to the larger one, and "x" counts as 0, so 3 stays. When the kinds differ, as in
  // the next line, the result is of type 1 and both values are joined as tokens.
  EXPECT_EQ(PrefsSnapshot::MergeEntry({"k", 0, "3"}, {"k", 0, "x"}), (Entry{"k", 0, "3"}));
  EXPECT_EQ(PrefsSnapshot::MergeEntry({"k", 0, "1"}, {"k", 1, "a"}), (Entry{"k", 1, "1 a "}));

  const PrefsSnapshot cloud = Snapshot({{"a", 0, "5"}, {"", 0, "9"}, {"t", 1, "x y"}});
  const PrefsSnapshot local = Snapshot({{"n", 0, "1"}, {"a", 0, "2"}, {"t", 1, "z x"}});
  // The cloud's entries keep their order and the keys found only locally follow, hence "n" at the
  // end. "a" is the larger of 5 and 2, "t" joins "x y" and "z x" to "x y z ", and the entry with
  // an empty key is dropped despite its 9.
  EXPECT_EQ(PrefsSnapshot::Merge(cloud, local).entries,
            (std::vector<Entry>{{"a", 0, "5"}, {"t", 1, "x y z "}, {"n", 0, "1"}}));
  EXPECT_EQ(PrefsSnapshot::Merge(std::nullopt, local).entries, local.entries);
  EXPECT_TRUE(PrefsSnapshot::Merge(std::nullopt, std::nullopt).entries.empty());
}

std::optional<SyncedPrefs::KeyList> FirstSteps(engine::World&) {
  return SyncedPrefs::KeyList{{"step_1", SyncedPrefType::Int}, {"shared", SyncedPrefType::Int}};
}
// Overlaps FirstSteps on "shared" with another kind and adds an empty key, so one registration
// covers both a conflict and a key to be skipped.
std::optional<SyncedPrefs::KeyList> LaterSteps(engine::World&) {
  return SyncedPrefs::KeyList{{"shared", SyncedPrefType::String}, {"", SyncedPrefType::Int}};
}
std::optional<SyncedPrefs::KeyList> Nothing(engine::World&) { return std::nullopt; }
// Together with Nothing, a provider that yields no list. Neither may keep the snapshot from
// holding the other providers' keys.
std::optional<SyncedPrefs::KeyList> Throws(engine::World&) { throw std::runtime_error("no definitions"); }

class SyncedPrefsTest : public engine::test::EngineTest {
 protected:
  SyncedPrefs& synced = SyncedPrefs::Of(world);
  engine::PlayerPrefs& prefs = app.Prefs();
};

TEST_F(SyncedPrefsTest, TheSnapshotHoldsTheRegisteredKeysThatHaveAValue) {
  synced.RegisterKey("TutorialCompleted", SyncedPrefType::Int);
  synced.RegisterKey("exceptionCaseTutorial", SyncedPrefType::String);
  synced.RegisterKey("weaponSpawned", SyncedPrefType::Int);
  synced.RegisterKey("firstTutorialLaunch", SyncedPrefType::Int);
  synced.RegisterKey("", SyncedPrefType::Int);
  synced.RegisterKey("TutorialCompleted", SyncedPrefType::Int);  // keeps its place
  // FirstSteps goes in twice, yet its keys must appear once in the snapshot.
  for (const auto provider : {&FirstSteps, &LaterSteps, &FirstSteps, &Nothing, &Throws}) synced.RegisterProvider(provider);
  synced.RegisterProvider(nullptr);

  prefs.SetInt("TutorialCompleted", 1);
  prefs.SetString("exceptionCaseTutorial", "a b ");
  prefs.SetInt("weaponSpawned", 0);  // a 0 never travels
  prefs.SetInt("step_1", 3);
  prefs.SetString("shared", "t");  // the later provider's kind wins
  // Registered keys come first, in the order of their registration, then the providers' keys.
  // "weaponSpawned" is missing for its 0 and "firstTutorialLaunch" because it was never set.
  EXPECT_EQ(synced.BuildSnapshot().entries, (std::vector<Entry>{{"TutorialCompleted", 0, "1"},
                                                                {"exceptionCaseTutorial", 1, "a b "},
                                                                {"step_1", 0, "3"},
                                                                {"shared", 1, "t"}}));
  // Six calls to RegisterKey leave four keys: the empty one and the repeat add nothing, and what
  // the providers name is not counted here.
  EXPECT_EQ(synced.FixedKeys().size(), 4u);
}

TEST_F(SyncedPrefsTest, ApplyRaisesLocalValuesToTheCloudsAndCountsThem) {
  synced.RegisterKey("TutorialCompleted", SyncedPrefType::Int);
  synced.RegisterKey("typedAsInt", SyncedPrefType::Int);
  prefs.SetInt("higherHere", 9);
  prefs.SetString("tokens", "b a");
  prefs.SetString("same", "x y ");
  const PrefsSnapshot cloud = Snapshot({{"TutorialCompleted", 0, "1"},  // 0 locally: raised
                                        {"higherHere", 0, "4"},         // never lowered
                                        {"typedAsInt", 1, "abc"},       // the registry's kind: 0
                                        {"notANumber", 0, "x"},
                                        {"tokens", 1, "a b"},  // the same tokens without the blank
                                        {"same", 1, "x y"},
                                        {"", 0, "5"},
                                        {"bad", 1, std::string("\xff", 1)}});
  // The two raised are "TutorialCompleted", from 0 to 1, and "tokens", from "b a" to "a b ". The
  // empty key and the value that is not valid UTF-8 add nothing to the count.
  EXPECT_EQ(synced.ApplySnapshot(cloud), 2);
  EXPECT_EQ(prefs.GetInt("TutorialCompleted"), 1);
  EXPECT_EQ(prefs.GetInt("higherHere"), 9);
  // A cloud value that comes to 0 creates no key at all, not even one holding 0.
  EXPECT_FALSE(prefs.HasKey("typedAsInt"));
  EXPECT_FALSE(prefs.HasKey("notANumber"));
  // The union starts from the cloud's tokens, so their order replaces the local one. For "same"
  // the union equals the stored text, which is why it was not counted.
  EXPECT_EQ(prefs.GetString("tokens"), "a b ");
  EXPECT_EQ(prefs.GetString("same"), "x y ");
  EXPECT_EQ(synced.ApplySnapshot(std::nullopt), 0);
  EXPECT_EQ(synced.ApplySnapshot(cloud), 0) << "raised once";
}

}  // namespace
}  // namespace cairn
