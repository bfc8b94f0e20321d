// A language document as built-in or downloaded content delivers it: read as an object of texts
// or refused with a reason. Nothing may raise, and a refusal keeps no texts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/ui/shell/language_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const cairn::ui::LanguageDocumentRead read = cairn::ui::ReadLanguageDocument(text);
  if (!read.Error.empty() && !read.Texts.empty()) std::abort();
  return 0;
}
