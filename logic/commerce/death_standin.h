#pragma once
// What the revival trader needs of the death module, which is not built yet: the corpse the
// player left at the death place. The death module registers the death (OnDeathRegistrationEvent,
// logic/survival/heard_events.h) and keeps the corpse; the revival trader takes stacks out of it
// and removes it once everything was bought back. Until the death module lands the game registers
// no implementer (there is no corpse to touch); tests register a fake.

#include <cstdint>
#include <string>

namespace cairn::death_standin {

class IDeathModule {
 public:
  virtual ~IDeathModule() = default;
  // Removes the corpse left at the death place; nothing when there is none.
  virtual void TryUnregisterCorpse() = 0;
  // Takes up to count units of the item out of the corpse; nothing for what it does not hold.
  virtual void TryRemoveItem(const std::string& itemId, int32_t count) = 0;
};

}  // namespace cairn::death_standin
