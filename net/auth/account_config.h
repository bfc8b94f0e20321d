#pragma once
// The account service's settings as the sign-in and identity code read them: the two base
// addresses of the current game-version record, the scope, and the secrets. The secrets are
// never part of the source tree: they are read from a file whose path the installation gives
// (LoadAccountSecrets), and no code writes them to a log.

#include <filesystem>
#include <string>
#include <string_view>

namespace cairn::auth {

struct AccountSecrets {
  // The device client's secret (the configuration document's ClientSecret).
  std::string ClientSecret;
  // The secret of the OAuth client "mobile_client" (the social exchange).
  std::string MobileClientSecret;
  // The resource-server credential for token introspection; empty when introspection is off.
  std::string IntrospectionSecret;
};

// A JSON object with the string members "ClientSecret", "MobileClientSecret" and optionally
// "IntrospectionSecret". Throws std::invalid_argument (quoting none of the text) otherwise.
AccountSecrets ParseAccountSecrets(std::string_view json);
// Reads and parses the file; std::invalid_argument when it is missing or malformed.
AccountSecrets LoadAccountSecrets(const std::filesystem::path& file);

struct AccountConfig {
  std::string AuthServerUrl;
  std::string IdentityUrl;
  std::string Scope;
  AccountSecrets Secrets;
  // Token introspection runs from the client with a resource-server credential; off unless set.
  bool IntrospectionEnabled = false;
  std::string DeviceUniqueIdentifier;
  std::string GameVersion;
  std::filesystem::path CachedCommandsQueuePath;
  // A server token the installation was given (the player's own, not got by signing in): the
  // network mode's device sign-in then uses it as it stands (GivenTokenIdentity).
  std::string ServerToken;

  static constexpr std::string_view DeviceGrantType = "deviceid";
  static constexpr std::string_view DeviceClientId = "device";

  const std::string& AuthServerUrlDevice() const { return AuthServerUrl; }
  std::string RegisterUrlDevice() const { return AuthServerUrl + "/account/InternalSigIn"; }
  std::string AuthServerUrlSocial() const { return AuthServerUrl + "/account/ExternalSigIn"; }
  std::string IntrospectClientUrl() const { return AuthServerUrl + "/connect/introspect"; }
  std::string AbTestHistoryUrl() const { return IdentityUrl + "/AbTesting/History"; }
  std::string ExecuteCachedCommandsUrl() const { return IdentityUrl + "/PlayerInfo/ExecuteCommands"; }
  std::string AbTestConfigurationUrl() const { return IdentityUrl + "/AbTesting/Configuration"; }
  std::string GetModuleInfoUrl(std::string_view typeName) const {
    return IdentityUrl + "/PlayerInfo/State?modules=" + std::string(typeName);
  }
};

}  // namespace cairn::auth
