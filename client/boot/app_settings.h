#pragma once
// Settings of the headless game: where the definitions come from and where the save lives.
// Read from the command line first, then the environment, then defaults: the definitions
// bundled with the executable (found relative to its own folder, so a build tree, a moved
// checkout and an installed copy all work) and the user's data folder.
//
// The game runs them through the engine's application: the data folder is its persistent data
// folder (the save, the preferences, the device identifier), and the bundled data folder's files
// and the definitions document are text documents among its resources ("Definitions").

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/app/application.h"
#include "engine/engine_log.h"
#include "net/rpc/end_point.h"
#include "services/service_addresses.h"

namespace cairn {

// The app's version string and package identifier.
inline constexpr std::string_view kAppVersion = "0.56.3";
inline constexpr std::string_view kAppIdentifier = "com.cairn.survival";

// Where the game's state lives: on the device alone (two local cores that must agree), on a
// game server that replays every command, or on the device with the player signed in at the
// games platform (the mode of a phone build with a games-platform binding).
enum class LoadModes : int32_t { Local = 0, Network = 1, ProviderNetwork = 2 };

struct AppSettings {
  std::filesystem::path DataFolder;        // save.bin and unusable saves kept aside live here
  std::filesystem::path DefinitionsPath;   // the game-balance document
  bool ShowHelp = false;
  std::filesystem::path BundledDataFolder;  // the data bundled with cairn; no setting of its own
  std::filesystem::path UiPicturePath;      // when set, a PNG of the UI as the session ends
  bool Window = false;                      // played in a desktop window instead of headless
  bool Bot = false;                         // --bot: the bot's road played in the window too
  std::filesystem::path BotPictures{};      // where the bot's milestone pictures go; none when empty
  std::string BotQuitBefore{};              // the bot's road ends before this step, by the exit question
  LoadModes LoadMode = LoadModes::Local;    // Network when a server is given
  std::optional<rpc::IpEndPoint> Server = std::nullopt;  // the game server, IPv4 address and port
  std::string Account{};                    // the account's server token, or empty with AccountService
  // Sign-in instead of a given token: the account service's address (its identity address too
  // unless IdentityService is set) and the file of its secrets, outside the source tree.
  std::string AccountService{};
  std::string IdentityService{};
  std::filesystem::path AccountSecretsPath{};
  // The time endpoint, the internet probe's address and its attempts; no address: offline.
  ServiceAddresses Services{};
};

// Empty where no default can be found; CheckAppSettings then asks for the setting.
struct AppSettingsDefaults {
  std::filesystem::path DataFolder;
  std::filesystem::path DefinitionsPath;
  std::filesystem::path BundledDataFolder;
};

// Lookup of an environment variable; injectable so tests need not touch the real environment.
using EnvLookup = std::optional<std::string> (*)(std::string_view name);
std::optional<std::string> ProcessEnv(std::string_view name);

// The defaults for an executable at executable whose bundled data lies in dataFromBinary
// (relative to the executable's folder): "definitions.json" there, and the data folder
// $XDG_DATA_HOME/cairn, else $HOME/.local/share/cairn.
AppSettingsDefaults DefaultAppSettings(const std::optional<std::filesystem::path>& executable,
                                       const std::filesystem::path& dataFromBinary, EnvLookup env = &ProcessEnv);

struct AppSettingsResult {
  std::optional<AppSettings> Settings;
  std::string Error;  // set when Settings is empty
};

// Parses "--data-dir DIR", "--definitions FILE", "--ui-picture FILE", "--server ADDRESS:PORT",
// "--account TOKEN", "--account-service URL", "--identity-service URL", "--account-secrets FILE",
// "--time-server URL", "--probe-server URL", "--probe-attempts N", "--window" and "--help" (the
// valued ones also in "--opt=value" form), with CAIRN_DATA_DIR, CAIRN_DEFINITIONS,
// CAIRN_UI_PICTURE, CAIRN_SERVER, CAIRN_ACCOUNT, CAIRN_ACCOUNT_SERVICE, CAIRN_IDENTITY_SERVICE,
// CAIRN_ACCOUNT_SECRETS, CAIRN_TIME_SERVER, CAIRN_PROBE_SERVER, CAIRN_PROBE_ATTEMPTS and
// CAIRN_WINDOW ("1" or "0") as fall-backs. A server goes with either an account token or an
// account service with its secrets (the device signs in there), and selects the network mode.
// Service addresses must be HTTPS, or plain HTTP on this machine's loopback.
AppSettingsResult ParseAppSettings(std::span<const std::string_view> args, const AppSettingsDefaults& defaults,
                                   EnvLookup env = &ProcessEnv);

// Checks that both settings are given, that the definitions document is a readable file and
// that the data folder exists or can be created. Returns an empty string when all is well,
// otherwise the reason.
std::string CheckAppSettings(const AppSettings& settings);

// Whether the bot plays the run: always headless, and in the window when asked for (--bot);
// the window alone is a person's free play.
bool BotPlays(const AppSettings& settings);

std::string_view AppUsage();

// "127.0.0.1:7777": an IPv4 address and a port from 1 to 65535; nothing for any other text.
std::optional<rpc::IpEndPoint> ParseServerAddress(std::string_view text);

// The engine application of the game on this machine: the data folder as its persistent data
// folder with the preferences in it, the bundled data folder as its own data, the device read
// from the system (problems go to log) and the system's host.
engine::ApplicationSettings ApplicationSettingsFor(const AppSettings& settings, const std::shared_ptr<EngineLog>& log);

// The game's built-in resources: every file of the bundled data folder as a text document, the
// definitions document as "Definitions", and the resources map as "ResourcesMap".
void AddBundledResources(engine::Resources& resources, const AppSettings& settings);

}  // namespace cairn
