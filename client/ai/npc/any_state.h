#pragma once
// The state whose transitions are checked every frame before the current state's, whatever that
// is (to the dead or stun state, say). It does nothing itself; it is registered like the others.

#include "client/ai/npc/npc_state.h"

namespace cairn {

// A safe state's config without tuning.
class AnyStateConfig final : public IBaseStateConfig {
 public:
  bool IsSafe() const override { return true; }
};

class AnyState final : public NPCState<AnyStateConfig> {};

}  // namespace cairn
