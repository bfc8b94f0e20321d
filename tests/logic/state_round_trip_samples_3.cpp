/*
 * Supplies the GameStates3 samples and names through an empty table object.
 */
#include "tests/logic/state_round_trip_states_3.h"

namespace cairn::state_round_trip {

std::vector<Sample> Samples3() { return SamplesOf(GameStates3{}); }
std::vector<std::string> Names3() { return NamesOf(GameStates3{}); }

}  // namespace cairn::state_round_trip
