#pragma once
// The animation events of an NPC's model as its AI components hear them: the moment a blow lands,
// the moment a projectile leaves the hand, and the sounds the clips name.

#include <cstdint>
#include <functional>
#include <string>

namespace cairn {

enum class SoundEventType : int32_t { Play = 0, PlayLoop = 1, StopLoop = 2 };

using NPCAnimEvent = std::function<void()>;
using NPCAnimSoundEvent = std::function<void(const std::string& param, SoundEventType eventType)>;

// A handler added is identified by the id returned; removing an unknown id does nothing.
class IVisualEventsHandler {
 public:
  virtual ~IVisualEventsHandler() = default;
  virtual int AddAttackEvent(NPCAnimEvent handler) = 0;
  virtual void RemoveAttackEvent(int id) = 0;
  virtual int AddThrowEvent(NPCAnimEvent handler) = 0;
  virtual void RemoveThrowEvent(int id) = 0;
  virtual int AddSoundEvent(NPCAnimSoundEvent handler) = 0;
  virtual void RemoveSoundEvent(int id) = 0;
};

}  // namespace cairn
