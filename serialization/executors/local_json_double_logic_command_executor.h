#pragma once
// The executor of the local and provider load modes, and so of the shipped game: the double
// executor (core/executors/double_logic_command_executor.h) whose save is the JSON text of the
// first core's module states, "save.bin" in the data folder.

#include "core/executors/double_logic_command_executor.h"
#include "serialization/executors/json_save_writer.h"

namespace cairn {

class LocalJsonDoubleLogicCommandExecutor final : public DoubleLogicCommandExecutorBase {
 public:
  // sharedLogic must be fully built and outlive the executor; it is cloned at once. timer must
  // not run ahead of the core's own clock.
  LocalJsonDoubleLogicCommandExecutor(SharedLogicCore& sharedLogic, SystemTimer& timer, SavePath savePath,
                                      DoubleLogicOptions options = {});

 protected:
  void WriteSave(const std::filesystem::path& path) override;

 private:
  JsonSaveWriter _writer;
};

}  // namespace cairn
