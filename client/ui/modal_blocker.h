#pragma once
// A full-screen blocker whose material cuts a clear circle around one target (the tutorial's
// spotlight), with a hole that passes touches on to what lies beneath it; and a lock for one
// button-like element (its look and its input).
//
// The blocker's material reads "_Radius" and "_ToAlphaLength" (the clear circle and the width of
// its fade, canvas units) and "_CenterPos" (the circle's centre, canvas units from the screen's
// centre).

#include <vector>

#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Material;
class RectTransform;
class Transform;
}  // namespace cairn::engine

namespace cairn::ui {

class ModalBlockerUI final : public engine::Behaviour {
 public:
  ModalBlockerUI() = default;
  ModalBlockerUI(const ModalBlockerUI& original);

  void SetUp(engine::GameObject* hole, engine::Image* backgroundImage);

  void SetBackgroundAlpha(float alpha);
  // Whether touches outside the hole are stopped.
  void ActivateModalBlocker();
  void DeactivateModalBlocker();
  // Around an element of the canvas.
  void ActivateHole(engine::RectTransform& rectTr, float modalblockKoeff, float holeRadiusMultiplier);
  // Around a point of the 3D world, seen by the scene's first camera.
  void ActivateHole(engine::Transform& targetTransform, float holeRadius, float modalBlockKoeff);
  void DeactivateHole();
  bool IsHoleActive() const;
  void SetIsHoleActive(bool active);
  engine::Vector3 GetRectCenterWorldSpace(engine::RectTransform& rectTransform) const;

 protected:
  void Awake() override;

 private:
  void PlaceHole(engine::Vector3 screenPoint, float scale, float radius);

  engine::Ref<engine::GameObject> hole_;
  engine::Ref<engine::Image> backgroundImage_;
  engine::Rect holeRect_;
  engine::Ref<engine::RectTransform> holeRectTransform_;
  float defaultRadius_ = 1.0f;
  engine::Material* mat_ = nullptr;  // the own image's, which lives as long as this component
  float scaleFactor_ = 1.0f;
  engine::Color bgColor_;
};

// Passes each pointer event it gets on to the front-most handler beneath the blocker.
class ModalBlockerHole final : public engine::Behaviour,
                               public engine::PointerDownHandler,
                               public engine::PointerUpHandler,
                               public engine::PointerClickHandler,
                               public engine::PointerEnterHandler,
                               public engine::PointerExitHandler,
                               public engine::SubmitHandler {
 public:
  ModalBlockerHole() = default;
  // A copy shares no ray-cast results.
  ModalBlockerHole(const ModalBlockerHole& original) : engine::Behaviour(original) {}

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnPointerClick(engine::PointerEventData& data) override;
  void OnPointerEnter(engine::PointerEventData& data) override;
  void OnPointerExit(engine::PointerEventData& data) override;
  void OnSubmit(engine::PointerEventData* pointer) override;

 private:
  template <class H, class Call>
  void Pass(engine::PointerEventData& data, bool onlyEnabled, const Call& call);

  std::vector<engine::RaycastResult> results_;
};

// Locks or unlocks one element: its object (when it deactivates on lock), a lock image, its
// button, its on-screen joystick button and its canvas group.
class UIElementBlocker final : public engine::Behaviour {
 public:
  UIElementBlocker() = default;
  UIElementBlocker(const UIElementBlocker& original);

  engine::Ref<engine::GameObject> _lockImage;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  bool _deactivateOnLock = false;
  float _lockedAlpha = 0.0f;
  float _unLockedAlpha = 1.0f;

  bool IsLocked() const { return isLocked_; }
  void SetIsLocked(bool locked);

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::Behaviour> buttonInputUi_;
  bool isLocked_ = false;
};

}  // namespace cairn::ui
