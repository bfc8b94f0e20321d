#include "client/ui/global_map/travel_widgets.h"

#include <string>

#include "client/ui/global_map/global_map_ui_helper.h"
#include "client/ui/shell/game_localization.h"
#include "client/world/global_map/global_map_travel.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/locations/global_map_travel_module.h"

namespace cairn::ui {

void SpeedUpTravelUIButton::Awake() {
  if (engine::Button* button = _button.Get()) button->OnClick().AddListener([this] { OnClick(); });
}

bool SpeedUpTravelUIButton::IsShown() const {
  const engine::Button* button = _button.Get();
  return button != nullptr && button->GetGameObject().ActiveSelf();
}

void SpeedUpTravelUIButton::Update() {
  engine::Button* button = _button.Get();
  Commands* cmd = global_map::MapCommands(GetWorld());
  if (button == nullptr) return;
  const GlobalMapTravelModule* travel = cmd != nullptr ? MemberOf<GlobalMapTravelModuleCmd>(*cmd).operator->() : nullptr;
  const bool shown = travel != nullptr && travel->GetIsTravel() && travel->GetTravelType() != TravelType::Run;
  button->GetGameObject().SetActive(shown);
  if (!shown) return;
  if (engine::Text* label = _label.Get()) {
    label->SetText(GameLocalization::Of(GetWorld()).TryLocalize("speed_up_by_energy") + " " + kEnergySprite +
                   std::to_string(travel->GetCurrentEnergyNeeded()));
  }
}

void SpeedUpTravelUIButton::OnClick() { GlobalMapUiHelper::TryStartFastTravel(GetWorld(), ""); }

}  // namespace cairn::ui
