/*
 * Finds a location's map marker by going from window key to window type to window to marker, and
 * gives null as soon as one of them is missing.
 */
#include "client/tutorial/tutorial_map_marker.h"

#include "client/ui/global_map/global_map_ui.h"
#include "client/ui/global_map/location_markers.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"

namespace cairn::client {

ui::LocationUi* TutorialMapMarker(engine::World& world, const std::string& locationId) {
  const ui::WindowType type = ui::WindowTypes::Of(world).Find(ui::window_keys::kGlobalMapUI);
  // An unknown type ends the test before IsActive is asked.
  if (!type || !ui::UiWindowsManager::Instance(world).IsActive(type)) return nullptr;
  auto* map = ui::WindowByKey<ui::GlobalMapUI>(world, ui::window_keys::kGlobalMapUI, "the tutorial's travel steps");
  return map == nullptr ? nullptr : map->GetUi(locationId);
}

}  // namespace cairn::client
