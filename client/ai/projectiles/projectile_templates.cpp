#include "client/ai/projectiles/projectile_templates.h"

#include <functional>
#include <string>
#include <vector>

#include "client/ai/projectiles/bomber_projectile.h"
#include "client/ai/projectiles/magic_projectile.h"
#include "client/ai/projectiles/projectile_controller.h"
#include "client/ai/projectiles/run_projectiles.h"
#include "client/character/components/cast_indicators.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

namespace {

using engine::GameObject;
using engine::Vector3;

std::string TemplatePath(ProjectileType type) { return std::string(kProjectilesFolder) + "/" + ProjectileTypeName(type); }

// What the player sees fly: a small cube of the built-in mesh.
engine::Transform& AddView(GameObject& root, float size) {
  engine::World& world = root.GetWorld();
  GameObject& view = world.CreateObject("View", &root.GetTransform());
  engine::MeshRenderer& renderer = view.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(engine::BuiltinMesh(world, engine::PrimitiveType::Cube));
  renderer.SetSharedMaterial(engine::DefaultMaterial(world));
  view.GetTransform().SetLocalScale({size, size, size});
  return view.GetTransform();
}

// A whole-round ground circle under root, a little above the ground.
CastIndicator* AddCircle(GameObject& root) {
  engine::World& world = root.GetWorld();
  const CastIndicator* circle = world.App().Resources().Load<CastIndicator>(kCircleCastIndicatorTemplate);
  if (circle == nullptr) return nullptr;
  CastIndicator& copy = world.Instantiate(*circle, &root.GetTransform());
  copy.GetTransform().SetLocalPosition({0.0f, 0.1f, 0.0f});
  copy.GetGameObject().SetActive(false);
  return &copy;
}

void BuildBomb(GameObject& root) {
  AddView(root, 0.4f);
  BomberProjectile& bomb = root.AddComponent<BomberProjectile>();
  bomb._projectileType = ProjectileType::BomberBomb;
  bomb._projectileSpeed = 10.0f;
  bomb._flyOffset = {0.0f, 3.0f, 0.0f};
  bomb._castIndicator = AddCircle(root);
}

void BuildMagic(GameObject& root, ProjectileType type) {
  AddView(root, 0.25f);
  MagicProjectile& magic = root.AddComponent<MagicProjectile>();
  magic._projectileType = type;
  magic._projectileSpeed = 12.0f;
  magic._flyOffset = {0.0f, 1.2f, 0.0f};
  magic.lifeTime = 5.0f;
}

void BuildShot(GameObject& root, ProjectileType type) {
  FixedHeightProjectile& shot = root.AddComponent<FixedHeightProjectile>();
  shot._projectileType = type;
  shot._projectileTransform = &AddView(root, 0.15f);
  shot._flyOffset = {0.0f, 1.2f, 0.0f};
}

void BuildThrow(GameObject& root, ProjectileType type, bool remains) {
  TargetAreaProjectile& thrown = root.AddComponent<TargetAreaProjectile>();
  thrown._projectileType = type;
  thrown._projectileTransform = &AddView(root, 0.3f);
  thrown._castIndicator = AddCircle(root);
  thrown._flyOffset = {0.0f, 4.0f, 0.0f};
  thrown._useEffectType = remains;
  thrown._effectType = EffectsController::EffectType::Remains;
}

struct TemplateEntry {
  ProjectileType Type;
  std::function<void(GameObject&)> Build;
};

}  // namespace

void InstallProjectileContent(engine::World& world) {
  InstallCastIndicatorTemplates(world);
  const TemplateEntry entries[] = {
      {ProjectileType::ShamanMagic, [](GameObject& root) { BuildMagic(root, ProjectileType::ShamanMagic); }},
      {ProjectileType::BomberBomb, BuildBomb},
      {ProjectileType::PoisonProjectile, [](GameObject& root) { BuildMagic(root, ProjectileType::PoisonProjectile); }},
      {ProjectileType::Arrow, [](GameObject& root) { BuildShot(root, ProjectileType::Arrow); }},
      {ProjectileType::NewArrow, [](GameObject& root) { BuildShot(root, ProjectileType::NewArrow); }},
      {ProjectileType::Remains, [](GameObject& root) { BuildThrow(root, ProjectileType::Remains, true); }},
      {ProjectileType::PlayerProjectile, [](GameObject& root) { BuildThrow(root, ProjectileType::PlayerProjectile, false); }},
  };
  engine::Resources& resources = world.App().Resources();
  for (const TemplateEntry& entry : entries) {
    const std::string path = TemplatePath(entry.Type);
    if (resources.Contains(path)) continue;
    resources.AddTemplate(path, [build = entry.Build](GameObject& root) {
      // Inactive: a copy is free until it is started.
      root.SetActive(false);
      build(root);
    });
  }
  if (resources.Contains(kProjectileControllerTemplate)) return;
  std::vector<ProjectileType> types;
  for (const TemplateEntry& entry : entries) types.push_back(entry.Type);
  resources.AddTemplate(kProjectileControllerTemplate, [types](GameObject& root) {
    engine::Resources& from = root.GetWorld().App().Resources();
    ProjectileController& controller = root.AddComponent<ProjectileController>();
    for (ProjectileType type : types) controller._projectiles.push_back({type, from.Load<GameObject>(TemplatePath(type))});
  });
}

}  // namespace cairn
