/*
 * Fills a registry by running the modules' registrations on it in turn; a second run on the same
 * registry throws std::logic_error, as its tags are already taken.
 */
#include "client/ai/npc/npc_template_types.h"

#include "client/ai/npc/area_attack_states.h"
#include "client/ai/npc/basic_npc_states.h"
#include "client/ai/npc/npc_template.h"
#include "client/ai/npc/npc_template_registry.h"
#include "client/ai/npc/state_config_types.h"

namespace cairn {

void RegisterNpcTemplateTypes(NpcTemplateRegistry& registry) {
  RegisterStateConfigTypes(registry);
  RegisterNpcMachineTypes(registry);
  RegisterBasicNpcStateTypes(registry);
  RegisterAreaAttackStateTypes(registry);
}

}  // namespace cairn
