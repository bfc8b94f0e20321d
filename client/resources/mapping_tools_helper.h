#pragma once
// Finders over every component the world holds, for the mapping tools: objects under inactive
// parents and templates included. Nothing in the game's own roads calls them.

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/scene/world.h"

namespace cairn::MappingToolsHelper {

template <class T>
std::vector<T*> FindObjectsOfTypeAll(const engine::World& world) {
  return world.FindObjectsOfTypeAll<T>();
}

// Those for which predicate holds, in the same order.
template <class T>
std::vector<T*> FindObjectsOfTypeAll(const engine::World& world, const std::function<bool(const T&)>& predicate) {
  std::vector<T*> all = world.FindObjectsOfTypeAll<T>();
  std::erase_if(all, [&](const T* found) { return !predicate(*found); });
  return all;
}

// Those whose object is active in the scene's hierarchy (templates never are).
template <class T>
std::vector<T*> FindAllActiveObjectsOfTypeAll(const engine::World& world) {
  return FindObjectsOfTypeAll<T>(world, [](const T& found) { return found.GetGameObject().ActiveInHierarchy(); });
}

}  // namespace cairn::MappingToolsHelper
