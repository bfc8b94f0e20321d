/*
 * Backs the facade's shared part: it relays the executor's failures to OnFail and keeps the slot
 * table through which Member finds a wrapper by its class.
 */
#include "logic/commands/command_facade.h"

#include <atomic>
#include <stdexcept>

namespace cairn {

CommandFacadeBase::CommandFacadeBase(di::IServiceProvider& core, CommandExecutorBase& commandsExecutor)
    : _core(&core), _serializer(core.GetRequiredService<SerializerBase>()), _commandsExecutor(&commandsExecutor) {
  // Assigned, not added: the facade's relay is the executor's one failure listener.
  _commandsExecutor->SetOnFail(Action<ExecutionFailReason>([this](ExecutionFailReason reason) {
    // OnFail is read at each failure, so a handler set after construction is still reached; an
    // empty one is skipped.
    const Action<ExecutionFailReason> onFail = OnFail;
    if (onFail) onFail(reason);
  }));
}

void CommandFacadeBase::AddWrapper(WrapperInfo info, std::size_t slot) {
  _wrappers.push_back(info);
  // Slots are numbered per process, not per facade, so gaps stay null: slot 5 on an empty table
  // makes six entries.
  if (slot >= _bySlot.size()) _bySlot.resize(slot + 1, nullptr);
  _bySlot[slot] = info.Object;
}

std::size_t CommandFacadeBase::NextMemberSlot() noexcept {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void* CommandFacadeBase::MemberAt(std::size_t slot, const std::type_info& type) const {
  if (slot >= _bySlot.size() || _bySlot[slot] == nullptr) {
    throw std::logic_error(std::string("the command facade holds no member of class ") + type.name());
  }
  return _bySlot[slot];
}

}  // namespace cairn
