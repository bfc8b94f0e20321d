#pragma once
// The mover every enemy body carries: turns the bot states' movement inputs into damped animator
// floats ("Vert", and "Hor" when the template asks for it) and turns the body towards a target
// point, a little each frame. The root motion of the animator does the walking.
//
//   mover.Init(body.GetTransform(), animator, Move{7.0f, 60.0f, speed});   // AnimSens, RotationLuft
//   mover.SetInputs(1.0f, playerPosition, 0.0f);   // from the state
//   mover.UpdateMoveSpeedAddition(agentSpeed);     // from the bot AI, every frame
//   mover.OnUpdate(deltaTime);                     // from the body, every frame
//
// Until the first SetInputs the target point is one unit in front of the body, so it keeps its
// facing. Main thread only.

#include <string>

#include "client/character/components/character_components.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class SimpleMover {
 public:
  // The animator parameters the mover writes; the template may rename them.
  struct MovingInputParams {
    std::string Hor = "Hor";
    std::string Vert = "Vert";
    std::string State = "State";
    std::string IsRot = "isRot";
    std::string Rot = "Rot";
    std::string MoveSpeed = "MoveSpeed";
    bool UseHorInput = false;
  };

  // Template values, read from Init on.
  MovingInputParams InputParams;
  float State = 0.0f;  // written to the state parameter at Init
  float MoveSpeedAnimAdditionCoeff = 0.05f;

  void Init(engine::Transform& selfTrans, engine::Animator& anim, Move moveStats);
  void SetInputs(float moveInput, engine::Vector3 targetPos, float moveInputHor);
  // The animation's speed follows the agent's speed relative to the base one.
  void UpdateMoveSpeedAddition(float currSpeed);
  engine::Vector3 GetTargetPos() const { return _targetPos; }
  const Move& MoveStats() const { return _moveStats; }
  void OnUpdate(float deltaTime);

 private:
  engine::Ref<engine::Transform> _selfTrans;
  engine::Ref<engine::Animator> _anim;
  Move _moveStats;
  float _sens = 0.0f;
  float _moveInput = 0.0f;
  engine::Vector3 _targetPos{};
  float _moveInputHor = 0.0f;
  float _speedAddition = 0.0f;
};

}  // namespace cairn
