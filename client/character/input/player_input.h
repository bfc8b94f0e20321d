#pragma once
// The input of the component character: each frame it moves the top-down camera, reads the
// joystick and the action buttons, and hands movement, aim point, target and buttons to the
// character's mover, attacker and user. The target it picks is shown selected; the mover turns
// aggressive while that target can be damaged.
//
// Per world: Instance (the first player input that woke; it reads empty once that one is
// destroyed), and the flags it shares with the rest of the character (PlayerInputFlags): while
// IsCanMove is false the inputs are not passed on (the zombie form's attack clears it while it
// attacks); it writes IsInput (the movement input is longer than 0.1) and IsAttack (the attack
// button was held in the last frame) each frame.

#include <memory>

#include "client/character/input/button_inputs.h"
#include "client/character/input/camera_inputs.h"
#include "client/character/input/top_down_moving_input.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class AimingTarget;
class CharacterObject;
class MainCharacterController;

class PlayerInput final : public engine::Behaviour {
 public:
  static PlayerInput* Instance(engine::World& world);

  // The mover gets no movement and the aim point 15 ahead, the attacker and the user nothing held.
  void StopAll();

  // The character settings; the registered asset (CharacterObject::kResourcePath) when the
  // scene gives none.
  std::shared_ptr<const CharacterObject> _characterObject;
  TopDownMovingInput _topDownMoving;
  AttackInput _attack;
  UseInput _use;
  // The target picked in the last frame.
  engine::Ref<AimingTarget> _lastAimingTarget;

  const TopDownCameraInput& TopDownCamera() const { return _topDownCamera; }

 protected:
  void Awake() override;
  // Takes the character's controller on the same object, and sets the camera up on the main
  // camera (none: the camera stays as it is).
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  TopDownCameraInput _topDownCamera;
  engine::Ref<MainCharacterController> _controller;
};

}  // namespace cairn
