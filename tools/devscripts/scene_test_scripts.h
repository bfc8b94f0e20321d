#pragma once
// Scene scripts for trying things out on a development machine; no scene of the game places
// them. SimpleLighningScript shows a beam at its fire point while the first mouse button is
// held; PlaceAnim plays "Base" on key 2, and on key 1, after a pause, "Place_1_3V" and at once
// "Place_2V".

#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

class SimpleLighningScript final : public engine::Behaviour {
 public:
  void SetBeam(engine::GameObject* beamPrefab, engine::Transform* firePoint) {
    beamPrefab_ = beamPrefab;
    firePoint_ = firePoint;
  }
  engine::GameObject* SpawnedBeam() const { return spawnedBeam_.Get(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::GameObject> beamPrefab_;
  engine::Ref<engine::Transform> firePoint_;
  engine::Ref<engine::GameObject> spawnedBeam_;
};

class PlaceAnim final : public engine::Behaviour {
 public:
  void SetPause(float seconds) { pause_ = seconds; }

 protected:
  void Start() override;
  void Update() override;

 private:
  async::Task<void> PlaceAfterPause();

  engine::Ref<engine::Animator> anim_;
  float pause_ = 0.0f;
};

}  // namespace cairn
