/*
 * Links an agent's public calls to the slot it registers with the navigation scene on enable and
 * gives up on disable. Settings live in the agent, while the mesh, crowd index, target and path
 * results live in the slot. Requests go on to the mesh's crowd, and path results are brought up to
 * date when read. A null slot_ means disabled and a null Mesh means off the mesh, so slot_ is
 * tested before Mesh.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/navigation/detour_scene.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::engine {

// Copies the settings only. path_ and slot_ keep their default initialisers, so a copy starts
// without a path and gets its own slot in OnEnable.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& original)
    : Behaviour(original),
      speed_(original.speed_),
      acceleration_(original.acceleration_),
      angularSpeed_(original.angularSpeed_),
      stoppingDistance_(original.stoppingDistance_),
      autoBraking_(original.autoBraking_),
      updateRotation_(original.updateRotation_),
      isStopped_(original.isStopped_),
      areaMask_(original.areaMask_),
      agentTypeId_(original.agentTypeId_) {}

void NavMeshAgent::OnEnable() {
  detail::NavigationScene& scene = *Navigation::Of(GetWorld()).scene_;
  auto slot = std::make_unique<detail::AgentSlot>();
  slot->Owner = this;
  slot->Handle = Ref<NavMeshAgent>(this);
  // Taken before the move empties the unique_ptr. The pointer stays good as the list grows, since
  // the slot itself is on the heap.
  slot_ = slot.get();
  scene.Agents.push_back(std::move(slot));
  scene.Place(*slot_, GetTransform().Position());
}

void NavMeshAgent::OnDisable() {
  if (slot_ == nullptr) return;
  detail::AgentSlot* slot = slot_;
  slot_ = nullptr;
  Navigation* navigation = GetWorld().Statics().Find<Navigation>();
  if (navigation == nullptr) return;
  detail::NavigationScene& scene = *navigation->scene_;
  // Unplace comes first, because erasing the list entry destroys the slot.
  scene.Unplace(*slot);
  std::erase_if(scene.Agents, [&](const auto& a) { return a.get() == slot; });
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (slot_ == nullptr || slot_->Mesh == nullptr) return false;
  detail::MeshInstance& mesh = *slot_->Mesh;
  const dtQueryFilter filter = mesh.FilterFor(areaMask_);
  const auto point = mesh.Nearest(target, filter);
  if (!point) return false;
  // Toward a point it cannot reach the agent heads for the reachable point nearest to it.
  const dtCrowdAgent& agent = *slot_->Agent();
  // The search starts where the crowd has the agent, not at its transform. With a first polygon of
  // 0 there is nowhere to search from, and the nearest mesh point is requested as it is.
  const detail::MeshInstance::Point start{agent.corridor.getFirstPoly(), detail::FromDt(agent.npos)};
  const detail::MeshInstance::Point end = start.Ref != 0 ? detail::ReachableEnd(mesh, filter, start, *point) : *point;
  if (!mesh.Crowd->requestMoveTarget(slot_->Index, end.Ref, detail::Dt3(end.Position))) return false;
  // Set only once the crowd accepts the request, so a false return keeps the former target. Target
  // is the mesh point asked for, not the reachable end, so Destination() can lie beyond
  // PathEndPosition().
  slot_->HasTarget = true;
  slot_->Target = point->Position;
  return true;
}

Vector3 NavMeshAgent::Destination() const {
  return slot_ != nullptr && slot_->HasTarget ? slot_->Target : GetTransform().Position();
}

bool NavMeshAgent::IsOnNavMesh() const { return slot_ != nullptr && slot_->Mesh != nullptr; }

bool NavMeshAgent::HasPath() const { return slot_ != nullptr && slot_->Mesh != nullptr && slot_->HasTarget; }

bool NavMeshAgent::PathPending() const { return slot_ != nullptr && slot_->HasTarget && slot_->Pending(); }

float NavMeshAgent::RemainingDistance() const {
  if (!HasPath()) return 0.0f;
  if (slot_->Pending()) return kInfinity;
  slot_->MakeCorners();
  return slot_->Remaining;
}

const NavMeshPath& NavMeshAgent::Path() const {
  if (slot_ != nullptr) slot_->MakeCorners();
  return path_;
}

Vector3 NavMeshAgent::PathEndPosition() const {
  if (!HasPath() || slot_->Pending()) return GetTransform().Position();
  slot_->MakeCorners();
  return slot_->PathEnd;
}

void NavMeshAgent::ResetPath() {
  if (slot_ == nullptr || slot_->Mesh == nullptr) return;
  slot_->Mesh->Crowd->resetMoveTarget(slot_->Index);
  slot_->HasTarget = false;
  slot_->Remaining = 0.0f;
  slot_->ClearCorners();
}

bool NavMeshAgent::Warp(Vector3 position) {
  if (slot_ == nullptr) return false;
  detail::MeshInstance* mesh = Navigation::Of(GetWorld()).scene_->MeshFor(agentTypeId_);
  // Tested before Place so that a failed warp leaves the agent alone. The mesh comes from the
  // type, not the slot, so an agent off the mesh can be warped onto it.
  if (mesh == nullptr || !mesh->Nearest(position, mesh->FilterFor(areaMask_))) return false;
  return Navigation::Of(GetWorld()).scene_->Place(*slot_, position);
}

Vector3 NavMeshAgent::Velocity() const {
  const dtCrowdAgent* agent = slot_ != nullptr ? slot_->Agent() : nullptr;
  return agent != nullptr ? detail::FromDt(agent->vel) : Vector3::Zero();
}

void NavMeshAgent::SetVelocity(Vector3 velocity) {
  if (dtCrowdAgent* agent = slot_ != nullptr ? slot_->EditableAgent() : nullptr) {
    agent->vel[0] = velocity.x;
    agent->vel[1] = velocity.y;
    agent->vel[2] = velocity.z;
  }
}

Vector3 NavMeshAgent::DesiredVelocity() const {
  const dtCrowdAgent* agent = slot_ != nullptr ? slot_->Agent() : nullptr;
  return agent != nullptr ? detail::FromDt(agent->dvel) : Vector3::Zero();
}

// fmax turns a negative value into 0, and NaN too, as it returns the operand that is a number.
void NavMeshAgent::SetSpeed(float speed) { speed_ = std::fmax(speed, 0.0f); }
void NavMeshAgent::SetAcceleration(float acceleration) { acceleration_ = std::fmax(acceleration, 0.0f); }
void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = std::fmax(degreesPerSecond, 0.0f); }
void NavMeshAgent::SetStoppingDistance(float distance) { stoppingDistance_ = std::fmax(distance, 0.0f); }

void NavMeshAgent::SetAgentTypeId(int id) {
  if (agentTypeId_ == id) return;
  // Set before Place, which picks the mesh by type. A disabled agent is placed later, by OnEnable.
  agentTypeId_ = id;
  if (slot_ != nullptr) Navigation::Of(GetWorld()).scene_->Place(*slot_, GetTransform().Position());
}

}  // namespace cairn::engine
