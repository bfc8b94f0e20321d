/*
 * Checks which names a storage may carry and how long a name lives. A name is measured in UTF-16
 * units, refused when its length is wrong or it is already in use, and announced once it is set
 * through a command. Names are kept in a module of their own, keyed by storage id, so they have to
 * follow the storages: removing a storage drops its name, and a session start clears names whose
 * storage is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "items_core.h"
#include "logic/items/storages_names_module.h"

namespace cairn::items_test::storages_names_module {
namespace {

constexpr std::string_view kNames = "CommonModules.StoragesNamesModule";
constexpr std::string_view kStorages = "CommonModules.StoragesModule";

// Compares whole log lines, so the expected text has to include the level in front, as in "Warning
// Try to set ...".
bool Logged(const ItemsCore& c, const std::string& line) {
  return std::find(c.Log->begin(), c.Log->end(), line) != c.Log->end();
}

// Gives the tests the stored names themselves, so that they can create a state the commands would
// refuse. The cast relies on this module's state being of exactly this type.
StoragesNamesModuleState& NamesState(ItemsCore& c) {
  return static_cast<StoragesNamesModuleState&>(c.Get<StoragesNamesModule>()->ModuleState());
}

TEST(StoragesNamesModule, ANameHasOneToTwentyUtf16UnitsAndIsUnique) {
  ItemsCore c;
  auto& names = *c.Get<StoragesNamesModule>();
  struct Case {
    std::string Name;
    NameValidResult Result;
  };
  const std::vector<Case> cases = {
      {"", NameValidResult::IncorrectLength},
      {std::string(21, 'a'), NameValidResult::IncorrectLength},
      {std::string(20, 'a'), NameValidResult::Valid},
      {"Kiste \xC3\xA4\xC3\xB6\xC3\xBC", NameValidResult::Valid},             // 9 units in 12 bytes
      {std::string(10 * 3, '\xE2'), NameValidResult::IncorrectLength},       // 30 cut sequences: 30 units
      {"\xF0\x9F\x93\xA6\xF0\x9F\x93\xA6", NameValidResult::Valid},           // two boxes: 4 units
  };
  // Validation alone changes nothing, so the cases can share one core, and no name counts as taken
  // for the next case.
  for (const Case& k : cases) EXPECT_EQ(names.IsNameValid(k.Name), k.Result) << k.Name;
  std::string elevenBoxes;
  for (int i = 0; i < 11; ++i) elevenBoxes += "\xF0\x9F\x93\xA6";
  // Each box lies beyond U+FFFF and needs a surrogate pair: 11 characters make 22 units and exceed
  // the limit of 20.
  EXPECT_EQ(names.IsNameValid(elevenBoxes), NameValidResult::IncorrectLength);
  EXPECT_EQ(Utf16Length(elevenBoxes), 22);
}

// Names are measured by the project's one UTF-8 decoder: a malformed sequence (an encoded
// surrogate, an overlong form) is no character but U+FFFD for each of its maximal subparts, one
// unit each, as the string hash and the JSON writer read it.
TEST(StoragesNamesModule, NamesAreMeasuredAsTheSharedDecoderReadsThem) {
  // A byte that cannot continue the sequence before it starts a new one. 0xED allows 0x80 to 0x9F
  // next, so ED A0 80 falls into three single bytes and counts 3. F0 9F 93 is a correct beginning
  // that merely ends too soon, so it is one subpart and counts 1.
  const struct {
    const char* Name;
    std::string Text;
    int32_t Units;
  } cases[] = {
      {"encoded surrogate", "\xED\xA0\x80", 3},
      {"overlong slash", "\xC0\xAF", 2},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 4},
      {"stray continuation", "\x80", 1},
      {"lead byte at the end", "ab\xC3", 3},
      {"three-byte character", "\xE2\x82\xAC", 1},
      {"cut four-byte sequence", "\xF0\x9F\x93", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16Length(c.Text), c.Units) << c.Name;

  ItemsCore core;
  // Eighteen letters and an encoded surrogate: 21 units, not the 19 a lenient count makes.
  EXPECT_EQ(core.Get<StoragesNamesModule>()->IsNameValid(std::string(18, 'a') + "\xED\xA0\x80"),
            NameValidResult::IncorrectLength);
}

TEST(StoragesNamesModule, NamingARegisteredStorageAnnouncesItAndRefusalsOnlyWarn) {
  ItemsCore c;
  const int32_t box = c.Run<int32_t>(kStorages, "RegisterStorage", 4).Result;
  c.Recorder->Names.clear();
  c.Run(kNames, "SetNameToStorage", box, std::string("Tools"));
  // The name is read back from the module, so the event and the stored value are checked
  // separately.
  EXPECT_EQ(c.Get<StoragesNamesModule>()->GetName(box), std::optional<std::string>("Tools"));
  EXPECT_EQ(c.Recorder->Names, std::vector<std::string>{"RenameStorage " + std::to_string(box) + " Tools"});

  // The name is taken by this very box, and that counts too: giving a storage the name it already
  // has is refused with a warning.
  EXPECT_EQ(c.Get<StoragesNamesModule>()->IsNameValid("Tools"), NameValidResult::AlreadyExist);
  c.Run(kNames, "SetNameToStorage", box, std::string("Tools"));
  EXPECT_TRUE(Logged(c, "Warning Try to set not valid name Tools to storage " + std::to_string(box)));
  c.Run(kNames, "SetNameToStorage", 7, std::string("Food"));
  EXPECT_TRUE(Logged(c, "Warning Try to set name to not exist storage 7"));
  // Id 0 is the inventory, which is not a registered storage and so cannot be named, although it
  // can be used with the storage commands.
  c.Run(kNames, "SetNameToStorage", 0, std::string("Pockets"));
  EXPECT_TRUE(Logged(c, "Warning Try to set name to not exist storage 0"));
  // Still the one event of the successful call: the three refusals end in the log and not with the
  // listeners.
  EXPECT_EQ(c.Recorder->Names.size(), 1u);
  EXPECT_FALSE(c.Get<StoragesNamesModule>()->GetName(7).has_value());
}

TEST(StoragesNamesModule, ANameGoesWithItsStorageAndStaleNamesAreSweptAtSessionStart) {
  ItemsCore c;
  const int32_t a = c.Run<int32_t>(kStorages, "RegisterStorage", 1).Result;
  const int32_t b = c.Run<int32_t>(kStorages, "RegisterStorage", 1).Result;
  c.Run(kNames, "SetNameToStorage", a, std::string("A"));
  c.Run(kNames, "SetNameToStorage", b, std::string("B"));
  // Removing the storage is enough; nobody has to clear the name separately. The name of the other
  // storage must stay.
  c.Run(kStorages, "UnRegisterStorage", a);
  EXPECT_FALSE(c.Get<StoragesNamesModule>()->GetName(a).has_value());
  EXPECT_TRUE(c.Get<StoragesNamesModule>()->GetName(b).has_value());

  NamesState(c).Names.Add(9, "Ghost");  // a storage removed while the names did not hear of it
  // The sweep compares the names with the registered storages: 9 has none and goes, while B still
  // has its box and is kept.
  c.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart");
  EXPECT_FALSE(c.Get<StoragesNamesModule>()->GetName(9).has_value());
  EXPECT_EQ(c.Get<StoragesNamesModule>()->GetName(b), std::optional<std::string>("B"));
}

}  // namespace
}  // namespace cairn::items_test::storages_names_module
