/*
 * Feeds invented command lines and an invented environment to the client's settings code, so the
 * real arguments and variables of the test process play no part. Parse passes its arguments,
 * kDefaults and FakeEnv to ParseAppSettings, and the tests then read either the Settings or the
 * Error of the result. The variables live in the shared g_env, which a test clears or replaces
 * before relying on it and empties again at its end. The last tests leave the parser for the
 * defaults derived from an executable's path, the check that works on the disk, and an engine
 * world run on the settings.
 */
#include "client/boot/app_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include "engine/scene/world.h"
#include "tests/support/temp_folder.h"
#include "platform/text/quoted.h"

namespace cairn {
namespace {

// The transparent std::less<> lets find take a string_view directly; with the default comparison
// the lookup in FakeEnv would not compile, since a string_view does not convert to std::string
// implicitly.
std::map<std::string, std::string, std::less<>> g_env;
// An absent name gives nullopt, while a name set to "" would give an empty string, so the parser
// can tell the two apart. The value is returned as a copy and outlives a later g_env.clear().
std::optional<std::string> FakeEnv(std::string_view name) {
  auto it = g_env.find(name);
  if (it == g_env.end()) return std::nullopt;
  return it->second;
}

// The data folder comes first and the definitions second, both as string literals, so keep the
// order when editing. The parser tests never create these paths.
const AppSettingsDefaults kDefaults{"/tmp/default-data", "/tmp/default-defs.json", {}};

AppSettingsResult Parse(std::vector<std::string_view> args) { return ParseAppSettings(args, kDefaults, &FakeEnv); }

TEST(AppSettings, PrecedenceIsArgumentsThenEnvironmentThenDefaults) {
  // A failing ASSERT returns from the test at once and skips the clear at its end, so the test
  // empties the map first instead of relying on the one before it.
  g_env.clear();
  auto r = Parse({});
  ASSERT_TRUE(r.Settings);
  EXPECT_EQ(r.Settings->DataFolder, "/tmp/default-data");

  g_env["CAIRN_DATA_DIR"] = "/env/data";
  r = Parse({});
  EXPECT_EQ(r.Settings->DataFolder, "/env/data");

  // CAIRN_DATA_DIR is still set to /env/data here, so the result shows the flag beating a variable
  // that is really present. The two flags also cover both spellings: the value as the next
  // argument, and the value after an equals sign.
  r = Parse({"--data-dir", "/arg/data", "--definitions=/arg/defs.json"});
  ASSERT_TRUE(r.Settings);
  EXPECT_EQ(r.Settings->DataFolder, "/arg/data");
  EXPECT_EQ(r.Settings->DefinitionsPath, "/arg/defs.json");
  // The UI picture has no default path, and empty means that none was asked for.
  EXPECT_TRUE(r.Settings->UiPicturePath.empty());

  g_env["CAIRN_UI_PICTURE"] = "/env/ui.png";
  EXPECT_EQ(Parse({}).Settings->UiPicturePath, "/env/ui.png");
  EXPECT_EQ(Parse({"--ui-picture", "/arg/ui.png"}).Settings->UiPicturePath, "/arg/ui.png");
  g_env.clear();

  // Headless unless asked for a window, by the flag or the environment.
  EXPECT_FALSE(Parse({}).Settings->Window);
  EXPECT_TRUE(Parse({"--window"}).Settings->Window);
  g_env["CAIRN_WINDOW"] = "1";
  EXPECT_TRUE(Parse({}).Settings->Window);
  g_env["CAIRN_WINDOW"] = "0";
  EXPECT_FALSE(Parse({}).Settings->Window);
  // CAIRN_WINDOW is still "0" at this point, so the flag opens the window against an explicit
  // refusal in the environment, not merely in its absence.
  EXPECT_TRUE(Parse({"--window"}).Settings->Window);
  g_env.clear();

  // The bot plays headless, and in the window when asked for; its pictures only where given.
  EXPECT_TRUE(BotPlays(*Parse({}).Settings));
  EXPECT_TRUE(BotPlays(*Parse({"--bot"}).Settings));
  EXPECT_FALSE(BotPlays(*Parse({"--window"}).Settings)) << "a person's free play";
  // Headless, --bot-pictures is accepted without --bot, because the bot plays there anyway. The
  // same flag next to --window is refused without --bot, as the next test shows.
  EXPECT_TRUE(Parse({"--bot-pictures", "/arg/bot"}).Settings);
  const auto bot = Parse({"--window", "--bot", "--bot-pictures", "/arg/bot"});
  ASSERT_TRUE(bot.Settings);
  EXPECT_TRUE(bot.Settings->Bot);
  EXPECT_TRUE(bot.Settings->Window);
  EXPECT_EQ(bot.Settings->BotPictures, "/arg/bot");
  EXPECT_TRUE(Parse({"--bot"}).Settings->BotPictures.empty());
  // The space belongs to the value: the argument is a single string, so everything after the
  // equals sign is kept as "go ashore".
  EXPECT_EQ(Parse({"--window", "--bot", "--bot-quit-before=go ashore"}).Settings->BotQuitBefore, "go ashore");
}

TEST(AppSettings, BadArgumentsAreRefusedWithAReason) {
  g_env.clear();
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  // Two dashes and 100,000 letters make the 100,002 bytes that the message reports, while the
  // quoted part stops after MaxQuotedBytes. The string needs a name of its own because the case
  // holds only a string_view into it, which must stay valid through the loop.
  const std::string huge = "--" + std::string(100'000, 'x');
  // Messages are compared whole, so a change of wording in the parser has to be made here too. In
  // the second case the hex escape ends at the g, which is no hex digit, and the message must show
  // both that byte and the newline in escaped form. --window takes no value, so --window=yes
  // counts as an unknown argument and not as a bad value.
  for (const auto& c : std::vector<Case>{{{"--bogus"}, "unknown argument '--bogus'"},
                                         // Mended: outside bytes went into the line as they were.
                                         {{"--b\xffgus\n"}, "unknown argument '--b\\xffgus\\n'"},
                                         {{huge}, "unknown argument '" + huge.substr(0, MaxQuotedBytes) + "...' (100002 bytes)"},
                                         {{"--data-dir"}, "--data-dir needs a value"},
                                         {{"--ui-picture="}, "--ui-picture needs a non-empty value"},
                                         {{"--definitions="}, "--definitions needs a non-empty value"},
                                         {{"--window=yes"}, "unknown argument '--window=yes'"},
                                         {{"--window", "--bot-pictures", "/arg/bot"}, "--bot-pictures with --window needs --bot"},
                                         {{"--window", "--bot-quit-before", "go ashore"}, "--bot-quit-before with --window needs --bot"},
                                         {{"--bot", "--bot-pictures="}, "--bot-pictures needs a non-empty value"}}) {
    auto r = Parse(c.args);
    EXPECT_FALSE(r.Settings);
    EXPECT_EQ(r.Error, c.error);
  }
  // Unlike the flag, the variable carries a value, and one other than 1 or 0 is refused instead of
  // being read as false. The message names the variable, as there is no argument to blame.
  g_env["CAIRN_WINDOW"] = "yes";
  EXPECT_EQ(Parse({}).Error, "CAIRN_WINDOW 'yes' is neither 1 nor 0");
  g_env.clear();
}

// A server and an account select the network mode, from the flags or the environment; the
// address is an IPv4 address and a port.
TEST(AppSettings, AServerAndAnAccountSelectTheNetworkMode) {
  g_env.clear();
  auto r = Parse({});
  ASSERT_TRUE(r.Settings);
  EXPECT_EQ(r.Settings->LoadMode, LoadModes::Local);
  EXPECT_FALSE(r.Settings->Server);

  // The server and the account are set together, and LoadMode changes to Network without a flag of
  // its own.
  g_env["CAIRN_SERVER"] = "10.0.0.5:7777";
  g_env["CAIRN_ACCOUNT"] = "env-account";
  r = Parse({});
  ASSERT_TRUE(r.Settings);
  EXPECT_EQ(r.Settings->LoadMode, LoadModes::Network);
  EXPECT_EQ(r.Settings->Server->ToString(), "10.0.0.5:7777");
  EXPECT_EQ(r.Settings->Account, "env-account");
  // Both variables are still set, so each flag is seen to replace its own variable. 65535 is the
  // highest port there is; the list below tries 65536.
  r = Parse({"--server=127.0.0.1:65535", "--account", "flag-account"});
  ASSERT_TRUE(r.Settings);
  EXPECT_EQ(r.Settings->Server->ToString(), "127.0.0.1:65535");
  EXPECT_EQ(r.Settings->Account, "flag-account");
  g_env.clear();

  // In turn: no port, an empty port, zero, one above the highest, a sign, a trailing space, IPv6
  // with and without brackets, a host name, and a port with no address. A lenient number parser
  // would let the sign or the space through, so the whole text has to match.
  for (const char* bad : {"127.0.0.1", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536", "127.0.0.1:+7",
                          "127.0.0.1:7777 ", "[::1]:7777", "::1:7777", "localhost:7777", ":7777"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseServerAddress(bad));
  }
}

// An account service signs the device in instead of a given token: it needs its secrets, goes
// with a server, not with a token, and only over HTTPS beyond this machine.
TEST(AppSettings, AnAccountServiceTakesThePlaceOfAToken) {
  g_env.clear();
  // No token is given, so Account stays empty and yet the mode is Network. No identity service is
  // given either, and IdentityService then takes the account service's address.
  auto r = Parse({"--server", "127.0.0.1:7777", "--account-service", "https://accounts.example", "--account-secrets",
                  "/etc/cairn/secrets.json"});
  ASSERT_TRUE(r.Settings) << r.Error;
  EXPECT_EQ(r.Settings->LoadMode, LoadModes::Network);
  EXPECT_TRUE(r.Settings->Account.empty());
  EXPECT_EQ(r.Settings->AccountService, "https://accounts.example");
  EXPECT_EQ(r.Settings->IdentityService, "https://accounts.example");
  EXPECT_EQ(r.Settings->AccountSecretsPath, "/etc/cairn/secrets.json");

  g_env["CAIRN_ACCOUNT_SERVICE"] = "http://127.0.0.1:8080";
  g_env["CAIRN_IDENTITY_SERVICE"] = "https://identity.example";
  g_env["CAIRN_ACCOUNT_SECRETS"] = "/s.json";
  r = Parse({"--server", "127.0.0.1:7777"});
  ASSERT_TRUE(r.Settings) << r.Error;
  EXPECT_EQ(r.Settings->AccountService, "http://127.0.0.1:8080");
  EXPECT_EQ(r.Settings->IdentityService, "https://identity.example");
  g_env.clear();

  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{
           {{"--account-service", "https://a.example", "--account-secrets", "/s"},
            "--account-service needs --server ADDRESS:PORT (or CAIRN_SERVER)"},
           {{"--server", "127.0.0.1:1", "--account-service", "https://a.example"},
            "--account-service needs --account-secrets FILE (or CAIRN_ACCOUNT_SECRETS)"},
           {{"--server", "127.0.0.1:1", "--account", "t", "--account-service", "https://a.example"},
            "give either --account TOKEN or --account-service URL, not both"},
           {{"--server", "127.0.0.1:1", "--account-service", "http://accounts.example", "--account-secrets", "/s"},
            "--account-service 'http://accounts.example' must be an HTTPS address (plain HTTP only on loopback)"},
           {{"--server", "127.0.0.1:1", "--account-service", "https://a.example", "--identity-service",
             "http://10.0.0.2", "--account-secrets", "/s"},
            "--identity-service 'http://10.0.0.2' must be an HTTPS address (plain HTTP only on loopback)"},
       }) {
    r = Parse(c.args);
    EXPECT_FALSE(r.Settings);
    EXPECT_EQ(r.Error, c.error);
  }
}

// The time server and the probe's address and attempts, from the flags or the environment; none
// by default, so the game is offline. Addresses go no further than the account service's: HTTPS,
// or plain HTTP on this machine.
TEST(AppSettings, TheServicesAddressesAreSettings) {
  g_env.clear();
  auto r = Parse({});
  ASSERT_TRUE(r.Settings);
  // Time() and Probe() are calls and not fields because each falls back to the other's address
  // when its own is not set; with neither set, both are empty.
  EXPECT_EQ(r.Settings->Services.Time(), "");
  EXPECT_EQ(r.Settings->Services.Probe(), "");
  EXPECT_EQ(r.Settings->Services.ProbeAttempts, 3);

  g_env["CAIRN_TIME_SERVER"] = "https://time.example/api/datetime";
  g_env["CAIRN_PROBE_ATTEMPTS"] = "5";
  r = Parse({});
  ASSERT_TRUE(r.Settings) << r.Error;
  EXPECT_EQ(r.Settings->Services.Time(), "https://time.example/api/datetime");
  EXPECT_EQ(r.Settings->Services.Probe(), "https://time.example/api/datetime") << "the probe asks the time server";
  EXPECT_EQ(r.Settings->Services.ProbeAttempts, 5);
  // 100 is the top of the permitted range and must be accepted, as 101 is refused below. The
  // variables are still set, so the flags win here too.
  r = Parse({"--time-server=http://127.0.0.1:8080/api/datetime", "--probe-server", "https://probe.example/",
             "--probe-attempts", "100"});
  ASSERT_TRUE(r.Settings) << r.Error;
  EXPECT_EQ(r.Settings->Services.Time(), "http://127.0.0.1:8080/api/datetime");
  EXPECT_EQ(r.Settings->Services.Probe(), "https://probe.example/");
  EXPECT_EQ(r.Settings->Services.ProbeAttempts, 100);
  EXPECT_EQ(r.Settings->LoadMode, LoadModes::Local) << "no game server for all that";
  g_env.clear();
  // The map was cleared just before, leaving the probe server as the one address known; this is
  // the fallback in the opposite direction.
  g_env["CAIRN_PROBE_SERVER"] = "https://probe.example/";
  EXPECT_EQ(Parse({}).Settings->Services.Time(), "https://probe.example/") << "the clock asks the probe server";
  g_env.clear();

  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  // The attempts are tried on both sides of the range, 0 and 101, and then with signs and a
  // trailing space. 99999999999 does not fit in 32 bits, so a parser that wrapped around or cut it
  // short could take it for a valid count.
  for (const Case& c : std::vector<Case>{
           {{"--time-server", "http://time.example/api/datetime"},
            "--time-server 'http://time.example/api/datetime' must be an HTTPS address (plain HTTP only on loopback)"},
           {{"--probe-server=file:///etc/passwd"},
            "--probe-server 'file:///etc/passwd' must be an HTTPS address (plain HTTP only on loopback)"},
           {{"--time-server="}, "--time-server needs a non-empty value"},
           {{"--probe-attempts", "0"}, "--probe-attempts '0' is not a whole number from 1 to 100"},
           {{"--probe-attempts", "101"}, "--probe-attempts '101' is not a whole number from 1 to 100"},
           {{"--probe-attempts", "-3"}, "--probe-attempts '-3' is not a whole number from 1 to 100"},
           {{"--probe-attempts", "+3"}, "--probe-attempts '+3' is not a whole number from 1 to 100"},
           {{"--probe-attempts", "3 "}, "--probe-attempts '3 ' is not a whole number from 1 to 100"},
           {{"--probe-attempts", "99999999999"}, "--probe-attempts '99999999999' is not a whole number from 1 to 100"},
       }) {
    SCOPED_TRACE(c.error);
    r = Parse(c.args);
    EXPECT_FALSE(r.Settings);
    EXPECT_EQ(r.Error, c.error);
  }
  // The message names the flag although the value came from the variable, unlike the one for
  // CAIRN_WINDOW.
  g_env["CAIRN_PROBE_ATTEMPTS"] = "many";
  EXPECT_EQ(Parse({}).Error, "--probe-attempts 'many' is not a whole number from 1 to 100");
  g_env.clear();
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
    std::filesystem::path Bundled;
  };
  // Paths compare element by element without touching the disk, so the ".." must be resolved in
  // the result: /opt/game/bin/cairn with ../share/cairn gives /opt/game/share/cairn. An absolute
  // XDG_DATA_HOME comes before HOME, so /xdg gives /xdg/cairn, whereas HOME gives
  // /home/a/.local/share/cairn.
  const Case cases[] = {
      {"installed", "/opt/game/bin/cairn", {{"HOME", "/home/a"}}, "/opt/game/share/cairn/definitions.json",
       "/home/a/.local/share/cairn", "/opt/game/share/cairn"},
      {"a build tree", "/src/build/play/app/cairn", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/a"}},
       "/src/build/play/share/cairn/definitions.json", "/xdg/cairn", "/src/build/play/share/cairn"},
      {"a relative XDG_DATA_HOME is ignored", "/g/bin/cairn", {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/a"}},
       "/g/share/cairn/definitions.json", "/home/a/.local/share/cairn", "/g/share/cairn"},
      {"nothing known", std::nullopt, {}, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Assigning replaces the whole map, so HOME from one case cannot leak into the last one, which
    // expects nothing to be found.
    g_env = c.Env;
    const AppSettingsDefaults d = DefaultAppSettings(c.Executable, "../share/cairn", &FakeEnv);
    EXPECT_EQ(d.DefinitionsPath, c.Definitions);
    EXPECT_EQ(d.DataFolder, c.Data);
    EXPECT_EQ(d.BundledDataFolder, c.Bundled);
    // Parsing succeeds even in the last case, where the defaults are empty; refusing empty paths
    // is left to CheckAppSettings.
    const auto parsed = ParseAppSettings({}, d, &FakeEnv);
    ASSERT_TRUE(parsed.Settings);
    EXPECT_EQ(parsed.Settings->BundledDataFolder, c.Bundled) << "no setting moves it";
  }
  g_env.clear();
}

TEST(AppSettings, CheckRefusesMissingDefinitionsAndCreatesTheDataFolder) {
  const test::TempFolder folder("settings");
  const std::filesystem::path& tmp = folder.Path();
  AppSettings s{tmp / "data" / "nested", tmp / "defs.json", false, {}, {}};
  EXPECT_NE(CheckAppSettings(s).find("is not a file"), std::string::npos);

  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the check looks for it.
  std::ofstream(tmp / "defs.json") << "[]";
  // An empty string means that the settings pass. The check has a side effect as well: it creates
  // data/nested, including the missing parent.
  EXPECT_EQ(CheckAppSettings(s), "");
  EXPECT_TRUE(std::filesystem::is_directory(s.DataFolder));

  std::ofstream(tmp / "plain") << "x";
  s.DataFolder = tmp / "plain";
  EXPECT_NE(CheckAppSettings(s).find("is not a folder"), std::string::npos);

  // Defaults that could not be found ask for the setting by its flag and variable.
  EXPECT_NE(CheckAppSettings({tmp / "data", "", false, {}, {}}).find("--definitions FILE or CAIRN_DEFINITIONS"),
            std::string::npos);
  EXPECT_NE(CheckAppSettings({"", tmp / "defs.json", false, {}, {}}).find("--data-dir DIR or CAIRN_DATA_DIR"),
            std::string::npos);
}

// The game's settings as the engine's application takes them: its data folder (with the
// preferences and the device identifier in it) and its bundled data as resources.
TEST(AppSettings, TheGameRunsThemThroughTheEnginesApplication) {
  const test::TempFolder folder("app-engine");
  const std::filesystem::path bundled = folder / "share" / "cairn";
  std::filesystem::create_directories(bundled);
  // The bundled document and the one named by the setting differ in their text, so the lookups
  // below can tell which was loaded.
  std::ofstream(bundled / "definitions.json") << "[\"bundled\"]";
  std::ofstream(bundled / "Version.txt") << "3231";
  std::ofstream(folder / "mine.json") << "[\"given\"]";
  AppSettings settings{folder / "data", folder / "mine.json", false, bundled, {}};
  ASSERT_EQ(CheckAppSettings(settings), "");

  auto log = std::make_shared<CapturingEngineLog>();
  engine::WorldSettings world;
  world.Log = log;
  world.App = ApplicationSettingsFor(settings, log);
  // This has to be read before the next line moves world into the game.
  EXPECT_FALSE(world.App.Device.UniqueIdentifier.empty());
  engine::World game(std::move(world));
  engine::Application& app = game.App();
  AddBundledResources(app.Resources(), settings);

  EXPECT_EQ(app.PersistentDataPath(), settings.DataFolder);
  EXPECT_EQ(app.DataPath(), bundled);
  EXPECT_EQ(app.Version(), kAppVersion);
  EXPECT_EQ(app.Identifier(), kAppIdentifier);
  EXPECT_EQ(app.Prefs().File(), settings.DataFolder / "playerprefs.json");
  EXPECT_TRUE(std::filesystem::is_regular_file(settings.DataFolder / "device_id"));
  // The two names differ only in their first letter and lead to different documents: "Definitions"
  // gives the file from the setting, and "definitions" the bundled file, named without its
  // extension.
  EXPECT_EQ(app.Resources().Load<engine::TextAsset>("Definitions")->Text(), "[\"given\"]") << "the setting's document";
  EXPECT_EQ(app.Resources().Load<engine::TextAsset>("definitions")->Text(), "[\"bundled\"]");
  EXPECT_EQ(app.Resources().Load<engine::TextAsset>("Version")->Text(), "3231");
  const auto map = engine::ReadResourceMap(app.Resources().Load<engine::TextAsset>("ResourcesMap")->Text());
  EXPECT_EQ(map.at("Version").Path, "Version");
  EXPECT_TRUE(log->Lines().empty());
}

}  // namespace
}  // namespace cairn
