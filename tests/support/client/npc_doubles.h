/*
 * Each class implements an AI interface by answering from public fields, which a test may change
 * between frames, or by noting the calls it gets. The pieces are joined by hand: TestMobData
 * points at a group member and a patrol processor that the test owns, and the patrol contains its
 * own trajectory. Logs are plain strings in call order, so one comparison checks both which calls
 * came and their sequence. Writing a field directly leaves no log entry.
 */
#pragma once
// Stand-ins around an NPC's AI components, for their tests and benchmarks: a body whose speeds,
// overrides, senses and attack the test sets, the AI clock, and recording stand-ins of the island's mob group,
// patrol and temporary effects.

#include <optional>
#include <string>
#include <vector>

#include "client/ai/npc/ai_timer.h"
#include "client/ai/npc/mob_data_handler.h"
#include "client/character/components/pet_controller.h"
#include "client/character/effects/temporary_effects.h"
#include "engine/scene/component.h"
#include "logic/items/equipment_defs.h"
#include "logic/pets/pet_defs.h"
#include "logic/survival/buff_defs.h"

namespace cairn::testsupport {

// Body and stats are one object: BotStats returns this, so the stats live exactly as long as the
// component.
class TestNpcBody final : public engine::Behaviour, public IBotController, public IBotStats {
 public:
  // This and BaseMoveSpeed are independent. To present an NPC slowed to half, set MoveSpeed to 2
  // and leave BaseMoveSpeed at 4; GetMoveSpeed then gives 2 and MoveSpeedValue 4.
  float MoveSpeed = 4.0f;       // now, with effects
  float BaseMoveSpeed = 4.0f;   // the stats'
  float HealthRate = 1.0f;
  // Set to false, BotStats returns null, which lets a test exercise code that meets a body without
  // stats.
  bool HasStats = true;
  // Whatever the point: hears or sees it when told to.
  bool Hears = false;
  bool Sees = false;
  std::string NameKey = "test_npc";
  AttackInfo Attack;
  // Empty means that the body reports no distance of its own; a value of 0 is still an override.
  std::optional<float> DisableDistanceOverride;
  std::optional<float> PatrolDistanceOverride;

  bool IsDead() const override { return false; }
  bool IsDeadFromStart() const override { return false; }
  bool InStun() const override { return false; }
  std::optional<float> DisableDistance() const override { return DisableDistanceOverride; }
  std::optional<float> PatrolDistance() const override { return PatrolDistanceOverride; }
  engine::Transform& Transform() const override { return GetTransform(); }
  const IBotStats* BotStats() const override { return HasStats ? this : nullptr; }
  float GetMoveSpeed() const override { return MoveSpeed; }
  float GetHealthRate() const override { return HealthRate; }
  bool IsInHearZone(engine::Vector3) const override { return Hears; }
  bool IsInVision(engine::Vector3) const override { return Sees; }
  std::string GetNameKey() const override { return NameKey; }
  // As the enemy body answers: its own name as the source.
  AttackInfo GetAttackInfo() const override {
    // Works on a copy, so the Attack field keeps what the test put there. A source name set in
    // Attack never comes through, as NameKey replaces it.
    AttackInfo a = Attack;
    a.AttackSourceNameKey = NameKey;
    return a;
  }

  int32_t Level() const override { return 1; }
  float PhysDamage() const override { return 1.0f; }
  float CriticalChance() const override { return 0.0f; }
  float CriticalMultiplier() const override { return 1.0f; }
  float AttacksPerSecond() const override { return 1.0f; }
  float MoveSpeedValue() const override { return BaseMoveSpeed; }
  float RangeValue() const override { return 1.5f; }
};

// Time stands still until the test writes Now, and it may be set to any value, backwards too.
class TestAITimer final : public IAITimer {
 public:
  float Now = 0.0f;
  float CurrentTime() const override { return Now; }
};

// Need is real state as well as a preset: the setters change it, so a later NeedAggression
// reflects them. SetAggressionState(false) and ResetAggressionNeed both leave it false, and the
// log tells them apart as "calm" and "reset". Role changes are not logged.
class RecordingGroupedMob final : public IGroupedMob {
 public:
  bool Need = false;
  std::vector<std::string> Log;
  bool NeedAggression() const override { return Need; }
  void SetAggressionState(bool state) override {
    Need = state;
    Log.push_back(state ? "aggressive" : "calm");
  }
  void ResetAggressionNeed() override {
    Need = false;
    Log.push_back("reset");
  }
  MobGroupRole Role() const override { return role_; }
  void SetRole(MobGroupRole role) override { role_ = role; }

 private:
  MobGroupRole role_{};
};

// Ignores the position generator and returns Next on every call, so the NPC gets the same point
// again until the test changes it.
class RecordingTrajectory final : public IPatrolPointsTrajectory {
 public:
  PatrolPoint Next;
  std::vector<std::string> Log;
  PatrolPoint GetNextPoint(const IPositionGenerator&) override {
    Log.push_back("next");
    return Next;
  }
  void CancelNext() override { Log.push_back("cancel"); }
  void Reset() override { Log.push_back("reset"); }
};

class RecordingPatrol final : public IMobPatrolProcessor {
 public:
  RecordingTrajectory Points;
  float Coefficient = 0.5f;
  // Not tied to Points: with Empty true, GetNextPoint would still answer, so a "next" in its log
  // shows that it was asked anyway.
  bool Empty = false;
  int Reached = 0;
  // Raise it to end the wait at a point.
  engine::Signal<> DelayFinished;
  IPatrolPointsTrajectory& Trajectory() override { return Points; }
  bool TrajectoryIsEmpty() const override { return Empty; }
  float MoveSpeedCoefficient() const override { return Coefficient; }
  void HandlePointReach() override { ++Reached; }
  engine::Signal<>& PointDelayFinishEvent() override { return DelayFinished; }
};

// Neither pointer is owned, so the targets must outlive their use through this handler. Null, the
// default, stands for a mob with no group or no patrol.
class TestMobData final : public IMobDataHandler {
 public:
  IGroupedMob* Group = nullptr;
  IMobPatrolProcessor* PatrolProcessor = nullptr;
  IGroupedMob* GroupedMob() const override { return Group; }
  IMobPatrolProcessor* Patrol() const override { return PatrolProcessor; }
};

// Additions and removals share one log to keep their relative order: adding "slow" and then
// removing it leaves "+slow", "-slow". Attacks pass through unchanged.
class RecordingEffectLog final : public ITemporaryEffectHandler {
 public:
  std::vector<std::string> Log;
  void AddEffect(const std::string& id) override { Log.push_back("+" + id); }
  void RemoveEffect(const std::string& id) override { Log.push_back("-" + id); }
  int32_t GetEffectContainerID() const override { return -1; }
  void GetAttackWithEffects(AttackInfo&) override {}
  std::vector<ActiveBuff> GetActiveEffects() const override { return {}; }
};

}  // namespace cairn::testsupport
