/*
 * Sends the executor's queued commands to the server from a coroutine on the worker pool. Start
 * hands the shared State to RunAndReport, which runs SendJob; that calls Pass after each delay
 * until a pass gives a code or the token fires. Commands are copied from the front of the queue
 * and removed only once the server has confirmed them, so a failed pass loses nothing. The end is
 * reported first and Done is set last, which is what Stop waits for.
 */
#include "net/executors/server_send_job.h"

#include <exception>
#include <future>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/async/combinators.h"
#include "platform/errors/error_text.h"

namespace cairn {

namespace {

using contract::NetworkManager;
using Clock = std::chrono::steady_clock;

std::string TextOf(std::exception_ptr error) { return ErrorText(error); }

template <class E>
std::string NameOf(E value) {
  // A value without a name is written as its number.
  const auto name = EnumName(value);
  return name ? std::string(*name) : std::to_string(static_cast<int64_t>(value));
}

enum class Restore { Restored, Failed };

}  // namespace

// Owned jointly by the handle and the coroutine, so it stays valid for a job that outlasts the
// bounded wait in Stop.
struct ServerSendJob::State {
  std::shared_ptr<NetworkManager> Server;
  ServerSendJobSettings Settings;
  std::shared_ptr<async::Executor> Pool;
  std::shared_ptr<async::Executor> Report;
  async::CancellationTokenSource Cancel;
  SendJobLink Link;
  // Moved on by each completed reply to a batch, error replies included, but not by refused sends
  // or time-outs.
  Clock::time_point LastTimeSend = Clock::now();
  std::atomic<bool> Started{false};
  // Set once, at the very end of RunAndReport; Finished is its shared form, so Stop and WorkStatus
  // can both look at it, and more than once.
  std::promise<void> Done;
  std::shared_future<void> Finished;
  async::Task<void> Work;

  ILogger& Log() const { return Server->Logger(); }
  async::Task<void> Wait(std::chrono::milliseconds d, async::CancellationToken token) const {
    return Server->Delay()(d, std::move(token));
  }
};

namespace {

using StatePtr = std::shared_ptr<ServerSendJob::State>;

// Races task against the reply time-out; true when task finished first. Raises when the job's
// token fired.
template <class T>
async::Task<bool> WithinReplyTime(const StatePtr& s, const async::Task<T>& task, async::CancellationToken token) {
  async::CancellationTokenSource timer = async::CancellationTokenSource::CreateLinked({token});
  const async::Task<void> timeout = s->Wait(s->Settings.ReplyTimeout, timer.Token());
  co_await async::WhenAny(task, timeout);
  // Ends the delay when the task won the race. A task that lost is not canceled here.
  timer.Cancel();
  token.ThrowIfCancellationRequested();
  // A failed or canceled task counts as finished too, so callers still check
  // IsCompletedSuccessfully.
  co_return task.IsCompleted();
}

// Asks the server for its last applied command and drops what it already has from the queue.
// Without the server's answer (a failed, unanswered or error reply) the restore fails: which of
// the batch's commands the server applied is unknown, and sending them again could play one twice.
async::Task<Restore> RestoreAfterWrongOrder(StatePtr s, async::CancellationToken token) {
  ILogger& log = s->Log();
  LogInformation(log, "Try restore commands after fail WrongCommandOrder");
  std::optional<async::Task<rpc::OperationResult<contract::CommandInfo>>> pending =
      s->Server->Execute(contract::GetLastCommand{});
  while (!pending) {
    co_await s->Wait(s->Settings.RefusedRetryDelay, token);
    pending = s->Server->Execute(contract::GetLastCommand{});
  }
  if (!co_await WithinReplyTime(s, *pending, token)) {
    LogError(log, "Restore failed: no answer to GetLastCommand in " +
                      std::to_string(s->Settings.ReplyTimeout.count()) + " ms");
    co_return Restore::Failed;
  }
  if (!pending->IsCompletedSuccessfully()) {
    // A reply task that ended because the job was canceled is a cancellation, not a failed
    // restore.
    token.ThrowIfCancellationRequested();
    LogError(log, "Restore failed " + TextOf(pending->Exception()));
    co_return Restore::Failed;
  }
  const rpc::OperationResult<contract::CommandInfo> reply = pending->Result();
  if (reply.Status != rpc::BuiltInOperationState::Success) {
    // No result came with it: nothing to compare the queue with.
    LogError(log, "Restore failed: the server answered GetLastCommand with " + reply.Status.ToString());
    co_return Restore::Failed;
  }
  const contract::CommandInfo last = reply.Result;
  // Positions in this copy stay valid for the queue: while the job runs, commands are added only
  // at the back and only the job removes them.
  const std::vector<CommandData> snapshot = s->Link.Queue->PeekFront(s->Link.Queue->Size());
  const std::string count = std::to_string(snapshot.size());
  LogInformation(log, "TotalCommands count " + count + " on server error " + std::to_string(last.Id) + " " +
                          std::to_string(last.TimeStamp));
  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    const CommandData& c = snapshot[i];
    LogInformation(log, "TotalCommands count " + count + " on server compare with " + std::to_string(c.CommandNumber) +
                            " " + std::to_string(c.Time) + " ");
    // Both must match, since command numbers are 8-bit and come round again. With 5, 6 and 7
    // queued and 6 the server's last, i is 1, two commands go and 7 is sent next.
    if (c.Time == last.TimeStamp && c.CommandNumber == last.Id) {
      s->Link.Queue->RemoveFront(i + 1);
      LogInformation(log, "Restore success");
      co_return Restore::Restored;
    }
    // Commands are queued in time order, so once one is later than the server's last, no match can
    // follow.
    if (last.TimeStamp < c.Time) break;
  }
  // Reached without a match, which includes an empty queue.
  co_return Restore::Failed;
}

// One pass; a code when the job ends with it.
async::Task<std::optional<CommandResultCode>> Pass(StatePtr s, async::CancellationToken token) {
  ILogger& log = s->Log();
  NetworkManager& server = *s->Server;

  if (server.ConnectionState() != rpc::ClientState::Connected) {
    LogInformation(log, "Connecting to server from CommandExecutor " + NameOf(server.ConnectionState()) + " " +
                            NameOf(server.ManagerStatus()));
    const async::Task<void> connect = server.ConnectToServer(true);
    const bool finished = co_await WithinReplyTime(s, connect, token);
    // A failed connect leaves the work to the next pass. One that only ran out of time may still
    // have connected, so the state is asked below.
    if (finished && !connect.IsCompletedSuccessfully()) {
      LogWarning(log, "Failed to reconnect " + TextOf(connect.Exception()));
      co_return std::nullopt;
    }
    if (!finished && !server.IsConnected()) co_return std::nullopt;
  }

  CommandsQueue& queue = *s->Link.Queue;
  if (s->Link.Locked->load() || queue.Empty()) co_return std::nullopt;
  // At least 1, so a setting of zero or less can neither make an empty batch nor turn into a huge
  // size in the cast.
  const auto max = static_cast<std::size_t>(std::max<int32_t>(1, s->Settings.MaxCommandsInPacket));
  const bool batchTime = Clock::now() - s->LastTimeSend > s->Settings.PacketBatchingTime;
  // With the defaults, 3 commands wait while the last reply is 400 ms old and leave once it is
  // more than 1000 ms old; 10 commands leave at once.
  if (!batchTime && queue.Size() < max) co_return std::nullopt;

  contract::LogicCommand batch;
  batch.Data = queue.PeekFront(max);
  // Counted before the batch is moved into Execute, and needed again to remove exactly these
  // commands.
  const std::size_t sent = batch.Data.size();
  std::optional<async::Task<rpc::OperationResult<contract::LogicCommandResult>>> pending = server.Execute(std::move(batch));
  if (!pending) co_return std::nullopt;
  // After a time-out the batch is still at the front of the queue, so a later pass offers it
  // again.
  if (!co_await WithinReplyTime(s, *pending, token)) {
    LogError(log, "Failed to send command Failed to send command in " +
                      std::to_string(s->Settings.ReplyTimeout.count() / 1000) + " seconds");
    co_return std::nullopt;
  }
  if (!pending->IsCompletedSuccessfully()) {
    token.ThrowIfCancellationRequested();
    LogError(log, "Failed to send command " + TextOf(pending->Exception()));
    co_return std::nullopt;
  }
  // Set before the status is looked at, so after an error reply a batch that is not full waits the
  // whole batching time again.
  s->LastTimeSend = Clock::now();
  const rpc::OperationResult<contract::LogicCommandResult> reply = pending->Result();
  if (reply.Status != rpc::BuiltInOperationState::Success) {
    // An error reply has no result code: the batch was not confirmed.
    LogError(log, "Failed to send command: the server answered LogicCommand with " + reply.Status.ToString() +
                      "; the " + std::to_string(sent) + " commands stay queued");
    co_return std::nullopt;
  }
  switch (reply.Result.Code) {
    case CommandResultCode::Success:
      queue.RemoveFront(sent);
      co_return std::nullopt;
    case CommandResultCode::WrongCommandOrder: {
      const Restore restore = co_await RestoreAfterWrongOrder(s, token);
      // The code ends the job; after a successful restore the next pass sends what is left.
      if (restore == Restore::Failed) co_return CommandResultCode::WrongCommandOrder;
      co_return std::nullopt;
    }
    default:
      co_return reply.Result.Code;
  }
}

async::Task<CommandResultCode> SendJob(StatePtr s) {
  const async::CancellationToken token = s->Cancel.Token();
  while (true) {
    std::optional<CommandResultCode> end;
    std::exception_ptr failure;
    try {
      co_await s->Wait(s->Settings.SendCommandsDelay, token);
      end = co_await Pass(s, token);
    } catch (...) {
      failure = std::current_exception();
    }
    // The server refused the commands for good, so the rest of the queue is dropped before the
    // code goes up to RunAndReport.
    if (end) {
      s->Link.Queue->Clear();
      co_return *end;
    }
    if (!failure) continue;
    // Cancellation ends the job as Success, which RunAndReport does not report, and leaves the
    // queue as it is. Other exceptions cost only this pass.
    if (token.IsCancellationRequested()) {
      LogInformation(s->Log(), "Canceled: " + TextOf(failure));
      co_return CommandResultCode::Success;
    }
    LogError(s->Log(), "The send job's pass failed: " + TextOf(failure));
  }
}

async::Task<void> RunAndReport(StatePtr s) {
  // The whole job runs on the pool, its end included: the thread that starts it (the main
  // thread) may be the one that waits for that end in Stop.
  co_await async::SwitchTo(*s->Pool);
  CommandResultCode code = CommandResultCode::Success;
  try {
    code = co_await SendJob(s);
  } catch (...) {
    LogError(s->Log(), "The send job failed: " + TextOf(std::current_exception()));
  }
  // The report's executor is let go here, before the end is told: it may be the main loop,
  // which must never go on a pool thread.
  std::shared_ptr<async::Executor> report = std::move(s->Report);
  // A job that was canceled meanwhile stays silent, even if it ended with a code.
  if (code != CommandResultCode::Success && !s->Cancel.IsCancellationRequested() && s->Link.Ended) {
    if (report) {
      // The posted call carries its own copies of the callback and the code, so it does not depend
      // on State.
      report->Post([ended = s->Link.Ended, code] { ended(code); });
    } else {
      s->Link.Ended(code);
    }
  }
  report.reset();
  // Last, because Stop may return as soon as this is set.
  s->Done.set_value();
}

}  // namespace

ServerSendJob::ServerSendJob(std::shared_ptr<contract::NetworkManager> server, ServerSendJobSettings settings,
                             std::shared_ptr<async::Executor> pool, std::shared_ptr<async::Executor> report)
    : state_(std::make_shared<State>()) {
  // Checked before the server's token is read below.
  if (!server || !pool) throw std::invalid_argument("ServerSendJob needs a network manager and a worker pool");
  state_->Server = std::move(server);
  state_->Settings = std::move(settings);
  state_->Pool = std::move(pool);
  state_->Report = std::move(report);
  // The job ends when the global token or the manager's fires, or when Stop cancels this source.
  state_->Cancel = async::CancellationTokenSource::CreateLinked(
      {state_->Settings.GlobalCancellationToken, state_->Server->Token()});
  state_->Finished = state_->Done.get_future().share();
}

ServerSendJob::~ServerSendJob() { Stop(); }

void ServerSendJob::Start(SendJobLink link) {
  if (state_->Started.exchange(true)) throw std::logic_error("The send job was started already");
  if (!link.Queue || !link.Locked) throw std::invalid_argument("The send job needs its executor's queue and lock");
  state_->Link = std::move(link);
  // The batching time counts from the start, not from construction.
  state_->LastTimeSend = Clock::now();
  // Link must be in place by now, as the job reads it from a pool thread.
  state_->Work = RunAndReport(state_);
}

void ServerSendJob::Stop() {
  // Without a start nothing would ever set Done, and the wait below would run its full length.
  if (!state_->Started.load()) return;
  state_->Cancel.Cancel();
  if (state_->Finished.wait_for(StopWait) != std::future_status::ready) {
    LogError(state_->Log(), "The send job did not end within " + std::to_string(StopWait.count()) + " s of its stop");
  }
}

std::string ServerSendJob::WorkStatus() const {
  if (!state_->Started.load()) return "NULL";
  // A wait of zero only asks whether Done is set and never blocks.
  return state_->Finished.wait_for(std::chrono::seconds(0)) == std::future_status::ready ? "RanToCompletion"
                                                                                         : "Running";
}

}  // namespace cairn
