#pragma once
// Scene components that receive services from the game core (GameCore::GetService): the final
// container's once start-up has ended. A component names its services once, as constructor
// injection does, and takes them in Inject:
//
//   class StartSceneUI final : public Injectable<StartSceneUI> {
//    public:
//     using CairnInject = di::Inject<std::shared_ptr<auth::ISocialManager>>;
//     void Inject(std::shared_ptr<auth::ISocialManager> social);
//    protected:
//     void OnInjected() override;  // after Inject
//     void OnAwake() override;     // instead of Awake
//   };
//
// At its first activation ("StartInjecting to <type>") it asks the game core for each service
// ("Founding <service> to inject to <type>"); with all found it runs Inject ("Injected to
// <type>") and OnInjected. A service missing while the core is not yet initialised is no
// failure: "not found needed types to inject to <type>, will be try after core initialize",
// and the component is injected once, when GameCoreInitializeEvent comes, from the final
// container; once the core is initialised a missing service throws di::ServiceNotRegisteredError.
// A component without CairnInject is warned about ("No method found for inject <type>"). Either
// way OnAwake runs at the end of the activation. Main thread only.

#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>

#include "core/di/inject.h"
#include "core/events/client_events.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {

class GameCore;

class InjectableComponent : public engine::Behaviour {
 public:
  bool Injected() const { return injected_; }
  void OnGameCoreInitialize(const GameCoreInitializeEvent&);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  InjectableComponent() = default;
  InjectableComponent(const InjectableComponent& original) : engine::Behaviour(original) {}

  void Awake() final;
  virtual void OnAwake() {}
  virtual void OnInjected() {}

  // Whether the class declares its services.
  virtual bool HasInjectMethod() const = 0;
  // All services found: Inject ran. With throwOnNotFound a missing service throws.
  virtual bool TryInject(bool throwOnNotFound) = 0;

  // The service of type (required or optional), logged as asked for.
  std::shared_ptr<void> Find(const std::type_info& type, bool throwOnNotFound);
  void LogInjected();

 private:
  // With the core initialised: every service is there, or the missing one throws.
  void InjectFromFinalContainer();
  void MarkInjected();

  GameCore* coreInstance_ = nullptr;
  bool injected_ = false;
  Lifetime lifetime_;
};

template <class Derived>
class Injectable : public InjectableComponent {
 protected:
  Injectable() = default;
  Injectable(const Injectable& original) : InjectableComponent(original) {}

  bool HasInjectMethod() const final { return di::inject_detail::HasInject<Derived>; }

  bool TryInject(bool throwOnNotFound) final {
    if constexpr (di::inject_detail::HasInject<Derived>) {
      return InjectWith(throwOnNotFound, static_cast<typename Derived::CairnInject*>(nullptr));
    } else {
      return false;
    }
  }

 private:
  template <class... P>
  bool InjectWith(bool throwOnNotFound, di::Inject<P...>*) {
    static_assert((di::inject_detail::IsSharedPtr<P>::value && ...), "an injected service is a std::shared_ptr");
    std::tuple<P...> args;
    bool found = true;
    // In parameter order; the first one missing ends the asking.
    std::apply(
        [&](auto&... arg) {
          ((found = found && Fill(arg, throwOnNotFound)), ...);
        },
        args);
    if (!found) return false;
    std::apply([this](auto&... arg) { static_cast<Derived*>(this)->Inject(std::move(arg)...); }, args);
    LogInjected();
    return true;
  }

  template <class T>
  bool Fill(std::shared_ptr<T>& arg, bool throwOnNotFound) {
    arg = std::static_pointer_cast<T>(Find(typeid(T), throwOnNotFound));
    return arg != nullptr;
  }
};

}  // namespace cairn
