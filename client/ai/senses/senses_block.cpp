/*
 * Keeps a per-world list of enabled walls and tells which senses a wall stops. Enabling joins the
 * list and disabling leaves it, so an override of either must call the base version to keep the
 * list right.
 */
#include "client/ai/senses/senses_block.h"

#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

namespace {
// A type of its own, because the world's statics are looked up by type.
struct SensesBlocks {
  engine::ObjectRegistry<SensesBlock> Blocks;
};
}  // namespace

engine::ObjectRegistry<SensesBlock>& SensesBlock::Blocks(engine::World& world) {
  return world.Statics().Get<SensesBlocks>().Blocks;
}

engine::Vector3 SensesBlock::Position() const { return GetTransform().Position(); }

bool SensesBlock::HasBlock(SenseBlockType type) const {
  switch (type) {
    case SenseBlockType::Hearing:
      return _blockNpcHearing;
    case SenseBlockType::Sight:
      return _blockNpcSight;
    case SenseBlockType::Aiming:
      return _blockPlayerAiming;
  }
  return false;
}

void SensesBlock::OnEnable() { Blocks(GetWorld()).Join(*this); }

void SensesBlock::OnDisable() { Blocks(GetWorld()).Leave(*this); }

}  // namespace cairn
