// Reads a module-state list from arbitrary bytes. Any input either fails with a
// SerializationError or gives states that write back to bytes which read back to the same
// bytes again; anything else (a crash, a sanitizer report, another exception) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/fuzz_states.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cairn::fuzzing::RegisterFuzzStates();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn;
  std::span<const std::byte> input(reinterpret_cast<const std::byte*>(data), size);
  formats::StateList states;
  try {
    states = formats::Read<formats::StateList>(input, formats::kGameOptions);
  } catch (const formats::SerializationError&) {
    return 0;
  }
  const Bytes once = formats::Write(states, formats::kGameOptions);
  const Bytes twice = formats::Write(formats::Read<formats::StateList>(once, formats::kGameOptions), formats::kGameOptions);
  if (once != twice) std::abort();
  return 0;
}
