#pragma once
// The traders who stand in island scenes, used by the player like any usable object; each reads
// its trader's state through the facade, sends the visit's commands and keeps the object's
// targetability in step with that state.
//
//   QuestTraderNpc        the wandering quest trader ("quest_trader"): targetable while a quest
//                         can be taken, is taken or can be handed in; calls the player ("Call")
//                         only while one can be taken; leads the player back with the way line
//                         only while one can be handed in. Its use takes the quest, repeats the
//                         taken quest's remark or counts the hand-in talk (one Interact
//                         statistic); a failed take makes it say so and go, in the first frame
//                         it is off screen.
//   ResourcesTraderNpc    a resources trader of a trader type (an island object whose config id
//                         is the type): its use refreshes the type's trader, then opens the
//                         trader's window, or says there are no goods.
//   RevivalTraderInteraction  sells back what the player lost on death: hidden the whole visit
//                         when there is nothing to buy back; its first dialogue waits until the
//                         HUD is in front and opens the trader's window when closed; while
//                         targetable it calls the player at most once per remark cool-down.
//
// Remarks go to the trader's RemarkQueue, a child at the bubble's offset; the bubble that shows
// them and the traders' windows belong to other parts of the client and are asked for by key.
// A trader state outside the five known raises std::out_of_range. Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/character/components/character_components.h"
#include "client/world/objects/island_object.h"
#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class AimingTarget;
class PlayerWayNotifier;
struct OnProcessRevivalTraderInteraction;
struct ParameterQuestUpdatedEvent;
struct TryTakeQuestTraderQuestEvent;
namespace engine {
class Animator;
class Resources;
}  // namespace engine

// The remark pools a character was asked to say, in order; each is handed on to the speech
// bubbles' shower on the same object, when it has one.
class RemarkQueue final : public engine::Behaviour {
 public:
  // The latest pools asked for are remembered, the oldest forgotten past this many: a visit of
  // any length keeps a bounded list.
  static constexpr std::size_t kRemembered = 16;
  void Enqueue(std::string poolId);
  const std::vector<std::string>& Pools() const { return _pools; }
  // Hands the waiting pools over (oldest first) and forgets them.
  std::vector<std::string> TakeAll() { return std::exchange(_pools, {}); }

 private:
  std::vector<std::string> _pools;
};

// A character's plain figure the player can aim at and use (a talk): its body, its look and its
// aiming target, on the island objects' layer.
void BuildUsableFigure(engine::GameObject& root);

// Makes a remark queue under owner at offset, named "PhrasesShower": on a shower of the template
// "PhrasesShower" when the game has it.
RemarkQueue& NewRemarkQueue(engine::GameObject& owner, engine::Vector3 offset);

class QuestTraderNpc final : public engine::Behaviour, public User::UsableCallbacks {
 public:
  static constexpr const char* kUsableId = "quest_trader";
  static constexpr const char* kNoQuestPool = "quest_trader_no_quest_phrase_pool";
  static constexpr const char* kQuestPoolSuffix = "_trader_phrase_pool";

  QuestTraderNpc() = default;
  QuestTraderNpc(const QuestTraderNpc& original)
      : engine::Behaviour(original), _phrasesIndicatorOffset(original._phrasesIndicatorOffset) {}

  void Using(AnimatorSyncContext& anim, bool isUse, User::UseID type) override;
  void CancelUsing(AnimatorSyncContext&, User::UseID) override { RaiseEndUse(); }
  std::string GetUsableID() const override { return kUsableId; }
  float ProceedTimer() const override { return _proceedTimer; }
  void SetProceedTimer(float value) override { _proceedTimer = value; }

  // Recomputes targetability, the call and the way line from the trader's state.
  void Refresh();
  RemarkQueue* Remarks() const;
  bool NeedDestroyOnOutOfScreen() const { return _needDestroyOnOutOfScreen; }
  PlayerWayNotifier* WayNotifier() const;

  void OnTryTakeQuest(const TryTakeQuestTraderQuestEvent& e);
  const Lifetime& GetLifetime() const { return _lifetime; }
  void OnQuestUpdated(const ParameterQuestUpdatedEvent& e);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  int32_t State() const;

  engine::Vector3 _phrasesIndicatorOffset{0.0f, 1.5f, 0.0f};
  engine::Ref<AimingTarget> _aimingTarget;
  engine::Ref<RemarkQueue> _phrasesShower;
  engine::Ref<PlayerWayNotifier> _playerWayNotifier;
  engine::Ref<engine::Animator> _animator;
  bool _needDestroyOnOutOfScreen = false;
  bool _subscribed = false;
  float _proceedTimer = 0.0f;
  Lifetime _lifetime;  // last: it ends before the other members go
};

class ResourcesTraderNpc final : public engine::Behaviour, public User::UsableCallbacks, public IIslandObject {
 public:
  static constexpr const char* kNoGoodsPool = "resources_trader_no_goods_phrase_pool";

  ResourcesTraderNpc() = default;
  ResourcesTraderNpc(const ResourcesTraderNpc& original)
      : engine::Behaviour(original),
        _phrasesIndicatorOffset(original._phrasesIndicatorOffset),
        _resourcesTraderType(original._resourcesTraderType) {}

  // Only keeps the config id: the trader type.
  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override;
  engine::Vector3 Position() const override;
  bool IsAlive() const override { return true; }
  engine::GameObject& GetSceneObject() override { return GetGameObject(); }

  void Using(AnimatorSyncContext& anim, bool isUse, User::UseID type) override;
  void CancelUsing(AnimatorSyncContext&, User::UseID) override { RaiseEndUse(); }
  std::string GetUsableID() const override { return _resourcesTraderType; }
  float ProceedTimer() const override { return _proceedTimer; }
  void SetProceedTimer(float value) override { _proceedTimer = value; }
  RemarkQueue* Remarks() const { return _phrasesShower.Get(); }

 protected:
  void Awake() override;

 private:
  engine::Vector3 _phrasesIndicatorOffset{0.0f, 1.5f, 0.0f};
  engine::Ref<RemarkQueue> _phrasesShower;
  std::string _resourcesTraderType;
  float _proceedTimer = 0.0f;
};

class RevivalTraderInteraction final : public engine::Behaviour, public User::UsableCallbacks {
 public:
  RevivalTraderInteraction() = default;
  RevivalTraderInteraction(const RevivalTraderInteraction& original) : engine::Behaviour(original) {}

  void Using(AnimatorSyncContext& anim, bool isUse, User::UseID type) override;
  void CancelUsing(AnimatorSyncContext& anim, User::UseID type) override;
  std::string GetUsableID() const override;
  float ProceedTimer() const override { return _proceedTimer; }
  void SetProceedTimer(float value) override { _proceedTimer = value; }
  RemarkQueue* Remarks() const { return _phrasesShower.Get(); }
  float PhraseShowTimer() const { return _phraseShowTimer; }

  void OnProcessInteraction(const OnProcessRevivalTraderInteraction&);
  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool HudInFront() const;
  void ShowTraderWindow();

  engine::Ref<AimingTarget> _aimingTarget;
  engine::Ref<RemarkQueue> _phrasesShower;
  engine::Ref<AnimatorSyncContext> _currentAnim;
  std::string _traderId;
  std::string _firstDialogueId;
  std::string _attractivePoolId;
  float _poolCoolDown = 0.0f;
  bool _poolWaitsForHud = false;
  float _phraseShowTimer = 0.0f;
  bool _started = false;
  bool _subscribed = false;
  float _proceedTimer = 0.0f;
  Lifetime _lifetime;  // last: it ends before the other members go
};

// The animator bool by which the quest trader calls the player.
inline constexpr const char* kQuestTraderCallParam = "Call";
// The quest trader the island loader stands on a trader spot: a figure the player can aim at
// and use, its animator with "Call", its minimap marker.
void BuildQuestTraderTemplate(engine::GameObject& root);
// The revival trader: a figure the player can aim at and use, its remark spot above it.
void BuildRevivalTraderTemplate(engine::GameObject& root);
// A resources trader ("old_sailor" for the beach trader): the same, bound as an island object.
void BuildResourcesTraderTemplate(engine::GameObject& root);

inline constexpr const char* kRevivalTraderTemplate = "RevivalTrader";
inline constexpr const char* kBeachTraderTemplate = "old_sailor";
inline constexpr const char* kBeachTraderType = "beach_trader";
inline constexpr engine::Vector3 kHomeRevivalTraderAt{-6.0f, 0.0f, -6.0f};
inline constexpr engine::Vector3 kHomeBeachTraderAt{6.0f, 0.0f, -6.0f};
// The traders' templates, once per world with the game's content.
void InstallTraderTemplates(engine::Resources& resources);
// On the home island: the revival trader and the beach trader by the shore.
void PlaceHomeTraders(engine::World& world);

}  // namespace cairn
