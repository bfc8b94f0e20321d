/*
 * Plays sources as voices: AudioSource asks the world's Audio to begin or end them, and
 * Audio::Update advances them each frame and passes a fresh description to the backend. A voice
 * points at its source without owning it, so OnDisable must end the source's voices before it
 * goes. Ending a voice stops it on the backend and nulls its Source; the entry is erased in a
 * later sweep over voices_. Started tells whether the backend knows the voice, and so whether it
 * must be told to stop.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::engine {

// ---- the recording backend ----

void RecordingAudioBackend::Start(const AudioVoice& voice) {
  playing_[voice.Id] = voice;
  log_.push_back("start " + voice.Clip + " " + voice.Source);
}

void RecordingAudioBackend::Update(const AudioVoice& voice) {
  const auto at = playing_.find(voice.Id);
  if (at != playing_.end()) at->second = voice;
}

void RecordingAudioBackend::Stop(std::uint64_t voiceId) {
  const auto at = playing_.find(voiceId);
  if (at == playing_.end()) return;
  log_.push_back("stop " + at->second.Clip + " " + at->second.Source);
  playing_.erase(at);
}

std::vector<AudioVoice> RecordingAudioBackend::Playing() const {
  std::vector<AudioVoice> out;
  for (const auto& [id, voice] : playing_) out.push_back(voice);
  return out;
}

const AudioVoice* RecordingAudioBackend::Find(const std::string& clip) const {
  const AudioVoice* found = nullptr;
  for (const auto& [id, voice] : playing_) {
    // The scan goes on past the first match, so among voices of the same clip the one with the
    // highest id is returned.
    if (voice.Clip == clip) found = &voice;
  }
  return found;
}

// ---- sources ----

void AudioSource::SetVolume(float volume) { volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }
// std::clamp lets NaN through, as its comparisons are false, so NaN is caught first and becomes
// the normal pitch of 1.
void AudioSource::SetPitch(float pitch) { pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, -3.0f, 3.0f); }
void AudioSource::SetSpatialBlend(float blend) {
  spatialBlend_ = std::isnan(blend) ? 0.0f : std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::SetOutput(std::shared_ptr<AudioMixer> mixer, AudioMixerGroup* group) {
  // The group is a raw pointer into its mixer, which owns it; holding that same mixer in mixer_ is
  // what keeps group_ valid.
  if (group && (!mixer || &group->Mixer() != mixer.get())) {
    throw std::invalid_argument("an audio source's output group must belong to its mixer");
  }
  mixer_ = std::move(mixer);
  group_ = group;
}

void AudioSource::Play(float delaySeconds) {
  if (!clip_ || !IsActiveAndEnabled()) return;
  Audio& audio = Audio::Of(GetWorld());
  // Ending the previous clip first leaves a source with at most one voice that is not a one-shot,
  // which is the one MainVoiceOf finds.
  audio.EndOf(*this, false);
  audio.Begin(*this, clip_, 1.0f, false, std::max(0.0f, delaySeconds));
}

void AudioSource::Stop() {
  // Find is used instead of Audio::Of, so that stopping does not create the world's audio just to
  // find nothing in it.
  if (Audio* audio = GetWorld().Statics().Find<Audio>()) audio->EndOf(*this, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip || !IsActiveAndEnabled()) return;
  Audio::Of(GetWorld()).Begin(*this, std::move(clip), std::max(0.0f, volumeScale), true, 0.0f);
}

bool AudioSource::IsPlaying() const {
  const Audio* audio = GetWorld().Statics().Find<Audio>();
  return audio && audio->MainVoiceOf(*this) != nullptr;
}

float AudioSource::Time() const {
  const Audio* audio = GetWorld().Statics().Find<Audio>();
  const Audio::Voice* voice = audio ? audio->MainVoiceOf(*this) : nullptr;
  return voice ? voice->Time : 0.0f;
}

void AudioSource::OnDisable() {
  if (Audio* audio = GetWorld().Statics().Find<Audio>()) audio->EndOf(*this, true);
}

// ---- the world's audio ----

Audio& Audio::Of(World& world) { return world.Statics().Get<Audio>(); }

Audio::Audio(World& world) : world_(world), backend_(std::make_shared<NullAudioBackend>()) {
  system_ = world_.AddSystem(SystemPhase::LayoutAndRender, [this] { Update(world_.Time().UnscaledDeltaTime()); });
}

Audio::~Audio() {
  world_.RemoveSystem(SystemPhase::LayoutAndRender, system_);
  for (Voice& v : voices_) {
    if (v.Started) backend_->Stop(v.Id);
  }
}

void Audio::SetBackend(std::shared_ptr<AudioBackend> backend) {
  for (Voice& v : voices_) {
    if (v.Started) backend_->Stop(v.Id);
    // The voice keeps its Time and its Delay is already 0, so Update later starts it on the new
    // backend from the position it had reached.
    v.Started = false;
  }
  backend_ = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

void Audio::SetListenerVolume(float volume) {
  listenerVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

std::uint64_t Audio::AddPreMix(std::function<void()> work) {
  preMix_.emplace_back(++lastPreMix_, std::move(work));
  return lastPreMix_;
}

void Audio::RemovePreMix(std::uint64_t id) {
  std::erase_if(preMix_, [id](const auto& entry) { return entry.first == id; });
}

void Audio::Begin(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool oneShot,
                  float delay) {
  Voice v;
  v.Id = ++lastVoiceId_;
  v.Source = &source;
  v.Clip = std::move(clip);
  v.VolumeScale = volumeScale;
  v.OneShot = oneShot;
  v.Delay = delay;
  v.BornFrame = world_.Time().FrameCount();
  if (delay <= 0.0f) {
    v.Started = true;
    backend_->Start(Describe(v));
  }
  voices_.push_back(std::move(v));
}

void Audio::End(Voice& voice) {
  if (voice.Started) backend_->Stop(voice.Id);
  // Only marks the voice as ended. Erasing it here would shift voices_ under the loops in EndOf
  // and Update, which sweep marked entries out once they are done.
  voice.Source = nullptr;
}

void Audio::EndOf(const AudioSource& source, bool oneShotsToo) {
  for (Voice& v : voices_) {
    if (v.Source == &source && (oneShotsToo || !v.OneShot)) End(v);
  }
  std::erase_if(voices_, [](const Voice& v) { return v.Source == nullptr; });
}

const Audio::Voice* Audio::MainVoiceOf(const AudioSource& source) const {
  for (const Voice& v : voices_) {
    if (v.Source == &source && !v.OneShot) return &v;
  }
  return nullptr;
}

AudioVoice Audio::Describe(const Voice& v) const {
  const AudioSource& s = *v.Source;
  AudioVoice out;
  out.Id = v.Id;
  out.Clip = v.Clip->Name();
  out.Source = s.Name();
  const float gain = s.group_ ? s.group_->Gain() : 1.0f;
  // Source volume 0.5, one-shot scale 0.5, a group at -20 dB (gain 0.1) and listener volume 1 give
  // 0.025.
  out.Volume = s.mute_ ? 0.0f : s.volume_ * v.VolumeScale * gain * listenerVolume_;
  out.Pitch = s.pitch_;
  out.Loop = s.loop_ && !v.OneShot;
  out.SpatialBlend = s.spatialBlend_;
  out.Position = s.GetTransform().Position();
  out.Time = v.Time;
  return out;
}

void Audio::Update(float unscaledDeltaTime) {
  // Runs over a copy of the list, so work may add or remove hooks without disturbing this loop.
  for (const auto& [id, work] : std::vector(preMix_)) work();
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (v.Source == nullptr) continue;
    // A voice begun in this frame is shown to the backend but not advanced; its delay, too, counts
    // down only from the next frame.
    if (v.BornFrame == world_.Time().FrameCount()) {
      if (v.Started) backend_->Update(Describe(v));
      continue;
    }
    float dt = unscaledDeltaTime;
    if (!v.Started) {
      if (dt < v.Delay) {
        v.Delay -= dt;
        continue;
      }
      // Only the part of the frame after the delay ran out advances the clip: with 0.01 s of delay
      // left and a frame of 0.03 s, the clip moves on by 0.02 s.
      dt -= v.Delay;
      v.Delay = 0.0f;
      v.Started = true;
      backend_->Start(Describe(v));
    }
    const bool loop = v.Source->loop_ && !v.OneShot;
    const float length = v.Clip->Length();
    // The absolute value makes a negative pitch advance the time as well, so such a voice also
    // reaches its end.
    v.Time += dt * std::abs(v.Source->pitch_);
    if (v.Time >= length) {
      if (!loop) {
        End(v);
        continue;
      }
      // Keeps the overshoot so a loop does not drift: 2.5 s into a 2 s clip goes on at 0.5 s.
      // AudioClip guarantees a length above 0, so the division is defined.
      v.Time = std::fmod(v.Time, length);
    }
    backend_->Update(Describe(v));
  }
  std::erase_if(voices_, [](const Voice& v) { return v.Source == nullptr; });
}

}  // namespace cairn::engine
