/*
 * Builds the hint window's object tree in code and registers it as a template along with the
 * window's type. Every section is a block hung from the top edge of the window, and the list
 * section also holds one inactive row that serves as the pattern for its real rows. Heights and
 * positions set here are only starting values: the fitters and HintView's layout replace them once
 * there is text to show.
 */
#include "client/ui/hints/hint_view.h"

#include "client/core/game_core.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/template_parts.h"
#include "client/ui/text_fitters.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

// ---- the template ----

namespace {

constexpr float kHintWidth = 620.0f;
constexpr engine::Color kBlockColor{0.09f, 0.11f, 0.14f, 0.92f};

// Stretched across the parent's top edge with the pivot on its own top edge, so an anchored y of
// -100 puts its top 100 units below the parent's. HintView and HintListBlock both stack by this
// rule.
engine::RectTransform& TopStretched(engine::RectTransform& parent, const std::string& name) {
  engine::RectTransform& rect = engine::ui::CreateElement(parent, name);
  rect.SetAnchorMin({0, 1});
  rect.SetAnchorMax({1, 1});
  rect.SetPivot({0.5f, 1});
  rect.SetSizeDelta({0, 60});
  return rect;
}

engine::Text& PaddedLabel(engine::RectTransform& block, int size, engine::TextAnchor alignment, float left) {
  engine::Text& text = Label(block, "Text", size, alignment);
  // The insets of 10 below and 10 above add up to the 20 of vertical padding given in
  // VerticalFitter, so change them together.
  text.Rect().SetOffsetMin({left, 10});
  text.Rect().SetOffsetMax({-18, -10});
  text.SetSupportRichText(true);
  return text;
}

BGTextFitter& VerticalFitter(engine::GameObject& object, engine::Text& text) {
  auto& fitter = object.AddComponent<BGTextFitter>();
  fitter._text = &text;
  // Only the height follows the text; the width stays with the anchors.
  fitter._controlAxes = BGTextFitter::Mode::Vertical;
  fitter._padding = {0, 20};
  fitter._minSize = {0, 24};
  return fitter;
}

HintBlock& Block(engine::RectTransform& root, const std::string& name, int size, engine::TextAnchor alignment) {
  engine::RectTransform& rect = TopStretched(root, name);
  auto& bg = rect.GetGameObject().AddComponent<engine::Image>();
  bg.SetColor(kBlockColor);
  bg.SetRaycastTarget(false);
  engine::Text& text = PaddedLabel(rect, size, alignment, 18);
  VerticalFitter(rect.GetGameObject(), text);
  auto& block = rect.GetGameObject().AddComponent<HintBlock>();
  // The text has to be wired here, because TakeOwnParts looks up only the rect, image and fitter.
  block._text = &text;
  return block;
}

void BuildHintView(engine::GameObject& root) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetAnchorMin({0.5f, 0.5f});
  rect.SetAnchorMax({0.5f, 0.5f});
  // SetupScreenPositionBySize computes the window's centre and sets it as the position, which
  // relies on this centred pivot.
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({kHintWidth, 0});
  auto& view = root.AddComponent<HintView>();
  view._rectTransform = &rect;
  view._title = &Block(rect, "Title", 34, engine::TextAnchor::MiddleCenter);
  view._rarity = &Block(rect, "Rarity", 26, engine::TextAnchor::MiddleCenter);
  view._durability = &Block(rect, "Durability", 26, engine::TextAnchor::MiddleLeft);
  view._mainData = &Block(rect, "MainData", 28, engine::TextAnchor::MiddleLeft);
  view._optionalData = &Block(rect, "OptionalData", 26, engine::TextAnchor::MiddleLeft);

  engine::RectTransform& list = TopStretched(rect, "SpecialProperties");
  auto& listBg = list.GetGameObject().AddComponent<engine::Image>();
  listBg.SetColor(kBlockColor);
  listBg.SetRaycastTarget(false);
  auto& listBlock = list.GetGameObject().AddComponent<HintListBlock>();
  listBlock._root = &list;
  engine::RectTransform& row = TopStretched(list, "Row");
  // Only the horizontal offsets change, so the row keeps its height; with a padding of 12 it ends
  // up 24 narrower than the list.
  row.SetOffsetMin({listBlock._padding, row.OffsetMin().y});
  row.SetOffsetMax({-listBlock._padding, row.OffsetMax().y});
  engine::RectTransform& icon = Anchored(row, "Icon", {0, 0.5f}, {0, 0}, {48, 48});
  auto& iconImage = icon.GetGameObject().AddComponent<engine::Image>();
  iconImage.SetRaycastTarget(false);
  // The left inset of 60 leaves room for the 48-wide icon.
  engine::Text& rowText = PaddedLabel(row, 24, engine::TextAnchor::MiddleLeft, 60);
  auto& element = row.GetGameObject().AddComponent<HintListBlockElement>();
  element._icon = &iconImage;
  element._description = &rowText;
  element._bgFitter = &VerticalFitter(row.GetGameObject(), rowText);
  // HintListBlock::Setup clones this row and activates each clone. The pattern itself is not among
  // _elements, so it survives when old rows are destroyed.
  row.GetGameObject().SetActive(false);
  listBlock._template = &element;

  view._specialProperties = &listBlock;
  view._description = &Block(rect, "Description", 24, engine::TextAnchor::MiddleLeft);
}

}  // namespace

void InstallHints(engine::World& world) {
  world.App().Resources().AddTemplate("UI/HintView", BuildHintView);
  WindowTypes::Of(world).Register<HintView>();
}

}  // namespace cairn::ui
