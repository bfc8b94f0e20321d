#pragma once
// Lists of a module's collaborators by interface.
//
//   LazyServices<T>          every registration of T, looked up on first use: for a module whose
//                            sources are modules built after it
//   ProcessorChainModule<T>  a stateless module that hands a record to every registered
//                            processor of T, in registration order (the extension points of the
//                            attack and damage pipelines)
//
// Both hold plain pointers; the container owns the services.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/di/service_provider.h"
#include "core/modules/shared_module.h"

namespace cairn {

template <class T>
class LazyServices {
 public:
  explicit LazyServices(di::IServiceProvider& provider) : provider_(&provider) {}

  // In registration order; resolved once.
  const std::vector<T*>& Get() const {
    if (!services_) {
      services_.emplace();
      for (const std::shared_ptr<T>& s : provider_->GetServices<T>()) services_->push_back(s.get());
    }
    return *services_;
  }

 private:
  di::IServiceProvider* provider_;
  mutable std::optional<std::vector<T*>> services_;
};

template <class Processor>
class ProcessorChainModule : public ISharedModule {
 public:
  explicit ProcessorChainModule(std::vector<Processor*> processors) : processors_(std::move(processors)) {}

 protected:
  // Calls the operation on each processor in order with the same arguments.
  template <class Method, class... A>
  void Each(Method method, A&&... args) const {
    for (Processor* p : processors_) (p->*method)(args...);
  }

 private:
  std::vector<Processor*> processors_;
};

}  // namespace cairn
