#pragma once
// Recording stand-ins around an NPC's attack: a damage receiver and a buff holder that keep what
// they were given, the body as the AI reads it, the AI clock, a ground area indicator, and a
// listener of the events the attack pushes (throws, battle entry and exit).

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/ai/npc/ai_timer.h"
#include "client/ai/npc/area_indicator.h"
#include "client/ai/projectiles/projectile_events.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/pet_controller.h"
#include "client/character/effects/temporary_effects.h"
#include "client/events/sound_events.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "tests/support/client/bot_body_doubles.h"
#include "logic/survival/armor_info.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/damage_calculator.h"

namespace cairn::testsupport {

// Adds PhysBonus to an attack's physical damage.
class RecordingEffects final : public engine::Behaviour, public ITemporaryEffectHandler {
 public:
  void AddEffect(const std::string& id) override { Added.push_back(id); }
  void RemoveEffect(const std::string&) override {}
  int32_t GetEffectContainerID() const override { return -1; }
  void GetAttackWithEffects(AttackInfo& attackInfo) override { attackInfo.PhysD += PhysBonus; }
  std::vector<ActiveBuff> GetActiveEffects() const override { return {}; }

  float PhysBonus = 0.0f;
  std::vector<std::string> Added;
};

class FakeBotBody final : public engine::Behaviour, public IBotController {
 public:
  bool IsDead() const override { return false; }
  bool IsDeadFromStart() const override { return false; }
  bool InStun() const override { return false; }
  std::optional<float> DisableDistance() const override { return std::nullopt; }
  std::optional<float> PatrolDistance() const override { return std::nullopt; }
  engine::Transform& Transform() const override { return GetTransform(); }
  const IBotStats* BotStats() const override { return nullptr; }
  float GetMoveSpeed() const override { return 1.0f; }
  float GetHealthRate() const override { return 1.0f; }
  bool IsInHearZone(engine::Vector3) const override { return true; }
  bool IsInVision(engine::Vector3) const override { return true; }
  std::string GetNameKey() const override { return NameKey; }
  // As the enemy body answers: its own name as the source.
  AttackInfo GetAttackInfo() const override {
    AttackInfo a = Attack;
    a.AttackSourceNameKey = NameKey;
    return a;
  }

  std::string NameKey = "npc_key";
  AttackInfo Attack;
};

class FakeAITimer final : public IAITimer {
 public:
  float CurrentTime() const override { return Now; }
  float Now = 0.0f;
};

class RecordingAreaIndicator final : public IAreaIndicator {
 public:
  const FullProgressCallback& OnFullProgress() const override { return onFull_; }
  void SetOnFullProgress(FullProgressCallback callback) override { onFull_ = std::move(callback); }
  const FinishCallback& OnFinish() const override { return onFinish_; }
  void SetOnFinish(FinishCallback callback) override { onFinish_ = std::move(callback); }
  ICastIndicator* Indicator() const override { return nullptr; }
  bool IsPositionInArea(engine::Vector3 position) const override {
    Tested.push_back(position);
    return InArea;
  }
  void Finish() override { ++Finishes; }
  void StartIndication() override {}

  bool InArea = false;
  int Finishes = 0;
  mutable std::vector<engine::Vector3> Tested;

 private:
  FullProgressCallback onFull_;
  FinishCallback onFinish_;
};

// Subscribed to the bridge: the throws requested of the projectile pool and the battle entries
// and exits, in order.
struct AttackEventsHeard {
  void OnRun(const RunProjectileEvent& e) {
    if (ThrowOnRun) throw std::runtime_error("the pool broke");
    Runs.push_back(e);
  }
  void OnStart(const StartAttack& e) { Battle.push_back({true, e.Attack}); }
  void OnFinish(const FinishAttack& e) { Battle.push_back({false, e.Attack}); }
  const Lifetime& GetLifetime() const { return lifetime; }

  bool ThrowOnRun = false;
  std::vector<RunProjectileEvent> Runs;
  std::vector<std::pair<bool, const AttackHandler*>> Battle;
  Lifetime lifetime;
};

}  // namespace cairn::testsupport
