/*
 * Decides whether a sense-blocking wall offers a second line and, for the moving kind, carries its
 * local box corners into world space on every call.
 */
#include "client/world/building/sense_blocks.h"

#include "engine/scene/transform.h"

namespace cairn {

// The limit is on the squared distance, so the two starts count as apart from about 0.00001 units
// on.
bool StaticSensesBlock::HasReversed() const { return (_blockMinRev - _blockMin).SqrMagnitude() >= 1e-10f; }

SenseBlockLine DynamicSensesBlock::GetBlock() const {
  const engine::Transform& t = GetTransform();
  return {t.TransformPoint(_bounds.Min()), t.TransformPoint(_bounds.Max())};
}

SenseBlockLine DynamicSensesBlock::GetReversed() const {
  const engine::Vector3 min = _bounds.Min();
  const engine::Vector3 max = _bounds.Max();
  const engine::Transform& t = GetTransform();
  return {t.TransformPoint({min.x, 0.0f, max.z}), t.TransformPoint({max.x, 0.0f, min.z})};
}

bool DynamicSensesBlock::HasReversed() const {
  const engine::Vector3 size = _bounds.Size();
  return size.x != 0.0f && size.z != 0.0f;
}

}  // namespace cairn
