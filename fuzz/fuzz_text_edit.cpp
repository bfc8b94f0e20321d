// Types arbitrary keyboard text into an input field's text. The first byte picks the content
// type, the line type and a character limit; the rest is typed into an empty text and then into
// its result again. The text stays well-formed UTF-8 within the limit, a single line never holds
// a line break, and a number field holds only what numbers are written with; anything else (or a
// crash) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/ui/input_field.h"
#include "platform/text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn::engine;
  if (size == 0) return 0;
  const auto type = static_cast<ui::InputContentType>(data[0] % 5);
  const auto lines = (data[0] & 0x08) ? ui::InputLineType::MultiLine : ui::InputLineType::SingleLine;
  const int limit = (data[0] >> 4) % 8;
  const std::string_view typed(reinterpret_cast<const char*>(data + 1), size - 1);
  const ui::TextEdit first = ui::EditText("", typed, type, limit, lines);
  const ui::TextEdit second = ui::EditText(first.Text, typed, type, limit, lines);
  for (const ui::TextEdit* edit : {&first, &second}) {
    const std::string& t = edit->Text;
    if (!cairn::utf8::IsWellFormed(t)) std::abort();
    std::size_t count = 0;
    for (std::size_t i = 0; i < t.size(); i += cairn::utf8::DecodeAt(t, i).Length) ++count;
    if (limit > 0 && count > static_cast<std::size_t>(limit)) std::abort();
    if (lines == ui::InputLineType::SingleLine && t.find('\n') != std::string::npos) std::abort();
    if (type == ui::InputContentType::IntegerNumber && t.find_first_not_of("-0123456789") != std::string::npos) std::abort();
  }
  return 0;
}
