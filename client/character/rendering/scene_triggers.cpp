/*
 * Reacts to the player crossing trigger volumes by moving the player, toggling objects and
 * changing the lighting. For the transfer volume, entering and leaving mirror each other for
 * objects and lighting, but leaving does not move the player back. Lighting changes go through the
 * world's renderManager and are skipped when there is none.
 */
#include "client/character/rendering/scene_triggers.h"

#include <optional>

#include "client/character/rendering/render_manager.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/locations/time_of_day_module.h"

namespace cairn::rendering {

namespace {

constexpr const char* kPlayerTag = "Player";

// References whose object no longer exists are skipped, so the list may outlive its objects.
void SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
  for (const auto& object : objects) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
  }
}

}  // namespace

void renderPlayerTransfer::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag(kPlayerTag) || !_useEnter) return;
  engine::World& world = GetWorld();
  if (engine::Transform* point = movePoint.Get()) {
    // Copied once, so the camera lands on the same spot even if the point moves along with the
    // player.
    const engine::Vector3 to = point->Position();
    if (engine::GameObject* player = world.FindWithTag(kPlayerTag)) player->GetTransform().SetPosition(to);
    if (engine::Camera* main = engine::Camera::Main(world)) main->GetTransform().SetPosition(to);
  }
  SetAllActive(_disableOnEnter, false);
  if (renderManager* lighting = renderManager::Instance(world)) lighting->LoadDefaultWithTimeOfDay(TimeOfDay::Night);
}

void renderPlayerTransfer::OnTriggerExit(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag(kPlayerTag) || !_useExit) return;
  engine::World& world = GetWorld();
  SetAllActive(_disableOnEnter, true);
  renderManager* lighting = renderManager::Instance(world);
  // Before the logic has a time of day the lighting is left as it is, though the objects above are
  // already back on.
  if (const std::optional<TimeOfDay> now = CurrentLogicTimeOfDay(world); lighting != nullptr && now) {
    lighting->LoadDefaultWithTimeOfDay(*now);
  }
}

void renderHideObjectsOnTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag(kPlayerTag)) return;
  // Hide true makes the object inactive, false makes it active. Leaving the trigger does not undo
  // this.
  if (engine::GameObject* object = Object.Get()) object->SetActive(!Hide);
}

}  // namespace cairn::rendering
