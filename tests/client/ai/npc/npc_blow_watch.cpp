/*
 * Reads the player's Health stat through the facade and, at each reported blow, compares it with
 * the previous reading, which the new one then replaces as the baseline.
 */
#include "tests/client/ai/npc/npc_blow_watch.h"

#include <gtest/gtest.h>

#include "logic/commands/commands_member.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/survival/stats.h"
#include "tests/support/client/local_game.h"

namespace cairn::npctest {

float PlayerHealth(const testsupport::LocalGame& game) {
  return MemberOf<PlayerStatModuleCmd>(game.Facade())->GetStatValue(Stats::Health);
}

BlowWatch::BlowWatch(const testsupport::LocalGame& game) : Health(PlayerHealth(game)), _game(&game) {}

void BlowWatch::OnBlow() {
  ++Blows;
  const float now = PlayerHealth(*_game);
  EXPECT_LE(now, Health) << Blows;
  // Strictly lower, so a dodge counts in Blows but not in Hurt.
  if (now < Health) ++Hurt;
  Health = now;
  EXPECT_TRUE(_game->CoresAgree()) << Blows;
}

}  // namespace cairn::npctest
