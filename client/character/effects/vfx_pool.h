#pragma once
// The app's pool of named one-shot effects. An effect's template (a VFXUnit at the name among
// the client's resources) is looked up once, on its first request; each request then plays a
// copy at a scene object's place (placed there, not following it) for 3 seconds, after which the
// copy switches off and goes back to its name's pool. Copies are reused in the order they came
// back. A name without a template logs "no vfx with name <name>" on every request and plays
// nothing; its lookup is not repeated.
//
//   VFXPool::Instance(world).Generate("Dust", character.GetGameObject());
//
// Main thread only.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/boot/singleton_component.h"
#include "engine/render/particles.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn::engine {
class GameObject;
class Transform;
}  // namespace cairn::engine

namespace cairn::effects {

// A first-in first-out pool of items the factory makes when none is idle.
template <class T>
class Pool {
 public:
  explicit Pool(std::function<T*()> factory) : _factory(std::move(factory)) {}

  T* Get() {
    if (_objects.empty()) return _factory();
    T* item = _objects.front();
    _objects.pop_front();
    return item;
  }
  void Put(T* item) { _objects.push_back(item); }
  std::size_t IdleCount() const { return _objects.size(); }

 private:
  std::deque<T*> _objects;
  std::function<T*()> _factory;
};

class VFXUnit final : public engine::Behaviour {
 public:
  static constexpr float kPlaySeconds = 3.0f;

  struct Particle {
    engine::Ref<engine::ParticleSystem> System;
  };

  // Plays every particle system at attachedGo's place (scale one) and returns to pool under
  // moveBackTr after 3 seconds.
  void Run(engine::GameObject& attachedGo, Pool<VFXUnit>& pool, engine::Transform& moveBackTr);
  bool IsPlaying() const { return _pool != nullptr; }

  // The systems it plays; those of its object and children when none are given.
  std::vector<Particle> _particles;

 protected:
  void Awake() override;
  void Update() override;

 private:
  Pool<VFXUnit>* _pool = nullptr;
  engine::Ref<engine::Transform> _moveBackTr;
  float _timer = -3.4028235e38f;
};

class VFXPool final : public SingletonComponent<VFXPool> {
 public:
  struct VfxUnitData {
    bool CanShowVfx = false;
    effects::Pool<VFXUnit> Pool;
  };
  // Finds an effect's template by name; null when there is none.
  using TemplateLookup = std::function<VFXUnit*(std::string_view name)>;

  VFXPool() = default;
  VFXPool(const VFXPool& original) : SingletonComponent<VFXPool>(original) {}

  void Generate(const std::string& vfxName, engine::GameObject& attachedGo);
  // The name's entry, made (and its template looked up) on first use.
  VfxUnitData& GetVfx(const std::string& vfxName);

  // By default templates come through the game core's resource manager, or straight from the
  // app's resources when there is none.
  void SetTemplateLookup(TemplateLookup lookup) { lookup_ = std::move(lookup); }

 private:
  VFXUnit* FindTemplate(std::string_view name) const;

  std::map<std::string, VfxUnitData, std::less<>> _vfxUnitDatas;
  TemplateLookup lookup_;
};

// On the player's character model: its animation events ("AnimationEffect_VFX" with the name as
// the text) ask for named effects at the character. The clip method is declared when the first
// one wakes.
class renderVFX_Handler final : public engine::Behaviour {
 public:
  void AnimationEffect_VFX(const std::string& vfxName);

 protected:
  void Awake() override;
};

}  // namespace cairn::effects
