#include "logic/pets/pets_library.h"

// The command delegates made here read their arguments through the formats.
#include "core/formats/formats.h"
#include "logic/game_modules.h"
#include "logic/pets/pets_abilities_modifiers_module.h"
#include "logic/pets/pets_module.h"

namespace cairn {

void RegisterPetsModules(GameModules modules) { modules.Add<PetsModule>().Add<PetsAbilitiesModifiersModule>(); }

}  // namespace cairn
