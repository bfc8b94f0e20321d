#pragma once
// Whether a sense-blocking wall (senses_block.h) stands between two points, in the horizontal
// plane. They keep nothing and allocate nothing: they run for every creature every frame.
//
// A distance of 0 means no limit; otherwise only walls within that distance of the origin,
// measured horizontally to the wall's position, count. The registry forms walk the world's
// enabled walls in the order they were enabled; the one-wall forms take a squared distance.
//
// Crossing is decided by strict counter-clockwise tests, so a point exactly on a line counts as
// not counter-clockwise of it: a target lying on the wall line with the origin counter-clockwise
// of the line is blocked, and collinear segments never cross.

#include "client/ai/senses/senses_block.h"
#include "engine/math/vector.h"

namespace cairn {

namespace engine {
class World;
}

class InSenseBlock {
 public:
  static bool IsInHearingBlock(engine::World& world, engine::Vector3 origin, engine::Vector3 target,
                               float distance = 0.0f);
  static bool IsInSightBlock(engine::World& world, engine::Vector3 origin, engine::Vector3 target,
                             float distance = 0.0f);
  static bool IsInAimingBlock(engine::World& world, engine::Vector3 origin, engine::Vector3 target,
                              float distance = 0.0f);
  // These take the plain distance and square it.
  static bool IsInHearingBlock(engine::Vector3 origin, engine::Vector3 target, const SensesBlock& blocker,
                               float distance);
  static bool IsInSightBlock(engine::Vector3 origin, engine::Vector3 target, const SensesBlock& blocker,
                             float distance);
  static bool IsInAimingBlock(engine::Vector3 origin, engine::Vector3 target, const SensesBlock& blocker,
                              float distance);

  // Any enabled wall of the world that stops the sense.
  static bool IsInSenseBlock(engine::World& world, engine::Vector3 origin, engine::Vector3 target,
                             SenseBlockType blockType, float distance);
  // One wall.
  static bool IsInSenseBlock(engine::Vector3 origin, engine::Vector3 target, const SensesBlock& blocker,
                             SenseBlockType blockType, float sqrDistance);

  // The segment origin-target crosses the wall's line or, when it has one, its second line.
  static bool IsDirectionInBlock(engine::Vector3 origin, engine::Vector3 target, const SensesBlock& blocker);
  // Segment origin-target crosses segment min-max, on x and z.
  static bool IsDirectionCrossBlockLine(engine::Vector3 origin, engine::Vector3 target, engine::Vector3 min,
                                        engine::Vector3 max);
  static float XZSqrDistance(engine::Vector3 a, engine::Vector3 b);
};

}  // namespace cairn
