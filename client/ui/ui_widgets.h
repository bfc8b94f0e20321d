#pragma once
// Small components of window layouts: a labelled button, a label that follows its button's
// enabled look, a two-state button look, a number badge, the buttons that switch between sibling
// screens, text wrappers, a font size chooser better than best fit for long texts, and an appear
// animation for a group of images and texts.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/ui/ui_window.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RichText;
class Sprite;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

class ITextButton {
 public:
  virtual ~ITextButton() = default;
  virtual engine::UiEvent<>& OnClick() = 0;
  virtual std::string Text() const = 0;
  virtual void SetText(std::string text) = 0;
};

class TextButton final : public engine::Behaviour, public ITextButton {
 public:
  TextButton() = default;
  TextButton(const TextButton&) = default;
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Text> _text;

  engine::UiEvent<>& OnClick() override;
  std::string Text() const override;
  void SetText(std::string text) override;
};

// Colours its label with its button's normal or disabled colour, following the interactable flag.
class ButtonTextColor final : public engine::Behaviour {
 public:
  ButtonTextColor() = default;
  // A copy finds its label and button again when it wakes.
  ButtonTextColor(const ButtonTextColor& original) : engine::Behaviour(original) {}

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Apply();
  engine::Ref<engine::Text> text_;
  engine::Ref<engine::Button> button_;
  bool isInteractAble_ = false;
};

class CustomOnOffBtn final : public engine::Behaviour {
 public:
  CustomOnOffBtn() = default;
  CustomOnOffBtn(const CustomOnOffBtn&) = default;
  engine::Color _textColorOn;
  engine::Color _textColorOff;
  std::shared_ptr<const engine::Sprite> _btnSpriteOn;
  std::shared_ptr<const engine::Sprite> _btnSpriteOff;
  engine::Ref<engine::Button> _btn;
  engine::Ref<engine::RichText> _btnText;

  engine::Button* Button() const { return _btn.Get(); }
  void SetState(bool isOn);
};

// The number badge of buttons and tabs.
class CounterUnit final : public engine::Behaviour {
 public:
  CounterUnit() = default;
  CounterUnit(const CounterUnit&) = default;
  engine::Ref<engine::RichText> _text;
  engine::Ref<engine::CanvasGroup> _canvasGroup;

  // Shown exactly when count > 0, with the number.
  void Setup(int count);
  void SetActive(bool active);
  void SetText(const std::string& text);
  // Transparent or not; the badge keeps its place and stays active.
  void SetVisible(bool visible);
};

// The named UI elements the view buttons (and the tutorial) know.
enum class UIElementType { QuestsBtn = 2, ShopBtn = 5, InventoryBtn = 6, CraftBtn = 7, MailStorageBtn = 25 };

// A button that switches to a sibling screen: on while its screen is the window it sits in.
// The screens are found by name among the registered window types (WindowTypes); a screen
// opened by an operation of its own (the quest family, the shop on its special tab, the in-hand
// craft screen) is opened by the operation registered with its type.
class ViewButton final : public engine::Behaviour {
 public:
  ViewButton() = default;
  ViewButton(const ViewButton&) = default;
  engine::Ref<engine::GameObject> _onState;
  engine::Ref<engine::GameObject> _offState;
  UIElementType _type = UIElementType::ShopBtn;
  engine::Ref<engine::Button> _btn;
  engine::Ref<CounterUnit> _counterUnit;

  // Throws std::logic_error for an element type no view button has.
  void SetupWindow(IUiWindow* parentWindow);
  void SetInOn(bool isOn);

  // The screens of a type by name: the quest family for QuestsBtn, one screen for the others.
  static std::vector<std::string_view> ScreensOf(UIElementType type);
  // The window types a view button may sit in.
  static const std::vector<std::string_view>& ParentScreens();

 protected:
  void Awake() override;

 private:
  void Click();
  engine::Ref<IUiWindow> parentWindow_;
};

class ViewButtonsGroup final : public engine::Behaviour {
 public:
  ViewButtonsGroup() = default;
  ViewButtonsGroup(const ViewButtonsGroup&) = default;

 protected:
  void Awake() override;
};

// A text of either kind: a rich text label or a plain one.
class TextGraphic {
 public:
  void SetTarget(engine::Component* target);
  bool HasTarget() const;
  // Empty without a target.
  std::string Text() const;
  void SetText(const std::string& text);

 private:
  engine::Ref<engine::Component> _target;
};

class TextWrapper : public engine::Behaviour {
 public:
  virtual void SetupText(const std::string& text) = 0;

 protected:
  TextWrapper() = default;
  TextWrapper(const TextWrapper&) = default;
};

class TMPTextWrapper final : public TextWrapper {
 public:
  TMPTextWrapper() = default;
  TMPTextWrapper(const TMPTextWrapper& original) : TextWrapper(original) {}
  void SetupText(const std::string& text) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::RichText> _text;
};

// Picks a font size that fills the label's box better than the engine's best fit when that
// shrinks the text too much, never below best fit's own choice.
class TextBestFitWrapper final : public TextWrapper {
 public:
  TextBestFitWrapper() = default;
  // A copy measures its own label afresh.
  TextBestFitWrapper(const TextBestFitWrapper& original) : TextWrapper(original) {}
  void SetupText(const std::string& text) override;
  // Best fit off, the size given, the text set.
  void SetupText(int size, const std::string& text);

 private:
  void Initialize();
  engine::Ref<engine::Text> _text;
  bool _initialized = false;
  engine::Vector2 _initialExtents;
  engine::Vector2 _extents;
};

// Each time its object becomes active: its images and texts fade and scale from a start to an
// end, and the object itself moves from a start to an end position.
class ChildrensComponentTweenAnim final : public engine::Behaviour {
 public:
  ChildrensComponentTweenAnim() = default;
  ChildrensComponentTweenAnim(const ChildrensComponentTweenAnim&) = default;
  float _animTime = 1.5f;
  bool _useScaleAnim = false;
  float _startScale = 1.0f;
  float _endScale = 1.0f;
  engine::Ease _scaleEase = engine::Ease::Unset;
  bool _useAlphaAnim = false;
  float _startAlpha = 0.0f;
  float _endAlpha = 0.0f;
  engine::Ease _alphaEase = engine::Ease::Unset;
  bool _useMoveAnim = false;
  engine::Vector2 _startPos;
  engine::Vector2 _endPos;
  engine::Ease _moveEase = engine::Ease::Unset;

 protected:
  void OnEnable() override;
};

}  // namespace cairn::ui
