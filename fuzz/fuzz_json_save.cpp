// Loads the JSON save from arbitrary text, as the game's start does with "save.bin". Any text
// either fails with a JsonFormatError (the save is then kept aside as unusable) or gives the
// game's states, whose hashes can be taken and whose save text reads back to the same text;
// anything else (a crash, a sanitizer report, another exception) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/hashing/deep_equality_comparer.h"
#include "core/modules/module_state.h"
#include "logic/game_library.h"
#include "serialization/json/json_error.h"
#include "serialization/json/json_save_file_utility.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)cairn::GameCodeLibrary();  // registers the game's state types and their formats
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ModuleStateList states;
  try {
    states = json::JsonSaveFileUtility::ReadModuleStates(text);
  } catch (const json::JsonFormatError&) {
    return 0;
  }
  const DeepEqualityComparer comparer;
  for (const ModuleStatePtr& state : states) (void)state->StateType().DeepHash(comparer, *state);
  const std::string once = json::JsonSaveFileUtility::WriteModuleStates(states);
  const std::string twice = json::JsonSaveFileUtility::WriteModuleStates(json::JsonSaveFileUtility::ReadModuleStates(once));
  if (once != twice) std::abort();
  return 0;
}
