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
struct ParameterQuestUpdatedEvent;
struct TryTakeQuestTraderQuestEvent;
namespace engine {
class Animator;
class Resources;
}  // namespace engine

// The remark pools a character was asked to say, in order; the remark bubble takes them.
class RemarkQueue final : public engine::Behaviour {
 public:
  void Enqueue(std::string poolId) { _pools.push_back(std::move(poolId)); }
  const std::vector<std::string>& Pools() const { return _pools; }
  // Hands the waiting pools over (oldest first) and forgets them.
  std::vector<std::string> TakeAll() { return std::exchange(_pools, {}); }

 private:
  std::vector<std::string> _pools;
};

// Makes a remark queue under owner at offset, named "PhrasesShower".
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

// The animator bool by which the quest trader calls the player.
inline constexpr const char* kQuestTraderCallParam = "Call";
// The quest trader the island loader stands on a trader spot: a figure the player can aim at
// and use, its animator with "Call", its minimap marker.
void BuildQuestTraderTemplate(engine::GameObject& root);

}  // namespace cairn
