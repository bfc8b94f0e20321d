#pragma once
// Registers the templates of the world markers, built in code: the three way lines
// ("WayNotifier_Default", "WayNotifier_DefaultGm", "WayNotifier_EnemyGm"), the interaction icon
// ("WordObjectInteractionIcon"), the use progress bar ("WorldObjProgressBar") and the three cast
// indicators (under "CastIndicators/"), with the game's content.

namespace cairn {

namespace engine {
class World;
}

void InstallWorldMarkerTemplates(engine::World& world);

}  // namespace cairn
