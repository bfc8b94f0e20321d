#pragma once
// The state round trip's samples of every module state of the game. The table of the states is
// in four parts (state_round_trip_states_1.h to _4.h), and each part's samples are drawn in a file
// of its own (state_round_trip_samples_1.cpp to _4.cpp) that includes only its part's states, so
// that no one file builds, or parses, every state type.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "core/formats/formats.h"
#include "core/hashing/deep_equality_comparer.h"
#include "tools/soak/arbitrary.h"

namespace cairn::state_round_trip {

template <class... S>
struct StateTable {};

// Draws per state type: enough that every member is present (and every union case met) in some.
constexpr uint64_t kDraws = 40;
// The values are made as a command argument's are, which stops filling a few levels down; the
// states start further up so that the records deep inside them (an island's objects, a stack's
// properties) are filled too.
constexpr int kStartDepth = -6;

struct Sample {
  std::string Name;
  ModuleStatePtr State;
  bool Default = false;  // hashes as a default-constructed state of its type
};

// The ids the values name are those of the bundled definitions.
const Definitions& Bundled();

template <class S>
void AddSamples(std::vector<Sample>& out) {
  const int32_t none = DeepHash(S{});
  for (uint64_t seed = 1; seed <= kDraws; ++seed) {
    soak::ArgumentSource source(seed * 7919, Bundled());
    std::shared_ptr<S> state;
    try {
      state = std::make_shared<S>(soak::Arbitrary<S>(source, kStartDepth));
    } catch (const std::exception&) {
      continue;  // a draw the state's own after-read check refuses (two records of one quest, say)
    }
    const bool isDefault = DeepHash(*state) == none;
    out.push_back({std::string(TypeName<S>()) + " #" + std::to_string(seed), std::move(state), isDefault});
  }
}

template <class... S>
std::vector<Sample> SamplesOf(StateTable<S...>) {
  std::vector<Sample> out;
  (AddSamples<S>(out), ...);
  return out;
}

template <class... S>
std::vector<std::string> NamesOf(StateTable<S...>) {
  return {std::string(TypeName<S>())...};
}

// The samples of GameStates1 to GameStates4 and the names of their state types, each made in
// its part's own file: the test of the whole table then needs none of the states' headers.
std::vector<Sample> Samples1();
std::vector<Sample> Samples2();
std::vector<Sample> Samples3();
std::vector<Sample> Samples4();
std::vector<std::string> Names1();
std::vector<std::string> Names2();
std::vector<std::string> Names3();
std::vector<std::string> Names4();

}  // namespace cairn::state_round_trip
