/*
 * Registers the third ten benchmark modules, 20 to 29, when called.
 */
#include "bench/bench_logic_core_modules.h"

namespace cairn::bench_logic_core {

// A count of 25 adds only modules 20 to 24.
void AddModules3(CodeLibrary& lib, int modules) { AddModules<20>(lib, modules, std::make_integer_sequence<int, 10>{}); }

}  // namespace cairn::bench_logic_core
