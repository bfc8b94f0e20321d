/*
 * Answers location sound events by tweening the volume of the audio source each one names, and
 * passes the volume setting on to the mixer. Setup loads the mixer and subscribes the four
 * handlers, either from OnAwake or from the core's initialize event. InstallAudioMixer registers
 * the factory for the mixer under the name that Setup loads.
 */
#include "client/sound/sound_player.h"

#include <memory>

#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/resource_manager.h"
#include "client/ui/shell/settings_controller.h"
#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"

namespace cairn::client {
namespace {

// Through the game's resource manager once there is one, else from the app's resources.
template <class T>
std::shared_ptr<T> LoadSoundAsset(engine::World& world, std::string_view name) {
  GameCore* core = GameCore::Instance(world);
  if (core != nullptr && core->IsInitialized()) {
    // A core without a ResourceManager falls through to the app's resources as well.
    if (auto resources = core->GetService<ResourceManager>()) return resources->Load<T>(name);
  }
  return world.App().Resources().Load<T>(name);
}

}  // namespace

std::shared_ptr<engine::AudioClip> LoadLocationClip(engine::World& world, std::string_view name) {
  return LoadSoundAsset<engine::AudioClip>(world, name);
}

void SoundPlayer::OnAwake() {
  SetUpNowOrOnCoreInitialize<&SoundPlayer::OnGameCoreInitialize>(*this, [this] { Setup(); });
}

void SoundPlayer::OnGameCoreInitialize(const GameCoreInitializeEvent&) {
  // A second Setup would subscribe every handler again, so the flag lets it run once.
  if (!_setUp) Setup();
}

void SoundPlayer::Setup() {
  engine::World& world = GetWorld();
  // Dereferenced unchecked: Setup may run only when a GameCore exists.
  GameCore& core = *GameCore::Instance(world);
  _audioMixer = LoadSoundAsset<engine::AudioMixer>(world, AudioMixerName);
  InGameEventManager& events = core.GameEvents();
  events.SubscribeTo(BindEventHandler<&SoundPlayer::PlayLocationSound>(this));
  events.SubscribeTo(BindEventHandler<&SoundPlayer::StopLocationSound>(this));
  events.SubscribeTo(BindEventHandler<&SoundPlayer::SetVolumeLocationSound>(this));
  events.SubscribeTo(BindEventHandler<&SoundPlayer::ChangeSoundVolume>(this));
  _setUp = true;
  // Comes after the mixer load and the subscriptions, so a volume event raised from here finds
  // both in place.
  ui::SettingsController::UpdateVolumeLevel(world);
  ui::SettingsController::UpdateMusicLevel(world);
}

void SoundPlayer::Fade(engine::AudioSource& source, float from, float to, float seconds, std::function<void()> done) {
  // The tween outlives this call, so it holds a Ref and looks the source up at each step; a source
  // that has gone is skipped.
  const engine::Ref<engine::AudioSource> target(&source);
  engine::Tween tween = engine::Tweens::Of(GetWorld()).Value<float>(from, to, seconds, [target](float level) {
    if (engine::AudioSource* s = target.Get()) s->SetVolume(level);
  });
  if (done) tween.OnComplete(std::move(done));
}

void SoundPlayer::PlayLocationSound(const PlayLocationSoundEvent& e) {
  engine::AudioSource* source = e.Source.Get();
  if (source == nullptr || source->IsPlaying()) return;
  // The source's own volume is the fade's target: at 0.6 with a FadeTime of 2, it rises from 0 to
  // 0.6 in 2 seconds. A source already playing was turned away above and keeps its level.
  const float level = source->Volume();
  source->Play();
  Fade(*source, 0.0f, level, e.FadeTime);
}

void SoundPlayer::StopLocationSound(const StopLocationSoundEvent& e) {
  engine::AudioSource* source = e.Source.Get();
  if (source == nullptr) return;
  const float level = source->Volume();
  const engine::Ref<engine::AudioSource> target(source);
  // Stopped at the end of the fade, with the level it had, so that the next play fades to it.
  Fade(*source, level, 0.0f, e.FadeTime, [target, level] {
    if (engine::AudioSource* s = target.Get()) {
      // Stop comes before the volume is restored, otherwise the sound would be heard again at its
      // old level.
      s->Stop();
      s->SetVolume(level);
    }
  });
}

void SoundPlayer::SetVolumeLocationSound(const SetVolumeLocationSoundEvent& e) {
  // Starts from the present volume to avoid a jump, and neither starts nor stops the source.
  if (engine::AudioSource* source = e.Source.Get()) Fade(*source, source->Volume(), e.Volume, e.FadeTime);
}

void SoundPlayer::ChangeSoundVolume(const ui::ChangeSoundVolumeEvent& e) {
  if (_audioMixer) _audioMixer->SetFloat(kVolumeParameter, e.Volume);
}

void InstallAudioMixer(engine::World& world) {
  world.App().Resources().AddAsset(SoundPlayer::AudioMixerName, [] {
    auto mixer = std::make_shared<engine::AudioMixer>(SoundPlayer::AudioMixerName);
    // ChangeSoundVolume sets the parameter by this same constant, so the two must stay in step.
    mixer->ExposeParameter(SoundPlayer::kVolumeParameter, mixer->Master());
    return mixer;
  });
}

}  // namespace cairn::client
