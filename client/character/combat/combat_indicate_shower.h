#pragma once
// Floating combat texts: the scene singleton that hears the game's events of damage, misses,
// heals, stamina, hunger and thirst damage and added effects, turns each into show records,
// paces them per character through show queues and hands each to a pooled TextSpawner. It also
// shakes the main camera when a bot takes a critical or slicing hit.
//
//   CombatIndicateShower& shower = CombatIndicateShower::Instance(world);  // subscribes at once
//   shower.Enqueue(record);                                                  // or through events
//
// Records for the player go to the CombatIndicateShowerTarget of the first object tagged
// "Player" (cached until the active scene changes; without one they are dropped); records for
// a bot to the target its event names. Queues: one per target in each of five containers
// (default, heal, equipment, satiety, stamina), each showing its oldest record once more than
// its delay has passed since its last show; heals queued for a target before their show add up
// into one. A scene change drops every queue with what it held.
//
// Handlers log what they cannot show (a buff id without a definition, a damage stat without an
// icon) and return: an exception would end the event bridge's delivery for every later handler.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/character/combat/combat_indication_events.h"
#include "client/character/combat/text_spawner.h"
#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"
#include "engine/tween/ease.h"
#include "logic/items/item_types.h"

namespace cairn {

class Buff;
class CombatIndicateShowerTarget;
struct CombatIndicateSpawnEntry;
struct BuffAddStackEvent;
struct PlayerDamageReceiveEvent;
struct PlayerHealEvent;
struct PlayerStaminaAddEvent;

// The look of a reason of text, plain and critical.
struct CombatIndicateSettingsSet {
  TextSpawner::Settings _defaultSettings;
  TextSpawner::Settings _critSettings;
  const TextSpawner::Settings& GetSettings(bool isCrit) const { return isCrit ? _critSettings : _defaultSettings; }
};

// Items wait in order; the oldest shows once more than the delay has passed since the last
// show. The timer runs on while the queue is empty, so the first item after a quiet spell shows
// in the next update.
template <class T>
class ShowQueue {
 public:
  ShowQueue(float showDelay, std::function<void(const T&)> showAction)
      : _showDelay(showDelay), _showAction(std::move(showAction)) {}
  virtual ~ShowQueue() = default;
  ShowQueue(const ShowQueue&) = delete;
  ShowQueue& operator=(const ShowQueue&) = delete;

  virtual void Enqueue(T item) { _queue.push_back(std::move(item)); }
  bool TryGet(T& item) {
    if (_queue.empty()) return false;
    item = std::move(_queue.front());
    _queue.pop_front();
    return true;
  }
  void ProcessUpdate(float deltaTime) {
    _lastShowTimer += deltaTime;
    if (_lastShowTimer > _showDelay && TryGet(_data)) {
      _lastShowTimer = 0.0f;
      _showAction(_data);
    }
  }
  void Clean() { _queue.clear(); }
  std::size_t Pending() const { return _queue.size(); }

 protected:
  float _showDelay;
  float _lastShowTimer = 0.0f;
  std::deque<T> _queue;
  std::function<void(const T&)> _showAction;
  T _data{};
};

class CombatIndicateShower final : public SingletonComponent<CombatIndicateShower> {
 public:
  using DataType = CombatIndicateDataType;
  using SpawnSettings = CombatIndicateSpawnEntry;
  enum class TargetType : int32_t { Player = 0, Enemy = 1 };

  struct ShowData {
    DataType Reason = DataType::PhysicalDamage;
    engine::Ref<ICombatIndicateTarget> Target;  // empty once its object is gone
    CombatIndicateShower::TargetType TargetType = CombatIndicateShower::TargetType::Player;
    float Value = 0.0f;
    bool IsCritical = false;
    std::string SourceIcon;
    bool IsDodge = false;
    const cairn::Buff* Buff = nullptr;
    cairn::EquipType EquipType = cairn::EquipType::None;
    std::string Before;
    std::string After;
    std::string CritIcon;
    std::string ArmorIcon;
  };

  struct CameraShakeParams {
    float Duration = 0.3f;
    engine::Vector3 Strength{0.3f, 0.3f, 0.0f};
    int Vibrato = 10;
    float Randomness = 90.0f;
    bool Snapping = false;
    bool FadeOut = true;
    engine::Ease Ease = engine::Ease::OutQuad;
  };

  // A queue whose pending record takes in the values of later ones.
  class SummingQueue final : public ShowQueue<ShowData> {
   public:
    using ShowQueue<ShowData>::ShowQueue;
    void Enqueue(ShowData item) override;
  };

  // One queue per target, made on its first record.
  class Container {
   public:
    using QueueCreator = std::function<std::unique_ptr<ShowQueue<ShowData>>()>;
    explicit Container(QueueCreator creator) : _queueCreator(std::move(creator)) {}
    void Enqueue(const ShowData& data);
    // Each target's queue; a target that is gone takes its queue with it.
    void ProcessUpdate(float deltaTime);
    void Clean() { _targets.clear(); }
    std::size_t Pending() const;

   private:
    struct Entry {
      ICombatIndicateTarget* Key = nullptr;
      engine::Ref<ICombatIndicateTarget> Alive;
      std::unique_ptr<ShowQueue<ShowData>> Queue;
    };
    std::vector<Entry> _targets;  // in the order of their first record
    QueueCreator _queueCreator;
  };

  CombatIndicateShower();
  CombatIndicateShower(const CombatIndicateShower& original);
  ~CombatIndicateShower() override;

  // The damage record's texts for a target: a miss, or one per damage type it carries, the
  // largest first.
  void ReceiveDamage(ICombatIndicateTarget* target, const Damage& damage, TargetType targetType);
  // Into the container of its reason.
  void Enqueue(const ShowData& data);
  // Shows one record now (a target that is gone shows nothing).
  void SpawnData(const ShowData& data);
  // The texts a record shows (first, second).
  std::pair<std::string, std::string> TextsOf(const ShowData& data);
  // Throws std::logic_error for a reason without settings.
  const CombatIndicateSettingsSet& GetSettings(DataType reason) const;
  // The player's target, or null.
  CombatIndicateShowerTarget* PlayerTarget();
  // Records waiting in every container.
  std::size_t Pending() const;
  const Lifetime& GetLifetime() const { return _lifetime; }

  // Scene values.
  CameraShakeParams _criticalDamageShakeParams;
  CameraShakeParams _criticalDamageWithSliceShakeParams;
  CombatIndicateSettingsSet _physicalDamageShowSettings, _elementalDamageShowSettings, _pierceDamageShowSettings,
      _poisonDamageShowSettings, _bleedingDamageShowSettings, _healShowSettings, _missShowSettings, _addEffectSettings,
      _equipBrokenSettings, _satietySettings, _staminaSettings;
  float _showDelay = 0.1f;
  float _showDelayEquip = 1.0f;
  float _showDelayHeal = 1.0f;
  float _showDelaySatiety = 1.0f;
  float _showDelayStamina = 1.0f;
  float _armorShowReducePercent = 0.15f;
  static inline const std::vector<std::string> _fullSatietyNotifications = {
      "full_satiety_notification_key_1", "full_satiety_notification_key_2", "full_satiety_notification_key_3"};

 protected:
  void OnAwake() override;
  void OnReleaseResource() override;
  void Update() override;

 private:
  void OnBotDamageReceive(const BotDamageReceiveEvent& e);
  void OnPlayerDamageReceive(const PlayerDamageReceiveEvent& e);
  void OnPlayerHeal(const PlayerHealEvent& e);
  void OnPlayerStaminaAdd(const PlayerStaminaAddEvent& e);
  // HungerAndThirstModule::DamageReceiveByThirstOrHunger, a nested type.
  template <class StarvationEvent>
  void OnHungerOrThirstDamage(const StarvationEvent& e);
  void OnBotTemporaryEffectAdd(const BotTemporaryEffectAddEvent& e);
  void OnBuffAddStack(const BuffAddStackEvent& e);
  // Runs a handler's body; what it throws is logged.
  void Guarded(const char* what, const std::function<void()>& body);
  void ForPlayer(DataType reason, float value);
  void AddEffect(ICombatIndicateTarget* target, TargetType targetType, const Buff& buff);
  void Clean();
  async::Task<void> ShakeCamera(bool withSlice);

  Container MakeContainer(const float& delay, bool summing);

  Container _defaultContainer, _healContainer, _equipContainer, _satietyContainer, _staminaContainer;
  engine::Ref<CombatIndicateShowerTarget> _cachedPlayerTransform;
  std::uint64_t sceneListener_ = 0;
  Lifetime _lifetime;  // last: the bus sees the shower gone before its parts
};

}  // namespace cairn
