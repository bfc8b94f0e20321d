#pragma once
// The start-up's typed steps on its command facade: registered under its own type, and seen as
// its base. The game's facade has overloads where it is complete (logic/commands/
// commands_service.h), found by the argument's type, so a unit that runs the chain over it
// need not parse the whole facade for its type's name; a facade of a test's own types takes
// these.

#include <memory>
#include <utility>

#include "core/di/service_collection.h"

namespace cairn {

class CommandFacadeBase;

template <class C>
void AddFacadeInstance(di::ServiceCollection& services, std::shared_ptr<C> facade) {
  services.AddSingletonInstance<C>(std::move(facade));
}

template <class C>
std::shared_ptr<CommandFacadeBase> FacadeBasePtr(const std::shared_ptr<C>& facade) {
  return std::static_pointer_cast<CommandFacadeBase>(facade);
}

}  // namespace cairn
