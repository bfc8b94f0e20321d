#pragma once
// Where the player character meets client parts that live elsewhere: the death pop-up and the
// other-storage window (the window system's screens), a boss arena that takes the corpse while
// its boss fights the player, and the location-leave component on the player's object. Each is
// an interface; the screens are handed to the world's PlayerSeams, the arena and the
// location-leave component are scene components found where they stand.

#include <memory>
#include <optional>
#include <string>

#include "engine/math/vector.h"

namespace cairn::engine {
class World;
}

namespace cairn {

// The pop-up that tells the player how they died.
class IDeathPopUp {
 public:
  virtual ~IDeathPopUp() = default;
  virtual void Show(const std::string& deathCauseKey) = 0;
};

// The window that shows another storage (a chest, the corpse).
class IOtherStorageWindow {
 public:
  virtual ~IOtherStorageWindow() = default;
  virtual bool IsOpen() const = 0;
};

// A boss arena of the scene: while the player is inside it and its warchief still lives, a
// corpse lies at the arena's own corpse point.
class IArenaCorpsePoint {
 public:
  virtual ~IArenaCorpsePoint() = default;
  // The corpse point while the player is inside and the boss alive; none otherwise.
  virtual std::optional<engine::Vector3> ActiveCorpsePosition() const = 0;
};

// The player's location-leave component: it knows whether the ground below the player is a
// zone-leave or sub-location-enter zone, and the last place the player stood outside those.
class ILocationLeave {
 public:
  virtual ~ILocationLeave() = default;
  // The downward ray hits a zone-leave or sub-location-enter zone now.
  virtual bool IsOverLeaveZone() = 0;
  virtual engine::Vector3 LastPositionOutsideZones() const = 0;
};

struct PlayerSeams {
  static PlayerSeams& Of(engine::World& world);

  std::shared_ptr<IDeathPopUp> DeathPopUp;
  std::shared_ptr<IOtherStorageWindow> OtherStorageWindow;
};

}  // namespace cairn
