#pragma once
// What the player's input component shares with the rest of the character, per world: whether
// its inputs reach the character's components (a target that steers the character while it is
// attacked switches them off), whether the stick is moving and whether the attack button was
// held in the last frame. The input component writes IsInput and IsAttack each frame.

namespace cairn::engine {
class World;
}

namespace cairn {

struct PlayerInputFlags {
  static PlayerInputFlags& Of(engine::World& world);

  // While false the inputs are not passed to the character's components.
  bool IsCanMove = true;
  // The movement input is longer than 0.1.
  bool IsInput = false;
  bool IsAttack = false;
};

}  // namespace cairn
