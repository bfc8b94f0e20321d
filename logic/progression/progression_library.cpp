#include "logic/progression/progression_library.h"

// The command delegates made here read their arguments through the formats.
#include "core/formats/formats.h"
#include "logic/progression/fake_interaction_module.h"
#include "logic/progression/false_random_module.h"

namespace cairn {

void RegisterProgressionModules(GameModules modules) {
  modules.Add<FakeInteractionModule>().Add<FalseRandomModule>().Add<HistoryDataProviderModule>();
}

}  // namespace cairn
