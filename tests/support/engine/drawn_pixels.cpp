/*
 * Draws the UI with and without an element's graphics and counts the pixels that differ. The
 * graphics are switched back on before counting, so their enabled flags end up as they were.
 */
#include "tests/support/engine/drawn_pixels.h"

#include <cstddef>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui_picture.h"

namespace cairn::engine::test {

int PixelsDrawnBy(World& world, GameObject& element) {
  const ui::UiPicture with = ui::DrawUiPicture(world);
  std::vector<Graphic*> switched;
  for (Graphic* graphic : element.GetComponentsInChildren<Graphic>()) {
    // Graphics that were already off are left out of the list, otherwise the restoring loop would
    // turn them on.
    if (!graphic->Enabled()) continue;
    graphic->SetEnabled(false);
    switched.push_back(graphic);
  }
  const ui::UiPicture without = ui::DrawUiPicture(world);
  for (Graphic* graphic : switched) graphic->SetEnabled(true);
  int changed = 0;
  // Compares up to the shorter picture. A pixel counts once, however large its difference.
  for (std::size_t at = 0; at < with.Pixels.size() && at < without.Pixels.size(); ++at) {
    changed += with.Pixels[at] != without.Pixels[at] ? 1 : 0;
  }
  return changed;
}

}  // namespace cairn::engine::test
