#pragma once
// The death module's announcement of a registered death, for the modules that react to it
// (buffs, statistics, quests, the locations generator, the death offers).

#include <cstdint>
#include <string>
#include <utility>

#include "core/events/event.h"
#include "core/time/shared_logic_time_stamp.h"

namespace cairn {

// The player's death was registered (the corpse lies, the death window opens).
struct OnDeathRegistrationEvent {
  std::string DeathReason;  // the cause key of the killing hit
  std::string LocationID;   // the current location; "" on none
  CAIRN_EVENT(OnDeathRegistrationEvent, "CommonModules");
};

// What the revival trader asks of the death module: the corpse left at the death place.
class IDeathCorpse {
 public:
  virtual ~IDeathCorpse() = default;
  // Removes the corpse with whatever it still holds.
  virtual void UnregisterDeadPlayer() = 0;
  // One corpse stack of exactly that item and count was given back; the corpse goes with its last.
  virtual void TryRemoveItem(const std::pair<std::string, int32_t>& item) = 0;
};

// What the rate-us prompt asks of the death module: when the player last died; the game's start
// before the first death.
class ILastDeath {
 public:
  virtual ~ILastDeath() = default;
  virtual SharedLogicTimeStamp LastDeathTimeStamp() const = 0;
};

// What the death offers ask of the revival trader: while it handles the player's first death
// (its first dialogue still to show and an item of the corpse still to give back) a death is not
// counted and no offer shows.
class IRevivalTraderOffer {
 public:
  virtual ~IRevivalTraderOffer() = default;
  virtual bool NeedShowFirstDialogue() const = 0;
  virtual bool CanTakeAnyItem() const = 0;
};

}  // namespace cairn
