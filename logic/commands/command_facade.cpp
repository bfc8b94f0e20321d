#include "logic/commands/command_facade.h"

namespace cairn {

CommandFacadeBase::CommandFacadeBase(di::IServiceProvider& core, CommandExecutorBase& commandsExecutor)
    : _core(&core), _serializer(core.GetRequiredService<SerializerBase>()), _commandsExecutor(&commandsExecutor) {
  // Assigned, not added: the facade's relay is the executor's one failure listener.
  _commandsExecutor->SetOnFail(Action<ExecutionFailReason>([this](ExecutionFailReason reason) {
    const Action<ExecutionFailReason> onFail = OnFail;
    if (onFail) onFail(reason);
  }));
}

}  // namespace cairn
