/*
 * Builds the shared pieces of the storage windows in code: root, header, bag list, description
 * panel and action buttons. The functions add objects and components under the rectangle they are
 * given and hand back a reference, or fill the caller's pointer or the view's fields, so the
 * window's own template does the wiring. The bag list and the action buttons share the fail
 * message's position constants, which is how the list knows where to stop. Nothing here loads
 * items or reacts to clicks; the views that receive the pieces do that.
 */
#include "client/ui/items/storage_window_parts.h"

#include "client/ui/hud/hud_simple_widgets.h"
#include "client/ui/items/inventory_view_abstract.h"
#include "client/ui/items/storage_view_common.h"
#include "client/ui/raft_colors.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"

namespace cairn::ui {

engine::RectTransform& StorageWindowRoot(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  FlatImage(rect, kStorageBack, true);
  return rect;
}

// The button goes out through closeButton without a click listener; the window that owns the
// reference has to add one.
engine::RectTransform& StorageHeader(engine::RectTransform& window, engine::Ref<engine::Button>& closeButton) {
  engine::RectTransform& header = Anchored(window, "Header", {0.5f, 1}, {0, -60}, {1040, 100});
  engine::Text* label = nullptr;
  closeButton = &TextButton(header, "CloseButton", {1, 0.5f}, {-60, 0}, {100, 90}, kStorageDelete, label);
  label->SetText("X");
  return header;
}

// Touches are switched off so that a picture laid over a button or a line doesn't take the touch
// meant for it.
engine::Image& StoragePicture(engine::RectTransform& rect, engine::Color color) {
  auto& image = rect.GetGameObject().AddComponent<engine::Image>();
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

namespace {

// The failed-use message's line along the bottom, over the action buttons.
constexpr float kFailUseBottom = 190;
// BagsBelow adds this to kFailUseBottom, 190 + 60 = 250, and ends the bag list that far above the
// bottom. Changing either number moves both the message and the end of the list.
constexpr float kFailUseHeight = 60;

// The scroll view on its rectangle; its content a column of the width given, as high as the bag
// views in it once the fitter has measured them.
engine::ScrollRect& BagsScrollOn(engine::RectTransform& scrollRect, engine::Vector2 contentSize, engine::RectTransform*& content) {
  auto& scroll = scrollRect.GetGameObject().AddComponent<engine::ScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  engine::RectTransform& viewport = Stretched(scrollRect, "Viewport");
  viewport.GetGameObject().AddComponent<engine::RectMask2D>();
  engine::RectTransform& column = Anchored(viewport, "Content", {0, 1}, {0, 0}, contentSize);
  // With the pivot at the top left, the column keeps its top edge in place and grows downwards
  // when the fitter changes its height.
  column.SetPivot({0, 1});
  auto& rows = column.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  rows.SetSpacing(16);
  rows.SetPadding({10, 10, 10, 10});
  rows.SetChildControlWidth(true);
  rows.SetChildControlHeight(true);
  // Rows keep the height they ask for instead of sharing out spare space, so the column's
  // preferred height is the sum of its rows, the spacing and the padding.
  rows.SetChildForceExpandHeight(false);
  column.GetGameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  scroll.SetViewport(&viewport);
  scroll.SetContent(&column);
  // The caller needs the column as well as the scroll view, because the bag views are to be
  // parented to it.
  content = &column;
  return scroll;
}

}  // namespace

engine::ScrollRect& BagsScroll(engine::RectTransform& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                               engine::RectTransform*& content) {
  // The size serves twice, for the visible rectangle and as the column's starting size. Only the
  // width lasts in the column, as the fitter replaces the height.
  return BagsScrollOn(Anchored(parent, name, {0.5f, 1}, at, size), size, content);
}

engine::ScrollRect& BagsBelow(engine::RectTransform& window, const engine::RectTransform& above, float width, float gap,
                              engine::RectTransform*& content) {
  engine::RectTransform& bags = BelowDownTo(window, above, "Bags", width, gap, kFailUseBottom + kFailUseHeight);
  // The column starts with height 0 because the fitter supplies the real one; the width has to be
  // given, as nothing fits it.
  return BagsScrollOn(Stretched(bags, "Scroll"), {width, 0}, content);
}

// The rich and the plain description lie on the same rectangle, 92 below the top, so they are
// alternatives and not two paragraphs. Texts are 40 narrower than the panel: a width of 1040
// leaves 1000 for them. The panel is switched off at the end and stays unseen until something
// activates it.
GameItemDescriptionPanel& DescriptionPanel(engine::RectTransform& parent, engine::Vector2 at, engine::Vector2 size) {
  engine::RectTransform& description = Anchored(parent, "Description", {0.5f, 1}, at, size);
  StoragePicture(description, {0.17f, 0.19f, 0.23f, 1});
  auto& panel = description.GetGameObject().AddComponent<GameItemDescriptionPanel>();
  engine::RectTransform& nameRect = Anchored(description, "Name", {0.5f, 1}, {0, -28}, {size.x - 40, 50});
  panel._nameText = &Label(nameRect, "Label", 36, engine::TextAnchor::MiddleLeft);
  engine::RectTransform& richRect = Anchored(description, "Rich", {0.5f, 1}, {0, -92}, {size.x - 40, 70});
  auto& rich = richRect.GetGameObject().AddComponent<engine::RichText>();
  rich.SetFontSize(32);
  rich.SetAlignment(engine::TextAnchor::MiddleLeft);
  rich.SetRaycastTarget(false);
  panel._descriptionText = &rich;
  engine::RectTransform& plainRect = Anchored(description, "Plain", {0.5f, 1}, {0, -92}, {size.x - 40, 70});
  panel._descriptionWithoutIcons = &Label(plainRect, "Label", 32, engine::TextAnchor::MiddleLeft);
  description.GetGameObject().SetActive(false);
  return panel;
}

// Splits the width into equal steps and centres one button in each. With width 1040 and the fast
// slot, the step is 260, the centres are -390, -130, 130 and 390, and each button is 240 wide.
// Without it the step is about 346.7 and the centres are about -346.7, 0 and 346.7. In that case
// the view's _equipToFastUsageBtn is left untouched, so code using it must allow for a missing
// button.
void ActionButtons(engine::RectTransform& parent, InventoryViewAbstract& view, bool fastSlot, float width) {
  engine::RectTransform& message = Anchored(parent, "FailUse", {0.5f, 0}, {0, kFailUseBottom}, {1000, kFailUseHeight});
  auto& effect = message.GetGameObject().AddComponent<hud::UIAlphaTextEffect>();
  effect._text = &Label(message, "Text", 34, engine::TextAnchor::MiddleCenter);
  effect._text->SetColor(RaftColors::Rose);
  view._failUseEffect = &effect;
  const int count = fastSlot ? 4 : 3;
  const float step = width / static_cast<float>(count);
  auto x = [&](int i) { return -width / 2 + step * (static_cast<float>(i) + 0.5f); };
  const engine::Vector2 size{step - 20, 110};
  engine::Text* label = nullptr;
  // The actions' names shrink where a language's word is wider than the button, rather than
  // breaking between its letters.
  view._useButton = &TextButton(parent, "UseButton", {0.5f, 0}, {x(0), 80}, size, kStorageButton, label);
  // The use and separate labels are handed to the view with no text set here, while the fast
  // slot's label below carries a fixed localization key.
  view._useButtonText = &ShrinkToFit(*label);
  view._separateButton = &TextButton(parent, "SeparateButton", {0.5f, 0}, {x(1), 80}, size, kStorageButton, label);
  view._separateButtonText = &ShrinkToFit(*label);
  if (fastSlot) {
    view._equipToFastUsageBtn = &TextButton(parent, "FastSlotButton", {0.5f, 0}, {x(2), 80}, size, kStorageButton, label);
    ShrinkToFit(*label).SetText("fast_slot_key");
    label->GetGameObject().AddComponent<LocalizedLabel>();
  }
  // Index count - 1 keeps delete in the last place whether there are three or four buttons.
  view._deleteButton = &TextButton(parent, "DeleteButton", {0.5f, 0}, {x(count - 1), 80}, size, kStorageDelete, label);
  label->SetText("X");
}

}  // namespace cairn::ui
