/*
 * Moves a pop-up's panel along a curve, fades a full-screen image and switches a two-state panel.
 * Both animations work the same way: a call such as ShowWindow or Show resets a timer and records
 * the direction, and the per-frame step advances the timer, draws from the clamped progress and
 * idles once the time is past. HiddenPanel has no animation and just swaps two objects when its
 * buttons are clicked.
 */
#include "client/ui/pop_up.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

using engine::Vector2;

void PopUpMotion::ShowWindow() {
  // A repeated call must not restart the slide. The state starts as Hide, so the first call
  // passes.
  if (state_ == PopUpState::Show) return;
  GetGameObject().SetActive(true);
  time_ = 0.0f;
  state_ = PopUpState::Show;
}

void PopUpMotion::DisableWindow() {
  if (state_ == PopUpState::Hide) return;
  time_ = 0.0f;
  state_ = PopUpState::Hide;
}

void PopUpMotion::DontDestroyOrDisable() {
  popUpSettings_.DestroyAtEnd = false;
  popUpSettings_.DisableAtEnd = false;
}

void PopUpMotion::Start() {
  engine::RectTransform* panel = popUpSettings_.PanelToMove.Get();
  if (panel == nullptr) {
    GetWorld().Log().LogError("Panel To PopUp menu name " + Name() + " do not set");
    return;
  }
  // The curves are copied once, so the positions in the settings must be final before Start; the
  // way back is the same three points reversed.
  points_ = {popUpSettings_.HidePos, popUpSettings_.BetweenPos, popUpSettings_.ShowPos};
  reversePoints_ = {popUpSettings_.ShowPos, popUpSettings_.BetweenPos, popUpSettings_.HidePos};
  panel->SetAnchoredPosition(popUpSettings_.HidePos);
}

namespace {
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
// A quadratic curve that starts at the first point and ends at the last but is only drawn towards
// the middle one. For 0, 10 and 100 at t = 0.5 the inner steps give 5 and 55, and the result is
// 30.
Vector2 Bezier(const std::array<Vector2, 3>& p, float t) { return Lerp(Lerp(p[0], p[1], t), Lerp(p[1], p[2], t), t); }
}  // namespace

void PopUpMotion::Step() {
  engine::RectTransform* panel = popUpSettings_.PanelToMove.Get();
  // The timer starts at 0.5, past the 0.2 limit, so nothing moves until a window call resets it.
  // The frame that crosses the limit still runs with t clamped to 1, which puts the panel at its
  // end.
  if (panel == nullptr || time_ > kEstimatedTime) return;
  const auto& clock = GetWorld().Time();
  time_ += scaledTime_ ? clock.DeltaTime() : clock.UnscaledDeltaTime();
  const float t = std::clamp(time_ / kEstimatedTime, 0.0f, 1.0f);
  const bool hiding = state_ == PopUpState::Hide;
  const Vector2 at = Bezier(hiding ? reversePoints_ : points_, t);
  panel->SetAnchoredPosition(at);
  if (engine::Image* background = popUpSettings_.BackgroundImage.Get()) {
    background->SetColor(engine::Color{0, 0, 0, 0.75f * (hiding ? 1.0f - t : t)});
  }
  if (hiding) {
    const Vector2 d{at.x - popUpSettings_.HidePos.x, at.y - popUpSettings_.HidePos.y};
    // The end is judged by position, with a small tolerance for rounding in the interpolation.
    if (d.x * d.x + d.y * d.y < 1e-10f) {
      GetGameObject().SetActive(!popUpSettings_.DisableAtEnd);
      if (popUpSettings_.DestroyAtEnd) GetWorld().Destroy(GetGameObject());
    }
  }
}

void FadeView::SetFadeImage(engine::Image* image) { fadeImage_ = image; }

void FadeView::Show(float duration, std::function<void()> onEndAction, FadeType fadeType) {
  if (!onEndAction) throw std::invalid_argument("a fade needs its end callback");
  currentFadeType_ = fadeType;
  if (engine::Image* image = fadeImage_.Get()) startColor_ = image->GetColor();
  onEndAction_ = std::move(onEndAction);
  currentTimer_ = 0.0f;
  fadeTime_ = duration;
  fadeCompleted_ = false;
  GetGameObject().SetActive(true);
}

void FadeView::Update() {
  if (fadeCompleted_) return;
  // Progress is a fraction of the whole fade: with a duration of 0.5, a frame of 0.1 adds 0.2.
  currentTimer_ += GetWorld().Time().DeltaTime() / fadeTime_;
  const float t = std::clamp(currentTimer_, 0.0f, 1.0f);
  if (engine::Image* image = fadeImage_.Get()) {
    if (currentFadeType_ == FadeType::FadeOut) {
      image->SetColor(engine::Color{0, 0, 0, 1.0f - t});
    } else {
      const engine::Color& s = startColor_;
      image->SetColor(engine::Color{s.r - s.r * t, s.g - s.g * t, s.b - s.b * t, s.a + (1.0f - s.a) * t});
    }
  }
  if (currentTimer_ > 1.0f) {
    // Marked complete before the call, and the callback is copied, because it may call Show again.
    // That replaces onEndAction_ while it runs and clears the flag, which must not be overwritten
    // afterwards.
    fadeCompleted_ = true;
    auto action = onEndAction_;
    action();
  }
}

// isOpen_ is left out, so a copy starts closed whatever the original's state.
HiddenPanel::HiddenPanel(const HiddenPanel& original)
    : engine::Behaviour(original),
      openState_(original.openState_),
      closedState_(original.closedState_),
      openBtn_(original.openBtn_),
      closeBtn_(original.closeBtn_) {}

void HiddenPanel::SetUp(engine::GameObject* openState, engine::GameObject* closedState, engine::Button* openBtn,
                        engine::Button* closeBtn) {
  openState_ = openState;
  closedState_ = closedState;
  openBtn_ = openBtn;
  closeBtn_ = closeBtn;
}

void HiddenPanel::Awake() {
  // The buttons are read here once, so SetUp must come before Awake.
  if (engine::Button* open = openBtn_.Get()) open->OnClick().AddListener([this] { Open(); });
  if (engine::Button* close = closeBtn_.Get()) close->OnClick().AddListener([this] { Close(); });
  OnAwake();
}

void HiddenPanel::Open() {
  isOpen_ = true;
  if (openState_) openState_->SetActive(true);
  if (closedState_) closedState_->SetActive(false);
  // The hook runs last and sees the flag and both objects already switched.
  OnOpen();
}

void HiddenPanel::Close() {
  isOpen_ = false;
  if (openState_) openState_->SetActive(false);
  if (closedState_) closedState_->SetActive(true);
  OnClose();
}

}  // namespace cairn::ui
