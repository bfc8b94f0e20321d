/*
 * Expands the GameStates1 table into samples and type names, in table order.
 */
#include "tests/logic/state_round_trip_states_1.h"

namespace cairn::state_round_trip {

std::vector<Sample> Samples1() { return SamplesOf(GameStates1{}); }
std::vector<std::string> Names1() { return NamesOf(GameStates1{}); }

}  // namespace cairn::state_round_trip
