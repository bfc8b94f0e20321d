/*
 * Builds the two lighting profiles in code and registers a builder for each under its resource
 * path. Each builder starts from the defaults of a new profile and overrides what differs.
 * renderManager later picks the entry for one time of day from each per-time value and writes it
 * to the shaders.
 */
#include "client/character/rendering/lighting_profile.h"

#include <string>

#include "engine/resources/resources.h"

namespace cairn {

namespace {

using engine::Color;
using engine::Vector3;

// The islands' light: cool and dim at night, warm in the morning and evening, bright at noon.
// The shadow camera leans with the sun and stands back from the main camera on its side.
std::shared_ptr<renderPostProcessingProfile> IslandProfile() {
  auto p = std::make_shared<renderPostProcessingProfile>(std::string(renderPostProcessingProfile::kIslandProfilePath));
  // The entries of each per-time list are Night, Morning, Afternoon, Evening, matched purely by
  // member order in ByTimeOfDayParam; reordering those members would shift every list here without
  // a compile error.
  p->_lightColor = {{0.35f, 0.42f, 0.65f, 1.0f}, {1.0f, 0.86f, 0.7f, 1.0f}, {1.0f, 0.97f, 0.9f, 1.0f}, {1.0f, 0.7f, 0.5f, 1.0f}};
  p->_shadowColor = {{0.08f, 0.1f, 0.2f, 1.0f}, {0.3f, 0.3f, 0.4f, 1.0f}, {0.35f, 0.38f, 0.45f, 1.0f}, {0.3f, 0.22f, 0.3f, 1.0f}};
  p->_lightPower = {0.6f, 1.2f, 1.6f, 1.1f};
  p->_groundColor = {{0.1f, 0.12f, 0.2f, 1.0f}, {0.45f, 0.4f, 0.33f, 1.0f}, {0.5f, 0.48f, 0.42f, 1.0f}, {0.42f, 0.3f, 0.25f, 1.0f}};
  p->_shadowCorrection = {0.3f, 0.7f, 1.0f, 0.6f};
  p->_Saturation = 1.05f;
  p->_gain = 1.0f;
  p->_lift = 0.02f;
  // The damage pulse blends from this colour to m_DamageColor when this is the default profile.
  // Halfway, red is 0.35 and alpha 0.575.
  p->m_vignetteColor = {0.0f, 0.0f, 0.0f, 0.35f};
  p->_Vignette = 0.8f;
  p->Red = 0.02f;
  p->Green = 0.0f;
  p->Blue = -0.02f;
  // Morning and evening mirror each other: yaws of 110 and 250 lie 70 degrees either side of 180,
  // and the x offsets below are -12 and 12.
  p->_shadowAngle = {Vector3{60.0f, 200.0f, 0.0f}, Vector3{35.0f, 110.0f, 0.0f}, Vector3{70.0f, 160.0f, 0.0f},
                     Vector3{35.0f, 250.0f, 0.0f}};
  p->_shadowOffset = {Vector3{4.0f, 20.0f, 8.0f}, Vector3{-12.0f, 14.0f, 6.0f}, Vector3{-3.0f, 22.0f, 8.0f},
                      Vector3{12.0f, 14.0f, 6.0f}};
  p->_shadowBias = 0.002f;
  p->_shadowBlur = 0.55f;
  p->_shadowOrthoSize = 16.0f;
  p->m_DamageColor = {0.7f, 0.0f, 0.0f, 0.8f};
  p->_groundLevel = 0.0f;
  p->_terrainGlobalUV = true;
  p->_baseTextureAngle = 0.4f;
  // Without this flag the levels and colour below would not reach the shaders.
  p->_fog = true;
  p->_minFogLevel = -2.0f;
  p->_maxFogLevel = 6.0f;
  p->_colorFog = {0.55f, 0.65f, 0.75f, 1.0f};
  p->_AreaLight = 6.0f;
  p->_lightOffset = {0.0f, 2.0f, 0.0f};
  return p;
}

// The inventory avatar stands in an even afternoon light whatever the island's time, without fog.
std::shared_ptr<renderPostProcessingProfile> AvatarProfile() {
  auto p = std::make_shared<renderPostProcessingProfile>(std::string(renderPostProcessingProfile::kAvatarProfilePath));
  const Color light{1.0f, 0.96f, 0.9f, 1.0f};
  const Color shadow{0.4f, 0.42f, 0.5f, 1.0f};
  const Color ground{0.5f, 0.48f, 0.45f, 1.0f};
  // All four entries are equal, so the values do not depend on the time of day asked for.
  p->_lightColor = {light, light, light, light};
  p->_shadowColor = {shadow, shadow, shadow, shadow};
  p->_lightPower = {1.4f, 1.4f, 1.4f, 1.4f};
  p->_groundColor = {ground, ground, ground, ground};
  p->_shadowCorrection = {1.0f, 1.0f, 1.0f, 1.0f};
  p->_Vignette = 0.0f;
  const Vector3 angle{50.0f, 150.0f, 0.0f};
  const Vector3 offset{-4.0f, 10.0f, 6.0f};
  p->_shadowAngle = {angle, angle, angle, angle};
  p->_shadowOffset = {offset, offset, offset, offset};
  p->_shadowOrthoSize = 3.0f;
  // Equal entries alone would not be enough: a request for Night would still switch on the night
  // keyword. The lock makes the loader replace the requested time before it chooses that branch.
  p->_lockDayOftime = true;
  p->_lockedDayOfTime = static_cast<TimeOfDay>(2);  // afternoon
  return p;
}

}  // namespace

void RegisterLightingProfiles(engine::Resources& resources) {
  // Builders are registered, not finished profiles, so this function itself makes none.
  resources.AddAsset(std::string(renderPostProcessingProfile::kIslandProfilePath), [] { return IslandProfile(); });
  resources.AddAsset(std::string(renderPostProcessingProfile::kAvatarProfilePath), [] { return AvatarProfile(); });
}

}  // namespace cairn
