#pragma once
// What acts on the player, as icons and as a described list: the HUD's effect icons
// (EffectView, driven by the effect row of temporary_effects_ui.h), the list pop-up both the HUD
// and the inventory open (BuffPopUp with its rows, BuffPopUpElement), and the inventory's one
// summary icon of all effects (InventoryBuffIconView). They hand effects around as EffectData.
//
// Times: the icons and rows keep an end time stamp on the client's logic clock (LogicNowMs) and
// count down from it each frame; an effect without a time limit carries -1 and shows no time.
// An ordinary icon whose time ran out with no stacks left raises OnDeactivate every frame until
// its owner removes it; one with stacks left stays. The experience boost's icon follows the
// boost module's stack count and normalised time itself.
//
// The HUD's pop-up closes itself _maxTimer seconds after the last ResetTimer when shown with the
// timer on; the inventory shows it without. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {
struct ActiveBuff;
class Buff;
class DecorAbilitiesDef;
enum class BuffClassification : int32_t;
namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui::hud {

using EffectSprite = std::shared_ptr<const engine::Sprite>;

// The ids of the effects that are not buffs of the logic.
inline constexpr const char* kHungerEffectId = "Hunger_buff";
inline constexpr const char* kThirstEffectId = "Thirst_buff";
inline constexpr const char* kXPBoostEffectId = "XPBoost_buff";

struct EffectData {
  std::string Id;
  EffectSprite Icon;
  int32_t StackCount = 0;
  float DurationLeft = -1.0f;  // seconds; negative for no time limit
  float Duration = -1.0f;
  std::string Description;
  BuffClassification Classification{};
};

// The client's logic clock in milliseconds (the clock commands are timed by); 0 before the
// game core is ready.
int64_t LogicNowMs(engine::World& world);

// An effect's picture through the resource manager: a buff's or an ability's OverrideIcon, else
// id + "_icon"; the fixed effects' id + "_icon". None when missing: the desktop player carries
// no effect pictures, and a missing one shows an empty icon.
EffectSprite EffectIcon(engine::World& world, const Buff& buff);
EffectSprite EffectIcon(engine::World& world, const DecorAbilitiesDef& ability);
EffectSprite FixedEffectIcon(engine::World& world, const std::string& id);

// (seconds left, full seconds) of an active buff: a period buff's SecondsPerTick times its ticks
// left and its Duration in ticks; a permanent buff's start + Duration - now and Duration, each
// in whole seconds (milliseconds divided toward zero). Any other kind throws std::logic_error
// "Using uknown Buff type".
std::pair<float, float> ActiveBuffDuration(const ActiveBuff& effect, int64_t nowMs);

class EffectView final : public engine::Behaviour {
 public:
  EffectView() = default;
  EffectView(const EffectView& original) = default;

  engine::Ref<engine::Image> _backgroundView;   // filled: the fraction of time left
  engine::Ref<engine::Image> _backgroundStack;  // behind the stack count
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::GameObject> _stackView;   // shown with more than one stack
  engine::Ref<engine::Text> _stackText;
  engine::Ref<engine::Button> _button;

  std::function<void(const std::string&)> OnDeactivate = [](const std::string&) {};
  std::function<void(const EffectData&)> OnClick = [](const EffectData&) {};
  std::function<void(const EffectData&)> OnUpdate = [](const EffectData&) {};

  void Initialize(std::string id, EffectSprite sprite, int32_t stackCount, float durationLeft, float maxDuration,
                  BuffClassification classification, engine::Color color);
  void AddStack();
  void RemoveStack();
  void UpdateDuration(float durationLeft, float maxDuration, bool toMax);
  // The running boost's full duration as both the full and the left time.
  void UpdateExpBoostDurationValues();
  // The boost's icon first takes its time left from the boost module.
  EffectData GenerateData();

  const std::string& Id() const { return _id; }
  int32_t StackCount() const { return _stackCount; }
  float DurationLeft() const { return _durationLeft; }
  float MaxDuration() const { return _maxDuration; }
  bool NeedDurationAnimate() const { return _needDurationAnimate; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void RedrawStack();

  bool _needDurationAnimate = false;
  std::string _id;
  int32_t _stackCount = 0;
  float _maxDuration = 0.0f;
  float _durationLeft = 0.0f;
  BuffClassification _buffClassification{};
  bool _isExpBoostBuff = false;
  int64_t _endTimeStamp = 0;
};

class BuffPopUpElement final : public engine::Behaviour {
 public:
  BuffPopUpElement() = default;
  BuffPopUpElement(const BuffPopUpElement& original) = default;

  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _background;  // tinted by the effect's classification
  engine::Ref<engine::Text> _durationText;
  engine::Ref<engine::Text> _descriptionText;

  void Initialize(const EffectData& data, engine::Color color);
  float DurationLeft() const { return _durationLeft; }

 protected:
  void Update() override;

 private:
  void RedrawDuration();

  int64_t _endTimeStamp = 0;
  float _durationLeft = -1.0f;
};

class BuffPopUp final : public engine::Behaviour {
 public:
  BuffPopUp() = default;
  BuffPopUp(const BuffPopUp& original) = default;

  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<BuffPopUpElement> _elementTemplate;
  engine::Ref<engine::RectTransform> _elementsContainer;
  engine::Ref<engine::RectTransform> _scrollContentContainer;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::RectTransform> _parent;           // moved onto the tracker
  engine::Ref<engine::RectTransform> _positionTracker;  // optional
  float _maxTimer = 5.0f;

  // Rebuilds the rows: positive effects in positiveColor, the others in negativeColor.
  void Initialize(const std::vector<EffectData>& data, engine::Color positiveColor, engine::Color negativeColor,
                  bool activateTimer);
  void ResetTimer() { _timer = _maxTimer; }
  // Rows x the row template's height below 3 rows, 2.5 rows from 3 on; the scroll content
  // holds them all.
  void SetSize(int count);
  void SetPosition();
  // Removes every row.
  void Clear();

  bool IsShown() const;
  void Show();
  void Hide();
  bool IsTimerActivated() const { return _isTimerActivated; }
  float Timer() const { return _timer; }
  // The rows now in the container, in order.
  std::vector<BuffPopUpElement*> Rows() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool _isTimerActivated = false;
  float _timer = 0.0f;
};

// The inventory's summary of all effects: the count of positive and of negative ones, and the
// pop-up listing them (no auto-close).
class InventoryBuffIconView final : public engine::Behaviour {
 public:
  InventoryBuffIconView() = default;
  InventoryBuffIconView(const InventoryBuffIconView& original) = default;

  engine::Ref<engine::GameObject> _view;
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::GameObject> _singleVariant;
  engine::Ref<engine::GameObject> _splitVariant;
  engine::Ref<engine::Text> _leftCountText;
  engine::Ref<engine::Text> _middleCountText;
  engine::Ref<engine::Text> _rightCountText;
  engine::Ref<BuffPopUp> _buffPopUp;
  engine::Color _positiveBuffColor{0, 1, 0, 1};
  engine::Color _negativeBuffColor{1, 0, 0, 1};

  void Redraw();
  void OpenPopUp();
  void ClosePopUp();
  const std::vector<EffectData>& Effects() const { return _effectList; }

  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class E>
  void OnEffectEvent(const E&) {
    Redraw();
  }
  template <class E>
  void OnIgnoredEvent(const E&) {}
  void Follow(bool subscribe);
  void Toggle();

  std::vector<EffectData> _effectList;
  Lifetime _lifetime;  // last: the bridge forgets this view first
};

}  // namespace cairn::ui::hud
