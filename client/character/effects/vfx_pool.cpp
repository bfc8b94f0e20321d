/*
 * Plays named effects from per-name pools of copies. Generate fetches the name's entry, takes an
 * idle copy or has the factory instantiate one, and hands it its pool through Run; the copy's
 * Update then counts the time, switches the copy off and puts it back. An animation event enters
 * through renderVFX_Handler, which calls Generate on the shared pool.
 */
#include "client/character/effects/vfx_pool.h"

#include "client/core/game_core.h"
#include "client/resources/resource_manager.h"
#include "engine/math/vector.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/clip_events.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn::effects {

void VFXUnit::Awake() {
  if (!_particles.empty()) return;
  for (engine::ParticleSystem* system : GetComponentsInChildren<engine::ParticleSystem>(true)) _particles.push_back({system});
}

void VFXUnit::Run(engine::GameObject& attachedGo, Pool<VFXUnit>& pool, engine::Transform& moveBackTr) {
  for (const Particle& particle : _particles) {
    if (engine::ParticleSystem* system = particle.System.Get()) system->Play();
  }
  engine::Transform& own = GetTransform();
  own.SetLocalScale(engine::Vector3::One());
  const engine::Transform& at = attachedGo.GetTransform();
  own.SetPositionAndRotation(at.Position(), at.Rotation());
  _pool = &pool;
  _moveBackTr = &moveBackTr;
  _timer = 0.0f;
}

void VFXUnit::Update() {
  _timer += GetWorld().Time().DeltaTime();
  // An idle or never started copy has no pool, so it cannot be put back a second time.
  if (_timer < kPlaySeconds || _pool == nullptr) return;
  Pool<VFXUnit>* pool = _pool;
  _pool = nullptr;
  GetGameObject().SetActive(false);
  pool->Put(this);
  if (engine::Transform* back = _moveBackTr.Get()) GetTransform().SetParent(back, true);
}

VFXUnit* VFXPool::FindTemplate(std::string_view name) const {
  if (lookup_) return lookup_(name);
  engine::World& world = GetWorld();
  if (GameCore* core = GameCore::Instance(world)) {
    if (std::shared_ptr<ResourceManager> resources = core->GetService<ResourceManager>()) {
      // A null from here is the final answer; the app's resources are asked just when there is no
      // core or no manager.
      return resources->TryLoad<VFXUnit>(name);
    }
  }
  return world.App().Resources().Load<VFXUnit>(name);
}

VFXPool::VfxUnitData& VFXPool::GetVfx(const std::string& vfxName) {
  if (const auto found = _vfxUnitDatas.find(vfxName); found != _vfxUnitDatas.end()) return found->second;
  engine::Ref<VFXUnit> original = FindTemplate(vfxName);
  engine::Ref<engine::Transform> home = &GetTransform();
  // Holds checked references instead of plain pointers, so a template or parent that has gone
  // yields null, which Generate handles.
  auto factory = [original, home, &world = GetWorld()]() -> VFXUnit* {
    VFXUnit* unit = original.Get();
    engine::Transform* under = home.Get();
    if (unit == nullptr || under == nullptr) return nullptr;
    return &world.Instantiate(*unit, under);
  };
  VfxUnitData data{original.Get() != nullptr, Pool<VFXUnit>(std::move(factory))};
  // Running copies keep the address of their entry's Pool. A std::map leaves its elements in place
  // when others are added; a container that moves them would break those pointers. A failed lookup
  // is stored as well, with CanShowVfx false.
  return _vfxUnitDatas.emplace(vfxName, std::move(data)).first->second;
}

void VFXPool::Generate(const std::string& vfxName, engine::GameObject& attachedGo) {
  VfxUnitData& entry = GetVfx(vfxName);
  if (!entry.CanShowVfx) {
    GetWorld().Log().LogError("no vfx with name " + vfxName);
    return;
  }
  VFXUnit* unit = entry.Pool.Get();
  if (unit == nullptr) return;  // the template went with its world
  // A reused copy was switched off by Update when it went back.
  unit->GetGameObject().SetActive(true);
  unit->Run(attachedGo, entry.Pool, GetTransform());
}

void renderVFX_Handler::Awake() {
  engine::World& world = GetWorld();
  // The declaration is the world's and outlives its statics (the app's in-process reload).
  if (world.ClipMethods().IsDeclared("AnimationEffect_VFX")) return;
  world.ClipMethods().Declare("AnimationEffect_VFX", &renderVFX_Handler::AnimationEffect_VFX);
}

void renderVFX_Handler::AnimationEffect_VFX(const std::string& vfxName) {
  VFXPool::Instance(GetWorld()).Generate(vfxName, GetGameObject());
}

}  // namespace cairn::effects
