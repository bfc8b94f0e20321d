/*
 * Two input-polled behaviours that look up their objects in Start and keep them in refs, which
 * each later use tests for null, so a missing prefab, fire point or animator makes the input do
 * nothing.
 */
#include "tools/devscripts/scene_test_scripts.h"

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

void SimpleLighningScript::Start() {
  engine::GameObject* prefab = beamPrefab_.Get();
  engine::Transform* firePoint = firePoint_.Get();
  if (prefab == nullptr || firePoint == nullptr) return;
  engine::GameObject& beam = GetWorld().Instantiate(*prefab, firePoint);
  // Hidden until the button goes down; Update only toggles and moves this one instance.
  beam.SetActive(false);
  spawnedBeam_ = &beam;
}

void SimpleLighningScript::Update() {
  engine::GameObject* beam = spawnedBeam_.Get();
  engine::Transform* firePoint = firePoint_.Get();
  if (beam == nullptr || firePoint == nullptr) return;
  const engine::Input& input = engine::Input::Of(GetWorld());
  if (input.GetMouseButtonDown(0)) beam->SetActive(true);
  // Runs on every held frame, so the beam follows a moving fire point.
  if (input.GetMouseButton(0)) beam->GetTransform().SetPosition(firePoint->Position());
  if (input.GetMouseButtonUp(0)) beam->SetActive(false);
}

void PlaceAnim::Start() { anim_ = GetComponent<engine::Animator>(); }

void PlaceAnim::Update() {
  const engine::Input& input = engine::Input::Of(GetWorld());
  if (input.GetKeyDown(engine::KeyCode::Alpha2)) {
    if (engine::Animator* a = anim_.Get()) a->Play("Base");
  }
  // Each press starts its own routine, so presses within one pause overlap.
  if (input.GetKeyDown(engine::KeyCode::Alpha1)) StartRoutine(PlaceAfterPause());
}

async::Task<void> PlaceAnim::PlaceAfterPause() {
  async::Task<void> pause = WaitSeconds(pause_);
  co_await pause;
  // Looked up after the wait, since the ref may have emptied meanwhile.
  if (engine::Animator* a = anim_.Get()) {
    a->Play("Place_1_3V");
    a->Play("Place_2V");
  }
}

}  // namespace cairn
