/*
 * Fills a window with one cell per item id of a trader type and closes it from its button.
 * SetParameters reuses the cells of earlier calls, so the list only grows and each call decides
 * again which cells are visible. Enabling the object shows the window, and the button is wired in
 * Awake.
 */
#include "client/ui/quests/received_resources_pop_up.h"

#include <string>

#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commerce/trader_defs.h"

namespace cairn::ui {

// _elements is left out on purpose: a copy starts with no cells and makes its own under its own
// container.
ReceivedResourcesViewPopUp::ReceivedResourcesViewPopUp(const ReceivedResourcesViewPopUp& original)
    : UiWindow(original),
      _closeButton(original._closeButton),
      _elementTemplate(original._elementTemplate),
      _contentContainer(original._contentContainer) {}

void ReceivedResourcesViewPopUp::Awake() {
  if (engine::Button* close = _closeButton.Get()) {
    // Cleared first, so a click closes the window once whatever listeners the button already had.
    close->OnClick().RemoveAllListeners();
    close->OnClick().AddListener([this] { DisableWindow(); });
  }
}

void ReceivedResourcesViewPopUp::OnEnable() { ShowWindow(); }

// A null type counts as an empty list and hides every cell. With five cells made earlier and three
// ids now, none is added and cells 3 and 4 are hidden.
void ReceivedResourcesViewPopUp::SetParameters(const Data& parameters) {
  engine::World& world = GetWorld();
  static const List<std::string> none;
  const List<std::string>& ids = parameters.resourcesTraderType != nullptr ? parameters.resourcesTraderType->Resources : none;
  while (_elements.size() < ids.size() && _elementTemplate) {
    _elements.emplace_back(world.Instantiate(*_elementTemplate, _contentContainer.Get()));
  }
  const IDefinitions* definitions = hud::Definitions(world);
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    loot_box::RewardElement* cell = _elements[i].Get();
    if (cell == nullptr) continue;
    bool shown = i < ids.size();
    if (shown) {
      const GameItemDef* item = nullptr;
      // Reading the type's Id for the log needs no null test: i < ids.size() can hold only when
      // the ids came from a type.
      if (definitions == nullptr || !definitions->TryGetValue<GameItemDef>(std::string_view(ids[i]), item) || item == nullptr) {
        // Shown it would stand for nothing; the trader type names an item the game lacks.
        world.Log().LogError("the trader type " + parameters.resourcesTraderType->Id + " accepts " + ids[i] +
                             ", which is no item: its cell is hidden");
        shown = false;
      } else {
        cell->GetGameObject().SetActive(true);
        cell->Setup(*item, 1, 1.0f);
      }
    }
    cell->GetGameObject().SetActive(shown);
  }
}

}  // namespace cairn::ui
