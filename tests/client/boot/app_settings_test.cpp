#include "client/boot/app_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

std::map<std::string, std::string, std::less<>> g_env;
std::optional<std::string> FakeEnv(std::string_view name) {
  auto it = g_env.find(name);
  if (it == g_env.end()) return std::nullopt;
  return it->second;
}

const AppSettingsDefaults kDefaults{"/tmp/default-data", "/tmp/default-defs.json"};

AppSettingsResult Parse(std::vector<std::string_view> args) { return ParseAppSettings(args, kDefaults, &FakeEnv); }

TEST(AppSettings, PrecedenceIsArgumentsThenEnvironmentThenDefaults) {
  g_env.clear();
  auto r = Parse({});
  ASSERT_TRUE(r.Settings);
  EXPECT_EQ(r.Settings->DataFolder, "/tmp/default-data");

  g_env["CAIRN_DATA_DIR"] = "/env/data";
  r = Parse({});
  EXPECT_EQ(r.Settings->DataFolder, "/env/data");

  r = Parse({"--data-dir", "/arg/data", "--definitions=/arg/defs.json"});
  ASSERT_TRUE(r.Settings);
  EXPECT_EQ(r.Settings->DataFolder, "/arg/data");
  EXPECT_EQ(r.Settings->DefinitionsPath, "/arg/defs.json");
  g_env.clear();
}

TEST(AppSettings, BadArgumentsAreRefusedWithAReason) {
  g_env.clear();
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  for (const auto& c : std::vector<Case>{{{"--bogus"}, "unknown argument '--bogus'"},
                                         {{"--data-dir"}, "--data-dir needs a value"},
                                         {{"--definitions="}, "--definitions needs a non-empty value"}}) {
    auto r = Parse(c.args);
    EXPECT_FALSE(r.Settings);
    EXPECT_EQ(r.Error, c.error);
  }
}

// The definitions come from beside the executable, wherever it lies; the data folder from the
// user's environment. What cannot be found stays empty, for the check to ask for.
TEST(AppSettings, DefaultsFollowTheExecutableAndTheUsersDataHome) {
  struct Case {
    const char* Name;
    std::optional<std::filesystem::path> Executable;
    std::map<std::string, std::string, std::less<>> Env;
    std::filesystem::path Definitions;
    std::filesystem::path Data;
  };
  const Case cases[] = {
      {"installed", "/opt/game/bin/cairn", {{"HOME", "/home/a"}}, "/opt/game/share/cairn/definitions.json",
       "/home/a/.local/share/cairn"},
      {"a build tree", "/src/build/play/app/cairn", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/a"}},
       "/src/build/play/share/cairn/definitions.json", "/xdg/cairn"},
      {"a relative XDG_DATA_HOME is ignored", "/g/bin/cairn", {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/a"}},
       "/g/share/cairn/definitions.json", "/home/a/.local/share/cairn"},
      {"nothing known", std::nullopt, {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    g_env = c.Env;
    const AppSettingsDefaults d = DefaultAppSettings(c.Executable, "../share/cairn", &FakeEnv);
    EXPECT_EQ(d.DefinitionsPath, c.Definitions);
    EXPECT_EQ(d.DataFolder, c.Data);
  }
  g_env.clear();
}

TEST(AppSettings, CheckRefusesMissingDefinitionsAndCreatesTheDataFolder) {
  const test::TempFolder folder("settings");
  const std::filesystem::path& tmp = folder.Path();
  AppSettings s{tmp / "data" / "nested", tmp / "defs.json", false};
  EXPECT_NE(CheckAppSettings(s).find("is not a file"), std::string::npos);

  std::ofstream(tmp / "defs.json") << "[]";
  EXPECT_EQ(CheckAppSettings(s), "");
  EXPECT_TRUE(std::filesystem::is_directory(s.DataFolder));

  std::ofstream(tmp / "plain") << "x";
  s.DataFolder = tmp / "plain";
  EXPECT_NE(CheckAppSettings(s).find("is not a folder"), std::string::npos);

  // Defaults that could not be found ask for the setting by its flag and variable.
  EXPECT_NE(CheckAppSettings({tmp / "data", "", false}).find("--definitions FILE or CAIRN_DEFINITIONS"),
            std::string::npos);
  EXPECT_NE(CheckAppSettings({"", tmp / "defs.json", false}).find("--data-dir DIR or CAIRN_DATA_DIR"),
            std::string::npos);
}

}  // namespace
}  // namespace cairn
