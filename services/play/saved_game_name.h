#pragma once
// The names of the cloud service's saved games: the caller's name, "_Sep_" and the save time as
// ticks (100 ns since 0001-01-01 UTC), so every save is a saved game of its own. Names come back
// from the platform: outside text.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/wall_time.h"

namespace cairn {

std::string SavedGameFileName(std::string_view name, engine::WallTime utc);

struct ParsedSavedGameName {
  std::optional<std::string> Name;  // none when the text is not of the form
  // The zero date (year 1) unless the tail is a number of ticks within the years 1 to 9999.
  engine::WallTime Time = engine::kYearOne;
};
// The shortest leading part after which "_Sep_" and only digits follow, up to the end.
ParsedSavedGameName ParseFilename(std::string_view text);

// A time span in the constant form: [-][d.]hh:mm:ss[.fffffff].
std::string ConstantTimeSpan(engine::WallTicks span);

}  // namespace cairn
