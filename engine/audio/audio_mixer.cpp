/*
 * Turns group volumes in decibels into the gain factor that scales a source's sound. A mixer owns
 * its groups as a tree below the master group, and exposed parameters are names that point at one
 * group each, through which SetFloat changes its decibels. Gains are computed on request by
 * walking up the parents, so a change takes effect at the next call of Gain.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cairn::engine {

AudioClip::AudioClip(std::string name, float lengthSeconds) : Asset(std::move(name)), length_(lengthSeconds) {
  // Written as a negated comparison so that NaN, which is not above 0, is refused too.
  if (!(lengthSeconds > 0.0f) || !std::isfinite(lengthSeconds)) {
    throw std::invalid_argument("the clip \"" + Name() + "\" needs a length above 0");
  }
}

float DecibelsToGain(float decibels) {
  // The floor is cut to true silence instead of the 0.0001 the formula would give at -80 dB. Above
  // it, -20 dB gives 0.1 and 20 dB gives 10.
  if (!(decibels > AudioMixer::kMinDecibels)) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

float GainToDecibels(float gain) {
  if (!(gain > 0.0f)) return AudioMixer::kMinDecibels;
  return std::max(AudioMixer::kMinDecibels, 20.0f * std::log10(gain));
}

float AudioMixerGroup::Gain() const {
  float gain = 1.0f;
  // Gains multiply up the tree: a group at -20 dB under a master at -20 dB gives 0.1 * 0.1 = 0.01.
  for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent_) gain *= DecibelsToGain(g->decibels_);
  return gain;
}

AudioMixer::AudioMixer(std::string name) : Asset(std::move(name)) {
  // The master must be the first entry, because Master() returns the front of groups_. It is the
  // one group without a parent, where the walk in Gain ends.
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, "Master", nullptr)));
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
  if (FindGroup(name)) throw std::invalid_argument("the mixer \"" + Name() + "\" has a group \"" + name + "\" already");
  if (parent && &parent->Mixer() != this) throw std::invalid_argument("the parent group belongs to another mixer");
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, std::move(name), parent ? parent : &Master())));
  return *groups_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_) {
    if (g->Name() == name) return g.get();
  }
  return nullptr;
}

void AudioMixer::ExposeParameter(std::string name, AudioMixerGroup& group) {
  if (Find(name)) throw std::invalid_argument("the mixer \"" + Name() + "\" exposes \"" + name + "\" already");
  if (&group.Mixer() != this) throw std::invalid_argument("the group belongs to another mixer");
  exposed_.push_back({std::move(name), &group});
}

const AudioMixer::Exposed* AudioMixer::Find(std::string_view name) const {
  for (const Exposed& e : exposed_) {
    if (e.Name == name) return &e;
  }
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
  const Exposed* e = Find(name);
  if (!e || std::isnan(decibels)) return false;
  e->Group->decibels_ = std::clamp(decibels, kMinDecibels, kMaxDecibels);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
  const Exposed* e = Find(name);
  if (!e) return false;
  decibels = e->Group->decibels_;
  return true;
}

}  // namespace cairn::engine
