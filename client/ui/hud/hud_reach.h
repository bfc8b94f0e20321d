#pragma once
// The HUD's components reach the game as every client component does (client/core/core_reach.h):
// none while the core is missing or not yet initialised.

#include "client/core/core_reach.h"

namespace cairn::ui::hud {

using reach::Definitions;
using reach::Events;
using reach::Facade;

}  // namespace cairn::ui::hud
