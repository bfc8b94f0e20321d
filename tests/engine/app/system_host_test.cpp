// The machine the main job runs on: the installation's identifier kept in the data folder, the
// language from the environment, and the host's answers about the system.

#include "engine/app/system_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/engine/engine_harness.h"
#include "tests/support/temp_folder.h"

namespace cairn::engine {
namespace {

namespace fs = std::filesystem;

// Runs the host code against a real temporary folder and the real machine, with a capturing log to
// read back what it reports. The identifier is checked through repeated calls on the same folder,
// since what one call leaves on disk decides what the next returns. The language is read through a
// lookup function passed in by the test, so the process environment plays no part. Machine figures
// are checked by bounds, as their exact values differ from one machine to another.
class SystemHostTest : public ::testing::Test {
 protected:
  std::shared_ptr<CapturingEngineLog> log = std::make_shared<CapturingEngineLog>();
  cairn::test::TempFolder folder{"system"};
};

TEST_F(SystemHostTest, TheIdentifierIsMadeOnceAndKeptInTheDataFolder) {
  const std::string first = InstallationIdentifier(folder.Path(), *log);
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
  EXPECT_EQ(InstallationIdentifier(folder.Path(), *log), first);
  // An empty path means there is no folder to keep the identifier in, so the call makes one of its
  // own instead of finding the first.
  EXPECT_NE(InstallationIdentifier(fs::path(), *log), first) << "none kept without a data folder";
  EXPECT_TRUE(test::TakeErrorLines(*log).empty());

  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the next call reads it.
  std::ofstream(folder / "device_id") << "not an identifier\n";
  const std::string second = InstallationIdentifier(folder.Path(), *log);
  EXPECT_NE(second, first);
  EXPECT_EQ(InstallationIdentifier(folder.Path(), *log), second);
  const auto errors = test::TakeErrorLines(*log);
  // Two calls followed the damage but only one error is logged: the first call replaced the file,
  // and the second found a good identifier.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no identifier of 32 hexadecimal digits"), std::string::npos) << errors[0];
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(folder.Path())) {
    // Only the prefix is compared, because the rest of the name is left open by this test.
    kept += entry.path().filename().string().starts_with("device_id.corrupt-") ? 1 : 0;
  }
  EXPECT_EQ(kept, 1) << "the damaged file is kept aside";
}

TEST_F(SystemHostTest, TheDeviceSpeaksTheLanguageOfTheFirstLocaleVariableSet) {
  struct Case {
    // std::less<> lets find take the string_view of the lookup directly, without building a
    // std::string.
    std::map<std::string, std::string, std::less<>> environment;
    SystemLanguage language;
  };
  // LC_ALL wins over LC_MESSAGES, which wins over LANG. An empty value counts as not set, so the
  // fourth row falls through to LANG and gives Japanese. With no variable at all the language is
  // Unknown.
  for (const Case& c : std::vector<Case>{
           {{{"LANG", "de_DE.UTF-8"}}, SystemLanguage::German},
           {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, SystemLanguage::French},
           {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ja_JP"}}, SystemLanguage::Japanese},
           {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", ""}, {"LC_ALL", ""}}, SystemLanguage::Japanese},
           {{}, SystemLanguage::Unknown},
       }) {
    const DeviceInfo device = ReadSystemDevice(folder.Path(), *log, [&](std::string_view name) -> std::optional<std::string> {
      const auto it = c.environment.find(name);
      if (it == c.environment.end()) return std::nullopt;
      return it->second;
    });
    EXPECT_EQ(device.Language, c.language) << SystemLanguageName(device.Language);
    EXPECT_GT(device.SystemMemoryMb, 0);
    EXPECT_FALSE(device.OperatingSystem.empty());
    // The device carries the identifier kept in the folder, so it is the same for each row of the
    // table.
    EXPECT_EQ(device.UniqueIdentifier, InstallationIdentifier(folder.Path(), *log));
  }
}

TEST_F(SystemHostTest, TheHostMeasuresTheSystemAndLogsWhatItCannotOpen) {
  SystemHost host(folder.Path(), log);
  EXPECT_GT(host.AvailableStorageBytes(), 0);
  EXPECT_GT(host.AvailableMemoryBytes(), 0);
  // The heap in use grows with what the process allocates.
  const std::int64_t before = host.AllocatedMemoryBytes();
  EXPECT_GT(before, 0);
  // 8 << 20 is 8,388,608 bytes. Filling the block with 'x' also writes to its memory instead of
  // only reserving it.
  const std::vector<char> block(std::size_t{8} << 20, 'x');
  // The block escapes, or an optimiser may leave out an allocation nothing reads (clang does).
  asm volatile("" : : "r"(block.data()) : "memory");
  // A lower bound, since other allocations may have been made after the first reading.
  EXPECT_GE(host.AllocatedMemoryBytes(), before + (std::int64_t{8} << 20));
  EXPECT_EQ(host.GraphicsDriverMemoryBytes(), 0);
  // A machine without a battery says it does not know, never a charge it does not have.
  const float battery = host.BatteryLevel();
  EXPECT_TRUE(battery == ApplicationHost::kUnknownBatteryLevel || (battery >= 0.0f && battery <= 1.0f)) << battery;
  host.OpenUrl("https://example.com/store");
  const auto lines = log->Lines();
  // Exactly one line also shows that the measurements above logged nothing.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Text, "Open https://example.com/store (the headless game has nothing to open it with)");
  // Building a host on a folder that does not exist succeeds; the failure comes only when the
  // storage is measured.
  SystemHost nowhere(folder / "missing", log);
  EXPECT_THROW(nowhere.AvailableStorageBytes(), std::runtime_error);
}

}  // namespace
}  // namespace cairn::engine
