/*
 * Stores the settings in the player prefs and carries them to graphics, frame rate, sound and
 * language. A float setting has two keys: SetSettingsByType writes the chosen value under the
 * preset key, and GetSettingsByType reads the applied one under the plain key. ApplySettings
 * copies the graphics, language, sound and music presets across, puts them into effect, saves and
 * raises the update signal. Flags have one key and are stored directly. The components at the end
 * bind a slider, an apply button and quality-dependent behaviours to this store.
 */
#include "client/ui/shell/settings_controller.h"

#include "client/ui/shell/settings_components.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_sounds.h"
#include "engine/app/application.h"
#include "engine/app/device.h"
#include "engine/audio/sound_groups.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace cairn::ui {

namespace {

using Type = SettingsController::SettingsType;

struct SettingsStatics {
  // The signal starts with one listener that does nothing and whose connection is dropped.
  SettingsStatics() { static_cast<void>(onSettingsUpdated.Add([] {})); }
  engine::Signal<> onSettingsUpdated;
};

// Flags are stored as integers under the plain key, the other settings as floats; the two getters
// use this to refuse the wrong kind.
bool IsFlag(Type type) { return type == Type::Postprocessing || type == Type::FpsLock || type == Type::Logging; }

engine::PlayerPrefs& Prefs(engine::World& world) { return world.App().Prefs(); }

std::string PresetKey(Type type) {
  return std::string(SettingsController::KeyName(type)) + std::string(SettingsController::kPresetSuffix);
}

GameLocalization::LanguageType DefaultLanguage(engine::World& world) {
  return GameLocalization::GetDefaultLanguage(world.App().Device().Language);
}

float DefaultOf(engine::World& world, Type type) {
  switch (type) {
    case Type::GraphicSettings:
      return 3.0f;
    case Type::Sensetivity:
      return 5.0f;
    case Type::SoundLevel:
    case Type::Music:
      return 1.0f;
    case Type::LanguageNumber:
      return static_cast<float>(DefaultLanguage(world));
    default:
      return 0.0f;
  }
}

int QualityLevelOf(float level) {
  // Truncated toward zero, then into the engine's levels.
  const float truncated = std::trunc(level);
  // Written as a negation so that NaN, which fails every comparison, also gives 0. Both bounds are
  // settled before the cast, since casting a float outside int's range is undefined: 2.9 gives 2,
  // -4 gives 0, and a huge value gives the maximum.
  if (!(truncated >= 0.0f)) return 0;
  return truncated >= SettingsController::kMaxQualityLevel ? SettingsController::kMaxQualityLevel
                                                           : static_cast<int>(truncated);
}

void Push(engine::World& world, const auto& event) {
  GameCore* core = GameCore::Instance(world);
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(event);
}

}  // namespace

std::string_view SettingsController::KeyName(SettingsType type) {
  switch (type) {
    // These strings are the keys of stored settings; a changed spelling would no longer find
    // values saved under the old one.
    case Type::GraphicSettings: return "GraphicSettings";
    case Type::Sensetivity: return "Sensetivity";
    case Type::SoundLevel: return "SoundLevel";
    case Type::LanguageNumber: return "LanguageNumber";
    case Type::Postprocessing: return "Postprocessing";
    case Type::FpsLock: return "FpsLock";
    case Type::Music: return "Music";
    case Type::Logging: return "Logging";
  }
  // Reached only by a number cast to the enum that names none of its values.
  throw std::out_of_range("type");
}

const std::array<SettingsController::SettingsPreset, 4>& SettingsController::Presets() {
  static const std::array<SettingsPreset, 4> presets{{
      {0, 5, 5.0f, 5.0f},
      {1, 5, 5.0f, 5.0f},
      {3, 5, 5.0f, 5.0f},
      {3, 5, 5.0f, 5.0f},
  }};
  return presets;
}

float SettingsController::GetSettingsByType(engine::World& world, SettingsType type) {
  if (IsFlag(type)) throw std::out_of_range("type");
  const std::string_view key = KeyName(type);
  engine::PlayerPrefs& prefs = Prefs(world);
  return prefs.HasKey(key) ? prefs.GetFloat(key, DefaultOf(world, type)) : DefaultOf(world, type);
}

bool SettingsController::GetSettingsByTypeAsBool(engine::World& world, SettingsType type) {
  if (!IsFlag(type)) throw std::out_of_range("type");
  return Prefs(world).GetInt(KeyName(type), 0) != 0;
}

void SettingsController::SetSettingsByType(engine::World& world, SettingsType type, float level, bool withoutEvent) {
  // The applied value, not the last chosen one. Moving a slider from 0.2 to 0.4 and then 0.6
  // without applying reports 0.2 as the old value both times. For a flag type this call throws
  // before anything is written.
  const float before = GetSettingsByType(world, type);
  Prefs(world).SetFloat(PresetKey(type), level);
  // A language takes effect in the store at once, and with it the other presets that ApplySettings
  // copies, such as a music level chosen but not yet applied.
  if (type == Type::LanguageNumber) ApplySettings(world);
  OnSettingsUpdated(world);
  if (!withoutEvent) Push(world, SettingsChangeEvent{type, before, level});
}

void SettingsController::SetSettingsByTypeAsBool(engine::World& world, SettingsType type, bool level) {
  // Written straight to the plain key, so the getter sees it at once; the frame rate follows
  // FpsLock only at the next ApplySettings.
  Prefs(world).SetInt(KeyName(type), level ? 1 : 0);
  OnSettingsUpdated(world);
}

void SettingsController::ApplySettings(engine::World& world) {
  engine::PlayerPrefs& prefs = Prefs(world);
  const int level = QualityLevelOf(prefs.GetFloat(PresetKey(Type::GraphicSettings), 3.0f));
  world.Log().Log(" level in settings = " + std::to_string(level));
  // The level is stored after truncation and limiting, so readers see the same number the engine
  // was given.
  prefs.SetFloat(KeyName(Type::GraphicSettings), static_cast<float>(level));
  world.App().Quality().SetLevel(level);
  // Only the number is stored here; UpdateLanguage is what passes it to GameLocalization.
  prefs.SetFloat(KeyName(Type::LanguageNumber), prefs.GetFloat(PresetKey(Type::LanguageNumber), 0.0f));
  world.App().SetTargetFrameRate(GetSettingsByTypeAsBool(world, Type::FpsLock) ? 30 : 60);
  ApplySoundSettings(world);
  ApplyMusicSettings(world);
  prefs.Save();
  // Raised last, so listeners such as SettingsLimiter read the applied values and not those from
  // before.
  OnSettingsUpdated(world);
}

void SettingsController::ApplySoundSettings(engine::World& world) {
  engine::PlayerPrefs& prefs = Prefs(world);
  prefs.SetFloat(KeyName(Type::SoundLevel), prefs.GetFloat(PresetKey(Type::SoundLevel), 0.0f));
  UpdateVolumeLevel(world);
}

void SettingsController::ApplyMusicSettings(engine::World& world) {
  engine::PlayerPrefs& prefs = Prefs(world);
  prefs.SetFloat(KeyName(Type::Music), prefs.GetFloat(PresetKey(Type::Music), 0.0f));
  UpdateMusicLevel(world);
}

void SettingsController::UpdateVolumeLevel(engine::World& world) {
  UpdateVolumeLevel(world, GetSettingsByType(world, Type::SoundLevel));
}

void SettingsController::UpdateVolumeLevel(engine::World& world, float level) {
  const float volume = AudioVolumeOf(level);
  engine::SoundGroups::Of(world).SetMasterVolume(volume);
  // Listeners receive the converted volume, not the setting's level.
  Push(world, ChangeSoundVolumeEvent(volume));
}

void SettingsController::UpdateMusicLevel(engine::World& world) {
  UpdateMusicLevel(world, GetSettingsByType(world, Type::Music));
}

void SettingsController::UpdateMusicLevel(engine::World& world, float level) {
  engine::SoundGroups::Of(world).SetPlaylistMasterVolume(AudioVolumeOf(level));
}

void SettingsController::UpdateQualityLevel(engine::World& world) {
  const int level = QualityLevelOf(GetSettingsByType(world, Type::GraphicSettings));
  // Compared first, so an unchanged level is not set again.
  if (world.App().Quality().Level() != level) world.App().Quality().SetLevel(level);
}

void SettingsController::UpdateLanguage(engine::World& world) {
  const auto stored = GameLocalization::LanguageFromNumber(GetSettingsByType(world, Type::LanguageNumber));
  // A stored number that matches no language falls back to the device's default.
  GameLocalization::Of(world).ChangeLanguage(stored.value_or(DefaultLanguage(world)));
}

void SettingsController::UpdateSettings(engine::World& world) {
  // Runs before ApplySettings because on a first start it writes the presets that ApplySettings
  // copies.
  SetDeafultOptions(world);
  ApplySettings(world);
}

engine::Signal<>& SettingsController::onSettingsUpdated(engine::World& world) {
  return world.Statics().Get<SettingsStatics>().onSettingsUpdated;
}

void SettingsController::OnSettingsUpdated(engine::World& world) { onSettingsUpdated(world).Raise(); }

int SettingsController::CheckDevicePower(engine::World& world) {
  const engine::DeviceInfo& device = world.App().Device();
  const engine::Screen& screen = world.App().Screen();
  int power = 0;
  // The sum runs from 0 to 4. The comparisons are strict, so exactly 2048 MB adds nothing; 4096 MB
  // with shader level 45 on a small screen gives 3.
  if (device.SystemMemoryMb > 2048) power += 1;
  if (device.GraphicsShaderLevel > 34) power += 2;
  if (static_cast<double>(screen.Width()) * static_cast<double>(screen.Height()) > kCounterOfFullHDPixels) power += 1;
  return power;
}

void SettingsController::SetDeafultOptions(engine::World& world) {
  engine::PlayerPrefs& prefs = Prefs(world);
  // The mark set at the end makes this a one-time choice, so later starts keep the player's own
  // settings.
  if (prefs.GetInt(kQualityOverridedKey, 0) == 1) return;
  // A power of 4 shares the last preset with 3. A power of 1 picks the second row: quality 1, and
  // FpsLock on, which ApplySettings turns into 30 frames per second.
  const int index = std::clamp(CheckDevicePower(world), 0, 3);
  const SettingsPreset& preset = Presets()[static_cast<std::size_t>(index)];
  SetSettingsByType(world, Type::GraphicSettings, static_cast<float>(preset.Quality), true);
  SetSettingsByType(world, Type::Sensetivity, static_cast<float>(preset.Sensetivity), true);
  SetSettingsByType(world, Type::SoundLevel, preset.SoundLevel, true);
  SetSettingsByType(world, Type::Music, preset.MusicLevel, true);
  // Last of the float settings because setting the language runs ApplySettings, which copies the
  // presets; any earlier, sound and music would be copied before being written and fall back to 0.
  SetSettingsByType(world, Type::LanguageNumber, static_cast<float>(DefaultLanguage(world)), true);
  SetSettingsByTypeAsBool(world, Type::FpsLock, index < 2);
  prefs.SetInt(kQualityOverridedKey, 1);
}

// ---- components ----

void SettingsElement::Start() {
  engine::Slider* slider = _slider.Get();
  if (slider == nullptr) return;
  // Placed before the listener is added, so showing the stored value neither writes a preset nor
  // plays the click.
  slider->SetValue(SettingsController::GetSettingsByType(GetWorld(), _type));
  listener_ = slider->OnValueChanged().AddListener([this](float value) {
    SettingsController::SetSettingsByType(GetWorld(), _type, value);
    UISounds::PlayBtnClick();
  });
}

void SettingsElement::OnDestroy() {
  // 0 means no listener was added, as when Start found no slider; the slider may also be gone
  // before this component.
  if (engine::Slider* slider = _slider.Get(); slider != nullptr && listener_ != 0) {
    slider->OnValueChanged().RemoveListener(listener_);
  }
}

void SettingsApply::Start() {
  engine::Button* button = GetComponentInParent<engine::Button>(true);
  if (button == nullptr) return;
  button->OnClick().RemoveAllListeners();
  // The listener captures the world instead of this component, so it does not depend on the
  // component's lifetime.
  engine::World* world = &GetWorld();
  button->OnClick().AddListener([world] { SettingsController::ApplySettings(*world); });
}

void SettingsLimiter::UpdateSettings() {
  const float level = SettingsController::GetSettingsByType(GetWorld(), SettingsController::SettingsType::GraphicSettings);
  for (SettingObj& entry : counter) {
    if (engine::Behaviour* component = entry.Component.Get()) {
      // With an applied level of 2, entries at 0, 1 and 2 are enabled and one at 3 is disabled.
      component->SetEnabled(level >= static_cast<float>(entry.SettingsLevel));
    }
  }
}

// The signal reports only later changes, so the first state is set here.
void SettingsLimiter::Awake() { UpdateSettings(); }

void SettingsLimiter::OnEnable() {
  listener_ = SettingsController::onSettingsUpdated(GetWorld()).Add([this] { UpdateSettings(); });
}

void SettingsLimiter::OnDisable() {
  if (listener_ != 0) SettingsController::onSettingsUpdated(GetWorld()).Remove(listener_);
  // Cleared so that a removed connection is not removed a second time.
  listener_ = 0;
}

}  // namespace cairn::ui
