#pragma once
// The services layer's assembly ("Cairn.Services") in the type registry, and the services
// settings the game is built with: the probe, the version check, the server time, the games
// platform's activation, sign-in, cloud saves, achievements and game statistics, in the order
// they are initialised.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/services/service_settings.h"
#include "services/service_addresses.h"

namespace cairn {
class ServicesControllersSettings;
}  // namespace cairn

namespace cairn::engine {
enum class RuntimePlatform : std::uint8_t;
}  // namespace cairn::engine

namespace cairn {

// Installs the assembly in the application's registry; again does nothing.
void InstallServicesTypes();

// A new collection (its services and behaviours fresh) each call. The probe and the time sync
// ask the addresses given (none by default: the probe fails at once and the game is offline);
// the version check makes no request until its address is set. Installs the assembly first.
// The settings log on log (stderr when null).
std::shared_ptr<ServiceSettingsCollection> BundledServiceSettings(const ServiceAddresses& addresses = {},
                                                                  std::shared_ptr<EngineLog> log = nullptr);
// The same for a platform: on the phones the SDK core, analytics (no attribution, advert revenue
// on), remote configuration (a few in-app defaults, the 10000 ms time-out) and the advertisement
// service (the game's placements through the mediation SDK, with the build's key and units) follow;
// the desktop has no such SDK and gets the list above.
std::shared_ptr<ServiceSettingsCollection> BundledServiceSettings(engine::RuntimePlatform platform,
                                                                  const ServiceAddresses& addresses = {},
                                                                  std::shared_ptr<EngineLog> log = nullptr);

// The service controllers the game is built with: on the phones DisableB2BLowDevices, which hands
// the mediation SDK the running app's advert units (and needs a mediation settings entry for the
// app); the desktop, without an SDK or such an entry, gets none.
std::shared_ptr<ServicesControllersSettings> BundledServicesControllersSettings(engine::RuntimePlatform platform);

// An enabled entry for a ready-made service (with its behaviour) and its settings objects.
ServiceSettings ServiceEntry(std::shared_ptr<IService<>> service,
                             std::vector<std::shared_ptr<IServiceSettings<>>> settings = {});

}  // namespace cairn
