#pragma once
// Which sound group provides each sound and playlist, which groups are loaded, and the loads:
// the half of the sound service that the definitions guide (SoundGroupMap, AmbientMap). A group is
// loaded from the template named after its id: the template's group creator registers its sound
// groups and playlists with the world's SoundGroups. Groups once loaded stay for the app's life;
// one that cannot be loaded stays in progress (its sounds never play until a restart).
//
//   auto manager = std::make_shared<SoundManager>(world, definitions, loader);
//   if (manager->CheckSoundLoadedAndStartLoadIfNot("Build")) ... play it
//
// A sound or playlist name that no record lists is logged once and answers "cannot play":
// its callers are event handlers, and a throw there would end the event's delivery to the
// handlers after them. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/task.h"

namespace cairn {

class IDefinitions;
class AmbientMap;
class SoundGroupMap;

namespace engine {
class GameObject;
class World;
}  // namespace engine

class SoundManager : public std::enable_shared_from_this<SoundManager> {
 public:
  enum class SoundGroupLoadState : int32_t { InProgress = 0, Loaded = 1 };
  // Loads the template named by a group id; null when there is none.
  using TemplateLoader = std::function<async::Task<engine::GameObject*>(std::string group)>;
  // Where group templates lie among the app's resources ("SoundGroups/<group id>"), and the
  // creators of the groups loaded at every scene load ("SoundGroups/OnStart/<group id>").
  static constexpr std::string_view kGroupTemplatesFolder = "SoundGroups";
  static constexpr std::string_view kGroupCreatorsFolder = "SoundGroups/OnStart";

  SoundManager(engine::World& world, const IDefinitions& definitions, TemplateLoader loader);
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Takes the records again; every load state is forgotten.
  void CacheDefs(const IDefinitions& definitions);

  // True when the sound can play now; otherwise starts its group's load (once) and says no.
  bool CheckSoundLoadedAndStartLoadIfNot(std::string_view soundName);
  // Finishes at once for a group that has a load state (and on a web player). Fails with the
  // load's error, leaving the group in progress.
  async::Task<void> LoadDynamicSoundGroupCreatorAsync(std::string group);
  // The same, with no one waiting: a failure is logged.
  void StartLoadDynamicSoundGroupCreatorAsync(std::string group);
  // The groups marked load-on-start, then the group of every creator in kGroupCreatorsFolder.
  async::Task<void> LoadGroupsOnStart();
  async::Task<void> LoadPlayListGroupIfNotLoaded(std::string playlistName);
  // The scene's default, then battle playlist groups; nothing for a scene without a record.
  async::Task<void> LoadAmbientForScene(std::string sceneName);

  // The scene's playlists, or none when the scene has no AmbientMap.
  std::optional<std::string> GetDefaultAmbient(std::string_view sceneName) const;
  std::optional<std::string> GetBattleAmbient(std::string_view sceneName) const;
  // The group of a name, or none (logged once per name) when no record lists it.
  std::optional<std::string> GetGroupBySoundName(std::string_view soundName);
  std::optional<std::string> GetGroupByPlayListName(std::string_view playlistName);
  bool IsGroupLoadedOrInProgress(std::string_view group) const;
  // False for a group never asked for.
  bool IsGroupLoaded(std::string_view group) const;

 private:
  std::optional<std::string> GroupOf(const std::map<std::string, std::string, std::less<>>& names,
                                     std::string_view name, const char* kind);
  const AmbientMap* AmbientOf(std::string_view sceneName) const;

  engine::World& world_;
  TemplateLoader loader_;
  std::vector<const SoundGroupMap*> _soundGroupMaps;
  std::vector<const AmbientMap*> _ambientMaps;
  std::map<std::string, std::string, std::less<>> _soundDynamicGroupsMap;
  std::map<std::string, std::string, std::less<>> _ambientDynamicGroupsMap;
  std::map<std::string, SoundGroupLoadState, std::less<>> _loadedGroups;
  std::map<std::string, const AmbientMap*, std::less<>> _ambientsMap;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace cairn
