#pragma once
// The app's one player of location sounds: objects that own an audio source of their own (a
// trap's flame loop) push a request on the client's event bus and this fades the source in, out
// or to a volume; it also sets the mixer's master level from the sound setting. Fades are tweens
// of their own: a later one on a source does not cancel an earlier one. Main thread only.
//
//   events.PushEvent(SetVolumeLocationSoundEvent(&source, 1.0f, 0.25f));

#include <functional>
#include <memory>
#include <string_view>

#include "client/boot/singleton_component.h"
#include "core/events/event.h"
#include "core/events/lifetime.h"
#include "engine/audio/audio.h"
#include "engine/scene/engine_object.h"

namespace cairn {
namespace engine {
class AudioClip;
class AudioMixer;
}  // namespace engine
struct GameCoreInitializeEvent;
namespace ui {
struct ChangeSoundVolumeEvent;
}

struct PlayLocationSoundEvent {
  PlayLocationSoundEvent() = default;
  PlayLocationSoundEvent(engine::AudioSource* source, float fadeTime) : Source(source), FadeTime(fadeTime) {}
  engine::Ref<engine::AudioSource> Source;
  float FadeTime = 0.0f;
  CAIRN_EVENT(PlayLocationSoundEvent, "Core.Environments");
};

struct StopLocationSoundEvent {
  StopLocationSoundEvent() = default;
  StopLocationSoundEvent(engine::AudioSource* source, float fadeTime) : Source(source), FadeTime(fadeTime) {}
  engine::Ref<engine::AudioSource> Source;
  float FadeTime = 0.0f;
  CAIRN_EVENT(StopLocationSoundEvent, "Core.Environments");
};

struct SetVolumeLocationSoundEvent {
  SetVolumeLocationSoundEvent() = default;
  SetVolumeLocationSoundEvent(engine::AudioSource* source, float volume, float fadeTime)
      : Source(source), Volume(volume), FadeTime(fadeTime) {}
  engine::Ref<engine::AudioSource> Source;
  float Volume = 0.0f;
  float FadeTime = 0.0f;
  CAIRN_EVENT(SetVolumeLocationSoundEvent, "Core.Environments");
};

namespace client {

class SoundPlayer final : public SingletonComponent<SoundPlayer> {
 public:
  static constexpr const char* AudioMixerName = "AudioMixer";
  // The mixer's exposed master level, in decibels.
  static constexpr const char* kVolumeParameter = "Volume";

  SoundPlayer() = default;
  SoundPlayer(const SoundPlayer& original) : SingletonComponent<SoundPlayer>(original) {}

  bool IsSetUp() const { return _setUp; }
  const std::shared_ptr<engine::AudioMixer>& Mixer() const { return _audioMixer; }

  void PlayLocationSound(const PlayLocationSoundEvent& e);
  void StopLocationSound(const StopLocationSoundEvent& e);
  void SetVolumeLocationSound(const SetVolumeLocationSoundEvent& e);
  void ChangeSoundVolume(const ui::ChangeSoundVolumeEvent& e);
  void OnGameCoreInitialize(const GameCoreInitializeEvent&);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnAwake() override;

 private:
  void Setup();
  void Fade(engine::AudioSource& source, float from, float to, float seconds, std::function<void()> done = {});

  std::shared_ptr<engine::AudioMixer> _audioMixer;
  bool _setUp = false;
  Lifetime lifetime_;
};

// A location object's own clip by name (a trap's loop), or null.
std::shared_ptr<engine::AudioClip> LoadLocationClip(engine::World& world, std::string_view name);

// The app's mixer "AudioMixer": one master group, its level exposed as "Volume".
void InstallAudioMixer(engine::World& world);

}  // namespace client
}  // namespace cairn
