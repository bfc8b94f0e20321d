// The road at the daily reward and the quests: the reward window as the game offers it, its
// reward taken; a quest read off the quest window, fulfilled and its reward collected.
#include <algorithm>
#include <memory>
#include <string>

#include "client/bot/bot_road.h"
#include "client/ui/window_keys.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace cairn::bot {
namespace {

// Counted from the start of a phase, so where a window is awaited in the same phase, one that
// comes late is read as soon as it shows.
constexpr int kQuestSettleFrames = 30;

// The child of that name standing in element, or null.
engine::GameObject* Child(const engine::GameObject& element, const std::string& name) {
  // Stops at the first element of that name, whatever its state. Callers search inside a single
  // row, where the names repeated in each row are no longer ambiguous.
  for (engine::RectTransform* rect : element.GetComponentsInChildren<engine::RectTransform>()) {
    if (rect->GetGameObject().Name() == name) return &rect->GetGameObject();
  }
  return nullptr;
}

// The daily quests' row whose description reads shown, while their window stands.
engine::GameObject* QuestRow(BotContext& c, const std::string& shown) {
  for (engine::GameObject* description : c.ElementsIn(ui::window_keys::kDailyQuestUI, "Description")) {
    // The text sits on a child, while the counter and the complete button belong to the row, so
    // the row is what gets returned.
    const engine::Transform* row = description->GetTransform().Parent();
    if (row != nullptr && c.Reads(BotContext::TextOf(*description), shown)) return &row->GetGameObject();
  }
  return nullptr;
}

// The HUD's quests button tapped until the daily quests stand (the quest window's daily tab
// taken when another tab opened first); then the row of the quest read.
StepOutcome OpenTheDailyQuests(BotContext& c) {
  // Tested before the tap, so a window that already stands is not tapped at, and a tap that worked
  // is noticed on a later frame.
  if (c.Shows(ui::window_keys::kDailyQuestUI)) return StepOutcome::Done();
  // The phase serves as a counter of taps. The first goes out in phase 0 and sets phase 1; if the
  // window is still missing after more than 120 frames, the next one sets phase 2. Steps that call
  // this must keep their own phases well above such numbers, which is why theirs begin at 100.
  if (c.Phase() == 0 || c.FramesInPhase() > 120) {
    // The tab is looked for first: once the quest window is open on another tab, tapping the HUD's
    // button again would not lead to the daily quests.
    if (engine::GameObject* daily = c.ElementIn(c.FrontWindow(), "DailyTab")) {
      c.TapOn(*daily);
    } else if (engine::GameObject* button = c.ButtonOnScreen("QuestsButton")) {
      c.Tell("the HUD's quests button tapped");
      c.TapOn(*button);
    } else {
      return StepOutcome::Fail("the HUD shows no quests button");
    }
    c.SetPhase(c.Phase() + 1);
  }
  return StepOutcome::Going();
}

void CloseTheQuests(BotContext& c) {
  // Going back is the fallback for a window whose close button cannot be found.
  if (engine::GameObject* close = c.ButtonIn(ui::window_keys::kDailyQuestUI, "CloseButton")) c.TapOn(*close);
  else c.PressBack();
}

}  // namespace

BotStep TakeTheDailyReward() {
  enum Phase { Offered = 0, Taking = 1, Closing = 2 };
  return {"take the daily reward", 3000, [](BotContext& c) {
            switch (c.Phase()) {
              case Offered: {
                // Taken already where the game offered it over an earlier step.
                const std::vector<std::string>& met = c.UnaskedMet();
                // The text must match the recorded entry letter for letter. If the window is
                // showing after all, the entry is ignored and the reward is taken here.
                if (std::find(met.begin(), met.end(), "the daily reward taken") != met.end() && !c.Shows(ui::window_keys::kDailyRewardView)) {
                  c.Tell("the daily reward was taken where the game offered it");
                  return StepOutcome::Done();
                }
                // The take button stands once the window's introduction has played.
                engine::GameObject* take = c.ButtonIn(ui::window_keys::kDailyRewardView, "TakeButton");
                // The wait has no limit in this phase, since the window comes when the game offers
                // it.
                if (take == nullptr) return StepOutcome::Going();
                engine::GameObject* day = c.ElementIn(ui::window_keys::kDailyRewardView, "Day");
                c.Tell("the daily reward offered" + (day == nullptr ? std::string() : ", the first day reading " + BotContext::TextOf(*day)));
                c.TapOn(*take);
                c.SetPhase(Taking);
                return StepOutcome::Going();
              }
              case Taking: {
                // Taken: the window waits for the next day, with its close button.
                engine::GameObject* close = c.ButtonIn(ui::window_keys::kDailyRewardView, "CloseButton");
                // Both signs are required: the take button gone and the close button there. A
                // window between the two states is waited for, but one that vanishes altogether
                // fails, as nothing then shows that the reward was taken.
                if (c.ButtonIn(ui::window_keys::kDailyRewardView, "TakeButton") != nullptr || close == nullptr) {
                  if (!c.Shows(ui::window_keys::kDailyRewardView)) return StepOutcome::Fail("the daily reward window went without its reward taken");
                  return StepOutcome::Going();
                }
                c.Tell("the daily reward taken (" + c.LastCommand() + "); the window waits for the next day");
                // Recorded before the closing, so the reward still counts if the window then fails
                // to close.
                c.Milestone("daily_reward");
                c.TapOn(*close);
                c.SetPhase(Closing);
                return StepOutcome::Going();
              }
              default:
                if (c.Shows(ui::window_keys::kDailyRewardView)) {
                  return c.FramesInPhase() > 300 ? StepOutcome::Fail("the daily reward window stays open") : StepOutcome::Going();
                }
                return StepOutcome::Done();
            }
          },
          {ui::window_keys::kDailyRewardView}};
}

// The step reads and reports the quest without judging its count. Until opened is set, the phase
// belongs to OpenTheDailyQuests; from then on it is 100 for reading and 101 for closing.
BotStep ReadTheDailyQuest(const std::string& questShown) {
  auto opened = std::make_shared<bool>(false);
  return {"read the daily quest \"" + questShown + "\"", 1200, [opened, questShown](BotContext& c) {
            if (!*opened) {
              const StepOutcome open = OpenTheDailyQuests(c);
              // Done from the opener means that the window stands, not that this step is over, so
              // it is not passed on. Going and Fail are.
              if (open.Is != StepOutcome::State::Done) return open;
              *opened = true;
              c.SetPhase(100);
              return StepOutcome::Going();
            }
            if (c.Phase() == 100) {
              if (c.FramesInPhase() < kQuestSettleFrames) return StepOutcome::Going();
              engine::GameObject* row = QuestRow(c, questShown);
              if (row == nullptr) return StepOutcome::Fail("the daily quests show no quest that reads \"" + questShown + "\"");
              engine::GameObject* counter = Child(*row, "Counter");
              // A row without a counter is still a quest that was found, so it is reported and not
              // failed.
              c.Tell("the daily quest \"" + questShown + "\" reads " + (counter == nullptr ? "no count" : BotContext::TextOf(*counter)));
              CloseTheQuests(c);
              c.SetPhase(101);
              return StepOutcome::Going();
            }
            return c.Shows(ui::window_keys::kDailyQuestUI) ? StepOutcome::Going() : StepOutcome::Done();
          }};
}

// Completing has two taps: the quest's own button, then the marathon's reward that follows from
// it. The milestone waits for the second.
BotStep CompleteTheDailyQuest(const std::string& questShown) {
  auto opened = std::make_shared<bool>(false);
  enum Phase { Complete = 100, Marathon = 101, Taken = 102, Closing = 103 };
  return {"complete the daily quest \"" + questShown + "\"", 2400, [opened, questShown](BotContext& c) {
            if (!*opened) {
              const StepOutcome open = OpenTheDailyQuests(c);
              if (open.Is != StepOutcome::State::Done) return open;
              *opened = true;
              c.SetPhase(Complete);
              return StepOutcome::Going();
            }
            switch (c.Phase()) {
              case Complete: {
                if (c.FramesInPhase() < kQuestSettleFrames) return StepOutcome::Going();
                engine::GameObject* row = QuestRow(c, questShown);
                if (row == nullptr) return StepOutcome::Fail("the daily quests show no quest that reads \"" + questShown + "\"");
                engine::GameObject* counter = Child(*row, "Counter");
                const std::string count = counter == nullptr ? "no count" : BotContext::TextOf(*counter);
                // The quest's own complete button: another quest done meanwhile shows one too.
                engine::GameObject* complete = nullptr;
                for (engine::GameObject* button : c.ElementsIn(ui::window_keys::kDailyQuestUI, "CompleteButton")) {
                  // The window is searched as a whole, and the parentage check drops the buttons
                  // of other rows.
                  if (button->GetTransform().IsChildOf(row->GetTransform())) complete = button;
                }
                if (complete == nullptr) {
                  // A quest whose work is unfinished ends here; the message carries its count to
                  // show how far it got.
                  return StepOutcome::Fail("the quest \"" + questShown + "\" reads " + count + " and offers no completion");
                }
                c.Tell("the daily quest \"" + questShown + "\" reads " + count + "; completed");
                c.TapOn(*complete);
                c.SetPhase(Marathon);
                return StepOutcome::Going();
              }
              case Marathon: {
                // The quest's stars fly to the marathon, whose reward then stands to be taken.
                engine::GameObject* take = c.ButtonIn(ui::window_keys::kDailyQuestUI, "TakeButton");
                if (take == nullptr) return StepOutcome::Going();
                c.Tell("the marathon's reward stands (" + c.LastCommand() + "): taken");
                c.TapOn(*take);
                c.SetPhase(Taken);
                return StepOutcome::Going();
              }
              case Taken:
                // The pause lets the command behind the tap go out, so that the last command named
                // below can be the reward's.
                if (c.FramesInPhase() < kQuestSettleFrames) return StepOutcome::Going();
                c.Tell("the marathon's reward: " + c.LastCommand());
                c.Milestone("quest");
                CloseTheQuests(c);
                c.SetPhase(Closing);
                return StepOutcome::Going();
              default:
                return c.Shows(ui::window_keys::kDailyQuestUI) ? StepOutcome::Going() : StepOutcome::Done();
            }
          }};
}

// The mail is reached through the shop, so the shop must be in front when this step starts. Unlike
// ClaimFromTheMail, it claims a single entry, fails when none matches, and leaves the mail open
// for the next step to clear.
BotStep TakeFromTheMail(const std::string& itemShown, const std::string& milestone) {
  auto heardBefore = std::make_shared<size_t>(0);
  enum Phase { Open = 0, Mail = 1, Claimed = 2 };
  return {"take " + itemShown + " from the mail", 1200, [heardBefore, itemShown, milestone](BotContext& c) {
            switch (c.Phase()) {
              case Open: {
                engine::GameObject* mail = c.ButtonIn(ui::window_keys::kShopUI, "MailButton");
                if (mail == nullptr) return StepOutcome::Fail("the shop shows no mail button");
                c.TapOn(*mail);
                c.SetPhase(Mail);
                return StepOutcome::Going();
              }
              case Mail: {
                if (!c.Shows(ui::window_keys::kMailStorageUI) || c.FramesInPhase() < kQuestSettleFrames) return StepOutcome::Going();
                for (engine::GameObject* name : c.ElementsIn(ui::window_keys::kMailStorageUI, "Name")) {
                  const engine::Transform* row = name->GetTransform().Parent();
                  // ReadsWithin is used here and not Reads, as the mail's text may hold more than
                  // the item's name.
                  if (row == nullptr || !c.ReadsWithin(BotContext::TextOf(*name), itemShown)) continue;
                  engine::GameObject* claim = Child(row->GetGameObject(), "ClaimButton");
                  if (claim == nullptr) continue;
                  *heardBefore = c.ItemsHeard().size();
                  c.Tell("the mail holds \"" + BotContext::TextOf(*name) + "\": claimed");
                  // Recorded when the claim is tapped, ahead of the check that the entry left the
                  // list.
                  if (!milestone.empty()) c.Milestone(milestone);
                  c.TapOn(*claim);
                  c.SetPhase(Claimed);
                  return StepOutcome::Going();
                }
                return StepOutcome::Fail("the mail holds nothing that reads \"" + itemShown + "\"");
              }
              default: {
                // Taken once the mail no longer lists it.
                if (c.FramesInPhase() < kQuestSettleFrames) return StepOutcome::Going();
                for (engine::GameObject* name : c.ElementsIn(ui::window_keys::kMailStorageUI, "Name")) {
                  // An entry that still matches keeps the step waiting; the claim itself is not
                  // tapped again.
                  if (c.ReadsWithin(BotContext::TextOf(*name), itemShown)) return StepOutcome::Going();
                }
                std::string heard;
                // Lists what was heard since the claim. If 4 items were known before and 6 are
                // now, those at 4 and 5 are named. Hearing nothing is reported, not failed.
                for (size_t i = *heardBefore; i < c.ItemsHeard().size(); ++i) heard += " " + c.ItemsHeard()[i];
                c.Tell("the mail no longer lists it (" + c.LastCommand() + "); heard" + (heard.empty() ? " nothing" : heard));
                return StepOutcome::Done();
              }
            }
          }};
}

// The quest is read before the purchase so that its count is reported at the start, and completed
// after the wood has been claimed. The shop stays open from the purchase to the mail, because
// TakeFromTheMail uses the shop's mail button.
BotRoad QuestStretch() {
  return {ReadTheDailyQuest("Gather wood"),
          OpenTheShop(),
          BuyForCoins("Resources", "Wood bundle", ui::window_keys::kMultiPackWindow),
          TakeFromTheMail("Wood"),
          ClearTheScreen("close the mail and the shop"),
          CompleteTheDailyQuest("Gather wood"),
          ClearTheScreen("clear the screen after the quest")};
}

}  // namespace cairn::bot
