#pragma once
// The benchmark binary replaces the global allocation functions to count the allocations made
// on each thread, so that benchmarks of steady-state paths can fail when such a path allocates.

#include <cstddef>

namespace cairn::bench {

std::size_t AllocationsOnThisThread();

}  // namespace cairn::bench
