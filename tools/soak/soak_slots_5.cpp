#include "tools/soak/soak_slots.h"

namespace cairn::soak {

void AddSlots5(std::vector<Slot>& out, std::vector<std::string>& names) {
#define CAIRN_SOAK_ADD(M) AddMember<M>(out, names, &Commands::M##Commands);
  CAIRN_SOAK_MEMBERS_5(CAIRN_SOAK_ADD)
#undef CAIRN_SOAK_ADD
}

}  // namespace cairn::soak
