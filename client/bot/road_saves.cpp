// The saves' stretches: the game started again in process as a person's sign-out in the settings
// does it, and the game reset by the code its window shows, typed on the keyboard.
#include <memory>
#include <string>

#include "client/bot/bot_road.h"
#include "engine/scene/game_object.h"

namespace cairn::bot {
namespace {

// Frames a tap may take to show what it opens before the bot taps again.
constexpr int64_t kTapAgainFrames = 60;
// Frames a window's or the question's introduction takes before its buttons stand still.
constexpr int64_t kSettleFrames = 10;

// The HUD's settings button tapped until the settings window stands open; true once it does.
bool SettingsOpen(BotContext& c) {
  if (c.Shows("SettingsUI")) return true;
  if (c.FramesInPhase() > 0 && c.FramesInPhase() < kTapAgainFrames) return false;
  if (engine::GameObject* button = c.ButtonOnScreen("SettingsButton")) {
    c.TapOn(*button);
    c.SetPhase(c.Phase());
  }
  return false;
}

// A button of the settings window, then the question's yes (the milestone picture of the
// question, where one is named); phase 3 once it is tapped.
StepOutcome AskInTheSettings(BotContext& c, const std::string& buttonName, const std::string& milestone = {}) {
  if (c.Phase() == 0) {
    if (SettingsOpen(c)) c.SetPhase(1);
    return StepOutcome::Going();
  }
  if (c.Phase() == 1) {
    engine::GameObject* button = c.ButtonIn("SettingsUI", buttonName);
    if (button == nullptr || c.FramesInPhase() <= kSettleFrames) return StepOutcome::Going();
    c.Tell("in the settings: " + buttonName);
    c.TapOn(*button);
    c.SetPhase(2);
    return StepOutcome::Going();
  }
  engine::GameObject* yes = c.ButtonInDialog("YesButton");
  if (yes == nullptr || c.FramesInPhase() <= kSettleFrames) return StepOutcome::Going();
  c.Tell("the question answered yes");
  if (!milestone.empty()) c.Milestone(milestone);
  c.TapOn(*yes);
  c.SetPhase(3);
  return StepOutcome::Going();
}

// The question asked again when it still stands a while after its yes (phase 3).
bool QuestionStillStands(BotContext& c) {
  if (c.ButtonInDialog("YesButton") == nullptr || c.FramesInPhase() < kTapAgainFrames) return false;
  c.SetPhase(2);
  return true;
}

// Done once the game has started again since the step noted the starts.
StepOutcome StartedAgain(BotContext& c, const std::shared_ptr<int>& startsBefore) {
  if (c.Phase() == 3 && QuestionStillStands(c)) return StepOutcome::Going();
  if (c.Starts() <= *startsBefore) return StepOutcome::Going();
  c.Tell("the game started again in this process");
  return StepOutcome::Done();
}

// The reset window's code typed (the right one, or one with its last digit changed): the code
// read off the window, the field tapped, the code typed. The right one ends with the game
// started again; a wrong one with the window still showing it, closed.
BotStep TypeTheResetCode(const std::string& name, bool right) {
  auto startsBefore = std::make_shared<int>(0);
  auto typed = std::make_shared<std::string>();
  return {name, 3000, [right, startsBefore, typed](BotContext& c) -> StepOutcome {
            if (c.Phase() < 3) {
              *startsBefore = c.Starts();
              return AskInTheSettings(c, "DeleteUserButton");
            }
            if (c.Phase() == 3) {
              engine::GameObject* code = c.ElementIn("GameResetView", "Code");
              engine::GameObject* field = c.ElementIn("GameResetView", "Input");
              const std::string shown = code == nullptr ? std::string() : BotContext::TextOf(*code);
              if (QuestionStillStands(c)) return StepOutcome::Going();
              if (field == nullptr || shown.empty() || c.FramesInPhase() <= kSettleFrames) return StepOutcome::Going();
              *typed = shown;
              if (!right) typed->back() = static_cast<char>('0' + (typed->back() - '0' + 1) % 10);
              c.Tell("the reset window shows the code " + shown + "; typing " + *typed);
              if (right) c.Milestone("reset_code");
              c.TapOn(*field);
              c.SetPhase(4);
              return StepOutcome::Going();
            }
            if (c.Phase() == 4) {
              c.TypeText(*typed);
              c.SetPhase(5);
              return StepOutcome::Going();
            }
            if (right) return StartedAgain(c, startsBefore);
            if (c.Phase() == 5) {
              engine::GameObject* field = c.ElementIn("GameResetView", "Input");
              if (field == nullptr) return StepOutcome::Fail("the reset window went on a wrong code");
              if (BotContext::TextOf(*field) != *typed) {
                if (c.FramesInPhase() < kTapAgainFrames) return StepOutcome::Going();
                return StepOutcome::Fail("the reset window's field reads \"" + BotContext::TextOf(*field) +
                                         "\" after typing " + *typed);
              }
              if (c.Starts() != *startsBefore) return StepOutcome::Fail("the game started again on a wrong code");
              c.Tell("the wrong code left the reset window showing it");
              engine::GameObject* close = c.ButtonIn("GameResetView", "CloseButton");
              if (close == nullptr) return StepOutcome::Going();
              c.TapOn(*close);
              c.SetPhase(6);
              return StepOutcome::Going();
            }
            if (c.Shows("GameResetView")) return StepOutcome::Going();
            if (!c.Shows("SettingsUI")) return StepOutcome::Done();
            if (engine::GameObject* close = c.ButtonIn("SettingsUI", "ExitButton")) c.TapOn(*close);
            return StepOutcome::Going();
          }};
}

}  // namespace

BotStep ReloadBySigningOut() {
  auto startsBefore = std::make_shared<int>(0);
  return {"sign out in the settings", 3000, [startsBefore](BotContext& c) -> StepOutcome {
            if (c.Phase() < 3) {
              *startsBefore = c.Starts();
              return AskInTheSettings(c, "SocialButton", "sign_out_question");
            }
            return StartedAgain(c, startsBefore);
          }};
}

BotStep TypeAWrongResetCode() { return TypeTheResetCode("type a wrong reset code", false); }

BotStep ResetTheGameByItsCode() { return TypeTheResetCode("reset the game by its code", true); }

BotRoad ReloadStretch() {
  return {ReloadBySigningOut(), ReachTheGame(), ClearTheScreen("clear the screen after the reload")};
}

BotRoad ResetStretch() {
  return {TypeAWrongResetCode(), ResetTheGameByItsCode(), ReachTheGame(), ChooseFirstLooks(),
          ClearTheScreen("clear the screen in the new game")};
}

}  // namespace cairn::bot
