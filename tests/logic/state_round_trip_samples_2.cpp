#include "tests/logic/state_round_trip_samples.h"

namespace cairn::state_round_trip {

std::vector<Sample> Samples2() { return SamplesOf(GameStates2{}); }

}  // namespace cairn::state_round_trip
