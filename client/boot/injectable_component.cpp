/*
 * Injects services into a scene component, either as it awakes or when the core initialises. Awake
 * first tries with whatever the core can already give; if something is missing,
 * OnGameCoreInitialize tries again through InjectFromFinalContainer. Both ways look services up
 * with Find and end in MarkInjected.
 */
#include "client/boot/injectable_component.h"

#include "client/core/core_start.h"
#include "client/core/game_core.h"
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
  // With the core already initialised the lenient attempt is skipped, so a missing service throws
  // instead of being waited for.
  if (!HasInjectMethod()) {
    world.Log().LogWarning("No method found for inject " + self);
  } else if (!(coreInstance_ != nullptr && coreInstance_->IsInitialized()) && TryInject(false)) {
    MarkInjected();  // found before the start-up has ended
  } else if (SetUpNowOrOnCoreInitialize<&InjectableComponent::OnGameCoreInitialize>(
                 *this, [this] { InjectFromFinalContainer(); }) != CoreStart::SetUpNow) {
    // Services registered only by the end of the start-up come with the core's initialisation.
    world.Log().LogWarning("not found needed types to inject to " + self + ", will be try after core initialize");
  }
  OnAwake();
}

void InjectableComponent::OnGameCoreInitialize(const GameCoreInitializeEvent&) { InjectFromFinalContainer(); }

void InjectableComponent::InjectFromFinalContainer() {
  // The flag keeps Inject from running twice; a throw from TryInject leaves it false.
  if (!injected_ && TryInject(true)) MarkInjected();
}

void InjectableComponent::MarkInjected() {
  // Set first, so OnInjected already sees Injected() as true.
  injected_ = true;
  OnInjected();
}

std::shared_ptr<void> InjectableComponent::Find(const std::type_info& type, bool throwOnNotFound) {
  GetWorld().Log().Log("Founding " + NameOf(type) + " to inject to " + NameOf(typeid(*this)));
  // Without a core a lookup ends as it does for an unregistered service: an exception when
  // required, null when optional.
  if (!coreInstance_) {
    if (throwOnNotFound) throw di::ServiceNotRegisteredError(di::TypeDisplayName(type));
    return nullptr;
  }
  return throwOnNotFound ? coreInstance_->GetRequiredService(di::ServiceKey(type), di::TypeDisplayName(type))
                         : coreInstance_->GetService(di::ServiceKey(type));
}

void InjectableComponent::LogInjected() { GetWorld().Log().Log("Injected to " + NameOf(typeid(*this))); }

}  // namespace cairn
