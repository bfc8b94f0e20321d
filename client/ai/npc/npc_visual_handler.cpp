/*
 * Turns movement and attack state into animator parameters on each Update and pairs enter triggers
 * with exits. The attack step reads the animator's own in-process flag back, so a swing begins and
 * ends when the rig reports it. One-shot swings start in CheckAttackTriggers, looped ones in
 * UpdateAttack once the pause set by SetupAttackSpeed is over. Sound events and delayed exits
 * reach the handler through the shared _self handle, which the destructor nulls.
 */
#include "client/ai/npc/npc_visual_handler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "client/ai/npc/ai_timer.h"
#include "client/ai/npc/attack_handler.h"
#include "client/character/animation/animator_hashes.h"
#include "client/character/combat/character_attacker.h"
#include "engine/animation/animator.h"
#include "engine/async/task.h"

namespace cairn {

namespace {

// The NPC rigs' parameters; the rest are the characters' own (AnimatorHashes).
const std::int32_t kMoveConverter = engine::Animator::StringToHash("MoveSpeedConverter");

// A blend this close to zero is set at once rather than damped.
constexpr float kSetAtOnce = 0.01f;

void SetBlend(engine::Animator& animator, std::int32_t parameter, float value, float deltaTime) {
  // Damping nears its target by degrees, so a stopped NPC would keep a trace of the walk blend for
  // some frames; 0.005 is written directly, while 0.5 is damped.
  if (std::fabs(value) < kSetAtOnce) {
    animator.SetFloat(parameter, value);
  } else {
    animator.SetFloat(parameter, value, NPCVisualHandler::kDampTime, deltaTime);
  }
}

// Runs on the animator; the handler may go before it, so it is reached through its handle.
async::Task<void> ExitAfter(engine::Behaviour& host, std::shared_ptr<NPCVisualHandler*> self, float time,
                            uint32_t exits, bool (*pending)(const NPCVisualHandler&, uint32_t)) {
  co_await host.WaitSeconds(time);
  if (*self != nullptr && pending(**self, exits)) (*self)->ExitAction();
}

}  // namespace

void VisualsExtensions::Trigger(const IActionHandler& visuals, const std::string& trigger) {
  if (engine::Animator* anim = visuals.Anim()) anim->SetTrigger(trigger);
}

void VisualsExtensions::SetFlag(const IActionHandler& visuals, const std::string& flag, bool value) {
  if (engine::Animator* anim = visuals.Anim()) anim->SetBool(flag, value);
}

NPCVisualHandler::NPCVisualHandler(engine::Animator& animator, IAITimer& timer, IVisualEventsHandler& eventHandler,
                                   INpcSoundPlayer* soundController, INpcMovementView& movement,
                                   AttackHandler& attackHandler)
    : _self(std::make_shared<NPCVisualHandler*>(this)),
      _animator(&animator),
      _timer(&timer),
      _eventHandler(&eventHandler),
      _soundController(soundController),
      _movementHandler(&movement),
      _attackHandler(&attackHandler) {
  if (!_eventHandler) throw std::invalid_argument("NPCVisualHandler: the model's event handler is not a live scene component");
  animator.SetFloat(AnimatorHashes::AttackSpeed, 1.0f);
  // A rig may leave the converter out: asked, not read with a warning.
  if (animator.HasParameter(kMoveConverter)) {
    const float converter = animator.GetFloat(kMoveConverter);
    // A converter of 0 would hold MoveSpeed at 1 for every ratio, so it counts as absent and the
    // default stays.
    if (converter != 0.0f) _moveSpeedAnimAdditionCoeff = converter;
  }
}

NPCVisualHandler::~NPCVisualHandler() {
  *_self = nullptr;
  if (IVisualEventsHandler* events = _eventHandler.Get(); events != nullptr && _soundEventId != 0) {
    events->RemoveSoundEvent(_soundEventId);
  }
}

engine::Animator* NPCVisualHandler::Anim() const { return _animator.Get(); }

bool NPCVisualHandler::AttackInProcess() const {
  const engine::Animator* anim = _animator.Get();
  return anim != nullptr && anim->GetBool(AnimatorHashes::AttackInProcess);
}

void NPCVisualHandler::Activate() {
  // A second activation would subscribe again and overwrite the first id, which could then no
  // longer be removed.
  if (IsActivated()) return;
  AIComponent::Activate();
  if (IVisualEventsHandler* events = _eventHandler.Get()) {
    _soundEventId = events->AddSoundEvent([self = _self](const std::string& effect, SoundEventType eventType) {
      if (NPCVisualHandler* h = *self) h->HandleSoundEffect(effect, eventType);
    });
  }
}

void NPCVisualHandler::Deactivate() {
  if (!IsActivated()) return;
  AIComponent::Deactivate();
  if (IVisualEventsHandler* events = _eventHandler.Get(); events != nullptr && _soundEventId != 0) {
    events->RemoveSoundEvent(_soundEventId);
  }
  // Zero means not subscribed, which keeps the destructor from removing the same id again after a
  // deactivation.
  _soundEventId = 0;
}

void NPCVisualHandler::Update(float deltaTime) {
  // The helpers below dereference the animator on the strength of this test. While inactive, the
  // attack clock stands still too.
  if (!IsActivated() || !_animator) return;
  UpdateMovement(deltaTime);
  UpdateRotation(deltaTime);
  UpdateAttack(deltaTime);
}

void NPCVisualHandler::UpdateMovement(float deltaTime) {
  engine::Animator& anim = *_animator;
  const engine::Vector3 v = _movementHandler->Velocity();
  SetBlend(anim, AnimatorHashes::Vert, std::clamp(v.z, -1.0f, 1.0f), deltaTime);
  SetBlend(anim, AnimatorHashes::Hor, std::clamp(v.x, -1.0f, 1.0f), deltaTime);
  anim.SetFloat(AnimatorHashes::State, _movementHandler->IsRunningMovement() ? 1.0f : 0.0f);
  const float ratio = _movementHandler->MovingSpeedRatio();
  // The comparison is with the ratio last written, not last frame's, so a slow drift adds up until
  // it counts. With 0.05, going from 1.0 to 1.03 is skipped; at 1.2 MoveSpeed becomes 0.2 * 0.05 +
  // 1 = 1.01.
  if (std::fabs(_lastMoveSpeedRatio - ratio) >= _moveSpeedAnimAdditionCoeff) {
    anim.SetFloat(AnimatorHashes::MoveSpeed, (ratio - 1.0f) * _moveSpeedAnimAdditionCoeff + 1.0f);
    _lastMoveSpeedRatio = ratio;
  }
}

void NPCVisualHandler::UpdateRotation(float deltaTime) {
  const float toward = _movementHandler->RotationAngle() < 0.0f ? -1.0f : 1.0f;
  _animator->SetFloat(AnimatorHashes::Rot, toward, kDampTime, deltaTime);
}

void NPCVisualHandler::CheckAttackTriggers(bool attackInProcess) {
  const bool nowInAttack = _attackHandler->NowInAttack();
  if (nowInAttack && !_attackHandler->NowInLoopAttack() && !attackInProcess) {
    EnterAction();
  } else if (!nowInAttack && attackInProcess) {
    ExitAction();
  }
}

void NPCVisualHandler::UpdateAttack(float deltaTime) {
  const bool inProcess = AttackInProcess();
  CheckAttackTriggers(inProcess);
  // The clock runs during a swing and between swings, but restarts at 0 in the frame where a swing
  // ends, so the pause is measured from that end. Since it keeps growing during a swing, a pause
  // that was over at the start stays over and the speed can still be set below.
  if (inProcess || !_attackWasInProcess) _timeSinceLastAttack += deltaTime;
  if (_attackWasInProcess && !inProcess) {
    _timeSinceLastAttack = 0.0f;
    _needResetSpeedMultiplier = true;
  }
  _attackWasInProcess = inProcess;
  if (!_attackHandler->NowInLoopAttack() || !IsCorrectTimeAfterAttack()) return;
  if (!inProcess && !_attackHandler->PrepareAttack()) {
    EnterAction();  // the next swing
    _needResetSpeedMultiplier = true;
  }
  // Done once per swing and after the flag is up, because SetupAttackSpeed reads the state playing
  // on the attack layer at that moment.
  if (inProcess && _needResetSpeedMultiplier) {
    SetupAttackSpeed();
    _needResetSpeedMultiplier = false;
  }
}

// The player's and the bots' attackers pace their swings the same way.
void NPCVisualHandler::SetupAttackSpeed() {
  const engine::AnimatorStateInfo state = _animator->GetCurrentAnimatorStateInfo(ATTACK_LAYER);
  // Multiplying by the current multiplier takes an earlier speed-up back out: a length of 0.5 s at
  // multiplier 2 gives 1 s.
  const float initial = state.Length * state.SpeedMultiplier;
  const AttackPace pace = PaceOf(1.0f / _attackHandler->GetSimpleAttackDuration(), initial);
  _attackTimeDiff = pace.RateTime;
  // A pace without a speed means the swing's own, so 1 is written to undo an earlier speed-up.
  _animator->SetFloat(AnimatorHashes::AttackSpeed, pace.AnimatorSpeed.value_or(1.0f));
}

void NPCVisualHandler::SetTriggers(const std::string& triggerIn, const std::string& triggerOut) {
  _enterActionTrigger = triggerIn.empty() ? 0 : engine::Animator::StringToHash(triggerIn);
  _exitActionTrigger = triggerOut.empty() ? 0 : engine::Animator::StringToHash(triggerOut);
}

void NPCVisualHandler::EnterAction() {
  if (_enterActionTrigger == 0) return;
  if (engine::Animator* anim = _animator.Get()) anim->SetTrigger(_enterActionTrigger);
  _actionEntered = true;
  // Entries at 12 s and 15 s leave previous and current at 12 and 12 after the first, then 12 and
  // 15.
  _previousActionTime = _currentActionTime;
  _currentActionTime = _timer->CurrentTime();
  // The first action counts as its own predecessor.
  if (_previousActionTime == 0.0f) _previousActionTime = _currentActionTime;
}

void NPCVisualHandler::ExitAction() {
  // The exit trigger is set at most once per entry; one set with no action to end could linger and
  // end the next.
  if (_exitActionTrigger != 0 && _actionEntered) {
    if (engine::Animator* anim = _animator.Get()) anim->SetTrigger(_exitActionTrigger);
    _actionEntered = false;
  }
  _waitingToExit = false;
  // Counted even when no trigger was set, so that delayed exits still waiting become stale.
  ++_exits;
}

void NPCVisualHandler::ExitActionAfterTime(float time) {
  _waitingToExit = true;
  engine::Animator* host = _animator.Get();
  if (host == nullptr) return;
  // An exit of this action, or a later one, in between makes this one stale: it would end the
  // action entered after it.
  host->StartRoutine(ExitAfter(*host, _self, time, _exits, [](const NPCVisualHandler& h, uint32_t exits) {
    // With two exits scheduled at count 4, after 1 s and 3 s, the first raises the count to 5 and
    // the second, still holding 4, does nothing.
    return h._waitingToExit && h._exits == exits;
  }));
}

void NPCVisualHandler::Trigger(const std::string& trigger) { VisualsExtensions::Trigger(*this, trigger); }

void NPCVisualHandler::SetFlag(const std::string& flag, bool value) { VisualsExtensions::SetFlag(*this, flag, value); }

void NPCVisualHandler::HandleSoundEffect(const std::string& effect, SoundEventType eventType) {
  INpcSoundPlayer::SoundType type{};
  // An effect name that is no sound kind is skipped, as is every effect when there is no sound
  // player.
  if (_soundController == nullptr || !_soundController->TryGetSoundType(effect, type)) return;
  switch (eventType) {
    case SoundEventType::Play:
      _soundController->Play(type);
      break;
    case SoundEventType::PlayLoop:
      _soundController->PlayLoop(type);
      break;
    case SoundEventType::StopLoop:
      _soundController->StopLoop(type);
      break;
  }
}

}  // namespace cairn
