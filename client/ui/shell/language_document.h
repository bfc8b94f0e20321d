#pragma once
// A language document: one JSON object whose members map a text key to its text, both strings.
// Documents come built in and, once start-up is over, from downloaded content, so a damaged one
// is refused as a whole (with the reason) rather than half read or thrown at the screen asking.
//
//   LanguageDocumentRead read = ReadLanguageDocument(R"({"ok_key": "OK"})");
//   if (read.Error.empty()) Use(std::move(read.Texts));

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace cairn::ui {

using LanguageTexts = std::map<std::string, std::string, std::less<>>;

struct LanguageDocumentRead {
  LanguageTexts Texts;
  // Empty when the document was read; else why not ("member \"x\" is not a string", ...).
  std::string Error;
};

// The largest document read; the sixteen built-in ones are far below it.
inline constexpr std::size_t kMaxLanguageDocumentBytes = std::size_t{16} << 20;

LanguageDocumentRead ReadLanguageDocument(std::string_view text);

}  // namespace cairn::ui
