#pragma once
// The scene object that, when it first starts, sets up the attribution SDK's purchase connector
// for the Google store with revenue logged by itself for auto-renewable subscriptions and in-app
// purchases, builds it and starts observing the store's transactions. Without the SDK (the
// desktop) it does nothing; a step the SDK refuses is logged as a warning and ends the set-up.
//
//   world.CreateObject("AppsFlyerConnector").AddComponent<AppsFlyerConnectorObject>();

#include "engine/scene/component.h"

namespace cairn {

class AppsFlyerConnectorObject final : public engine::Behaviour {
 protected:
  void Start() override;
};

}  // namespace cairn
