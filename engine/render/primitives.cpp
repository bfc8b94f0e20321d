/*
 * Makes cube objects that share one mesh and one material kept in the world's statics.
 */
#include "engine/render/primitives.h"

#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"

namespace cairn::engine {

namespace {

struct Builtins {
  std::shared_ptr<const Mesh> Cube = std::make_shared<Mesh>("Cube", Bounds(Vector3::Zero(), Vector3::One()), 24);
  std::shared_ptr<Material> Default = std::make_shared<Material>("Default-Material");
};

}  // namespace

// The type is not read, since Cube is the only shape; the name in CreatePrimitive is fixed
// likewise.
std::shared_ptr<const Mesh> BuiltinMesh(World& world, PrimitiveType) { return world.Statics().Get<Builtins>().Cube; }

std::shared_ptr<Material> DefaultMaterial(World& world) { return world.Statics().Get<Builtins>().Default; }

GameObject& CreatePrimitive(World& world, PrimitiveType type) {
  GameObject& object = world.CreateObject("Cube");
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.SetMesh(BuiltinMesh(world, type));
  // Set as shared: GetMaterial() on one cube copies it and leaves the others alone.
  renderer.SetSharedMaterial(DefaultMaterial(world));
  object.AddComponent<BoxCollider>();
  return object;
}

}  // namespace cairn::engine
