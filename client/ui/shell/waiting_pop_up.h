#pragma once
// The waiting pop-up: a spinner while something runs (a purchase, a sign-in), then its result
// with an OK button. A window of the window manager, its template "UI/WaitingPopUp" made in code.
//
//   WaitingPopUp& wait = UiWindowsManager::Instance(world).GetOrCreate<WaitingPopUp>();
//   wait.ShowAndWait();
//   ... wait.PositiveReslut("purchase_done_key", [&] { Reward(); });
//
// While waiting its picture fills and empties with |sin t| of the game's time, clockwise while
// it grows; with a result it is full. OK closes it, plays the click sound, then runs the action,
// once: a second tap while it slides out does nothing.

#include <functional>
#include <string>

#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"

namespace cairn::engine {
class Button;
class Image;
class Resources;
class RichText;
class World;
}  // namespace cairn::engine

namespace cairn::ui {

class WaitingPopUp final : public UiWindow<WaitingPopUp, PopUp> {
 public:
  WaitingPopUp() = default;
  WaitingPopUp(const WaitingPopUp& original) : UiWindow(original), parts_(original.parts_) {}

  void ShowAndWait();
  void PositiveReslut(const std::string& resultKey, std::function<void()> action = {});
  void NegativeResult(const std::string& resultKey, std::function<void()> action = {});
  bool Waiting() const { return _waiting; }

  // Its pictures among the item icons: the spinner's, and the success and failure marks.
  static constexpr const char* kWaitIcon = "wait-pb";
  static constexpr const char* kOkIcon = "green-ok-icon";
  static constexpr const char* kFailIcon = "red-cross-icon";

  // Set by the template's builder.
  struct Parts {
    engine::Ref<engine::RichText> ResultTitle;
    engine::Ref<engine::RichText> ResultDescription;
    engine::Ref<engine::Image> ResultImage;
    engine::Ref<engine::Button> OkButton;
    engine::Ref<engine::RichText> ButtonTitle;
  };
  Parts& GetParts() { return parts_; }

 protected:
  void Start() override;
  void OnUpdate() override;

 private:
  void ShowResult(const std::string& resultKey, const char* icon, const char* descriptionKey, std::function<void()> action);
  void WireOk(std::function<void()> action);
  void BringToFront();

  Parts parts_;
  bool _waiting = false;
  float _prevValue = 0.0f;
  float _curValue = 0.0f;
};

// The template "UI/WaitingPopUp" and its three placeholder pictures among the item icons.
void RegisterWaitingPopUp(engine::Resources& resources);

}  // namespace cairn::ui
