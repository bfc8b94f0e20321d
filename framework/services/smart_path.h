#pragma once
// Path templates whose placeholder names a static member of an application type:
//
//   SmartPath logs("{Game.Paths.Root}/logs");   // Game.Paths has a static member Root
//   logs.Get("today.txt");                      // "<Root's value>/logs/today.txt"
//
// A placeholder runs from the first "{" of a line to its last "}" (with at least one character
// between), so a line holds at most one; its key is the text between the braces, split at the
// last '.' into a type's full name and a member's name. The members a template may name are the
// static members that classes of the type registry describe (StaticProperty and StaticMethod in
// their CAIRN_DESCRIBE); the first class of that full name, in the registry's order, is the one.
// A smart path may lie below an inner one, its parent folder.
//
// Resolution shares one cache of member lookups by key: it runs on one thread at a time, and a
// member's getter must not resolve a smart path itself.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine_log.h"

namespace cairn {

class SmartPath {
 public:
  SmartPath() = default;
  explicit SmartPath(std::string smartPath) : smartPath_(std::move(smartPath)) {}
  SmartPath(std::string smartPath, SmartPath innerSmartPath)
      : smartPath_(std::move(smartPath)), innerSmartPath_(std::make_shared<SmartPath>(std::move(innerSmartPath))) {}

  // The resolved template, below the inner path's with a "/" when there is one. Throws
  // std::invalid_argument for a smart path made without a template.
  std::string Get() const;
  // Get(), "/", then the file name.
  std::string Get(std::string_view fileName) const;
  std::string ToString() const { return Get(); }

  const std::optional<std::string>& Template() const { return smartPath_; }

  // The path with its placeholders resolved. A placeholder whose type is not declared is logged
  // as "Missing type " and the type's name (each time: that lookup is not remembered) and stays
  // as it is, as does one whose member does not exist or answers none. A key without '.' throws
  // std::out_of_range; a getter's failure passes to the caller.
  static std::string GetSmartPath(std::string_view path);

  // Where "Missing type" lines go; the shared stderr log until set.
  static void SetLog(std::shared_ptr<EngineLog> log);

 private:
  std::optional<std::string> smartPath_;
  std::shared_ptr<const SmartPath> innerSmartPath_;
};

}  // namespace cairn
