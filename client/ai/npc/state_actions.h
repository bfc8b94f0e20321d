#pragma once
// The small steps the NPC states are written from: each state's enter, execute and exit are
// sequences of these calls on the NPC's AI components, with the capability of the state's config
// that the step reads.
//
//   StateActionsExtensions::CheckBattle(components, *Data);        // an unsafe state fights
//   StateActionsExtensions::HandleDisabling(components, *Data);    // far from the player: off
//
// "The NPC" is the NPC tracker's transform, "the player" the player tracker's. Random choices
// roll the NPC's world's random. Every navigation query searches within
// MaxNavMeshSamplingDistance, except the jump landing's, which searches within the distance to
// the player. Stateless; main thread only.

#include <cstdint>
#include <memory>

#include "engine/math/vector.h"

namespace cairn {

class IAreaConfig;
class IAreaProcessor;
class IAttackConfig;
class IBaseStateConfig;
class ICastAreaConfig;
class IComplexState;
class IDisablingConfig;
class IFreeMovingConfig;
class IMobEffectsData;
class IObstacleCheckingConfig;
class IPlaneAreaConfig;
class IPlayerTrackerConfig;
class IProjectileLaunchingConfig;
class ITargetOffsetConfig;
class ITimeLimitedConfig;
class ITriggeredConfig;
class JumpAreaAttackStateConfig;
class StateControllerComponents;

struct StateActionsExtensions {
  static constexpr int MaxNavMeshSamplingDistance = 20;
  // A first sample nearer than this (squared) to the wanted point is taken.
  static constexpr float kAcceptedSampleSqrDistance = 7.0f;

  // Animator triggers.
  static void TriggerIn(StateControllerComponents& components, const ITriggeredConfig& config);
  static void TriggerOut(StateControllerComponents& components, const ITriggeredConfig& config);
  // Stored on the visuals for their EnterAction and ExitAction.
  static void SetTriggers(StateControllerComponents& components, const ITriggeredConfig& config);
  static void SetTriggerIn(StateControllerComponents& components, const ITriggeredConfig& config);
  static void ResetTriggers(StateControllerComponents& components);
  // The stored exit trigger fires Limit - FinishOffset seconds on, unless the action is exited
  // first; nothing when that is below 0.
  static void ExitActionAfterTime(StateControllerComponents& components, const ITimeLimitedConfig& config);
  // The exit trigger fires JumpFinishOffsetTime before the NPC reaches its movement target at
  // its current speed (at once when that is already past).
  static void ExitActionNearTarget(StateControllerComponents& components, const JumpAreaAttackStateConfig& config);

  // The NPC's body out of sight and out of the player's aim, and back; nothing for a body that is
  // no enemy body (a pet's).
  static void Hide(StateControllerComponents& components);
  static void Show(StateControllerComponents& components);

  // Battle, movement and tracking.
  static void CheckBattle(StateControllerComponents& components, const IBaseStateConfig& config);
  static void SetupRunningMovement(StateControllerComponents& components, const IBaseStateConfig& config);
  static void TrackPlayer(StateControllerComponents& components, const IPlayerTrackerConfig& config);
  // The NPC's components are off while the player is farther than the disable distance (the
  // body's own or the config's); a distance of 0 or less never switches them.
  static void HandleDisabling(StateControllerComponents& components, const IDisablingConfig& config);
  // Stands while an attack is prepared, running or animating, or the player is in range.
  static void CheckNeedToMove(StateControllerComponents& components);
  // A reachable point about Distance away from the player becomes the movement target.
  static void StartEvade(StateControllerComponents& components, const IFreeMovingConfig& config);
  // A reachable point within the patrol distance of the spawn position becomes the target.
  static void StartPatrol(StateControllerComponents& components, const IFreeMovingConfig& config);
  // The jump landing: Offset beyond the player as seen from the NPC, on the mesh; else the
  // player's position.
  static void SetTargetPosition(StateControllerComponents& components, const ITargetOffsetConfig& config);
  static void StartCheckingObstacle(StateControllerComponents& components, const IObstacleCheckingConfig& config);

  // Attacks.
  static void HandleAttack(StateControllerComponents& components);
  // The enemy definition's melee debuff and its chance; nothing for a body without one.
  static void SetupSimpleAttackEffects(StateControllerComponents& components);
  // With IgnoreEvasion: the raw attack scaled by PhysDamageMultiplier and ignoring evasion;
  // without it nothing changes.
  static void SetAttackInfoModifiers(StateControllerComponents& components, const IAttackConfig& config);
  static void StartProjectileAttack(StateControllerComponents& components, const IProjectileLaunchingConfig& config);
  static void StartFakeProjectile(StateControllerComponents& components, const IProjectileLaunchingConfig& config);
  // A new area of the record (the config's circle or rectangle) before the NPC or at its
  // movement target: the attack handler is put into area-attack mode, then the area fills and is
  // handed to it. The caller keeps the returned area until the attack event has tested it; none
  // when the record is no cast area or no marking can be made for it.
  static std::unique_ptr<IAreaProcessor> StartAreaAttack(StateControllerComponents& components, const IAreaConfig& config);
  static std::unique_ptr<IAreaProcessor> StartAreaAttack(StateControllerComponents& components,
                                                         const IPlaneAreaConfig& config);
  static std::unique_ptr<IAreaProcessor> StartAreaAttack(StateControllerComponents& components,
                                                         const std::shared_ptr<const ICastAreaConfig>& record);
  // The state's own area: as above, and the state's action starts once the area has filled.
  static void StartAreaAttack(IComplexState& state);

  // A composed state's processors, looked up by record interface: nothing when the state has
  // none or it is not of the processor interface the step calls.
  static void EnterAction(IComplexState& state);
  static void ExitAction(IComplexState& state);
  static void ShowEffect(IComplexState& state);
  static void SetupMobEffects(IComplexState& state);
  static void SetupMoving(IComplexState& state);
  static void SetupPatrol(IComplexState& state);
  static void UpdatePatrolTarget(IComplexState& state);
  static void SetupAttackModifiers(IComplexState& state);
  static void SetupBuffs(IComplexState& state);
  static void UnsetBuffs(IComplexState& state);
  // An enter-effects record's effects started and stopped once, by a processor not kept: nothing
  // stops them later.
  static void HandleEffects(StateControllerComponents& components, const std::shared_ptr<IMobEffectsData>& effects);

  // A composed state's components.
  static void UnsetAttackModifiers(IComplexState& state);
  static bool Attacking(IComplexState& state);
  static bool PlayerInRange(IComplexState& state);

  // start + a direction between the angle bounds off initDirection, Distance long, placed on
  // the mesh; else the best of MaxTriesCount random tries around start; else start.
  static engine::Vector3 RandomizePositionInAngle(engine::Vector3 start, engine::Vector3 initDirection,
                                                  const IFreeMovingConfig& config, std::int32_t mask,
                                                  StateControllerComponents& components);
  // The first of MaxTriesCount random points within distance of start that the mesh places
  // and a complete path reaches; else start.
  static engine::Vector3 RandomizePositionInSphere(engine::Vector3 start, const IFreeMovingConfig& config,
                                                   float distance, std::int32_t mask,
                                                   StateControllerComponents& components);
  // direction turned about the vertical by a uniform angle in [from, to] degrees.
  static engine::Vector3 RandomizeDirection(engine::Vector3 direction, float from, float to,
                                            StateControllerComponents& components);
};

}  // namespace cairn
