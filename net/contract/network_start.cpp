/*
 * Connects, sets the clock and fetches the save as coroutines, each holding a shared reference to
 * the manager because the caller's may go while they are suspended. InitNetwork loops until the
 * manager is connected and only then awaits SyncServerTime, which feeds one exchange into the
 * shared clock. LoadSaveFromServer leaves its retries to the manager.
 */
#include "net/contract/network_start.h"

#include "engine/async/combinators.h"

namespace cairn::contract {

async::Task<void> SyncServerTime(NetworkManager& server, SharedTime& time, NetworkStartSettings settings,
                                 StatusSink status, async::CancellationToken token) {
  const std::shared_ptr<NetworkManager> keep = server.shared_from_this();
  time.UseSyncedTime = true;
  if (status) status("Syncing time...");
  LogInformation(server.Logger(), "Syncing time");
  const int64_t sent = time.GetTicks();
  LogInformation(server.Logger(), "Curr ticks " + std::to_string(sent));
  // Raises after too many error replies, so SyncTime below only ever gets ticks from a Success
  // reply.
  const int64_t received = co_await SafeExecute<SyncTime>(server, settings, token);
  LogInformation(server.Logger(), "Server time " + std::to_string(received));
  time.SyncTime(sent, received);
  LogInformation(server.Logger(), "Time synced");
}

async::Task<void> InitNetwork(NetworkManager& server, SharedTime& time, NetworkStartSettings settings,
                              StatusSink status, async::CancellationToken token) {
  const std::shared_ptr<NetworkManager> keep = server.shared_from_this();
  if (status) status("Connecting to server...");
  while (true) {
    token.ThrowIfCancellationRequested();
    const async::Task<void> connect = server.ConnectToServer(false);
    async::CancellationTokenSource timer = async::CancellationTokenSource::CreateLinked({token});
    const async::Task<void> wait = server.Delay()(settings.ConnectWait, timer.Token());
    co_await async::WhenAny(connect, wait);
    timer.Cancel();
    // The timer is linked to token, so a cancellation also ends the race; without this check it
    // would pass for a connect time-out.
    token.ThrowIfCancellationRequested();
    if (!connect.IsCompleted()) continue;
    // The state decides, not the task's outcome: a connect that completed but does not show as
    // Connected gets one more look after StateCheck, then a new try.
    if (server.ConnectionState() == rpc::ClientState::Connected) break;
    co_await server.Delay()(settings.StateCheck, token);
    if (server.ConnectionState() == rpc::ClientState::Connected) break;
  }
  co_await SyncServerTime(server, time, settings, status, token);
}

async::Task<formats::StateList> LoadSaveFromServer(NetworkManager& server, NetworkStartSettings settings,
                                                   async::CancellationToken token) {
  const std::shared_ptr<NetworkManager> keep = server.shared_from_this();
  (void)token;  // the manager's own token ends ExecuteSafe
  co_return co_await server.ExecuteSafe<GetUserData>(settings.MaxErrorReplies);
}

}  // namespace cairn::contract
