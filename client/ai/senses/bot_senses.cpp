/*
 * Answers whether a body hears or sees a point by asking the body's own zone test first and then
 * looking for a wall in the way.
 */
#include "client/ai/senses/bot_senses.h"

#include "client/ai/senses/in_fov.h"
#include "client/ai/senses/in_sense_block.h"
#include "client/character/components/pet_controller.h"
#include "engine/scene/transform.h"

namespace cairn {

bool BotSenses::IsInHearZone(engine::Vector3 origin, engine::Vector3 target, float hearingRadius) {
  return hearingRadius >= engine::Vector3::Distance(origin, target);
}

bool BotSenses::IsInVision(engine::Vector3 origin, engine::Vector3 forward, engine::Vector3 target, float visionAngle,
                           float visionRadius) {
  return InFOV::IsInFOV(origin, forward, target, visionAngle, visionRadius);
}

bool BotSenses::Hears(const IBotController& body, engine::Vector3 target) {
  const engine::Transform& root = body.Transform();
  // The && order keeps the wall list from being walked for a target outside the zone. The 0 sets
  // no distance limit, so a blocking wall counts however far its position is from the body.
  return body.IsInHearZone(target) && !InSenseBlock::IsInHearingBlock(root.GetWorld(), root.Position(), target, 0.0f);
}

bool BotSenses::Sees(const IBotController& body, engine::Vector3 target) {
  const engine::Transform& root = body.Transform();
  return body.IsInVision(target) && !InSenseBlock::IsInSightBlock(root.GetWorld(), root.Position(), target, 0.0f);
}

}  // namespace cairn
