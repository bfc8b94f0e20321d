#include "client/ui/special_views_shower.h"

#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {
namespace {

struct ShowerSlot {
  std::shared_ptr<SpecialViewsShower> Shower = std::make_shared<SpecialViewsShower>();
};

}  // namespace

SpecialViewsShower& SpecialViewsShower::Of(engine::World& world) { return *world.Statics().Get<ShowerSlot>().Shower; }

void SpecialViewsShower::Set(engine::World& world, std::shared_ptr<SpecialViewsShower> shower) {
  world.Statics().Get<ShowerSlot>().Shower = shower ? std::move(shower) : std::make_shared<SpecialViewsShower>();
}

}  // namespace cairn
