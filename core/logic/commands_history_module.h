#pragma once
// The command history: the built-in state of every core with the last command's time and
// number, the moment the game was started and the definitions version the state was last
// adapted to. It is saved with the game and is part of the modules hash, so two cores agree
// only if they also agree on the last command.

#include <cstdint>
#include <memory>

#include "core/di/inject.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"

namespace cairn {

struct CommandsHistoryData final : ModuleState<CommandsHistoryData> {
  SharedLogicTimeStamp LastCommandTimeStamp;
  int8_t LastCommandId = 0;  // the number of the last executed command
  SharedLogicTimeStamp SharedLogicStartTime;
  int32_t DefinitionsVersion = 0;  // a new game's builder sets -1

  CAIRN_RECORD(CommandsHistoryData, "SharedLogic.CommandsHistoryData", Class,
               (0, LastCommandTimeStamp),
               (1, LastCommandId),
               (2, SharedLogicStartTime),
               (3, DefinitionsVersion));
};

// The read-only view of the history: the live state, not a copy.
using IReadOnlyCommandHistoryData = const CommandsHistoryData;

class CommandHistoryModuleStateBuilder final : public StateBuilder<CommandsHistoryData> {
 public:
  static constexpr std::string_view CairnTypeName = "SharedLogic.CommandHistoryModuleStateBuilder";
  using CairnInject = di::Inject<SharedLogicTime&>;
  explicit CommandHistoryModuleStateBuilder(SharedLogicTime& time) : _time(&time) {}

 protected:
  // A new game: no command yet, started now, definitions never adapted.
  std::shared_ptr<CommandsHistoryData> GetDefaultState() override {
    auto s = std::make_shared<CommandsHistoryData>();
    s->SharedLogicStartTime = _time->GetTimeStamp();
    s->DefinitionsVersion = -1;
    return s;
  }

 private:
  SharedLogicTime* _time;
};

class CommandsHistoryModule final : public SerializableModuleBase<CommandsHistoryData> {
 public:
  CAIRN_MODULE(CommandsHistoryModule, "SharedLogic.CommandsHistoryModule");
  using CairnStateBuilder = CommandHistoryModuleStateBuilder;
  using CairnInject = di::Inject<std::shared_ptr<CommandsHistoryData>>;

  explicit CommandsHistoryModule(std::shared_ptr<CommandsHistoryData> data) : SerializableModuleBase(std::move(data)) {}

  IReadOnlyCommandHistoryData& Data() const { return State(); }
  int32_t GetDefinitionsVersion() const { return State().DefinitionsVersion; }

  // Called by the command processor after each command's module method.
  void Store(int64_t timeStamp, int8_t commandId) {
    State().LastCommandId = commandId;
    State().LastCommandTimeStamp = timeStamp;
  }
  void StoreDefsVersion(int32_t defsVersion) { State().DefinitionsVersion = defsVersion; }
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(CommandsHistoryData);

}  // namespace cairn
