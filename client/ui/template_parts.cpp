/*
 * Builds pieces of interface in code: placed rectangles, lines and grids, labels, buttons,
 * scrolling lists and pop-up panels. Nearly all of them rest on Anchored or Stretched, which
 * create a child of the given parent and fix how it is measured; the richer builders add
 * components to that rectangle and hand back a reference for the caller to go on with. The helpers
 * that place one element by another read its anchor, pivot and size, so they count on neighbours
 * tied to a single point, as Anchored makes them. Children are created in order, from back to
 * front.
 */
#include "client/ui/template_parts.h"

#include <algorithm>
#include <utility>

#include "client/ui/panel_colors.h"
#include "client/ui/pop_up.h"
#include "client/ui/shell/localized_label.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"

namespace cairn::ui {

// One point serves as both anchors and pivot, so `at` is the distance between the same point of
// parent and child. With anchor {1, 1} and at {-55, -55}, the child's top right corner lies 55
// left of and 55 below the parent's. Equal anchors also make the size delta the plain size.
engine::RectTransform& Anchored(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor,
                                engine::Vector2 at, engine::Vector2 size) {
  engine::RectTransform& rect = engine::ui::CreateElement(parent, name);
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetPivot(anchor);
  rect.SetAnchoredPosition(at);
  rect.SetSizeDelta(size);
  return rect;
}

namespace {

// An element's left and right edges across its parent, measured from the parent's left: it is
// anchored at one point, its pivot's share of its width left of its anchored position.
std::pair<float, float> EdgesAcross(const engine::RectTransform& rect, float parentWidth) {
  // For a button 90 wide with anchor and pivot 1 at -55 in a parent 900 wide: 900 - 55 - 90 gives
  // a left edge of 755 and a right edge of 845. Only AnchorMin is read, so a stretched element
  // would give wrong edges.
  const float left = rect.AnchorMin().x * parentWidth + rect.GetAnchoredPosition().x - rect.Pivot().x * rect.SizeDelta().x;
  return {left, left + rect.SizeDelta().x};
}

}  // namespace

// Makes a centred title that stops short of a corner button. The panel must already have its size,
// because the width is worked out once, here, and does not follow later changes.
engine::Text& TitleClearOf(engine::RectTransform& panel, const engine::RectTransform& corner, const std::string& name, float top,
                           float height, int fontSize) {
  constexpr float kClear = 20;
  // With the button at 755 to 845 in a 900 wide panel, the sum 1600 is over 900, so it stands on
  // the right and the inset is 145. The title gets 900 - 2 * (145 + 20) = 570 and ends at 735,
  // which is 20 short of the button. A panel too narrow gives width 0, not a negative one.
  const float width = panel.Size().x;
  const auto [left, right] = EdgesAcross(corner, width);
  // The button's inner edge, measured in from the side it stands at; the other side keeps as far
  // in, so the title stays centred on the panel.
  const float inset = left + right > width ? width - left : right;
  return ShrinkToFit(BoxedLabel(panel, name, {0.5f, 1}, {0, -top}, {std::max(0.0f, width - 2 * (inset + kClear)), height}, fontSize));
}

// Fills the space between two neighbours on the same parent. If the left one ends at 100, the
// right one begins at 500 and the gap is 10, the element runs from 110 to 490 and is 380 wide.
// Neighbours that touch or overlap give width 0.
engine::RectTransform& Between(engine::RectTransform& parent, const engine::RectTransform& left, const engine::RectTransform& right,
                               const std::string& name, float height, float gap) {
  const float width = parent.Size().x;
  const float from = EdgesAcross(left, width).second + gap;
  const float to = EdgesAcross(right, width).first - gap;
  return Anchored(parent, name, {0, 0.5f}, {from, 0}, {std::max(0.0f, to - from), height});
}

namespace {

// The common body of Row and Column; Group is the layout component that sets the direction. The
// rectangle keeps the size given here, whatever its children need.
template <class Group>
engine::RectTransform& Line(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 at,
                            engine::Vector2 size, float spacing, engine::TextAnchor alignment) {
  engine::RectTransform& rect = Anchored(parent, name, anchor, at, size);
  auto& group = rect.GetGameObject().AddComponent<Group>();
  // Children keep the sizes they were made with: the line places them, it does not stretch them.
  group.SetChildControlWidth(false);
  // With control and forced expansion both off, spare room is left over and the alignment decides
  // on which side it lies.
  group.SetChildControlHeight(false);
  group.SetChildForceExpandWidth(false);
  group.SetChildForceExpandHeight(false);
  group.SetChildAlignment(alignment);
  group.SetSpacing(spacing);
  return rect;
}

}  // namespace

engine::RectTransform& Row(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 at,
                           engine::Vector2 size, float spacing, engine::TextAnchor alignment) {
  return Line<engine::HorizontalLayoutGroup>(parent, name, anchor, at, size, spacing, alignment);
}

engine::RectTransform& Column(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 at,
                              engine::Vector2 size, float spacing, engine::TextAnchor alignment) {
  return Line<engine::VerticalLayoutGroup>(parent, name, anchor, at, size, spacing, alignment);
}

// Unlike Row and Column, the grid gives its children one size, `cell`, whatever size they were
// made with.
engine::RectTransform& Grid(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 at,
                            engine::Vector2 size, engine::Vector2 cell, engine::Vector2 spacing) {
  engine::RectTransform& rect = Anchored(parent, name, anchor, at, size);
  auto& grid = rect.GetGameObject().AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize(cell);
  grid.SetSpacing(spacing);
  grid.SetChildAlignment(engine::TextAnchor::UpperLeft);
  return rect;
}

// Expects `above` to be anchored at the parent's top. With it at y -40, pivot 1 and height 100,
// its bottom is at -140, and a gap of 20 puts the new top edge at -160. The result hangs the same
// way, so calls can be chained down a panel.
engine::RectTransform& Below(engine::RectTransform& parent, const engine::RectTransform& above, const std::string& name,
                             engine::Vector2 size, float gap) {
  // Measured from the parent's top, where `above` hangs: its bottom edge lies its pivot's share
  // of its height under its anchored position.
  const float bottom = above.GetAnchoredPosition().y - above.Pivot().y * above.SizeDelta().y;
  return Anchored(parent, name, {0.5f, 1}, {0, bottom - gap}, size);
}

engine::RectTransform& BelowDownTo(engine::RectTransform& parent, const engine::RectTransform& above, const std::string& name,
                                   float width, float gap, float bottom) {
  engine::RectTransform& rect = Below(parent, above, name, {width, 0}, gap);
  // Read before the anchors change, since the anchored position means the top edge only while the
  // element still hangs from the top with its pivot there.
  const float top = rect.GetAnchoredPosition().y;
  // The top edge stays tied to the parent's top where Below hung it; the bottom edge goes to the
  // parent's bottom.
  rect.SetAnchorMin({0.5f, 0});
  // The offsets count from the two anchors: for width 600, bottom 30 and top -160 they are {-300,
  // 30} and {300, -160}. In a parent 1000 high that leaves 810, and the height follows the parent
  // when it changes.
  rect.SetOffsetMin({-width / 2, bottom});
  rect.SetOffsetMax({width / 2, top});
  return rect;
}

engine::RectTransform& Sized(engine::RectTransform& parent, const std::string& name, engine::Vector2 size) {
  return Anchored(parent, name, {0.5f, 0.5f}, {0, 0}, size);
}

// Zero offsets on corner anchors make the child cover its parent and keep covering it when the
// parent is resized.
engine::RectTransform& Stretched(engine::RectTransform& parent, const std::string& name) {
  engine::RectTransform& rect = engine::ui::CreateElement(parent, name);
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetOffsetMin({0, 0});
  rect.SetOffsetMax({0, 0});
  return rect;
}

// The same stretch as Stretched, but put on an object that already exists, for the root of a
// window.
engine::RectTransform& FullScreen(engine::GameObject& root) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetOffsetMin({0, 0});
  rect.SetOffsetMax({0, 0});
  return rect;
}

// Raycast decides whether the picture catches touches; panels and blockers in this file pass true
// so that touches do not go through them.
engine::Image& FlatImage(engine::RectTransform& rect, engine::Color color, bool raycast) {
  engine::Image& image = rect.GetGameObject().AddComponent<engine::Image>();
  image.SetColor(color);
  image.SetRaycastTarget(raycast);
  return image;
}

// Fills its parent, so the parent's size is the text's box. Touches are left to whatever lies
// under the text, such as the button it captions.
engine::Text& Label(engine::RectTransform& parent, const std::string& name, int size, engine::TextAnchor alignment) {
  engine::Text& label = Stretched(parent, name).GetGameObject().AddComponent<engine::Text>();
  label.SetFontSize(size);
  label.SetAlignment(alignment);
  label.SetColor(engine::Color::White());
  label.SetRaycastTarget(false);
  return label;
}

engine::RichText& RichLabel(engine::RectTransform& parent, const std::string& name, int size, engine::TextAnchor alignment) {
  return RichLabelOn(Stretched(parent, name), size, alignment);
}

// For a rectangle placed by the caller; RichLabel is the same on a stretched child.
engine::RichText& RichLabelOn(engine::RectTransform& rect, int size, engine::TextAnchor alignment) {
  auto& label = rect.GetGameObject().AddComponent<engine::RichText>();
  label.SetFontSize(static_cast<float>(size));
  label.SetAlignment(alignment);
  label.SetColor(engine::Color::White());
  label.SetRaycastTarget(false);
  return label;
}

// The current font size becomes the upper limit, so set the size before calling this: a label made
// at 40 shrinks from 40 down to minSize but does not grow past 40.
engine::Text& ShrinkToFit(engine::Text& label, int minSize) {
  label.SetResizeTextForBestFit(true);
  label.SetResizeTextMinSize(minSize);
  label.SetResizeTextMaxSize(label.FontSize());
  return label;
}

// The image goes on the button's own object and gives it a face to touch, as the caption takes no
// touches. `label` is an output: whatever it pointed to before is replaced.
engine::Button& TextButton(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor,
                           engine::Vector2 at, engine::Vector2 size, engine::Color color, engine::Text*& label) {
  engine::RectTransform& rect = Anchored(parent, name, anchor, at, size);
  rect.GetGameObject().AddComponent<engine::Image>().SetColor(color);
  engine::Button& button = rect.GetGameObject().AddComponent<engine::Button>();
  label = &Label(rect, "Text", 40, engine::TextAnchor::MiddleCenter);
  return button;
}

engine::Image& FlatPicture(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 at,
                           engine::Vector2 size, engine::Color color) {
  return FlatImage(Anchored(parent, name, anchor, at, size), color);
}

// The key itself is put in as the text before LocalizedLabel is added, so the component starts on
// an object that already carries its key.
engine::Text& KeyText(engine::RectTransform& parent, const std::string& name, const std::string& key, int size,
                      engine::TextAnchor alignment) {
  engine::Text& text = Label(parent, name, size, alignment);
  text.SetText(key);
  text.GetGameObject().AddComponent<LocalizedLabel>();
  return text;
}

// The caption shrinks from TextButton's size of 40 when it does not fit. `caption` may be null
// when the caller has no use for the label.
engine::Button& KeyButton(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 at,
                          engine::Vector2 size, engine::Color colour, const std::string& key, engine::Text** caption) {
  engine::Text* label = nullptr;
  engine::Button& button = TextButton(parent, name, anchor, at, size, colour, label);
  ShrinkToFit(*label);
  label->SetText(key);
  // An empty key means the caller writes the caption itself, so no localizing component is added
  // to it.
  if (!key.empty()) label->GetGameObject().AddComponent<LocalizedLabel>();
  if (caption != nullptr) *caption = label;
  return button;
}

// Scrolls along one axis only. The fitter makes the content as long as its layout prefers on that
// axis, so the content needs a layout group or something else that reports a preferred size; the
// other axis keeps its given size.
engine::ScrollRect& ScrollingList(engine::RectTransform& viewport, engine::RectTransform& content, bool vertical,
                                  engine::RectTransform* dragArea) {
  auto& fitter = content.GetGameObject().AddComponent<engine::ContentSizeFitter>();
  if (vertical) {
    fitter.SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  } else {
    fitter.SetHorizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  }
  // The scroll component can sit on a larger area than the viewport, so that a drag beginning
  // outside the visible rows moves them too. The viewport still sets the limits of the movement.
  auto& scroll = (dragArea != nullptr ? *dragArea : viewport).GetGameObject().AddComponent<engine::ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetViewport(&viewport);
  if (vertical) {
    scroll.SetHorizontal(false);
  } else {
    scroll.SetVertical(false);
  }
  // Clamped stops the content at its ends with no spring back.
  scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  return scroll;
}

// `content` is an output to which the caller adds the cells.
engine::ScrollRect& SideScrollingRow(engine::RectTransform& viewport, float height, float spacing, engine::RectPadding padding,
                                     engine::RectTransform*& content, engine::RectTransform* dragArea) {
  // The width of 10 is only a start: the fitter from ScrollingList replaces it with the width of
  // the cells, spacing and padding. Anchor and pivot at the left edge make the row grow to the
  // right. Row has just added the layout group, so the lookup on the next line finds it.
  content = &Row(viewport, "Content", {0, 0.5f}, {0, 0}, {10, height}, spacing, engine::TextAnchor::MiddleLeft);
  content->GetGameObject().GetComponent<engine::HorizontalLayoutGroup>()->SetPadding(padding);
  return ScrollingList(viewport, *content, false, dragArea);
}

// Builds the template that the drop-down copies when it opens: list, viewport, content and one
// sample row with a toggle and a label. The face must have its size by now; a face 300 by 60 with
// 4 shown gives a list of 300 by 240, and further rows are reached by scrolling.
engine::RectTransform& DropDownList(engine::Dropdown& dropdown, int shown, int fontSize, engine::Color list, engine::Color row) {
  engine::RectTransform& face = *dropdown.GetComponent<engine::RectTransform>();
  const engine::Vector2 size = face.Size();
  // Hung from the drop-down's lower edge.
  engine::RectTransform& listRect = Anchored(face, "Template", {0.5f, 0}, {0, 0}, {size.x, size.y * static_cast<float>(shown)});
  // Anchored had put the pivot at the lower edge too, which would lay the list over the face and
  // upwards. With the pivot at the top and the position still zero, it hangs below the face.
  listRect.SetPivot({0.5f, 1});
  FlatImage(listRect, list, true);
  engine::RectTransform& viewport = Stretched(listRect, "Viewport");
  // Cuts off the rows that lie outside the list's height.
  viewport.GetGameObject().AddComponent<engine::RectMask2D>();
  // The drop-down sizes the content to its rows and places each row under the one before.
  engine::RectTransform& content = Anchored(viewport, "Content", {0.5f, 1}, {0, 0}, size);
  content.SetPivot({0.5f, 1});
  auto& scroll = listRect.GetGameObject().AddComponent<engine::ScrollRect>();
  scroll.SetViewport(&viewport);
  scroll.SetContent(&content);
  scroll.SetHorizontal(false);
  scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  engine::RectTransform& item = Anchored(content, "Item", {0.5f, 1}, {0, 0}, size);
  item.SetPivot({0.5f, 1});
  FlatImage(item, row, true);
  // The drop-down needs a toggle in its item to make rows that can be chosen.
  item.GetGameObject().AddComponent<engine::Toggle>();
  ShrinkToFit(Label(item, "Label", fontSize, engine::TextAnchor::MiddleCenter));
  // Given last, when the item and its label are already in place under the list.
  dropdown.SetTemplate(&listRect);
  return listRect;
}

// Its centre lies 100 in from the panel's top and right edges: 55 to the button's edge and 45 to
// its middle. The "X" is plain text and is not localized.
engine::Button& CloseCross(engine::RectTransform& panel) {
  engine::Text* cross = nullptr;
  engine::Button& button = TextButton(panel, "CloseButton", {1, 1}, {-55, -55}, {90, 90}, panel_colors::kGrey, cross);
  cross->SetText("X");
  return button;
}

// The returned text is a child called "Label" that fills the box; `name` belongs to the box around
// it, so a search by name finds the box and not the text.
engine::Text& BoxedLabel(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 at,
                         engine::Vector2 size, int fontSize) {
  return Label(Anchored(parent, name, anchor, at, size), "Label", fontSize, engine::TextAnchor::MiddleCenter);
}

// Builds the whole window root: the shade first and the panel after it, so the panel is drawn over
// the shade. At the hidden position a centred panel 1800 high has its top at 900 - 2000 = -1100,
// under the screen's lower edge at -960.
engine::RectTransform& SlidingPopUpPanel(engine::GameObject& root, PopUpMotion& popUp, engine::Vector2 size,
                                         engine::Color panel, engine::Button** blocker) {
  engine::RectTransform& rect = FullScreen(root);
  engine::RectTransform& shade = Stretched(rect, "ModalBlocker");
  // Clear until the motion shades it in.
  engine::Image& shadeImage = FlatImage(shade, {0, 0, 0, 0}, true);
  // Makes the shade a button for callers that want to react to a tap beside the panel. Without it
  // the shade still stops touches, since its image catches them even while clear.
  if (blocker != nullptr) *blocker = &shade.GetGameObject().AddComponent<engine::Button>();
  engine::RectTransform& panelRect = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, size);
  FlatImage(panelRect, panel, true);
  PopUpMotion::PopUpSettings& settings = popUp.Settings();
  settings.PanelToMove = &panelRect;
  settings.BackgroundImage = &shadeImage;
  // Once hidden, the window's object is switched off and can be shown again.
  settings.DisableAtEnd = true;
  settings.ShowPos = {0, 0};
  settings.BetweenPos = {0, 60};
  // Below the screen's bottom for the tallest panel (1800 of the reference 1920) too.
  settings.HidePos = {0, -2000};
  return panelRect;
}

// For a panel and background the caller has already built. Hidden at -1600, a centred panel up to
// 1280 high is wholly below a 1920 high screen, as 640 - 1600 = -960; a taller one would still
// show its top.
PopUp& RisingPopUp(engine::GameObject& root, engine::RectTransform& panel, engine::Image& background, bool disableAtEnd) {
  auto& motion = root.AddComponent<PopUp>();
  motion.Settings().PanelToMove = &panel;
  motion.Settings().BackgroundImage = &background;
  motion.Settings().ShowPos = {0, 0};
  motion.Settings().BetweenPos = {0, 60};
  motion.Settings().HidePos = {0, -1600};
  motion.DontDestroyOrDisable();
  // Written after DontDestroyOrDisable so that the caller's choice has the last word.
  motion.Settings().DisableAtEnd = disableAtEnd;
  return motion;
}

// Sets up a motion that already exists instead of adding one. The hidden position of -1400 clears
// a 1920 high screen for a centred panel up to 880 high, as 440 - 1400 = -960.
void DialogMotion(PopUp& popUp, engine::RectTransform& panel, engine::Image& background, float overshoot) {
  PopUp::PopUpSettings& settings = popUp.Settings();
  settings.PanelToMove = &panel;
  settings.BackgroundImage = &background;
  settings.DisableAtEnd = true;
  settings.DestroyAtEnd = false;
  settings.ShowPos = {0, 0};
  // The point the panel passes on its way: a positive overshoot lies above the resting place, and
  // 0 makes the two the same.
  settings.BetweenPos = {0, overshoot};
  settings.HidePos = {0, -1400};
}

}  // namespace cairn::ui
