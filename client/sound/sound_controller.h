#pragma once
// The client's sound service, one per app: plays sounds by sound name (flat, or in 3D at a point
// or following an object) through the world's SoundGroups once their group is loaded, switches
// the scene's music to its default playlist at every scene change and to its battle playlist
// while anything attacks (back 5 s after the last attacker stops, with a 2 s fade), and plays the
// fixed sounds of game events and weapon swings and hits.
//
//   SoundController& sound = SoundController::Instance(world);
//   sound.PlaySound("Build");
//
// Every request first asks whether its sound's group is loaded; when not, the load starts and
// the request is dropped, never queued. Requests before set-up are dropped too. Set-up runs once
// the game core is initialised (its definitions guide the loads). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/sound/sound_manager.h"
#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/signal.h"

namespace cairn {

namespace engine {
class PlaylistController;
class Transform;
struct SceneInfo;
}  // namespace engine

struct GameCoreInitializeEvent;
struct ApplyBuildEvent;
struct ConsumableUseEvent;
struct LevelUpEvent;
struct QuestCompletedEvent;
struct QuestTakenEvent;
struct OnTakeAllLootFromOtherStorage;
struct OnHitEvent;
struct OnWeaponSwingEvent;
struct StartAttack;
struct FinishAttack;
class IBot;
class AttackHandler;
namespace work_bench_events {
struct CraftStartEvent;
}
namespace bot_ai_events {
struct BotStartAttackEvent;
struct BotStopAttackEvent;
}  // namespace bot_ai_events

class SoundController final : public SingletonComponent<SoundController> {
 public:
  static constexpr float kStopBattleAmbientTime = 5.0f;
  static constexpr float kBattleFadeOutSeconds = 2.0f;

  SoundController() = default;
  SoundController(const SoundController& original) : SingletonComponent<SoundController>(original) {}

  bool IsInitialized() const { return initialized_; }
  // Null before set-up.
  const std::shared_ptr<cairn::SoundManager>& SoundManager() const { return manager_; }

  void PlaySound(std::string_view soundName);
  void PlaySound3DAtVector3(std::string_view soundName, engine::Vector3 sourcePosition, float volumePercentage = 1.0f,
                            std::optional<float> pitch = {}, float delaySoundTime = 0.0f,
                            std::string_view variationName = {});
  void PlaySound3DAtTransform(std::string_view soundName, engine::Transform& sourceTrans, float volumePercentage = 1.0f,
                              std::optional<float> pitch = {}, float delaySoundTime = 0.0f,
                              std::string_view variationName = {});
  // As PlaySound3DAtTransform, unless the sound's group already plays on the object.
  void PlaySound3DAtTransformIfNotPlaying(std::string_view soundName, engine::Transform& sourceTrans,
                                          float volumePercentage = 1.0f, std::optional<float> pitch = {},
                                          float delaySoundTime = 0.0f, std::string_view variationName = {});
  void StopSoundGroupOfTransform(engine::Transform& sourceTrans, std::string_view soundName);
  void StopAllSoundsOfTransform(engine::Transform& sourceTrans);

  // False before set-up.
  bool CheckSoundLoadedAndStartLoadIfNot(std::string_view soundName);
  void StartLoadDynamicSoundGroupCreatorAsync(std::string group);
  // Finish at once before set-up.
  async::Task<void> LoadGroupsOnStart();
  async::Task<void> LoadAmbientForScene(std::string sceneName);

  // An attack has started since the current scene began.
  bool WasBattle() const { return _lastAttackTime > 0; }
  bool IsBattleAmbient() const { return _isBattleAmbient; }

  // The event handlers (public for the bus's binding).
  void OnGameCoreInitialize(const GameCoreInitializeEvent&);
  void OnBotStartAttack(const bot_ai_events::BotStartAttackEvent& e);
  void OnBotStopAttack(const bot_ai_events::BotStopAttackEvent& e);
  void OnStartAttack(const StartAttack& e);
  void OnFinishAttack(const FinishAttack& e);
  void OnApplyBuild(const ApplyBuildEvent&);
  void OnConsumableUse(const ConsumableUseEvent& e);
  void OnLevelUp(const LevelUpEvent&);
  void OnQuestCompleted(const QuestCompletedEvent&);
  void OnQuestTaken(const QuestTakenEvent&);
  void OnTakeAllLoot(const OnTakeAllLootFromOtherStorage&);
  void OnCraftStart(const work_bench_events::CraftStartEvent&);
  void OnHit(const OnHitEvent& e);
  void OnWeaponSwing(const OnWeaponSwingEvent& e);

  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnAwake() override;
  void OnReleaseResource() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Setup();
  // The nine game-event subscriptions of an active controller.
  void SubscribeGameEvents(bool subscribe);
  bool CanPlay(std::string_view soundName);
  void OnActiveSceneChanged(const engine::SceneInfo& from, const engine::SceneInfo& to);
  void AttackersChanged();
  void StartBattleAmbient();
  void StopBattleAmbient();
  // The playlist is known to the audio package; when not, its group's load starts.
  bool PlaylistReady(const std::string& playlist);
  float Now() const;

  bool initialized_ = false;
  bool gameEventsSubscribed_ = false;
  std::shared_ptr<cairn::SoundManager> manager_;
  engine::Ref<engine::PlaylistController> _playlistController;
  std::map<const IBot*, float> _aiInBattle;
  std::vector<const AttackHandler*> _currentAttacks;
  float _lastAttackTime = -1.0f;
  float _lastStopeAttackTime = -1.0f;
  bool _isBattleAmbient = false;
  engine::Signal<>::Connection sceneListener_ = 0;
  Lifetime lifetime_;  // last: the bus sees the controller gone before its parts
};

}  // namespace cairn
