#pragma once
// The player's health as the logic holds it, for the NPC tests that must not see the facade's
// header (its logic types share names with the NPC machine's).

namespace cairn::testsupport {

class CharacterIsland;

float PlayerHealth(CharacterIsland& isle);

}  // namespace cairn::testsupport
