/*
 * Answers game events with sounds, plays sounds for other code and switches the scene's music
 * between its default and battle playlists. Setup needs the game core; until it has run, requests
 * for sounds do nothing. A play request first asks manager_ whether the sound's group is loaded;
 * if not, the load is started and the request dropped, else it goes on to engine::SoundGroups. Bot
 * and attack events only record attackers and times, and Update compares those times to change the
 * music. A scene change resets the times and picks the new scene's playlist.
 */
#include "client/sound/sound_controller.h"

#include <algorithm>
#include <utility>

#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "client/resources/resource_manager.h"
#include "client/resources/scene_names.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "engine/resources/resources.h"
#include "core/events/event_handler.h"
#include "engine/audio/sound_groups.h"
#include "engine/resources/resources_async.h"
#include "engine/scene/world.h"
#include "logic/building/building_state.h"
#include "logic/crafting/work_bench_events.h"
#include "logic/progression/quest_module.h"
#include "logic/survival/consumables.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/heard_events.h"

namespace cairn {

namespace {

struct WeaponSounds {
  const char* Swing;
  const char* Hit;  // null: none
};

// The swing and hit sounds of a weapon type; none for types that make no sound.
std::optional<WeaponSounds> SoundsOfWeapon(ItemType type) {
  // Example: TwohandedAxe swings with Axe_Swing and hits with AxeHit, while WindPipe has a swing
  // but a null hit, so OnHit must test Hit as well as the optional.
  switch (type) {
    case ItemType::Swords:
    case ItemType::OnehandedSword:
    case ItemType::TwohandedSword:
      return WeaponSounds{"Sword_Swing", "SwordHit"};
    case ItemType::Axes:
    case ItemType::OnehandedAxe:
    case ItemType::TwohandedAxe:
      return WeaponSounds{"Axe_Swing", "AxeHit"};
    case ItemType::Clubs:
    case ItemType::OnehandedClub:
    case ItemType::TwohandedClub:
      return WeaponSounds{"Mace_Swing", "ClubHit"};
    case ItemType::Hands:
      return WeaponSounds{"Hands_Swing", "HandsHit"};
    case ItemType::DualSword:
    case ItemType::DualAxe:
    case ItemType::DualClub:
      return WeaponSounds{"Double_Swing", "AxeHit"};
    case ItemType::Bow:
      return WeaponSounds{"Bow_Swing", "ArrowHit"};
    case ItemType::Slingshot:
      return WeaponSounds{"Slingshot_Swing", "SlingshotHit"};
    case ItemType::WindPipe:
      return WeaponSounds{"WindPipe_Swing", nullptr};
    case ItemType::Trident:
      return WeaponSounds{"Mace_Swing", "SwordHit"};
    case ItemType::OnehandedCrossbow:
    case ItemType::TwohandedCrossbow:
    case ItemType::DualCrossbow:
      return WeaponSounds{"Crossbow_Swing", nullptr};
    default:
      return std::nullopt;
  }
}

// The template of a group: through the client's resource manager once start-up has made it
// (downloaded bundles first), else straight from the app's resources.
SoundManager::TemplateLoader MakeTemplateLoader(engine::World& world) {
  // The lambda keeps a reference to the world, so the loader must not outlive it. The route is
  // chosen at each call: groups asked for before the ResourceManager exists load directly, and
  // later ones go through it.
  return [&world](std::string group) -> async::Task<engine::GameObject*> {
    GameCore* core = GameCore::Instance(world);
    if (std::shared_ptr<ResourceManager> resources = core != nullptr ? core->GetService<ResourceManager>() : nullptr) {
      return resources->LoadAsync<engine::GameObject>(std::move(group));
    }
    // A coroutine lambda's captures live in the lambda object, which here is a temporary gone
    // before the load ends. World and name are therefore passed as parameters, which the coroutine
    // frame keeps (the world as a reference).
    return [](engine::World& at, std::string name) -> async::Task<engine::GameObject*> {
      engine::Resources& resources = at.App().Resources();
      const std::string folder(SoundManager::kGroupTemplatesFolder);
      engine::GameObject* root = co_await engine::LoadAsync<engine::GameObject>(resources, folder + "/" + name);
      if (root == nullptr) {
        root = co_await engine::LoadAsync<engine::GameObject>(
            resources, std::string(SoundManager::kGroupCreatorsFolder) + "/" + name);
      }
      co_return root;
    }(world, std::move(group));
  };
}

}  // namespace

void SoundController::OnAwake() {
  SetUpNowOrOnCoreInitialize<&SoundController::OnGameCoreInitialize>(*this, [this] { Setup(); });
}

void SoundController::OnGameCoreInitialize(const GameCoreInitializeEvent&) {
  // Setup may already have run from OnAwake; a second run would subscribe the handlers again and
  // replace the manager.
  if (!initialized_) Setup();
}

void SoundController::Setup() {
  engine::World& world = GetWorld();
  GameCore& core = *GameCore::Instance(world);
  InGameEventManager& events = core.GameEvents();
  // These four stay subscribed while the component is disabled, unlike those in
  // SubscribeGameEvents, so the record of who is fighting keeps up.
  events.SubscribeTo(BindEventHandler<&SoundController::OnBotStartAttack>(this));
  events.SubscribeTo(BindEventHandler<&SoundController::OnBotStopAttack>(this));
  events.SubscribeTo(BindEventHandler<&SoundController::OnStartAttack>(this));
  events.SubscribeTo(BindEventHandler<&SoundController::OnFinishAttack>(this));
  sceneListener_ = world.ActiveSceneChanged().Add(
      [this](const engine::SceneInfo& from, const engine::SceneInfo& to) { OnActiveSceneChanged(from, to); });
  manager_ = std::make_shared<cairn::SoundManager>(world, *core.GetDefinitions(), MakeTemplateLoader(world));
  // Set only after manager_ exists, because the play and load methods test this flag and then use
  // manager_ without a null check. It also comes before the event below, so listeners to that
  // event can ask for sounds straight away.
  initialized_ = true;
  // An OnEnable that came before Setup skipped its subscription, so it is made up for here;
  // gameEventsSubscribed_ keeps a repeat from doubling it.
  if (IsActiveAndEnabled()) SubscribeGameEvents(true);
  events.PushEvent(OnSoundControllerInitializedEvent{});
}

void SoundController::OnReleaseResource() {
  // The listener holds a bare this, so it has to be removed before the controller goes; zero means
  // none is registered.
  if (sceneListener_ != 0) GetWorld().ActiveSceneChanged().Remove(sceneListener_);
  sceneListener_ = 0;
}

void SoundController::OnEnable() {
  if (initialized_) SubscribeGameEvents(true);
}

void SoundController::OnDisable() { SubscribeGameEvents(false); }

void SoundController::SubscribeGameEvents(bool subscribe) {
  // Setup, OnEnable and OnDisable may each ask for the state already in force, which ends here. If
  // the core or its events are missing, the flag stays as it was, so a later call tries again.
  if (subscribe == gameEventsSubscribed_) return;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->HasGameEvents()) return;
  InGameEventManager& events = core->GameEvents();
  const auto each = [&](auto handler) {
    if (subscribe) {
      events.SubscribeTo(handler);
    } else {
      events.UnSubscribeTo(handler);
    }
  };
  each(BindEventHandler<&SoundController::OnApplyBuild>(this));
  each(BindEventHandler<&SoundController::OnConsumableUse>(this));
  each(BindEventHandler<&SoundController::OnLevelUp>(this));
  each(BindEventHandler<&SoundController::OnQuestCompleted>(this));
  each(BindEventHandler<&SoundController::OnQuestTaken>(this));
  each(BindEventHandler<&SoundController::OnTakeAllLoot>(this));
  each(BindEventHandler<&SoundController::OnCraftStart>(this));
  each(BindEventHandler<&SoundController::OnHit>(this));
  each(BindEventHandler<&SoundController::OnWeaponSwing>(this));
  gameEventsSubscribed_ = subscribe;
}

// ---- playing ----

bool SoundController::CheckSoundLoadedAndStartLoadIfNot(std::string_view soundName) {
  return initialized_ && manager_->CheckSoundLoadedAndStartLoadIfNot(soundName);
}

// Asking also starts the load of a missing group. The request that started it is lost, not queued,
// so the first play of a sound may be silent.
bool SoundController::CanPlay(std::string_view soundName) {
  return initialized_ && manager_->CheckSoundLoadedAndStartLoadIfNot(soundName);
}

void SoundController::PlaySound(std::string_view soundName) {
  if (!CanPlay(soundName)) return;
  engine::SoundGroups::Of(GetWorld()).PlaySound(soundName);
}

void SoundController::PlaySound3DAtVector3(std::string_view soundName, engine::Vector3 sourcePosition,
                                           float volumePercentage, std::optional<float> pitch, float delaySoundTime,
                                           std::string_view variationName) {
  if (!CanPlay(soundName)) return;
  engine::SoundGroups::Of(GetWorld())
      .PlaySound3DAtVector3(soundName, sourcePosition, volumePercentage, pitch, delaySoundTime, variationName);
}

void SoundController::PlaySound3DAtTransform(std::string_view soundName, engine::Transform& sourceTrans,
                                             float volumePercentage, std::optional<float> pitch, float delaySoundTime,
                                             std::string_view variationName) {
  if (!CanPlay(soundName)) return;
  engine::SoundGroups::Of(GetWorld())
      .PlaySound3DFollowTransform(soundName, sourceTrans, volumePercentage, pitch, delaySoundTime, variationName);
}

void SoundController::PlaySound3DAtTransformIfNotPlaying(std::string_view soundName, engine::Transform& sourceTrans,
                                                         float volumePercentage, std::optional<float> pitch,
                                                         float delaySoundTime, std::string_view variationName) {
  if (!CanPlay(soundName)) return;
  engine::SoundGroups& sounds = engine::SoundGroups::Of(GetWorld());
  if (sounds.IsSoundGroupPlayingOnTransform(soundName, sourceTrans)) return;
  sounds.PlaySound3DFollowTransform(soundName, sourceTrans, volumePercentage, pitch, delaySoundTime, variationName);
}

void SoundController::StopSoundGroupOfTransform(engine::Transform& sourceTrans, std::string_view soundName) {
  if (!CanPlay(soundName)) return;
  engine::SoundGroups::Of(GetWorld()).StopSoundGroupOnTransform(soundName, sourceTrans);
}

void SoundController::StopAllSoundsOfTransform(engine::Transform& sourceTrans) {
  if (!initialized_) return;
  engine::SoundGroups::Of(GetWorld()).StopAllSoundsOfTransform(sourceTrans);
}

void SoundController::StartLoadDynamicSoundGroupCreatorAsync(std::string group) {
  if (initialized_) manager_->StartLoadDynamicSoundGroupCreatorAsync(std::move(group));
}

async::Task<void> SoundController::LoadGroupsOnStart() {
  if (!initialized_) co_return;
  // The local copy keeps the manager alive while the coroutine is suspended, even if the
  // controller is destroyed meanwhile.
  const std::shared_ptr<cairn::SoundManager> manager = manager_;
  co_await manager->LoadGroupsOnStart();
}

async::Task<void> SoundController::LoadAmbientForScene(std::string sceneName) {
  if (!initialized_) co_return;
  const std::shared_ptr<cairn::SoundManager> manager = manager_;
  co_await manager->LoadAmbientForScene(std::move(sceneName));
}

// ---- game events ----

void SoundController::OnApplyBuild(const ApplyBuildEvent&) { PlaySound("Build"); }

void SoundController::OnConsumableUse(const ConsumableUseEvent& e) {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || core->GetDefinitions() == nullptr) return;
  const Consumables* consumable = nullptr;
  if (!core->GetDefinitions()->TryGetValue<Consumables>(e.ConsumableId, consumable)) return;
  switch (consumable->ConsumableType) {
    case ConsumableType::Food:
      PlaySound("Consumables_Food_Use");
      break;
    case ConsumableType::Drink:
      PlaySound("Consumables_Drinks_Use");
      break;
    case ConsumableType::Bandage:
      PlaySound("Consumables_Bandage");
      break;
    default:
      break;
  }
}

void SoundController::OnLevelUp(const LevelUpEvent&) { PlaySound("Level_Up_1"); }
void SoundController::OnQuestCompleted(const QuestCompletedEvent&) { PlaySound("Quest_Completed"); }
void SoundController::OnQuestTaken(const QuestTakenEvent&) { PlaySound("Quest_New"); }
void SoundController::OnTakeAllLoot(const OnTakeAllLootFromOtherStorage&) { PlaySound("Loot_pickup"); }
void SoundController::OnCraftStart(const work_bench_events::CraftStartEvent&) { PlaySound("StartCraft"); }

void SoundController::OnHit(const OnHitEvent& e) {
  const auto sounds = SoundsOfWeapon(e.ItemType);
  if (sounds && sounds->Hit != nullptr) PlaySound3DAtVector3(sounds->Hit, e.TargetPosition);
}

void SoundController::OnWeaponSwing(const OnWeaponSwingEvent& e) {
  if (const auto sounds = SoundsOfWeapon(e.ItemType)) PlaySound3DAtVector3(sounds->Swing, e.TargetPosition);
}

// ---- ambience ----

float SoundController::Now() const { return GetWorld().Time().Time(); }

void SoundController::OnActiveSceneChanged(const engine::SceneInfo&, const engine::SceneInfo& to) {
  engine::PlaylistController& player = engine::SoundGroups::Of(GetWorld()).PlaylistControllerOfScene();
  _playlistController = &player;
  _isBattleAmbient = false;
  // The fight times go back to -1, which holds Update off until the first attack in the new scene;
  // times from the old scene would otherwise still steer the music.
  _lastAttackTime = -1.0f;
  _lastStopeAttackTime = -1.0f;
  const std::optional<std::string> playlist = manager_->GetDefaultAmbient(to.Name);
  if (playlist && !playlist->empty() && PlaylistReady(*playlist)) player.ChangePlaylist(*playlist);
}

bool SoundController::PlaylistReady(const std::string& playlist) {
  // True only when the playlist can be used now. A name that belongs to no group gives false
  // without a load; callers treat false like having no playlist to change to.
  if (engine::SoundGroups::Of(GetWorld()).HasPlaylist(playlist)) return true;
  // The scene loader loads a scene's playlists before the scene starts; one that is not there
  // yet is loaded now and heard from the next change on, rather than failing the change.
  if (const std::optional<std::string> group = manager_->GetGroupByPlayListName(playlist)) {
    manager_->StartLoadDynamicSoundGroupCreatorAsync(*group);
  }
  return false;
}

void SoundController::OnBotStartAttack(const bot_ai_events::BotStartAttackEvent& e) {
  _lastAttackTime = Now();
  // try_emplace keeps one entry per bot however often it reports a start, so one stop event
  // removes it; _lastAttackTime still moves with each start.
  _aiInBattle.try_emplace(e.BotAi, _lastAttackTime);
}

void SoundController::OnBotStopAttack(const bot_ai_events::BotStopAttackEvent& e) {
  _aiInBattle.erase(e.BotAi);
  AttackersChanged();
}

void SoundController::OnStartAttack(const StartAttack& e) {
  _lastAttackTime = Now();
  if (std::find(_currentAttacks.begin(), _currentAttacks.end(), e.Attack) == _currentAttacks.end()) {
    _currentAttacks.push_back(e.Attack);
  }
}

void SoundController::OnFinishAttack(const FinishAttack& e) {
  std::erase(_currentAttacks, e.Attack);
  AttackersChanged();
}

void SoundController::AttackersChanged() {
  // The stop time moves only when nobody is left. Example: two bots start at 10 and 12, one stops
  // at 15 and the other at 20; at 15 the map is not yet empty, so _lastStopeAttackTime becomes 20.
  if (_aiInBattle.empty() && _currentAttacks.empty()) _lastStopeAttackTime = Now();
}

void SoundController::Update() {
  if (!initialized_ || _lastAttackTime <= 0) return;
  const float now = Now();
  // Example: with the last attack at 12 and the last stop at 20, battle music goes on until now
  // passes 20 + kStopBattleAmbientTime. An attack at 21 makes 20 > 21 false and so cancels the
  // wait. After the switch back, 12 >= 20 is false, which keeps the battle music from restarting.
  if (_isBattleAmbient && _lastStopeAttackTime > _lastAttackTime &&
      now > _lastStopeAttackTime + kStopBattleAmbientTime) {
    StopBattleAmbient();
  } else if (!_isBattleAmbient && _lastAttackTime >= _lastStopeAttackTime) {
    StartBattleAmbient();
  }
}

void SoundController::StartBattleAmbient() {
  // Set before the early return and the playlist check, so Update does not try again every frame
  // when there is no player or no battle playlist.
  _isBattleAmbient = true;
  engine::PlaylistController* player = _playlistController.Get();
  if (player == nullptr) return;
  const std::optional<std::string> battle =
      manager_->GetBattleAmbient(SceneNames::Of(GetWorld()).CurrentSceneName());
  if (battle && !battle->empty() && PlaylistReady(*battle)) {
    player->ChangePlaylist(*battle);
    player->StartPlaylist(*battle);
    // An earlier fade may have left the volume at 0, so it is put back at once.
    player->FadeToVolume(1.0f, 0.0f);
  } else {
    // Without a usable battle playlist the fight has no music: the scene's own is cut at once, and
    // StopBattleAmbient brings it back.
    player->FadeToVolume(0.0f, 0.0f);
  }
}

void SoundController::StopBattleAmbient() {
  _isBattleAmbient = false;
  engine::PlaylistController* player = _playlistController.Get();
  if (player == nullptr) return;
  const std::optional<std::string> playlist =
      manager_->GetDefaultAmbient(SceneNames::Of(GetWorld()).CurrentSceneName());
  if (!playlist || playlist->empty() || !PlaylistReady(*playlist)) {
    player->FadeToVolume(0.0f, kBattleFadeOutSeconds);
    return;
  }
  // The playlist changes only in the callback handed to the fade, so the battle music fades out
  // before the switch. The player may be gone by then, so it is held as a handle and tested, and
  // the name is copied because playlist is a local.
  player->FadeToVolume(0.0f, kBattleFadeOutSeconds,
                       [music = engine::Ref<engine::PlaylistController>(player), name = *playlist] {
                         engine::PlaylistController* at = music.Get();
                         if (at == nullptr) return;
                         at->ChangePlaylist(name);
                         at->StartPlaylist(name);
                         at->FadeToVolume(1.0f, 0.0f);
                       });
}

}  // namespace cairn
