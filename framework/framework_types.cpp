#include "framework/framework_types.h"

#include "framework/types/type_registry.h"

namespace cairn {

void DeclareFrameworkTypes(types::AssemblyBuilder& assembly) { static_cast<void>(assembly); }

}  // namespace cairn
