#include "client/boot/injectable_component.h"

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"
#include "engine/scene/world.h"

namespace cairn {
namespace {

std::string NameOf(const std::type_info& type) { return engine::detail::SimpleTypeName(type); }

}  // namespace

void InjectableComponent::Awake() {
  engine::World& world = GetWorld();
  const std::string self = NameOf(typeid(*this));
  world.Log().Log("StartInjecting to " + self);
  coreInstance_ = GameCore::Instance(world);
  if (!HasInjectMethod()) {
    world.Log().LogWarning("No method found for inject " + self);
  } else {
    const bool initialized = coreInstance_ && coreInstance_->IsInitialized();
    if (TryInject(initialized)) {
      injected_ = true;
      OnInjected();
    } else if (!initialized) {
      world.Log().LogWarning("not found needed types to inject to " + self + ", will be try after core initialize");
      if (coreInstance_) coreInstance_->GameEvents().SubscribeTo(BindEventHandler<&InjectableComponent::OnGameCoreInitialize>(this));
    }
  }
  OnAwake();
}

void InjectableComponent::OnGameCoreInitialize(const GameCoreInitializeEvent&) {
  if (injected_ || !TryInject(true)) return;
  injected_ = true;
  OnInjected();
}

std::shared_ptr<void> InjectableComponent::Find(const std::type_info& type, bool throwOnNotFound) {
  GetWorld().Log().Log("Founding " + NameOf(type) + " to inject to " + NameOf(typeid(*this)));
  if (!coreInstance_) {
    if (throwOnNotFound) throw di::ServiceNotRegisteredError(di::TypeDisplayName(type));
    return nullptr;
  }
  return throwOnNotFound ? coreInstance_->GetRequiredService(di::ServiceKey(type), di::TypeDisplayName(type))
                         : coreInstance_->GetService(di::ServiceKey(type));
}

void InjectableComponent::LogInjected() { GetWorld().Log().Log("Injected to " + NameOf(typeid(*this))); }

}  // namespace cairn
