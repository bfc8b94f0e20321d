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

// A record is exactly one command as this executor wrote it: bytes that read as a command but
// would be written otherwise (a length grown over the records after it, a flipped byte the
// reading passes over) are damage, not a command.
class SerializerRecordReader {
 public:
  explicit SerializerRecordReader(const SerializerBase& s) : s_(&s) {}
  CommandData operator()(std::span<const std::byte> bytes) const {
    CommandData command = s_->Deserialize<CommandData>(bytes);
    const Bytes again = s_->Serialize<CommandData>(command);
    if (again.size() != bytes.size()) {
      throw std::runtime_error("its " + std::to_string(bytes.size()) + " bytes hold a command of " +
                               std::to_string(again.size()));
    }
    if (!std::equal(again.begin(), again.end(), bytes.begin())) {
      throw std::runtime_error("its bytes are not the command they read as");
    }
    return command;
  }

 private:
  const SerializerBase* s_;
};

// The commands a damaged stretch of a log held: from the one after before to the one before
// after, by their 8-bit numbers (a stretch of 256 or more cannot be told from a shorter one).
std::size_t CommandsBetween(int8_t before, int8_t after) {
  const auto step = static_cast<uint8_t>(static_cast<uint8_t>(after) - static_cast<uint8_t>(before));
  return step == 0 ? 255 : static_cast<std::size_t>(step) - 1;
}

Bytes SerializedStateOf(SharedLogicCore& core) { return core.SerializedState(); }

// A game by its history, for the player: "a new game" or "its last command 12 at 1700000000000".
std::string GameOf(const CommandsHistoryData& history) {
  if (history.LastCommandId == 0 && history.LastCommandTimeStamp.Value == 0) return "a new game";
  return "its last command " + std::to_string(history.LastCommandId) + " at " +
         std::to_string(history.LastCommandTimeStamp.Value);
}

}  // namespace

std::optional<int64_t> LastCommandTimeInLog(const std::filesystem::path& path, const SerializerBase& serializer) {
  if (!std::filesystem::exists(path)) return std::nullopt;
  CapturingEngineLog quiet;
  const std::optional<SessionLog<CommandData>> log =
      SessionStream::ReadLog<CommandData>(path, SerializerRecordReader(serializer), quiet);
  if (!log) return std::nullopt;
  std::optional<int64_t> last;
  for (const std::vector<CommandData>* run : {&log->Records, &log->Behind}) {
    for (const CommandData& command : *run) last = std::max(last.value_or(command.Time), command.Time);
  }
  return last;
}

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
  if (replay == Replay::Unmatched) {
    const std::size_t readable = previous->Records.size() + previous->Behind.size();
    KeepPreviousLog(readable == 0 ? "The command log of the previous run is damaged: " + previous->Problem
                                  : "None of the " + std::to_string(readable) +
                                        " commands of the previous run's command log follows the game this run "
                                        "continues (" +
                                        GameOf(_history->Data()) + "), so they cannot be replayed" +
                                        (previous->LostRecords ? "; " + previous->Problem : std::string()));
    return false;
  }
  if (previous->BytesDropped && previous->LostRecords == 0) {
    // Cut inside its last record: what the reader could not take was never a whole command, but
    // the next start must not rotate the file away unseen.
    if (auto kept = _sessionStream.KeepPreviousLogAside()) {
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
  const CommandsHistoryData& history = _history->Data();
  const auto isTheGamesLast = [&](const CommandData& c) {
    return c.CommandNumber == _currCommandNumber.Last() && c.Time == history.LastCommandTimeStamp.Value;
  };
  // The intact run of records that follows the game: after its last command among the records
  // before any damage or among those found behind it, or all the records when the save is the
  // state the log started from. A start state that is not the game's (damaged, say) leaves the
  // records to prove it themselves: they follow the game when it takes the first of them, whose
  // number follows its last command and whose hash is the game's after it.
  const std::vector<CommandData>* run = &previous.Records;
  std::size_t from = 0;
  bool proven = true;
  if (auto last = std::find_if(previous.Records.begin(), previous.Records.end(), isTheGamesLast);
      last != previous.Records.end()) {
    from = static_cast<std::size_t>(last - previous.Records.begin()) + 1;
  } else if (auto behind = std::find_if(previous.Behind.begin(), previous.Behind.end(), isTheGamesLast);
             behind != previous.Behind.end()) {
    run = &previous.Behind;
    from = static_cast<std::size_t>(behind - previous.Behind.begin()) + 1;
  } else if (!HeaderHoldsTheSavedHistory(previous.Header)) {
    // Before damage, or behind a damaged start.
    run = previous.Records.empty() ? &previous.Behind : &previous.Records;
    proven = false;
    if (run->empty() || run->front().ResultHash == 0) {
      // Commands the game does not hold and cannot take after its own: lost unless kept.
      return run->empty() && previous.LostRecords == 0 ? Replay::Nothing : Replay::Unmatched;
    }
  }
  const std::vector<CommandData> pending(run->begin() + static_cast<std::ptrdiff_t>(from), run->end());

  // On a clone first: the commands up to the first the game refuses (one damaged in a way its
  // reading could not see: another number, time or argument) replay; that one and the rest are
  // lost, since each command must follow the one before.
  std::size_t intact = 0;
  std::string refused;
  {
    std::unique_ptr<SharedLogicCore> safe = _sl->Clone();
    for (; intact < pending.size(); ++intact) {
      const CommandData& c = pending[intact];
      const auto r = safe->ProcessCommand<CommandResult<TVoid>, TVoid>(c);
      if (r.ResultCode == CommandResultCode::Success) continue;
      // Records that never followed the game are no failed synchronisation.
      if (!proven && intact == 0) return Replay::Unmatched;
      if (_eventManager) _eventManager->PushEvent(FailSynchronizeAfterOfflineEvent{ExecutionFailReason(r.ResultCode)});
      refused = "the game refuses command " + std::to_string(intact + 1) + " of those it lacks (number " +
                std::to_string(c.CommandNumber) + ", at " + std::to_string(c.Time) + ": " +
                CommandResultCodeName(r.ResultCode) + ")";
      break;
    }
  }
  std::size_t lost = pending.size() - intact;
  // The records before the damage do not reach the game's commands behind it.
  std::string damage;
  if (run == &previous.Records && previous.LostRecords > 0) {
    damage = previous.Problem;
    if (previous.Behind.empty()) {
      lost += previous.LostRecords;
    } else {
      const int8_t before = previous.Records.empty() ? _currCommandNumber.Last() : previous.Records.back().CommandNumber;
      lost += CommandsBetween(before, previous.Behind.front().CommandNumber) + previous.Behind.size();
    }
  } else if (previous.LostRecords > 0) {
    Log().LogError(previous.Problem + (from == 0 ? "; the records behind it follow the game"
                                                 : "; the game holds the commands up to the damage already"));
  }
  if (!proven) {
    Log().LogWarning("The start state of the cached queue of commands is not the game's, but the game takes its "
                     "first command: its commands follow the game");
  }

  try {
    for (std::size_t i = 0; i < intact; ++i) {
      const CommandData& c = pending[i];
      const auto r = _sl->ProcessCommand<CommandResult<TVoid>, TVoid>(c);
      if (r.ResultCode != CommandResultCode::Success) {
        throw std::runtime_error("Failed to applying cached commands " + CommandResultCodeName(r.ResultCode));
      }
      _commandsQueue->Enqueue(c);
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
  if (lost > 0) {
    const std::string why = damage.empty() ? refused : refused.empty() ? damage : damage + "; " + refused;
    KeepPreviousLog("The command log of the previous run is damaged (" + why + "): of the " +
                    std::to_string(intact + lost) + " commands in it that the game lacks, " + std::to_string(intact) +
                    (intact == 1 ? " is replayed and sent, " : " are replayed and sent, ") + std::to_string(lost) +
                    (lost == 1 ? " is lost" : " are lost"));
  } else if (previous.LostRecords > 0 || !proven) {
    _sessionStream.KeepPreviousLogAside();
  }
  return intact > 0 ? Replay::Replayed : lost > 0 ? Replay::Failed : Replay::Nothing;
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
