#include "net/executors/with_server_command_executor.h"

#include <algorithm>
#include <exception>
#include <span>
#include <stdexcept>

#include "core/formats/formats.h"
#include "core/logic/commands_history_module.h"
#include "platform/fs/keep_aside.h"
#include "platform/fs/read_file.h"
#include "serialization/json/json_save_file_utility.h"

namespace cairn {

void CommandsQueue::Enqueue(CommandData command) {
  std::lock_guard lock(mutex_);
  commands_.push_back(std::move(command));
}

std::vector<CommandData> CommandsQueue::PeekFront(std::size_t count) const {
  std::lock_guard lock(mutex_);
  const std::size_t n = std::min(count, commands_.size());
  return std::vector<CommandData>(commands_.begin(), commands_.begin() + static_cast<std::ptrdiff_t>(n));
}

void CommandsQueue::RemoveFront(std::size_t count) {
  std::lock_guard lock(mutex_);
  const std::size_t n = std::min(count, commands_.size());
  commands_.erase(commands_.begin(), commands_.begin() + static_cast<std::ptrdiff_t>(n));
}

void CommandsQueue::Clear() {
  std::lock_guard lock(mutex_);
  commands_.clear();
}

std::size_t CommandsQueue::Size() const {
  std::lock_guard lock(mutex_);
  return commands_.size();
}

namespace {

class SerializerRecordReader {
 public:
  explicit SerializerRecordReader(const SerializerBase& s) : s_(&s) {}
  CommandData operator()(std::span<const std::byte> bytes) const { return s_->Deserialize<CommandData>(bytes); }

 private:
  const SerializerBase* s_;
};

Bytes SerializedStateOf(SharedLogicCore& core) { return core.SerializedState(); }

// A game by its history, for the player: "a new game" or "its last command 12 at 1700000000000".
std::string GameOf(const CommandsHistoryData& history) {
  if (history.LastCommandId == 0 && history.LastCommandTimeStamp.Value == 0) return "a new game";
  return "its last command " + std::to_string(history.LastCommandId) + " at " +
         std::to_string(history.LastCommandTimeStamp.Value);
}

}  // namespace

WithServerCommandExecutor::WithServerCommandExecutor(std::shared_ptr<ICommandSendJob> sendJob, SharedLogicCore& sl,
                                                     SystemTimer& timer, WithServerExecutorPaths paths,
                                                     std::shared_ptr<EngineLog> log, IClientEventBridge* events)
    : CommandExecutorBase(std::move(log)),
      _sendJob(std::move(sendJob)),
      _sl(&sl),
      _timer(&timer),
      _processor(sl.GetRequiredService<CommandProcessor>()),
      _history(sl.GetRequiredService<CommandsHistoryModule>()),
      _serializer(sl.GetRequiredService<SerializerBase>()),
      _currCommandNumber(_history->Data().LastCommandId),
      _savePath(std::move(paths.LocalSavePath)),
      _previousLogExisted(std::filesystem::exists(paths.CachedCommandsQueuePath)),
      _previousLog(SessionStream::ReadLog<CommandData>(paths.CachedCommandsQueuePath,
                                                       SerializerRecordReader(*_serializer), Log())),
      _sessionStream(paths.CachedCommandsQueuePath,
                     [&] {
                       const Bytes state = SerializedStateOf(sl);
                       return std::vector<std::byte>(state.begin(), state.end());
                     }()),
      _eventManager(events) {
  Log().Log("CurrCommandNumber " + std::to_string(_currCommandNumber.Last()));
  const bool replayed = CheckLastSessionAllSendsAndCreateNew();
  KeepALaterSaveAside();
  if (replayed) {
    // The replayed commands are in the core and the new log; the save must hold them too, or a
    // restart before the next command would find a save that neither log record matches.
    try {
      Save();
    } catch (const std::exception& e) {
      Log().LogError(std::string("The replayed commands could not be saved; the new log keeps them for the next "
                                 "start: ") +
                     e.what());
    }
  }
  if (!_sendJob) throw std::invalid_argument("WithServerCommandExecutor needs a send job");
  _reports->Owner = this;
  _sendJob->Start({_commandsQueue, _locked, [reports = _reports](CommandResultCode code) {
                     std::lock_guard lock(reports->Mutex);
                     if (reports->Owner) reports->Owner->OnSendJobEnded(code);
                   }});
}

WithServerCommandExecutor::~WithServerCommandExecutor() {
  {
    std::lock_guard lock(_reports->Mutex);
    _reports->Owner = nullptr;
  }
  if (_sendJob) _sendJob->Stop();
}

void WithServerCommandExecutor::SetLocked(bool locked) {
  bool expected = !locked;
  _locked->compare_exchange_strong(expected, locked);
}

void WithServerCommandExecutor::OnSendJobEnded(CommandResultCode code) {
  if (code == CommandResultCode::Success || _sendJobEnded) return;
  _sendJobEnded = code;
  Log().LogError("Execution fail " + CommandResultCodeName(code));
  if (_onFail) _onFail(ExecutionFailReason(code));
}

void WithServerCommandExecutor::Problem(std::string line) {
  Log().LogError(line);
  _startUpProblems.push_back(std::move(line));
}

void WithServerCommandExecutor::KeepPreviousLog(std::string problem) {
  const std::optional<std::filesystem::path> kept = _sessionStream.KeepPreviousLogAside();
  if (problem.empty()) return;
  Problem(std::move(problem) + (kept ? "; it is kept as " + kept->string() : std::string()));
}

bool WithServerCommandExecutor::CheckLastSessionAllSendsAndCreateNew() {
  std::optional<SessionLog<CommandData>> previous = std::move(_previousLog);
  _previousLog.reset();
  if (!previous) {
    // A log that exists but could not be read may hold commands the server never saw: keep it.
    if (_previousLogExisted) {
      if (auto kept = _sessionStream.ClearAfterFailedReplay()) {
        Problem("The command log of the previous run cannot be read; it is kept as " + kept->string());
      }
    }
    return false;
  }
  Log().Log("Found cached queue of commands");
  const Replay replay = ReplayCommandsTheSaveLacks(*previous);
  if (replay == Replay::Failed) return false;
  if (replay == Replay::Unmatched) {
    KeepPreviousLog("None of the " + std::to_string(previous->Records.size()) +
                    " commands of the previous run's command log follows the game this run continues (" +
                    GameOf(_history->Data()) + "), so they cannot be replayed" +
                    (previous->LostRecords ? "; " + previous->Problem : std::string()));
    return false;
  }
  if (previous->BytesDropped) {
    // What the reader could not take may be commands: the next start must not rotate it away.
    if (previous->LostRecords > 0) {
      KeepPreviousLog("The command log of the previous run is damaged: " + previous->Problem);
    } else if (auto kept = _sessionStream.KeepPreviousLogAside()) {
      Log().LogError("The cached queue of commands lost bytes after its last complete record; it is kept as " +
                     kept->string());
    }
  }
  return replay == Replay::Replayed;
}

bool WithServerCommandExecutor::HeaderHoldsTheSavedHistory(const std::vector<std::byte>& header) const {
  if (header.empty()) return false;
  try {
    const ModuleStateList states = _serializer->Deserialize<ModuleStateList>(std::span<const std::byte>(header));
    const CommandsHistoryData& saved = _history->Data();
    for (const ModuleStatePtr& state : states) {
      if (const auto* history = dynamic_cast<const CommandsHistoryData*>(state.get())) {
        // Two new games have the same last command (none): the start time tells them apart.
        return history->LastCommandId == saved.LastCommandId &&
               history->LastCommandTimeStamp.Value == saved.LastCommandTimeStamp.Value &&
               history->SharedLogicStartTime.Value == saved.SharedLogicStartTime.Value;
      }
    }
  } catch (const std::exception& e) {
    Log().LogWarning(std::string("The start state of the cached queue of commands cannot be read: ") + e.what());
  }
  return false;
}

WithServerCommandExecutor::Replay WithServerCommandExecutor::ReplayCommandsTheSaveLacks(
    const SessionLog<CommandData>& previous) {
  const std::vector<CommandData>& records = previous.Records;
  const CommandsHistoryData& history = _history->Data();
  auto last = std::find_if(records.begin(), records.end(), [&](const CommandData& c) {
    return c.CommandNumber == _currCommandNumber.Last() && c.Time == history.LastCommandTimeStamp.Value;
  });
  std::vector<CommandData>::const_iterator from;
  if (last != records.end()) {
    from = last + 1;
  } else if (HeaderHoldsTheSavedHistory(previous.Header)) {
    from = records.begin();  // the save is the log's start: no record of the log reached it
  } else {
    // Commands the game does not hold and cannot take after its own: lost unless kept.
    return records.empty() ? Replay::Nothing : Replay::Unmatched;
  }
  if (from == records.end()) return Replay::Nothing;

  const std::vector<CommandData> pending(from, records.end());
  try {
    for (const CommandData& c : pending) _commandsQueue->Enqueue(c);

    std::unique_ptr<SharedLogicCore> safe = _sl->Clone();
    for (const CommandData& c : pending) {
      const auto r = safe->ProcessCommand<CommandResult<TVoid>, TVoid>(c);
      if (r.ResultCode != CommandResultCode::Success) {
        if (_eventManager) _eventManager->PushEvent(FailSynchronizeAfterOfflineEvent{ExecutionFailReason(r.ResultCode)});
        throw std::runtime_error("Failed to applying cached commands on safe sl" + CommandResultCodeName(r.ResultCode));
      }
    }
    for (const CommandData& c : pending) {
      const auto r = _sl->ProcessCommand<CommandResult<TVoid>, TVoid>(c);
      if (r.ResultCode != CommandResultCode::Success) {
        throw std::runtime_error("Failed to applying cached commands " + CommandResultCodeName(r.ResultCode));
      }
      const Bytes bytes = _serializer->Serialize<CommandData>(c);
      _sessionStream.Write(std::span<const std::byte>(bytes.data(), bytes.size()));
    }
    _currCommandNumber = CommandSequence(_history->Data().LastCommandId);
  } catch (const std::exception& e) {
    Log().LogError(std::string("Failed to use cached queue of commands ") + e.what());
    _commandsQueue->Clear();
    if (auto kept = _sessionStream.ClearAfterFailedReplay()) {
      Problem("The " + std::to_string(pending.size()) +
              " commands of the previous run's command log that the game lacks cannot be replayed on it (" +
              e.what() + "); it is kept as " + kept->string());
    }
    return Replay::Failed;
  }
  return Replay::Replayed;
}

void WithServerCommandExecutor::KeepALaterSaveAside() {
  if (!_savePath) return;
  const std::filesystem::path& path = *_savePath;
  FileRead file = ReadRegularFile(path, json::JsonSaveFileUtility::MaxSaveFileBytes);
  if (file.Missing) return;
  if (file.Denied) {
    throw std::runtime_error("The save " + path.string() + " " + file.Problem +
                             "; it is left where it is, and this run will not save over it");
  }
  std::string why;
  std::string_view kind = LaterSaveKind;
  if (!file.Content) {
    why = "cannot be used: " + file.Problem;
    kind = "corrupt";
  } else {
    try {
      const ModuleStateList states = json::JsonSaveFileUtility::ReadModuleStates(*file.Content);
      const CommandsHistoryData& now = _history->Data();
      for (const ModuleStatePtr& state : states) {
        const auto* saved = dynamic_cast<const CommandsHistoryData*>(state.get());
        if (saved == nullptr) continue;
        const int64_t savedTime = saved->LastCommandTimeStamp.Value;
        const int64_t nowTime = now.LastCommandTimeStamp.Value;
        if (savedTime < nowTime || (savedTime == nowTime && saved->LastCommandId == now.LastCommandId)) return;
        why = "holds a later game (" + GameOf(*saved) + ") than the one this run continues (" + GameOf(now) + ")";
        break;
      }
      if (why.empty()) return;  // no history: no command to lose
    } catch (const std::exception& e) {
      why = std::string("cannot be read as a save: ") + e.what();
      kind = "corrupt";
    }
  }
  std::string error;
  const std::optional<std::filesystem::path> kept = KeepFileAsideAs(path, kind, error);
  // Never saved over: it may be the only copy of the player's game.
  if (!kept) throw std::runtime_error("The save " + path.string() + " " + why + ", and it cannot be kept aside: " + error);
  Problem("The save " + path.string() + " " + why + "; it is kept as " + kept->string());
}

void WithServerCommandExecutor::ProcessCommandHandler(int32_t commandId, CommandParams&& commandParams,
                                                      CommandInvocation& invocation) {
  if (_sendJobEnded) ReportRefusal(SendJobEndedPrefix, *_sendJobEnded);
  const int64_t time = _timer->GetTimeStamp().Value;
  CommandData data = MakeCommand(time, _currCommandNumber.Next(), commandId, std::move(commandParams));
  const CommandRun run = invocation.Run(*_processor, data, true);
  _currCommandNumber.ConfirmStored(*_history, data);
  if (run.ResultCode != CommandResultCode::Success) ReportRefusal(LocalFailedPrefix, run.ResultCode);

  data.ResultHash = run.Hash;
  _commandsQueue->Enqueue(data);
  const Bytes record = _serializer->Serialize<CommandData>(data);
  _sessionStream.Write(std::span<const std::byte>(record.data(), record.size()));
  Save();
}

bool WithServerCommandExecutor::ProcessPurchaseHandler(const std::string& iapId, int64_t timeSeed) {
  if (!_sl->ProcessPurchase(iapId, timeSeed)) return false;
  Save();
  return true;
}

void WithServerCommandExecutor::Save() {
  if (_savePath && !SavingStopped()) _saveWriter.Write(_sl->ModulesStates(), SaveFileAt(*_savePath));
}

}  // namespace cairn
