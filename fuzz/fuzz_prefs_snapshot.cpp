// The synced preferences' snapshot as the cloud slot delivers it, from any device: read, then
// merged with itself and written again. Nothing may raise, and what was read writes back to a
// snapshot that reads the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "client/cloud/prefs_snapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const auto snapshot = cairn::PrefsSnapshot::Deserialize(bytes);
  if (!snapshot) return 0;
  const cairn::PrefsSnapshot merged = cairn::PrefsSnapshot::Merge(snapshot, snapshot);
  const auto back = cairn::PrefsSnapshot::Deserialize(merged.Serialize());
  if (!back || back->entries.size() != merged.entries.size()) std::abort();
  return 0;
}
