/*
 * Registers an obstacle with its world's navigation as a slot when enabled and drops it when
 * disabled; in between, a changed shape value only marks the slot dirty, and the next
 * NavigationScene::Update does the cutting.
 */
#include "engine/navigation/nav_mesh_obstacle.h"

#include <algorithm>

#include "engine/navigation/detour_scene.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/world.h"

namespace cairn::engine {

void NavMeshObstacle::OnEnable() {
  detail::NavigationScene& scene = *Navigation::Of(GetWorld()).scene_;
  auto slot = std::make_unique<detail::ObstacleSlot>();
  slot->Owner = this;
  slot_ = slot.get();
  scene.Obstacles.push_back(std::move(slot));
}

void NavMeshObstacle::OnDisable() {
  // Navigation's destructor nulls slot_, so an obstacle disabled after it ends here.
  if (slot_ == nullptr) return;
  detail::ObstacleSlot* slot = slot_;
  slot_ = nullptr;
  Navigation* navigation = GetWorld().Statics().Find<Navigation>();
  if (navigation == nullptr) return;
  detail::NavigationScene& scene = *navigation->scene_;
  // Before the slot is erased, since its Refs name the meshes and cache obstacles to take back.
  scene.RemoveObstacle(*slot);
  std::erase_if(scene.Obstacles, [&](const auto& o) { return o.get() == slot; });
}

void NavMeshObstacle::Changed() {
  if (slot_ != nullptr) slot_->Dirty = true;
}

void NavMeshObstacle::SetShape(Kind shape) {
  shape_ = shape;
  Changed();
}

void NavMeshObstacle::SetCenter(Vector3 center) {
  center_ = center;
  Changed();
}

void NavMeshObstacle::SetSize(Vector3 size) {
  size_ = size;
  Changed();
}

void NavMeshObstacle::SetRadius(float radius) {
  radius_ = radius;
  Changed();
}

void NavMeshObstacle::SetHeight(float height) {
  height_ = height;
  Changed();
}

}  // namespace cairn::engine
