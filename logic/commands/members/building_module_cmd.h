#pragma once
// The command facade's member for BuildingModule, held by logic/commands/commands.h; a file that
// uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/building/building_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(BuildingModule, OpenRegion, SpendAndApplyBuildOnSubAnchor, SpendAndApplyOnFoundationBuild,
                      MoveToFoundationAnchor, ChangeSubAnchor, SpendForUpgrade, ProcessBoxContainerInteraction,
                      MoveToSubAnchor, RemoveBuild, SetRotation, Upgrade);

}  // namespace cairn
