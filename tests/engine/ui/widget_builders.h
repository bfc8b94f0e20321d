#pragma once
// Small builders of UI widgets for the UI tests: elements placed by their lower-left corner in
// screen pixels (under an overlay canvas of scale 1), scroll views with a list of rows, and a
// drop-down with its template.

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphics.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"

namespace cairn::engine::test {

// Anchored at the parent's lower left, pivot at its own.
inline RectTransform& Placed(RectTransform& parent, const std::string& name, Vector2 at, Vector2 size) {
  RectTransform& rect = ui::CreateElement(parent, name);
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  rect.SetPivot({0, 0});
  rect.SetAnchoredPosition(at);
  rect.SetSizeDelta(size);
  return rect;
}

inline Image& Box(RectTransform& parent, const std::string& name, Vector2 at, Vector2 size, Color color = Color::White()) {
  Image& image = Placed(parent, name, at, size).GetGameObject().AddComponent<Image>();
  image.SetColor(color);
  return image;
}

// Stretched over the parent, less a margin on every side.
inline RectTransform& Filling(RectTransform& parent, const std::string& name, float margin = 0.0f) {
  RectTransform& rect = ui::CreateElement(parent, name);
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetOffsetMin({margin, margin});
  rect.SetOffsetMax({-margin, -margin});
  return rect;
}

inline Text& Label(RectTransform& parent, const std::string& text, int size = 28, Color color = Color::Black(),
                   TextAnchor alignment = TextAnchor::MiddleLeft, float margin = 8.0f) {
  Text& label = Filling(parent, "Label", margin).GetGameObject().AddComponent<Text>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetAlignment(alignment);
  label.SetRaycastTarget(false);
  return label;
}

struct ScrollList {
  ScrollRect* View = nullptr;
  RectTransform* Viewport = nullptr;
  RectTransform* Content = nullptr;
  std::vector<RectTransform*> Rows;
};

// A view at `at` of `size`, clipped by a rectangle mask, its content top-aligned and holding the
// rows (each of rowSize, one below another when vertical, side by side when horizontal).
inline ScrollList MakeScrollList(RectTransform& parent, const std::string& name, Vector2 at, Vector2 size, int rows,
                                 Vector2 rowSize, bool vertical = true) {
  ScrollList list;
  Image& back = Box(parent, name, at, size, Color{0.9f, 0.9f, 0.92f, 1.0f});
  list.View = &back.GetGameObject().AddComponent<ScrollRect>();
  RectTransform& viewport = Filling(back.Rect(), "Viewport");
  viewport.GetGameObject().AddComponent<RectMask2D>();
  RectTransform& content = ui::CreateElement(viewport, "Content");
  content.SetAnchorMin({0, 1});
  content.SetAnchorMax({0, 1});
  content.SetPivot({0, 1});
  content.SetAnchoredPosition({0, 0});
  content.SetSizeDelta(vertical ? Vector2{size.x, rowSize.y * static_cast<float>(rows)}
                                : Vector2{rowSize.x * static_cast<float>(rows), size.y});
  list.View->SetViewport(&viewport);
  list.View->SetContent(&content);
  list.View->SetHorizontal(!vertical);
  list.View->SetVertical(vertical);
  const float contentHeight = content.SizeDelta().y;
  for (int i = 0; i < rows; ++i) {
    const float fi = static_cast<float>(i);
    const Vector2 rowAt = vertical ? Vector2{0, contentHeight - rowSize.y * (fi + 1)} : Vector2{rowSize.x * fi, 0};
    Image& row = Box(content, name + " row " + std::to_string(i), rowAt, rowSize,
                     i % 2 ? Color{0.8f, 0.85f, 0.95f, 1.0f} : Color{0.95f, 0.95f, 1.0f, 1.0f});
    list.Rows.push_back(&row.Rect());
  }
  list.Viewport = &viewport;
  list.Content = &content;
  return list;
}

struct DropdownWidget {
  Dropdown* Widget = nullptr;
  RectTransform* TemplateRect = nullptr;
  ScrollRect* ListView = nullptr;
};

// A drop-down at `at` of `size` whose list opens below it, `shown` items high.
inline DropdownWidget MakeDropdown(RectTransform& parent, Vector2 at, Vector2 size, int shown) {
  DropdownWidget d;
  Image& face = Box(parent, "Dropdown", at, size, Color{0.98f, 0.98f, 0.98f, 1.0f});
  d.Widget = &face.GetGameObject().AddComponent<Dropdown>();
  d.Widget->SetCaptionText(&Label(face.Rect(), ""));
  Box(face.Rect(), "Arrow", {size.x - size.y, 0}, {size.y, size.y}, Color{0.6f, 0.6f, 0.65f, 1.0f}).SetRaycastTarget(false);

  const float listHeight = size.y * static_cast<float>(shown);
  Image& templ = Box(face.Rect(), "Template", {0, -listHeight}, {size.x, listHeight}, Color{1, 1, 1, 1});
  d.ListView = &templ.GetGameObject().AddComponent<ScrollRect>();
  d.ListView->SetHorizontal(false);
  d.ListView->SetMovementType(ScrollRect::MovementType::Clamped);
  RectTransform& viewport = Filling(templ.Rect(), "Viewport");
  viewport.GetGameObject().AddComponent<RectMask2D>();
  RectTransform& content = ui::CreateElement(viewport, "Content");
  content.SetAnchorMin({0, 1});
  content.SetAnchorMax({1, 1});
  content.SetPivot({0.5f, 1});
  content.SetAnchoredPosition({0, 0});
  content.SetSizeDelta({0, size.y});
  d.ListView->SetViewport(&viewport);
  d.ListView->SetContent(&content);
  RectTransform& item = ui::CreateElement(content, "Item");
  item.SetAnchorMin({0, 1});
  item.SetAnchorMax({1, 1});
  item.SetPivot({0.5f, 1});
  item.SetAnchoredPosition({0, 0});
  item.SetSizeDelta({0, size.y});
  item.GetGameObject().AddComponent<Image>().SetColor(Color{0.93f, 0.95f, 1.0f, 1.0f});
  item.GetGameObject().AddComponent<Toggle>();
  Label(item, "");
  d.TemplateRect = &templ.Rect();
  d.Widget->SetTemplate(&templ.Rect());
  return d;
}

}  // namespace cairn::engine::test
