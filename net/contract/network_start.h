#pragma once
// The network mode's start-up road: connect to the game server (each try raced against the
// connect wait, the state checked every StateCheck), synchronise the client clock with the
// server's, and read the saved game from the server.
//
// Where the start-up would otherwise go on with a made-up value, it fails instead, visibly:
//   - SyncTime is taken only from a reply whose status is Success; an error reply is retried
//     SyncRetryDelay apart, and after MaxErrorReplies of them the start-up fails with
//     ServerReplyError (a clock set from 0 would stamp every command with a wrong time);
//   - the saved game is taken only from a Success reply of GetUserData, retried the same way
//     (an absent module list would stand in for the player's save);
//   - a session that closes before SyncTime's reply comes counts as an error reply: the manager
//     reconnects and the operation is offered again.
// A refused send (no connection) is retried without limit, SyncRetryDelay apart, until the
// token given ends it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "net/contract/network_manager.h"
#include "net/time/shared_time.h"

namespace cairn::contract {

struct NetworkStartSettings {
  // How long one connect try may take before the start-up tries again.
  std::chrono::milliseconds ConnectWait{5000};
  // The pause between checks of the connection state.
  std::chrono::milliseconds StateCheck{100};
  // The pause between refused sends and between error replies.
  std::chrono::milliseconds SyncRetryDelay{1000};
  // Error replies taken before the start-up fails.
  int MaxErrorReplies = 5;
};

// The loading screen's status line.
using StatusSink = std::function<void(std::string_view)>;

// Offers a default TOp until the manager takes it, and returns the value of the first reply
// whose status is Success (see above).
template <rpc::Operation TOp, class TResult = typename TOp::Result>
async::Task<TResult> SafeExecute(NetworkManager& server, NetworkStartSettings settings, async::CancellationToken token) {
  const std::shared_ptr<NetworkManager> keep = server.shared_from_this();
  int errorReplies = 0;
  while (true) {
    std::optional<async::Task<rpc::OperationResult<TResult>>> pending = server.Execute(TOp{});
    if (!pending) {
      co_await server.Delay()(settings.SyncRetryDelay, token);
      continue;
    }
    std::string failure;
    try {
      const rpc::OperationResult<TResult> reply = co_await *pending;
      if (reply.Status == rpc::BuiltInOperationState::Success) co_return reply.Result;
      failure = reply.Status.ToString();
    } catch (const async::OperationCanceledError&) {
      // The session closed before the reply came (the manager reconnects); only the caller's
      // token ends the start-up.
      token.ThrowIfCancellationRequested();
      failure = "no reply: the session closed";
    }
    ++errorReplies;
    LogError(server.Logger(), std::string("The server answered ") + std::string(TOp::CairnTypeName) + " with " +
                                  failure + " (" + std::to_string(errorReplies) + " of " +
                                  std::to_string(settings.MaxErrorReplies) + ")");
    if (errorReplies >= settings.MaxErrorReplies) {
      throw ServerReplyError("the server answered " + std::string(TOp::CairnTypeName) + " with " + failure + " " +
                             std::to_string(errorReplies) + " times");
    }
    co_await server.Delay()(settings.SyncRetryDelay, token);
  }
}

// Synced time on, then one SyncTime exchange sets its offset.
async::Task<void> SyncServerTime(NetworkManager& server, SharedTime& time, NetworkStartSettings settings,
                                 StatusSink status, async::CancellationToken token);

// Connects (trying again until connected or the token ends it), then synchronises time.
async::Task<void> InitNetwork(NetworkManager& server, SharedTime& time, NetworkStartSettings settings,
                              StatusSink status, async::CancellationToken token);

// The saved game as the server holds it.
async::Task<formats::StateList> LoadSaveFromServer(NetworkManager& server, NetworkStartSettings settings,
                                                   async::CancellationToken token);

}  // namespace cairn::contract
