#pragma once
// The item hint: a small window beside the finger that lists an item's name, rarity,
// durability, main and optional stats, special properties and description, sized to its text
// and kept on screen; and the touch handlers that open it.
//
//   HintView::ShowFor(world, stack, finger, 1.0f);   // created (or rewritten) by the window manager
//   HintView::Hide(world);                           // destroyed: the next hint is a fresh window
//
// A long press is 0.3 s of game time. Its timer is cleared only when a hint opens, so a press
// released early leaves its time counted for the next press (0.2 s, release, 0.1 s opens one).
// The window is "UI/HintView" (InstallHints); its seven blocks stack from the top and the hint's
// height is the sum of the visible ones.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/hints/hints_extensions.h"
#include "client/ui/ui_window.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"
#include "logic/items/game_items_stack.h"

namespace cairn {
class LocalizableBaseItemDef;
namespace engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class BGTextFitter;

// One text block on a background sized to it.
class HintBlock final : public engine::Behaviour {
 public:
  HintBlock() = default;
  HintBlock(const HintBlock& original);

  engine::Ref<engine::Text> _text;
  engine::Ref<engine::Image> _bg;
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Color _color;
  engine::Ref<BGTextFitter> _bgTextFitter;

  // Keeps the background's colour with the alpha; shown exactly when the text is not empty.
  void Setup(const std::string& text, float bgAlpha);
  // Its height while active, else 0.
  float Height() const;

 private:
  void TakeOwnParts();
};

// One row of the special-properties list: an icon and its description.
class HintListBlockElement final : public engine::Behaviour {
 public:
  HintListBlockElement() = default;
  HintListBlockElement(const HintListBlockElement& original);

  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _description;
  engine::Ref<BGTextFitter> _bgFitter;
};

class HintListBlock final : public engine::Behaviour {
 public:
  HintListBlock() = default;
  HintListBlock(const HintListBlock& original);

  using Rows = std::vector<std::pair<std::string, std::shared_ptr<const engine::Sprite>>>;

  engine::Ref<engine::RectTransform> _root;
  engine::Ref<HintListBlockElement> _template;
  float _padding = 12.0f;  // inner margin on every side
  float _spacing = 6.0f;   // between rows
  engine::Ref<engine::RectTransform> _rectTransform;
  std::vector<engine::Ref<HintListBlockElement>> _elements;
  engine::Ref<engine::Image> _bg;
  engine::Color _color;

  // Shown exactly when there are rows; the rows made before are destroyed first.
  void Setup(const Rows& rows, float bgAlpha);
  float Height() const;
};

class HintView final : public UiWindow<HintView>, public ParametrizedWindow<HintData> {
 public:
  using HintData = ui::HintData;

  HintView() = default;
  HintView(const HintView& original);

  engine::Ref<HintBlock> _title, _rarity, _durability, _mainData, _optionalData;
  engine::Ref<HintListBlock> _specialProperties;
  engine::Ref<HintBlock> _description;
  engine::Ref<engine::RectTransform> _rectTransform;
  float _scaleFactor = 1.0f;

  // Nothing for a missing or empty stack.
  static void ShowFor(engine::World& world, const GameItemsStack& item, engine::Vector2 position, float bgAlpha);
  static void ShowFor(engine::World& world, const LocalizableBaseItemDef& item, engine::Vector2 position, float bgAlpha);
  static void ShowFor(engine::World& world, const std::string& title, const std::string& description,
                      engine::Vector2 position, float bgAlpha);
  static void Hide(engine::World& world);

  // A new hint (none registered) is laid out twice, a shown one once.
  void SetParameters(const HintData& parameters) override;
  // How many layouts the window has run (for the layout's own checks).
  int LayoutCount() const { return layouts_; }

 protected:
  void Awake() override;

 private:
  void Layout(const HintData& data);
  int layouts_ = 0;
};

// A long press of 0.3 s of game time at one point opens a hint there; a release or exit hides
// it. The timer is cleared only when a hint opens.
class LongPressHintHandler : public engine::Behaviour,
                             public engine::PointerDownHandler,
                             public engine::PointerUpHandler,
                             public engine::PointerExitHandler {
 public:
  static constexpr float kLongPress = 0.3f;

  bool _isDown = false;
  engine::Vector2 _positionDown;
  float _timeDown = 0.0f;

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnPointerExit(engine::PointerEventData& data) override;

 protected:
  LongPressHintHandler() = default;
  LongPressHintHandler(const LongPressHintHandler&) = default;
  void Update() override;
  // Whether there is something to show; the hint at the press point.
  virtual bool HasHint() const = 0;
  virtual void OpenHint() = 0;
};

// The item hint, for the stack when there is one, else for the item.
class HintTouchHandler final : public LongPressHintHandler {
 public:
  HintTouchHandler() = default;
  HintTouchHandler(const HintTouchHandler&) = default;

  static constexpr float kLongPress = LongPressHintHandler::kLongPress;

  const GameItemDef* _item = nullptr;
  std::optional<GameItemsStack> _stack;
  bool _showHint = false;

  // The hint is enabled only when showHint is set and there is an item (or a stack).
  void Setup(const GameItemDef* item, bool showHint);
  void SetupForStack(const GameItemsStack* stack, bool showHint);

 protected:
  bool HasHint() const override { return _stack.has_value() || _item != nullptr; }
  void OpenHint() override;
};

// A title-and-description hint for a definition (its name as it stands).
class LocalizableBaseItemTouchHandler final : public LongPressHintHandler {
 public:
  LocalizableBaseItemTouchHandler() = default;
  LocalizableBaseItemTouchHandler(const LocalizableBaseItemTouchHandler&) = default;

  const LocalizableBaseItemDef* _item = nullptr;

 protected:
  bool HasHint() const override { return _item != nullptr; }
  void OpenHint() override;
};

// Opens the item hint at once at its own position on press; release hides it.
class ImmediateHintTouch final : public engine::Behaviour,
                                 public engine::PointerDownHandler,
                                 public engine::PointerUpHandler {
 public:
  ImmediateHintTouch() = default;
  ImmediateHintTouch(const ImmediateHintTouch&) = default;

  const GameItemDef* _item = nullptr;
  float _backgroundAlpha = 1.0f;

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
};

// A block's text on its background: the background keeps its colour (kept) with the alpha, the
// block shown exactly when the text is not empty, its fitter refreshed.
void SetupTextBlock(engine::GameObject& block, engine::Text* label, engine::Image* bg, BGTextFitter* fitter,
                    const std::string& text, float bgAlpha, engine::Color& kept);

// Registers "UI/HintView" among the resources and the window's type.
void InstallHints(engine::World& world);

}  // namespace cairn::ui
