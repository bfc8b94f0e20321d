/*
 * Builds in code a minimal animated character and the controller that drives it, without any model
 * asset. Small helpers assemble the controller's clips, states and transitions, and the installer
 * registers a template that puts the controller, a short bone chain, colliders and the character
 * component on a root object. Names are what hold the parts together: states find clips, clip
 * events find declared methods and the avatar finds bones by matching strings, so a rename has to
 * be made on both sides.
 */
#include "tests/support/client/component_character.h"

#include <memory>
#include <utility>
#include <vector>

#include "client/character/components/main_character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace cairn {

namespace {

engine::AnimatorParameterDefinition Parameter(const char* name, engine::AnimatorParameterType type) {
  engine::AnimatorParameterDefinition p;
  p.Name = name;
  p.Type = type;
  return p;
}

// Without an event name the clip carries no events and the time is ignored.
engine::AnimationClip Clip(const char* name, float length, const char* event = nullptr, float at = 0.0f) {
  engine::AnimationClip clip;
  clip.Name = name;
  clip.Length = length;
  if (event != nullptr) {
    engine::AnimationClipEvent e;
    e.Time = at;
    e.Event.FunctionName = event;
    clip.Events.push_back(std::move(e));
  }
  return clip;
}

// To destination when the bool is set (or cleared), or at the end of the clip.
engine::AnimatorTransitionDefinition To(const char* destination, const char* onBool = nullptr, bool set = true) {
  engine::AnimatorTransitionDefinition t;
  t.Destination = destination;
  // With a condition no exit time is set, so the transition waits for the bool alone; without one,
  // the exit time is the only trigger.
  if (onBool != nullptr) {
    engine::AnimatorConditionDefinition c;
    c.Parameter = onBool;
    c.Mode = set ? engine::AnimatorConditionMode::If : engine::AnimatorConditionMode::IfNot;
    t.Conditions.push_back(std::move(c));
  } else {
    t.ExitTime = 1.0f;
  }
  return t;
}

engine::AnimatorStateDefinition State(const char* name, bool loop,
                                      std::vector<engine::AnimatorTransitionDefinition> transitions) {
  engine::AnimatorStateDefinition s;
  s.Name = name;
  // The state's name doubles as its clip's name, so each state needs a clip of the same name in
  // the controller's list.
  s.Clip = name;
  s.Loop = loop;
  s.Transitions = std::move(transitions);
  return s;
}

}  // namespace

engine::ControllerPtr ComponentCharacterController() {
  using Type = engine::AnimatorParameterType;
  engine::AnimatorControllerDefinition d;
  d.Name = "ComponentCharacter";
  // The parameters go beyond what the states below use: only isRot, isAttack_0 and isUse steer
  // transitions here, and the rest are just declared.
  for (const char* name : {"Vert", "Hor", "State", "Rot", "MoveSpeed", "AggroState", "AttackSpeed", "NextStep"}) {
    d.Parameters.push_back(Parameter(name, Type::Float));
  }
  for (const char* name : {"isRot", "isAttack_0", "isAttack_1", "isAttack_2", "isAttack_3", "isUse"}) {
    d.Parameters.push_back(Parameter(name, Type::Bool));
  }
  for (const char* name : {"ComboID", "UseID"}) d.Parameters.push_back(Parameter(name, Type::Int));
  d.Parameters.push_back(Parameter("isStoped", Type::Trigger));
  // Both events fall halfway through their clips: 0.4 of 0.8 for the attack and 0.5 of 1.0 for the
  // use.
  d.Clips = {Clip("Idle", 2.0f), Clip("Turn", 0.6f), Clip("Attack", 0.8f, "SendEvent", 0.4f),
             Clip("Use", 1.0f, "SendUseEvent", 0.5f)};
  engine::AnimatorLayerDefinition base;
  base.Name = "Base";
  // The mover and the attacker run in this layer's inverse-kinematics pass.
  base.IkPass = true;
  base.Machine.DefaultState = "Idle";
  // Turn lasts as long as isRot is set, while Attack and Use play once and return to Idle whatever
  // their bools say. A bool still set by then starts the same action again from Idle, so whoever
  // sets it must also clear it.
  base.Machine.States = {
      State("Idle", true, {To("Turn", "isRot"), To("Attack", "isAttack_0"), To("Use", "isUse")}),
      State("Turn", true, {To("Idle", "isRot", false)}),
      State("Attack", false, {To("Idle")}),
      State("Use", false, {To("Idle")}),
  };
  d.Layers.push_back(std::move(base));
  return engine::AnimatorController::Build(std::move(d));
}

void InstallComponentCharacterContent(engine::World& world) {
  world.App().Resources().AddTemplate(kComponentCharacterScenePath, [](engine::GameObject& root) {
    engine::World& w = root.GetWorld();
    root.SetTag("Player");
    auto& stats = root.AddComponent<PlayerStats>();
    auto& anim = root.AddComponent<engine::Animator>();
    anim.SetController(ComponentCharacterController());
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    // Half the height, which puts the capsule's bottom at the root's origin.
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    capsule.SetHeight(1.8f);
    capsule.SetRadius(0.3f);
    engine::Transform& t = root.GetTransform();
    // Positions are local to the parent and add up along the chain: the chest ends at height 1.0 +
    // 0.4 = 1.4, and the weapon point at (0.3, 1.4, 0.3) from the root.
    const auto bone = [&w](const char* name, engine::Transform& parent, engine::Vector3 at) -> engine::Transform& {
      engine::GameObject& made = w.CreateObject(name, &parent);
      made.GetTransform().SetLocalPosition(at);
      return made.GetTransform();
    };
    engine::Transform& hips = bone("Hips", t, {0.0f, 1.0f, 0.0f});
    engine::Transform& chest = bone("Chest", hips, {0.0f, 0.4f, 0.0f});
    engine::Transform& hand = bone("Hand_R", chest, {0.3f, 0.0f, 0.2f});
    engine::Transform& weapon = bone("WeaponPoint", hand, {0.0f, 0.0f, 0.1f});
    // The feet hang directly from the root rather than the hips, which is why their avatar paths
    // below have a single part.
    bone("Foot_L", t, {-0.15f, 0.0f, 0.0f});
    bone("Foot_R", t, {0.15f, 0.0f, 0.0f});
    for (engine::Transform* ragdoll : {&hips, &chest}) {
      ragdoll->GetGameObject().AddComponent<engine::Rigidbody>();
      auto& box = ragdoll->GetGameObject().AddComponent<engine::BoxCollider>();
      box.SetSize({0.3f, 0.4f, 0.2f});
    }
    auto avatar = std::make_shared<engine::Avatar>();
    // Paths start below the root and must follow the hierarchy built above, parent by parent.
    avatar->Bones = {{engine::HumanBodyBones::Hips, "Hips"},
                     {engine::HumanBodyBones::Chest, "Hips/Chest"},
                     {engine::HumanBodyBones::RightHand, "Hips/Chest/Hand_R"},
                     {engine::HumanBodyBones::LeftFoot, "Foot_L"},
                     {engine::HumanBodyBones::RightFoot, "Foot_R"}};
    anim.SetAvatar(std::move(avatar));
    auto& controller = root.AddComponent<MainCharacterController>();
    controller.SetStats(&stats);
    // The aimer gets pointers into this hierarchy, so the bones are created before the controller
    // is set up.
    controller.GetAimer().SetAimingPoints(&chest, &hand, &weapon);
  });
  // Declared on the world, outside the template. The first two names are the ones the Attack and
  // Use clips fire; no clip here fires the third.
  world.ClipMethods().Declare("SendEvent", &MainCharacterController::SendEvent);
  world.ClipMethods().Declare("SendUseEvent", &MainCharacterController::SendUseEvent);
  world.ClipMethods().Declare("SendUseEventNoTool", &MainCharacterController::SendUseEventNoTool);
}

}  // namespace cairn
