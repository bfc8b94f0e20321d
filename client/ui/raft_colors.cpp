/*
 * Picks the fixed colour of a location marker's colour type through a switch, and throws when no
 * case matches.
 */
#include "client/ui/raft_colors.h"

#include <string>

#include "core/random/argument_errors.h"
#include "logic/locations/location_defs.h"

namespace cairn::ui {

engine::Color RaftColors::GetColor(ColorType colorType) {
  switch (colorType) {
    case ColorType::Orange: return ColorTypeOrange;
    case ColorType::Yellow: return ColorTypeYellow;
    case ColorType::Blue: return ColorTypeBlue;
    case ColorType::Green: return ColorTypeGreen;
  }
  // Reached when a number cast to the enum matches no case; the message carries that number.
  throw ArgumentOutOfRangeError("colorType", "no colour for the colour type " +
                                                 std::to_string(static_cast<std::int32_t>(colorType)));
}

}  // namespace cairn::ui
