#pragma once
// The sound settings of the bundled objects: which sound each of their sound types plays, how
// likely, and whether it follows the object. Every name is a sound of the "object_sounds" group
// of the bundled definitions.

#include <memory>

#include "client/character/rendering/scene_utilities.h"

namespace cairn {

std::shared_ptr<const SoundSettingsObject> PlayerSoundSettings();
std::shared_ptr<const SoundSettingsObject> CrabSoundSettings();
// Bombs, magic shots and arrows share one table: each reads its own types.
std::shared_ptr<const SoundSettingsObject> ProjectileSoundSettings();
// The reef door (chopped down) and the driftwood gate (opened).
std::shared_ptr<const SoundSettingsObject> DoorSoundSettings();
// The engine's idle and run follow the bike (they stop); the start, stop and crashes do not.
std::shared_ptr<const SoundSettingsObject> MotorcycleSoundSettings();

}  // namespace cairn
