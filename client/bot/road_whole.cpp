// The whole road the main job plays: the stretches in the order a player meets them.
#include <iterator>
#include <utility>

#include "client/bot/bot_road.h"

namespace cairn::bot {

BotRoad WholeRoad() {
  BotRoad road;
  for (BotRoad stretch : {FirstStretch()}) {
    road.insert(road.end(), std::make_move_iterator(stretch.begin()), std::make_move_iterator(stretch.end()));
  }
  return road;
}

}  // namespace cairn::bot
