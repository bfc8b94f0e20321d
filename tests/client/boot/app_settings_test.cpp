#include "client/boot/app_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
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
}

}  // namespace
}  // namespace cairn
