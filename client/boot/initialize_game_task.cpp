/*
 * Holds the start-up chain's steps that do not depend on its result types, so the class template
 * can call them as plain functions. The version record links the larger ones: CheckGameVersion
 * stores it in config, the chain hands its server text to RelayServerEndPoint, and
 * OverrideConfigsByAbTest later changes two of its fields. The rest are small conversions and
 * accessors.
 */
#include "client/boot/initialize_game_task.h"

#include <stdexcept>

#include "engine/app/application.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/scene/world.h"
#include "net/contract/network_manager.h"
#include "platform/text/quoted.h"

namespace cairn {

std::string ConnectionInfoOf(engine::NetworkReachability reachability) {
  switch (reachability) {
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "Mobile";
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "WiFi";
    case engine::NetworkReachability::NotReachable: return "None";
  }
  return "None";
}

std::chrono::milliseconds CachedCommandsBackOff(int retry) {
  // The product is taken in 64 bits, so a large retry count cannot overflow before the cap: retry
  // 3 waits 1500 ms, retry 4 and later 2000.
  return std::chrono::milliseconds(std::min<int64_t>(int64_t{retry} * 500, 2000));
}

bool CheckGameVersion(const GameVersionsTable& versions, Config& config, IClientEventBridge& events) {
  // The last entry in table order, not the highest number; an empty table gives null, as back()
  // needs an entry.
  const Nullable<std::string> lastVersion =
      versions.empty() ? Nullable<std::string>() : Nullable<std::string>(versions.back().first);
  const auto found = std::find_if(versions.begin(), versions.end(),
                                  [&](const auto& entry) { return entry.first == config.GameVersion(); });
  // An entry whose record is null is refused like a missing one.
  if (found == versions.end() || !found->second) {
    events.PushEvent(contract::GameIncompatibleWithServerEvent{contract::GameIncompatibleReason::WrongGameVersion, lastVersion});
    return false;
  }
  if (found->second->ServerWorks) {
    events.PushEvent(contract::GameIncompatibleWithServerEvent{contract::GameIncompatibleReason::ServerWorks, std::nullopt});
    return false;
  }
  // Stored before the event is pushed, so a handler that reads config finds the record.
  config.SetGameVersionInfo(found->second);
  events.PushEvent(OnLoadGameVersionEvent{found->second, lastVersion});
  return true;
}

// For example "host:TCP/4530/x" has its colon at 4 and its slashes at 8 and 13, so the port is the
// 13 - 8 - 1 = 4 characters "4530" and the text parsed is "host:4530". Without a second slash the
// port runs to the end.
rpc::IpEndPoint RelayServerEndPoint(std::string_view gameServerIp) {
  const std::size_t colon = gameServerIp.find(':');
  const std::size_t slash = gameServerIp.find('/');
  if (colon == std::string_view::npos || slash == std::string_view::npos) {
    throw std::invalid_argument("the relayed game server " + Quoted(gameServerIp) +
                                " is not written as address:TCP/port");
  }
  const std::size_t portEnd = gameServerIp.find('/', slash + 1);
  const std::string_view port = gameServerIp.substr(slash + 1, portEnd == std::string_view::npos ? std::string_view::npos
                                                                                                  : portEnd - slash - 1);
  return Config::CreateIPEndPoint(std::string(gameServerIp.substr(0, colon)) + ":" + std::string(port));
}

async::Task<void> OverrideConfigsByAbTest(auth::ISocialManager& social, Config& config, EngineLog& log) {
  const std::shared_ptr<auth::IdentityProviderBase> identity = social.Identity();
  if (!identity) throw std::logic_error("the sign-in gave no identity");
  const std::shared_ptr<auth::AbTestConfiguration> ab = co_await identity->GetAbTestConfiguration();
  if (!ab) co_return;
  const std::shared_ptr<GameVersionInfo>& info = config.GameVersionInfo();
  if (!info) throw std::logic_error("the A/B override comes before the version check");
  // Read before either field is written, so a throw here leaves the record unchanged.
  const int32_t definitionsVersion = ab->DefinitionVersion();
  info->BundleManifest = ab->Bundle;
  info->DefinitionsVersion = definitionsVersion;
  log.Log("ab test config overrided");
}

namespace initialize_detail {

async::Executor& MainLoopOf(engine::World& world) { return world.MainThread().Loop(); }

engine::NetworkReachability ReachabilityOf(engine::World& world) { return world.App().InternetReachability(); }

}  // namespace initialize_detail
}  // namespace cairn
