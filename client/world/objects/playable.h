#pragma once
// A playable effect object of a scene object (its particles and their sound): whoever owns the
// object starts and stops it on request.

namespace cairn {

class IPlayable {
 public:
  virtual ~IPlayable() = default;
  virtual void SetPlay(bool isPlaying) = 0;
};

}  // namespace cairn
