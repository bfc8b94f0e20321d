/*
 * Matches faults found on a screen against a fixed list of known ones, either exactly or by the
 * text they concern.
 */
#include "tests/support/client/layout_known_faults.h"

#include <algorithm>

namespace cairn::testsupport {

// The entries hold string views, so their texts must live as long as the list, as string literals
// do.
const std::vector<KnownLayoutFault>& KnownLayoutFaults() {
  // Empty: every fault the check has found, in every language, is mended.
  static const std::vector<KnownLayoutFault> known = {};
  return known;
}

bool KnownInLanguage(const KnownLayoutFault& known, std::string_view language) {
  return known.Language.empty() || known.Language == language;
}

// The first matching entry wins, and its index is valid for KnownLayoutFaults(). Both element
// names must match in the same order.
std::size_t FindKnownLayoutFault(std::string_view screen, const ui::layout::Fault& fault, std::string_view language) {
  const std::vector<KnownLayoutFault>& known = KnownLayoutFaults();
  const auto found = std::find_if(known.begin(), known.end(), [&](const KnownLayoutFault& k) {
    return KnownInLanguage(k, language) && k.Screen == screen && k.Kind == fault.Kind && k.First == fault.First && k.Second == fault.Second;
  });
  return found == known.end() ? kUnknownLayoutFault : static_cast<std::size_t>(found - known.begin());
}

bool OnAKnownFaultsText(std::string_view screen, const ui::layout::Fault& fault, std::string_view language) {
  using ui::layout::FaultKind;
  if (fault.Kind != FaultKind::WordSplit && fault.Kind != FaultKind::TextOverPicture) return false;
  const std::vector<KnownLayoutFault>& known = KnownLayoutFaults();
  // Kind and Second are left out of the comparison on purpose: any entry whose first element is
  // this text is enough.
  return std::any_of(known.begin(), known.end(), [&](const KnownLayoutFault& k) {
    return KnownInLanguage(k, language) && k.Screen == screen && k.First == fault.First;
  });
}

}  // namespace cairn::testsupport
