// Reads arbitrary text as the platform services' outside texts: the time endpoint's answer, the
// minimum-version document with a version compared against it, and a saved game's name from the
// platform. Each is refused with its own error or reads into values that hold what the readers
// promise (a parsed save name ends in its separator and digits; the document writes back to the
// same map). Anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/time/time_zone.h"
#include "services/checks/version_document.h"
#include "services/play/saved_game_name.h"
#include "services/play/server_time_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  (void)cairn::ParseServerTime(text, cairn::engine::TimeZone::Utc());

  try {
    const auto items = cairn::SaverLoaderObjectBase::FromJson(text);
    if (cairn::SaverLoaderObjectBase::FromJson(cairn::SaverLoaderObjectBase::ToJson(items)) != items) std::abort();
    for (const auto& [key, value] : items) {
      try {
        (void)cairn::IsUpdateNeeded("1.2.3", value);
      } catch (const cairn::VersionDocumentError&) {
      }
    }
  } catch (const cairn::VersionDocumentError&) {
  }

  const cairn::ParsedSavedGameName name = cairn::ParseFilename(text);
  if (name.Name) {
    if (name.Name->empty() || text.substr(0, name.Name->size()) != *name.Name) std::abort();
    if (text.substr(name.Name->size(), 5) != "_Sep_") std::abort();
    if (cairn::ParseFilename(cairn::SavedGameFileName(*name.Name, name.Time)).Time != name.Time &&
        name.Time != cairn::engine::kYearOne)
      std::abort();
  }
  return 0;
}
