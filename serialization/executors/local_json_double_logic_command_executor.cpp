/*
 * Joins the JSON save writer to the double executor; construction only passes its arguments on to
 * the base.
 */
#include "serialization/executors/local_json_double_logic_command_executor.h"

namespace cairn {

LocalJsonDoubleLogicCommandExecutor::LocalJsonDoubleLogicCommandExecutor(SharedLogicCore& sharedLogic,
                                                                         SystemTimer& timer, SavePath savePath,
                                                                         DoubleLogicOptions options)
    : DoubleLogicCommandExecutorBase(sharedLogic, timer, std::move(savePath), std::move(options)) {}

void LocalJsonDoubleLogicCommandExecutor::WriteSave(const std::filesystem::path& path) {
  // The writer is a member so that the buffer handed back by one save is there for the next.
  _writer.Write(FirstCore().ModulesStates(), SaveFileAt(path));
}

}  // namespace cairn
