/*
 * Fills, sizes and places the hint window, and turns touches into requests to show or hide it. A
 * touch handler calls a ShowFor overload, which hands a HintData to the window manager;
 * SetParameters receives it, and Layout fills the blocks, stacks the visible ones and puts the
 * window beside the given point. Blocks have to be filled before they are measured, since a
 * block's height depends on its text and a hidden block counts as 0.
 */
#include "client/ui/hints/hint_view.h"

#include "client/core/game_core.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/template_parts.h"
#include "client/ui/text_fitters.h"
#include "client/ui/ui_windows_manager.h"
#include "core/defs/item_defs.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {
namespace {

// The hint registered last; empty once it is destroyed.
struct HintInstance {
  engine::Ref<HintView> View;
};

// The colour is read back from the image each time, so only the alpha changes and any tint stays.
// Without an image, kept is left untouched.
void SetAlpha(engine::Image* image, engine::Color& kept, float alpha) {
  if (image == nullptr) return;
  kept = image->GetColor();
  kept.a = alpha;
  image->SetColor(kept);
}

}  // namespace

// ---- blocks ----

HintBlock::HintBlock(const HintBlock& original) = default;
HintListBlockElement::HintListBlockElement(const HintListBlockElement& original) = default;
HintListBlock::HintListBlock(const HintListBlock& original) = default;
HintView::HintView(const HintView& original) = default;

// Fills only the references that are still empty, so parts wired beforehand win. Height reports 0
// until the rect is known, which is why Setup calls this first.
void HintBlock::TakeOwnParts() {
  if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
  if (!_bg) _bg = GetComponent<engine::Image>();
  if (!_bgTextFitter) _bgTextFitter = GetComponent<BGTextFitter>();
}

void SetupTextBlock(engine::GameObject& block, engine::Text* label, engine::Image* bg, BGTextFitter* fitter,
                    const std::string& text, float bgAlpha, engine::Color& kept) {
  SetAlpha(bg, kept, bgAlpha);
  if (label != nullptr) label->SetText(text);
  block.SetActive(!text.empty());
  // Refreshed last, so the fitter measures the new text on a block whose active state is already
  // settled.
  if (fitter != nullptr) fitter->Refresh();
}

void HintBlock::Setup(const std::string& text, float bgAlpha) {
  TakeOwnParts();
  SetupTextBlock(GetGameObject(), _text.Get(), _bg.Get(), _bgTextFitter.Get(), text, bgAlpha, _color);
}

float HintBlock::Height() const {
  if (!GetGameObject().ActiveSelf() || !_rectTransform) return 0.0f;
  return _rectTransform->Size().y;
}

void HintListBlock::Setup(const Rows& rows, float bgAlpha) {
  if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
  if (!_bg) _bg = GetComponent<engine::Image>();
  SetAlpha(_bg.Get(), _color, bgAlpha);
  GetGameObject().SetActive(!rows.empty());
  // With no rows the block just hides; row objects from an earlier hint stay beneath it until the
  // next Setup that has rows.
  if (rows.empty()) return;
  for (engine::Ref<HintListBlockElement>& element : _elements) {
    if (element) GetWorld().DestroyImmediate(element->GetGameObject());
  }
  _elements.clear();
  // y is the distance from the list's top to the next row. With padding 12 and spacing 6, a first
  // row 44 high sits at -12 and the second at -62 (12 + 44 + 6).
  float y = _padding;
  float rowsHeight = 0.0f;
  for (const auto& [description, icon] : rows) {
    HintListBlockElement& row = GetWorld().Instantiate(*_template, &_root->GetTransform());
    if (row._description) row._description->SetText(description);
    if (row._icon) row._icon->SetSprite(icon);
    row.GetGameObject().SetActive(true);
    // The row's height is read just below to place the next one, so the fitter has to resize it to
    // its description first.
    if (row._bgFitter) row._bgFitter->Refresh();
    auto* rect = row.GetComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({0.0f, -y});
    y += rect->Size().y + _spacing;
    rowsHeight += rect->Size().y;
    _elements.emplace_back(row);
  }
  // Rebuilt as a whole so its size follows the new rows.
  GetGameObject().SetActive(false);
  GetGameObject().SetActive(true);
  _rectTransform->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, rowsHeight + 2.0f * _padding + _spacing);
}

float HintListBlock::Height() const {
  if (!GetGameObject().ActiveSelf() || !_rectTransform) return 0.0f;
  return _rectTransform->Size().y;
}

// ---- the window ----

void HintView::Awake() {
  if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
  engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true);
  // Layout works in canvas units while the finger's position is in screen pixels; this factor
  // converts between them, and 1 treats the two as equal when there is no canvas.
  _scaleFactor = canvas == nullptr ? 1.0f : canvas->ScaleFactor();
}

void HintView::SetParameters(const HintData& parameters) {
  HintInstance& registered = GetWorld().Statics().Get<HintInstance>();
  if (!registered.View) {
    registered.View = this;
    Layout(parameters);
  }
  Layout(parameters);
}

void HintView::Layout(const HintData& data) {
  ++layouts_;
  // The title's background is always opaque; BGAlpha reaches the other blocks only.
  if (_title) _title->Setup(data.TitleText, 1.0f);
  if (_rarity) _rarity->Setup(data.RarityText, data.BGAlpha);
  if (_durability) _durability->Setup(data.DurabilityText, data.BGAlpha);
  if (_mainData) _mainData->Setup(data.MainDataText, data.BGAlpha);
  if (_optionalData) _optionalData->Setup(data.OptionalDataText, data.BGAlpha);
  if (_specialProperties) _specialProperties->Setup(data.SpecialPropertiesData, data.BGAlpha);
  if (_description) _description->Setup(data.DescriptionText, data.BGAlpha);
  // The blocks stack from the top; the hint is as tall as the visible ones.
  float height = 0.0f;
  // Hidden blocks are skipped and leave no gap: heights 60, 0 and 40 put the first at 0 and the
  // third at -60, for a total of 100.
  auto stack = [&height](engine::RectTransform* rect, float blockHeight) {
    if (rect == nullptr || blockHeight <= 0.0f) return;
    rect->SetAnchoredPosition({0.0f, -height});
    height += blockHeight;
  };
  for (HintBlock* block : {_title.Get(), _rarity.Get(), _durability.Get(), _mainData.Get(), _optionalData.Get()}) {
    if (block != nullptr) stack(block->_rectTransform.Get(), block->Height());
  }
  // The list is a different type and so can't join the loop above; its place between the optional
  // data and the description comes from the order of these calls.
  if (_specialProperties) stack(_specialProperties->_rectTransform.Get(), _specialProperties->Height());
  if (_description) stack(_description->_rectTransform.Get(), _description->Height());
  _rectTransform->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, height);
  HintsExtensions::SetupScreenPositionBySize(GetWorld(), GetTransform(), data.Position,
                                             {_rectTransform->Size().x, height}, _scaleFactor);
}

void HintView::ShowFor(engine::World& world, const GameItemsStack& item, engine::Vector2 position, float bgAlpha) {
  // Just returns, so a hint that is already open stays as it is.
  if (item.IsEmpty() || item.Item() == nullptr) return;
  UiWindowsManager::Instance(world).Show(HintsExtensions::GetHintData(world, item, position, bgAlpha), true);
}

void HintView::ShowFor(engine::World& world, const LocalizableBaseItemDef& item, engine::Vector2 position,
                       float bgAlpha) {
  UiWindowsManager::Instance(world).Show(HintsExtensions::GetHintData(world, item, position, bgAlpha), true);
}

// The title is shown as given, without the upper case that item hints get. The sections not set
// here stay empty, so their blocks hide.
void HintView::ShowFor(engine::World& world, const std::string& title, const std::string& description,
                       engine::Vector2 position, float bgAlpha) {
  HintData data;
  data.TitleText = title;
  data.DescriptionText = description;
  data.Position = position;
  data.BGAlpha = bgAlpha;
  UiWindowsManager::Instance(world).Show(data, true);
}

void HintView::Hide(engine::World& world) { UiWindowsManager::Instance(world).Destroy<HintView>(); }

// ---- touch handlers ----

void HintTouchHandler::Setup(const GameItemDef* item, bool showHint) {
  _item = item;
  // OpenHint prefers the stack, so one left from an earlier setup would win over the new item. The
  // item is held as a bare pointer and must outlive its use here.
  _stack.reset();
  _showHint = showHint;
  SetEnabled(showHint && item != nullptr);
}

void HintTouchHandler::SetupForStack(const GameItemsStack* stack, bool showHint) {
  _item = nullptr;
  // The stack is copied, so later changes to the caller's stack show only after another
  // SetupForStack.
  if (stack != nullptr) _stack = *stack;
  else _stack.reset();
  _showHint = showHint;
  SetEnabled(showHint && stack != nullptr);
}

void LongPressHintHandler::OnPointerDown(engine::PointerEventData& data) {
  // A press on a disabled handler isn't recorded, so enabling it while the finger is down starts
  // no timer.
  if (!IsActiveAndEnabled()) return;
  _isDown = true;
  _positionDown = data.Position;
}

void LongPressHintHandler::Update() {
  if (!_isDown || !HasHint()) return;
  _timeDown += GetWorld().Time().DeltaTime();
  if (_timeDown < kLongPress) return;
  OpenHint();
  _timeDown = 0.0f;
  // Ends the press as far as the timer goes, so a finger that stays down opens the hint once and
  // not every 0.3 s.
  _isDown = false;
}

void LongPressHintHandler::OnPointerUp(engine::PointerEventData&) {
  _isDown = false;
  // Asked for whether or not this press opened a hint, so a short tap also closes one that is
  // already showing.
  HintView::Hide(GetWorld());
}

void LongPressHintHandler::OnPointerExit(engine::PointerEventData&) {
  _isDown = false;
  HintView::Hide(GetWorld());
}

void HintTouchHandler::OpenHint() {
  // Update calls this only when HasHint is true, so without a stack _item is known to be set.
  if (_stack) HintView::ShowFor(GetWorld(), *_stack, _positionDown, 1.0f);
  else HintView::ShowFor(GetWorld(), static_cast<const LocalizableBaseItemDef&>(*_item), _positionDown, 1.0f);
}

void LocalizableBaseItemTouchHandler::OpenHint() {
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  HintView::ShowFor(GetWorld(), texts.TryLocalize(_item->GetNameKey()), texts.Localize(_item->GetDescriptionKey()),
                    _positionDown, 1.0f);
}

void ImmediateHintTouch::OnPointerDown(engine::PointerEventData&) {
  if (_item == nullptr) return;
  // The object's own position, without z, serves as the screen point, in place of the finger's
  // position that the long press uses.
  const engine::Vector3 at = GetTransform().Position();
  HintView::ShowFor(GetWorld(), static_cast<const LocalizableBaseItemDef&>(*_item), {at.x, at.y}, _backgroundAlpha);
}

void ImmediateHintTouch::OnPointerUp(engine::PointerEventData&) { HintView::Hide(GetWorld()); }

}  // namespace cairn::ui
