/*
 * Runs a command on one core and, once that core accepts it, repeats it on a clone, saving only
 * when both accept it. The constructor makes the clone, and from then on both cores are fed the
 * same input, while the first supplies the caller's result, the expected hash and the saved state.
 * A refusal leaves the command handler as an exception, which skips the steps after it, saving
 * included; a purchase answers false instead. The two report functions walk the first core's
 * states and look up their counterparts by class to name where the cores parted.
 */
#include "core/executors/double_logic_command_executor.h"

#include <span>
#include <typeindex>
#include <unordered_map>

#include "core/modules/module_state.h"
#include "platform/fs/durable_file.h"

namespace cairn {

namespace {

// Each state class's first state, in list order.
std::unordered_map<std::type_index, const ModuleStatePtr*> ByClass(const ModuleStateList& states) {
  // The values point into states instead of copying, so the map must not outlive the list. emplace
  // leaves an existing entry alone, which keeps the first of two states of one class.
  std::unordered_map<std::type_index, const ModuleStatePtr*> out;
  out.reserve(states.size());
  for (const ModuleStatePtr& s : states) {
    if (s) out.emplace(s->StateType().Type, &s);
  }
  return out;
}

}  // namespace

// Numbering carries on from the core's own history: with LastCommandId 41, the first command goes
// out as 42.
DoubleLogicCommandExecutorBase::DoubleLogicCommandExecutorBase(SharedLogicCore& sharedLogic, SystemTimer& timer,
                                                               SavePath savePath, DoubleLogicOptions options)
    : CommandExecutorBase(options.Log),
      _cores{&sharedLogic, nullptr},
      _currentIndex(sharedLogic.GetRequiredService<CommandsHistoryModule>()->Data().LastCommandId),
      _savePath(std::move(savePath)),
      _timer(&timer),
      _options(std::move(options)) {
  // The clone is built from bytes, which do not carry the free slots that removed dictionary
  // entries left in the first core: without them in either core, the next insertion lands at
  // the same place in both.
  sharedLogic.CompactStates();
  _clone = sharedLogic.Clone();
  _cores[1] = _clone.get();
  _exec0 = _cores[0]->GetRequiredService<CommandProcessor>();
  _exec1 = _cores[1]->GetRequiredService<CommandProcessor>();
  _history0 = _cores[0]->GetRequiredService<CommandsHistoryModule>();
}

void DoubleLogicCommandExecutorBase::ProcessCommandHandler(int32_t commandId, CommandParams&& commandParams,
                                                           CommandInvocation& invocation) {
  // Read once, so that both cores run the command with the same time stamp.
  const int64_t time = _timer->GetTimeStamp().Value;
  CommandData data = MakeCommand(time, _currentIndex.Next(), commandId, std::move(commandParams));

  const CommandRun first = invocation.Run(*_exec0, data, true);
  // Comes before the refusal check because ReportRefusal throws: a failed command that was stored
  // still uses up its number, while one that was not stored leaves it for the next command.
  _currentIndex.ConfirmStored(*_history0, data);
  if (first.ResultCode != CommandResultCode::Success) ReportRefusal(FailedPrefix, first.ResultCode);

  data.ResultHash = first.Hash;
  // keepResult is false, so the value taken from the first core stays the one the caller receives.
  const CommandRun second = invocation.Run(*_exec1, data, false);
  if (second.ResultCode == CommandResultCode::HashMismatch) {
    Log().LogError(ModulesMismatchReport(_cores[0]->ModulesStates(), _cores[1]->ModulesStates()));
  }
  if (second.ResultCode != CommandResultCode::Success) ReportRefusal(SecondCoreFailedPrefix, second.ResultCode);

  // Compared before Save, so that a state the cores disagree on does not reach the file.
  if (_options.CompareSerializedStates) {
    const std::string report = StateBytesMismatchReport();
    if (!report.empty()) {
      Log().LogError(report);
      ReportRefusal(SecondCoreFailedPrefix, CommandResultCode::HashMismatch);
    }
  }
  // A failed write throws here, after both cores have applied the command, and OnCommandRun is
  // then not invoked.
  Save();
  OnCommandRun(data);
}

bool DoubleLogicCommandExecutorBase::ProcessPurchaseHandler(const std::string& iapId, int64_t timeSeed) {
  if (!_cores[0]->ProcessPurchase(iapId, timeSeed)) return false;
  if (!_cores[1]->ProcessPurchase(iapId, timeSeed)) {
    Log().LogError("Purchase " + iapId + " was granted by the first core and refused by the second: the cores " +
                   "have diverged\n" +
                   ModulesMismatchReport(_cores[0]->ModulesStates(), _cores[1]->ModulesStates()));
    // Calls a copy, so a handler that replaces OnFail through SetOnFail does not destroy the
    // action it is running in.
    const FailAction onFail = OnFail();
    if (onFail) onFail(ExecutionFailReason(CommandResultCode::HashMismatch));
    return false;
  }
  Save();
  return true;
}

void DoubleLogicCommandExecutorBase::Save() {
  if (!_savePath || SavingStopped()) return;
  try {
    WriteSave(*_savePath);
  } catch (const DurableWriteError&) {
    // Stays true even when a later save succeeds.
    _saveFailed = true;
    throw;
  }
}

std::string DoubleLogicCommandExecutorBase::ModulesMismatchReport(const ModuleStateList& first,
                                                                  const ModuleStateList& second) {
  std::string report = "Hash mismatch in modules:\n";
  const auto firstByClass = ByClass(first);
  const auto secondByClass = ByClass(second);
  for (const ModuleStatePtr& s : first) {
    if (!s || firstByClass.at(s->StateType().Type) != &s) continue;  // a class is listed once
    auto other = secondByClass.find(s->StateType().Type);
    // With A at 5 and B at 7 in first, and A at 5 and B at 9 in second, only B is listed.
    if (other == secondByClass.end() || (*other->second)->Hash() != s->Hash()) {
      report += s->StateType().FullName;
      report += '\n';
    }
  }
  return report;
}

std::string DoubleLogicCommandExecutorBase::StateBytesMismatchReport() const {
  if (_cores[0]->SerializedState() == _cores[1]->SerializedState()) return {};
  const auto serializer = _cores[0]->GetRequiredService<SerializerBase>();
  const ModuleStateList& first = _cores[0]->ModulesStates();
  const auto secondByClass = ByClass(_cores[1]->ModulesStates());
  std::string report = "State bytes mismatch in modules:\n";
  for (const ModuleStatePtr& s : first) {
    if (!s) continue;
    auto other = secondByClass.find(s->StateType().Type);
    bool differs = other == secondByClass.end();
    if (!differs) {
      differs = serializer->Serialize<ModuleStatePtr>(s) != serializer->Serialize<ModuleStatePtr>(*other->second);
    }
    if (differs) {
      report += s->StateType().FullName;
      report += '\n';
    }
  }
  // A class held only by the second core adds no name, but the heading alone makes the report
  // non-empty, so the command is still refused.
  return report;
}

LocalDoubleLogicCommandExecutor::LocalDoubleLogicCommandExecutor(SharedLogicCore& sharedLogic, SystemTimer& timer,
                                                                 SavePath savePath, DoubleLogicOptions options)
    : DoubleLogicCommandExecutorBase(sharedLogic, timer, std::move(savePath), std::move(options)) {}

void LocalDoubleLogicCommandExecutor::WriteSave(const std::filesystem::path& path) {
  // Held in a local because the span only views these bytes while Write copies them.
  const Bytes state = FirstCore().SerializedState();
  SaveFileAt(path).Write(std::span<const std::byte>(state.data(), state.size()));
}

}  // namespace cairn
