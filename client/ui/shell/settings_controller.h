#pragma once
// The player's local settings: graphics level, control sensitivity, sound and music volume,
// interface language, frame-rate lock, post-processing and logging, kept in the player
// preferences in two layers for the float settings: the chosen value under "<name>_preset",
// the applied value under the bare name (readers get the applied one). Flags are one integer
// under the bare name. ApplySettings commits the chosen values to the engine (quality level,
// target frame rate, the audio package's master volumes); choosing the language commits every
// pending value at once. The first start writes device-dependent defaults, once
// ("IsQualityOverrided").
//
//   SettingsController::SetSettingsByType(world, SettingsController::SettingsType::SoundLevel, 0.3f);
//   SettingsController::ApplySettings(world);
//
// The store's statics (the update callbacks) are the world's. Main thread only.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/events/event.h"
#include "engine/scene/signal.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::ui {

// The mixer's master level, in decibels, from a linear level: clamped to 0..1, then 0 is -50 dB
// and 1 is 0 dB.
struct ChangeSoundVolumeEvent {
  static constexpr float _mixerMultipluer = 50.0f;
  ChangeSoundVolumeEvent() = default;
  explicit ChangeSoundVolumeEvent(float level)
      : Volume((level < 0.0f ? 0.0f : level > 1.0f ? 1.0f : level) * _mixerMultipluer - _mixerMultipluer) {}
  float Volume = 0.0f;
  CAIRN_EVENT(ChangeSoundVolumeEvent, "Core.Environments");
};

class SettingsController {
 public:
  // The value's name is its preference key.
  enum class SettingsType : std::int32_t {
    GraphicSettings = 0,
    Sensetivity = 1,
    SoundLevel = 2,
    LanguageNumber = 3,
    Postprocessing = 4,
    FpsLock = 5,
    Music = 6,
    Logging = 7,
  };

  struct SettingsPreset {
    int Quality = 0;
    int Sensetivity = 0;
    float SoundLevel = 0.0f;
    float MusicLevel = 0.0f;
  };

  struct SettingsChangeEvent {
    SettingsType Type = SettingsType::GraphicSettings;
    float Before = 0.0f;  // the applied value before the change
    float After = 0.0f;   // the new chosen value
    CAIRN_EVENT(SettingsChangeEvent, "Core.Settings", SettingsController);
  };

  static constexpr std::string_view kQualityOverridedKey = "IsQualityOverrided";
  static constexpr std::string_view kPresetSuffix = "_preset";
  static constexpr double kCounterOfFullHDPixels = 1920.0 * 1080.0;
  static constexpr int kMaxQualityLevel = 5;
  // The sound and music levels run from 0 to this; the audio takes level / kMaxSoundLevel.
  static constexpr float kMaxSoundLevel = 5.0f;
  static float AudioVolumeOf(float level) { return level / kMaxSoundLevel; }

  static std::string_view KeyName(SettingsType type);
  // Indexed by device power 0 to 3.
  static const std::array<SettingsPreset, 4>& Presets();

  // The applied value of a float setting, or its default; std::out_of_range ("type") for a flag.
  static float GetSettingsByType(engine::World& world, SettingsType type);
  // A flag's value (absent: off); std::out_of_range ("type") for a float setting.
  static bool GetSettingsByTypeAsBool(engine::World& world, SettingsType type);
  // Writes the chosen value (the language also applies every pending one), raises the update
  // callbacks and, unless withoutEvent, pushes SettingsChangeEvent.
  static void SetSettingsByType(engine::World& world, SettingsType type, float level, bool withoutEvent = false);
  // Writes the flag (takes effect at the next ApplySettings) and raises the update callbacks.
  static void SetSettingsByTypeAsBool(engine::World& world, SettingsType type, bool level);

  static void ApplySettings(engine::World& world);
  static void ApplySoundSettings(engine::World& world);
  static void ApplyMusicSettings(engine::World& world);
  static void UpdateVolumeLevel(engine::World& world);
  // Sets the master volume of the sounds to the level's share of the top level and pushes
  // ChangeSoundVolumeEvent with it.
  static void UpdateVolumeLevel(engine::World& world, float level);
  static void UpdateMusicLevel(engine::World& world);
  // The same for the music's volume, without an event.
  static void UpdateMusicLevel(engine::World& world, float level);
  static void UpdateQualityLevel(engine::World& world);
  // Loads the stored language; a number outside the languages reads as the device's default.
  static void UpdateLanguage(engine::World& world);
  // Start-up: the first-start defaults, then ApplySettings.
  static void UpdateSettings(engine::World& world);

  // Raised after every change and apply; starts with one empty callback.
  static engine::Signal<>& onSettingsUpdated(engine::World& world);
  static void OnSettingsUpdated(engine::World& world);

  static void SetDeafultOptions(engine::World& world);
  // 0 to 4: memory above 2048 MB (+1), shader level above 34 (+2), more pixels than Full HD (+1).
  static int CheckDevicePower(engine::World& world);
};

}  // namespace cairn::ui
