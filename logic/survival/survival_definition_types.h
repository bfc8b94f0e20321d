#pragma once
// The definition record classes of the survival modules, for the definitions reader, and the
// load check of what they refer to.

#include "core/defs/definitions.h"

namespace cairn {

class DefinitionCatalogue;

void RegisterSurvivalDefinitionTypes(DefinitionCatalogue& catalogue);

// Refuses, with a DefinitionsError naming the record, what the survival and buff modules would
// fail on later: missing settings, level table or hunger and thirst maxima (a new game or the
// first stat read fails), buff ids in crowding-out lists and consumables that name no buff (the
// add or the use fails), a period buff without a positive tick length, and a permanent buff
// whose impact is neither Abs nor Pct.
void CheckSurvivalDefinitions(const IDefinitions& definitions);

// Refuses a random appearance preset of a slot without options (a new game fails to draw it)
// and a death window's gift of an id that is no item (taking the gifts fails).
void CheckDeathAndLooksDefinitions(const IDefinitions& definitions);

}  // namespace cairn
