#pragma once
// A game server for the network mode's tests, on 127.0.0.1 at a port the system chooses: our
// ENet transport in its listener role and our RPC dispatcher in its server role, over a logic
// core of its own built from the same library, definitions and start state as the client's.
//
// It accepts a session only when the connect payload carries a valid token (otherwise it
// refuses with the refusal record: TokenExpire for a token it was told has expired,
// InvalidToken for any other), checks the same token on every request through the
// dispatcher's request filter, and answers:
//   SyncTime       the injected clock's milliseconds;
//   GetUserData    its core's module states;
//   LogicCommand   each command of the batch run through its own processor with the client's
//                  result hash, stopping at the first refusal; the code (or Success) with its
//                  all-modules hash;
//   GetLastCommand the number and time of the last command it applied;
//   DeleteUser     a fresh core.
// Script hooks reach the fault paths: the next replies of an operation may be withheld (until
// Release), answered with InternalError, sent with a wrong id or code, or sent twice; a
// LogicCommand may be answered with a forced code; connects may be refused and sessions closed
// with any record (or bytes); the server may lose the player's game; the whole server may stop
// answering.
//
// Its own thread polls the listener; handlers run there or on the thread that releases them.
// Every wait of a test against it is bounded (WaitUntil). It stops in its destructor.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/logic/shared_logic_core.h"
#include "net/contract/network_contract.h"
#include "net/rpc/end_point.h"
#include "tests/support/logging/log_recorder.h"

namespace cairn::test {

inline constexpr auto kNetWaitLimit = std::chrono::seconds(30);

// Polls condition until it holds, for at most kNetWaitLimit; false when it never did.
bool WaitUntil(const std::function<bool()>& condition);

enum class ReplyFault {
  Withhold,       // no answer until Release (or the server's end)
  InternalError,  // InternalError, no data
  WrongId,        // the answer under another id, then nothing
  WrongCode,      // the answer under another operation code, then nothing
  Twice,          // the answer, sent twice
};

struct GameServerDoubleOptions {
  // The start state; called again on DeleteUser.
  std::function<std::unique_ptr<SharedLogicCore>()> MakeCore;
  std::string ValidToken = "good-token";
  // SyncTime's answer; the system's UTC milliseconds when empty.
  std::function<int64_t()> Clock;
};

class GameServerDouble {
 public:
  struct State;

  GameServerDouble(LogRecorder& logs, GameServerDoubleOptions options);
  ~GameServerDouble();
  GameServerDouble(const GameServerDouble&) = delete;
  GameServerDouble& operator=(const GameServerDouble&) = delete;

  rpc::IpEndPoint EndPoint() const;

  // --- script ---
  void SetValidToken(std::string token);
  // Connects with token are refused with TokenExpire (and requests with it too).
  void ExpireToken(std::string token);
  // The next count requests of operation code get fault.
  void FaultNext(uint32_t operationCode, ReplyFault fault, int count = 1);
  // The next count LogicCommand batches are answered with code, unapplied.
  void ForceLogicCode(CommandResultCode code, int count = 1);
  // Every connect is refused with this record until cleared.
  void RefuseConnects(std::optional<contract::ConnectionErrors> code);
  // Closes every open session with the record of code, or with payload as it stands.
  void CloseSessions(contract::ConnectionErrors code);
  void CloseSessionsWith(Bytes payload);
  // Forgets the player's game, as a server that lost it would: a fresh core, as DeleteUser makes.
  void LoseGame();
  // Withholds every reply from now on (until Release with resume).
  void StopAnswering();
  // Lets every withheld reply go; answering goes on.
  void Release();

  // --- what it saw ---
  std::vector<std::string> ConnectTokens() const;
  std::vector<Nullable<std::string>> RequestTokens() const;
  std::vector<contract::PlayerConnectRequest> ConnectPayloads() const;
  // Operation codes of the requests handled or faulted, in order.
  std::vector<uint32_t> RequestCodes() const;
  int RequestsOf(uint32_t operationCode) const;
  // The sizes of the LogicCommand batches received.
  std::vector<size_t> BatchSizes() const;
  // The commands its core applied, in order.
  std::vector<CommandData> Applied() const;
  contract::CommandInfo LastCommand() const;
  int32_t ModulesHash() const;
  size_t OpenSessions() const;
  int Withheld() const;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace cairn::test
