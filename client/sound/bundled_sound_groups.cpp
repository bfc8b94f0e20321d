/*
 * Walks the SoundGroupMap records and registers a template builder for each, which fills a group
 * creator from the record's two name lists.
 */
#include "client/sound/bundled_sound_groups.h"

#include <memory>
#include <span>
#include <string>

#include "client/sound/sound_manager.h"
#include "core/defs/definitions.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_groups.h"
#include "engine/resources/resources.h"
#include "logic/locations/time_of_day_module.h"

namespace cairn {

namespace {

constexpr float kEffectSeconds = 1.0f;
constexpr float kMusicClipSeconds = 60.0f;

}  // namespace

void RegisterBundledSoundGroups(engine::Resources& resources, const IDefinitions& definitions) {
  for (const SoundGroupMap* group : AllOrNone<SoundGroupMap>(definitions)) {
    const std::string path = std::string(SoundManager::kGroupTemplatesFolder) + "/" + group->GroupID;
    // The name lists are captured by value, so the builder keeps its own copies and does not refer
    // back to the record.
    resources.AddTemplate(path, [sounds = group->Sounds, playlists = group->Playlists](engine::GameObject& root) {
      auto& creator = root.AddComponent<engine::SoundGroupCreator>();
      for (const std::string& sound : sounds) {
        // The record's name is used for the group, its one inner entry and the clip alike, so a
        // single string finds them all.
        creator.Groups.push_back(
            {sound, {{sound, std::make_shared<engine::AudioClip>(sound, kEffectSeconds)}}, 1.0f});
      }
      for (const std::string& playlist : playlists) {
        creator.Playlists.push_back({playlist, {std::make_shared<engine::AudioClip>(playlist, kMusicClipSeconds)}, true});
      }
    });
  }
}

}  // namespace cairn
