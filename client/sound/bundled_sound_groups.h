#pragma once
// The templates of the bundled sound groups: one per SoundGroupMap record of the bundled
// definitions, at "SoundGroups/<group id>", each with a group creator that makes one group per
// sound name and one playlist per playlist name, on placeholder clips named after them (the
// headless game has no sound files). Registered once, when the app's resources are put together.

namespace cairn {

class IDefinitions;
namespace engine {
class Resources;
}

void RegisterBundledSoundGroups(engine::Resources& resources, const IDefinitions& definitions);

}  // namespace cairn
