/*
 * Checks a command against the core's flags and the stored history, then executes it on the module
 * that declares its method. ProcessCommands goes through the ProcessCommand template, which calls
 * Run with a typed invoker. Run asks CheckDefaultErrors first and sends exceptions to Fail. Fail
 * sets _crashed, which nothing here clears.
 */
#include "core/logic/command_processor.h"

#include <exception>

#include "core/events/event_manager.h"
#include "core/events/logic_events.h"

namespace cairn {

// typeid on the reference gives the thrown object's own type, so an error caught as std::exception
// still shows its real name.
std::string ExceptionFullText(const std::exception& e) { return di::TypeDisplayName(typeid(e)) + ": " + e.what(); }

CommandProcessor::CommandProcessor(Logger<CommandProcessor> logger, EventManager& eventManager,
                                   SharedLogicHashMaps& logicHashMaps, SharedLogicTime& sharedLogicTime,
                                   SharedLogicRandom& sharedLogicRandom, SerializerBase& serializerBase,
                                   std::vector<ISharedModule*> modules, IModulesChangesTracker& modulesChangesTracker,
                                   CommandsHistoryModule& commandsHistoryModule, SystemTimer& timer)
    : _logger(std::move(logger)),
      _eventManager(&eventManager),
      _hashMaps(&logicHashMaps),
      _time(&sharedLogicTime),
      _random(&sharedLogicRandom),
      _serializer(&serializerBase),
      _commandHistoryModule(&commandsHistoryModule),
      _modulesChangesTracker(&modulesChangesTracker),
      _timer(&timer) {
  // Run finds a module only when the type declaring the command's method equals the type recorded
  // here. Of two modules of one type, emplace keeps the first.
  for (ISharedModule* m : modules) _modulesCache.emplace(std::type_index(typeid(*m)), m);
}

// Changes neither flags nor history, so a refused command leaves the expected number as it was.
CommandResultCode CommandProcessor::CheckDefaultErrors(const CommandData& commandData) {
  if (_crashed) {
    _logger.Error("Try to using crashed Logic");
    return CommandResultCode::FatalExceptionUseAfterCrash;
  }
  if (_commandInProgress) {
    _logger.Error("Try to process command while other command not ended");
    return CommandResultCode::FatalExceptionRecursiveCommand;
  }
  if (_purchaseInProgress) {
    _logger.Error("Try to process command while purchase not ended");
    return CommandResultCode::FatalExceptionRecursiveCommand;
  }
  IReadOnlyCommandHistoryData& history = _commandHistoryModule->Data();
  const auto expected = static_cast<int8_t>(history.LastCommandId + 1);  // 127 is followed by -128
  // A repeated command fails here: after number 5 is stored, a second 5 meets an expected 6.
  if (commandData.CommandNumber != expected) {
    _logger.Error("Bad command number " + std::to_string(commandData.CommandNumber) + " needed " +
                  std::to_string(expected));
    return CommandResultCode::WrongCommandOrder;
  }
  const int64_t last = history.LastCommandTimeStamp.Value;
  // Both bounds are inclusive: with last at 1000 and the clock at 1500, times 1000 and 1500 pass,
  // while 999 and 1501 are refused.
  if (commandData.Time < last || commandData.Time > _timer->GetTimeStamp().Value) {
    _logger.Error("Wrong time in command " + std::to_string(commandData.Time) + ", logic " + std::to_string(last) +
                  " , server " + std::to_string(_timer->GetTimeStamp().Value));
    return CommandResultCode::WrongCommandTime;
  }
  return CommandResultCode::Success;
}

// Overwrites the code already in the result, even Success when the command ran and only its end
// event failed.
void CommandProcessor::Fail(ICommandResult& result, const std::string& exceptionText) {
  _logger.Error("Exception in command execution! " + exceptionText);
  result.SetResultCode(CommandResultCode::FatalInLogicException);
  result.SetHash(0);
  _crashed = true;
}

void CommandProcessor::Run(const CommandData& commandData, bool hashCheckingAndSave, ICommandResult& result,
                           Invoker invoke) {
  result.SetResultCode(CheckDefaultErrors(commandData));
  // A refused command returns before the start event, so neither event is pushed for it.
  if (result.GetResultCode() != CommandResultCode::Success) return;

  _commandInProgress = true;
  try {
    _eventManager->PushEvent(OnProcessCommandStart{});
    // Reseeding after the start event keeps random draws by its handlers from shifting the
    // command's own sequence. A time of 4294967301 (2^32 + 5) gives seed 5.
    _random->ResetBySeed(SeedOfTime(commandData.Time));
    _time->LockTime(commandData.Time);
    const SharedModuleCommandInfo& info = _hashMaps->GetCommandInfoByHash(commandData.CommandId);
    auto module = _modulesCache.find(info.MethodDeclaringType.Type);
    if (module == _modulesCache.end()) {
      // Thrown inside the try, so a missing module crashes the core instead of merely refusing the
      // command.
      throw IndexKeyNotFoundError("No module " + std::string(info.MethodDeclaringType.FullName) + " in this core");
    }
    invoke(*info.CommandDelegate, module->second, _serializer, commandData.Params ? &*commandData.Params : nullptr,
           result);
    // Must come before the hash is computed, because the history is part of it. If the method
    // throws, the previous number and time stay.
    _commandHistoryModule->Store(commandData.Time, commandData.CommandNumber);
    _time->UnlockTime();
    if (hashCheckingAndSave) {
      _modulesChangesTracker->CheckChangesAndComputeHash();
      // An expected hash of 0 skips the comparison. A mismatch neither undoes the command nor sets
      // _crashed: its number is spent, and the next command must carry the following one.
      if (commandData.ResultHash != 0 && commandData.ResultHash != _modulesChangesTracker->ModulesHash()) {
        result.SetResultCode(CommandResultCode::HashMismatch);
        _logger.Error("Hash mismatch in command " + std::to_string(commandData.CommandId));
      } else {
        result.SetHash(_modulesChangesTracker->ModulesHash());
      }
    }
  } catch (const std::exception& e) {
    Fail(result, ExceptionFullText(e));
  } catch (...) {
    Fail(result, "unknown exception");
  }

  // However the command ended: a clock left locked would freeze logic time for good.
  _time->UnlockTime();
  // Cleared before the end event, so a command issued by one of its handlers is not refused as
  // recursive.
  _commandInProgress = false;
  try {
    _eventManager->PushEvent(OnProcessCommandEnd{});
  } catch (const std::exception& e) {
    // The command is applied, but a handler of its end failed: the core is no longer sound.
    Fail(result, ExceptionFullText(e));
  } catch (...) {
    Fail(result, "unknown exception");
  }
}

CommandResult<TVoid> CommandProcessor::ProcessCommands(std::span<const CommandData> commands) {
  CommandResult<TVoid> kept;
  for (size_t i = 0; i < commands.size(); ++i) {
    // In a batch of three only index 2 is hash-checked; a ResultHash on the earlier two is
    // ignored.
    kept = ProcessCommand<CommandResult<TVoid>, TVoid>(commands[i], i + 1 == commands.size());
    if (kept.ResultCode != CommandResultCode::Success) break;
  }
  return kept;
}

}  // namespace cairn
