#pragma once
// The (base clip, override clip) pairs of an override controller, edited by base clip name: the
// switchers read all pairs from the controller, change some by name and hand them all back.

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animator_controller.h"

namespace cairn {

class AnimationClipOverrides {
 public:
  using Pair = std::pair<engine::ClipPtr, engine::ClipPtr>;

  explicit AnimationClipOverrides(std::size_t capacity) { pairs_.reserve(capacity); }

  // The override of the first pair whose base clip bears exactly that name; null when none does.
  engine::ClipPtr Get(std::string_view name) const {
    for (const Pair& p : pairs_) {
      if (p.first && p.first->Name == name) return p.second;
    }
    return nullptr;
  }
  // Replaces that pair's override (its base clip stays); a name no base clip bears changes nothing.
  void Set(std::string_view name, engine::ClipPtr clip) {
    for (Pair& p : pairs_) {
      if (p.first && p.first->Name == name) {
        p.second = std::move(clip);
        return;
      }
    }
  }

  std::vector<Pair>& Pairs() { return pairs_; }
  const std::vector<Pair>& Pairs() const { return pairs_; }

 private:
  std::vector<Pair> pairs_;
};

}  // namespace cairn
