// Reads a module-state list from arbitrary bytes: the game's real states (storages, stacks with
// their after-read hook, the item property union, names) beside stand-in states that reach the
// formatter shapes the game does not use yet. Any input either fails with a SerializationError
// or gives states that hash without failing and write back to bytes which read back to the
// same bytes again; anything else (a crash, a sanitizer report, another exception, more memory
// than the input allows) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/hashing/deep_equality_comparer.h"
#include "fuzz/fuzz_states.h"
#include "logic/game_library.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cairn::fuzzing::RegisterFuzzStates();
  (void)cairn::GameCodeLibrary();  // registers the game's state types and their formats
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
  const DeepEqualityComparer comparer;
  for (const formats::StatePtr& state : states) (void)state->StateType().DeepHash(comparer, *state);
  const Bytes once = formats::Write(states, formats::kGameOptions);
  const Bytes twice = formats::Write(formats::Read<formats::StateList>(once, formats::kGameOptions), formats::kGameOptions);
  if (once != twice) std::abort();
  return 0;
}
