/*
 * Decides whether a wall cuts the line between two points by a segment-crossing test on x and z.
 * The named forms pick the sense and pass through to the world-wide or the one-wall test. The
 * world-wide one squares the distance once and puts each wall through the one-wall test until one
 * blocks.
 */
#include "client/ai/senses/in_sense_block.h"

#include "engine/scene/world.h"

namespace cairn {

using engine::Vector3;
using engine::World;

namespace {
bool IsCounterclockwise(Vector3 a, Vector3 b, Vector3 c) {
  // The sign of a cross product, compared without dividing, so vertical lines need no special
  // case. With (x, z) points (0, 0), (1, 0) and (0, 1) it compares 1 > 0 and is true.
  return (b.x - a.x) * (c.z - a.z) > (b.z - a.z) * (c.x - a.x);
}
}  // namespace

bool InSenseBlock::IsInHearingBlock(World& world, Vector3 origin, Vector3 target, float distance) {
  return IsInSenseBlock(world, origin, target, SenseBlockType::Hearing, distance);
}
bool InSenseBlock::IsInSightBlock(World& world, Vector3 origin, Vector3 target, float distance) {
  return IsInSenseBlock(world, origin, target, SenseBlockType::Sight, distance);
}
bool InSenseBlock::IsInAimingBlock(World& world, Vector3 origin, Vector3 target, float distance) {
  return IsInSenseBlock(world, origin, target, SenseBlockType::Aiming, distance);
}

bool InSenseBlock::IsInHearingBlock(Vector3 origin, Vector3 target, const SensesBlock& blocker, float distance) {
  return IsInSenseBlock(origin, target, blocker, SenseBlockType::Hearing, distance * distance);
}
bool InSenseBlock::IsInSightBlock(Vector3 origin, Vector3 target, const SensesBlock& blocker, float distance) {
  return IsInSenseBlock(origin, target, blocker, SenseBlockType::Sight, distance * distance);
}
bool InSenseBlock::IsInAimingBlock(Vector3 origin, Vector3 target, const SensesBlock& blocker, float distance) {
  return IsInSenseBlock(origin, target, blocker, SenseBlockType::Aiming, distance * distance);
}

bool InSenseBlock::IsInSenseBlock(World& world, Vector3 origin, Vector3 target, SenseBlockType blockType,
                                  float distance) {
  const float sqrDistance = distance * distance;
  bool blocked = false;
  SensesBlock::Blocks(world).ForEach([&](SensesBlock& wall) {
    // Each wall overwrites the result, so the walk must end at the first one that blocks;
    // otherwise a later wall could clear it.
    blocked = IsInSenseBlock(origin, target, wall, blockType, sqrDistance);
    return !blocked;
  });
  return blocked;
}

bool InSenseBlock::IsInSenseBlock(Vector3 origin, Vector3 target, const SensesBlock& blocker,
                                  SenseBlockType blockType, float sqrDistance) {
  if (!blocker.HasBlock(blockType)) return false;
  // The flag and range checks come before the crossing test because they are cheaper. Range is
  // taken to the wall's position, not to the nearest point of its line.
  if (sqrDistance != 0.0f && XZSqrDistance(origin, blocker.Position()) > sqrDistance) return false;
  return IsDirectionInBlock(origin, target, blocker);
}

bool InSenseBlock::IsDirectionInBlock(Vector3 origin, Vector3 target, const SensesBlock& blocker) {
  const SenseBlockLine line = blocker.GetBlock();
  if (IsDirectionCrossBlockLine(origin, target, line.first, line.second)) return true;
  if (!blocker.HasReversed()) return false;
  const SenseBlockLine reversed = blocker.GetReversed();
  return IsDirectionCrossBlockLine(origin, target, reversed.first, reversed.second);
}

bool InSenseBlock::IsDirectionCrossBlockLine(Vector3 origin, Vector3 target, Vector3 min, Vector3 max) {
  // Both ends on one side of the wall's line cannot cross it. From (0, 0) to (0, 4) against a wall
  // from (-1, 2) to (1, 2), the ends give false and true, so the test goes on.
  if (IsCounterclockwise(origin, min, max) == IsCounterclockwise(target, min, max)) return false;
  // The wall's ends must also lie on different sides of the sight line; in the same example they
  // give true and false, so it crosses.
  return IsCounterclockwise(origin, target, min) != IsCounterclockwise(origin, target, max);
}

float InSenseBlock::XZSqrDistance(Vector3 a, Vector3 b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz;
}

}  // namespace cairn
