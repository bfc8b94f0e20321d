#pragma once
// A direct JSON text writer into one string buffer: no document tree, no per-value allocation.
// The save is rewritten after every command, so this is on the hot path: the writer takes the
// string's whole capacity at once and writes through a raw cursor, checking for room once per
// value rather than once per character; the string gets its true length back when the writer
// is destroyed, so it is read only after that.
//
// The text is the one the original's JSON library writes at its defaults: strings escape '"',
// '\\', the control characters (\b \f \n \r \t by their short forms, the others as \u00xx with
// lower-case hex digits) and U+0085, U+2028 and U+2029; every other character is written as
// UTF-8. Integers are decimal. Floating-point numbers take their shortest round-trip form with
// at least one fractional digit or an exponent ("1.0", "0.1", "1e+20"); the infinities are the
// strings "Infinity" and "-Infinity", the quiet NaN "NaN", and any other NaN "NaN:" and its bits
// in hex ("NaN:ffc00000"), so every value reads back bit for bit. Indented text puts every array element and
// object member on a line of its own, one tab per level (the narrowest indentation that still
// reads: the save is rewritten after every command, and wider indentation was most of its text),
// "name": value; empty containers are [] and {}.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace cairn::json {

enum class JsonFormatting : uint8_t { None, Indented };

// The item types of JsonTextWriter::IntegerArray.
template <class I>
inline constexpr bool kArrayIntegers =
    std::is_same_v<I, int8_t> || std::is_same_v<I, uint8_t> || std::is_same_v<I, int16_t> ||
    std::is_same_v<I, uint16_t> || std::is_same_v<I, int32_t> || std::is_same_v<I, uint32_t> ||
    std::is_same_v<I, int64_t> || std::is_same_v<I, uint64_t>;

class JsonTextWriter {
 public:
  // Appends to out (which the caller may reuse between writes to keep its capacity). Until the
  // writer is destroyed, out holds room beyond the text and must not be read.
  JsonTextWriter(std::string& out, JsonFormatting formatting);
  ~JsonTextWriter();
  JsonTextWriter(const JsonTextWriter&) = delete;
  JsonTextWriter& operator=(const JsonTextWriter&) = delete;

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
  // A whole array of integers, the text BeginArray, Int (UInt) for each and EndArray give, in
  // one pass that keeps the cursor at hand: lists of numbers are most of a save's items.
  template <class I>
    requires kArrayIntegers<I>
  void IntegerArray(const I* items, size_t count);

  void Bool(bool value) {
    BeforeValue();
    if (value) Put("true", 4);
    else Put("false", 5);
  }
  void Null() {
    BeforeValue();
    Put("null", 4);
  }

 private:
  // Room for n more bytes at the cursor.
  void Room(size_t n) {
    if (static_cast<size_t>(end_ - pos_) < n) Grow(n);
  }
  void Grow(size_t n);
  void Put(const char* data, size_t size) {
    Room(size);
    std::memcpy(pos_, data, size);
    pos_ += size;
  }
  void Put(char c) {
    Room(1);
    *pos_++ = c;
  }

  void BeforeValue() {
    if (afterName_) {
      afterName_ = false;
      return;
    }
    if (depth_ > 0) NextItem();
  }
  // The comma before every item but the first, and the item's line.
  void NextItem();
  // A new line and tabs, in room already made.
  void PutLine(size_t tabs);
  void Open(char bracket) {
    BeforeValue();
    Put(bracket);
    ++depth_;
    first_ = true;
  }
  void Close(char bracket);
  void AfterName() {
    if (indented_) Put(": ", 2);
    else Put(':');
    afterName_ = true;
  }

  std::string& out_;
  char* pos_ = nullptr;
  char* end_ = nullptr;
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
