#pragma once
// The command facade's member for WorkBenchesModule, held by logic/commands/commands.h; a file that
// uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/crafting/work_benches_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(WorkBenchesModule, TakeCraftResultToStorageStack, RegisterWorkBench, TakeCraftResult,
                      SwapInWorkbench, SpeedUpByCoins, SwapFromStorage, GetFabriqueId, SwapToStorage, SpeedUpByAds);

}  // namespace cairn
