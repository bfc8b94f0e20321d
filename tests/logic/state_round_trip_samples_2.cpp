/*
 * Instantiates the shared sample and name templates for the GameStates2 types.
 */
#include "tests/logic/state_round_trip_states_2.h"

namespace cairn::state_round_trip {

std::vector<Sample> Samples2() { return SamplesOf(GameStates2{}); }
std::vector<std::string> Names2() { return NamesOf(GameStates2{}); }

}  // namespace cairn::state_round_trip
