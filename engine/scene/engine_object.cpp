/*
 * Gives each object a shared anchor that weak handles read, and swaps anchors while a tree is
 * copied. A live scope publishes its map through a thread-local pointer; anchors are reserved
 * there first, so objects and handles copied afterwards find their replacements.
 */
#include "engine/scene/engine_object.h"

#include <stdexcept>
#include <unordered_map>

namespace cairn::engine {
namespace detail {

struct CloneScope::Map {
  std::unordered_map<const ObjectAnchor*, AnchorPtr> Anchors;
};

namespace {
thread_local CloneScope::Map* tCloneMap = nullptr;
}  // namespace

CloneScope::CloneScope() : map_(std::make_unique<Map>()) {
  // Throwing from the constructor skips the destructor, so the outer scope's map stays installed.
  if (tCloneMap != nullptr) throw std::logic_error("an object tree is already being copied on this thread");
  tCloneMap = map_.get();
}

CloneScope::~CloneScope() { tCloneMap = nullptr; }

// The new anchor has no object until the copy is constructed, so handles remapped before then read
// empty. Reserving twice keeps the first anchor.
void CloneScope::Reserve(const AnchorPtr& original) {
  map_->Anchors.emplace(original.get(), std::make_shared<ObjectAnchor>());
}

// The result refers into the map or to the argument itself, so copy it before either goes away.
const AnchorPtr& RemapAnchor(const AnchorPtr& anchor, bool& remapped) {
  remapped = false;
  if (tCloneMap != nullptr) {
    const auto it = tCloneMap->Anchors.find(anchor.get());
    if (it != tCloneMap->Anchors.end()) {
      remapped = true;
      return it->second;
    }
  }
  return anchor;
}

AnchorPtr AnchorForCopyOf(const AnchorPtr& original) {
  bool remapped = false;
  const AnchorPtr& mapped = RemapAnchor(original, remapped);
  return remapped ? mapped : std::make_shared<ObjectAnchor>();
}

void ThrowEmptyRef() { throw std::logic_error("the handle is empty or its object was destroyed"); }

}  // namespace detail

EngineObject::EngineObject() : anchor_(std::make_shared<detail::ObjectAnchor>()) { anchor_->Object = this; }

EngineObject::EngineObject(const EngineObject& original) : anchor_(detail::AnchorForCopyOf(original.anchor_)) {
  anchor_->Object = this;
}

EngineObject::~EngineObject() { anchor_->Object = nullptr; }

}  // namespace cairn::engine
