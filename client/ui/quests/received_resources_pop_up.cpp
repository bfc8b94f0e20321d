#include "client/ui/quests/received_resources_pop_up.h"

#include <string>

#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/panel_colors.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "logic/commerce/trader_defs.h"

namespace cairn::ui {
namespace received_resources {
namespace {

void BuildPopUp(engine::GameObject& root) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetOffsetMin({0, 0});
  rect.SetOffsetMax({0, 0});
  engine::Image& shade = FlatImage(Stretched(rect, "Shade"), panel_colors::kShade, true);
  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {900, 560});
  FlatImage(panel, panel_colors::kPanel, true);
  engine::Text& title = Label(Anchored(panel, "Title", {0.5f, 1}, {0, -60}, {700, 70}), "Label", 40, engine::TextAnchor::MiddleCenter);
  title.SetText("received_resources_title_key");
  title.GetGameObject().AddComponent<LocalizedLabel>();
  engine::RectTransform& content = Anchored(panel, "Content", {0.5f, 0.5f}, {0, -30}, {860, 200});
  auto& row = content.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  row.SetChildControlWidth(false);
  row.SetChildControlHeight(false);
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  row.SetChildAlignment(engine::TextAnchor::MiddleCenter);
  row.SetSpacing(14);
  engine::Text* closeLabel = nullptr;
  engine::Button& close = TextButton(panel, "CloseButton", {1, 1}, {-50, -50}, {80, 80}, {0.45f, 0.2f, 0.2f, 1}, closeLabel);
  closeLabel->SetText("X");
  loot_box::RewardElement& cell = loot_box::MakeRewardCell(panel, "CellTemplate", {0, 0}, {150, 150});
  cell.GetGameObject().SetActive(false);
  auto& popUp = root.AddComponent<ReceivedResourcesViewPopUp>();
  popUp._closeButton = &close;
  popUp._elementTemplate = &cell;
  popUp._contentContainer = &content.GetTransform();
  PopUp::PoUpSettings& settings = popUp.Settings();
  settings.PanelToMove = &panel;
  settings.BackgroundImage = &shade;
  settings.DisableAtEnd = true;
  settings.ShowPos = {0, 0};
  settings.BetweenPos = {0, 140};
  settings.HidePos = {0, -1400};
}

}  // namespace
}  // namespace received_resources

ReceivedResourcesViewPopUp::ReceivedResourcesViewPopUp(const ReceivedResourcesViewPopUp& original)
    : UiWindow(original),
      _closeButton(original._closeButton),
      _elementTemplate(original._elementTemplate),
      _contentContainer(original._contentContainer) {}

void ReceivedResourcesViewPopUp::Awake() {
  if (engine::Button* close = _closeButton.Get()) {
    close->OnClick().RemoveAllListeners();
    close->OnClick().AddListener([this] { DisableWindow(); });
  }
}

void ReceivedResourcesViewPopUp::OnEnable() { ShowWindow(); }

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

void InstallReceivedResourcesPopUp(engine::World& world) {
  world.App().Resources().AddTemplate("UI/ReceivedResourcesViewPopUp", received_resources::BuildPopUp);
  WindowTypes::Of(world).Register<ReceivedResourcesViewPopUp>();
}

}  // namespace cairn::ui
