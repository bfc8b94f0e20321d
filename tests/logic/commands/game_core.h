#pragma once
// A core with every module of the game, over the least definitions a new game needs: the game
// constants, the home location and the survival settings with the level table.

#include <memory>
#include <string>

#include "logic/game_library.h"
#include "tests/logic/items/items_test_defs.h"
#include "tests/support/logic_core/core_kit.h"

namespace cairn::exectest {

std::unique_ptr<SharedLogicCore> GameCore(testsupport::CoreKit& kit);

}  // namespace cairn::exectest
