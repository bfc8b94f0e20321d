#pragma once
// A controller of the advertisement service that hands the mediation SDK the ad units of the
// running app's settings entry under the extra parameter "disable_b2b_ad_unit_ids", before the
// service starts (and so before the SDK does). It tests no device itself: the controllers
// settings decide where it runs. A service already past its start, or one over another
// behaviour, is left alone.

#include <string_view>

#include "framework/architecture/controllers.h"
#include "framework/services/service_controllers.h"
#include "services/advertisements/advertisement_service.h"

namespace cairn::ads {

class DisableB2BLowDevices final : public ServiceController<AdvertisementManager, architecture::EmptyModel> {
 public:
  CAIRN_TYPE(DisableB2BLowDevices, "Services.Advertisements.Mediation.DisableB2BLowDevices",
             types::Interfaces<architecture::IController<>, IServiceController<AdvertisementManager>>);
  static constexpr std::string_view kParameter = "disable_b2b_ad_unit_ids";

 protected:
  // Throws std::invalid_argument (the behaviour's) when no settings entry matched the app.
  void InjectHandler() override;
};

}  // namespace cairn::ads
