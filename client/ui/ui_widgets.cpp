/*
 * Implements the behaviours that keep a window's buttons, badges and labels in step with their
 * state, and animates groups of images and texts as they appear. Screen switching starts in
 * ViewButtonsGroup, which finds the enclosing window and hands it to its ViewButtons. Each turns
 * on or off by that window's name, and a click hides the window and opens the button's own screen.
 * TextBestFitWrapper measures its box once, searches for a font size and fixes it on the label.
 * Unset labels and badges are skipped, but TextButton::OnClick throws without its button.
 */
#include "client/ui/ui_widgets.h"

#include <cfenv>
#include <cmath>
#include <stdexcept>

#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace cairn::ui {

engine::UiEvent<>& TextButton::OnClick() {
  if (!_button) throw std::logic_error("a text button without its button");
  return _button->OnClick();
}
std::string TextButton::Text() const { return _text ? _text->GetText() : std::string(); }
void TextButton::SetText(std::string text) {
  if (_text) _text->SetText(std::move(text));
}

void ButtonTextColor::Awake() {
  text_ = GetComponent<engine::Text>();
  button_ = GetGameObject().GetComponentInParent<engine::Button>(true);
  // Colours the label at once: the cached flag starts false, so LateUpdate would see no change on
  // a button that starts disabled.
  if (text_ && button_) Apply();
}

void ButtonTextColor::Apply() {
  isInteractAble_ = button_->Interactable();
  const engine::ColorBlock& colors = button_->Colors();
  text_->SetColor(isInteractAble_ ? colors.NormalColor : colors.DisabledColor);
}

// Polls the flag and recolours only when it differs from the one Apply stored; a changed colour
// block alone shows at the next flip.
void ButtonTextColor::LateUpdate() {
  if (text_ && button_ && button_->Interactable() != isInteractAble_) Apply();
}

void CustomOnOffBtn::SetState(bool isOn) {
  if (_btn) {
    if (auto* image = _btn->GetComponent<engine::Image>()) image->SetSprite(isOn ? _btnSpriteOn : _btnSpriteOff);
  }
  if (_btnText) _btnText->SetColor(isOn ? _textColorOn : _textColorOff);
}

void CounterUnit::Setup(int count) {
  // A count of 0 or less deactivates the object, yet the text is still written, so no old number
  // remains.
  SetActive(count > 0);
  SetText(std::to_string(count));
}
void CounterUnit::SetActive(bool active) { GetGameObject().SetActive(active); }
void CounterUnit::SetText(const std::string& text) {
  if (_text) _text->SetText(text);
}
// Touches alpha only, so a badge that Setup deactivated stays hidden when a view button turns it
// visible again.
void CounterUnit::SetVisible(bool visible) {
  if (_canvasGroup) _canvasGroup->SetAlpha(visible ? 1.0f : 0.0f);
}

// Order matters: Click opens the first name, so QuestsBtn asks for kQuestUI, while SetupWindow
// accepts all five names as its own screen.
std::vector<std::string_view> ViewButton::ScreensOf(UIElementType type) {
  switch (type) {
    case UIElementType::QuestsBtn:
      return {window_keys::kQuestUI, window_keys::kDailyQuestUI, window_keys::kAchievementsUI, window_keys::kRewardForOnlineUI,
              window_keys::kDiaryUI};
    case UIElementType::ShopBtn:
      return {window_keys::kShopUI};
    case UIElementType::InventoryBtn:
      return {window_keys::kPlayerInventoryUI};
    case UIElementType::CraftBtn:
      return {window_keys::kInHandCraftView};
    case UIElementType::MailStorageBtn:
      return {window_keys::kMailStorageUI};
  }
  throw std::logic_error("a view button has no element type " + std::to_string(static_cast<int>(type)));
}

// The union of the lists in ScreensOf, kept by hand. A screen added there belongs here too, or a
// click from its window throws.
const std::vector<std::string_view>& ViewButton::ParentScreens() {
  static const std::vector<std::string_view> screens = {window_keys::kQuestUI,       window_keys::kDailyQuestUI,      window_keys::kAchievementsUI,
                                                        window_keys::kRewardForOnlineUI, window_keys::kDiaryUI,       window_keys::kShopUI,
                                                        window_keys::kMailStorageUI,  window_keys::kPlayerInventoryUI, window_keys::kInHandCraftView};
  return screens;
}

void ViewButton::Awake() {
  if (engine::Button* button = _btn.Get()) button->OnClick().AddListener([this] { Click(); });
}

void ViewButton::SetupWindow(IUiWindow* parentWindow) {
  parentWindow_ = parentWindow;
  // Resolved even without a parent, so a wrong type throws at setup and not at the first click.
  const std::vector<std::string_view> screens = ScreensOf(_type);
  bool isOn = false;
  if (parentWindow != nullptr) {
    const std::string& parent = parentWindow->OwnWindowType().Name();
    for (std::string_view screen : screens) isOn = isOn || screen == parent;
  }
  SetInOn(isOn);
}

void ViewButton::SetInOn(bool isOn) {
  if (_onState) _onState->SetActive(isOn);
  if (_offState) _offState->SetActive(!isOn);
  // An on button takes no clicks, so it cannot hide and reopen the window it sits in.
  if (_btn) _btn->SetInteractable(!isOn);
  if (_counterUnit) _counterUnit->SetVisible(!isOn);
}

void ViewButton::Click() {
  engine::World& world = GetWorld();
  std::string askedBy = "a view button";
  if (IUiWindow* parent = parentWindow_.Get()) {
    const WindowType own = parent->OwnWindowType();
    bool known = false;
    for (std::string_view screen : ParentScreens()) known = known || screen == own.Name();
    // Thrown before Hide, so a button in an unexpected window leaves that window as it was.
    if (!known) throw std::logic_error("a view button in the window " + own.Name() + ", which has none");
    UiWindowsManager::Instance(world).Hide(own);
    askedBy += " of " + own.Name();
  }
  OpenWindowByKey(world, ScreensOf(_type).front(), askedBy);
}

void ViewButtonsGroup::Awake() {
  IUiWindow* window = nullptr;
  // The callback returns true to go on, so the walk ends at the first component that is also a
  // window. With none, the buttons get null and show their off state.
  GetGameObject().ForEachUpward(true, [&](engine::Component& c) {
    window = dynamic_cast<IUiWindow*>(&c);
    return window == nullptr;
  });
  for (ViewButton* button : GetComponentsInChildren<ViewButton>()) button->SetupWindow(window);
}

void TextGraphic::SetTarget(engine::Component* target) { _target = target; }
bool TextGraphic::HasTarget() const { return _target.Get() != nullptr; }

std::string TextGraphic::Text() const {
  engine::Component* target = _target.Get();
  if (target == nullptr) return {};
  // A target of neither kind reads as empty, although HasTarget is true.
  if (auto* rich = engine::ComponentCast<engine::RichText>(*target)) return rich->GetText();
  if (auto* plain = engine::ComponentCast<engine::Text>(*target)) return plain->GetText();
  return {};
}

void TextGraphic::SetText(const std::string& text) {
  engine::Component* target = _target.Get();
  if (target == nullptr) return;
  if (auto* rich = engine::ComponentCast<engine::RichText>(*target)) rich->SetText(text);
  else if (auto* plain = engine::ComponentCast<engine::Text>(*target)) plain->SetText(text);
}

void TMPTextWrapper::Awake() { _text = GetComponent<engine::RichText>(); }

void TMPTextWrapper::SetupText(const std::string& text) {
  // Covers a call that comes before Awake.
  if (!_text) _text = GetComponent<engine::RichText>();
  if (_text) _text->SetText(text);
}

// Runs once, so later changes of the box are not seen. Text generation gets the unscaled size;
// measured heights are held against the scaled one plus 2, so a box 50 high at scale 2 allows 102.
void TextBestFitWrapper::Initialize() {
  _text = GetComponent<engine::Text>();
  const engine::Vector2 size = GetGameObject().GetOrAddComponent<engine::RectTransform>().Size();
  const engine::Vector3 scale = GetTransform().LossyScale();
  _initialExtents = size;
  _extents = {size.x * scale.x + 2.0f, size.y * scale.y + 2.0f};
  _initialized = true;
}

namespace {
// To one decimal, halves to even.
float RoundTenths(float value) {
  // nearbyint follows the current rounding mode, so the caller's mode is saved and put back. 0.25
  // gives 0.2 and 0.75 gives 0.8.
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const float rounded = std::nearbyint(value * 10.0f) / 10.0f;
  std::fesetround(previous);
  return rounded;
}
}  // namespace

void TextBestFitWrapper::SetupText(const std::string& text) {
  if (!_initialized) Initialize();
  engine::Text* label = _text.Get();
  if (label == nullptr) return;
  label->SetText(text);
  engine::TextGenerator& generator = engine::UiTextGenerator(GetWorld());
  engine::TextSettings settings = label->GenerationSettings(_initialExtents);
  // Set on the local settings, because the label's own flag is off once an earlier call has fixed
  // a size.
  settings.ResizeTextForBestFit = true;
  const std::string shown = label->ShownText();
  const int chosen = generator.FontSizeFor(shown, settings);
  const float height = generator.PreferredHeight(shown, settings);
  const int maximum = settings.ResizeTextMaxSize;
  // Best fit is kept when its text fills 80% of the allowed height: with a limit of 100, a height
  // of 85 returns here and 60 goes on to the search. The first test keeps a zero height out of the
  // division.
  if (_extents.y <= 0.0f || height / _extents.y >= 0.8f || chosen == maximum) return;
  settings.ResizeTextForBestFit = false;
  int size = maximum;
  int next = maximum;
  bool found = false;
  for (int attempt = 0; attempt < 5 && !found; ++attempt) {
    settings.FontSize = size;
    const float h = generator.PreferredHeight(shown, settings);
    if (h <= _extents.y) {
      found = true;
      break;
    }
    const float d = static_cast<float>(size);
    const float r = RoundTenths(1.0f - static_cast<float>(chosen) / d);
    // Moves part of the way to the proportional size. With chosen 20, size 40, limit 100 and h
    // 200, r is 0.5 and the proportional size 20, so 40 - 0.5 * 20 - 1 gives 29. The final 1 makes
    // the size shrink even when r rounds to 1.
    next = static_cast<int>(std::floor(d - (1.0f - r) * (d - _extents.y * d / h))) - 1;
    // Best fit's own size fits; the search never goes below it (a text far too long would
    // otherwise reach sizes of 0 or less).
    if (next <= chosen) {
      size = chosen;
      found = true;
      break;
    }
    size = next;
  }
  // After five misses the last next is unmeasured, so the halfway size is taken: chosen 20 and
  // next 25 give 22.
  if (!found) size = std::max(chosen, chosen + (next - chosen) / 2);
  SetupText(size, text);
}

void TextBestFitWrapper::SetupText(int size, const std::string& text) {
  if (!_initialized) Initialize();
  engine::Text* label = _text.Get();
  if (label == nullptr) return;
  label->SetResizeTextForBestFit(false);
  label->SetFontSize(size);
  label->SetText(text);
}

void ChildrensComponentTweenAnim::OnEnable() {
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  const std::vector<engine::Image*> images = GetComponentsInChildren<engine::Image>();
  const std::vector<engine::Text*> texts = GetComponentsInChildren<engine::Text>();
  // Tweens left from an earlier activation would keep writing over the start values set below.
  tweens.Kill(&GetTransform());
  for (engine::Image* image : images) tweens.Kill(image);
  for (engine::Text* text : texts) tweens.Kill(text);
  if (_useAlphaAnim) {
    const auto fade = [&](engine::Graphic& graphic) {
      engine::Color color = graphic.GetColor();
      // Only alpha changes, the tint stays. Fade is given just an end value, so the start must be
      // in place first.
      color.a = _startAlpha;
      graphic.SetColor(color);
      tweens.Fade(graphic, _endAlpha, _animTime).SetEase(_alphaEase);
    };
    for (engine::Image* image : images) fade(*image);
    for (engine::Text* text : texts) fade(*text);
  }
  if (_useScaleAnim) {
    const auto scale = [&](engine::Transform& t) {
      // The kills above target images and texts, not their transforms. This also stops an object
      // holding both from running two scale tweens.
      tweens.Kill(&t);
      t.SetLocalScale({_startScale, _startScale, _startScale});
      tweens.Scale(t, _endScale, _animTime).SetEase(_scaleEase);
    };
    for (engine::Image* image : images) scale(image->GetTransform());
    for (engine::Text* text : texts) scale(text->GetTransform());
  }
  if (_useMoveAnim) {
    auto& rect = GetGameObject().GetOrAddComponent<engine::RectTransform>();
    rect.SetAnchoredPosition(_startPos);
    tweens.AnchoredMove(rect, _endPos, _animTime).SetEase(_moveEase);
  }
}

}  // namespace cairn::ui
