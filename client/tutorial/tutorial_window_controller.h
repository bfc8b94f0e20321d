#pragma once
// The tutorial's reactions to windows: steps that are done by opening or closing a window
// complete (or restart) when the window manager shows or hides it, the first step starts when the
// appearance window closes, and the hand pointer window is kept below the daily-reward and
// special-offer windows. Windows are told apart by their keys (the window classes' simple names).
//
// Made by the controller at its set-up; it hears the client event bridge until Unsubscribe (or
// its end).

#include <string>
#include <string_view>

#include "core/events/lifetime.h"
#include "logic/progression/tutorial_quest_module.h"

namespace cairn {
struct CustomizationViewClosed;
struct NewLocationPopUpClosedEvent;
namespace ui {
struct WindowCloseEvent;
struct WindowOpenEvent;
}  // namespace ui
}  // namespace cairn

namespace cairn::client {

class TutorialController;
class TutorialStepData;

class TutorialWindowController {
 public:
  explicit TutorialWindowController(TutorialController& controller);
  ~TutorialWindowController();
  TutorialWindowController(const TutorialWindowController&) = delete;
  TutorialWindowController& operator=(const TutorialWindowController&) = delete;

  const Lifetime& GetLifetime() const { return lifetime_; }
  void Unsubscribe();

  void StartFirstTutorial(const CustomizationViewClosed& e);
  void WindowOpened(const ui::WindowOpenEvent& e);
  void WindowClosed(const ui::WindowCloseEvent& e);
  void NewLocationPopUpClosed(const NewLocationPopUpClosedEvent& e);
  void LinkPointerToEnterButtonRect(const std::string& locationId, CompleteConditions kind);
  void ShowLocationPopUp();

  // The rule tables, by window key.
  static bool IsCompletingTutorialOnWindowOpened(const std::string& window, const TutorialStepData& step,
                                                 const TutorialController& controller);
  static bool IsRestartingNeededTutorialOnWindowClosed(const std::string& window, const TutorialStepData& step);
  static bool IsRestartingExceptionCaseTutorialOnWindowClosed(const std::string& window, const TutorialStepData& step);
  static bool IsCompletingTutorialOnWindowClosed(const std::string& window, const TutorialStepData& step);

  // The hand window goes directly below the window of that key when it is active.
  void SetTutorialWindowBefore(std::string_view window);

 private:
  void CompleteSelectStep(CompleteConditions kind);
  void ShowHandAgain();
  void HandToTop();

  TutorialController* controller_;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees it gone before its parts
};

}  // namespace cairn::client
