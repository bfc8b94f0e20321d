/*
 * Keeps one live instance per singleton type in the world's statics, as a slot found by the type's
 * key, beside a registry in order of activation. Awake claims the slot and joins the registry, and
 * OnDestroy undoes both. Make supplies a component when the slot is empty, while DestroyAll
 * empties slots and registry ahead of the objects' actual destruction.
 */
#include "client/boot/singleton_component.h"

#include "engine/app/application.h"
#include "engine/resources/resources.h"

namespace cairn {

void SingletonComponents::DestroyAll(engine::World& world) {
  Registry* registry = world.Statics().Find<Registry>();
  if (registry == nullptr) return;
  for (SingletonDestroyHandler* component : registry->Live.Items()) {
    if (component->markedDestroyed_) continue;
    world.Log().Log("SingletonComponents: destroying " + component->Type().Name + " of '" + component->Name() + "'");
    // The object outlives this call until the end of the frame. The mark keeps Make from picking
    // it up again, and releasing the slot now lets a fresh instance claim it meanwhile.
    component->markedDestroyed_ = true;
    component->ReleaseSlot();
    world.Destroy(component->GetGameObject());
  }
  registry->Live = {};
}

std::vector<SingletonDestroyHandler*> SingletonComponents::Registered(engine::World& world) {
  const Registry* registry = world.Statics().Find<Registry>();
  return registry != nullptr ? registry->Live.Items() : std::vector<SingletonDestroyHandler*>{};
}

void SingletonComponents::Join(SingletonDestroyHandler& component) {
  component.GetWorld().Statics().Get<Registry>().Live.Join(component);
}

void SingletonComponents::Leave(SingletonDestroyHandler& component) {
  if (Registry* registry = component.GetWorld().Statics().Find<Registry>()) registry->Live.Leave(component);
}

void SingletonDestroyHandler::Awake() {
  engine::World& world = GetWorld();
  engine::Ref<SingletonDestroyHandler>& slot = SingletonComponents::SlotOf(world, SingletonKey());
  // The newcomer leaves with registered_ still false and without OnAwake having run, so its
  // OnDestroy releases nothing and the live instance keeps its slot.
  if (const SingletonDestroyHandler* live = slot.Get(); live != nullptr && live != this) {
    world.Destroy(GetGameObject());
    return;
  }
  registered_ = true;
  SingletonComponents::Join(*this);
  slot = this;
  world.KeepAcrossSceneLoads(GetGameObject());
  // Runs last, so code in OnAwake that asks for the type's instance already finds this component
  // in the slot.
  OnAwake();
}

void SingletonDestroyHandler::OnDestroy() {
  if (!registered_) return;  // a second one that gave way: it has nothing to release
  SingletonComponents::Leave(*this);
  ReleaseSlot();
  OnReleaseResource();
}

void SingletonDestroyHandler::ReleaseSlot() {
  auto* instances = GetWorld().Statics().Find<SingletonComponents::Instances>();
  if (instances == nullptr) return;
  const auto slot = instances->ByType.find(SingletonKey());
  // After DestroyAll a fresh instance may hold the slot by the time the old component's OnDestroy
  // runs; comparing with this keeps the old one from clearing it.
  if (slot != instances->ByType.end() && slot->second.Get() == this) slot->second.Reset();
}

engine::Ref<SingletonDestroyHandler>& SingletonComponents::SlotOf(engine::World& world, const void* key) {
  // Indexing adds an empty slot for a key not seen before, whereas LiveInstance uses find and
  // leaves the map unchanged.
  return world.Statics().Get<Instances>().ByType[key];
}

SingletonDestroyHandler* SingletonComponents::LiveInstance(engine::World& world, const void* key) {
  const Instances* instances = world.Statics().Find<Instances>();
  if (instances == nullptr) return nullptr;
  const auto slot = instances->ByType.find(key);
  return slot != instances->ByType.end() ? slot->second.Get() : nullptr;
}

SingletonDestroyHandler& SingletonComponents::Make(engine::World& world, const Maker& maker) {
  // The search covers singletons of every type, so Cast picks out those of the wanted one.
  for (SingletonDestroyHandler* found : world.FindObjectsOfType<SingletonDestroyHandler>()) {
    if (!found->IsMarkedDestroyed() && maker.Cast(*found) != nullptr) return *maker.Cast(*found);
  }
  const std::string name = engine::detail::SimpleTypeName(maker.Type);
  // A stored template of the singleton is optional: without one it is made on an object of its own.
  const std::string stored = "Singletones/" + name;
  engine::Resources& resources = world.App().Resources();
  if (const engine::GameObject* storedTemplate = resources.Contains(stored) ? resources.Load<engine::GameObject>(stored) : nullptr) {
    for (SingletonDestroyHandler* component : storedTemplate->GetComponents<SingletonDestroyHandler>()) {
      // Cast is applied again to the new copy, because Instantiate is called on the base type; the
      // template itself is never returned.
      if (maker.Cast(*component) != nullptr) return *maker.Cast(world.Instantiate(*component));
    }
  }
  return maker.Add(world.CreateObject("~" + name));
}

}  // namespace cairn
