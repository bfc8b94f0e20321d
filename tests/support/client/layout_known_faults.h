#pragma once
// The layout faults still to mend, by screen and elements: one list for every check that looks
// at screens (the windows opened one by one at boot, the bot's milestones). An entry is struck off
// when its fault is mended; never add one to hide a new fault.

#include <cstddef>
#include <string_view>
#include <vector>

#include "client/ui/layout_rules.h"

namespace cairn::testsupport {

struct KnownLayoutFault {
  std::string_view Language;  // the document's name ("th"), or empty for a fault in every language
  std::string_view Screen;    // the window's key
  ui::layout::FaultKind Kind;
  std::string_view First;
  std::string_view Second;
};

const std::vector<KnownLayoutFault>& KnownLayoutFaults();

// The index of `fault` on KnownLayoutFaults() for the screen in that language, or npos when it is
// not known. An entry for every language matches in each; a language's own entry only in it.
inline constexpr std::size_t kUnknownLayoutFault = static_cast<std::size_t>(-1);
std::size_t FindKnownLayoutFault(std::string_view screen, const ui::layout::Fault& fault, std::string_view language = {});

// Whether `fault` is a split word or a text over a picture in a text that a listed fault already
// names (cut, or running past its box): what mends that entry mends these too, so they are that
// entry's business until it is struck off, and found from then on.
bool OnAKnownFaultsText(std::string_view screen, const ui::layout::Fault& fault, std::string_view language = {});

// Whether the entry is one of that language's (its own, or one for every language).
bool KnownInLanguage(const KnownLayoutFault& known, std::string_view language);

}  // namespace cairn::testsupport
