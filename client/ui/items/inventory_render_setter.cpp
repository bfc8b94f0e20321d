/*
 * Ties a UI picture to a live copy of an avatar object that renders the player's figure into a
 * texture. Enabling the picture creates the copy and hands its texture over, drags feed it a
 * turning speed, and disabling the picture destroys it. The avatar object applies that speed in
 * its own per-frame update. The last function builds the inactive template that such copies are
 * made from.
 */
#include "client/ui/items/inventory_render_setter.h"

#include "client/character/animation/animator_hashes.h"
#include "client/character/rendering/inventory_avatar.h"
#include "client/character/rendering/lighting_profile.h"
#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"

namespace cairn::ui {

// Only the two references carry over. The speed starts at zero, and each copy finds its own
// animator in Start.
InventoryPlayerRender::InventoryPlayerRender(const InventoryPlayerRender& original)
    : engine::Behaviour(original), _avatar(original._avatar), _model(original._model) {}

std::shared_ptr<const engine::RenderTexture> InventoryPlayerRender::GetRt() const {
  rendering::renderInventoryAvatar* avatar = _avatar.Get();
  return avatar == nullptr ? nullptr : avatar->rt();
}

void InventoryPlayerRender::Start() { _animator = GetComponentInChildren<engine::Animator>(true); }

void InventoryPlayerRender::Update() {
  // Runs before the early return below, so the pose is held still even while the figure is not
  // turning.
  if (engine::Animator* animator = _animator.Get()) {
    animator->SetFloat(AnimatorHashes::Vert, 0.0f);
    animator->SetFloat(AnimatorHashes::Hor, 0.0f);
  }
  engine::Transform* model = _model.Get();
  if (model == nullptr || _speed == 0.0f) return;
  // Scaling by frame time keeps the turn independent of the frame rate: speed 90 over a 0.02 s
  // frame turns the model 1.8 degrees.
  model->Rotate(engine::Vector3{0, 1, 0}, _speed * GetWorld().Time().DeltaTime());
}

InventoryRenderSetter::InventoryRenderSetter(const InventoryRenderSetter& original)
    : engine::Behaviour(original), _renderInventoryAvatar(original._renderInventoryAvatar) {}

void InventoryRenderSetter::OnEnable() {
  engine::GameObject* source = _renderInventoryAvatar.Get();
  if (source == nullptr) return;
  engine::GameObject& made = GetWorld().Instantiate(*source, nullptr);
  // The template is inactive, so the copy has to be switched on before it can run.
  made.SetActive(true);
  _instaniatedAvatar = made.GetComponent<InventoryPlayerRender>();
  if (auto* picture = GetComponent<engine::RawImage>(); picture != nullptr && _instaniatedAvatar) {
    picture->SetRenderTexture(_instaniatedAvatar->GetRt());
  }
}

// The copy was made without a parent, so hiding the picture would not reach it; it has to be
// destroyed here. Clearing the reference and the texture lets the next OnEnable start afresh.
void InventoryRenderSetter::OnDisable() {
  if (InventoryPlayerRender* avatar = _instaniatedAvatar.Get()) GetWorld().Destroy(avatar->GetGameObject());
  _instaniatedAvatar = nullptr;
  if (auto* picture = GetComponent<engine::RawImage>()) picture->SetRenderTexture(nullptr);
}

void InventoryRenderSetter::OnDrag(engine::PointerEventData& data) {
  // Replaces the speed and does not add to it: a step of 12 to the right sets -12, whatever the
  // previous step set.
  if (InventoryPlayerRender* avatar = _instaniatedAvatar.Get()) avatar->Rotate(-data.Delta.x);
}

engine::GameObject& MakeInventoryAvatarTemplate(engine::Transform& parent) {
  engine::World& world = parent.GetGameObject().GetWorld();
  engine::GameObject& root = world.CreateObject("InventoryAvatar", &parent);
  auto& render = root.AddComponent<InventoryPlayerRender>();
  engine::GameObject& model = world.CreateObject("Model", &root.GetTransform());
  render._model = &model.GetTransform();
  engine::GameObject& eye = world.CreateObject("AvatarCamera", &root.GetTransform());
  eye.GetTransform().SetLocalPosition({0, 1.1f, 3.2f});
  eye.AddComponent<engine::Camera>();
  render._avatar = &eye.AddComponent<rendering::renderInventoryAvatar>();
  // The avatar's own light, which it lends the scene's lighting while it shows.
  render._avatar->ppProfile =
      world.App().Resources().Load<renderPostProcessingProfile>(renderPostProcessingProfile::kAvatarProfilePath);
  // Left inactive so that the template itself does not run; OnEnable activates the copy only.
  root.SetActive(false);
  return root;
}

}  // namespace cairn::ui
