#pragma once
// Drives one NPC's animator for its data-driven AI: the walking and turning blends from its
// movement, the melee swings paced to its attack rate, the enter and exit triggers of the
// current state's action, and the sounds its clips name.
//
// Pacing: a swing shorter than one attack period (1 / attacks per second) plays at its own speed
// and the next waits out the rest of the period; a longer one is sped up to fill the period
// exactly and the next follows at once. "MoveSpeed" follows the movement's speed ratio only on
// changes of at least the rig's "MoveSpeedConverter" (0.05 for a rig without one), so the walk
// does not stutter with every small change.
//
//   NPCVisualHandler visuals(animator, timer, animEvents, &sounds, movement, attack);
//   visuals.Activate();                 // with the NPC's other components
//   visuals.SetTriggers("Throw", "");   // the action's triggers
//   visuals.Update(deltaTime);          // every frame
//
// The movement (MovementHandler, or a script in tests) and the sound player are read through
// small interfaces. A delayed exit runs on the animator's routines. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "client/ai/npc/ai_component.h"
#include "client/ai/npc/npc_movement_view.h"
#include "client/ai/npc/visual_events.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class AttackHandler;
class IAITimer;
namespace engine {
class Animator;
}

// The NPC's sound player as its visuals use it; the kinds are SoundSettingsObject::SoundType.
class INpcSoundPlayer {
 public:
  using SoundType = int32_t;
  virtual ~INpcSoundPlayer() = default;
  // True and the kind when typeName names a sound kind (case as written).
  virtual bool TryGetSoundType(const std::string& typeName, SoundType& type) const = 0;
  virtual void Play(SoundType type) = 0;
  virtual void PlayLoop(SoundType type) = 0;
  virtual void StopLoop(SoundType type) = 0;
};

// Whatever drives an animator for the NPC's actions.
class IActionHandler {
 public:
  virtual ~IActionHandler() = default;
  // None once the animator is gone.
  virtual engine::Animator* Anim() const = 0;
};

// The by-name operations on the animator of any action handler.
struct VisualsExtensions {
  static void Trigger(const IActionHandler& visuals, const std::string& trigger);
  static void SetFlag(const IActionHandler& visuals, const std::string& flag, bool value);
};

class NPCVisualHandler final : public AIComponent, public IActionHandler {
 public:
  static constexpr int ATTACK_LAYER = 1;
  // The time constant of the walking and turning blends.
  static constexpr float kDampTime = 1.0f / 7.0f;
  static constexpr float kDefaultMoveSpeedCoefficient = 0.05f;

  // soundController may be null (no sounds). Throws std::invalid_argument when eventHandler is
  // not a live scene component.
  NPCVisualHandler(engine::Animator& animator, IAITimer& timer, IVisualEventsHandler& eventHandler,
                   INpcSoundPlayer* soundController, INpcMovementView& movement, AttackHandler& attackHandler);
  // Leaves the model's events; a pending delayed exit does nothing.
  ~NPCVisualHandler() override;
  NPCVisualHandler(const NPCVisualHandler&) = delete;
  NPCVisualHandler& operator=(const NPCVisualHandler&) = delete;

  float PreviousActionTime() const { return _previousActionTime; }
  float CurrentActionTime() const { return _currentActionTime; }
  // The animator's "AttackInProcces".
  bool AttackInProcess() const;
  bool ActionEntered() const { return _actionEntered; }
  bool IsCorrectTimeAfterAttack() const { return _timeSinceLastAttack >= _attackTimeDiff; }
  float MoveSpeedCoefficient() const { return _moveSpeedAnimAdditionCoeff; }
  // The pause the pacing keeps after a swing.
  float AttackTimeDiff() const { return _attackTimeDiff; }

  engine::Animator* Anim() const override;

  void Activate() override;
  void Deactivate() override;
  void Update(float deltaTime) override;

  // Empty names are none.
  void SetTriggers(const std::string& triggerIn, const std::string& triggerOut);
  void EnterAction();
  void ExitAction();
  // Exits after time seconds of game time unless an exit came first.
  void ExitActionAfterTime(float time);
  void Trigger(const std::string& trigger);
  void SetFlag(const std::string& flag, bool value);

  void HandleSoundEffect(const std::string& effect, SoundEventType eventType);

 private:
  void UpdateMovement(float deltaTime);
  void UpdateRotation(float deltaTime);
  void UpdateAttack(float deltaTime);
  void CheckAttackTriggers(bool attackInProcess);
  void SetupAttackSpeed();

  // What the delayed exit reaches the handler through; null once the handler is gone.
  std::shared_ptr<NPCVisualHandler*> _self;
  engine::Ref<engine::Animator> _animator;
  IAITimer* _timer;
  engine::Ref<IVisualEventsHandler> _eventHandler;
  INpcSoundPlayer* _soundController;
  INpcMovementView* _movementHandler;
  AttackHandler* _attackHandler;
  float _moveSpeedAnimAdditionCoeff = kDefaultMoveSpeedCoefficient;
  float _lastMoveSpeedRatio = 0.0f;
  int32_t _enterActionTrigger = 0;
  int32_t _exitActionTrigger = 0;
  bool _actionEntered = false;
  bool _waitingToExit = false;
  // Counts the exits: a delayed exit fires only while none has come since it was scheduled.
  uint32_t _exits = 0;
  bool _attackWasInProcess = false;
  float _timeSinceLastAttack = 0.0f;
  float _attackTimeDiff = 0.0f;
  bool _needResetSpeedMultiplier = false;
  float _previousActionTime = 0.0f;
  float _currentActionTime = 0.0f;
  int _soundEventId = 0;
};

}  // namespace cairn
