#pragma once
// The executor of the network load mode. Every command runs at once on the client's one core,
// so the player sees the result without waiting, and then leaves three traces, in this order:
// an entry at the end of the send queue (the command with the client's hash after it, for the
// server to check), a record at the end of the session log (net/session/session_stream.h) and
// the JSON save. The send job, on another thread, delivers the queue to the server in batches
// and removes from its front what the server accepted; the queue is the one structure both
// threads touch.
//
// At construction the previous session log is read back: the commands it holds after the last
// command the save knows are replayed, first on a clone of the core and then on the core, queued
// again, written to the new log and saved. When no record is the save's last command but the
// log's header holds the save's history, the save is the state the log started from and every
// record is replayed: a crash between the log write and the save of a session's first command
// loses nothing. A header that does not (damaged, or cut by its grown length) leaves it to the
// records: they follow the save when the clone takes the first of them, whose number follows
// the save's last command and whose hash is the clone's after it. A record is only what this
// executor writes: bytes that would be written
// otherwise are damage. A damaged record ends the replay there, and so does a record that reads
// but that the clone refuses (damage the reading cannot see): the intact records before it that
// the game lacks are replayed; when the game's last command lies behind the damage, the intact
// records after it there are. What is lost is counted in commands, by their numbers across the
// damage, and said with how many were replayed. A replay that fails, a log none of whose
// records follows the save, and a log that lost bytes (cut inside a record, a damaged length or
// record, shorter than its header) keep the previous log aside under another name
// (SessionStream::KeepPreviousLogAside) so that no later start replaces it. Before anything is
// saved, a save on the device that holds a later game than the one loaded (the server lost the player's game, or another device played on
// while this one's commands waited) is kept aside too, never overwritten. What was kept aside
// with commands in it that the game now lacks is reported (StartUpProblems).
//
// The executor reports to the client through the client's event bridge, which it may use from
// any thread (core/events/client_event_bridge.h). The send job is an interface here
// (ICommandSendJob); the network's is net/executors/server_send_job.h. Each executor has a job of
// its own, started at its construction and stopped with it, so an executor built after a
// reload sends as the first one did. When the job ends for good (the server refused the queue),
// the executor reports the code through OnFail and refuses every later command with it.

#include <atomic>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/executors/command_executor_base.h"
#include "core/events/client_event_bridge.h"
#include "core/events/event.h"
#include "core/executors/save_file.h"
#include "core/logic/shared_logic_core.h"
#include "core/time/system_timer.h"
#include "engine/engine_log.h"
#include "net/session/session_stream.h"
#include "serialization/executors/json_save_writer.h"

namespace cairn {

// Commands accepted locally and not yet confirmed by the server; safe for the main thread and
// the send job at once.
class CommandsQueue {
 public:
  void Enqueue(CommandData command);
  // Up to count commands from the front, left in the queue.
  std::vector<CommandData> PeekFront(std::size_t count) const;
  // Removes up to count commands from the front.
  void RemoveFront(std::size_t count);
  void Clear();
  std::size_t Size() const;
  bool Empty() const { return Size() == 0; }

 private:
  mutable std::mutex mutex_;
  std::deque<CommandData> commands_;
};

// What a send job shares with its executor. The job may outlive the executor's last use of
// them by a moment (its end is awaited with a bound), so it holds them shared.
struct SendJobLink {
  std::shared_ptr<CommandsQueue> Queue;
  // While set, the job sends nothing.
  std::shared_ptr<const std::atomic<bool>> Locked;
  // The job ended for good with a code other than Success; called once, on the thread the job
  // reports on (the main thread in the game). A job stopped by its executor calls nothing.
  std::function<void(CommandResultCode)> Ended;
};

// What delivers the queue to the server: one per executor, started by it once and stopped when
// it goes.
class ICommandSendJob {
 public:
  virtual ~ICommandSendJob() = default;
  virtual void Start(SendJobLink link) = 0;
  virtual void Stop() = 0;
};

struct WithServerExecutorPaths {
  // "save.bin" in the data folder; absent: no save.
  SavePath LocalSavePath;
  // "commandsQueue.dat" in the data folder.
  std::filesystem::path CachedCommandsQueuePath;
};

// The latest time stamp among the whole commands of the command log at path (a killed run's log
// may hold commands stamped after the server's game, which the next start replays), or nothing
// when the log holds none. Reads only; damage is for the executor's start to report.
std::optional<int64_t> LastCommandTimeInLog(const std::filesystem::path& path, const SerializerBase& serializer);

class WithServerCommandExecutor final : public CommandExecutorBase {
 public:
  // Replaying the previous session's commands failed on the clone of the core: the code of the
  // command the clone refused. Pushed through the client's event bridge.
  struct FailSynchronizeAfterOfflineEvent {
    ::cairn::ExecutionFailReason ExecutionFailReason;
    CAIRN_EVENT(FailSynchronizeAfterOfflineEvent, "Networking", WithServerCommandExecutor);
  };

  // sl must be fully built and outlive the executor; timer is the client's synced clock; events
  // is the client's event bridge (none: the client hears nothing), which must outlive it too.
  WithServerCommandExecutor(std::shared_ptr<ICommandSendJob> sendJob, SharedLogicCore& sl, SystemTimer& timer,
                            WithServerExecutorPaths paths, std::shared_ptr<EngineLog> log = nullptr,
                            IClientEventBridge* events = nullptr);
  ~WithServerCommandExecutor() override;

  bool Locked() const override { return _locked->load(); }
  void SetLocked(bool locked) override;
  bool AnyCommandInSendQueue() const override { return !_commandsQueue->Empty(); }
  const FailAction& OnFail() const override { return _onFail; }
  void SetOnFail(FailAction onFail) override { _onFail = std::move(onFail); }

  CommandsQueue& Queue() noexcept { return *_commandsQueue; }
  // The code the send job ended with, once it ended for good.
  std::optional<CommandResultCode> SendJobEnded() const noexcept { return _sendJobEnded; }
  SessionStream& Session() noexcept { return _sessionStream; }
  int8_t CurrCommandNumber() const noexcept { return _currCommandNumber.Last(); }
  // What the start-up kept aside that holds commands this game lacks, one line each for the
  // player, naming where it now is: a previous log that could not be read, was damaged (with
  // the records lost), could not be replayed or does not follow the game, and a save that holds
  // a later game. Empty when nothing was lost.
  const std::vector<std::string>& StartUpProblems() const noexcept { return _startUpProblems; }

  static constexpr std::string_view LocalFailedPrefix = "Local command execution failed ";
  // A command issued after the server refused the queue for good: the game cannot go on.
  static constexpr std::string_view SendJobEndedPrefix = "The server refused the commands ";
  // The kind in the name of a save kept aside for holding a later game ("save.bin.kept-<UTC>").
  static constexpr std::string_view LaterSaveKind = "kept";

 protected:
  void ProcessCommandHandler(int32_t commandId, CommandParams&& commandParams,
                             CommandInvocation& invocation) override;
  // The core's grant; a granted purchase is saved (nothing is queued or logged).
  bool ProcessPurchaseHandler(const std::string& iapId, int64_t timeSeed) override;

 private:
  // Whether commands of the previous log were replayed (so the save must follow).
  bool CheckLastSessionAllSendsAndCreateNew();
  enum class Replay { Nothing, Replayed, Unmatched, Failed };
  // Replays the records of previous that the save lacks.
  Replay ReplayCommandsTheSaveLacks(const SessionLog<CommandData>& previous);
  // Keeps the previous log aside, with problem said for the player unless it is empty.
  void KeepPreviousLog(std::string problem);
  // Keeps a save at the save path aside when it holds a later game than the core.
  void KeepALaterSaveAside();
  void Problem(std::string line);
  // Whether the state the log started from has the history the save has.
  bool HeaderHoldsTheSavedHistory(const std::vector<std::byte>& header) const;
  void Save();
  void OnSendJobEnded(CommandResultCode code);

  // Lets a report of the send job that arrives after the executor went find nothing.
  struct Reports {
    std::mutex Mutex;
    WithServerCommandExecutor* Owner = nullptr;
  };

  std::shared_ptr<ICommandSendJob> _sendJob;
  SharedLogicCore* _sl;
  SystemTimer* _timer;
  std::shared_ptr<CommandProcessor> _processor;
  std::shared_ptr<CommandsHistoryModule> _history;
  std::shared_ptr<SerializerBase> _serializer;
  CommandSequence _currCommandNumber;
  SavePath _savePath;
  std::shared_ptr<CommandsQueue> _commandsQueue = std::make_shared<CommandsQueue>();
  std::shared_ptr<std::atomic<bool>> _locked = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<Reports> _reports = std::make_shared<Reports>();
  std::optional<CommandResultCode> _sendJobEnded;
  // The previous session log, read before the new one replaces it.
  bool _previousLogExisted;
  std::optional<SessionLog<CommandData>> _previousLog;
  SessionStream _sessionStream;
  JsonSaveWriter _saveWriter;
  IClientEventBridge* _eventManager;
  FailAction _onFail;
  std::vector<std::string> _startUpProblems;
};

}  // namespace cairn
