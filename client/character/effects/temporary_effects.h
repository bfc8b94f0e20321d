#pragma once
// The characters' side of the logic's buffs. Every character that can carry buffs has a handler
// (ITemporaryEffectHandler):
//   - BotTemporaryEffectHandler, on an enemy: asks the logic for the enemy's own buff container
//     on its first effect (once: an unregistered handler never gets one again), turns the
//     enemy's permanent buffs into stat bonuses and stun, and applies the enemy's period ticks
//     as damage (healing for regeneration) through the enemy's controller;
//   - PlayerTemporaryEffectsHandler, on the player (container 1): turns the player's stun and
//     knock-down buffs into the controller's states and applies the player's period ticks through
//     the logic's ProceedCrystalDamage with the buff id + "_key" as the cause: healing stops at
//     full health, and on the global map harm leaves at least 1 health (none is taken below 1),
//     so a tick there never kills and never heals.
//
// Period ticks come from the logic's buff ticking (the buffs module's Tick command for the
// player, TickBot for the enemies) as PeriodBuffTick through the event bridge; the handlers'
// entry points are OnPeriodBuffTick. A handler meets bad content (a buff with an impact type
// other than Abs and Pct, a permanent-buff type outside its table) by logging it and leaving
// that buff out: an exception would end the bridge's delivery of the other handlers' events.
//
// The enemy's controller is seen through IBuffedBot (on the same object). Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/events/event.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "logic/survival/abs_pct_modificator.h"
#include "logic/survival/stats.h"

namespace cairn {
struct ActiveBuff;
struct ArmorInfo;
struct AttackInfo;
struct BuffAddEvent;
struct BuffRemoveEvent;
class Commands;
struct Damage;
struct OnDeathRegistrationEvent;
struct PeriodBuffTick;
struct PermanentBuffsBotChangedEvent;
class PlayerController;
namespace engine {
class Transform;
}

class ITemporaryEffectHandler {
 public:
  virtual ~ITemporaryEffectHandler() = default;
  // Gives the character the buff with this id.
  virtual void AddEffect(const std::string& id) = 0;
  virtual void RemoveEffect(const std::string& id) = 0;
  // The character's buff container in the logic; -1 for none.
  virtual int32_t GetEffectContainerID() const = 0;
  // Applies the character's buff bonuses to an attack.
  virtual void GetAttackWithEffects(AttackInfo& attackInfo) = 0;
  // As the logic's buffs module reports them.
  virtual std::vector<ActiveBuff> GetActiveEffects() const = 0;
};

// Pushed by every handler as it starts (the HUD's buff icons listen), and by an enemy's handler
// when it is unregistered.
struct RegisterStatusEffectHandlerEvent {
  ITemporaryEffectHandler* Handler = nullptr;
  CAIRN_EVENT(RegisterStatusEffectHandlerEvent, "Core.Character.TemporaryEffects");
};
struct RegisterPlayerStatusEffectHandlerEvent {
  ITemporaryEffectHandler* Handler = nullptr;
  CAIRN_EVENT(RegisterPlayerStatusEffectHandlerEvent, "Core.Character.TemporaryEffects");
};
struct UnregisterStatusEffectHandlerEvent {
  ITemporaryEffectHandler* Handler = nullptr;
  CAIRN_EVENT(UnregisterStatusEffectHandlerEvent, "Core.Character.TemporaryEffects");
};

// What the enemy's handler needs of the enemy's controller on its object.
class IBuffedBot {
 public:
  virtual ~IBuffedBot() = default;
  virtual void SetStun(bool inStun) = 0;
  virtual float MaxHealth() const = 0;
  // A period tick's harm (negative: healing) as a hit of physical damage from attacker.
  virtual bool Damage(const cairn::Damage& damage, engine::Transform* attacker) = 0;
};

class BotTemporaryEffectHandler final : public engine::Behaviour, public ITemporaryEffectHandler {
 public:
  BotTemporaryEffectHandler() = default;
  BotTemporaryEffectHandler(const BotTemporaryEffectHandler& original) : engine::Behaviour(original) {}

  void AddEffect(const std::string& id) override;
  void RemoveEffect(const std::string& id) override;
  int32_t GetEffectContainerID() const override { return _containerId; }
  // PhysD, ApS and Accuracy with their bonuses, while registered.
  void GetAttackWithEffects(AttackInfo& attackInfo) override;
  // None while unregistered.
  std::vector<ActiveBuff> GetActiveEffects() const override;

  // value × (1 + Pct) + Abs of the stat's bonus.
  float GetStatValueWithEffects(Stats stat, float value) const;
  // Evasion with its bonus, PhysArm + the defence bonus, PhysicalResist + the resist bonus,
  // while registered.
  void GetArmorWithEffects(ArmorInfo& armor) const;
  bool IsRegistered() const { return _containerId >= 0; }
  // For good: later effects are not added.
  void Unregister();
  // Asks for a container the first time only.
  void TryRegister();
  AbsPctModificator Bonus(Stats stat) const;

  // The event handlers (public for the bus's binding).
  void OnPermanentBuffsChanged(const PermanentBuffsBotChangedEvent& e);
  void OnPeriodBuffTick(const PeriodBuffTick& e);

  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;

 private:
  Commands* Facade() const;
  IBuffedBot* Bot();
  void AddBonus(Stats stat, bool pct, float amount);

  int32_t _containerId = -1;
  engine::Ref<IBuffedBot> _bot;
  bool _firstTimeRegistered = false;
  std::map<Stats, AbsPctModificator> _bonuses;
  Lifetime lifetime_;  // last: the bridge forgets this handler first
};

class PlayerTemporaryEffectsHandler final : public engine::Behaviour, public ITemporaryEffectHandler {
 public:
  static constexpr int32_t kContainerId = 1;

  PlayerTemporaryEffectsHandler() = default;
  PlayerTemporaryEffectsHandler(const PlayerTemporaryEffectsHandler& original) : engine::Behaviour(original) {}

  // Commands, while the player lives.
  void AddEffect(const std::string& id) override;
  void RemoveEffect(const std::string& id) override;
  int32_t GetEffectContainerID() const override { return kContainerId; }
  // The player's attack carries its buffs already: logs an error and changes nothing.
  void GetAttackWithEffects(AttackInfo& attackInfo) override;
  std::vector<ActiveBuff> GetActiveEffects() const override;

  void UpdateInStun(bool inStun);
  void UpdateInKnockDown(bool inKnockDown);
  bool IsActive() const { return _isActive; }

  // The event handlers (public for the bus's binding).
  void OnBuffAdd(const BuffAddEvent& e);
  void OnBuffRemove(const BuffRemoveEvent& e);
  void OnDeathRegistration(const OnDeathRegistrationEvent& e);
  void OnPeriodBuffTick(const PeriodBuffTick& e);

  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Start() override;

 private:
  Commands* Facade() const;
  void OnBuffChange(int32_t buffHash, int32_t containerId, bool on);

  engine::Ref<PlayerController> _player;
  bool _isActive = false;
  Lifetime lifetime_;  // last: the bridge forgets this handler first
};

// A developer's tool: adds and removes buffs by id on the handler of its object.
class BuffsTester final : public engine::Behaviour {
 public:
  void SetEffect(const std::string& effectId);
  void RemoveEffect(const std::string& effectId);

 protected:
  void Awake() override;

 private:
  engine::Ref<ITemporaryEffectHandler> handler_;
};

}  // namespace cairn
