/*
 * Shows a 3D model inside a window's picture. The controller clones a template rig into the scene,
 * gives the rig's render texture to the RawImage on its own object, and passes models, offsets and
 * drags on to the rig's ModelRender. Enabling or SetModel makes the rig when there is none; after
 * Destroy the next of these makes a new one.
 */
#include "client/ui/shell/model_render.h"

#include "client/character/rendering/inventory_avatar.h"
#include "client/ui/widgets/view_helpers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"

namespace cairn::ui {

ModelRender::ModelRender(const ModelRender& original) = default;

void ModelRender::Awake() {
  if (engine::Transform* parent = _modelParent.Get()) _initialPosition = parent->LocalPosition();
}

void ModelRender::SetModel(engine::GameObject& model) {
  if (engine::Transform* parent = _modelParent.Get()) model.GetTransform().SetParent(parent, false);
}

// The offset counts from the position stored in Awake, so repeated calls do not add up: from y 1,
// an offset of -0.2 gives 0.8 however often it is set.
void ModelRender::SetModelOffset(engine::Vector3 offset) {
  if (engine::Transform* parent = _modelParent.Get()) {
    parent->SetLocalPosition({_initialPosition.x + offset.x, _initialPosition.y + offset.y, _initialPosition.z + offset.z});
  }
}

std::shared_ptr<engine::RenderTexture> ModelRender::GetRt() {
  rendering::renderInventoryAvatar* render = _avatarRender.Get();
  return render != nullptr ? render->rt() : nullptr;
}

void ModelRender::Rotate(float value) {
  if (rotateAroundY* rotator = _yRotator.Get()) rotator->SetRotateSpeed(value);
}

// The rig, the model and _initialized stay at their defaults, so a copy makes its own rig and
// cannot destroy the original's.
ModelRenderController::ModelRenderController(const ModelRenderController& original)
    : engine::Behaviour(original), _renderModel(original._renderModel), _offset(original._offset) {}

void ModelRenderController::Initialize() {
  if (_initialized) return;
  engine::GameObject* source = _renderModel.Get();
  // The flag is still unset here, so a template assigned later is picked up by the next call.
  if (source == nullptr) return;
  _initialized = true;
  engine::GameObject& made = GetWorld().Instantiate(*source, nullptr);
  made.SetActive(true);
  engine::Transform& transform = made.GetTransform();
  const engine::Vector3 at = transform.Position();
  transform.SetPosition({at.x + _offset.x, at.y + _offset.y, at.z + _offset.z});
  _instantiatedRender = made.GetComponent<ModelRender>();
  if (auto* picture = GetComponent<engine::RawImage>(); picture != nullptr && _instantiatedRender) {
    picture->SetRenderTexture(_instantiatedRender->GetRt());
  }
}

// Takes over the model: a different one, or null, destroys the model held before, while the same
// one is just moved. Without a rig nothing is taken over.
void ModelRenderController::SetModel(engine::GameObject* model, engine::Vector3 offset) {
  Initialize();
  ModelRender* rig = _instantiatedRender.Get();
  if (rig == nullptr) return;
  if (model != _model.Get()) {
    if (engine::GameObject* old = _model.Get()) GetWorld().Destroy(*old);
    _model = model;
    if (model != nullptr) rig->SetModel(*model);
  }
  rig->SetModelOffset(offset);
}

void ModelRenderController::Destroy() {
  if (ModelRender* rig = _instantiatedRender.Get()) GetWorld().Destroy(rig->GetGameObject());
  _instantiatedRender = nullptr;
  _model = nullptr;
  _initialized = false;
}

void ModelRenderController::OnDrag(engine::PointerEventData& data) {
  // The sign is turned round: a drag of 10 to the right sets a rotate speed of -10.
  if (ModelRender* rig = _instantiatedRender.Get()) rig->Rotate(-data.Delta.x);
}

}  // namespace cairn::ui
