#pragma once
// Components that size a rectangle of the UI from other rectangles, inside the automatic
// layout (engine/ui/layout.h). Three are self-sizing controllers, called by the layout for its
// horizontal and vertical passes; each marks what it sets as driven and clears the mark at the
// start of each pass:
//
//   SizeCopySimple             its size along its axis is the sum of its sources' sizes there,
//                              at least its minimum; without sources it keeps its size
//   SizeCopyWIP                the same without a minimum; without sources 0
//   ContentSizeFitterModified  fits its width to its minimum or preferred width, and its height
//                              to reach the bottom of its last child (children stacked
//                              downwards from its top)
//
// The fourth, GroupLayoutElementSizeUpdater, feeds its rectangle's size into its layout element
// as the preferred size, so that the parent's layout group follows the rectangle.

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace cairn {

namespace ui_utils {

class SizeCopySimple final : public engine::Behaviour, public engine::LayoutSelfController {
 public:
  SizeCopySimple() = default;
  SizeCopySimple(const SizeCopySimple&) = default;

  engine::Vector2 minSize;
  std::vector<engine::Ref<engine::RectTransform>> copyFrom;
  engine::RectAxis axis = engine::RectAxis::Horizontal;

  void SetLayoutHorizontal() override { Fit(); }
  void SetLayoutVertical() override { Fit(); }

 private:
  void Fit();
  engine::DrivenRectTracker tracker_;
};

}  // namespace ui_utils

class SizeCopyWIP final : public engine::Behaviour, public engine::LayoutSelfController {
 public:
  SizeCopyWIP() = default;
  SizeCopyWIP(const SizeCopyWIP&) = default;

  std::vector<engine::Ref<engine::RectTransform>> copyFrom;
  engine::RectAxis axis = engine::RectAxis::Horizontal;

  void SetLayoutHorizontal() override { Fit(engine::RectAxis::Horizontal); }
  void SetLayoutVertical() override { Fit(engine::RectAxis::Vertical); }

 protected:
  void OnEnable() override;

 private:
  void Fit(engine::RectAxis pass);
  engine::DrivenRectTracker tracker_;
};

class ContentSizeFitterModified final : public engine::Behaviour, public engine::LayoutSelfController {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  ContentSizeFitterModified() = default;
  ContentSizeFitterModified(const ContentSizeFitterModified&) = default;

  FitMode horizontalFit() const { return m_HorizontalFit; }
  void SetHorizontalFit(FitMode mode);
  FitMode verticalFit() const { return m_VerticalFit; }
  void SetVerticalFit(FitMode mode);

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

  FitMode m_HorizontalFit = FitMode::Unconstrained;
  FitMode m_VerticalFit = FitMode::Unconstrained;

 protected:
  void OnEnable() override;
  void OnDisable() override { tracker_.Clear(); }

 private:
  void Fit(int axis);
  engine::DrivenRectTracker tracker_;
};

namespace simple_ui::utils {

class GroupLayoutElementSizeUpdater final : public engine::Behaviour, public engine::RectSizeListener {
 public:
  GroupLayoutElementSizeUpdater() = default;
  GroupLayoutElementSizeUpdater(const GroupLayoutElementSizeUpdater&) = default;

  engine::Ref<engine::LayoutElement> _element;  // the one on the same object when not set
  engine::Ref<engine::RectTransform> _rect;
  engine::Ref<engine::RectTransform> _parentRect;

  void OnRectTransformDimensionsChange() override { UpdateElement(); }

 protected:
  void Awake() override;
  void OnEnable() override { UpdateElement(); }

 private:
  void UpdateElement();
  // The parent's rebuild may size this rectangle again; that change is the rebuild's own.
  bool updating_ = false;
};

}  // namespace simple_ui::utils

}  // namespace cairn
