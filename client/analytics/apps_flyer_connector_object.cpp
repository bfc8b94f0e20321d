/*
 * Walks the purchase connector through three calls in a fixed order; the first refusal skips the
 * calls after it and leaves one warning.
 */
#include "client/analytics/apps_flyer_connector_object.h"

#include <memory>
#include <string>

#include "engine/scene/world.h"
#include "platform/sdk/service_sdks.h"
#include "services/firebase/service_sdks.h"

namespace cairn {

void AppsFlyerConnectorObject::Start() {
  const std::shared_ptr<sdk::IAttributionSdk> sdk = ServiceSdks::Of(GetWorld()).Attribution;
  if (!sdk) return;
  const char* refused = nullptr;
  // `refused` keeps the words for the step that failed, so a false from BuildPurchaseConnector
  // logs "could not be built".
  if (!sdk->InitPurchaseConnector(sdk::PurchaseStore::Google, {.AutoRenewableSubscriptions = true, .InAppPurchases = true}))
    refused = "set up";
  else if (!sdk->BuildPurchaseConnector())
    refused = "built";
  else if (!sdk->StartObservingTransactions())
    refused = "started observing transactions";
  if (refused != nullptr)
    GetWorld().Log().LogWarning(std::string("[AppsFlyerConnectorObject] The purchase connector could not be ") + refused);
}

}  // namespace cairn
