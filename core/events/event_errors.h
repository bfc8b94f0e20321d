#pragma once
// The errors the event bus raises. The kinds are fixed (a not-implemented error for handlers the
// bus cannot hold weakly, a null-reference error for a missing handler or object, a general error
// for a second subscription) and so are the messages that other code and tests match on.

#include <stdexcept>
#include <string_view>

namespace cairn {

class NotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class NullReferenceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A handler of a free or static function: there is no object whose lifetime the bus could watch.
inline constexpr std::string_view kHandlerWithoutTargetMessage =
    "Delegate does not contain a reference to the Target.Events for static delegates that does "
    "not contains links for non-static objects not implemented.";

// A live subscription of the same object and method exists already.
inline constexpr std::string_view kAlreadySubscribedMessage = "Already subscribed to this event";

}  // namespace cairn
