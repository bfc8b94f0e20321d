// The saves' stretches: the game started again in process as a person's sign-out in the settings
// does it, and the game reset by the code its window shows, typed on the keyboard.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "client/bot/bot_road.h"
#include "client/ui/window_keys.h"
#include "engine/scene/game_object.h"

namespace cairn::bot {
namespace {

// Frames a tap may take to show what it opens before the bot taps again.
constexpr int64_t kTapAgainFrames = 60;
// Frames a window's or the question's introduction takes before its buttons stand still.
constexpr int64_t kSettleFrames = 10;

// The HUD's settings button tapped until the settings window stands open; true once it does.
bool SettingsOpen(BotContext& c) {
  if (c.Shows(ui::window_keys::kSettingsUI)) return true;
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
    engine::GameObject* button = c.ButtonIn(ui::window_keys::kSettingsUI, buttonName);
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
              engine::GameObject* code = c.ElementIn(ui::window_keys::kGameResetView, "Code");
              engine::GameObject* field = c.ElementIn(ui::window_keys::kGameResetView, "Input");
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
              engine::GameObject* field = c.ElementIn(ui::window_keys::kGameResetView, "Input");
              if (field == nullptr) return StepOutcome::Fail("the reset window went on a wrong code");
              if (BotContext::TextOf(*field) != *typed) {
                if (c.FramesInPhase() < kTapAgainFrames) return StepOutcome::Going();
                return StepOutcome::Fail("the reset window's field reads \"" + BotContext::TextOf(*field) +
                                         "\" after typing " + *typed);
              }
              if (c.Starts() != *startsBefore) return StepOutcome::Fail("the game started again on a wrong code");
              c.Tell("the wrong code left the reset window showing it");
              engine::GameObject* close = c.ButtonIn(ui::window_keys::kGameResetView, "CloseButton");
              if (close == nullptr) return StepOutcome::Going();
              c.TapOn(*close);
              c.SetPhase(6);
              return StepOutcome::Going();
            }
            if (c.Shows(ui::window_keys::kGameResetView)) return StepOutcome::Going();
            if (!c.Shows(ui::window_keys::kSettingsUI)) return StepOutcome::Done();
            if (engine::GameObject* close = c.ButtonIn(ui::window_keys::kSettingsUI, "ExitButton")) c.TapOn(*close);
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

BotStep ChangeTheNickname(const std::string& name) {
  auto typed = std::make_shared<std::string>(name);
  enum Phase { Open = 0, Button = 1, Field = 2, Type = 3, Change = 4, Answer = 5, Alternative = 6, Read = 7, Closing = 8 };
  return {"change the nickname", 3000, [typed](BotContext& c) -> StepOutcome {
            switch (c.Phase()) {
              case Open:
                if (SettingsOpen(c)) c.SetPhase(Button);
                return StepOutcome::Going();
              case Button: {
                engine::GameObject* button = c.ButtonIn(ui::window_keys::kSettingsUI, "ChangeNickNameButton");
                if (button == nullptr || c.FramesInPhase() <= kSettleFrames) return StepOutcome::Going();
                // A player who took this name in an earlier session (a save the server sent back,
                // say) has nothing to change: the settings are closed again.
                if (engine::GameObject* label = c.ElementIn(ui::window_keys::kSettingsUI, "NickName");
                    label != nullptr && BotContext::TextOf(*label) == *typed) {
                  c.SetPhase(Read);
                  return StepOutcome::Going();
                }
                c.Tell("in the settings: the nickname's change button");
                c.TapOn(*button);
                c.SetPhase(Field);
                return StepOutcome::Going();
              }
              case Field: {
                engine::GameObject* field = c.ElementIn(ui::window_keys::kChangeNickNameView, "Input");
                if (field == nullptr || c.FramesInPhase() <= kSettleFrames) {
                  return c.FramesInPhase() > kTapAgainFrames * 3 ? StepOutcome::Fail("the change button opened no nickname window")
                                                                 : StepOutcome::Going();
                }
                c.Tell("the nickname window reads \"" + BotContext::TextOf(*field) + "\"; its field tapped");
                c.TapOn(*field);
                c.SetPhase(Type);
                return StepOutcome::Going();
              }
              case Type: {
                // What the field holds rubbed out, the new name typed.
                engine::GameObject* field = c.ElementIn(ui::window_keys::kChangeNickNameView, "Input");
                if (field == nullptr) return StepOutcome::Fail("the nickname window went while typing");
                c.TypeText(std::string(BotContext::TextOf(*field).size(), '\b') + *typed);
                c.SetPhase(Change);
                return StepOutcome::Going();
              }
              case Change: {
                engine::GameObject* field = c.ElementIn(ui::window_keys::kChangeNickNameView, "Input");
                if (field == nullptr) return StepOutcome::Fail("the nickname window went while typing");
                if (BotContext::TextOf(*field) != *typed || c.FramesInPhase() <= kSettleFrames) {
                  return c.FramesInPhase() > kTapAgainFrames ? StepOutcome::Fail("the nickname's field reads \"" +
                                                                                 BotContext::TextOf(*field) + "\" after typing " + *typed)
                                                             : StepOutcome::Going();
                }
                engine::GameObject* change = c.ButtonIn(ui::window_keys::kChangeNickNameView, "ChangeButton");
                if (change == nullptr) return StepOutcome::Fail("the nickname window offers no change for " + *typed);
                c.Milestone("nickname");
                c.Tell("the name " + *typed + " typed; its change tapped");
                c.TapOn(*change);
                c.SetPhase(Answer);
                return StepOutcome::Going();
              }
              case Answer:
                // A name someone has is refused with its first free alternative, which is taken.
                if (engine::GameObject* use = c.ButtonInDialog("YesButton"); use != nullptr && c.FramesInPhase() > kSettleFrames) {
                  c.Tell("the name is taken: the alternative offered is used");
                  c.TapOn(*use);
                  c.SetPhase(Alternative);
                  return StepOutcome::Going();
                }
                if (c.Shows(ui::window_keys::kChangeNickNameView)) {
                  return c.FramesInPhase() > kTapAgainFrames * 3 ? StepOutcome::Fail("the nickname window stayed after its change")
                                                                 : StepOutcome::Going();
                }
                c.SetPhase(Read);
                return StepOutcome::Going();
              case Alternative: {
                // The alternative the dialog put into the field, changed to in turn.
                engine::GameObject* field = c.ElementIn(ui::window_keys::kChangeNickNameView, "Input");
                if (field == nullptr || c.FramesInPhase() <= kSettleFrames) return StepOutcome::Going();
                *typed = BotContext::TextOf(*field);
                c.SetPhase(Change);
                return StepOutcome::Going();
              }
              case Read: {
                engine::GameObject* label = c.ElementIn(ui::window_keys::kSettingsUI, "NickName");
                if (label == nullptr || BotContext::TextOf(*label) != *typed) {
                  return c.FramesInPhase() > kTapAgainFrames ? StepOutcome::Fail("the settings do not read the new nickname " + *typed)
                                                             : StepOutcome::Going();
                }
                c.Tell("the settings read the nickname " + *typed);
                if (engine::GameObject* close = c.ButtonIn(ui::window_keys::kSettingsUI, "ExitButton")) c.TapOn(*close);
                c.SetPhase(Closing);
                return StepOutcome::Going();
              }
              default:
                if (!c.Shows(ui::window_keys::kSettingsUI)) return StepOutcome::Done();
                if (engine::GameObject* close = c.ButtonIn(ui::window_keys::kSettingsUI, "ExitButton");
                    close != nullptr && c.FramesInPhase() > kTapAgainFrames) {
                  c.TapOn(*close);
                  c.SetPhase(Closing);
                }
                return StepOutcome::Going();
            }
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

BotStep QuitByTheExitQuestion() {
  enum Phase { Back = 0, Question = 1, Answered = 2 };
  BotStep step{"quit by the exit question", 1200, [](BotContext& c) -> StepOutcome {
            // The yes's tap quits the application at the end of the frame it lands in: the quit
            // ends the step (no later frame comes), with the quit hooks run.
            switch (c.Phase()) {
              case Back:
                if (c.Busy() || c.FramesInPhase() <= kSettleFrames) return StepOutcome::Going();
                c.Tell("the back key");
                c.PressBack();
                c.SetPhase(Question);
                return StepOutcome::Going();
              case Question: {
                engine::GameObject* yes = c.ButtonInDialog("YesButton");
                if (yes == nullptr) {
                  // The back key closed a window in front instead: it is pressed again.
                  if (c.FramesInPhase() > kTapAgainFrames) c.SetPhase(Back);
                  return StepOutcome::Going();
                }
                if (c.FramesInPhase() <= kSettleFrames) return StepOutcome::Going();
                c.Tell("the exit question answered yes");
                c.TapOn(*yes);
                c.SetPhase(Answered);
                return StepOutcome::Going();
              }
              default:
                if (c.FramesInPhase() > kTapAgainFrames) c.SetPhase(Question);
                return StepOutcome::Going();
            }
          }};
  step.DoneByTheQuit = true;
  return step;
}

std::optional<BotRoad> QuitBefore(BotRoad road, const std::string& stepName) {
  const auto at = std::find_if(road.begin(), road.end(), [&](const BotStep& step) { return step.Name == stepName; });
  if (at == road.end()) return std::nullopt;
  road.erase(at, road.end());
  road.push_back(QuitByTheExitQuestion());
  return road;
}

}  // namespace cairn::bot
