#pragma once

namespace cairn {

// A module that adapts its saved state when the definitions changed since the state was last
// adapted. Called once, while a core is built, in module order; an exception ends the build.
class IDefinitionsChangeHandler {
 public:
  virtual ~IDefinitionsChangeHandler() = default;
  virtual void HandleDefsChange() = 0;
};

}  // namespace cairn
