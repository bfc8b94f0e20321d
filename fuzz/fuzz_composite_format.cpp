// Fills arbitrary text as a localised format, as the downloadable documents' texts are, with a few
// arguments of each kind. A format either fills or comes back unchanged and marked unfilled;
// anything else (a crash, an exception, a read past the arguments) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/composite_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view format(reinterpret_cast<const char*>(data), size);
  const std::vector<cairn::FormatArg> args{42, -3.75, 0.1f, std::string("wood")};
  for (std::size_t count = 0; count <= args.size(); ++count) {
    const std::vector<cairn::FormatArg> given(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(count));
    const cairn::CompositeResult result = cairn::FormatCompositeChecked(format, given);
    if (!result.Ok && result.Text != format) std::abort();
  }
  return 0;
}
