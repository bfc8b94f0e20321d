// The road's first steps: the start-up as the screens show it, the first looks, a clear screen.
#include <cstdint>
#include <memory>
#include <set>

#include "client/bot/bot_road.h"
#include "client/resources/scene_names.h"
#include "client/ui/window_keys.h"
#include "client/world/population/island_map_tool.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn::bot {
namespace {

// Frames the screen must stay as wanted before a step counts it so: a window that opens a frame
// after another closed is still met.
constexpr int kQuietFrames = 30;

bool PlayerStands(engine::World& world) { return !world.FindGameObjectsWithTag("Player").empty(); }

// The location's island built (home for a new game, where the save holds the player for a
// continued one), the player on it, and the HUD over it.
bool OnALocation(BotContext& c) {
  const IslandMapTool* tool = IslandMapTool::Get(c.World());
  return SceneNames::Of(c.World()).IsOnLocationScene() && tool != nullptr && tool->IsLoaded() &&
         PlayerStands(c.World()) && c.Shows(ui::window_keys::kHUDView);
}

// The window in front when it is one the step must close: the HUD, the tutorial's hand pointing
// over it and nothing are the way clear (the back key over the hand asks whether to quit).
bool InTheWay(const std::string& front) {
  return !front.empty() && front != ui::window_keys::kHUDView && front != ui::window_keys::kAnimatedHandTutorialUI;
}

// The start screen as a person meets it (the network mode's; a local game passes it by itself):
// its terms accepted where it shows them, then its device's sign-in ("Play") once it stands
// waiting for a button, and a failed sign-in tried again where its dialog offers that. The
// start-up's frames are the loading's, which a step's own count leaves out: the screen keeps its
// own.
struct StartScreenMemory {
  int64_t Frames = 0;
  int64_t LastTap = 0;
};

void PlayTheStartScreen(BotContext& c, StartScreenMemory& m) {
  ++m.Frames;
  if (m.Frames - m.LastTap < kQuietFrames || c.Shows(ui::window_keys::kWaitView)) return;
  engine::GameObject* tap = nullptr;
  if (c.FrontWindow() == BotContext::kQuestionDialog) {
    tap = c.ButtonInDialog("YesButton");
    if (tap != nullptr) c.Tell("the sign-in failed; its dialog: " + BotContext::TextOf(*tap));
  } else if ((tap = c.ButtonInTheScene("AcceptButton")) != nullptr) {
    c.Tell("the start screen's terms: accepted");
  } else if (m.Frames - m.LastTap >= kQuietFrames * 3 && (tap = c.ButtonInTheScene("ConnectOverDevice")) != nullptr) {
    // Only once the screen stood a while with no attempt under way: its own shows the wait.
    c.Tell("the start screen: signed in with this device");
  }
  if (tap == nullptr) return;
  c.TapOn(*tap);
  m.LastTap = m.Frames;
}

}  // namespace

BotStep ReachTheGame() {
  auto seen = std::make_shared<std::set<std::string>>();
  auto startScreen = std::make_shared<StartScreenMemory>();
  return {"reach the game", 20000, [seen, startScreen](BotContext& c) {
            const std::string scene = c.SceneName();
            if (!scene.empty() && seen->insert(scene).second) {
              c.Tell("the screen shows the scene " + scene);
              if (scene == SceneNames::LoadingScene) c.Milestone("start_loading");
            }
            if (scene == SceneNames::StartScene) PlayTheStartScreen(c, *startScreen);
            if (!OnALocation(c)) return StepOutcome::Going();
            c.Tell("the player stands on " + scene);
            c.Milestone(scene == SceneNames::HomeScene ? "home" : "arrival");
            return StepOutcome::Done();
          }};
}

BotStep ChooseFirstLooks() {
  return {"choose the first looks", 900, [](BotContext& c) {
            // Phase 0: nothing asked yet; each answer starts the quiet count again.
            if (c.Shows(ui::window_keys::kChangeGenderView)) {
              engine::GameObject* free = c.ButtonIn(ui::window_keys::kChangeGenderView, "FreeChange");
              if (free == nullptr) return StepOutcome::Going();  // its buttons come a frame after it
              c.Tell("the gender window: its free choice");
              c.TapOn(*free);
              c.SetPhase(c.Phase() + 1);
              return StepOutcome::Going();
            }
            if (c.Shows(ui::window_keys::kCustomizationView)) {
              engine::GameObject* close = c.ButtonIn(ui::window_keys::kCustomizationView, "CloseButton");
              if (close == nullptr) return StepOutcome::Going();
              c.Tell("the appearance window: closed as it stands");
              c.TapOn(*close);
              c.SetPhase(c.Phase() + 1);
              return StepOutcome::Going();
            }
            return c.FramesInPhase() > kQuietFrames ? StepOutcome::Done() : StepOutcome::Going();
          }};
}

namespace {

// The windows in front closed one by one (each by its close button, else the back key) until
// what stands in front is clear by inTheWay's measure.
BotStep CloseWhatIsInTheWay(const std::string& name, bool (*inTheWay)(const std::string& front)) {
  return {name, 1200, [inTheWay](BotContext& c) {
            const std::string front = c.FrontWindow();
            if (!inTheWay(front)) return c.FramesInPhase() > kQuietFrames ? StepOutcome::Done() : StepOutcome::Going();
            // A window gets a few frames to stand up its buttons before it is closed.
            if (c.FramesInPhase() < 10) return StepOutcome::Going();
            if (engine::GameObject* close = c.ButtonIn(front, "CloseButton")) {
              c.Tell("closed " + front + " by its close button");
              c.TapOn(*close);
            } else if (engine::GameObject* take = c.ButtonIn(front, "TakeButton")) {
              // A window that waits for its reward to be taken (the day's login reward) has no
              // close until then.
              c.Tell("took the reward " + front + " holds");
              c.TapOn(*take);
            } else if (engine::GameObject* gift = front == ui::window_keys::kFirstPurchaseRewardView ? c.ButtonIn(front, "Button") : nullptr) {
              // The first purchase's gift, which the next session's start offers: the back key
              // leaves it standing until its one button claims it (into the mail).
              c.Tell("claimed the gift " + front + " offers");
              c.TapOn(*gift);
            } else {
              c.Tell("closed " + front + " with the back key");
              c.PressBack();
            }
            c.SetPhase(c.Phase() + 1);
            return StepOutcome::Going();
          }};
}

}  // namespace

BotStep ClearTheScreen(const std::string& name) { return CloseWhatIsInTheWay(name, &InTheWay); }

BotStep ClearTheMap() {
  // The tutorial's hand over the map is no window to close, as over the HUD.
  return CloseWhatIsInTheWay("clear the map", [](const std::string& front) {
    return !front.empty() && front != ui::window_keys::kGlobalMapUI && front != ui::window_keys::kAnimatedHandTutorialUI;
  });
}

}  // namespace cairn::bot
