#pragma once
// The two kinds of wall that stop senses in the scene (the contract in
// client/ai/senses/senses_block.h):
//
// - StaticSensesBlock: authored lines in world coordinates, a second one when its start is set
//   apart from the first one's start.
// - DynamicSensesBlock: a box in the block's own coordinates, moving with its object; it blocks
//   along the box's diagonal from min to max, and along the other diagonal of its ground
//   rectangle at local height 0 when the box is neither flat along x nor along z.
//
//   auto& wall = object.AddComponent<StaticSensesBlock>();
//   wall._blockMin = {-5, 1, 3};  wall._blockMax = {5, 1, 3};
//   wall._blockMinRev = wall._blockMin;  wall._blockMaxRev = wall._blockMax;   // one line only
//   wall.SetBlocks(/*hearing*/ true, /*sight*/ true, /*aiming*/ false);

#include "client/ai/senses/senses_block.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"

namespace cairn {

class StaticSensesBlock final : public SensesBlock {
 public:
  SenseBlockLine GetBlock() const override { return {_blockMin, _blockMax}; }
  SenseBlockLine GetReversed() const override { return {_blockMinRev, _blockMaxRev}; }
  bool HasReversed() const override;

  engine::Vector3 _blockMin;
  engine::Vector3 _blockMax;
  engine::Vector3 _blockMinRev;
  engine::Vector3 _blockMaxRev;
};

class DynamicSensesBlock final : public SensesBlock {
 public:
  SenseBlockLine GetBlock() const override;
  SenseBlockLine GetReversed() const override;
  bool HasReversed() const override;

  // Local: centre and half extents.
  engine::Bounds _bounds;
};

}  // namespace cairn
