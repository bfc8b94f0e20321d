/*
 * Blocks input behind a background image, opens a hole in that block over a chosen target, and
 * locks single UI elements. Both ActivateHole overloads reduce their target to a point, a scale
 * and a radius and meet in PlaceHole, which moves the hole object and gives the material the
 * matching place and size. They rely on the material, scale factor and default radius that Awake
 * reads. Pointer events caught by the hole are raycast again and passed on to a handler found
 * there.
 */
#include "client/ui/modal_blocker.h"

#include <algorithm>

#include "engine/app/application.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

using engine::Vector3;

// The material, scale factor and default radius are not copied, since Awake looks them up.
ModalBlockerUI::ModalBlockerUI(const ModalBlockerUI& original)
    : engine::Behaviour(original), hole_(original.hole_), backgroundImage_(original.backgroundImage_) {}

void ModalBlockerUI::SetUp(engine::GameObject* hole, engine::Image* backgroundImage) {
  hole_ = hole;
  backgroundImage_ = backgroundImage;
}

void ModalBlockerUI::Awake() {
  if (auto* image = GetComponent<engine::Image>()) mat_ = &image->GetMaterial();
  if (auto* canvas = GetGameObject().GetComponentInParent<engine::Canvas>(true)) scaleFactor_ = canvas->ScaleFactor();
  if (engine::GameObject* hole = hole_.Get()) {
    holeRectTransform_ = &hole->GetOrAddComponent<engine::RectTransform>();
    holeRect_ = holeRectTransform_->GetRect();
    // The larger side is the size the hole has at scale 1: with 100 here, a wanted size of 250
    // gives scale 2.5.
    defaultRadius_ = std::max(holeRect_.width, holeRect_.height);
  }
  // Both ActivateHole overloads divide by this, so a hole without a size must not leave zero.
  if (defaultRadius_ <= 0.0f) defaultRadius_ = 1.0f;
}

void ModalBlockerUI::SetBackgroundAlpha(float alpha) {
  if (engine::Image* background = backgroundImage_.Get()) {
    engine::Color color = background->GetColor();
    color.a = alpha;
    background->SetColor(color);
    bgColor_ = color;
  }
}

// Only ray catching is switched; the image keeps its colour and alpha.
void ModalBlockerUI::ActivateModalBlocker() {
  if (backgroundImage_) backgroundImage_->SetRaycastTarget(true);
}

void ModalBlockerUI::DeactivateModalBlocker() {
  if (backgroundImage_) backgroundImage_->SetRaycastTarget(false);
}

Vector3 ModalBlockerUI::GetRectCenterWorldSpace(engine::RectTransform& rt) const {
  const engine::Rect r = rt.GetRect();
  const Vector3 p = rt.GetTransform().Position();
  return {(p.x + r.x + r.width * 0.5f) * scaleFactor_, (p.y + r.y + r.height * 0.5f) * scaleFactor_, p.z * scaleFactor_};
}

void ModalBlockerUI::PlaceHole(Vector3 screenPoint, float scale, float radius) {
  engine::GameObject* hole = hole_.Get();
  if (hole == nullptr) return;
  hole->SetActive(true);
  engine::Transform& t = hole->GetTransform();
  t.SetLocalScale({scale, scale, scale});
  if (auto* rect = hole->GetComponent<engine::RectTransform>()) {
    // A rectangle places its transform: it is moved by its anchored position, in its parent's units.
    const Vector3 at = t.Position();
    const Vector3 parentScale = t.Parent() != nullptr ? t.Parent()->LossyScale() : Vector3::One();
    // With a parent scale of 2, a hole at x 100 and a target at 160, the anchored position moves
    // by 30.
    const engine::Vector2 offset{(screenPoint.x - at.x) / parentScale.x, (screenPoint.y - at.y) / parentScale.y};
    rect->SetAnchoredPosition({rect->GetAnchoredPosition().x + offset.x, rect->GetAnchoredPosition().y + offset.y});
  } else {
    t.SetPosition(screenPoint);
  }
  // Without a material the hole object is still placed; only the drawing values are skipped.
  if (mat_ == nullptr) return;
  mat_->SetFloat("_Radius", radius);
  mat_->SetFloat("_ToAlphaLength", radius);
  const engine::Screen& screen = GetWorld().App().Screen();
  const Vector3 at = hole->GetTransform().Position();
  // The centre is measured from the middle of the screen and divided by the canvas scale: x 700 on
  // a screen 1000 wide at scale 2 gives 100.
  mat_->SetVector("_CenterPos", {(at.x - static_cast<float>(screen.Width()) / 2.0f) / scaleFactor_,
                                 (at.y - static_cast<float>(screen.Height()) / 2.0f) / scaleFactor_, 0, 0});
}

void ModalBlockerUI::ActivateHole(engine::RectTransform& rectTr, float modalblockKoeff, float holeRadiusMultiplier) {
  const engine::Vector2 size = rectTr.Size();
  // The smaller side decides: a 200x80 target with multiplier 1.5 gives a hole of 120, which at a
  // default radius of 60 is scale 2.
  const float hole = std::min(size.x, size.y) * holeRadiusMultiplier;
  PlaceHole(GetRectCenterWorldSpace(rectTr), hole / defaultRadius_, hole * modalblockKoeff);
}

void ModalBlockerUI::ActivateHole(engine::Transform& targetTransform, float holeRadius, float modalBlockKoeff) {
  const std::vector<engine::Camera*> cameras = engine::Camera::AllCameras(GetWorld());
  // With no camera to project through, the hole stays as it was.
  if (cameras.empty()) return;
  Vector3 screen = cameras.front()->WorldToScreenPoint(targetTransform.Position());
  // A hole without a RectTransform takes this point as its position, so the projected depth must
  // not reach it.
  screen.z = 0.0f;
  PlaceHole(screen, holeRadius / defaultRadius_, holeRadius * modalBlockKoeff);
}

void ModalBlockerUI::DeactivateHole() {
  if (hole_) hole_->SetActive(false);
  // The material keeps its own radii, so hiding the object alone would leave them set.
  if (mat_ != nullptr) {
    mat_->SetFloat("_Radius", 0);
    mat_->SetFloat("_ToAlphaLength", 0);
  }
}

bool ModalBlockerUI::IsHoleActive() const { return hole_ && hole_->ActiveSelf(); }
// Toggles the object only: place, scale and material values stay as last set, unlike
// DeactivateHole, which zeroes the radii.
void ModalBlockerUI::SetIsHoleActive(bool active) {
  if (hole_) hole_->SetActive(active);
}

namespace {

// The first handler of class H on the object or its parents (enabled ones only when asked).
template <class H>
H* FindHandler(engine::GameObject* object, bool onlyEnabled) {
  // The nearest object wins, and within one object the first matching component. A null object
  // finds nothing.
  for (engine::Transform* t = object ? &object->GetTransform() : nullptr; t != nullptr; t = t->Parent()) {
    engine::GameObject& o = t->GetGameObject();
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
      engine::Component& c = o.ComponentAt(i);
      H* handler = engine::ComponentCast<H>(c);
      if (handler == nullptr) continue;
      auto* behaviour = engine::ComponentCast<engine::Behaviour>(c);
      // A disabled match does not end the search; later components and the parents are still
      // tried. A handler that is no Behaviour has no enabled state and is accepted.
      if (onlyEnabled && behaviour != nullptr && !behaviour->IsActiveAndEnabled()) continue;
      return handler;
    }
  }
  return nullptr;
}

}  // namespace

template <class H, class Call>
void ModalBlockerHole::Pass(engine::PointerEventData& data, bool onlyEnabled, const Call& call) {
  // Front-most first: the hole, the blocker itself, then what lies beneath.
  results_ = engine::EventSystem::Of(GetWorld()).RaycastAll(data.Position);
  // Fewer than three hits means there is nothing beneath the hole and the blocker.
  if (results_.size() < 3) return;
  H* handler = FindHandler<H>(results_[0].Object.Get(), onlyEnabled);
  // Converted to H so that it compares with the handler FindHandler returns.
  H* self = this;
  // When something else lies in front, its handler takes the event; when the first hit leads back
  // to this hole, the third hit is tried.
  if (handler == self) handler = FindHandler<H>(results_[2].Object.Get(), onlyEnabled);
  // The climb through the parents may end at this hole again, and calling it would pass the event
  // round without end.
  if (handler == nullptr || handler == self) return;
  call(*handler);
}

void ModalBlockerHole::OnPointerDown(engine::PointerEventData& data) {
  Pass<engine::PointerDownHandler>(data, true, [&](engine::PointerDownHandler& h) { h.OnPointerDown(data); });
}
// The raycast is repeated at the current position, so the release can reach a different object
// from the press.
void ModalBlockerHole::OnPointerUp(engine::PointerEventData& data) {
  Pass<engine::PointerUpHandler>(data, true, [&](engine::PointerUpHandler& h) { h.OnPointerUp(data); });
}
void ModalBlockerHole::OnPointerClick(engine::PointerEventData& data) {
  Pass<engine::PointerClickHandler>(data, false, [&](engine::PointerClickHandler& h) { h.OnPointerClick(data); });
}
void ModalBlockerHole::OnPointerEnter(engine::PointerEventData& data) {
  Pass<engine::PointerEnterHandler>(data, false, [&](engine::PointerEnterHandler& h) { h.OnPointerEnter(data); });
}
void ModalBlockerHole::OnPointerExit(engine::PointerEventData& data) {
  Pass<engine::PointerExitHandler>(data, false, [&](engine::PointerExitHandler& h) { h.OnPointerExit(data); });
}
void ModalBlockerHole::OnSubmit(engine::PointerEventData* pointer) {
  // Without pointer data there is no position to raycast from, so the submit is dropped.
  if (pointer == nullptr) return;
  Pass<engine::SubmitHandler>(*pointer, true, [&](engine::SubmitHandler& h) { h.OnSubmit(pointer); });
}

// Takes over the settings but not the lock state or the button references, which Awake looks up on
// its own object.
UIElementBlocker::UIElementBlocker(const UIElementBlocker& original)
    : engine::Behaviour(original),
      _lockImage(original._lockImage),
      _canvasGroup(original._canvasGroup),
      _deactivateOnLock(original._deactivateOnLock),
      _lockedAlpha(original._lockedAlpha),
      _unLockedAlpha(original._unLockedAlpha) {}

void UIElementBlocker::Awake() {
  // A group that is already set is kept, so the one faded may sit on another object.
  if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
  button_ = GetComponent<engine::Button>();
  buttonInputUi_ = GetComponent<engine::JoystickButton>();
  SetIsLocked(false);
}

void UIElementBlocker::SetIsLocked(bool locked) {
  // Repeating the current state does nothing, so an alpha or interactable flag changed elsewhere
  // in the meantime is not restored.
  if (locked == isLocked_) return;
  if (_deactivateOnLock) GetGameObject().SetActive(!locked);
  if (_lockImage) _lockImage->SetActive(locked);
  if (button_) button_->SetInteractable(!locked);
  if (buttonInputUi_) buttonInputUi_->SetEnabled(!locked);
  if (engine::CanvasGroup* group = _canvasGroup.Get()) {
    group->SetInteractable(!locked);
    group->SetAlpha(locked ? _lockedAlpha : _unLockedAlpha);
  }
  isLocked_ = locked;
}

}  // namespace cairn::ui
