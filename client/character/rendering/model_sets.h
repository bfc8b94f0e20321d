#pragma once
// Visual sets on models, and a timed material animation:
// - ResourceSet: the visual variants of a resource object's model;
// - WeaponVFXSet: shows a weapon's trail effect while the character's animator says it attacks;
// - MoveLoza: animates a material value to open a blocked passage (forward, back, or a short
//   wiggle), switching the blocking object off once the passage is open.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn::engine {
class Animator;
class GameObject;
class Material;
class MeshRenderer;
}  // namespace cairn::engine

namespace cairn::rendering {

class ResourceSet : public engine::Component {
 public:
  const std::vector<engine::Ref<engine::GameObject>>& Visuals() const { return _ResourceSet; }

  std::vector<engine::Ref<engine::GameObject>> _ResourceSet;
};

class WeaponVFXSet : public engine::Behaviour {
 public:
  enum class vfxType : int32_t { Standart = 0, Special = 1, Elemental = 2 };
  struct vfxWeapon {
    engine::Ref<engine::GameObject> vfxObject;
    vfxType Type = vfxType::Standart;
  };

  WeaponVFXSet();

  std::vector<vfxWeapon> _vfxWeapon;
  // The animator's bool parameters that show the effect; those the animator lacks are dropped
  // when it starts.
  std::vector<std::int32_t> _params;

  bool IsActive() const { return _isActive; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::GameObject> _standartVfx;
  engine::Ref<engine::Animator> _anim;
  bool _isActive = false;
};

class MoveLoza : public engine::Behaviour {
 public:
  enum class State : int32_t { Disabled = 0, Normal = 1, Back = 2, PingPongForward = 3, PingPongBack = 4 };

  void GoForward();
  void GoBack();
  void PingPong();

  State CurrentState() const { return _state; }

  engine::Ref<engine::MeshRenderer> _meshRenderer;
  std::string _fieldName;  // the material's float value it moves
  int _minimumValue = 0;
  int _maximumValue = 0;
  float _time = 0.0f;
  int _pingPongValue = 0;
  float _pingPongTime = 0.0f;
  engine::Ref<engine::GameObject> _disablingObject;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<engine::Material> _material;
  float _timer = 0.0f;
  State _state = State::Normal;
  int _currentMaximumValue = 0;  // to
  int _currentMinimumValue = 0;  // from
  float _currentTime = 0.0f;
};

}  // namespace cairn::rendering
