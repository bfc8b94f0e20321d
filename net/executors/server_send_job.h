#pragma once
// The online executor's send job: one long-running job on the worker pool per executor. Pass
// after pass it waits the send delay, reconnects when the manager is not connected, and sends
// the oldest queued commands (at most MaxCommandsInPacket) as one LogicCommand when the batching
// time has passed since the last reply or a full batch waits. A Success answer removes exactly
// the commands sent (the main thread may have queued more meanwhile); WrongCommandOrder asks the
// server for the last command it applied and drops what it already has; any other code ends the
// job, which drops the queue and reports the code.
//
// Only a reply whose status is Success is an answer: an error reply to a batch carries no result,
// so it is logged and the batch stays queued for the next pass. The restore's question is not
// asked again: when it fails, goes unanswered or is answered with an error, which commands the
// server holds is unknown, and the job ends with WrongCommandOrder rather than risk playing a
// command twice. Every wait of the job, the restore's pause while the manager refuses included,
// ends with the job's token; Stop cancels it and waits for the job's end.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "core/logging/logger.h"
#include "engine/async/cancellation.h"
#include "engine/async/executor.h"
#include "engine/async/task.h"
#include "net/contract/network_manager.h"
#include "net/executors/with_server_command_executor.h"

namespace cairn {

struct ServerSendJobSettings {
  // The pause at the start of every pass.
  std::chrono::milliseconds SendCommandsDelay{100};
  // A batch leaves once this long has passed since the last reply ...
  std::chrono::milliseconds PacketBatchingTime{1000};
  // ... or once this many commands wait; never more in one batch.
  int32_t MaxCommandsInPacket = 10;
  // How long a reply (and a reconnect) may take.
  std::chrono::milliseconds ReplyTimeout{5000};
  // The restore's pause while the manager refuses to send.
  std::chrono::milliseconds RefusedRetryDelay{1000};
  // The process-wide cancellation; the job's token is linked to it.
  async::CancellationToken GlobalCancellationToken;
};

class ServerSendJob final : public ICommandSendJob {
 public:
  // The job runs on pool; its end is reported on report (the main thread), or on the pool when
  // report is null.
  ServerSendJob(std::shared_ptr<contract::NetworkManager> server, ServerSendJobSettings settings,
                std::shared_ptr<async::Executor> pool, std::shared_ptr<async::Executor> report = nullptr);
  ~ServerSendJob() override;

  // InvalidOperation (std::logic_error) on a second start: one job per executor.
  void Start(SendJobLink link) override;
  // Cancels the job and waits (bounded) for it to end; nothing is reported.
  void Stop() override;

  // "NULL" before the start, else the job's task state ("Running", "RanToCompletion", ...).
  std::string WorkStatus() const;

  // How long Stop waits for the job.
  static constexpr std::chrono::seconds StopWait{10};

  // What the job's coroutine shares with this handle.
  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace cairn
