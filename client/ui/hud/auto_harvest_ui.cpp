#include "client/ui/hud/auto_harvest_ui.h"

#include <utility>

#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "engine/scene/world.h"

namespace cairn {

namespace {

struct AutoHarvestFlag {
  bool Active = false;
};

template <typename E>
void Push(engine::World& world, const E& event) {
  GameCore* core = GameCore::Instance(world);
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(event);
}

}  // namespace

bool AutoHarvestUI::IsAutoHarvestActive(engine::World& world) { return world.Statics().Get<AutoHarvestFlag>().Active; }

void AutoHarvestUI::EnableAutoHarvest(engine::World& world) {
  bool& active = world.Statics().Get<AutoHarvestFlag>().Active;
  if (active) return;
  active = true;
  Push(world, auto_harvest_ui_events::AutoHarvestEnabledEvent{});
}

void AutoHarvestUI::DisableAutoHarvest(engine::World& world, DisableReason reason, std::string extraData) {
  bool& active = world.Statics().Get<AutoHarvestFlag>().Active;
  if (!active) return;
  active = false;
  Push(world, auto_harvest_ui_events::AutoHarvestDisableEvent{reason, std::move(extraData)});
}

}  // namespace cairn
