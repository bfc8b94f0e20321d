#pragma once
// An animator controller loaded as an asset (from an asset bundle, where controllers are kept as
// their JSON documents): the built controller under the asset's name.

#include <string>
#include <utility>

#include "engine/animation/animator_controller.h"
#include "engine/resources/asset.h"

namespace cairn::engine {

class AnimatorControllerAsset final : public Asset {
 public:
  AnimatorControllerAsset(std::string name, ControllerPtr controller)
      : Asset(std::move(name)), controller_(std::move(controller)) {}
  const ControllerPtr& Controller() const { return controller_; }

 private:
  ControllerPtr controller_;
};

}  // namespace cairn::engine
