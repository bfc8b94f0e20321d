#pragma once
// The scene's lighting manager (one per scene, the last to wake is the world's instance): it
// applies a lighting profile (lighting_profile.h) for one of the four times of day as global
// shader values and keywords, keeps the shader level of detail in step with the player's
// graphics setting, fades the picture in when the scene starts, pulses a damage vignette and
// feeds the player's position to the night-time light. The shadow camera it sizes is the
// shadow map's (shadow_mapper.h).
//
//   renderManager& lighting = scene.AddComponent<renderManager>();
//   lighting.pppDefault = resources.Load<renderPostProcessingProfile>(renderPostProcessingProfile::kIslandProfilePath);
//   TimeOfDayLocationController::SetupTime(world, TimeOfDay::Evening);
//
// The full profile goes out only when SetupTime or LoadDefaultWithTimeOfDay runs; waking writes
// the profile's time-independent values and the level of detail.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace cairn {

enum class TimeOfDay : int32_t;
class renderPostProcessingProfile;

namespace engine {
class World;
}

class renderManager : public engine::Behaviour {
 public:
  // The shader level of detail of each graphics level.
  enum class shadersSettings : int32_t { Low = 100, Medium = 400, High = 600 };

  renderManager() = default;
  renderManager(const renderManager& original);

  static renderManager* Instance(engine::World& world);

  // pppDefault for that time of day (or the profile's locked one), shadows included. Without a
  // default profile it logs an error and changes nothing.
  void LoadDefaultWithTimeOfDay(TimeOfDay timeOfDay);
  void LoadPostProcessingProfile(std::shared_ptr<const renderPostProcessingProfile> profile, TimeOfDay timeOfDay,
                                 bool updateShadows);
  // Sets the shadow camera from the current profile, its orthographic size multiplied; nothing
  // without a shadow map or a profile.
  virtual void SetProfilerShadowSettings(float cameraSizeMultiplier);
  void SetBias(float biasValue);
  void ResetBias();
  // The profile's time-independent values.
  static void InitShaderGlobals(engine::World& world, const renderPostProcessingProfile& profile);
  // The graphics setting to the shader level of detail.
  void UpdateSettings();

  // Actions for controls.
  void SetNight();
  void SetMorning();
  void SetAfternoon();
  void SetEvening();

  // True while the applied time of day is Night.
  bool NightMode() const { return _nightMode; }
  TimeOfDay CurrentTimeOfDay() const { return _timeOfDay; }
  const std::shared_ptr<const renderPostProcessingProfile>& CurrentProfile() const { return _currentProfile; }

  shadersSettings shadersMode = shadersSettings::High;
  std::shared_ptr<const renderPostProcessingProfile> pppDefault;
  bool _DamageState = false;  // the damage vignette pulses while on

  static constexpr float kFadeInSeconds = 0.25f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  async::Task<void> FadeIn(float time);

  bool _nightMode = false;
  bool _inited = false;
  TimeOfDay _timeOfDay = static_cast<TimeOfDay>(0);
  std::shared_ptr<const renderPostProcessingProfile> _currentProfile;
  std::optional<engine::Signal<>::Connection> settingsConnection_;
};

// The logic's time of day, or none before the game core is ready.
std::optional<TimeOfDay> CurrentLogicTimeOfDay(engine::World& world);

// The entry point by which scene loading applies the logic's time of day.
struct TimeOfDayLocationController {
  // The instance's LoadDefaultWithTimeOfDay; a scene without a lighting manager logs an error.
  static void SetupTime(engine::World& world, TimeOfDay timeOfDay);
};

}  // namespace cairn
