// The whole road the main job plays: the stretches in the order a player meets them. A new game
// is played through: the tutorial, a fight on an island, crafting and building at home, the
// motorcycle repaired and ridden, the shop, a quest, a wild pet taken in, a death away from home
// with the ferryman's buy-back, and the pet penned, fed and sent on guard. A continued game (its
// tutorial over) is the same person's next session: a trip over the map to an island and home
// again, which any later session can repeat. Both end signed out in the settings, which starts the
// game again in this process, and home again.
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "client/bot/bot_road.h"
#include "client/tutorial/tutorial_controller_component.h"

namespace cairn::bot {
namespace {

void Append(BotRoad& road, BotRoad stretch) {
  road.insert(road.end(), std::make_move_iterator(stretch.begin()), std::make_move_iterator(stretch.end()));
}

// Whether the game is a new one, decided once, by the first step that asks, from whether its
// tutorial runs.
using NewGame = std::shared_ptr<std::optional<bool>>;

bool IsNewGame(const NewGame& newGame, BotContext& c) {
  if (!newGame->has_value()) {
    const bool running = client::TutorialController::HasInstance(c.World()) &&
                         client::TutorialController::Instance(c.World()).IsWorking() &&
                         !client::TutorialController::Instance(c.World()).IsCompleted();
    *newGame = running;
    c.Tell(running ? "a new game: its tutorial runs" : "a continued game: its tutorial is over");
  }
  return **newGame;
}

// A stretch played only on a new game, or only on a continued one; elsewhere its steps are done
// at once.
BotRoad Only(bool onANewGame, const NewGame& newGame, BotRoad stretch) {
  for (BotStep& step : stretch) {
    step.Act = [onANewGame, newGame, act = std::move(step.Act)](BotContext& c) {
      return IsNewGame(newGame, c) == onANewGame ? act(c) : StepOutcome::Done();
    };
  }
  return stretch;
}

}  // namespace

BotRoad WholeRoad() {
  const NewGame newGame = std::make_shared<std::optional<bool>>();
  BotRoad road{ReachTheGame(), ChooseFirstLooks(), ClearTheScreen("clear the screen at home")};
  Append(road, Only(true, newGame, TutorialStretch()));
  Append(road, Only(true, newGame, FightStretch("Reef Isle")));
  Append(road, Only(true, newGame, HomeStretch()));
  Append(road, Only(true, newGame, MotorcycleStretch()));
  Append(road, Only(true, newGame, ShopStretch()));
  Append(road, Only(true, newGame, QuestStretch()));
  // Arrived at the Driftwood Isle, the cannibals' isle's panel looked at on the map (the gear it
  // offers a weak player). The wild cub of the Driftwood Isle taken in, then a death among its crabs that takes the cub,
  // home, and the ferryman's buy-back.
  Append(road, Only(true, newGame,
                    {WalkOffTheIsland(), CloseMapAnnouncements(), ClearTheMap(), SailTo("Driftwood Isle"),
                     LookAtAnIslandsPanel("Cannibal Isle", "location_offer"), GoAshore(),
                     ClearTheScreen("clear the screen on the Driftwood Isle"), TakeInAWildPet()}));
  Append(road, Only(true, newGame, DeathStretch()));
  // The cub the ferryman gave back gets a pen at home, is fed and sent on guard.
  Append(road, Only(true, newGame, PetsStretch()));
  Append(road, Only(false, newGame,
                    {WalkOffTheIsland(), CloseMapAnnouncements(), ClearTheMap(), SailTo("Driftwood Isle"), GoAshore(),
                     ClearTheScreen("clear the screen ashore"), WalkOffTheIsland(), CloseMapAnnouncements(),
                     ClearTheMap(), SailTo("Home island"), GoAshore(), ClearTheScreen("clear the screen at home again")}));
  // The player's nickname, once.
  Append(road, Only(true, newGame, {ChangeTheNickname("Castaway.Bot")}));
  // Either game ends with a sign-out, which starts the game again in this process from its save.
  Append(road, ReloadStretch());
  return road;
}

}  // namespace cairn::bot
