#pragma once
// Clips and the mixer. A clip is a placeholder sound: a name and a length (there is no audio
// data in this engine). A mixer routes sources through groups below its "Master" group; each
// group has a volume in decibels, and a parameter exposed by name sets one group's volume.
// A source's sound is scaled by the gain of its group and of every group above it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/asset.h"

namespace cairn::engine {

class AudioClip final : public Asset {
 public:
  // Throws std::invalid_argument for a length that is not above 0.
  AudioClip(std::string name, float lengthSeconds);
  float Length() const { return length_; }

 private:
  float length_;
};

// Decibels to a gain factor and back: 0 dB is 1; -80 dB and below is silence.
float DecibelsToGain(float decibels);
float GainToDecibels(float gain);

class AudioMixer;

class AudioMixerGroup {
 public:
  const std::string& Name() const { return name_; }
  AudioMixerGroup* Parent() const { return parent_; }
  const AudioMixer& Mixer() const { return *mixer_; }
  float VolumeDecibels() const { return decibels_; }
  // The gain of this group and of every group above it.
  float Gain() const;

 private:
  friend class AudioMixer;
  AudioMixerGroup(const AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
      : mixer_(&mixer), name_(std::move(name)), parent_(parent) {}
  const AudioMixer* mixer_;
  std::string name_;
  AudioMixerGroup* parent_;
  float decibels_ = 0.0f;
};

class AudioMixer final : public Asset {
 public:
  static constexpr float kMinDecibels = -80.0f;
  static constexpr float kMaxDecibels = 20.0f;

  explicit AudioMixer(std::string name);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  AudioMixerGroup& Master() { return *groups_.front(); }
  // A new group under parent (the master when none). Throws std::invalid_argument for a name
  // that a group has already, or a parent of another mixer.
  AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
  AudioMixerGroup* FindGroup(std::string_view name) const;

  // Exposes the group's volume under a parameter name. Throws std::invalid_argument for a
  // name exposed already or a group of another mixer.
  void ExposeParameter(std::string name, AudioMixerGroup& group);
  // Sets an exposed parameter, in dB, clamped to -80..20; false (and nothing set) for a name
  // that is not exposed or a value that is not a number.
  bool SetFloat(std::string_view name, float decibels);
  // The parameter's value; false for a name that is not exposed.
  bool GetFloat(std::string_view name, float& decibels) const;

 private:
  struct Exposed {
    std::string Name;
    AudioMixerGroup* Group;
  };
  const Exposed* Find(std::string_view name) const;

  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Exposed> exposed_;
};

}  // namespace cairn::engine
