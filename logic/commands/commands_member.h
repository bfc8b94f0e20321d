#pragma once
// A way to the game's facade members without the whole facade's header: a file that uses a few
// modules includes their members' headers (logic/commands/members/) and this one, and writes
// MemberOf<BuildingModuleCmd>(commands).OpenRegion(id) where the whole facade would write
// commands.BuildingModuleCommands.OpenRegion(id).

#include "logic/commands/command_facade.h"

namespace cairn {

class Commands;

// The facade as its base (defined where the facade is complete).
CommandFacadeBase& FacadeBase(Commands& commands) noexcept;
const CommandFacadeBase& FacadeBase(const Commands& commands) noexcept;

template <class W>
W& MemberOf(Commands& commands) {
  return FacadeBase(commands).template Member<W>();
}
template <class W>
const W& MemberOf(const Commands& commands) {
  return FacadeBase(commands).template Member<W>();
}

}  // namespace cairn
