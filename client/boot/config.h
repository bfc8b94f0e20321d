#pragma once
// The client's configuration: read once at start-up from a JSON document among the app's
// resources ("Config", or "Config_Staging" when "Environment.txt" in the data folder says
// Staging), then shared by everything the start-up builds. It carries the load mode and bundle
// mode that choose the start-up services, the sign-in parameters, the content-network
// addresses, the fixed local file paths, the game version the version check looks up, and the
// server addresses of the version record that check stores into it.
//
// Two values never come from the document:
//   - the load mode is fixed by the application's settings (ChooseLoadMode): Local by default,
//     Network when the game is given a server, ProviderNetwork with a games-platform binding;
//     the bundle mode is always Local. A document's loadMode and bundleMode are ignored.
//   - the client secret comes from the account-secrets file the settings name (never from a
//     bundled document, which would put it in the repository), and is written to no log.
//
// The configuration is made on the main thread and read from any thread afterwards. The version
// record is stored once by the version check, before anything that reads it is made.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "client/boot/app_settings.h"
#include "client/boot/game_version_info.h"
#include "core/records/value_types.h"
#include "engine/async/cancellation.h"
#include "net/contract/contract_values.h"
#include "net/rpc/end_point.h"

namespace cairn {

namespace engine {
class Application;
class World;
}  // namespace engine

enum class BundleMode : int32_t { Local = 0, Network = 1 };

// A configuration document that cannot be used: missing, not JSON, a member of the wrong kind,
// or a game version that is no dotted version.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Network when the settings name a server (the player chose it), else ProviderNetwork when a
// games-platform binding is present, else Local.
LoadModes ChooseLoadMode(const AppSettings& settings, bool gamesPlatformBinding);

// What the configuration takes from the application's settings instead of its document.
struct ConfigSettings {
  LoadModes LoadMode = LoadModes::Local;
  std::string ClientSecret;  // empty without an account-secrets file
  // The game server the player named; in the Network mode it stands in for a content network's
  // versions table when the document names no content network.
  std::optional<rpc::IpEndPoint> GameServer;
  // Requests in a row that bring a bundle no byte before its download fails (at least 1).
  int32_t BundleDownloadTries = 3;
};

// The load mode as ChooseLoadMode says, and the client secret from the account-secrets file
// when the settings name one (std::invalid_argument, quoting none of it, when it is unusable).
ConfigSettings ConfigSettingsFor(const AppSettings& settings, bool gamesPlatformBinding);

// The members of a configuration document, matched by name without regard to letter case. A
// missing member is 0 or null; the document's loadMode and bundleMode are read but not used.
struct ConfigDocument {
  int32_t LoadMode = 0;
  int32_t PacketBatchingTime = 0;
  int32_t BundleMode = 0;
  Nullable<std::string> Scope;
  bool HasClientSecret = false;  // the document carries one, which is ignored
  Nullable<std::string> CdnUrl;
  Nullable<std::string> BundlesCdnUrl;
  int32_t MaxCommandsInPacket = 0;
  int32_t SendCommandsDelay = 0;
  int32_t DisconnectTimeout = 0;
};

// The document in text; ConfigError naming name and the member for anything else than a JSON
// object whose members are numbers within 32 bits and texts (or null).
ConfigDocument ParseConfigDocument(std::string_view text, std::string_view name);

class Config {
 public:
  enum class Environment : int32_t { Production = 0, Staging = 1 };

  static constexpr std::string_view kEnvironmentFileName = "Environment.txt";
  static constexpr std::string_view kVersionAssetName = "Version";
  // Without a "Version" document (and in the editor) the game version is this one.
  static constexpr std::string_view kDefaultGameVersion = "0.56.3.3231";

  // The document of each environment: Production "Config", Staging "Config_Staging".
  static std::string_view ConfigAssetName(Environment environment);
  static std::string_view EnvironmentName(Environment environment);
  // The member named exactly so, or nothing.
  static std::optional<Environment> ParseEnvironment(std::string_view name);

  // What the text of "Environment.txt" names: the environment (white space around its name
  // ignored), or Production with why, a short line quoting the text.
  struct EnvironmentChoice {
    Environment Env = Environment::Production;
    std::string Problem;
  };
  static EnvironmentChoice ChooseEnvironment(std::string_view fileText);

  struct ConfigText {
    std::string Text;
    Environment Env = Environment::Production;
  };
  // The document of the environment that "Environment.txt" in the data folder names (white
  // space around the name ignored). No file is Production; a file that cannot be read or names
  // no environment is logged as an error and is Production too. ConfigError when the app's
  // resources hold no such document.
  static ConfigText GetConfigText(engine::Application& app, EngineLog& log);

  // A new configuration from the current environment's document each time.
  static std::shared_ptr<Config> Load(engine::Application& app, const ConfigSettings& settings, EngineLog& log);

  // The app's facts (data folder, device identifier, package identifier, version and its
  // "Version" document) come from app. ConfigError when the game version is no dotted version.
  Config(const ConfigDocument& document, const ConfigSettings& settings, engine::Application& app);
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

  int32_t PacketBatchingTime() const { return packetBatchingTime_; }
  const Nullable<std::string>& Scope() const { return scope_; }
  const std::string& ClientSecret() const { return clientSecret_; }
  // Base address of the content network; file names are appended to it directly.
  const Nullable<std::string>& CdnUrl() const { return cdnUrl_; }
  const Nullable<std::string>& BundlesCdnUrl() const { return bundlesCdnUrl_; }
  // ConfigSettings::BundleDownloadTries, at least 1.
  int32_t BundleDownloadTries() const { return bundleDownloadTries_; }
  int32_t MaxCommandsInPacket() const { return maxCommandsInPacket_; }
  int32_t SendCommandsDelay() const { return sendCommandsDelay_; }
  int32_t DisconnectTimeout() const { return disconnectTimeout_; }
  LoadModes LoadMode() const { return loadMode_; }
  cairn::BundleMode BundleMode() const { return bundleMode_; }
  Environment Env() const { return env_; }
  void SetEnv(Environment environment) { env_ = environment; }
  const std::string& DeviceUniqueIdentifier() const { return deviceUniqueIdentifier_; }
  // The app's package identifier.
  const std::string& GameName() const { return gameName_; }
  const std::filesystem::path& LocalSavePath() const { return localSavePath_; }
  const std::string& GameVersion() const { return gameVersion_; }
  const contract::Version& GameVersionAsVersion() const { return gameVersionAsVersion_; }
  const std::filesystem::path& CachedCommandsQueuePath() const { return cachedCommandsQueuePath_; }
  const std::filesystem::path& GameConfigsCacheDirPath() const { return gameConfigsCacheDirPath_; }
  // Named, but used by nothing.
  const std::filesystem::path& BundlesManifestCacheDirPath() const { return bundlesManifestCacheDirPath_; }
  static constexpr std::string_view DeviceGrantType() { return "deviceid"; }
  static constexpr std::string_view DeviceClientId() { return "device"; }
  // Canceled when the bootstrap object goes; the network's own tokens are linked to it.
  const async::CancellationTokenSource& GlobalCancellationToken() const { return globalCancellation_; }
  async::CancellationTokenSource& GlobalCancellationToken() { return globalCancellation_; }
  const std::string& GameVersionsConfigUrl() const { return gameVersionsConfigUrl_; }
  // The server the player named (ConfigSettings::GameServer), in the Network mode only.
  const std::optional<rpc::IpEndPoint>& GivenGameServer() const { return givenGameServer_; }
  // The Network mode's versions table comes from the content network when the document names
  // one; else it is the local one, whose record points at the given server.
  bool VersionsFromContentNetwork() const { return cdnUrl_.has_value() && !cdnUrl_->empty(); }

  // The running version's record, null until the version check has stored it.
  const std::shared_ptr<cairn::GameVersionInfo>& GameVersionInfo() const { return gameVersionInfo_; }
  // Stores the record; in the Network mode also the game server's end point: the relay's local
  // one when the record asks for the relay, else its address (std::invalid_argument as
  // CreateIPEndPoint for a bad one, and nothing is stored then).
  void SetGameVersionInfo(std::shared_ptr<cairn::GameVersionInfo> info);
  // The relay's local end point once it runs, should it differ from the usual one: in the
  // Network mode the transport goes there.
  void SetRelayEndPoint(const rpc::IpEndPoint& local);
  // Set by SetGameVersionInfo (and SetRelayEndPoint) in the Network mode only.
  const std::optional<rpc::IpEndPoint>& GameServerIpEndPoint() const { return gameServerIpEndPoint_; }

  // "address:port": exactly two parts, an IP address and a port of decimal digits alone, up to
  // 65535. std::invalid_argument "Invalid endpoint format", "Invalid ip-adress" or "Invalid port".
  static rpc::IpEndPoint CreateIPEndPoint(std::string_view endPoint);

  // The addresses of the version record's servers: std::logic_error before the version check
  // has stored it.
  std::string AuthServerUrlDevice() const;
  std::string RegisterUrlDevice() const;
  std::string AuthServerUrlSocial() const;
  std::string IntrospectClientUrl() const;
  std::string IdentityUrl() const;
  std::string AbTestHistoryUrl() const;
  std::string AbTestConfigurationUrl() const;
  std::string ExecuteCachedCommandsUrl() const;
  // The app's store page, which the update dialogs open: the localised text of "googleplay_url"
  // in the world's current language (needs no version record).
  static constexpr std::string_view kStoreUrlKey = "googleplay_url";
  static std::string StoreUrl(engine::World& world);

  // The per-module state request of the network identity: ends in the simple type name of T.
  template <class T>
  std::string GetModuleInfoUrl() const {
    return ModuleInfoUrl(typeid(T));
  }

 private:
  const cairn::GameVersionInfo& RequireVersionInfo() const;
  std::string ModuleInfoUrl(const std::type_info& type) const;

  async::CancellationTokenSource globalCancellation_;
  int32_t packetBatchingTime_;
  Nullable<std::string> scope_;
  std::string clientSecret_;
  Nullable<std::string> cdnUrl_;
  Nullable<std::string> bundlesCdnUrl_;
  int32_t bundleDownloadTries_;
  LoadModes loadMode_;
  cairn::BundleMode bundleMode_ = cairn::BundleMode::Local;
  int32_t maxCommandsInPacket_;
  int32_t sendCommandsDelay_;
  int32_t disconnectTimeout_;
  Environment env_ = Environment::Production;
  std::string deviceUniqueIdentifier_;
  std::string gameVersionsConfigUrl_;
  std::string gameName_;
  std::filesystem::path localSavePath_;
  std::string gameVersion_;
  contract::Version gameVersionAsVersion_;
  std::filesystem::path cachedCommandsQueuePath_;
  std::filesystem::path gameConfigsCacheDirPath_;
  std::filesystem::path bundlesManifestCacheDirPath_;
  std::shared_ptr<cairn::GameVersionInfo> gameVersionInfo_;
  std::optional<rpc::IpEndPoint> gameServerIpEndPoint_;
  std::optional<rpc::IpEndPoint> givenGameServer_;
};

}  // namespace cairn
