#pragma once
// The pop-up base, the fade view and the foldable panel.
//
// A pop-up slides its panel in along a three-point curve (hidden, between, shown) in 0.2 s while
// its background darkens to 0.75 alpha, and out again the same way; at the end of the way out it
// deactivates or destroys itself as its settings say. ui::PopUp runs on unscaled time (it moves
// with the game paused) and has a per-frame hook; the older cairn::PopUp runs on game time.
//
//   popUp.ShowWindow();      // from a window's OnEnable
//   popUp.DisableWindow();   // starts the way out; no window-close event is pushed for it

#include <array>
#include <functional>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn::engine {
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace cairn::engine

namespace cairn::ui {

class PopUpMotion : public engine::Behaviour {
 public:
  enum class PopUpState { Show = 0, Hide = 1 };
  struct PopUpSettings {
    engine::Ref<engine::RectTransform> PanelToMove;
    engine::Ref<engine::Image> BackgroundImage;
    bool DestroyAtEnd = false;
    bool DisableAtEnd = false;
    engine::Vector2 ShowPos;
    engine::Vector2 HidePos;
    engine::Vector2 BetweenPos;
  };
  static constexpr float kEstimatedTime = 0.2f;

  PopUpSettings& Settings() { return popUpSettings_; }
  PopUpState State() const { return state_; }

  void ShowWindow();
  void DisableWindow();
  // Neither destroyed nor deactivated at the end of the way out.
  void DontDestroyOrDisable();

 protected:
  explicit PopUpMotion(bool scaledTime) : scaledTime_(scaledTime) {}
  PopUpMotion(const PopUpMotion&) = default;

  void Start() override;
  // The animation, after the hook of the subclass.
  void Step();

 private:
  PopUpSettings popUpSettings_;
  std::array<engine::Vector2, 3> points_{};
  std::array<engine::Vector2, 3> reversePoints_{};
  float time_ = 0.5f;
  PopUpState state_ = PopUpState::Hide;
  bool scaledTime_ = false;
};

class PopUp : public PopUpMotion {
 public:
  PopUp() : PopUpMotion(false) {}
  PopUp(const PopUp&) = default;

 protected:
  // First in every frame step, before the animation, even without a panel.
  virtual void OnUpdate() {}
  void Update() override {
    OnUpdate();
    Step();
  }
};

// Fades a full-screen image to black (FadeIn) or from black (FadeOut) over game time and then
// calls back once; the image keeps its last colour.
class FadeView final : public engine::Behaviour {
 public:
  enum class FadeType { FadeIn = 0, FadeOut = 1 };
  FadeView() = default;
  FadeView(const FadeView&) = default;

  void SetFadeImage(engine::Image* image);
  // Throws std::invalid_argument without a callback.
  void Show(float duration, std::function<void()> onEndAction, FadeType fadeType);
  bool FadeCompleted() const { return fadeCompleted_; }

 protected:
  void Update() override;

 private:
  engine::Ref<engine::Image> fadeImage_;
  float fadeTime_ = 1.0f;
  float currentTimer_ = 0.0f;
  bool fadeCompleted_ = true;
  FadeType currentFadeType_ = FadeType::FadeIn;
  std::function<void()> onEndAction_;
  engine::Color startColor_;
};

// A panel with an open and a closed look and a button for each way.
class HiddenPanel : public engine::Behaviour {
 public:
  HiddenPanel() = default;
  HiddenPanel(const HiddenPanel& original);

  void SetUp(engine::GameObject* openState, engine::GameObject* closedState, engine::Button* openBtn,
             engine::Button* closeBtn);
  bool IsOpen() const { return isOpen_; }
  void Open();
  void Close();

 protected:
  void Awake() override;
  virtual void OnAwake() {}
  virtual void OnOpen() {}
  virtual void OnClose() {}

 private:
  engine::Ref<engine::GameObject> openState_;
  engine::Ref<engine::GameObject> closedState_;
  engine::Ref<engine::Button> openBtn_;
  engine::Ref<engine::Button> closeBtn_;
  bool isOpen_ = false;
};

}  // namespace cairn::ui

namespace cairn {

// The older waiting pop-up's base: ui::PopUp on game time, without the per-frame hook.
class PopUp final : public ui::PopUpMotion {
 public:
  PopUp() : PopUpMotion(true) {}
  PopUp(const PopUp&) = default;

 protected:
  void Update() override { Step(); }
};

}  // namespace cairn
