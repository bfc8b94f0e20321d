#pragma once
// The plain crabs of the enemy tests: both crab templates (crab_templates.h) registered bare, with
// the body's clip methods. The game registers these paths with the island's mobs
// (island_mob_templates.h), so a world holding the game's content throws on a second
// registration.
//
//   InstallCrabTemplates(world);
//   world.Instantiate(*world.App().Resources().Load<engine::GameObject>(kCrabRedTemplatePath), at, rotation);

#include "client/ai/body/crab_templates.h"

namespace cairn {

void InstallCrabTemplates(engine::World& world);

}  // namespace cairn
