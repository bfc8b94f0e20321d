#pragma once
// The clock of one NPC's AI: the frame time summed over the frames in which its state controller
// runs. Cooldowns, cast times and state statistics use it, never the logic time.

namespace cairn {

class IAITimer {
 public:
  virtual ~IAITimer() = default;
  // Seconds of this NPC's AI clock.
  virtual float CurrentTime() const = 0;
};

}  // namespace cairn
