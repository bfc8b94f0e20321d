#include "net/rpc/handlers.h"

namespace cairn::rpc {

std::shared_ptr<void> ServiceProviderFactoryHandler::CreateHandler(const std::type_info& handlerType,
                                                                   const HandlerDescription& handler,
                                                                   Session* session) {
  di::IServiceProvider* provider = &provider_;
  if (handler.LifeTime == Scope::Session && session != nullptr) {
    // One get-or-add, so requests of one session handled at once share one scope.
    PropertyValue scope = session->GetOrAdd(
        ScopeProvider, [this] { return PropertyValue::Share(std::shared_ptr<di::IServiceScope>(factory_.CreateScope())); });
    provider = &scope.Get<di::IServiceScope>().ServiceProvider();
  }
  std::shared_ptr<void> made = provider->GetService(di::ServiceKey(handlerType));
  if (!made) throw di::ServiceNotRegisteredError(di::TypeDisplayName(handlerType));
  return made;
}

void ServiceProviderFactoryHandler::Destroy(const std::shared_ptr<IHandlerBase>& handler) {
  if (auto* disposable = dynamic_cast<IDisposable*>(handler.get())) disposable->Dispose();
}

}  // namespace cairn::rpc
