#pragma once
// The game's facade over a core and an executor, for a test that calls a few members and so
// includes only theirs (logic/commands/commands_member.h), not the whole facade.

#include "logic/commands/commands_service.h"

namespace cairn::testsupport {

class OwnedFacade {
 public:
  OwnedFacade(di::IServiceProvider& core, CommandExecutorBase& executor) : _facade(MakeCommands(core, executor)) {}

  Commands& operator*() const noexcept { return *_facade; }

 private:
  OwnedCommands _facade;
};

}  // namespace cairn::testsupport
