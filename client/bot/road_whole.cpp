// The whole road the main job plays: the stretches in the order a player meets them. A new game
// is played through: the tutorial, a fight on an island, crafting and building at home, the
// motorcycle repaired and ridden, the shop, a quest, a club set to become a spear on an isle's
// workbench, a wild pet taken in, a death away from home
// with the ferryman's buy-back, the pet penned, fed and sent on guard, and the nickname changed. A continued game is the same person's next session, from
// wherever the save left them: the death pop-up's respawn when it shows, home first when the
// start stands elsewhere, then a trip over the map to an island and home again, which any later
// session can repeat. Both end signed out in the settings, which starts the game again in this
// process, and home again.
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/bot/bot_road.h"
#include "client/core/game_core.h"
#include "client/resources/scene_names.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/ui/window_keys.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/statistic_module_cmd.h"

namespace cairn::bot {
namespace {

void Append(BotRoad& road, BotRoad stretch) {
  road.insert(road.end(), std::make_move_iterator(stretch.begin()), std::make_move_iterator(stretch.end()));
}

// A question about the game that the road asks once, where its first step comes, and keeps the
// answer of for the steps after (across the in-process reload too).
using Question = std::function<bool(BotContext&)>;

Question AskedOnce(Question ask) {
  auto answer = std::make_shared<std::optional<bool>>();
  return [answer, ask = std::move(ask)](BotContext& c) {
    if (!answer->has_value()) *answer = ask(c);
    return **answer;
  };
}

Question Not(Question question) {
  return [question = std::move(question)](BotContext& c) { return !question(c); };
}

// A stretch played only where the question says so; elsewhere its steps are done at once.
BotRoad Only(const Question& question, BotRoad stretch) {
  for (BotStep& step : stretch) {
    step.Act = [question, act = std::move(step.Act)](BotContext& c) {
      return question(c) ? act(c) : StepOutcome::Done();
    };
  }
  return stretch;
}

// Whether the game is a new one, from the game itself: its own count of the sessions it has
// started, which the save carries (a new game is in its first). The device's tutorial flags would
// call a game new whose save the device lost, and old a new game begun where they stay.
bool IsNewGame(BotContext& c) {
  const GameCore* core = GameCore::Instance(c.World());
  const int32_t sessions =
      core == nullptr ? 0
                      : MemberOf<StatisticModuleCmd>(core->SharedLogicCommands())
                            ->GetStatisticCount(ActionType::SessionCount, "sessions");
  const bool fresh = sessions <= 1;
  c.Tell(fresh ? "a new game: its first session" : "a continued game: session " + std::to_string(sessions));
  return fresh;
}

// Whether the bundled tutorial runs, as its hand and guide line show it.
bool TutorialRuns(BotContext& c) {
  const bool running = client::TutorialController::HasInstance(c.World()) &&
                       client::TutorialController::Instance(c.World()).IsWorking() &&
                       !client::TutorialController::Instance(c.World()).IsCompleted();
  c.Tell(running ? "the tutorial runs" : "no tutorial runs");
  return running;
}

Question Both(Question first, Question second) {
  return [first = std::move(first), second = std::move(second)](BotContext& c) { return first(c) && second(c); };
}

// Whether the death pop-up stands in front: a game closed while the player lay dead starts so.
bool DeathPopUpShows(BotContext& c) { return c.Shows(ui::window_keys::kDeadPopUp); }

// Whether the player stands on another island than home, as the scene shows.
bool AwayFromHome(BotContext& c) {
  const bool away = c.SceneName() != SceneNames::HomeScene;
  if (away) c.Tell("the game stands on " + c.SceneName() + ": home first");
  return away;
}

// Off the island the player stands on, over the map and home, the screen cleared.
BotRoad HomeAgain(const std::string& clearName) {
  return {WalkOffTheIsland(), CloseMapAnnouncements(), ClearTheMap(), SailTo("Home island"), GoAshore(),
          ClearTheScreen(clearName)};
}

}  // namespace

BotRoad WholeRoad() {
  const Question newGame = AskedOnce(&IsNewGame);
  const Question continued = Not(newGame);
  BotRoad road{ReachTheGame(), ChooseFirstLooks()};
  // A save left with the player dead starts on the death pop-up: its respawn takes the player home.
  Append(road, Only(AskedOnce(&DeathPopUpShows), {RespawnAtHome()}));
  road.push_back(ClearTheScreen("clear the screen at home"));
  // A new game begun on a device whose tutorial is over plays on without it.
  Append(road, Only(AskedOnce(Both(newGame, &TutorialRuns)), TutorialStretch()));
  Append(road, Only(newGame, FightStretch("Reef Isle")));
  Append(road, Only(newGame, HomeStretch()));
  Append(road, Only(newGame, MotorcycleStretch()));
  Append(road, Only(newGame, ShopStretch()));
  Append(road, Only(newGame, QuestStretch()));
  // Arrived at the Driftwood Isle, the cannibals' isle's panel looked at on the map (the gear it
  // offers a weak player). Ashore, a club put on the isle's workbench to become a tide spear (the
  // bench compares the two). The wild cub of the Driftwood Isle taken in, then a death among its
  // crabs that takes the cub, home, and the ferryman's buy-back.
  Append(road, Only(newGame, {WalkOffTheIsland(), CloseMapAnnouncements(), ClearTheMap(), SailTo("Driftwood Isle"),
                              LookAtAnIslandsPanel("Cannibal Isle", "location_offer"), GoAshore(),
                              ClearTheScreen("clear the screen on the Driftwood Isle"),
                              StartACraftOnABench("island_workbench", {"wooden_club"}, "compare_label"),
                              ClearTheScreen("clear the screen after the isle's bench"), TakeInAWildPet()}));
  Append(road, Only(newGame, DeathStretch()));
  // The cub the ferryman gave back gets a pen at home, is fed and sent on guard.
  Append(road, Only(newGame, PetsStretch()));
  // A continued game that starts away from home (a game closed ashore on an island, or at sea and
  // landed where its trip went) goes home first.
  Append(road, Only(AskedOnce(Both(continued, &AwayFromHome)), HomeAgain("clear the screen at home")));
  Append(road, Only(continued, {WalkOffTheIsland(), CloseMapAnnouncements(), ClearTheMap(), SailTo("Driftwood Isle"),
                                GoAshore(), ClearTheScreen("clear the screen ashore")}));
  Append(road, Only(continued, HomeAgain("clear the screen at home again")));
  // The player's nickname, once.
  Append(road, Only(newGame, {ChangeTheNickname("Castaway.Bot")}));
  // Either game ends with a sign-out, which starts the game again in this process from its save.
  Append(road, ReloadStretch());
  return road;
}

}  // namespace cairn::bot
