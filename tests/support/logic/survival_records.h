#pragma once
// The survival records every game document needs: the energy settings, the hunger-and-thirst
// settings with the stat maxima of hunger and thirst, and (apart, for tests that give their own
// levels) the level table the stat defaults are read from.

#include <string>

namespace cairn::testsupport {

// Energy: 10 points, one a minute (half a minute with premium), 3 advert points of an hour each.
// Hunger and thirst: a drop of 5 every minute, a hit of 2 every 10 s while empty.
std::string SurvivalCollections();

// One player level's maximum health and stamina, written as the bundled data writes numbers.
std::string PlayerLevelRecord(int lvl, int health, int stamina);

// Level 1: health 100, stamina 100.
std::string PlayerLevelCollection();

}  // namespace cairn::testsupport
