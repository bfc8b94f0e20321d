/*
 * Wires the click of a button component, if one is found, to the advertisement debugger.
 */
#include "services/advertisements/mediation_debugger_button.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "services/advertisements/advertisement_service.h"

namespace cairn::ads {

void MediationDebugerButton::Awake() {
  auto* button = GetComponent<engine::Button>();
  if (button == nullptr) return;
  engine::World* world = &GetWorld();
  // The service is looked up at click time, so it need not exist during Awake.
  button->OnClick().AddListener([world] {
    if (AdvertisementManager* service = AdvertisementManager::instance(*world)) service->ShowAdvertisementDebugger();
  });
}

}  // namespace cairn::ads
