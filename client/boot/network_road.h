#pragma once
// The headless game's network mode: the game server's connection, the clock synchronised with
// the server, the saved game read from the server, and the online executor's send job, with
// every wait of the start-up and of the end bounded. The session's main loop is run while it
// waits, so what the network hands to the main thread arrives.

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "client/boot/app_settings.h"
#include "core/modules/serializer_base.h"
#include "engine/async/main_loop.h"
#include "engine/async/worker_pool.h"
#include "engine/engine_log.h"
#include "engine/prefs/player_prefs.h"
#include "net/auth/social_manager.h"
#include "net/contract/cairn_payload_resolver.h"
#include "net/contract/network_manager.h"
#include "net/contract/network_start.h"
#include "net/contract/real_time_delays.h"
#include "net/executors/server_send_job.h"

namespace cairn {

class NetworkRoad {
 public:
  // How long the start-up (connect, time, save) and the end (the server's confirmation of
  // every command) may take.
  static constexpr std::chrono::seconds StartLimit{30};
  static constexpr std::chrono::seconds ConfirmLimit{30};

  // settings must name a server and an account (a token, or an account service at which this
  // device signs in for one); loop is the session's main loop, run while the road waits.
  NetworkRoad(const AppSettings& settings, int32_t definitionsVersion, std::shared_ptr<EngineLog> log,
              async::MainLoop& loop);
  ~NetworkRoad();
  NetworkRoad(const NetworkRoad&) = delete;
  NetworkRoad& operator=(const NetworkRoad&) = delete;

  // Signs in where an account service is given, connects, synchronises SharedTime::Instance()
  // and reads the saved game; the reason when that failed or did not finish in time, else empty.
  std::string Start(std::ostream& out);
  // The saved game the server sent.
  ModuleStateList TakeServerSave() { return std::move(save_); }
  // The send job of a new online executor.
  std::shared_ptr<ServerSendJob> MakeSendJob();
  // Waits until the executor's queue is empty; the reason when it did not empty, else empty.
  std::string WaitConfirmed(const WithServerCommandExecutor& executor);
  // Why the server refused this game for good, if it did.
  std::optional<contract::GameIncompatibleReason> Refused() const;

 private:
  template <class T>
  bool Pump(const async::Task<T>& task, std::chrono::seconds limit);
  std::string SignIn(std::ostream& out);
  // The server refused the account's token (only with a token given, not an account service).
  bool TokenRefused() const;

  async::MainLoop& loop_;
  std::shared_ptr<EngineLog> log_;
  std::shared_ptr<async::WorkerPool> pool_ = std::make_shared<async::WorkerPool>(2);
  contract::RealTimeDelays delays_;
  std::shared_ptr<contract::CairnPayloadResolver> resolver_;
  std::shared_ptr<contract::NetworkManager> manager_;
  ModuleStateList save_;
  struct Refusals;
  std::shared_ptr<Refusals> refusals_;
  class AccountIdentity;
  // Only with a token given.
  std::shared_ptr<AccountIdentity> account_;
  // Only with an account service: the device's sign-in there.
  std::string accountService_;
  std::unique_ptr<engine::PlayerPrefs> prefs_;
  std::shared_ptr<auth::SocialsManager> socials_;
};

}  // namespace cairn
