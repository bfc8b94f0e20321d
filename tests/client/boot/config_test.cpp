// The client's configuration: the document chosen by the data folder's environment file, its
// members read without regard to case, the load mode fixed by the settings, the client secret
// from the account-secrets file, the game version, the version record's addresses.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/boot/config.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

using engine::test::EngineHarness;

// A module state's type, as the network identity names it in its request.
struct DiaryModuleState {};

// Binary mode keeps the bytes as given, so a control byte or a line end reaches the loader
// unchanged. An existing file is replaced, not appended to, which the tests that write the same
// path twice rely on. The stream is a temporary, so it is flushed and closed by the end of the
// statement, before the code under test reads the file.
void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Turns a throw into text that can be compared. A run that throws nothing gives "no error", so an
// expected failure that doesn't happen shows up as a readable mismatch. Only exceptions derived
// from std::exception are caught; anything else goes on to the test framework.
std::string ErrorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

TEST(Config, EachEnvironmentLoadsItsBundledDocument) {
  struct Case {
    const char* name;
    std::optional<std::string> environmentFile;  // none: no file
    Config::Environment env;
    // The shipped document names no content network: the network mode plays against the
    // server the player names.
    std::optional<std::string> cdnUrl;
    const char* error;  // null: none logged
  };
  // Mended: the word was quoted with its control bytes kept.
  const std::string hostile = "\x01" + std::string(999, 'a');
  const std::string hostileError = "Environment.txt names no environment (\"\\u0001" + std::string(119, 'a') +
                                   "...\" (1000 bytes)); the Production configuration is used";
  // Blanks and the line end around the word are dropped, but its case counts: "Staging" is found
  // and "staging" is not. A missing file falls back to Production silently, an unknown word does
  // so with one logged error. The last case points into hostileError, which therefore has to
  // outlive this list.
  const std::vector<Case> cases = {
      {"no file", std::nullopt, Config::Environment::Production, std::nullopt, nullptr},
      {"staging", "  Staging\n", Config::Environment::Staging, "https://content.cairn.example/staging/", nullptr},
      {"production", "Production", Config::Environment::Production, std::nullopt, nullptr},
      {"a word of no environment", "staging", Config::Environment::Production, std::nullopt,
       "Environment.txt names no environment (\"staging\"); the Production configuration is used"},
      {"a long word of control bytes", hostile, Config::Environment::Production, std::nullopt,
       hostileError.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so that the resources and the logged errors of one case don't
    // count in the next.
    EngineHarness h;
    engine::Application& app = h.world.App();
    // The shipped documents have to be among the resources before the load, which looks its
    // document up there by name.
    app.Resources().AddTextFolder(app.DataPath());
    if (c.environmentFile) WriteFile(app.PersistentDataPath() / "Environment.txt", *c.environmentFile);

    const std::shared_ptr<Config> config = Config::Load(app, ConfigSettings{LoadModes::Local, {}, {}}, h.world.Log());
    EXPECT_EQ(config->Env(), c.env);
    EXPECT_EQ(config->CdnUrl(), c.cdnUrl);
    // The file name is appended with no separator put in between, so a document's address has to
    // bring its own trailing slash. Without an address the bare file name remains.
    EXPECT_EQ(config->GameVersionsConfigUrl(), c.cdnUrl.value_or("") + "GameVersions.json");
    EXPECT_EQ(config->VersionsFromContentNetwork(), c.cdnUrl.has_value());
    // The bundled documents say ProviderNetwork; the settings decide.
    EXPECT_EQ(config->LoadMode(), LoadModes::Local);
    EXPECT_EQ(config->BundleMode(), BundleMode::Local);
    // The version document gives only the last number: "0.56.3" from the app and "3231" from the
    // document are joined with a dot.
    EXPECT_EQ(config->GameVersion(), "0.56.3.3231") << "the app's version and the bundled Version document";
    EXPECT_EQ(config->ClientSecret(), "") << "the bundled documents hold no secret";
    const std::vector<std::string> errors = h.TakeErrors();
    EXPECT_EQ(errors.size(), c.error ? 1u : 0u);
    // The count above is an EXPECT, which lets the test go on, so the list may still be empty here
    // and errors[0] must be guarded.
    if (c.error && !errors.empty()) {
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
  }
}

TEST(Config, TheDocumentsMembersAreReadWithoutCaseAndTheSettingsFixTheModes) {
  EngineHarness h;
  engine::Application& app = h.world.App();
  // The member names differ in case from one another on purpose, and the load mode and secret
  // given here compete with those of the settings below.
  app.Resources().AddText("Config", R"({"LOADMODE": 1, "bundleMode": 1, "Scope": "openid", "cdnurl": "https://cdn.test/",
                                        "clientSecret": "from-the-document", "disconnectTimeout": 3000})");
  const std::shared_ptr<Config> config =
      Config::Load(app, ConfigSettings{LoadModes::ProviderNetwork, "from-the-secrets-file", {}}, h.world.Log());
  EXPECT_EQ(config->LoadMode(), LoadModes::ProviderNetwork);
  EXPECT_EQ(config->BundleMode(), BundleMode::Local);
  EXPECT_EQ(config->Scope(), "openid");
  EXPECT_EQ(config->CdnUrl(), "https://cdn.test/");
  EXPECT_EQ(config->BundlesCdnUrl(), std::nullopt);
  EXPECT_EQ(config->DisconnectTimeout(), 3000);
  EXPECT_EQ(config->MaxCommandsInPacket(), 0) << "a missing number is 0";
  EXPECT_EQ(config->ClientSecret(), "from-the-secrets-file");
  EXPECT_EQ(config->GameVersion(), "0.56.3.3231") << "no Version document: the fixed version";
  // The same version as four numbers, parsed from the dotted text.
  EXPECT_EQ(config->GameVersionAsVersion(), (contract::Version{0, 56, 3, 3231}));

  const std::filesystem::path data = app.PersistentDataPath();
  // The local paths hang off the app's persistent data folder; the document above names none of
  // them.
  EXPECT_EQ(config->LocalSavePath(), data / "save.bin");
  EXPECT_EQ(config->CachedCommandsQueuePath(), data / "commandsQueue.dat");
  EXPECT_EQ(config->GameConfigsCacheDirPath(), data / "GameData");
  EXPECT_EQ(config->BundlesManifestCacheDirPath(), data / "BundlesManifests");
  EXPECT_EQ(config->DeviceUniqueIdentifier(), app.Device().UniqueIdentifier);
  EXPECT_EQ(config->GameName(), "com.cairn.test");
  EXPECT_FALSE(config->GlobalCancellationToken().IsCancellationRequested());

  // The document's secret is ignored, and neither it nor the real one reaches the log.
  bool warned = false;
  // Both secrets begin with "from-the-", so one search covers the document's and the real one, on
  // every channel. The loop also notes whether some warning names the ignored member.
  for (const CapturingEngineLog::Line& line : h.log->Lines()) {
    EXPECT_EQ(line.Text.find("from-the-"), std::string::npos) << line.Text;
    warned = warned || (line.Channel == EngineLogChannel::Warning && line.Text.find("clientSecret") != std::string::npos);
  }
  EXPECT_TRUE(warned);

  // A second load in the same app: the environment file now selects Config_Staging, and nothing is
  // taken from the "Config" document still among the resources. Its scope was "openid", yet here
  // the scope is absent. A missing text is thus nullopt, where a missing number is 0.
  app.Resources().AddText("Config_Staging", "{}");
  WriteFile(data / "Environment.txt", "Staging");
  const std::shared_ptr<Config> empty = Config::Load(app, ConfigSettings{}, h.world.Log());
  EXPECT_EQ(empty->GameVersionsConfigUrl(), "GameVersions.json") << "no cdnUrl";
  EXPECT_EQ(empty->Scope(), std::nullopt);
}

TEST(Config, AnUnusableDocumentOrVersionStopsTheLoad) {
  struct Case {
    const char* name;
    std::optional<std::string> document;  // none: not among the resources
    std::optional<std::string> version;   // the Version document
    // The beginning of the expected message; what follows it is not compared.
    std::string error;
  };
  // Members are checked for type and range, with no conversion: "5" is not taken as 5, nor is 1.5
  // rounded. 2147483648 is one more than the largest 32-bit signed integer. The last case needs a
  // valid document, so that the load gets as far as joining "0.56.3" and "build 7".
  const std::vector<Case> cases = {
      {"no document", std::nullopt, std::nullopt, "no configuration document \"Config\" among the app's resources"},
      {"not JSON", "{\"cdnUrl\": ", std::nullopt, "configuration document \"Config\": it is not JSON"},
      {"not an object", "[1]", std::nullopt, "configuration document \"Config\" is no JSON object"},
      {"a text for a number", R"({"disconnectTimeout": "5"})", std::nullopt,
       "configuration document \"Config\": disconnectTimeout must be an integer"},
      {"a fraction", R"({"sendCommandsDelay": 1.5})", std::nullopt,
       "configuration document \"Config\": sendCommandsDelay must be an integer"},
      {"too large", R"({"packetBatchingTime": 2147483648})", std::nullopt,
       "configuration document \"Config\": packetBatchingTime is out of the range of a 32-bit integer"},
      {"a number for a text", R"({"cdnUrl": 5})", std::nullopt, "configuration document \"Config\": cdnUrl must be a text"},
      {"a build that is no number", "{}", "build 7",
       "the game version \"0.56.3.build 7\" is no dotted version of 2 to 4 numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineHarness h;
    engine::Application& app = h.world.App();
    // Added only when the case has one, since an absent document and an empty one are different
    // inputs.
    if (c.document) app.Resources().AddText("Config", *c.document);
    if (c.version) app.Resources().AddText("Version", *c.version);
    const std::string error = ErrorOf([&] { Config::Load(app, ConfigSettings{}, h.world.Log()); });
    // Cutting the message to the expected length allows for details after it, such as a parser's
    // own words. If the message is shorter, substr returns all of it and the comparison fails
    // normally.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
  }
}

TEST(Config, TheEditorKeepsTheFixedVersion) {
  // The platform is set through the harness's settings callback, so the app already counts as an
  // editor when the configuration loads.
  EngineHarness h([](engine::ApplicationSettings& app) { app.Info.Platform = engine::RuntimePlatform::LinuxEditor; });
  engine::Application& app = h.world.App();
  app.Resources().AddText("Config", "{}");
  // Were this document used, the version would end in 9999.
  app.Resources().AddText("Version", "9999");
  EXPECT_EQ(Config::Load(app, ConfigSettings{}, h.world.Log())->GameVersion(), "0.56.3.3231");
}

TEST(Config, CreateIpEndPoint) {
  const rpc::IpEndPoint parsed = Config::CreateIPEndPoint("10.0.0.1:7777");
  EXPECT_EQ(parsed.Address, rpc::IpAddress::V4(10, 0, 0, 1));
  EXPECT_EQ(parsed.Port, 7777);
  struct Case {
    const char* text;
    const char* error;
  };
  // Exactly one colon is required, so none and two are both format errors. The address must be
  // numeric; a host name is not looked up. The port takes digits alone, with no sign, blank or
  // empty text, and ends at 65535. The last value exceeds even 32 bits and must give the same
  // error as 65536, not an overflow or a different exception.
  for (const Case& c : std::vector<Case>{{"10.0.0.1", "Invalid endpoint format"},
                                         {"10.0.0.1:77:77", "Invalid endpoint format"},
                                         {"game.server:7777", "Invalid ip-adress"},
                                         {"10.0.0.1:+7777", "Invalid port"},
                                         {"10.0.0.1: 7777", "Invalid port"},
                                         {"10.0.0.1:", "Invalid port"},
                                         {"10.0.0.1:65536", "Invalid port"},
                                         {"10.0.0.1:99999999999", "Invalid port"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ErrorOf([&] { Config::CreateIPEndPoint(c.text); }), c.error);
  }
}

TEST(Config, TheVersionRecordGivesTheServersAddresses) {
  EngineHarness h;
  engine::Application& app = h.world.App();
  app.Resources().AddText("Config", "{}");
  // Only the game server varies between records; the other two addresses stay fixed, so the
  // expected URLs below can be spelled out.
  auto record = [](const char* gameServer) {
    auto info = std::make_shared<GameVersionInfo>();
    info->GameServerIp = gameServer;
    info->AuthServerUrl = "https://auth.test";
    info->IdentityUrl = "https://id.test";
    return info;
  };

  const std::shared_ptr<Config> provider = Config::Load(app, ConfigSettings{LoadModes::ProviderNetwork, {}, {}}, h.world.Log());
  // The addresses exist only once SetGameVersionInfo has been called; asking earlier throws
  // instead of giving an empty text.
  EXPECT_THROW(static_cast<void>(provider->IdentityUrl()), std::logic_error) << "before the version check";
  provider->SetGameVersionInfo(record("10.0.0.1:7777"));
  EXPECT_EQ(provider->GameServerIpEndPoint(), std::nullopt) << "only the Network mode has a game server";
  EXPECT_EQ(provider->AuthServerUrlDevice(), "https://auth.test");
  EXPECT_EQ(provider->RegisterUrlDevice(), "https://auth.test/account/InternalSigIn");
  EXPECT_EQ(provider->AuthServerUrlSocial(), "https://auth.test/account/ExternalSigIn");
  EXPECT_EQ(provider->IntrospectClientUrl(), "https://auth.test/connect/introspect");
  EXPECT_EQ(provider->AbTestHistoryUrl(), "https://id.test/AbTesting/History");
  EXPECT_EQ(provider->AbTestConfigurationUrl(), "https://id.test/AbTesting/Configuration");
  EXPECT_EQ(provider->ExecuteCachedCommandsUrl(), "https://id.test/PlayerInfo/ExecuteCommands");
  // The query carries the type's bare name without its namespaces, so renaming the struct at the
  // top of this file changes the expected address.
  EXPECT_EQ(provider->GetModuleInfoUrl<DiaryModuleState>(), "https://id.test/PlayerInfo/State?modules=DiaryModuleState");

  // Same app and document as above; only the load mode differs, and with it the same record now
  // yields an end point.
  const std::shared_ptr<Config> network = Config::Load(app, ConfigSettings{LoadModes::Network, {}, {}}, h.world.Log());
  network->SetGameVersionInfo(record("10.0.0.1:7777"));
  EXPECT_EQ(network->GameServerIpEndPoint(), (rpc::IpEndPoint{rpc::IpAddress::V4(10, 0, 0, 1), 7777}));
  // Setting another record replaces the end point. With the tag before the port, the record's own
  // address and port give way to the loopback one.
  network->SetGameVersionInfo(record("10.0.0.1:TCP/7777"));
  EXPECT_EQ(network->GameServerIpEndPoint(), (rpc::IpEndPoint{rpc::IpAddress::V4(127, 0, 0, 1), 50555}))
      << "the relay's local end point";
  // In this mode an empty game server address is refused at once, when the record is set.
  EXPECT_THROW(network->SetGameVersionInfo(record("")), std::invalid_argument);

  // Only the tag in capitals asks for the relay; a record without an address asks for nothing.
  EXPECT_TRUE(record("10.0.0.1:TCP/7777")->UseUdpWrapper());
  EXPECT_FALSE(record("10.0.0.1:tcp/7777")->UseUdpWrapper());
  EXPECT_FALSE(GameVersionInfo{}.UseUdpWrapper());
}

TEST(Config, TheSettingsChooseTheLoadModeAndGiveTheSecret) {
  struct Case {
    LoadModes settings;
    bool binding;
    LoadModes chosen;
  };
  // The second value turns Local into ProviderNetwork and leaves Network as it is.
  for (const Case& c : std::vector<Case>{{LoadModes::Local, false, LoadModes::Local},
                                         {LoadModes::Local, true, LoadModes::ProviderNetwork},
                                         {LoadModes::Network, false, LoadModes::Network},
                                         {LoadModes::Network, true, LoadModes::Network}}) {
    AppSettings settings;
    settings.LoadMode = c.settings;
    EXPECT_EQ(ChooseLoadMode(settings, c.binding), c.chosen);
  }

  test::TempFolder folder{"config-secrets"};
  AppSettings settings;
  // With no path set the secret is simply empty and nothing throws.
  EXPECT_EQ(ConfigSettingsFor(settings, false).ClientSecret, "") << "no secrets file";
  settings.AccountSecretsPath = folder.Path() / "secrets.json";
  // The file holds two members with similar names; the one called exactly ClientSecret has to be
  // picked.
  WriteFile(settings.AccountSecretsPath, R"({"ClientSecret": "device-secret", "MobileClientSecret": "m"})");
  EXPECT_EQ(ConfigSettingsFor(settings, false).ClientSecret, "device-secret");
  // A file that is there but can't be parsed throws, unlike the unset path above, so a damaged
  // file is not mistaken for having no secret.
  WriteFile(settings.AccountSecretsPath, "{");
  EXPECT_THROW(ConfigSettingsFor(settings, false), std::invalid_argument);
}

}  // namespace
}  // namespace cairn
