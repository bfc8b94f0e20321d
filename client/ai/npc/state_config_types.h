#pragma once
// Registers every state config class (kind IStateConfig) and data record class (kind
// IStateData) under its class name as type tag, each reading the fields of its own name.

namespace cairn {

class NpcTemplateRegistry;

void RegisterStateConfigTypes(NpcTemplateRegistry& registry);

}  // namespace cairn
