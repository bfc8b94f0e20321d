/*
 * Makes a command's delegate through its descriptor's own binder, refusing descriptors that cannot
 * be bound.
 */
#include "core/commands/command_delegates.h"

namespace cairn {

std::unique_ptr<ICommandDelegate> ModuleCommandExecutorsFactory::CreateDelegate(const MethodDescriptor& info) {
  // Tested before the call below, because calling a null function pointer is undefined.
  if (info.ParameterCount > 7 || info.Bind == nullptr) {
    // Eight parameters and no return value give "8 True".
    throw NotImplementedError(std::to_string(info.ParameterCount) + " " + (info.ReturnsVoid ? "True" : "False"));
  }
  return info.Bind();
}

}  // namespace cairn
