#pragma once
// The state whose transitions are checked every frame before the current state's, whatever that
// is (to the dead or stun state, say). It does nothing itself; it is registered like the others.

#include "client/ai/npc/npc_state.h"
#include "client/ai/npc/state_configs.h"

namespace cairn {

class AnyState final : public NPCState<BaseStateConfig> {};

}  // namespace cairn
