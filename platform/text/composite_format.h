#pragma once
// Composite formats of the localised texts: "{0}", "{1:00}", "{0:0.00}", "{0,5}", with "{{" and
// "}}" for braces. Formats come with downloadable documents, so a format is never trusted: one
// whose placeholders are malformed or name an argument that was not given is shown unfilled (the
// format's own text) and reported, never read past its arguments.
//
//   FormatComposite("{0} / {1:00}", {FormatArg(3), FormatArg(7)})   // "3 / 07"
//
// Numbers are written culture-invariant: a format of '0' and '#' digits with an optional '.' part
// ("00", "0.00", "#.#"), or "D<n>", "F<n>", "N<n>" (with thousands separators), or the default
// (integers in full, others the shortest text that reads back).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cairn {

class FormatArg {
 public:
  FormatArg(int value) : value_(static_cast<std::int64_t>(value)) {}            // NOLINT
  FormatArg(long value) : value_(static_cast<std::int64_t>(value)) {}           // NOLINT
  FormatArg(long long value) : value_(static_cast<std::int64_t>(value)) {}      // NOLINT
  FormatArg(unsigned value) : value_(static_cast<std::int64_t>(value)) {}       // NOLINT
  FormatArg(float value) : value_(static_cast<double>(value)), single_(true) {}  // NOLINT
  FormatArg(double value) : value_(value) {}                                    // NOLINT
  FormatArg(std::string value) : value_(std::move(value)) {}                    // NOLINT
  FormatArg(std::string_view value) : value_(std::string(value)) {}             // NOLINT
  FormatArg(const char* value) : value_(std::string(value)) {}                  // NOLINT

  // The argument under a format string (empty: the default).
  std::string Format(std::string_view format) const;

 private:
  std::variant<std::int64_t, double, std::string> value_;
  bool single_ = false;  // written with single precision's shortest text
};

struct CompositeResult {
  std::string Text;
  bool Ok = true;  // false: the format was malformed or wanted more arguments; Text is the format
};

CompositeResult FormatCompositeChecked(std::string_view format, const std::vector<FormatArg>& args);
// The filled text, or the format itself when it cannot be filled.
inline std::string FormatComposite(std::string_view format, const std::vector<FormatArg>& args) {
  return FormatCompositeChecked(format, args).Text;
}

}  // namespace cairn
