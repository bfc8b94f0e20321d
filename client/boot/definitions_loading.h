#pragma once
// Start-up step that turns the definitions document on disk into the store the logic core
// reads. A document that cannot be read or built is reported whole; nothing half-loaded is
// ever handed on. Only a regular file (a link to one is followed) of at most
// MaxDefinitionsFileBytes is read, checked before anything is allocated for it; a larger one is
// refused with its size and the bound, wherever it is read.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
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

// The text of the definitions document at path, as every reader of it takes it (the start-up's
// resources, LoadDefinitionsFile): a regular file whose size is checked against
// MaxDefinitionsFileBytes before anything is read. Otherwise throws DefinitionsReadError:
// "cannot open definitions document 'PATH'", DefinitionsTooLarge's text, or "definitions
// document 'PATH' cannot be used: " and why.
std::string ReadDefinitionsDocument(const std::filesystem::path& path);

class DefinitionsReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why a document of size bytes at path is refused: "definitions document 'PATH' is N bytes,
// more than the 64 MiB (67108864 bytes) a definitions document may hold".
std::string DefinitionsTooLarge(const std::filesystem::path& path, std::uintmax_t size);

}  // namespace cairn
