#pragma once
// A HUD component's handler followed on the client event bridge, or nothing while there is no
// bridge yet: the unpaired form of the subscriptions every client component uses
// (client/core/core_subscriptions.h).
//
//   void OnEnable() override { Follow<&PlayerLvl::OnLevelUp>(*this, true); }

#include "client/core/core_subscriptions.h"

namespace cairn::ui::hud {

using reach::Follow;

}  // namespace cairn::ui::hud
