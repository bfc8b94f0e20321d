/*
 * Turns defaults, environment variables and command-line arguments into one AppSettings value,
 * then into the engine's application settings and resources. DefaultAppSettings supplies the paths
 * ParseAppSettings starts from; the environment overwrites those, and the arguments overwrite
 * both. Parsing judges only the text, so CheckAppSettings has to follow it before the paths are
 * used: that is where the file system is consulted and the data folder made.
 * ApplicationSettingsFor and AddBundledResources then read the finished settings. Problems come
 * back as text for the caller, the first one found ending the work.
 */
#include "client/boot/app_settings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <tuple>

#include "client/boot/definitions_loading.h"
#include "engine/app/system_host.h"
#include "platform/http/http_address.h"
#include "platform/text/quoted.h"

namespace cairn {

// A variable set to nothing counts as unset, so an empty CAIRN_SERVER does not ask for network
// mode.
std::optional<std::string> ProcessEnv(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

bool BotPlays(const AppSettings& settings) { return settings.Bot || !settings.Window; }

std::string_view AppUsage() {
  return "usage: cairn [--data-dir DIR] [--definitions FILE] [--ui-picture FILE] [--window]\n"
         "             [--bot [--bot-pictures DIR] [--bot-quit-before STEP]]\n"
         "             [--server ADDRESS:PORT (--account TOKEN |\n"
         "              --account-service URL --account-secrets FILE [--identity-service URL])]\n"
         "             [--time-server URL] [--probe-server URL] [--probe-attempts N]\n"
         "Headless, the bot plays its road on the saved game through the screens as a person\n"
         "would (taps, the stick) and quits; with --window a person plays the game there.\n"
         "  --data-dir DIR      folder of the save (save.bin) and of unusable saves kept aside\n"
         "                      (save.bin.corrupt-<UTC time>); env CAIRN_DATA_DIR, default\n"
         "                      $XDG_DATA_HOME/cairn or ~/.local/share/cairn\n"
         "  --definitions FILE  game-balance document; env CAIRN_DEFINITIONS, default the\n"
         "                      definitions.json bundled with cairn\n"
         "  --ui-picture FILE   write a PNG picture of the UI as the session ends; env\n"
         "                      CAIRN_UI_PICTURE\n"
         "  --window            plays the game in a desktop window until it is closed\n"
         "                      (needs a display); env CAIRN_WINDOW=1\n"
         "  --bot               the bot's road, as headless runs play it anyway; with\n"
         "                      --window it plays there for a person to watch, then quits\n"
         "  --bot-pictures DIR  where the bot saves its milestone pictures (PNG) and the\n"
         "                      picture of a failure; default none\n"
         "  --bot-quit-before STEP  the bot plays its road as far as the first step of that\n"
         "                      name, then quits the game by the exit question\n"
         "  --server ADDRESS:PORT  plays against this game server (IPv4) instead of on the\n"
         "                      device alone; env CAIRN_SERVER; needs --account or\n"
         "                      --account-service\n"
         "  --account TOKEN     the account's server token for the game server; env\n"
         "                      CAIRN_ACCOUNT\n"
         "  --account-service URL  signs this device in at this account service (HTTPS, or\n"
         "                      HTTP on loopback) for its server token; env\n"
         "                      CAIRN_ACCOUNT_SERVICE; needs --account-secrets\n"
         "  --identity-service URL  the account calls' address when it is not the account\n"
         "                      service's; env CAIRN_IDENTITY_SERVICE\n"
         "  --account-secrets FILE  the account service's client secrets (JSON), kept\n"
         "                      outside the source tree; env CAIRN_ACCOUNT_SECRETS\n"
         "  --time-server URL   the server time's endpoint (.../api/datetime; HTTPS, or HTTP\n"
         "                      on loopback); env CAIRN_TIME_SERVER; default the probe\n"
         "                      server, else none: the game plays offline\n"
         "  --probe-server URL  the address the internet probe asks; env CAIRN_PROBE_SERVER;\n"
         "                      default the time server\n"
         "  --probe-attempts N  probe requests before the game counts itself offline, 1 to\n"
         "                      100; env CAIRN_PROBE_ATTEMPTS, default 3\n";
}

AppSettingsDefaults DefaultAppSettings(const std::optional<std::filesystem::path>& executable,
                                       const std::filesystem::path& dataFromBinary, EnvLookup env) {
  AppSettingsDefaults d;
  if (executable) {
    // With the executable /opt/cairn/bin/cairn and "../share/cairn" this gives
    // /opt/cairn/share/cairn. The ".." is folded in the text alone, without looking at the disk.
    d.BundledDataFolder = (executable->parent_path() / dataFromBinary).lexically_normal();
    d.DefinitionsPath = (d.BundledDataFolder / "definitions.json").lexically_normal();
  }
  // Relative values of the XDG variables are to be ignored.
  if (auto home = env("XDG_DATA_HOME"); home && std::filesystem::path(*home).is_absolute()) {
    d.DataFolder = std::filesystem::path(*home) / "cairn";
  } else if (auto h = env("HOME")) {
    d.DataFolder = std::filesystem::path(*h) / ".local" / "share" / "cairn";
  }
  return d;
}

std::optional<rpc::IpEndPoint> ParseServerAddress(std::string_view text) {
  // The last colon divides the text, so whatever stands before it, further colons included, must
  // parse as an IPv4 address.
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<rpc::IpAddress> address = rpc::IpAddress::TryParse(text.substr(0, colon));
  if (!address || address->GetFamily() != rpc::IpAddress::Family::V4) return std::nullopt;
  const std::string_view port = text.substr(colon + 1);
  // At most five digits, so value stays at or below 99999 and cannot overflow. "00080" passes as
  // 80, while "007777" is refused for its length.
  if (port.empty() || port.size() > 5) return std::nullopt;
  uint32_t value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  // This range makes the narrowing to uint16_t below lossless: 65535 fits, 65536 has already been
  // turned down.
  if (value == 0 || value > 65535) return std::nullopt;
  return rpc::IpEndPoint{*address, static_cast<uint16_t>(value)};
}

namespace {

// Digits alone, 1 to the most a probe may try.
std::optional<std::int32_t> ParseProbeAttempts(std::string_view text) {
  std::int32_t value = 0;
  // from_chars takes no leading space or plus sign and reports a number too big for the type as an
  // error. For "3x" it stops at the x, so end falls short of the text and the value is refused;
  // "-1" is read whole and fails the range check.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > ServiceAddresses::kMaxProbeAttempts) return std::nullopt;
  return value;
}

}  // namespace

// Combinations are judged after both sources are read, since an option may come before the one it
// depends on. --help just sets a flag: parsing goes on, and a later bad argument still gives an
// error instead of settings.
AppSettingsResult ParseAppSettings(std::span<const std::string_view> args, const AppSettingsDefaults& defaults,
                                   EnvLookup env) {
  AppSettings s;
  s.DataFolder = defaults.DataFolder;
  s.DefinitionsPath = defaults.DefinitionsPath;
  s.BundledDataFolder = defaults.BundledDataFolder;
  if (auto v = env("CAIRN_DATA_DIR")) s.DataFolder = *v;
  if (auto v = env("CAIRN_DEFINITIONS")) s.DefinitionsPath = *v;
  if (auto v = env("CAIRN_UI_PICTURE"); v && !v->empty()) s.UiPicturePath = *v;
  if (auto v = env("CAIRN_WINDOW")) {
    // Refused before the arguments are looked at, so a bad value here fails the parse even when
    // --window is given.
    if (*v != "1" && *v != "0") return {std::nullopt, "CAIRN_WINDOW " + Quoted(*v, '\'') + " is neither 1 nor 0"};
    s.Window = *v == "1";
  }
  // Kept as optionals apart from the settings, because the checks below must tell a missing value
  // from a given one, whichever source it came from.
  std::optional<std::string> server = env("CAIRN_SERVER");
  std::optional<std::string> account = env("CAIRN_ACCOUNT");
  std::optional<std::string> accountService = env("CAIRN_ACCOUNT_SERVICE");
  std::optional<std::string> identityService = env("CAIRN_IDENTITY_SERVICE");
  std::optional<std::string> accountSecrets = env("CAIRN_ACCOUNT_SECRETS");
  std::optional<std::string> timeServer = env("CAIRN_TIME_SERVER");
  std::optional<std::string> probeServer = env("CAIRN_PROBE_SERVER");
  std::optional<std::string> probeAttempts = env("CAIRN_PROBE_ATTEMPTS");

  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    if (a == "--help" || a == "-h") {
      s.ShowHelp = true;
      continue;
    }
    // Flags match as whole arguments. "--window=1" is not one: it is split below into the key
    // "--window", which the list of valued options lacks, and is reported as unknown.
    if (a == "--window") {
      s.Window = true;
      continue;
    }
    if (a == "--bot") {
      s.Bot = true;
      continue;
    }
    std::string_view key = a;
    std::optional<std::string_view> value;
    // Splits at the first '=' alone, so "--time-server=URL?a=b" gives the value "URL?a=b".
    if (auto eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
      key = a.substr(0, eq);
      value = a.substr(eq + 1);
    }
    // Tested before a value is fetched, so a mistyped option at the end of the line is reported as
    // unknown and not as lacking a value. A new valued option needs an entry here as well as a
    // branch below.
    if (key != "--data-dir" && key != "--definitions" && key != "--ui-picture" && key != "--server" &&
        key != "--account" && key != "--account-service" && key != "--identity-service" &&
        key != "--account-secrets" && key != "--time-server" && key != "--probe-server" &&
        key != "--probe-attempts" && key != "--bot-pictures" && key != "--bot-quit-before") {
      return {std::nullopt, "unknown argument " + Quoted(a, '\'')};
    }
    if (!value) {
      if (i + 1 >= args.size()) return {std::nullopt, std::string(key) + " needs a value"};
      value = args[++i];
    }
    if (value->empty()) return {std::nullopt, std::string(key) + " needs a non-empty value"};
    if (key == "--data-dir") {
      s.DataFolder = std::string(*value);
    } else if (key == "--ui-picture") {
      s.UiPicturePath = std::string(*value);
    } else if (key == "--definitions") {
      s.DefinitionsPath = std::string(*value);
    } else if (key == "--server") {
      server = std::string(*value);
    } else if (key == "--account") {
      account = std::string(*value);
    } else if (key == "--account-service") {
      accountService = std::string(*value);
    } else if (key == "--identity-service") {
      identityService = std::string(*value);
    } else if (key == "--time-server") {
      timeServer = std::string(*value);
    } else if (key == "--probe-server") {
      probeServer = std::string(*value);
    } else if (key == "--probe-attempts") {
      probeAttempts = std::string(*value);
    } else if (key == "--bot-pictures") {
      s.BotPictures = std::string(*value);
    } else if (key == "--bot-quit-before") {
      s.BotQuitBefore = std::string(*value);
    } else {
      // Only --account-secrets is left here, as the key list above let through no other name
      // without a branch.
      accountSecrets = std::string(*value);
    }
  }
  if (!s.BotPictures.empty() && !BotPlays(s)) return {std::nullopt, "--bot-pictures with --window needs --bot"};
  if (!s.BotQuitBefore.empty() && !BotPlays(s)) return {std::nullopt, "--bot-quit-before with --window needs --bot"};
  // Each row ties an option's name to the text read and the field it fills. The name in an error
  // is the option's even when the text came from the environment.
  for (const auto& [name, url, into] : {std::tuple{"--time-server", &timeServer, &s.Services.TimeEndpoint},
                                        {"--probe-server", &probeServer, &s.Services.ProbeEndpoint}}) {
    if (!*url) continue;
    if (!http::IsAllowedUrl(**url)) {
      return {std::nullopt, std::string(name) + " " + Quoted(**url, '\'') + " must be an HTTPS address (plain HTTP only on loopback)"};
    }
    *into = **url;
  }
  if (probeAttempts) {
    const std::optional<std::int32_t> attempts = ParseProbeAttempts(*probeAttempts);
    if (!attempts) {
      return {std::nullopt, "--probe-attempts " + Quoted(*probeAttempts, '\'') + " is not a whole number from 1 to " +
                                std::to_string(ServiceAddresses::kMaxProbeAttempts)};
    }
    s.Services.ProbeAttempts = *attempts;
  }
  // An identity service or a secrets file alone does not open this block: without any of these
  // three they have no effect and the mode stays Local.
  if (server || account || accountService) {
    if (!server) {
      return {std::nullopt, std::string(account ? "--account" : "--account-service") +
                                " needs --server ADDRESS:PORT (or CAIRN_SERVER)"};
    }
    // Applies across sources too: CAIRN_ACCOUNT in the environment together with --account-service
    // on the command line is refused.
    if (account && accountService) {
      return {std::nullopt, "give either --account TOKEN or --account-service URL, not both"};
    }
    if (!account && !accountService) {
      return {std::nullopt, "--server needs --account TOKEN (or CAIRN_ACCOUNT) or --account-service URL (or "
                            "CAIRN_ACCOUNT_SERVICE)"};
    }
    s.Server = ParseServerAddress(*server);
    if (!s.Server) {
      return {std::nullopt, "--server " + Quoted(*server, '\'') + " is not an IPv4 address and port such as 127.0.0.1:7777"};
    }
    if (account) {
      // With a given token, the identity service and secrets settings are neither checked nor
      // stored.
      s.Account = *account;
    } else {
      // Tokens and secrets travel to these addresses: never in the clear beyond this machine.
      for (const auto& [name, url] : {std::pair{"--account-service", accountService}, {"--identity-service", identityService}}) {
        if (url && !http::IsAllowedUrl(*url)) {
          return {std::nullopt, std::string(name) + " " + Quoted(*url, '\'') + " must be an HTTPS address (plain HTTP only on loopback)"};
        }
      }
      if (!accountSecrets) {
        return {std::nullopt, "--account-service needs --account-secrets FILE (or CAIRN_ACCOUNT_SECRETS)"};
      }
      s.AccountService = *accountService;
      s.IdentityService = identityService.value_or(*accountService);
      s.AccountSecretsPath = *accountSecrets;
    }
    // Reached only when the server address and one way of identifying the account have passed, so
    // Network implies that Server is set.
    s.LoadMode = LoadModes::Network;
  }
  return {s, {}};
}

// Stops at the first problem. The definitions come before the folder because the folder check may
// create directories: a run turned away for its definitions leaves nothing behind on disk.
std::string CheckAppSettings(const AppSettings& settings) {
  std::error_code ec;
  if (settings.DefinitionsPath.empty()) {
    return "no definitions document: the folder of cairn cannot be found; give one with --definitions FILE or "
           "CAIRN_DEFINITIONS";
  }
  if (settings.DataFolder.empty()) {
    return "no data folder: neither XDG_DATA_HOME nor HOME is set; give one with --data-dir DIR or CAIRN_DATA_DIR";
  }
  if (!std::filesystem::is_regular_file(settings.DefinitionsPath, ec)) {
    return "definitions document '" + settings.DefinitionsPath.string() +
           "' is not a file; give another with --definitions FILE or CAIRN_DEFINITIONS";
  }
  // Being a regular file says nothing of the right to read it, so it is opened once and closed
  // again at the end of the if.
  if (std::ifstream probe(settings.DefinitionsPath); !probe) {
    return "definitions document '" + settings.DefinitionsPath.string() + "' cannot be read";
  }
  if (const auto size = std::filesystem::file_size(settings.DefinitionsPath, ec); !ec && size > MaxDefinitionsFileBytes) {
    return DefinitionsTooLarge(settings.DefinitionsPath, size) + "; give another with --definitions FILE or CAIRN_DEFINITIONS";
  }
  // create_directories also returns false for a folder already there, so existence is settled
  // first and false below means failure.
  if (std::filesystem::exists(settings.DataFolder, ec)) {
    if (!std::filesystem::is_directory(settings.DataFolder, ec)) {
      return "data folder '" + settings.DataFolder.string() + "' is not a folder";
    }
  } else if (!std::filesystem::create_directories(settings.DataFolder, ec) || ec) {
    return "data folder '" + settings.DataFolder.string() + "' cannot be created: " + ec.message();
  }
  return {};
}

engine::ApplicationSettings ApplicationSettingsFor(const AppSettings& settings, const std::shared_ptr<EngineLog>& log) {
  engine::ApplicationSettings app;
  app.Info.PersistentDataPath = settings.DataFolder;
  app.Info.DataPath = settings.BundledDataFolder;
  app.Info.Version = std::string(kAppVersion);
  app.Info.Identifier = std::string(kAppIdentifier);
  app.Info.Platform = engine::RuntimePlatform::LinuxPlayer;
#ifdef NDEBUG
  app.Info.IsDebugBuild = false;
#else
  app.Info.IsDebugBuild = true;
#endif
  // log is dereferenced here, so the caller must not pass a null one.
  app.Device = engine::ReadSystemDevice(settings.DataFolder, *log);
  app.Host = std::make_shared<engine::SystemHost>(settings.DataFolder, log);
  app.PrefsInDataFolder = true;
  return app;
}

void AddBundledResources(engine::Resources& resources, const AppSettings& settings) {
  std::error_code ec;
  // A bundled folder that is unknown or absent is passed over without an error; the definitions
  // can still come from elsewhere.
  if (!settings.BundledDataFolder.empty() && std::filesystem::is_directory(settings.BundledDataFolder, ec)) {
    resources.AddTextFolder(settings.BundledDataFolder);
  }
  // The lambda owns a copy of the path, so settings may be gone when it runs, and the file is read
  // at that point and not here.
  resources.AddTextSource("Definitions", [path = settings.DefinitionsPath] { return ReadDefinitionsDocument(path); });
  resources.AddResourceMapDocument();
}

}  // namespace cairn
