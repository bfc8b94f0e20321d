/*
 * Turns each frame's input into calls on the character's mover, attacker and user. Awake claims
 * the world's instance slot, and Start finds the controller, settings and camera that Update works
 * with. Update moves the camera, then handles movement and target, then the buttons. The target
 * reaches the attacker even while IsCanMove is false, whereas movement and buttons are held back.
 */
#include "client/character/input/player_input.h"

#include "client/character/components/aiming_target.h"
#include "client/character/components/main_character_controller.h"
#include "client/character/components/player_input_flags.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/input/character_object.h"
#include "engine/engine_log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {

using engine::Vector3;

namespace {

struct PlayerInputInstance {
  engine::Ref<PlayerInput> Instance;
};

}  // namespace

PlayerInput* PlayerInput::Instance(engine::World& world) {
  return world.Statics().Get<PlayerInputInstance>().Instance.Get();
}

void PlayerInput::Awake() {
  engine::Ref<PlayerInput>& instance = GetWorld().Statics().Get<PlayerInputInstance>().Instance;
  // A later input takes the slot only when it reads empty; otherwise the first one keeps it.
  if (!instance) instance = this;
}

void PlayerInput::Start() {
  _controller = GetGameObject().GetComponent<MainCharacterController>();
  _topDownMoving.SetBody(GetTransform());
  if (!_characterObject) _characterObject = GetWorld().App().Resources().Load<CharacterObject>(CharacterObject::kResourcePath);
  // Last resort after the scene's settings and the registered asset: a default object, so the
  // camera setup below can dereference the pointer.
  if (!_characterObject) _characterObject = std::make_shared<CharacterObject>();
  if (engine::Camera* camera = engine::Camera::Main(GetWorld())) {
    _topDownCamera.Init(GetTransform(), camera->GetTransform(), _characterObject->TopDownCamera);
  }
}

void PlayerInput::Update() {
  engine::World& world = GetWorld();
  const float deltaTime = world.Time().DeltaTime();
  const engine::Input& input = engine::Input::Of(world);
  PlayerInputFlags& flags = PlayerInputFlags::Of(world);
  MainCharacterController* controller = _controller.Get();

  _topDownCamera.PosChange(deltaTime);

  Vector3 moveInput;
  Vector3 targetPos;
  AimingTarget* target = nullptr;
  _topDownMoving.SetInputs(input, deltaTime, moveInput, targetPos, target);
  if (flags.IsCanMove && controller != nullptr) controller->GetMover().SetInputs(moveInput, targetPos, false);

  AimingTarget* last = _lastAimingTarget.Get();
  // The old target is deselected only when it differs, so an unchanged target is not switched off
  // and on again.
  if (last != nullptr && last != target) last->SetSelected(false);
  _lastAimingTarget = target;
  // Written from the stick even while IsCanMove holds the movement back.
  flags.IsInput = moveInput.Magnitude() > 0.1f;

  if (target != nullptr) target->SetSelected(true);
  if (controller != nullptr) {
    IDamageable* damageable = target != nullptr ? target->GetDamagable() : nullptr;
    controller->GetAttacker().SetNewTarget(target != nullptr ? target->GetTargetable() : nullptr, damageable);
    // A target without a damageable part is still passed to the attacker above but leaves the
    // mover in Safe.
    controller->GetMover().SetAggroState(damageable != nullptr ? Mover::AggroState::Aggro : Mover::AggroState::Safe);
  }

  bool isAttack = false;
  bool isUse = false;
  _attack.SetInputs(input, isAttack, isUse);
  if (flags.IsCanMove && controller != nullptr) controller->GetAttacker().SetInputs(isAttack, isUse);
  flags.IsAttack = isAttack;

  bool use = false;
  _use.SetInputs(input, use);
  if (flags.IsCanMove && controller != nullptr) controller->GetUser().SetInputs(use);
}

void PlayerInput::StopAll() {
  MainCharacterController* controller = _controller.Get();
  if (controller == nullptr) return;
  const engine::Transform& body = GetTransform();
  // Called directly, without asking IsCanMove, so the neutral inputs get through while other input
  // is blocked. The 15 equals TopDownMovingInput's default _targetDistance.
  controller->GetMover().SetInputs(Vector3::Zero(), body.Position() + body.Forward() * 15.0f, false);
  controller->GetAttacker().SetInputs(false, false);
  controller->GetUser().SetInputs(false);
}

void PlayerInput::OnDisable() {
  StopAll();
  GetWorld().Log().Log("Player input was disabled");
}

}  // namespace cairn
