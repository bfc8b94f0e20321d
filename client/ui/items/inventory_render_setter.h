#pragma once
// The player's figure in the inventory window: an avatar object (its own camera rendering the
// character into a texture, see client/character/rendering/inventory_avatar.h) shown in a UI
// picture, turned by dragging across the picture.
//
//   setter._renderInventoryAvatar = &avatarTemplate;   // an object carrying an InventoryPlayerRender
//
// While the picture is shown a copy of the avatar lives in the scene; hiding the picture
// destroys it. Each drag step sets the figure's turning speed to minus the step's horizontal
// movement, so the figure turns with the finger and stops when it stops.

#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {
class Animator;
class GameObject;
class RenderTexture;
class Transform;
}  // namespace cairn::engine

namespace cairn::rendering {
class renderInventoryAvatar;
}  // namespace cairn::rendering

namespace cairn::ui {

// The avatar object: its renderer and the model it turns about the vertical axis. The model's
// movement blend values ("Vert", "Hor") are zeroed every frame, so the figure stands still
// whatever its animator was doing.
class InventoryPlayerRender final : public engine::Behaviour {
 public:
  InventoryPlayerRender() = default;
  InventoryPlayerRender(const InventoryPlayerRender& original);

  engine::Ref<rendering::renderInventoryAvatar> _avatar;
  engine::Ref<engine::Transform> _model;

  std::shared_ptr<const engine::RenderTexture> GetRt() const;
  // Degrees a second about the vertical axis.
  void Rotate(float value) { _speed = value; }
  float Speed() const { return _speed; }

 protected:
  void Start() override;
  void Update() override;

 private:
  float _speed = 0;
  engine::Ref<engine::Animator> _animator;
};

class InventoryRenderSetter final : public engine::Behaviour, public engine::DragHandler {
 public:
  InventoryRenderSetter() = default;
  InventoryRenderSetter(const InventoryRenderSetter& original);

  engine::Ref<engine::GameObject> _renderInventoryAvatar;  // template

  InventoryPlayerRender* Avatar() const { return _instaniatedAvatar.Get(); }
  void OnDrag(engine::PointerEventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<InventoryPlayerRender> _instaniatedAvatar;
};

// An inactive avatar template under parent: a camera with the inventory avatar renderer looking
// at a model holder.
engine::GameObject& MakeInventoryAvatarTemplate(engine::Transform& parent);

}  // namespace cairn::ui
