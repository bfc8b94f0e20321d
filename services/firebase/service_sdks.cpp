/*
 * Finds a world's SDK bindings among its statics, handing them out by reference.
 */
#include "services/firebase/service_sdks.h"

#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {

ServiceSdks& ServiceSdks::Of(engine::World& world) { return world.Statics().Get<ServiceSdks>(); }

}  // namespace cairn
