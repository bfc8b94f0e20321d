/*
 * Builds the pop-up's object tree in code and registers it with the window class. BuildPopUp makes
 * the shade, the panel and its parts first, then adds the window component and points its fields
 * at them. The window's code later copies the cell template into the content row.
 */
#include "client/ui/quests/received_resources_pop_up.h"

#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/panel_colors.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {
namespace received_resources {
namespace {

void BuildPopUp(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  engine::Image& shade = FlatImage(Stretched(rect, "Shade"), panel_colors::kShade, true);
  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {900, 560});
  FlatImage(panel, panel_colors::kPanel, true);
  engine::Text& title = Label(Anchored(panel, "Title", {0.5f, 1}, {0, -60}, {700, 70}), "Label", 40, engine::TextAnchor::MiddleCenter);
  // The text is a localization key, set before the component that localizes it is added.
  title.SetText("received_resources_title_key");
  title.GetGameObject().AddComponent<LocalizedLabel>();
  engine::RectTransform& content = Anchored(panel, "Content", {0.5f, 0.5f}, {0, -30}, {860, 200});
  auto& row = content.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  // The row neither resizes nor stretches its children, so cells keep their 150 side. Five of them
  // with four gaps of 14 take 806 of the 860 width.
  row.SetChildControlWidth(false);
  row.SetChildControlHeight(false);
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  row.SetChildAlignment(engine::TextAnchor::MiddleCenter);
  row.SetSpacing(14);
  engine::Text* closeLabel = nullptr;
  // closeLabel is filled in by this call and can be used only after it.
  engine::Button& close = TextButton(panel, "CloseButton", {1, 1}, {-50, -50}, {80, 80}, panel_colors::kCloseRed, closeLabel);
  closeLabel->SetText("X");
  // The template hangs under the panel, not the content, so it is no child of the row; it stays
  // inactive because only its copies are meant to be seen.
  loot_box::RewardElement& cell = loot_box::MakeRewardCell(panel, "CellTemplate", {0, 0}, {150, 150});
  cell.GetGameObject().SetActive(false);
  auto& popUp = root.AddComponent<ReceivedResourcesViewPopUp>();
  popUp._closeButton = &close;
  popUp._elementTemplate = &cell;
  popUp._contentContainer = &content.GetTransform();
  DialogMotion(popUp, panel, shade, 140);
}

}  // namespace
}  // namespace received_resources

void InstallReceivedResourcesPopUp(engine::World& world) {
  world.App().Resources().AddTemplate("UI/ReceivedResourcesViewPopUp", received_resources::BuildPopUp);
  WindowTypes::Of(world).Register<ReceivedResourcesViewPopUp>();
}

}  // namespace cairn::ui
