/*
 * Delivers a clip event by matching its name against a flat list of declarations and trying each
 * match on the target's components. The receivers are listed before any method runs, so a
 * component added by one of them misses the current event. Declaring only appends to the list,
 * after a check for repeats.
 */
#include "engine/scene/clip_events.h"

#include <exception>
#include <stdexcept>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn::engine {

void ClipMethodRegistry::CheckUnique(const std::string& name, const std::type_info& type) const {
  if (name.empty()) throw std::invalid_argument("a clip method needs a name");
  for (const Entry& e : entries_) {
    // The type counts too, so a base and a derived class may both declare one name.
    if (e.Name == name && *e.Type == type) {
      throw std::logic_error("the clip method " + detail::SimpleTypeName(type) + "." + name + " is declared twice");
    }
  }
}

bool ClipMethodRegistry::IsDeclared(std::string_view name) const {
  for (const Entry& e : entries_) {
    if (e.Name == name) return true;
  }
  return false;
}

// The event's values stay at their defaults, so a method taking a float or an int receives 0.
int ClipMethodRegistry::Send(GameObject& target, std::string_view functionName) const {
  ClipEvent event;
  event.FunctionName = std::string(functionName);
  return Send(target, event);
}

int ClipMethodRegistry::Send(GameObject& target, const ClipEvent& event) const {
  World& world = target.GetWorld();
  const World::BusyScope busy(world);
  // Handles, so that a receiver destroying another component (or the object) is safe.
  std::vector<Ref<Component>> receivers;
  receivers.reserve(target.ComponentCount());
  for (std::size_t i = 0; i < target.ComponentCount(); ++i) receivers.emplace_back(&target.ComponentAt(i));
  int received = 0;
  for (const Ref<Component>& ref : receivers) {
    for (const Entry& e : entries_) {
      Component* c = ref.Get();
      if (c == nullptr) break;
      if (e.Name != event.FunctionName) continue;
      bool ran = false;
      try {
        ran = e.Invoke(*c, event);
      } catch (const std::exception& ex) {
        // A throw still counts as received, so no later declaration runs for this component.
        ran = true;
        world.Log().LogError("Exception in " + c->Type().Name + "." + event.FunctionName + " on '" + c->Name() +
                             "': " + ex.what());
      } catch (...) {
        ran = true;
        world.Log().LogError("Exception in " + c->Type().Name + "." + event.FunctionName + " on '" + c->Name() +
                             "'");
      }
      if (ran) {
        ++received;
        break;
      }
    }
  }
  return received;
}

}  // namespace cairn::engine
