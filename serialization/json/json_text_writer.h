#pragma once
// A direct JSON text writer into one string buffer: no document tree, no per-value allocation.
// The save is rewritten after every command, so this is on the hot path.
//
// The text is the one the original's JSON library writes at its defaults: strings escape '"',
// '\\', the control characters (\b \f \n \r \t by their short forms, the others as \u00xx with
// lower-case hex digits) and U+0085, U+2028 and U+2029; every other character is written as
// UTF-8. Integers are decimal. Floating-point numbers take their shortest round-trip form with
// at least one fractional digit or an exponent ("1.0", "0.1", "1e+20"); NaN and the infinities
// are the strings "NaN", "Infinity" and "-Infinity". Indented text puts every array element and
// object member on a line of its own, one tab per level (the narrowest indentation that still
// reads: the save is rewritten after every command, and wider indentation was most of its text),
// "name": value; empty containers are [] and {}.

#include <cstdint>
#include <string>
#include <string_view>

namespace cairn::json {

enum class JsonFormatting : uint8_t { None, Indented };

class JsonTextWriter {
 public:
  // Appends to out (which the caller may reuse between writes to keep its capacity).
  JsonTextWriter(std::string& out, JsonFormatting formatting) : out_(out), indented_(formatting == JsonFormatting::Indented) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // The next member's name; its value follows with one of the value calls.
  void Name(std::string_view name);
  // The same for a name already quoted and escaped (AppendJsonString).
  void QuotedName(std::string_view quoted);

  void String(std::string_view utf8);
  void Int(int64_t value);
  void UInt(uint64_t value);
  void Double(double value);
  void Float(float value);
  void Bool(bool value) { BeforeValue(); out_ += value ? "true" : "false"; }
  void Null() { BeforeValue(); out_ += "null"; }

  std::string& Out() { return out_; }

 private:
  void BeforeValue() {
    if (afterName_) {
      afterName_ = false;
      return;
    }
    if (depth_ > 0) NextItem();
  }
  void NextItem() {
    if (!first_) out_ += ',';
    first_ = false;
    if (indented_) NewLine();
  }
  void NewLine() {
    out_ += '\n';
    out_.append(static_cast<size_t>(depth_), '\t');
  }
  void Open(char bracket) {
    BeforeValue();
    out_ += bracket;
    ++depth_;
    first_ = true;
  }
  void Close(char bracket) {
    --depth_;
    if (!first_ && indented_) NewLine();
    out_ += bracket;
    first_ = false;
  }

  std::string& out_;
  bool indented_;
  bool first_ = true;
  bool afterName_ = false;
  int depth_ = 0;
};

// Appends text as a quoted JSON string with the escapes above. Malformed UTF-8 becomes U+FFFD,
// one for each maximal ill-formed subpart, as every reader decodes it (platform/text/utf8.h).
void AppendJsonString(std::string& out, std::string_view utf8);

// The number texts of the writer (shortest round-trip form, as above).
void AppendJsonDouble(std::string& out, double value);
void AppendJsonFloat(std::string& out, float value);

}  // namespace cairn::json
