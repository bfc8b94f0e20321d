#pragma once
// Small pieces several screens put on their objects: a scroll view that hands drags along the
// axis it does not scroll to the views around it, the resources trader's goods-refresh timer, an
// on-screen button polled like a hardware one, a click forwarder, a cooldown overlay, and the
// records that carry the outcome of rewarded adverts.

#include <functional>
#include <map>
#include <string>

#include "client/ads/advertisement_events.h"
#include "core/events/event.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_events.h"

namespace cairn {

class Commands;
class ResourcesTraderType;

// A scroll view that hands a drag mostly along an axis it does not scroll to every handler of
// every ancestor (a horizontal list inside a vertical one lets vertical drags scroll the outer
// list). Equal deltas stay with the view.
class ScrollRectExtension final : public engine::ScrollRect {
 public:
  bool routeToParent = false;

  void OnInitializePotentialDrag(engine::PointerEventData& data) override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

 private:
  // On each ancestor from the parent up, in component order, every component of kind T.
  template <class T>
  void DoForParents(const std::function<void(T&)>& action);
};

// The resources trader's "goods refresh in ..." label: the goods title once the refresh is due
// (and TimerEnded raised every frame until the goods are regenerated), else the timer.
class RefreshGoodsTimerUI final : public engine::Behaviour {
 public:
  void SetLabel(engine::RichText* label) { _updateGoodsTimeText = label; }
  void Initialize(const ResourcesTraderType& type, Commands& commands);

  // Starts with one empty callback.
  engine::Signal<> TimerEnded;

  RefreshGoodsTimerUI() { static_cast<void>(TimerEnded.Add([] {})); }
  RefreshGoodsTimerUI(const RefreshGoodsTimerUI& original) : engine::Behaviour(original) {
    static_cast<void>(TimerEnded.Add([] {}));
  }

 protected:
  void Update() override;

 private:
  engine::Ref<engine::RichText> _updateGoodsTimeText;
  const ResourcesTraderType* _resourcesTraderType = nullptr;
  Commands* _resourcesTraderModule = nullptr;
  std::string _updateGoodsTimerText;
  std::string _goodsTitleText;
};

namespace custom_input {

// An on-screen button read like a hardware button: held, pressed in the last frame, released in
// the last frame. Registered by name among the world's buttons when it starts.
class CustomButton final : public engine::Behaviour,
                           public engine::PointerDownHandler,
                           public engine::PointerUpHandler {
 public:
  // The world's buttons by name (the one that started last under a name).
  static std::map<std::string, engine::Ref<CustomButton>>& AllButtons1(engine::World& world);
  static CustomButton* Find(engine::World& world, const std::string& name);

  const std::string& Name() const { return _name; }
  void SetName(std::string newName);
  bool GetButton() const { return _isPressed; }
  // True only in the frame right after the press (or release) frame.
  bool GetButtonDown() const;
  bool GetButtonUp() const;
  void Press();
  void Release();
  void SetDefault();

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

  // Set before it starts (the editor's name).
  void SetInitialName(std::string name) { _name = std::move(name); }

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void Register();

  std::string _name;
  bool _isPressed = false;
  std::int64_t _lastPressedFrame = -1;
  std::int64_t _lastReleasedFrame = -1;
};

}  // namespace custom_input

namespace utils {

// Forwards clicks on its object to OnClick.
class PointerClickHandler final : public engine::Behaviour, public engine::PointerClickHandler {
 public:
  std::function<void()> OnClick;
  void OnPointerClick(engine::PointerEventData& data) override;
};

}  // namespace utils

namespace ui {

// A radial fill over a button or slot for its cooldown, with an optional seconds counter.
class CooldownIndicator final : public engine::Behaviour {
 public:
  void SetUp(engine::Image* indicator, engine::RichText* counter) {
    _indicator = indicator;
    _counter = counter;
  }
  void SetValue(float value, int seconds);
  void SetColor(engine::Color color);

 private:
  engine::Ref<engine::Image> _indicator;
  engine::Ref<engine::RichText> _counter;
};

}  // namespace ui

}  // namespace cairn
