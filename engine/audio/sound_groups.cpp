/*
 * Plays named groups of sounds, each group being an object below a common root with one child
 * object per variation, and runs playlists through a controller component. Play picks a variation,
 * places it, sets up its AudioSource and starts it. Follow is hooked in before the audio pass, so
 * followed positions are current when the voices are described. Volumes are kept as separate
 * factors and multiplied anew whenever one changes. Playlist controllers hold a playlist by name
 * and use their Update for fades and for moving to the next clip.
 */
#include "engine/audio/sound_groups.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::engine {
namespace {

float Level(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// ---- creators ----

void SoundGroupCreator::CreateItems() const {
  SoundGroups& sounds = SoundGroups::Of(GetWorld());
  for (const SoundGroupTemplate& g : Groups) {
    // Names that exist already are skipped, since CreateGroup throws for a duplicate; several
    // creators may therefore list the same group, and the first one to run defines it.
    if (!sounds.HasGroup(g.Name)) sounds.CreateGroup(g);
  }
  for (const PlaylistTemplate& p : Playlists) {
    if (!sounds.HasPlaylist(p.Name)) sounds.CreatePlaylist(p);
  }
}

// ---- the sound groups ----

SoundGroups& SoundGroups::Of(World& world) { return world.Statics().Get<SoundGroups>(); }

SoundGroups::SoundGroups(World& world) : world_(world) {
  // The hook captures this, so the destructor has to remove it from the audio again.
  preMix_ = Audio::Of(world_).AddPreMix([this] { Follow(); });
}

SoundGroups::~SoundGroups() {
  if (Audio* audio = world_.Statics().Find<Audio>()) audio->RemovePreMix(preMix_);
}

Transform& SoundGroups::Root() {
  if (!root_) {
    GameObject& root = world_.CreateObject("SoundGroups");
    world_.KeepAcrossSceneLoads(root);
    root_ = &root.GetTransform();
    // Group objects live below the root, so when a new root has to be made, the names noted under
    // the earlier one no longer stand for anything.
    groups_.clear();
  }
  return *root_;
}

void SoundGroups::CreateGroup(const SoundGroupTemplate& group) {
  if (HasGroup(group.Name)) throw std::invalid_argument("a sound group \"" + group.Name + "\" exists already");
  if (group.Variations.empty()) throw std::invalid_argument("the sound group \"" + group.Name + "\" has no variations");
  // Everything is checked before the first object is created, so a throw leaves no half-built
  // group in the world.
  for (const SoundVariationTemplate& v : group.Variations) {
    if (!v.Clip) {
      throw std::invalid_argument("the variation \"" + v.Name + "\" of the sound group \"" + group.Name + "\" has no clip");
    }
  }
  // Must come before the name is added to groups_, because making a new root clears that list.
  Transform& root = Root();
  GameObject& groupObject = world_.CreateObject(group.Name, &root);
  for (const SoundVariationTemplate& v : group.Variations) {
    GameObject& o = world_.CreateObject(v.Name, &groupObject.GetTransform());
    AudioSource& source = o.AddComponent<AudioSource>();
    source.SetClip(v.Clip);
    SoundVariation& variation = o.AddComponent<SoundVariation>();
    variation.group_ = group.Name;
    variation.name_ = v.Name;
    // Group and variation volume are folded into one base level: 0.5 and 0.8 give 0.4.
    variation.volume_ = Level(group.Volume) * Level(v.Volume);
    variation.pitch_ = v.Pitch;
    variation.source_ = &source;
  }
  groups_.push_back(group.Name);
}

bool SoundGroups::HasGroup(std::string_view name) const {
  return root_ && std::find(groups_.begin(), groups_.end(), name) != groups_.end();
}

void SoundGroups::CreatePlaylist(PlaylistTemplate playlist) {
  if (HasPlaylist(playlist.Name)) throw std::invalid_argument("a playlist \"" + playlist.Name + "\" exists already");
  // An empty list or a single null clip is refused, so PlayClip can rely on index 0 existing and
  // on each entry being a clip.
  if (playlist.Clips.empty() || std::find(playlist.Clips.begin(), playlist.Clips.end(), nullptr) != playlist.Clips.end()) {
    throw std::invalid_argument("the playlist \"" + playlist.Name + "\" needs clips");
  }
  playlists_.push_back(std::move(playlist));
}

bool SoundGroups::HasPlaylist(std::string_view name) const { return FindPlaylist(name) != nullptr; }

const PlaylistTemplate* SoundGroups::FindPlaylist(std::string_view name) const {
  for (const PlaylistTemplate& p : playlists_) {
    if (p.Name == name) return &p;
  }
  return nullptr;
}

std::vector<SoundVariation*> SoundGroups::Variations(std::string_view group) const {
  std::vector<SoundVariation*> out;
  if (!HasGroup(group)) return out;
  for (Transform* g : root_->Children()) {
    if (g->Name() != group) continue;
    for (Transform* v : g->Children()) {
      if (auto* variation = v->GetComponent<SoundVariation>()) out.push_back(variation);
    }
  }
  return out;
}

SoundVariation* SoundGroups::Play(std::string_view group, float volume, std::optional<float> pitch, float delay,
                                  std::string_view variation, float spatial, const Vector3* at, Transform* follow,
                                  bool loop) {
  // An unknown group gives an empty list as well, so one check covers both cases and the caller
  // gets null with a warning in the log.
  const std::vector<SoundVariation*> all = Variations(group);
  if (all.empty()) {
    world_.Log().LogWarning("no sound group \"" + std::string(group) + "\" to play");
    return nullptr;
  }
  SoundVariation* chosen = nullptr;
  if (!variation.empty()) {
    for (SoundVariation* v : all) {
      // The loop runs to the end, so of several variations with this name the last one is chosen.
      // A busy one is taken too, and its sound is restarted.
      if (v->name_ == variation) chosen = v;
    }
    if (!chosen) return nullptr;
  } else {
    std::vector<SoundVariation*> idle;
    // Idle variations are preferred so that repeated plays overlap instead of cutting each other
    // off.
    for (SoundVariation* v : all) {
      if (!v->IsPlaying()) idle.push_back(v);
    }
    if (!idle.empty()) {
      chosen = idle[static_cast<std::size_t>(world_.Random().Range(0, static_cast<int>(idle.size())))];
    } else {
      // With all of them busy, the one started longest ago gives way: play numbers 4, 7 and 5 pick
      // the variation with 4, whose clip is ended by source.Play below.
      chosen = *std::min_element(all.begin(), all.end(),
                                 [](SoundVariation* a, SoundVariation* b) { return a->playedAt_ < b->playedAt_; });
    }
  }
  SoundVariation& v = *chosen;
  v.playedAt_ = ++plays_;
  v.playVolume_ = Level(volume);
  // Kept apart from the target itself, so that Follow can tell a target that has gone from a sound
  // that never had one.
  v.follows_ = follow != nullptr;
  v.following_ = follow;
  Transform& t = v.GetTransform();
  if (follow) t.SetPosition(follow->Position());
  if (at) t.SetPosition(*at);
  AudioSource& source = *v.source_;
  source.SetSpatialBlend(spatial);
  // The base level and this play's volume stay stored in the variation, so SetMasterVolume can
  // redo the product: 0.4 * 0.5 * 0.5 = 0.1.
  source.SetVolume(v.volume_ * v.playVolume_ * masterVolume_);
  source.SetPitch(pitch.value_or(v.pitch_));
  source.SetLoop(loop);
  // Comes last because a play without delay hands position, volume, pitch and loop to the backend
  // at once.
  source.Play(delay);
  return &v;
}

SoundVariation* SoundGroups::PlaySound(std::string_view group, float volume, std::optional<float> pitch,
                                       float delaySeconds, std::string_view variation) {
  return Play(group, volume, pitch, delaySeconds, variation, 0.0f, nullptr, nullptr);
}

SoundVariation* SoundGroups::PlaySound3DAtVector3(std::string_view group, Vector3 position, float volume,
                                                  std::optional<float> pitch, float delaySeconds,
                                                  std::string_view variation) {
  return Play(group, volume, pitch, delaySeconds, variation, 1.0f, &position, nullptr);
}

SoundVariation* SoundGroups::PlaySound3DFollowTransform(std::string_view group, Transform& target, float volume,
                                                        std::optional<float> pitch, float delaySeconds,
                                                        std::string_view variation) {
  return Play(group, volume, pitch, delaySeconds, variation, 1.0f, nullptr, &target);
}

bool SoundGroups::IsSoundGroupPlayingOnTransform(std::string_view group, const Transform& target) const {
  for (SoundVariation* v : Variations(group)) {
    if (v->follows_ && v->following_ == &target && v->IsPlaying()) return true;
  }
  return false;
}

void SoundGroups::StopSoundGroupOnTransform(std::string_view group, const Transform& target) {
  for (SoundVariation* v : Variations(group)) {
    // Ends only what now follows this target; a variation of the same group that was since
    // replayed elsewhere has another target and goes on.
    if (v->follows_ && v->following_ == &target) v->source_->Stop();
  }
}

void SoundGroups::StopAllSoundsOfTransform(const Transform& target) {
  for (SoundVariation* v : AllVariations()) {
    if (v->follows_ && v->following_ == &target) v->source_->Stop();
  }
}

void SoundGroups::StopSoundGroup(std::string_view group) {
  for (SoundVariation* v : Variations(group)) v->source_->Stop();
}

void SoundGroups::SetMasterVolume(float volume) {
  masterVolume_ = Level(volume);
  // Computed from the stored factors and not from the source's current volume, so repeated changes
  // do not pile up and a master volume of 0 can be undone.
  for (SoundVariation* v : AllVariations()) v->source_->SetVolume(v->volume_ * v->playVolume_ * masterVolume_);
}

void SoundGroups::SetPlaylistMasterVolume(float volume) {
  playlistMasterVolume_ = Level(volume);
  for (PlaylistController* p : world_.FindObjectsOfType<PlaylistController>(true)) p->Apply();
}

void SoundGroups::Follow() {
  for (SoundVariation* v : AllVariations()) {
    if (!v->follows_) continue;
    if (Transform* target = v->following_.Get()) {
      v->GetTransform().SetPosition(target->Position());
    } else {
      // Clearing the flag makes this a single stop; later passes skip the variation until Play
      // gives it a new target.
      v->follows_ = false;
      v->source_->Stop();
    }
  }
}

std::vector<SoundVariation*> SoundGroups::AllVariations() const {
  std::vector<SoundVariation*> out;
  if (!root_) return out;
  for (Transform* g : root_->Children()) {
    for (Transform* v : g->Children()) {
      if (auto* variation = v->GetComponent<SoundVariation>()) out.push_back(variation);
    }
  }
  return out;
}

PlaylistController& SoundGroups::PlaylistControllerOfScene() {
  const SceneId active = world_.ActiveScene().Id;
  for (PlaylistController* p : world_.FindObjectsOfType<PlaylistController>(true)) {
    // A controller in another scene is passed over, so each active scene gets its own; one is
    // created when the search finds none.
    if (p->GetGameObject().Scene() == active) return *p;
  }
  return world_.CreateObject("PlaylistController").AddComponent<PlaylistController>();
}

// ---- ambient sounds ----

void AmbientSound::OnEnable() {
  SoundGroups& sounds = SoundGroups::Of(GetWorld());
  // Plays as a looping 3D sound that follows this object, which is what lets OnDisable find and
  // stop it by its transform. The check for the group avoids the warning Play would log.
  if (sounds.HasGroup(group_)) sounds.Play(group_, 1.0f, std::nullopt, 0.0f, {}, 1.0f, nullptr, &GetTransform(), true);
}

void AmbientSound::OnDisable() {
  if (SoundGroups* sounds = GetWorld().Statics().Find<SoundGroups>()) sounds->StopSoundGroupOnTransform(group_, GetTransform());
}

// ---- the playlist controller ----

void PlaylistController::Awake() {
  source_ = GetComponent<AudioSource>();
  // An AudioSource already on the object is reused, and one is added only when there is none.
  if (!source_) source_ = &GetGameObject().AddComponent<AudioSource>();
  Apply();
}

void PlaylistController::ChangePlaylist(std::string_view name, bool playFirstClip) {
  const PlaylistTemplate* p = SoundGroups::Of(GetWorld()).FindPlaylist(name);
  if (!p) throw std::invalid_argument("no playlist \"" + std::string(name) + "\"");
  // Only the name is kept; PlayClip and Update look the playlist up again each time they need it.
  playlist_ = p->Name;
  if (playFirstClip) {
    PlayClip(0);
  } else {
    StopPlaylist();
  }
}

void PlaylistController::StartPlaylist(std::string_view name) { ChangePlaylist(name, true); }

void PlaylistController::StopPlaylist() {
  playing_ = false;
  if (source_) source_->Stop();
}

// The index must be within the playlist's clips, as it is not checked here; callers pass 0 or a
// next index they have compared with the size.
void PlaylistController::PlayClip(std::size_t index) {
  const PlaylistTemplate* p = SoundGroups::Of(GetWorld()).FindPlaylist(playlist_);
  if (!p || !source_) return;
  clip_ = index;
  playing_ = true;
  source_->SetClip(p->Clips[index]);
  // The source must not loop: Update moves to the next clip when the source stops playing, which a
  // looping source would not do by itself.
  source_->SetLoop(false);
  Apply();
  source_->Play();
}

void PlaylistController::FadeToVolume(float target, float seconds, std::function<void()> done) {
  target = Level(target);
  // Zero, negative and NaN durations all land here and set the volume at once. The old fade is
  // dropped before done runs, so done may start a new one.
  if (!(seconds > 0.0f)) {
    fade_.reset();
    SetVolume(target);
    if (done) done();
    return;
  }
  // Starts from the current volume, even in the middle of another fade; that fade is replaced and
  // its done is not called.
  fade_ = Fade{volume_, target, seconds, 0.0f, std::move(done)};
}

void PlaylistController::SetVolume(float volume) {
  volume_ = Level(volume);
  Apply();
}

void PlaylistController::Apply() {
  if (source_) source_->SetVolume(volume_ * SoundGroups::Of(GetWorld()).PlaylistMasterVolume());
}

std::string PlaylistController::CurrentClip() const {
  return playing_ && source_ && source_->Clip() ? source_->Clip()->Name() : std::string();
}

bool PlaylistController::IsPlaying() const { return playing_; }

void PlaylistController::Update() {
  if (fade_) {
    fade_->Elapsed += GetWorld().Time().UnscaledDeltaTime();
    const float t = std::min(1.0f, fade_->Elapsed / fade_->Seconds);
    // From 1 to 0 over 2 s, with 0.5 s elapsed, t is 0.25 and the volume 0.75. Capping t at 1
    // makes a long last frame end at the target and not beyond it.
    volume_ = fade_->From + (fade_->To - fade_->From) * t;
    Apply();
    if (t >= 1.0f) {
      // The callback is moved out and the fade cleared before the call, so a fade that done starts
      // is not wiped out afterwards.
      auto done = std::move(fade_->Done);
      fade_.reset();
      if (done) done();
    }
  }
  // The next clip once one has ended.
  if (playing_ && source_ && !source_->IsPlaying()) {
    // StopPlaylist clears playing_, so a silent source with playing_ still set is taken as a clip
    // that has ended. With three clips and clip_ at 2, 3 < 3 is false, so the list starts over at
    // 0 if it loops and otherwise ends.
    const PlaylistTemplate* p = SoundGroups::Of(GetWorld()).FindPlaylist(playlist_);
    if (!p) {
      playing_ = false;
    } else if (clip_ + 1 < p->Clips.size()) {
      PlayClip(clip_ + 1);
    } else if (p->Loop) {
      PlayClip(0);
    } else {
      playing_ = false;
    }
  }
}

}  // namespace cairn::engine
