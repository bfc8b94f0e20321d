#pragma once
// What the tutorial asks of the caravan's chests: whether a chest still holds the part that
// repairs the motorbike. A chest whose storage is not made yet (it has not been opened) counts
// as holding it.

namespace cairn {
class IslandChest;
namespace engine {
class World;
}
}  // namespace cairn

namespace cairn::client {

class TutorialController;

struct TutorialChestChecks {
  static bool IsChestContainsMotoResource(const TutorialController& controller, const IslandChest& chest);
  // The first listed chest that is the caravan's first decides; false without one.
  static bool IsFirstChestContainsMotoResource(const TutorialController& controller);
};

}  // namespace cairn::client
