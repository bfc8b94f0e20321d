#pragma once
// Sound: sources on scene objects play clips through the world's audio, which hands what plays
// to a backend once per frame (in the layout-and-render phase, after every object has moved).
//
//   AudioSource& source = object.AddComponent<AudioSource>();
//   source.SetClip(clip);
//   source.SetLoop(true);
//   source.Play();
//   source.PlayOneShot(click, 0.5f);
//
// What plays is a voice: a source's clip, or a one-shot of it. A voice's volume is the source's
// volume times its one-shot scale, its mixer group's gain and the listener's volume; a 3D voice
// (spatial blend above 0) carries its source's position. Voices run on unscaled time (sound
// goes on while the game is paused by a time scale of 0), at the source's pitch, from the
// frame after the one they were started in; a voice that does not loop ends when its clip
// does. Disabling or destroying a source ends its voices.
//
// The game runs headless, so its backend plays nothing (NullAudioBackend); tests use the
// RecordingAudioBackend, which keeps what plays at the moment and a log of starts and stops.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn::engine {

class World;

// What the listener hears of one voice at the moment.
struct AudioVoice {
  std::uint64_t Id = 0;
  std::string Clip;
  std::string Source;  // the name of the source's object
  float Volume = 0.0f;
  float Pitch = 1.0f;
  bool Loop = false;
  float SpatialBlend = 0.0f;  // 0 flat, 1 fully 3D
  Vector3 Position;
  float Time = 0.0f;  // seconds into the clip
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Start(const AudioVoice& voice) = 0;
  // Once per frame for every voice that plays on.
  virtual void Update(const AudioVoice& voice) = 0;
  virtual void Stop(std::uint64_t voiceId) = 0;
};

class NullAudioBackend final : public AudioBackend {
 public:
  void Start(const AudioVoice&) override {}
  void Update(const AudioVoice&) override {}
  void Stop(std::uint64_t) override {}
};

class RecordingAudioBackend final : public AudioBackend {
 public:
  void Start(const AudioVoice& voice) override;
  void Update(const AudioVoice& voice) override;
  void Stop(std::uint64_t voiceId) override;

  // The voices playing now, in the order they started.
  std::vector<AudioVoice> Playing() const;
  // The voice playing that clip (the latest started), or null.
  const AudioVoice* Find(const std::string& clip) const;
  // "start <clip> <source>" and "stop <clip> <source>" lines, in order.
  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

 private:
  std::map<std::uint64_t, AudioVoice> playing_;
  std::vector<std::string> log_;
};

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;

  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
  float Volume() const { return volume_; }
  // Clamped to 0..1.
  void SetVolume(float volume);
  float Pitch() const { return pitch_; }
  // Clamped to -3..3; a pitch of 0 holds the clip where it is.
  void SetPitch(float pitch);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float SpatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  bool Mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  // The mixer group it plays through (none: straight to the listener). The mixer is held.
  void SetOutput(std::shared_ptr<AudioMixer> mixer, AudioMixerGroup* group);
  AudioMixerGroup* Output() const { return group_; }

  // Plays the clip from its start (after delaySeconds of unscaled time), ending what it
  // played before; without a clip, or while not active and enabled, nothing. One-shots go on.
  void Play(float delaySeconds = 0.0f);
  // Ends the clip (not the one-shots).
  void Stop();
  // The clip once more, over whatever plays, scaled by volumeScale.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  // The clip plays (or waits for its delay).
  bool IsPlaying() const;
  // Seconds into the clip.
  float Time() const;

 protected:
  void OnDisable() override;

 private:
  friend class Audio;
  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  float spatialBlend_ = 0.0f;
  bool mute_ = false;
  std::shared_ptr<AudioMixer> mixer_;
  AudioMixerGroup* group_ = nullptr;
};

class Audio {
 public:
  // The world's audio, made on first use, with a NullAudioBackend.
  static Audio& Of(World& world);

  explicit Audio(World& world);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // What plays goes here from now on (the voices playing are started on it at the next pass).
  void SetBackend(std::shared_ptr<AudioBackend> backend);
  AudioBackend& Backend() const { return *backend_; }

  // The listener's volume, 0..1, over every voice.
  float ListenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float volume);

  // Work run at the start of every pass, before the voices are read: what moves sound sources
  // (sounds that follow objects) hooks in here.
  std::uint64_t AddPreMix(std::function<void()> work);
  void RemovePreMix(std::uint64_t id);

  // Advances the voices by unscaled time and hands them to the backend; the frame loop calls
  // it in the layout-and-render phase.
  void Update(float unscaledDeltaTime);

 private:
  friend class AudioSource;
  struct Voice {
    std::uint64_t Id = 0;
    AudioSource* Source = nullptr;
    std::shared_ptr<const AudioClip> Clip;
    float VolumeScale = 1.0f;
    bool OneShot = false;
    float Delay = 0.0f;
    float Time = 0.0f;
    bool Started = false;  // handed to the backend
    std::int64_t BornFrame = 0;
  };

  void Begin(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool oneShot, float delay);
  void End(Voice& voice);
  // Ends the source's main voice (or every voice of it).
  void EndOf(const AudioSource& source, bool oneShotsToo);
  const Voice* MainVoiceOf(const AudioSource& source) const;
  AudioVoice Describe(const Voice& voice) const;

  World& world_;
  std::shared_ptr<AudioBackend> backend_;
  float listenerVolume_ = 1.0f;
  std::vector<Voice> voices_;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> preMix_;
  std::uint64_t lastPreMix_ = 0;
  std::uint64_t lastVoiceId_ = 0;
  std::uint64_t system_ = 0;
};

}  // namespace cairn::engine
