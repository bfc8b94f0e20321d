#pragma once
// The one error of the JSON save formats: what went wrong and where. Readers raise it at the
// failing value and every enclosing level adds its step on the way out (a member name, a list
// index, a dictionary key, the state's type), so the message names the path from the root:
//
//   "expected an integer, found a string (at save[2] CommonModules.StoragesModuleState.Storages[0].Count)"
//
// The path is built only while an error unwinds; reading good text pays nothing for it.

#include <exception>
#include <string>
#include <string_view>

#include "platform/text/quoted.h"

namespace cairn::json {

class JsonFormatError : public std::exception {
 public:
  explicit JsonFormatError(std::string message) : message_(std::move(message)) { Rebuild(); }

  const char* what() const noexcept override { return text_.c_str(); }
  // The failure without its location.
  const std::string& Message() const noexcept { return message_; }
  // The location, outermost step first ("save[2] CommonModules.X.Storages[0].Count").
  const std::string& Path() const noexcept { return path_; }

  // Steps added by the enclosing levels, innermost first.
  void AddMember(std::string_view name) { Prepend(".", name, ""); }
  void AddIndex(size_t index) { Prepend("[", std::to_string(index), "]"); }
  void AddKey(std::string_view key) { Prepend("[", Quoted(key), "]"); }
  // The concrete case of a union value whose members the path continues with.
  void AddCase(std::string_view typeName) { Prepend("<", typeName, ">"); }
  // The record type whose members the path continues with.
  void AddType(std::string_view typeName) { Prepend("", typeName, ""); }
  // The position in the root list, ahead of everything else.
  void AddRootIndex(std::string_view rootName, size_t index) {
    path_ = std::string(rootName) + "[" + std::to_string(index) + "] " + path_;
    Rebuild();
  }

 private:
  void Prepend(std::string_view before, std::string_view step, std::string_view after) {
    std::string p;
    p.reserve(before.size() + step.size() + after.size() + path_.size());
    p += before;
    p += step;
    p += after;
    p += path_;
    path_ = std::move(p);
    Rebuild();
  }
  void Rebuild() {
    text_ = message_;
    if (!path_.empty()) {
      text_ += " (at ";
      text_ += path_;
      text_ += ')';
    }
  }

  std::string message_;
  std::string path_;
  std::string text_;
};

}  // namespace cairn::json
