// Reads arbitrary bytes as a player preferences file, as the game does at start. Any input is
// either refused with PrefsDocumentError or read into values that write and read back to the
// same values; anything else (another exception, a crash, a difference) is a finding.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "engine/prefs/prefs_document.h"

namespace {

bool Same(const cairn::engine::PrefValue& a, const cairn::engine::PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a)) {
    const float g = std::get<float>(b);
    return (std::isnan(*f) && std::isnan(g)) || *f == g;
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn::engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  PrefValues values;
  try {
    values = ReadPrefsDocument(text);
  } catch (const PrefsDocumentError&) {
    return 0;
  }
  const PrefValues back = ReadPrefsDocument(WritePrefsDocument(values));
  if (back.size() != values.size()) std::abort();
  for (const auto& [key, value] : values) {
    const auto it = back.find(key);
    if (it == back.end() || !Same(it->second, value)) std::abort();
  }
  return 0;
}
