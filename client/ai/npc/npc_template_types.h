#pragma once
// The one list of the classes an NPC template may name: every module that adds classes to the
// format registers them from here, in a fixed order.

namespace cairn {

class NpcTemplateRegistry;

void RegisterNpcTemplateTypes(NpcTemplateRegistry& registry);

}  // namespace cairn
