#pragma once
// A lighting profile: what the game's shaders read as their light, per time of day and for the
// whole scene. The shaders take their lighting from global shader values rather than from
// engine lights, so a profile is a set of such values; the lighting manager (render_manager.h)
// writes them. There is no blending between times of day: each per-time value has one entry per
// time of day and a change replaces them at once.
//
// The values here are those of a new profile. The game's own profiles are registered under
// kIslandProfilePath and kAvatarProfilePath (RegisterLightingProfiles).

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/resources/asset.h"

namespace cairn {

enum class TimeOfDay : int32_t;

namespace engine {
class Resources;
}  // namespace engine

// One value for each time of day.
template <typename T>
struct ByTimeOfDayParam {
  T Night{};
  T Morning{};
  T Afternoon{};
  T Evening{};

  // std::out_of_range ("timeOfDay" with the value) for a value that is no time of day.
  const T& GetValueFromTimeOfDay(TimeOfDay timeOfDay) const {
    switch (static_cast<int32_t>(timeOfDay)) {
      case 0: return Night;
      case 1: return Morning;
      case 2: return Afternoon;
      case 3: return Evening;
      default: throw std::out_of_range("timeOfDay: " + std::to_string(static_cast<int32_t>(timeOfDay)));
    }
  }
};

// The light power (0 to 7) and the shadow correction (0 to 1) per time of day.
using ByTimeOfDayParamFloatZeroSeven = ByTimeOfDayParam<float>;
using ByTimeOfDayParamFloatZeroOne = ByTimeOfDayParam<float>;

class renderPostProcessingProfile final : public engine::Asset {
 public:
  static constexpr std::string_view kIslandProfilePath = "Lighting/IslandProfile";
  static constexpr std::string_view kAvatarProfilePath = "Lighting/InventoryAvatarProfile";

  explicit renderPostProcessingProfile(std::string name = "renderPostProcessingProfile") : Asset(std::move(name)) {}

  ByTimeOfDayParam<engine::Color> _lightColor;
  ByTimeOfDayParam<engine::Color> _shadowColor;
  ByTimeOfDayParamFloatZeroSeven _lightPower;  // its square root goes out too
  ByTimeOfDayParam<engine::Color> _groundColor;
  ByTimeOfDayParamFloatZeroOne _shadowCorrection;
  float _Saturation = 1.0f;
  float _gain = 1.0f;
  float _lift = 0.0f;
  engine::Color m_vignetteColor;
  float _Vignette = 1.0f;
  float Red = 0.0f;  // the gamma adjustment, per channel
  float Green = 0.0f;
  float Blue = 0.0f;
  ByTimeOfDayParam<engine::Vector3> _shadowAngle;   // Euler angles of the shadow camera
  ByTimeOfDayParam<engine::Vector3> _shadowOffset;  // of the shadow camera from the main camera
  float _shadowBias = 0.0f;
  float _shadowBlur = 0.55f;
  float _shadowOrthoSize = 16.0f;
  std::shared_ptr<const engine::Texture2D> _noiseUniform;
  engine::Color m_DamageColor;  // the vignette at the peak of the damage pulse
  float _groundLevel = 0.0f;
  bool _terrainGlobalUV = true;  // false: the base texture angle goes out as 0
  float _baseTextureAngle = 0.4f;
  bool _fog = false;  // the fog values go out only when on
  float _minFogLevel = 0.0f;
  float _maxFogLevel = 0.0f;
  engine::Color _colorFog;
  float _AreaLight = 0.0f;  // written at night only
  engine::Vector3 _lightOffset;  // of the night light from the player
  bool _lockDayOftime = false;   // true: always _lockedDayOfTime
  TimeOfDay _lockedDayOfTime = static_cast<TimeOfDay>(0);
};

// Registers the game's island profile and the inventory avatar's profile.
void RegisterLightingProfiles(engine::Resources& resources);

}  // namespace cairn
