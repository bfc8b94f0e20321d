#pragma once
// Dismemberment: when a bot dies by a chopping blow its body's death handling finds the first
// IDismemberedElement among its children and slices it, and a limb (DismemberedPart) or the two
// halves of a body (MidgedDismemberedEffect) are replaced by loose physical copies that fly off.
// The copies are switched off with the element (a body switched off or recycled).

#include <vector>

#include "client/ai/body/bot_body_hooks.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// One limb: cut once, its copy thrown along the player's facing.
class DismemberedPart final : public engine::Behaviour, public IDismemberedElement {
 public:
  DismemberedPart() = default;
  DismemberedPart(const DismemberedPart&) = default;

  void SetUp(engine::GameObject& partPrototype, engine::Vector3 startVector, int speed,
             const std::vector<engine::GameObject*>& toActivate);

  void Slice() override;
  engine::GameObject* SlicedObject() const { return _slicedObject.Get(); }
  bool IsSliced() const { return _sliced; }

 protected:
  void OnDisable() override;

 private:
  engine::Ref<engine::GameObject> _partPrototype;
  engine::Vector3 _startVector;
  int _speed = 10;
  std::vector<engine::Ref<engine::GameObject>> _toActivate;
  engine::Ref<engine::GameObject> _slicedObject;
  bool _sliced = false;
};

// A body cut in two: each piece's copy left where its link is, as modelled, falling freely.
class MidgedDismemberedEffect final : public engine::Behaviour, public IDismemberedElement {
 public:
  MidgedDismemberedEffect() = default;
  MidgedDismemberedEffect(const MidgedDismemberedEffect&) = default;

  void SetUp(engine::GameObject& one, engine::GameObject& two, engine::Transform& oneLink, engine::Transform& twoLink);

  // Not guarded: a second call makes a second pair.
  void Slice() override;
  std::vector<engine::GameObject*> SlicedObjects() const;

 protected:
  void OnDisable() override;

 private:
  engine::GameObject& Copy(const engine::GameObject& prototype);

  engine::Ref<engine::GameObject> _one;
  engine::Ref<engine::GameObject> _two;
  engine::Ref<engine::Transform> _oneLink;
  engine::Ref<engine::Transform> _twoLink;
  std::vector<engine::Ref<engine::GameObject>> _slicedObject;
};

}  // namespace cairn
