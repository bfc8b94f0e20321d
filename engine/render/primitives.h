#pragma once
// The engine's built-in shapes: an object made of the shared built-in mesh, drawn with the default
// material and with a collider of the mesh's size, named after the shape. Code that needs
// something visible where an asset is missing makes one.

#include <memory>

namespace cairn::engine {

class GameObject;
class Material;
class Mesh;
class World;

enum class PrimitiveType { Cube };

// A new object at the root of the active scene: "Cube", a MeshRenderer over the built-in unit
// cube and the default material, and a BoxCollider of size 1.
GameObject& CreatePrimitive(World& world, PrimitiveType type);

// The world's built-in mesh of the shape ("Cube": 24 vertices, bounds of size 1 about the
// origin) and its default material ("Default-Material"), shared by every primitive.
std::shared_ptr<const Mesh> BuiltinMesh(World& world, PrimitiveType type);
std::shared_ptr<Material> DefaultMaterial(World& world);

}  // namespace cairn::engine
