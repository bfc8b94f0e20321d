#pragma once
// Start-up step that turns the definitions document on disk into the store the logic core
// reads. A document that cannot be read or built is reported whole; nothing half-loaded is
// ever handed on. Only a regular file (a link to one is followed) of at most
// MaxDefinitionsFileBytes is read, checked before anything is allocated for it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/defs/definitions.h"

namespace cairn {

// No definitions document of the game comes near this; a larger file is not one.
inline constexpr size_t MaxDefinitionsFileBytes = size_t{64} << 20;

struct DefinitionsLoadResult {
  // Empty on failure. Not const, as the logic core's settings take it; nothing changes it.
  std::shared_ptr<Definitions> Store;
  std::string Error;
  size_t DocumentBytes = 0;
  // What the load warns of in a document it accepted, one line each.
  std::vector<std::string> Warnings;
};

DefinitionsLoadResult LoadDefinitionsFile(const std::filesystem::path& path, int32_t version);

}  // namespace cairn
