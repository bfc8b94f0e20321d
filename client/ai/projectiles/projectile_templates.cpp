/*
 * Registers one build callback per row of kEntries, then one for the controller that loads those
 * same templates by path. Each callback switches its root off and passes it to the row's builder,
 * which adds the visible cube, the projectile component and, for some types, sounds or a ground
 * circle. The speeds, offsets and lifetimes set here are the values a copy starts out with.
 */
#include "client/ai/projectiles/projectile_templates.h"

#include <string>
#include <type_traits>
#include <vector>

#include "client/ai/projectiles/bomber_projectile.h"
#include "client/ai/projectiles/shot_projectiles.h"
#include "client/ai/projectiles/projectile_controller.h"
#include "client/ai/projectiles/run_projectiles.h"
#include "client/character/components/cast_indicators.h"
#include "client/sound/object_sound_controller.h"
#include "client/sound/object_sound_settings.h"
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

// Registration and the controller's lookup both go through this function, so the keys cannot drift
// apart; Arrow gives "Projectiles/Arrow".
std::string TemplatePath(ProjectileType type) { return std::string(kProjectilesFolder) + "/" + ProjectileTypeName(type); }

// What the player sees fly: a small cube of the built-in mesh.
engine::Transform& AddView(GameObject& root, float size) {
  engine::World& world = root.GetWorld();
  // A child of its own, so that a run-path projectile can move the view while the root, and a
  // ground circle beside it, stays put.
  GameObject& view = world.CreateObject("View", &root.GetTransform());
  engine::MeshRenderer& renderer = view.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(engine::BuiltinMesh(world, engine::PrimitiveType::Cube));
  renderer.SetSharedMaterial(engine::DefaultMaterial(world));
  view.GetTransform().SetLocalScale({size, size, size});
  // Returned for the run-path builders, which store it as the transform to fly; the others move
  // the whole root and ignore it.
  return view.GetTransform();
}

// A whole-round ground circle under root, a little above the ground.
CastIndicator* AddCircle(GameObject& root) {
  engine::World& world = root.GetWorld();
  const CastIndicator* circle = world.App().Resources().Load<CastIndicator>(kCircleCastIndicatorTemplate);
  // Without the circle template the projectile is still built, and TargetAreaProjectile checks for
  // a missing indicator before each use.
  if (circle == nullptr) return nullptr;
  CastIndicator& copy = world.Instantiate(*circle, &root.GetTransform());
  copy.GetTransform().SetLocalPosition({0.0f, 0.1f, 0.0f});
  // Off until a throw has set its place, radius and progress; TargetAreaProjectile turns it on as
  // the last of those steps.
  copy.GetGameObject().SetActive(false);
  return &copy;
}

void BuildBomb(GameObject& root, ProjectileType type) {
  AddView(root, 0.4f);
  BomberProjectile& bomb = root.AddComponent<BomberProjectile>();
  // Every builder writes the type itself, because one class can serve several: MagicProjectile
  // covers ShamanMagic and PoisonProjectile, and the class default could name only one of them.
  bomb._projectileType = type;
  bomb._projectileSpeed = 10.0f;
  bomb._flyOffset = {0.0f, 3.0f, 0.0f};
  bomb._castIndicator = AddCircle(root);
  root.AddComponent<BombProjectileSoundController>().SetSoundSettings(ProjectileSoundSettings());
}

template <class Shot>
void BuildShot(GameObject& root, ProjectileType type, float speed) {
  AddView(root, 0.25f);
  Shot& shot = root.AddComponent<Shot>();
  shot._projectileType = type;
  shot._projectileSpeed = speed;
  shot._flyOffset = {0.0f, 1.2f, 0.0f};
  // Bounds a shot that hits nothing: at speed 12 the magic shot covers about 60 units before its
  // time is up, the web shot at 9 about 45.
  shot.lifeTime = 5.0f;
  // Decided at compile time from the shot class, so the web shot gets no sound component here.
  if constexpr (std::is_same_v<Shot, MagicProjectile>) {
    root.AddComponent<MagicProjectileSoundController>().SetSoundSettings(ProjectileSoundSettings());
  }
}

// Sets no speed, unlike BuildShot, because a run-path flight gets its speed with each request.
void BuildArrow(GameObject& root, ProjectileType type) {
  FixedHeightProjectile& shot = root.AddComponent<FixedHeightProjectile>();
  shot._projectileType = type;
  shot._projectileTransform = &AddView(root, 0.15f);
  shot._flyOffset = {0.0f, 1.2f, 0.0f};
  auto& sounds = root.AddComponent<ProjectileSoundController>();
  sounds.SetSoundSettings(ProjectileSoundSettings());
  sounds._startSound = SoundSettingsObject::SoundType::WeaponSwing;
  sounds._hitSound = SoundSettingsObject::SoundType::HeavystrikeHit;
}

void BuildThrow(GameObject& root, ProjectileType type, bool remains) {
  TargetAreaProjectile& thrown = root.AddComponent<TargetAreaProjectile>();
  thrown._projectileType = type;
  thrown._projectileTransform = &AddView(root, 0.3f);
  thrown._castIndicator = AddCircle(root);
  // The height of the arc at its middle: halfway through the flight the view is lifted by the full
  // 4 units, at both ends by nothing.
  thrown._flyOffset = {0.0f, 4.0f, 0.0f};
  thrown._useEffectType = remains;
  // Set for both kinds of throw but read only when _useEffectType is on, so a plain throw lands
  // without the effect.
  thrown._effectType = EffectsController::EffectType::Remains;
}

using Builder = void (*)(GameObject& root, ProjectileType type);

struct TemplateEntry {
  ProjectileType Type;
  Builder Build;
};

// These wrappers fix the speed or the effect choice, so that every builder has the one signature a
// plain function pointer in the table can hold.
void BuildMagic(GameObject& root, ProjectileType type) { BuildShot<MagicProjectile>(root, type, 12.0f); }
void BuildWeb(GameObject& root, ProjectileType type) { BuildShot<SpecialProjectile>(root, type, 9.0f); }
void BuildRemains(GameObject& root, ProjectileType type) { BuildThrow(root, type, true); }
void BuildPlainThrow(GameObject& root, ProjectileType type) { BuildThrow(root, type, false); }

// Drives both the registration and the controller's list. A type left out gets no template, and
// requests for it end as a logged error. Rows may share a builder, as Arrow and NewArrow do; their
// templates then differ only in type and path.
constexpr TemplateEntry kEntries[] = {
    {ProjectileType::ShamanMagic, BuildMagic},
    {ProjectileType::BomberBomb, BuildBomb},
    {ProjectileType::PoisonProjectile, BuildMagic},
    {ProjectileType::SpecialProjectile, BuildWeb},
    {ProjectileType::PlayerProjectile, BuildPlainThrow},
    {ProjectileType::Arrow, BuildArrow},
    {ProjectileType::Remains, BuildRemains},
    {ProjectileType::NewArrow, BuildArrow},
};

}  // namespace

void InstallProjectileContent(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  for (const TemplateEntry& entry : kEntries) {
    resources.AddTemplate(TemplatePath(entry.Type), [entry](GameObject& root) {
      // Inactive: a copy is free until it is started.
      root.SetActive(false);
      entry.Build(root, entry.Type);
    });
  }
  resources.AddTemplate(kProjectileControllerTemplate, [](GameObject& root) {
    engine::Resources& from = root.GetWorld().App().Resources();
    ProjectileController& controller = root.AddComponent<ProjectileController>();
    for (const TemplateEntry& entry : kEntries) {
      // Runs when the controller's template is built; the loop above has registered every path by
      // then, so that order must be kept.
      controller._projectiles.push_back({entry.Type, from.Load<GameObject>(TemplatePath(entry.Type))});
    }
  });
}

}  // namespace cairn
