#pragma once
// The HUD's components subscribe as every client component does (client/core/core_subscriptions.h).
//
//   void OnEnable() override { hud::Subscribe<&MyView::OnQuest, &MyView::OnLevel>(*this, subscribed_); }
//   void OnDisable() override { hud::Unsubscribe<&MyView::OnQuest, &MyView::OnLevel>(*this, subscribed_); }

#include "client/core/core_subscriptions.h"

namespace cairn::ui::hud {

using reach::Subscribe;
using reach::Unsubscribe;

}  // namespace cairn::ui::hud
