#include "tests/support/client/layout_known_faults.h"

#include <algorithm>

namespace cairn::testsupport {

const std::vector<KnownLayoutFault>& KnownLayoutFaults() {
  static const std::vector<KnownLayoutFault> known = {};
  return known;
}

std::size_t FindKnownLayoutFault(std::string_view screen, const ui::layout::Fault& fault) {
  const std::vector<KnownLayoutFault>& known = KnownLayoutFaults();
  const auto found = std::find_if(known.begin(), known.end(), [&](const KnownLayoutFault& k) {
    return k.Screen == screen && k.Kind == fault.Kind && k.First == fault.First && k.Second == fault.Second;
  });
  return found == known.end() ? kUnknownLayoutFault : static_cast<std::size_t>(found - known.begin());
}

}  // namespace cairn::testsupport
