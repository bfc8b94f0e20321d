/*
 * Bundles the separate marker installers behind one call, so a caller need not know which
 * component file registers which template.
 */
#include "client/character/components/world_marker_templates.h"

#include "client/character/components/cast_indicators.h"
#include "client/character/components/way_notifier.h"
#include "client/character/components/world_object_indicators.h"

namespace cairn {

void InstallWorldMarkerTemplates(engine::World& world) {
  InstallWayNotifierTemplates(world);
  InstallWorldObjectIndicatorTemplates(world);
  InstallCastIndicatorTemplates(world);
}

}  // namespace cairn
