/*
 * Drives two visual effects from per-frame updates. WeaponVFXSet settles its animator, parameters
 * and effect object in Start, then shows or hides that object by the animator's bools. MoveLoza is
 * a small state machine: GoForward, GoBack and PingPong set the end values, duration and state,
 * and Update advances the timer and writes the blended value to the material.
 */
#include "client/character/rendering/model_sets.h"

#include <algorithm>

#include "client/character/animation/animator_hashes.h"
#include "engine/animation/animator.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn::rendering {

// ---- WeaponVFXSet ----

WeaponVFXSet::WeaponVFXSet() : _params{AnimatorHashes::isAttack, AnimatorHashes::isSpecialAttack} {}

// Only the first Standart entry is used. Without an animator, such an entry or its object, the
// component switches itself off.
void WeaponVFXSet::Start() {
  _anim = GetComponentInParent<engine::Animator>();
  const auto standard =
      std::find_if(_vfxWeapon.begin(), _vfxWeapon.end(), [](const vfxWeapon& v) { return v.Type == vfxType::Standart; });
  engine::Animator* anim = _anim.Get();
  if (anim == nullptr || standard == _vfxWeapon.end() || !standard->vfxObject) {
    SetEnabled(false);
    return;
  }
  // Walks from the back so that erasing does not shift entries still to be checked. With two
  // parameters it visits index 1, then 0.
  for (auto i = _params.size(); i-- > 0;) {
    if (!anim->HasParameter(_params[i])) _params.erase(_params.begin() + static_cast<std::ptrdiff_t>(i));
  }
  _standartVfx = standard->vfxObject;
}

void WeaponVFXSet::Update() {
  engine::Animator* anim = _anim.Get();
  _isActive = false;
  if (anim != nullptr) {
    for (const engine::AnimatorController::Parameter& p : anim->Parameters()) {
      // GetBool is asked only about parameters of bool type.
      if (p.Type != engine::AnimatorParameterType::Bool) continue;
      if (std::find(_params.begin(), _params.end(), p.Hash) != _params.end() && anim->GetBool(p.Hash)) {
        _isActive = true;
        break;
      }
    }
  }
  if (engine::GameObject* vfx = _standartVfx.Get()) vfx->SetActive(_isActive);
}

// ---- MoveLoza ----

void MoveLoza::Start() {
  // This is the shared material, so the value Update writes also shows on other renderers that use
  // it.
  if (engine::MeshRenderer* renderer = _meshRenderer.Get()) _material = renderer->SharedMaterial();
}

void MoveLoza::GoForward() {
  _timer = 0.0f;
  _state = State::Normal;
  _currentTime = _time;
  _currentMinimumValue = _minimumValue;
  _currentMaximumValue = _maximumValue;
}

void MoveLoza::GoBack() {
  _timer = 0.0f;
  _currentTime = _time;
  _currentMinimumValue = _maximumValue;
  _currentMaximumValue = _minimumValue;
  // The blocking object returns at the start of the way back, while GoForward's run removes it
  // only at the end.
  if (engine::GameObject* blocking = _disablingObject.Get()) blocking->SetActive(true);
  _state = State::Back;
}

void MoveLoza::PingPong() {
  _timer = 0.0f;
  _state = State::PingPongForward;
  _currentMinimumValue = _minimumValue;
  _currentMaximumValue = _pingPongValue;
  // Half the time goes to the way out. The way back runs at double speed, so a _pingPongTime of 2
  // gives 1 second out and about 0.5 back.
  _currentTime = _pingPongTime * 0.5f;
}

void MoveLoza::Update() {
  const float dt = GetWorld().Time().DeltaTime();
  switch (_state) {
    case State::Disabled: return;
    case State::Normal:
      _timer += dt;
      if (_timer > _time) {
        _state = State::Disabled;
        if (engine::GameObject* blocking = _disablingObject.Get()) blocking->SetActive(false);
      }
      break;
    // This state does not end by itself; the clamp below holds the material at its final value.
    case State::Back: _timer += dt; break;
    case State::PingPongForward:
      _timer += dt;
      if (_timer > _currentTime) _state = State::PingPongBack;
      break;
    case State::PingPongBack:
      // The timer runs backwards between the same two ends. In the frame that ends it, the clamp
      // still writes the starting value.
      _timer -= 2.0f * dt;
      if (_timer < 0.0f) _state = State::Disabled;
      break;
  }
  if (!_material) return;
  // A zero duration is over at once.
  const float share = _currentTime > 0.0f ? std::min(1.0f, std::max(0.0f, _timer / _currentTime)) : 1.0f;
  const float from = static_cast<float>(_currentMinimumValue);
  const float to = static_cast<float>(_currentMaximumValue);
  // Works in both directions: a quarter of the way from 0 to 10 gives 2.5, and from 10 to 0 gives
  // 7.5.
  _material->SetFloat(_fieldName, from + (to - from) * share);
}

}  // namespace cairn::rendering
