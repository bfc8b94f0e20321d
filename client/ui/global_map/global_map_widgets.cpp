#include "client/ui/global_map/global_map_widgets.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/world/global_map/camera_mover.h"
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
  const float scale = local.width > 0.0f && world.width > 0.0f ? world.width / local.width : 1.0f;
  rect.SetAnchoredPosition(rect.GetAnchoredPosition() + (point - world.Center()) * (1.0f / scale));
}

void GlobalMapObjectPointer::Setup(global_map::GlobalMapPointerData data) {
  data_ = std::move(data);
  if (engine::Image* root = _root.Get()) root->SetColor(data_.PointerRootColor);
  if (engine::Image* icon = _icon.Get()) {
    icon->SetSprite(data_.Icon);
    icon->GetGameObject().SetActive(data_.Icon != nullptr);
  }
  engine::GameObject* target = data_.Target.Get();
  if (AimOnGlobalMapUnit* aim = _aim.Get()) aim->Init(target != nullptr ? &target->GetTransform() : nullptr);
}

bool GlobalMapObjectPointer::IsShown() const {
  const engine::Image* root = _root.Get();
  return root != nullptr && root->GetGameObject().ActiveSelf();
}

void GlobalMapObjectPointer::LateUpdate() {
  engine::GameObject* target = data_.Target.Get();
  if (target == nullptr) {
    GetWorld().Destroy(GetGameObject());
    return;
  }
  engine::Image* root = _root.Get();
  engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (root == nullptr || camera == nullptr) return;
  // A hidden island has nothing to point at.
  const bool enabled = target->ActiveInHierarchy() && (!data_.GetPointerEnabled || data_.GetPointerEnabled());
  const engine::Vector3 at = camera->WorldToScreenPoint(target->GetTransform().Position() + data_.TargetWorldOffset);
  const float width = static_cast<float>(camera->PixelWidth());
  const float height = static_cast<float>(camera->PixelHeight());
  // Behind the camera the projection mirrors: the pointer points away from the mirrored point.
  engine::Vector2 point{at.x, at.y};
  if (at.z < 0.0f) point = {width - at.x, height - at.y};
  const bool onScreen = at.z >= 0.0f && point.x >= 0.0f && point.x <= width && point.y >= 0.0f && point.y <= height;
  root->GetGameObject().SetActive(enabled && !onScreen);
  if (!enabled || onScreen) return;
  // Where the line from the centre towards the target leaves the screen, less the margin.
  const engine::Vector2 centre{width / 2.0f, height / 2.0f};
  const engine::Vector2 dir = point - centre;
  const float halfW = std::max(1.0f, centre.x - kEdgeMargin);
  const float halfH = std::max(1.0f, centre.y - kEdgeMargin);
  const float scale = std::min(dir.x != 0.0f ? halfW / std::abs(dir.x) : INFINITY, dir.y != 0.0f ? halfH / std::abs(dir.y) : INFINITY);
  const engine::Vector2 edge = centre + dir * (std::isfinite(scale) ? scale : 0.0f);
  if (engine::RectTransform* rect = root->GetGameObject().GetComponent<engine::RectTransform>()) {
    CentreRectAt(*rect, edge);
  } else {
    root->GetTransform().SetPosition({edge.x, edge.y, 0.0f});
  }
}

}  // namespace cairn::ui
