#pragma once
// Something that holds a resource or a registration until it is disposed: an event
// subscription, a logging scope. Disposing twice is harmless.

namespace cairn {

class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace cairn
