/*
 * Swaps parts of a character's model for loose rigid copies. Both Slice methods instantiate a
 * prototype, take a mesh and material from the copy's skinned renderer and pass them to MakeLoose,
 * which puts a hull, a still renderer and a body in the skin's place. The limb bakes its present
 * pose and is thrown; the two halves keep the unbent mesh and are set on their links. SetUp has to
 * come before Slice, which works only on the references stored there.
 */
#include "client/character/rendering/dismemberment.h"

#include <memory>
#include <utility>

#include "client/character/player_controller.h"
#include "engine/math/engine_random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {
namespace {

// A random direction, or no direction when the drawn point lies at the sphere's centre.
engine::Vector3 RandomUnit(engine::EngineRandom& random) {
  // The length is tested before normalising, so a near-zero point gives the zero vector and the
  // sums that use it merely lose their random share.
  const engine::Vector3 p = random.InsideUnitSphere();
  return p.Magnitude() > 0.00001f ? p.Normalized() : engine::Vector3::Zero();
}

// Turns a skinned copy into a still one with a convex hull of the mesh and a body of its own.
engine::Rigidbody& MakeLoose(engine::GameObject& copy, std::shared_ptr<const engine::Mesh> mesh,
                             std::shared_ptr<engine::Material> material) {
  // The skin is gone after this, so callers read the mesh and material from it before calling.
  if (auto* skin = copy.GetComponent<engine::SkinnedMeshRenderer>()) copy.GetWorld().DestroyImmediate(*skin);
  auto& hull = copy.AddComponent<engine::MeshCollider>();
  // The hull takes its share of the mesh first, because the renderer below moves the pointer away;
  // in the other order the collider would get null.
  hull.SetSharedMesh(mesh);
  auto& renderer = copy.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(std::move(mesh));
  renderer.SetSharedMaterial(std::move(material));
  return copy.AddComponent<engine::Rigidbody>();
}

}  // namespace

// ---- DismemberedPart ----

void DismemberedPart::SetUp(engine::GameObject& partPrototype, engine::Vector3 startVector, int speed,
                            const std::vector<engine::GameObject*>& toActivate) {
  // Replaces the earlier references but leaves _sliced alone, so a limb already cut stays cut.
  _partPrototype = partPrototype;
  _startVector = startVector;
  _speed = speed;
  _toActivate.assign(toActivate.begin(), toActivate.end());
}

void DismemberedPart::Slice() {
  if (_sliced) return;
  // Set before the prototype is looked up, so a call that finds no prototype uses up the one cut
  // too.
  _sliced = true;
  engine::GameObject* prototype = _partPrototype.Get();
  if (prototype == nullptr) return;
  engine::World& world = GetWorld();
  // The copy appears at this component's own position and rotation, not the prototype's.
  engine::GameObject& copy = world.Instantiate(*prototype, GetTransform().Position(), GetTransform().Rotation());
  _slicedObject = copy;

  std::shared_ptr<const engine::Mesh> baked;
  std::shared_ptr<engine::Material> material;
  // Without a skinned renderer both pointers stay null, and the copy still gets its hull, renderer
  // and body.
  if (const auto* skin = copy.GetComponent<engine::SkinnedMeshRenderer>()) {
    baked = skin->BakeMesh();
    material = skin->SharedMaterial();
  }
  engine::Rigidbody& body = MakeLoose(copy, std::move(baked), std::move(material));

  PlayerController* player = PlayerController::Instance(world);
  // Without a player the copy only tumbles.
  const engine::Vector3 forward = player != nullptr ? player->GetTransform().Forward() : engine::Vector3::Zero();
  engine::EngineRandom& random = world.Random();
  body.SetVelocity(forward * static_cast<float>(_speed));
  // The impulse adds to the velocity set above. With speed 10 and a facing of (0, 0, 1) the copy
  // starts at (0, 0, 10), and the start vector, the facing and a random direction are pushed on
  // top.
  body.AddForce(_startVector + forward + RandomUnit(random), engine::ForceMode::Impulse);
  // The random direction changes each axis by at most 1, so the spin about y lies between 59 and
  // 61.
  body.SetAngularVelocity(RandomUnit(random) + engine::Vector3(10, 60, 2));
  body.SetInterpolation(engine::RigidbodyInterpolation::Extrapolate);

  // Only the prototype's skin stops being drawn; its object stays active.
  if (auto* skin = prototype->GetComponent<engine::SkinnedMeshRenderer>()) skin->SetEnabled(false);
  for (const auto& object : _toActivate) {
    if (engine::GameObject* o = object.Get()) o->SetActive(true);
  }
}

// The copy is kept, not destroyed, and _sliced stays set, so enabling the part again neither shows
// the copy nor allows another cut.
void DismemberedPart::OnDisable() {
  if (engine::GameObject* copy = _slicedObject.Get()) copy->SetActive(false);
}

// ---- MidgedDismemberedEffect ----

void MidgedDismemberedEffect::SetUp(engine::GameObject& one, engine::GameObject& two, engine::Transform& oneLink,
                                    engine::Transform& twoLink) {
  _one = one;
  _two = two;
  _oneLink = oneLink;
  _twoLink = twoLink;
}

void MidgedDismemberedEffect::Slice() {
  const std::pair<engine::GameObject*, engine::Transform*> pieces[] = {{_one.Get(), _oneLink.Get()},
                                                                        {_two.Get(), _twoLink.Get()}};
  for (const auto& [piece, link] : pieces) {
    // A missing piece is skipped without stopping the other. A piece without a link is still
    // copied and stays where Instantiate put it.
    if (piece == nullptr) continue;
    engine::GameObject& copy = Copy(*piece);
    if (link != nullptr) {
      copy.GetTransform().SetPosition(link->Position());
      copy.GetTransform().SetRotation(link->Rotation());
    }
    _slicedObject.emplace_back(copy);
    piece->SetActive(false);
  }
}

engine::GameObject& MidgedDismemberedEffect::Copy(const engine::GameObject& prototype) {
  engine::GameObject& copy = GetWorld().Instantiate(prototype);
  std::shared_ptr<const engine::Mesh> mesh;
  std::shared_ptr<engine::Material> material;
  if (const auto* skin = copy.GetComponent<engine::SkinnedMeshRenderer>()) {
    mesh = skin->SharedMesh();  // as modelled, not bent
    material = skin->SharedMaterial();
  }
  MakeLoose(copy, std::move(mesh), std::move(material)).SetVelocity(engine::Vector3::Zero());
  return copy;
}

// Copies that no longer exist are left out, so the result can be shorter than the stored list.
std::vector<engine::GameObject*> MidgedDismemberedEffect::SlicedObjects() const {
  std::vector<engine::GameObject*> objects;
  for (const auto& object : _slicedObject) {
    if (engine::GameObject* o = object.Get()) objects.push_back(o);
  }
  return objects;
}

void MidgedDismemberedEffect::OnDisable() {
  for (const auto& object : _slicedObject) {
    if (engine::GameObject* o = object.Get()) o->SetActive(false);
  }
}

}  // namespace cairn
