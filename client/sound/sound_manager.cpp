/*
 * Resolves sound, playlist and scene names to group ids through maps built from the definitions,
 * and runs the coroutines that load a group's template and create its items. A request goes from
 * name to group id to the entry in _loadedGroups, and an id without an entry may start a load.
 * That entry is written before the load first suspends, so overlapping requests for one group lead
 * to a single load. The loads call shared_from_this, so the manager must already be owned by a
 * shared_ptr when one starts.
 */
#include "client/sound/sound_manager.h"

#include <exception>
#include <span>
#include <stdexcept>
#include <utility>

#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/audio/sound_groups.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/locations/time_of_day_module.h"

namespace cairn {

namespace {

// Rethrowing is how the exception behind the pointer is reached. The pointer must not be null; the
// one caller asks only after IsFaulted.
std::string DescribeFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace

SoundManager::SoundManager(engine::World& world, const IDefinitions& definitions, TemplateLoader loader)
    : world_(world), loader_(std::move(loader)) {
  CacheDefs(definitions);
}

// Keeps plain pointers to the records and does not own them, so the records must stay alive until
// the next call or the manager's end.
void SoundManager::CacheDefs(const IDefinitions& definitions) {
  const auto groups = AllOrNone<SoundGroupMap>(definitions);
  const auto ambients = AllOrNone<AmbientMap>(definitions);
  _soundGroupMaps.assign(groups.begin(), groups.end());
  _ambientMaps.assign(ambients.begin(), ambients.end());
  _soundDynamicGroupsMap.clear();
  _ambientDynamicGroupsMap.clear();
  _ambientsMap.clear();
  _loadedGroups.clear();
  // The definitions load refuses a name listed twice (CheckSoundDefinitions); the first holds.
  for (const SoundGroupMap* group : _soundGroupMaps) {
    for (const std::string& sound : group->Sounds) _soundDynamicGroupsMap.emplace(sound, group->GroupID);
    for (const std::string& playlist : group->Playlists) _ambientDynamicGroupsMap.emplace(playlist, group->GroupID);
  }
  for (const AmbientMap* ambient : _ambientMaps) _ambientsMap.emplace(ambient->SceneName, ambient);
}

bool SoundManager::CheckSoundLoadedAndStartLoadIfNot(std::string_view soundName) {
  // Asked first, so a sound already registered with the world plays even when no record lists it,
  // and is then never reported as unlisted.
  if (engine::SoundGroups::Of(world_).HasGroup(soundName)) return true;
  const std::optional<std::string> group = GetGroupBySoundName(soundName);
  if (!group) return false;
  if (const auto state = _loadedGroups.find(*group); state != _loadedGroups.end()) {
    // A group still in progress answers false here without a second load.
    return state->second == SoundGroupLoadState::Loaded;
  }
  StartLoadDynamicSoundGroupCreatorAsync(*group);
  return false;
}

async::Task<void> SoundManager::LoadDynamicSoundGroupCreatorAsync(std::string group) {
  if (_loadedGroups.contains(group)) co_return;
  // Leaves before any state is recorded, so on a web player the group never counts as loaded or in
  // progress through this path.
  if (world_.App().Platform() == engine::RuntimePlatform::WebGLPlayer) co_return;
  _loadedGroups[group] = SoundGroupLoadState::InProgress;
  // The world outlives its routines' resumption; the manager may not: hold it.
  const std::shared_ptr<SoundManager> self = shared_from_this();
  const async::Task<engine::GameObject*> loading = loader_(group);
  engine::GameObject* root = co_await loading;
  const engine::SoundGroupCreator* creator = root != nullptr ? root->GetComponent<engine::SoundGroupCreator>() : nullptr;
  if (creator == nullptr) {
    throw std::runtime_error("sound group '" + group + "': " +
                             (root == nullptr ? "no template of that name" : "its template has no group creator"));
  }
  // The items come before the state change, so Loaded means that CreateItems has returned; if it
  // throws, the group stays in progress.
  creator->CreateItems();
  self->_loadedGroups[group] = SoundGroupLoadState::Loaded;
}

void SoundManager::StartLoadDynamicSoundGroupCreatorAsync(std::string group) {
  if (_loadedGroups.contains(group)) return;
  // The lambda captures nothing on purpose: parameters are moved into the coroutine's frame, while
  // captures would die with the temporary closure at the end of this statement, before a suspended
  // load resumes.
  static_cast<void>([](std::shared_ptr<SoundManager> self, std::string name) -> async::Task<void> {
    const async::Task<void> load = self->LoadDynamicSoundGroupCreatorAsync(name);
    co_await load.Finished();
    if (load.IsFaulted()) self->world_.Log().LogError("sound group load failed: " + DescribeFailure(load.Exception()));
  }(shared_from_this(), std::move(group)));
}

async::Task<void> SoundManager::LoadGroupsOnStart() {
  const std::shared_ptr<SoundManager> self = shared_from_this();
  // The loop suspends while walking _soundGroupMaps, so CacheDefs, which reassigns that vector,
  // must not run until it is through.
  for (const SoundGroupMap* group : self->_soundGroupMaps) {
    if (!group->LoadOnStart || self->_loadedGroups.contains(group->GroupID)) continue;
    co_await self->LoadDynamicSoundGroupCreatorAsync(group->GroupID);
  }
  // Names are copied out first, so no object pointer from LoadAll is held across the suspensions
  // below.
  std::vector<std::string> creators;
  for (engine::GameObject* root : world_.App().Resources().LoadAll<engine::GameObject>(kGroupCreatorsFolder)) {
    if (root->GetComponent<engine::SoundGroupCreator>() != nullptr) creators.push_back(root->Name());
  }
  for (std::string& name : creators) co_await self->LoadDynamicSoundGroupCreatorAsync(std::move(name));
}

// Finishing does not mean the playlist can play: an unlisted name, or a group that another caller
// is still loading, returns at once.
async::Task<void> SoundManager::LoadPlayListGroupIfNotLoaded(std::string playlistName) {
  const std::optional<std::string> group = GetGroupByPlayListName(playlistName);
  if (!group || _loadedGroups.contains(*group)) co_return;
  co_await LoadDynamicSoundGroupCreatorAsync(*group);
}

async::Task<void> SoundManager::LoadAmbientForScene(std::string sceneName) {
  const std::shared_ptr<SoundManager> self = shared_from_this();
  const AmbientMap* ambient = AmbientOf(sceneName);
  if (ambient == nullptr) co_return;
  // Copied before the first suspension, so the record is not read again after it. When both
  // playlists belong to one group, the second call finds its state and returns.
  const std::string battle = ambient->BattlePlaylist;
  // An empty name is skipped here because the lookup would otherwise log it as an unlisted
  // playlist.
  if (!ambient->DefaultPlaylist.empty()) co_await self->LoadPlayListGroupIfNotLoaded(ambient->DefaultPlaylist);
  if (!battle.empty()) co_await self->LoadPlayListGroupIfNotLoaded(battle);
}

// A record whose DefaultPlaylist is empty gives a present but empty string; nullopt means that the
// scene has no record.
std::optional<std::string> SoundManager::GetDefaultAmbient(std::string_view sceneName) const {
  const AmbientMap* ambient = AmbientOf(sceneName);
  if (ambient == nullptr) return std::nullopt;
  return ambient->DefaultPlaylist;
}

std::optional<std::string> SoundManager::GetBattleAmbient(std::string_view sceneName) const {
  const AmbientMap* ambient = AmbientOf(sceneName);
  if (ambient == nullptr) return std::nullopt;
  return ambient->BattlePlaylist;
}

std::optional<std::string> SoundManager::GetGroupBySoundName(std::string_view soundName) {
  return GroupOf(_soundDynamicGroupsMap, soundName, "sound");
}

std::optional<std::string> SoundManager::GetGroupByPlayListName(std::string_view playlistName) {
  return GroupOf(_ambientDynamicGroupsMap, playlistName, "playlist");
}

bool SoundManager::IsGroupLoadedOrInProgress(std::string_view group) const { return _loadedGroups.contains(group); }

bool SoundManager::IsGroupLoaded(std::string_view group) const {
  const auto state = _loadedGroups.find(group);
  return state != _loadedGroups.end() && state->second == SoundGroupLoadState::Loaded;
}

std::optional<std::string> SoundManager::GroupOf(const std::map<std::string, std::string, std::less<>>& names,
                                                 std::string_view name, const char* kind) {
  if (const auto found = names.find(name); found != names.end()) return found->second;
  const std::string key = std::string(kind) + ":" + std::string(name);
  // The insert succeeds only the first time, which limits the log to one line per key. The kind is
  // part of the key, so "sound:Build" and "playlist:Build" are reported separately.
  if (reported_.insert(key).second) {
    world_.Log().LogError("no sound group lists the " + std::string(kind) + " '" + std::string(name) +
                          "'; nothing plays for it");
  }
  return std::nullopt;
}

const AmbientMap* SoundManager::AmbientOf(std::string_view sceneName) const {
  const auto found = _ambientsMap.find(sceneName);
  return found == _ambientsMap.end() ? nullptr : found->second;
}

}  // namespace cairn
