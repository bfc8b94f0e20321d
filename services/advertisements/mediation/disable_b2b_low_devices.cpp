/*
 * Passes the ids of the settings entry's units to the mediation SDK as one comma-separated text,
 * once the service state, the behaviour's type and the presence of an SDK have been checked.
 */
#include "services/advertisements/mediation/disable_b2b_low_devices.h"

#include <memory>
#include <string>

#include "platform/sdk/mediation_sdk.h"
#include "services/advertisements/mediation/mediation_behaviour.h"

namespace cairn::ads {

void DisableB2BLowDevices::InjectHandler() {
  ServiceController<AdvertisementManager, architecture::EmptyModel>::InjectHandler();
  if (Service()->State() != ServiceState::Null) return;
  const auto mediation = std::dynamic_pointer_cast<MediationAdsBehaviour>(Service()->Behaviour());
  if (!mediation) return;
  std::string units;
  for (const auto& element : mediation->Settings().Relations()) {
    // No comma while the text is empty: u1 and u2 become u1,u2.
    if (!units.empty()) units += ",";
    units += element.Value() ? element.Value()->Id() : std::string();
  }
  if (const auto& sdk = mediation->Sdk()) sdk->SetExtraParameter(std::string(kParameter), units);
}

}  // namespace cairn::ads
