#pragma once
// The audio-management layer over sources: named sound groups with variations, played flat or
// in 3D at a point or following an object, and a playlist player per scene.
//
//   SoundGroups& sounds = SoundGroups::Of(world);
//   sounds.CreateGroup({"Step", {{"a", stepA}, {"b", stepB}}});
//   sounds.PlaySound3DFollowTransform("Step", player.GetTransform());
//   PlaylistController& music = sounds.PlaylistControllerOfScene();
//   music.ChangePlaylist("Forest");
//   music.FadeToVolume(0.0f, 2.0f, [&] { music.StartPlaylist("Battle"); });
//
// A group is made from its template: one variation object (with its own audio source) per
// variation, under the group's object, all kept across scene loads. A play picks the variation
// asked for by name, else a random idle one (the world's random source), else restarts the one
// that began longest ago. Its volume is the group's times the variation's times the play's
// volume, times the master volume; its pitch the variation's unless the play gives one. A 3D
// sound at a point stays there; one that follows an object moves with it every frame, before
// the sound is read, and ends when the object is destroyed or the sound is stopped on it.
//
// Group creators (SoundGroupCreator) are components of templates holding group and playlist
// templates; CreateItems registers them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"

namespace cairn::engine {

class Transform;
class World;

struct SoundVariationTemplate {
  std::string Name;
  std::shared_ptr<const AudioClip> Clip;
  float Volume = 1.0f;
  float Pitch = 1.0f;
};

struct SoundGroupTemplate {
  std::string Name;
  std::vector<SoundVariationTemplate> Variations;
  float Volume = 1.0f;
};

struct PlaylistTemplate {
  std::string Name;
  std::vector<std::shared_ptr<const AudioClip>> Clips;
  bool Loop = true;  // after the last clip the first plays again
};

// One variation of a group: its object carries the audio source that plays it.
class SoundVariation : public Component {
 public:
  const std::string& GroupName() const { return group_; }
  const std::string& VariationName() const { return name_; }
  AudioSource& Source() const { return *source_; }
  bool IsPlaying() const { return source_->IsPlaying(); }
  // The object it follows, or null.
  Transform* Following() const { return following_.Get(); }

 private:
  friend class SoundGroups;
  std::string group_;
  std::string name_;
  float volume_ = 1.0f;  // the group's times the variation's
  float pitch_ = 1.0f;
  float playVolume_ = 1.0f;
  AudioSource* source_ = nullptr;
  Ref<Transform> following_;
  bool follows_ = false;
  std::uint64_t playedAt_ = 0;
};

// A component of a group template: what CreateItems registers.
class SoundGroupCreator : public Component {
 public:
  std::vector<SoundGroupTemplate> Groups;
  std::vector<PlaylistTemplate> Playlists;
  // Registers the groups and playlists that are not known yet with the world's sound groups.
  void CreateItems() const;
};

// Loops one sound group, following its object, while enabled (nothing when the group is not
// known as it is enabled); stops it when disabled.
class AmbientSound : public Behaviour {
 public:
  const std::string& SoundGroup() const { return group_; }
  void SetSoundGroup(std::string group) { group_ = std::move(group); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string group_;
};

// A scene's music: one playlist at a time, clip after clip (the next starting in the frame
// after one ends), with a volume that fades.
class PlaylistController : public Behaviour {
 public:
  // Makes the current playlist this one; with playFirstClip its first clip plays at once.
  // Throws std::invalid_argument for a playlist no group created.
  void ChangePlaylist(std::string_view name, bool playFirstClip = true);
  // Makes it current and plays it from its first clip.
  void StartPlaylist(std::string_view name);
  void StopPlaylist();
  // Moves the volume to target (0..1) over seconds of unscaled time (at once for 0 or less),
  // then calls done. A new fade replaces a running one, whose done is then never called.
  void FadeToVolume(float target, float seconds, std::function<void()> done = {});
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  const std::string& CurrentPlaylist() const { return playlist_; }
  // The playlist's clip that plays (or has just ended), or empty when stopped.
  std::string CurrentClip() const;
  bool IsPlaying() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  friend class SoundGroups;
  void PlayClip(std::size_t index);
  void Apply();

  AudioSource* source_ = nullptr;
  std::string playlist_;
  std::size_t clip_ = 0;
  bool playing_ = false;
  float volume_ = 1.0f;
  struct Fade {
    float From = 0, To = 0, Seconds = 0, Elapsed = 0;
    std::function<void()> Done;
  };
  std::optional<Fade> fade_;
};

class SoundGroups {
 public:
  static SoundGroups& Of(World& world);

  explicit SoundGroups(World& world);
  ~SoundGroups();
  SoundGroups(const SoundGroups&) = delete;
  SoundGroups& operator=(const SoundGroups&) = delete;

  // Throws std::invalid_argument for a name that a group has already, or a group without
  // variations or with one that has no clip.
  void CreateGroup(const SoundGroupTemplate& group);
  bool HasGroup(std::string_view name) const;
  // Throws std::invalid_argument for a name that a playlist has already, or one without clips.
  void CreatePlaylist(PlaylistTemplate playlist);
  bool HasPlaylist(std::string_view name) const;
  const PlaylistTemplate* FindPlaylist(std::string_view name) const;
  // The variations of a group, in template order (empty for an unknown group).
  std::vector<SoundVariation*> Variations(std::string_view group) const;

  // Each play returns the variation that plays, or null when the group is unknown (which is
  // logged as a warning) or the variation named is not in it. delaySeconds is unscaled time.
  SoundVariation* PlaySound(std::string_view group, float volume = 1.0f, std::optional<float> pitch = {},
                            float delaySeconds = 0.0f, std::string_view variation = {});
  SoundVariation* PlaySound3DAtVector3(std::string_view group, Vector3 position, float volume = 1.0f,
                                       std::optional<float> pitch = {}, float delaySeconds = 0.0f,
                                       std::string_view variation = {});
  SoundVariation* PlaySound3DFollowTransform(std::string_view group, Transform& target, float volume = 1.0f,
                                             std::optional<float> pitch = {}, float delaySeconds = 0.0f,
                                             std::string_view variation = {});
  bool IsSoundGroupPlayingOnTransform(std::string_view group, const Transform& target) const;
  void StopSoundGroupOnTransform(std::string_view group, const Transform& target);
  void StopAllSoundsOfTransform(const Transform& target);
  void StopSoundGroup(std::string_view group);

  // Over every sound of the groups, 0..1; changing it changes the sounds playing too.
  float MasterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);
  // Over every playlist controller, 0..1.
  float PlaylistMasterVolume() const { return playlistMasterVolume_; }
  void SetPlaylistMasterVolume(float volume);

  // The active scene's playlist controller: the first one in the scene, else a new object
  // "PlaylistController" in it.
  PlaylistController& PlaylistControllerOfScene();

 private:
  friend class PlaylistController;
  friend class AmbientSound;
  SoundVariation* Play(std::string_view group, float volume, std::optional<float> pitch, float delay,
                       std::string_view variation, float spatial, const Vector3* at, Transform* follow,
                       bool loop = false);
  void Follow();
  std::vector<SoundVariation*> AllVariations() const;
  Transform& Root();

  World& world_;
  Ref<Transform> root_;
  std::vector<std::string> groups_;
  std::vector<PlaylistTemplate> playlists_;
  float masterVolume_ = 1.0f;
  float playlistMasterVolume_ = 1.0f;
  std::uint64_t plays_ = 0;
  std::uint64_t preMix_ = 0;
};

}  // namespace cairn::engine
