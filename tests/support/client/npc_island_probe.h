#pragma once
// The player's side of the logic as the NPC tests need it, for the NPC tests that must not see
// the facade's header (its logic types share names with the NPC machine's): the player's health,
// a weapon put into its hand, and a tally of the commands the facade runs.

namespace cairn::testsupport {

class CharacterIsland;

float PlayerHealth(CharacterIsland& isle);

// The item added to the player's inventory and equipped in the main hand; false when the hand
// does not hold it then.
bool ArmPlayer(CharacterIsland& isle, const char* item);

// Every command the facade ends from now on, and those after which the two cores disagree. The
// tally must outlive the island.
struct CommandTally {
  int Commands = 0;
  int Disagreements = 0;
};
void TallyCommands(CharacterIsland& isle, CommandTally& tally);

}  // namespace cairn::testsupport
