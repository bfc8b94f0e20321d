/*
 * Turns the GameStates4 type list into drawn samples and matching names.
 */
#include "tests/logic/state_round_trip_states_4.h"

namespace cairn::state_round_trip {

std::vector<Sample> Samples4() { return SamplesOf(GameStates4{}); }
std::vector<std::string> Names4() { return NamesOf(GameStates4{}); }

}  // namespace cairn::state_round_trip
