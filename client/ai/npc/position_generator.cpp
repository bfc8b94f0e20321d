/*
 * Snaps a point to the navigation mesh; both methods share one query, made in TryProcessPosition.
 */
#include "client/ai/npc/position_generator.h"

#include "engine/navigation/navigation.h"

namespace cairn {

engine::Vector3 NavMeshMobPositionGenerator::ProcessPosition(engine::Vector3 position) const {
  // The result can be ignored, since a failed call leaves this copy at the input.
  TryProcessPosition(position);
  return position;
}

bool NavMeshMobPositionGenerator::TryProcessPosition(engine::Vector3& position) const {
  const auto hit =
      engine::Navigation::Of(*_world).SamplePosition(position, static_cast<float>(_maxDistance), _mask);
  if (!hit) return false;
  position = hit->Position;
  return true;
}

}  // namespace cairn
