#pragma once
// An enemy's senses, one definition for its body and its player tracker. Hearing: the target
// within the body's hearing radius in 3D (the radius itself counts). Vision: the target inside
// the body's horizontal view cone of its vision angle and radius. Each zone test is the body's
// own (IBotController::IsInHearZone / IsInVision, built on the two below); Hears and Sees add
// that no sense-blocking wall between the body and the target blocks that sense.
//
//   bool heard = BotSenses::Hears(body, player.Position());
//
// Nothing is kept and nothing allocates: they run for every enemy every frame.

#include "engine/math/vector.h"

namespace cairn {

class IBotController;

struct BotSenses {
  static bool IsInHearZone(engine::Vector3 origin, engine::Vector3 target, float hearingRadius);
  // Full opening visionAngle degrees about forward, within visionRadius horizontally; its edges
  // count.
  static bool IsInVision(engine::Vector3 origin, engine::Vector3 forward, engine::Vector3 target, float visionAngle,
                         float visionRadius);
  static bool Hears(const IBotController& body, engine::Vector3 target);
  static bool Sees(const IBotController& body, engine::Vector3 target);
};

}  // namespace cairn
