#pragma once
// The text form of the framework's objects in log lines: a scene object or component as its
// object's name and its class ("Shop (PrefabsCollection)"), a named asset likewise, anything else
// as its class's full name. A class declared to the type registry goes by its registered full
// name, any other by its C++ name.

#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/resources/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace cairn::architecture {

// The registered full name of the class, or its readable C++ name.
std::string ClassText(const std::type_info& type);

template <class T>
std::string ObjectText(const T& object) {
  const std::type_info& type = typeid(object);
  if constexpr (std::is_base_of_v<engine::GameObject, T>) {
    return object.Name() + " (GameObject)";
  } else if constexpr (std::is_base_of_v<engine::Component, T> || std::is_base_of_v<engine::Asset, T>) {
    return object.Name() + " (" + ClassText(type) + ")";
  } else if constexpr (std::is_polymorphic_v<T>) {
    if (const auto* component = dynamic_cast<const engine::Component*>(&object)) return ObjectText(*component);
    if (const auto* asset = dynamic_cast<const engine::Asset*>(&object)) return ObjectText(*asset);
    return ClassText(type);
  } else {
    return ClassText(type);
  }
}

}  // namespace cairn::architecture
