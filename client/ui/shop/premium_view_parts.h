#pragma once
// What the premium, first-purchase and death-invitation screens share beyond the common view steps
// (client/ui/widget_steps.h): a reward cell's count text.

#include <string>

namespace cairn::ui::premium_parts {

// The count text of a reward cell: none for a single one.
inline std::string CountText(int count) { return count == 1 ? std::string() : std::to_string(count); }

}  // namespace cairn::ui::premium_parts
