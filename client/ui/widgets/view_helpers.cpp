/*
 * Runs small view components that do not call one another and keep their state in their own
 * fields. Most do their setup in Start, skipping a reference that is not set. The drop-down fixer
 * reads its option in Start and applies it a frame later through a routine. The material animator
 * stores a run in GoForward or GoBack, and its Update plays it on the material taken in Start.
 */
#include "client/ui/widgets/view_helpers.h"

#include <algorithm>
#include <cmath>

#include "client/character/input/character_object.h"
#include "client/ui/time_format.h"
#include "engine/async/task.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace cairn {

// ---- the labelled switch ----

void ToggleLogging::Start() {
  engine::Button* button = _button.Get();
  if (button == nullptr) return;
  button->OnClick().RemoveAllListeners();
  button->OnClick().AddListener([this] { onClick.Invoke(); });
}

// Only draws: isOn is not stored and onClick is not raised, so the caller keeps the state and
// calls again after a change.
void ToggleLogging::SetValue(const std::string& textValue, bool isOn) {
  if (engine::RectTransform* circle = _circle.Get()) circle->GetTransform().SetSiblingIndex(isOn ? 1 : 0);
  if (engine::Text* text = _value.Get()) text->SetText(textValue);
}

// ---- the drop-down scroll fixer ----

void ScrollRectMover::Start() {
  _scrollRect = GetGameObject().GetComponent<engine::ScrollRect>();
  if (const engine::Dropdown* dropdown = GetComponentInParent<engine::Dropdown>()) {
    _value = dropdown->Value();
    _maxValue = static_cast<int>(dropdown->Options().size());
  }
  StartRoutine(ScrollNextFrame());
}

async::Task<void> ScrollRectMover::ScrollNextFrame() {
  // The list lays its options out in the frame it opens.
  co_await WaitNextFrame();
  // Without a drop-down among the parents the count stays 0, and the division below must not run.
  if (_maxValue < 1) co_return;
  if (engine::ScrollRect* scroll = _scrollRect.Get()) {
    // Option 0 gives 1, the top; option 2 of 8 gives 1 - 2/8 = 0.75.
    scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(_value) / static_cast<float>(_maxValue));
  }
}

// ---- the turntable ----

void rotateAroundY::LateUpdate() {
  const float magnitude = std::fabs(_rotateSpeed);
  // The braking works on the magnitude and stops at 0, so the turn cannot reverse; the sign is put
  // back after. With the default fields and a frame of 0.02 s, 30 drops by 0.02 * 3 * 10 to 29.4,
  // while 10 drops only by 0.06 to 9.94.
  const float braked = std::max(
      0.0f, magnitude - GetWorld().Time().DeltaTime() * _deaccelerateKoeff * std::max(1.0f, magnitude - _maxSpeed));
  _rotateSpeed = std::copysign(braked, _rotateSpeed);
  // Degrees per frame, as the drag that spun it was per frame.
  GetTransform().Rotate({0.0f, 1.0f, 0.0f}, _rotateSpeed, engine::Space::World);
}

// ---- the camera drawn into an image ----

void RenderTextureToImage::RenderToImage() {
  std::shared_ptr<engine::RenderTexture> texture = ui::RenderTextureCreator::GetNewDefault(GetWorld(), width, height, 0);
  if (engine::Camera* target = camera.Get()) {
    target->SetTargetTexture(texture);
    // The casts matter: as integers 256 / 512 would give 0 instead of 0.5.
    target->SetAspect(static_cast<float>(width) / static_cast<float>(height));
  }
  if (engine::RawImage* image = renderTo.Get()) image->SetRenderTexture(texture);
}

// ---- the sound source ----

void SoundSourcePositionAdjuster::Start() {
  if (!_data) return;
  const engine::Vector3 offset = _data->TopDownCamera.CamOffsetDefault;
  engine::Transform& t = GetTransform();
  t.SetPosition(t.Position() + (_useOnlyYAxis ? engine::Vector3{0.0f, offset.y, 0.0f} : offset));
}

// ---- the material parameter animator ----

void MoveVertexTex::Start() {
  if (engine::Renderer* renderer = _meshRenderer.Get()) _material = renderer->SharedMaterial();
}

void MoveVertexTex::GoForward() {
  Run(static_cast<float>(_minimumValue), static_cast<float>(_maximumValue), 1.0f, 0.0f);
}

void MoveVertexTex::GoBack() {
  Run(static_cast<float>(_maximumValue), static_cast<float>(_minimumValue), 0.0f, 1.0f);
}

// The fields hold start and end, not smaller and larger: GoBack puts the maximum into the minimum
// field. A call during a run restarts from the start value.
void MoveVertexTex::Run(float from, float to, float from2, float to2) {
  _currentMinimumValue = from;
  _currentMaximumValue = to;
  _currentMinimumValue2 = from2;
  _currentMaximumValue2 = to2;
  _currentTime = _time;
  _timer = 0.0f;
}

void MoveVertexTex::Update() {
  if (!_material || _currentTime <= 0.0f) return;
  _timer += GetWorld().Time().DeltaTime();
  // Half a second into a run of 2 s f is 0.25. After the end it stays 1 and the end values are
  // written again every frame.
  const float f = std::clamp(_timer / _currentTime, 0.0f, 1.0f);
  _material->SetFloat(_fieldName, _currentMinimumValue + (_currentMaximumValue - _currentMinimumValue) * f);
  _material->SetFloat(_fieldName2, _currentMinimumValue2 + (_currentMaximumValue2 - _currentMinimumValue2) * f);
}

}  // namespace cairn
