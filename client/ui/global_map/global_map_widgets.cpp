/*
 * Fills small map widgets and runs the pointers that show where off-screen targets lie.
 * GlobalMapPointersController receives an event with the pointer's data, makes a pointer under its
 * own transform with GlobalMapObjectPointer::Get, and passes the data to Setup. From then on
 * LateUpdate projects the target each frame, hides or places and turns the pointer, and destroys
 * it once the target is gone. Setup also gives the target to AimOnGlobalMapUnit, whose button
 * sends the camera there.
 */
#include "client/ui/global_map/global_map_widgets.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/core/core_subscriptions.h"
#include "client/core/core_reach.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/template_parts.h"
#include "client/world/global_map/camera_mover.h"
#include "client/world/global_map/global_map_content.h"
#include "client/world/global_map/global_map_travel.h"
#include "core/events/event_handler.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

void DifficultImage::Init(bool active) {
  if (engine::Image* image = GetComponent<engine::Image>()) {
    image->SetColor({1.0f, 1.0f, 1.0f, active ? 1.0f : kInactiveAlpha});
  }
}

void ResourceUIElement::Init(std::shared_ptr<const engine::Sprite> image, const std::string& text,
                             std::shared_ptr<const engine::Sprite> raritySprite) {
  if (engine::Image* item = _itemImage.Get()) item->SetSprite(std::move(image));
  // This overload sets only the counter's text; the visibility of the counter and background stays
  // as it was, unlike in the overload without text.
  if (engine::Text* counter = _counterText.Get()) counter->SetText(text);
  InitRarity(std::move(raritySprite));
}

void ResourceUIElement::Init(std::shared_ptr<const engine::Sprite> image, std::shared_ptr<const engine::Sprite> raritySprite) {
  if (engine::Image* item = _itemImage.Get()) item->SetSprite(std::move(image));
  if (engine::GameObject* background = _backGround.Get()) background->SetActive(true);
  if (engine::Text* counter = _counterText.Get()) counter->GetGameObject().SetActive(false);
  InitRarity(std::move(raritySprite));
}

void ResourceUIElement::InitRarity(std::shared_ptr<const engine::Sprite> raritySprite) {
  engine::Image* rarity = _rarityImage.Get();
  if (rarity == nullptr) return;
  if (raritySprite == nullptr) {
    rarity->GetGameObject().SetActive(false);
    return;
  }
  // Switched on again here because an earlier call without a rarity sprite may have hidden it.
  rarity->GetGameObject().SetActive(true);
  rarity->SetSprite(std::move(raritySprite));
}

void AimOnGlobalMapUnit::Awake() {
  if (engine::Button* button = _button.Get()) button->OnClick().AddListener([this] { OnClick(); });
}

void AimOnGlobalMapUnit::OnClick() {
  const engine::Transform* target = _buttonTarget.Get();
  global_map::CameraMover* camera = global_map::CameraMover::Of(GetWorld());
  if (target == nullptr || camera == nullptr) return;
  camera->SetPositionToMove(target->Position(), false);
}

void CentreRectAt(engine::RectTransform& rect, engine::Vector2 point) {
  // Its anchored position moves by the pixels it is off, at the canvas's scale.
  const engine::Rect world = rect.WorldRect();
  const engine::Rect local = rect.GetRect();
  // The scale is pixels per canvas unit. A rect 100 units wide that covers 200 pixels has scale 2,
  // so being 30 pixels off moves the anchor by 15 units. A zero width gives scale 1, which avoids
  // dividing by zero.
  const float scale = local.width > 0.0f && world.width > 0.0f ? world.width / local.width : 1.0f;
  rect.SetAnchoredPosition(rect.GetAnchoredPosition() + (point - world.Center()) * (1.0f / scale));
}

GlobalMapObjectPointer* GlobalMapObjectPointer::Get(engine::Transform& root) {
  engine::World& world = root.GetGameObject().GetWorld();
  engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(kTemplate);
  if (original == nullptr) return nullptr;
  return world.Instantiate(*original, &root, false).GetComponent<GlobalMapObjectPointer>();
}

void GlobalMapObjectPointer::Setup(global_map::GlobalMapPointerData data) {
  data_ = std::move(data);
  if (engine::Image* root = _root.Get()) root->SetColor(data_.PointerRootColor);
  if (engine::Image* icon = _icon.Get()) {
    icon->SetSprite(data_.Icon);
    icon->SetColor(data_.PointerRootColor);
    icon->GetGameObject().SetActive(data_.Icon != nullptr);
  }
  engine::GameObject* target = data_.Target.Get();
  if (AimOnGlobalMapUnit* aim = _aim.Get()) aim->Init(target != nullptr ? &target->GetTransform() : nullptr);
  // Set only after the data is stored: LateUpdate takes an empty target as a lost one and destroys
  // the pointer.
  initialized_ = true;
  SetPointerVisible(false);  // placed from the first frame on
}

bool GlobalMapObjectPointer::IsShown() const {
  const engine::Image* root = _root.Get();
  return root != nullptr && root->GetGameObject().ActiveSelf();
}

void GlobalMapObjectPointer::SetPointerVisible(bool visible) {
  if (engine::Image* root = _root.Get()) root->GetGameObject().SetActive(visible);
}

void GlobalMapObjectPointer::Remove() { GetWorld().Destroy(GetGameObject()); }

bool GlobalMapObjectPointer::IsOffScreen(engine::Vector2 p, float width, float height, engine::Vector2 bottom,
                                         engine::Vector2 top) {
  // The right and top limits start from 80 percent of the screen, the left and bottom ones from
  // its edge. At a width of 1000 with top.x 50, a target beyond x = 750 already counts as off
  // screen, while ClampedPosition lets the pointer go as far as 950.
  return p.x < bottom.x || p.x > 0.8f * width - top.x || p.y < bottom.y || p.y > 0.8f * height - top.y;
}

engine::Vector2 GlobalMapObjectPointer::ClampedPosition(engine::Vector2 p, float width, float height, engine::Vector2 bottom,
                                                        engine::Vector2 top) {
  // The lower bound is applied last, so it wins if the margins are wider than the screen.
  return {std::max(bottom.x, std::min(width - top.x, p.x)), std::max(bottom.y, std::min(height - top.y, p.y))};
}

void GlobalMapObjectPointer::LateUpdate() {
  if (!initialized_) return;
  engine::GameObject* target = data_.Target.Get();
  if (target == nullptr) {
    Remove();
    return;
  }
  engine::Image* root = _root.Get();
  engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (root == nullptr || camera == nullptr) return;
  const engine::Vector3 at = camera->WorldToScreenPoint(target->GetTransform().Position() + data_.TargetWorldOffset);
  const float width = static_cast<float>(camera->PixelWidth());
  const float height = static_cast<float>(camera->PixelHeight());
  // Behind the camera the projection mirrors: the pointer points away from the mirrored point.
  engine::Vector2 p{at.x, at.y};
  // At a width of 1000, a mirrored x of 300 becomes 700. Such a target counts as off screen
  // wherever this point falls.
  if (at.z < 0.0f) p = {width - at.x, height - at.y};
  const bool off = at.z < 0.0f || IsOffScreen(p, width, height, _bottomLineOffset, _topLineOffset);
  // An empty GetPointerEnabled means the pointer is allowed.
  const bool shown = off && target->ActiveInHierarchy() && (!data_.GetPointerEnabled || data_.GetPointerEnabled());
  SetPointerVisible(shown);
  if (!shown) return;
  const engine::Vector2 place = ClampedPosition(p, width, height, _bottomLineOffset, _topLineOffset);
  if (engine::RectTransform* rect = root->GetGameObject().GetComponent<engine::RectTransform>()) {
    CentreRectAt(*rect, place);
  } else {
    root->GetTransform().SetPosition({place.x, place.y, 0.0f});
  }
  const engine::Vector2 centre{std::floor(width / 2.0f), std::floor(height / 2.0f)};
  // The angle is taken from the unclamped point, so the pointer aims at the target and not at its
  // own place on the edge. The 90 degrees suit a picture that points down when unturned: a target
  // straight below gives -90 + 90 = 0, one to the right gives 90.
  const float angle = std::atan2(p.y - centre.y, p.x - centre.x) * 57.29578f + 90.0f;
  root->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle});
  // The opposite turn cancels the root's, which keeps an icon nested under it upright.
  if (engine::Image* icon = _icon.Get()) icon->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -angle});
}

void GlobalMapPointersController::OnEnable() {
  // OnEnable and OnDisable must pass the same handler and the same flag, since the flag carries
  // the subscription's state between them.
  reach::Subscribe<&GlobalMapPointersController::OnReceivePointer>(*this, subscribed_);
}

void GlobalMapPointersController::OnDisable() {
  reach::Unsubscribe<&GlobalMapPointersController::OnReceivePointer>(*this, subscribed_);
}

void GlobalMapPointersController::OnReceivePointer(const global_map::ReceiveGlobalMapPointerEvent& e) {
  if (e.Data.Target.Get() == nullptr) return;
  // Each event makes a new pointer, with no search for an existing one, so two events for one
  // target give two pointers. Setup gets its own copy of the data, which therefore outlasts the
  // event.
  if (GlobalMapObjectPointer* pointer = GlobalMapObjectPointer::Get(GetTransform())) pointer->Setup(e.Data);
}

}  // namespace cairn::ui
