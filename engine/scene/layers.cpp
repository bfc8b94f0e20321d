/*
 * Keeps layer names in an array indexed by layer number and turns names into numbers or mask bits
 * by linear search.
 */
#include "engine/scene/layers.h"

#include <stdexcept>

namespace cairn::engine {

Layers::Layers() { names_[0] = "Default"; }

void Layers::Define(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) throw std::out_of_range("layer " + std::to_string(layer) + " is not 0 to 31");
  // Looking the name up first keeps names unique while letting a layer be given its own name
  // again. An empty name finds nothing, so it can clear a layer's name.
  const int existing = NameToLayer(name);
  if (existing >= 0 && existing != layer) {
    throw std::invalid_argument("layer name \"" + name + "\" already names layer " + std::to_string(existing));
  }
  names_[static_cast<size_t>(layer)] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i) {
    if (names_[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string_view Layers::LayerToName(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return {};
  return names_[static_cast<size_t>(layer)];
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) const {
  LayerMask mask;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // Layers 0 and 3 give 1 | 8 = 9.
    if (layer >= 0) mask.Value |= 1u << layer;
  }
  return mask;
}

}  // namespace cairn::engine
