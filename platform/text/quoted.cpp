/*
 * Makes outside text fit for one log line. Both public functions run it through AppendEscaped,
 * which escapes it character by character and returns the number of input bytes it took; a count
 * below the text's size is how they learn that it was cut and add the dots and the full size.
 */
#include "platform/text/quoted.h"

#include "platform/text/utf8.h"

namespace cairn {

namespace {

// Appends the escaped text up to MaxQuotedBytes to out; returns the bytes of text taken.
std::size_t AppendEscaped(std::string& out, std::string_view text, char mark) {
  constexpr char kHex[] = "0123456789abcdef";
  std::size_t i = 0;
  // The limit counts input bytes and is tested between characters, so none is split; the output
  // can be longer, as a malformed byte becomes four characters.
  while (i < text.size() && i < MaxQuotedBytes) {
    const utf8::Decoded d = utf8::DecodeAt(text, i);
    if (!d.WellFormed) {
      for (std::size_t k = 0; k < d.Length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
      }
    } else if (d.CodePoint == static_cast<unsigned char>(mark) || d.CodePoint == '\\') {
      out += '\\';
      out += static_cast<char>(d.CodePoint);
    } else if (d.CodePoint == '\n') {
      out += "\\n";
    } else if (d.CodePoint == '\r') {
      out += "\\r";
    } else if (d.CodePoint == '\t') {
      out += "\\t";
    } else if (d.CodePoint < 0x20 || d.CodePoint == 0x7F) {
      out += "\\u00";
      out += kHex[d.CodePoint >> 4];
      out += kHex[d.CodePoint & 0xF];
    } else {
      out.append(text.substr(i, d.Length));
    }
    i += d.Length;
  }
  return i;
}

std::string SizeOf(std::string_view text) { return " (" + std::to_string(text.size()) + " bytes)"; }

}  // namespace

std::string Quoted(std::string_view text, char mark) {
  std::string out(1, mark);
  const bool cut = AppendEscaped(out, text, mark) < text.size();
  if (cut) out += "...";
  out += mark;
  if (cut) out += SizeOf(text);
  return out;
}

std::string Clipped(std::string_view text) {
  std::string out;
  if (AppendEscaped(out, text, '"') < text.size()) out += "..." + SizeOf(text);
  return out;
}

}  // namespace cairn
