#pragma once
// A dependency resolved on first use: a module takes LazyDependency<T> instead of T when T
// cannot exist yet at its own construction (a module that needs a module depending back on
// it, a builder that needs modules). The value is resolved optionally (null when T is not
// registered), at most once, even under concurrent first use.

#include <memory>
#include <mutex>

#include "core/di/service_provider.h"

namespace cairn::di {

template <class T>
class LazyDependency {
 public:
  explicit LazyDependency(IServiceProvider& provider)
      : provider_(&provider), state_(std::make_shared<State>()) {}

  // The resolved service, or null when it is not registered.
  T* Value() const {
    std::call_once(state_->Once, [&] {
      std::shared_ptr<T> service = provider_->GetService<T>();
      state_->Value = service.get();
      // A service the container keeps (a singleton) is only pointed at: two modules that reach
      // each other lazily would otherwise own each other and outlive their container. One made
      // for this call alone (a transient) is kept here.
      if (service.use_count() == 1) state_->Owned = std::move(service);
    });
    return state_->Value;
  }
  T* operator->() const { return Value(); }

 private:
  struct State {
    std::once_flag Once;
    T* Value = nullptr;
    std::shared_ptr<T> Owned;
  };
  IServiceProvider* provider_;
  std::shared_ptr<State> state_;
};

}  // namespace cairn::di
