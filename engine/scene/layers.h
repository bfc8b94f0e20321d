#pragma once
// The 32 layers of a world and their names. Layer 0 is "Default"; the game names the others
// it uses (physics layers, camera culling). A LayerMask has bit n set for layer n.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace cairn::engine {

inline constexpr int kLayerCount = 32;

struct LayerMask {
  std::uint32_t Value = 0;

  static constexpr LayerMask Of(int layer) { return {1u << layer}; }
  static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (Value >> layer & 1u); }
  constexpr bool operator==(const LayerMask&) const = default;
};

class Layers {
 public:
  Layers();

  // Names a layer; throws std::out_of_range for a layer outside 0..31 and
  // std::invalid_argument for a name another layer already has.
  void Define(int layer, std::string name);
  // -1 when no layer has that name.
  int NameToLayer(std::string_view name) const;
  // Empty for an unnamed layer or one out of range.
  std::string_view LayerToName(int layer) const;
  // The mask of the named layers; names no layer has add nothing.
  LayerMask GetMask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, kLayerCount> names_;
};

}  // namespace cairn::engine
