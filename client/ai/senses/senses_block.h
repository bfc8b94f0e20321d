#pragma once
// A wall that stops what creatures hear or see and what the player aims through. Each kind of
// wall (authored lines, or the diagonals of a box) derives from SensesBlock and says where its
// line lies; while enabled, a wall is listed in its world's Blocks(), in the order walls were
// enabled, and the sense tests (in_sense_block.h) walk that list.
//
//   class Fence : public SensesBlock { ... GetBlock() ... };   // one line, maybe a second one
//   fence.SetBlocks(/*hearing*/ false, /*sight*/ true, /*aiming*/ true);

#include <cstdint>
#include <utility>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/world_statics.h"

namespace cairn {

enum class SenseBlockType : std::int32_t { Hearing = 0, Sight = 1, Aiming = 2 };

// A wall's line in world coordinates, from start to end.
using SenseBlockLine = std::pair<engine::Vector3, engine::Vector3>;

class SensesBlock : public engine::Behaviour {
 public:
  // The enabled walls of a world.
  static engine::ObjectRegistry<SensesBlock>& Blocks(engine::World& world);

  virtual SenseBlockLine GetBlock() const = 0;
  virtual SenseBlockLine GetReversed() const = 0;
  virtual bool HasReversed() const = 0;

  // The wall's world position.
  engine::Vector3 Position() const;
  // Whether it stops that sense; false for a value outside the three.
  bool HasBlock(SenseBlockType type) const;

  void SetBlocks(bool npcHearing, bool npcSight, bool playerAiming) {
    _blockNpcHearing = npcHearing;
    _blockNpcSight = npcSight;
    _blockPlayerAiming = playerAiming;
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

  bool _blockNpcHearing = false;
  bool _blockNpcSight = false;
  bool _blockPlayerAiming = false;
};

}  // namespace cairn
