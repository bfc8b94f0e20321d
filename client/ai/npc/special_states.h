#pragma once
// What the special attack states do besides casting: show an effect at the NPC (at once, or
// later whatever state it is in by then) or at each ally it summoned, summon allies hidden and
// facing the player, spread the allies and then the NPC on a circle round the player, show the
// allies and let them go. The allies are the NPC's AlliesSpawner's; an NPC without one does
// none of this.
//
//   SpecialStatesExtensions::SpawnAllies(components, config);            // hidden
//   SpecialStatesExtensions::SetupTeleportPositions(components, config);
//   SpecialStatesExtensions::ShowEffectsForAllies(components, config);
//   SpecialStatesExtensions::ShowAllies(components);
//
// Effects go to the client event bridge. Main thread only.

namespace cairn {

class IBaseSpawnConfig;
class IEffectShowConfig;
class StateControllerComponents;

namespace SpecialStatesExtensions {
// Snapping a teleport point to the navigation mesh looks this far.
inline constexpr float kTeleportSnapDistance = 10.0f;

void ShowEffect(StateControllerComponents& components, const IEffectShowConfig& config);
// After max(time, 0) seconds of game time, at where the NPC is then.
void ShowEffectAfterTime(StateControllerComponents& components, const IEffectShowConfig& config, float time);
void ShowEffectsForAllies(StateControllerComponents& components, const IEffectShowConfig& config);
// Count allies of the config's id from its templates in turn (the missing ones left out), under
// the NPC's parent at the world origin, switched off and facing the player.
void SpawnAllies(StateControllerComponents& components, const IBaseSpawnConfig& config);
// The allies and then the NPC, 360/n degrees apart from a random start, Distance from the
// player along its facing turned by each one's angle, on the navigation mesh where there is
// one near, facing the player.
void SetupTeleportPositions(StateControllerComponents& components, const IBaseSpawnConfig& config);
void ShowAllies(StateControllerComponents& components);
void ReleaseAllies(StateControllerComponents& components);
}  // namespace SpecialStatesExtensions

}  // namespace cairn
