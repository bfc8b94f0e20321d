#pragma once
// The one place where commands run on the modules of a core. A command is admitted only when
// the core has not failed, no other command of the core runs, its number is the last number
// plus one (in 8 bits) and its time lies between the last command's time and the real clock's
// now. An admitted command then runs under a locked logic clock and a random generator reseeded
// from its own time, so that every machine that replays it gets the same outcome:
//
//   push OnProcessCommandStart; reseed with the low 32 bits of the time; lock the clock;
//   run the method through its delegate; store number and time in the history; unlock;
//   recompute the modules hash and compare it with the expected one; push OnProcessCommandEnd.
//
// An exception while a command runs is the core's failure channel: there is no rollback, the
// result is FatalInLogicException and the core refuses every later command. The clock is
// unlocked however the command ends.

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/commands/command_data.h"
#include "core/commands/command_delegates.h"
#include "core/di/inject.h"
#include "core/di/service_collection_extensions.h"
#include "core/logic/commands_history_module.h"
#include "core/logic/modules_changes_tracker.h"
#include "core/logic/typed_logger.h"
#include "core/modules/serializer_base.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "core/modules/shared_module.h"
#include "core/random/shared_logic_random.h"
#include "core/time/shared_logic_time.h"
#include "core/time/system_timer.h"

namespace cairn {

class EventManager;

class ICommandProcessor {
 public:
  virtual ~ICommandProcessor() = default;

  // Runs one command with the hash check. T is a default-constructible result holder of TRet
  // (CommandResult<TRet>); TRet is TVoid for a method that returns nothing.
  template <class T, class TRet>
  T ProcessCommand(const CommandData& commandData) {
    return ProcessCommand<T, TRet>(commandData, true);
  }

  // Runs a batch: every command as TVoid, only the last hash-checked; stops at the first
  // command that does not succeed and returns its result (Success with hash 0 for none).
  virtual CommandResult<TVoid> ProcessCommands(std::span<const CommandData> commands) = 0;

  // Whether an admitted command is running right now.
  virtual bool IsCommandInProgress() const = 0;

  template <class T, class TRet>
  T ProcessCommand(const CommandData& commandData, bool hashCheckingAndSave) {
    static_assert(std::is_base_of_v<ICommandResult, T> && std::is_default_constructible_v<T>);
    T result{};
    Run(commandData, hashCheckingAndSave, result, &Invoke<T, TRet>);
    return result;
  }

 protected:
  using Invoker = void (*)(ICommandDelegate& commandDelegate, ISharedModule* module, const SerializerBase* serializer,
                           const CommandParams::value_type* data, ICommandResult& result);

  virtual void Run(const CommandData& commandData, bool hashCheckingAndSave, ICommandResult& result,
                   Invoker invoke) = 0;

 private:
  template <class T, class TRet>
  static void Invoke(ICommandDelegate& commandDelegate, ISharedModule* module, const SerializerBase* serializer,
                     const CommandParams::value_type* data, ICommandResult& result) {
    if constexpr (std::is_same_v<TRet, TVoid>) {
      auto* run = dynamic_cast<ICommandDelegateVoid*>(&commandDelegate);
      if (run == nullptr) throw InvalidCastError("The command's delegate has no entry without a result");
      run->Execute(module, serializer, data);
    } else {
      static_assert(std::is_base_of_v<ICommandDelegateResult<TRet>, T>);
      auto* run = dynamic_cast<ICommandDelegateOf<TRet>*>(&commandDelegate);
      if (run == nullptr) {
        throw InvalidCastError("The command's delegate does not return a " + di::TypeDisplayName(typeid(TRet)));
      }
      run->Execute(module, serializer, data, static_cast<T&>(result));
    }
  }
};

class CommandProcessor final : public ICommandProcessor {
 public:
  static constexpr std::string_view CairnTypeName = "SharedLogic.Core.Commands.CommandProcessor";
  using CairnInterfaces = di::Interfaces<ICommandProcessor>;
  using CairnInject = di::Inject<Logger<CommandProcessor>, EventManager&, SharedLogicHashMaps&, SharedLogicTime&,
                                 SharedLogicRandom&, SerializerBase&, std::vector<ISharedModule*>,
                                 IModulesChangesTracker&, CommandsHistoryModule&, SystemTimer&>;

  CommandProcessor(Logger<CommandProcessor> logger, EventManager& eventManager, SharedLogicHashMaps& logicHashMaps,
                   SharedLogicTime& sharedLogicTime, SharedLogicRandom& sharedLogicRandom,
                   SerializerBase& serializerBase, std::vector<ISharedModule*> modules,
                   IModulesChangesTracker& modulesChangesTracker, CommandsHistoryModule& commandsHistoryModule,
                   SystemTimer& timer);

  CommandResult<TVoid> ProcessCommands(std::span<const CommandData> commands) override;
  bool IsCommandInProgress() const override { return _commandInProgress; }

  // The first failing check, or Success; a failing check writes its message as one error entry.
  CommandResultCode CheckDefaultErrors(const CommandData& commandData);

  // Marks the core failed for good (a failure outside a command that left the state unsound).
  void MarkCrashed() { _crashed = true; }
  bool IsCrashed() const { return _crashed; }

  // Set by the purchase processor while a grant runs: a command issued then is refused, since
  // it would unlock the clock and reseed the generator in the middle of the grant.
  void SetPurchaseInProgress(bool inProgress) { _purchaseInProgress = inProgress; }
  bool IsPurchaseInProgress() const { return _purchaseInProgress; }

 protected:
  void Run(const CommandData& commandData, bool hashCheckingAndSave, ICommandResult& result, Invoker invoke) override;

 private:
  void Fail(ICommandResult& result, const std::string& exceptionText);

  Logger<CommandProcessor> _logger;
  EventManager* _eventManager;
  SharedLogicHashMaps* _hashMaps;
  SharedLogicTime* _time;
  SharedLogicRandom* _random;
  SerializerBase* _serializer;
  std::unordered_map<std::type_index, ISharedModule*> _modulesCache;
  CommandsHistoryModule* _commandHistoryModule;
  IModulesChangesTracker* _modulesChangesTracker;
  SystemTimer* _timer;
  bool _crashed = false;
  bool _commandInProgress = false;
  bool _purchaseInProgress = false;
};

// The seed of a command or purchase at time: its low 32 bits read as a signed integer.
constexpr int32_t SeedOfTime(int64_t time) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(time)));
}

// An exception's full text for the error log: its type, then its message.
std::string ExceptionFullText(const std::exception& e);

}  // namespace cairn
