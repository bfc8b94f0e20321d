// The road on an island: gathering as the HUD's auto-harvest plays it.
#include <memory>
#include <string>

#include "client/bot/bot_road.h"
#include "client/ui/window_keys.h"
#include "engine/scene/game_object.h"

namespace cairn::bot {

// Plays as a phased step: one tap on the HUD's button starts the harvest, the step waits until a
// new item is heard, and a second tap on the same button ends it.
BotStep GatherOnAutoHarvest() {
  // Shared so that the count written in the first phase is still there on later calls; the
  // lambda's own captures are const.
  auto heardBefore = std::make_shared<size_t>(0);
  enum Phase { SwitchOn = 0, Gathering = 1, SwitchedOff = 2 };
  return {"gather on auto-harvest", 12000, [heardBefore](BotContext& c) {
            switch (c.Phase()) {
              case SwitchOn: {
                engine::GameObject* toggle = c.ElementIn(ui::window_keys::kHUDView, "AutoHarvestButton");
                if (toggle == nullptr) return StepOutcome::Fail("the HUD shows no auto-harvest button");
                *heardBefore = c.ItemsHeard().size();
                c.Tell("auto-harvest switched on");
                c.TapOn(*toggle);
                c.SetPhase(Gathering);
                return StepOutcome::Going();
              }
              case Gathering: {
                // The old count doubles as the index of the first new item: with 3 heard before, a
                // size of 4 passes and entry 3 is told.
                if (c.ItemsHeard().size() <= *heardBefore) return StepOutcome::Going();
                c.Tell("gathered: " + c.ItemsHeard()[*heardBefore] + "; auto-harvest switched off");
                c.Milestone("island_gathered");
                engine::GameObject* toggle = c.ElementIn(ui::window_keys::kHUDView, "AutoHarvestButton");
                if (toggle == nullptr) return StepOutcome::Fail("the auto-harvest button went from the HUD");
                c.TapOn(*toggle);
                c.SetPhase(SwitchedOff);
                return StepOutcome::Going();
              }
              // SwitchedOff lands here, on the call after the second tap.
              default:
                return StepOutcome::Done();
            }
          }};
}

}  // namespace cairn::bot
