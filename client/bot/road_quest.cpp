// The road at the daily reward and the quests: the reward window as the game offers it, its
// reward taken; a quest read off the quest window, fulfilled and its reward collected.
#include <memory>
#include <string>

#include "client/bot/bot_road.h"
#include "engine/scene/game_object.h"

namespace cairn::bot {

BotStep TakeTheDailyReward() {
  enum Phase { Offered = 0, Taking = 1, Closing = 2 };
  return {"take the daily reward", 3000, [](BotContext& c) {
            switch (c.Phase()) {
              case Offered: {
                // The take button stands once the window's introduction has played.
                engine::GameObject* take = c.ButtonIn("DailyRewardView", "TakeButton");
                if (take == nullptr) return StepOutcome::Going();
                engine::GameObject* day = c.ElementIn("DailyRewardView", "Day");
                c.Tell("the daily reward offered" + (day == nullptr ? std::string() : ", the first day reading " + BotContext::TextOf(*day)));
                c.TapOn(*take);
                c.SetPhase(Taking);
                return StepOutcome::Going();
              }
              case Taking: {
                // Taken: the window waits for the next day, with its close button.
                engine::GameObject* close = c.ButtonIn("DailyRewardView", "CloseButton");
                if (c.ButtonIn("DailyRewardView", "TakeButton") != nullptr || close == nullptr) {
                  if (!c.Shows("DailyRewardView")) return StepOutcome::Fail("the daily reward window went without its reward taken");
                  return StepOutcome::Going();
                }
                c.Tell("the daily reward taken (" + c.LastCommand() + "); the window waits for the next day");
                c.Milestone("daily_reward");
                c.TapOn(*close);
                c.SetPhase(Closing);
                return StepOutcome::Going();
              }
              default:
                if (c.Shows("DailyRewardView")) {
                  return c.FramesInPhase() > 300 ? StepOutcome::Fail("the daily reward window stays open") : StepOutcome::Going();
                }
                return StepOutcome::Done();
            }
          }};
}

}  // namespace cairn::bot
