#pragma once
// Every registered implementer of an interface, resolved on first use and kept: for a module
// that takes a list of modules built after it (the implementers may depend back on it).

#include <memory>
#include <optional>
#include <vector>

#include "core/di/service_provider.h"

namespace cairn {

template <class T>
class LazyServices {
 public:
  explicit LazyServices(di::IServiceProvider& provider) : provider_(&provider) {}

  // In registration order.
  const std::vector<std::shared_ptr<T>>& All() const {
    if (!resolved_) resolved_ = provider_->GetServices<T>();
    return *resolved_;
  }

 private:
  di::IServiceProvider* provider_;
  mutable std::optional<std::vector<std::shared_ptr<T>>> resolved_;
};

}  // namespace cairn
