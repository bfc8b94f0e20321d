/*
 * Fills the new-content pop-up with the last items reported by MissingItemsCheckModuleCmd and
 * connects its buttons. Awake adds the click listeners. OnEnable does the rest in order: it gets
 * the items, adds cells until there are enough, fills or hides them, marks the items seen and
 * shows the window. Cells are kept in _elements and used again at later showings.
 */
#include "client/ui/shell/new_content_ui.h"

#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/missing_items_check_module_cmd.h"

namespace cairn::ui {

NewContentUI::NewContentUI(const NewContentUI& original) = default;

void NewContentUI::Awake() {
  if (engine::Button* close = _closeButton.Get()) close->OnClick().AddListener([this] { DisableWindow(); });
  if (engine::Button* open = _openMainBtn.Get()) {
    open->OnClick().AddListener([this] {
      ShowWindowByKey(GetWorld(), window_keys::kMailStorageUI, "the new-content pop-up");
      DisableWindow();
    });
  }
}

void NewContentUI::OnEnable() {
  engine::World& world = GetWorld();
  // The window manager's making switches it on for a moment: that is no showing.
  if (UiWindowsManager::Instance(world).Get<NewContentUI>() != this) return;
  Commands* cmd = hud::Facade(world);
  loot_box::RewardElement* prototype = _elementTemplate.Get();
  engine::RectTransform* content = _content.Get();
  // Leaving here skips ProcessSeenChanges as well, so items that could not be listed are not
  // marked seen.
  if (cmd == nullptr || prototype == nullptr || content == nullptr) return;
  const List<const GameItemDef*> items = MemberOf<MissingItemsCheckModuleCmd>(*cmd)->GetLastGetItems();
  // Cells are added just for the shortfall: with three from an earlier showing and five items, two
  // more are made.
  while (_elements.size() < items.size()) {
    loot_box::RewardElement& cell = world.Instantiate(*prototype, &content->GetTransform());
    auto* rect = cell.GetComponent<engine::RectTransform>();
    // The cell's width plus a gap of 20. At width 180 the step is 200, so the third cell, made
    // when _elements holds two, sits at x 400.
    const float step = rect->Size().x + 20.0f;
    rect->SetAnchoredPosition({static_cast<float>(_elements.size()) * step, 0});
    _elements.emplace_back(cell);
  }
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    loot_box::RewardElement* cell = _elements[i].Get();
    if (cell == nullptr) continue;
    // Cells beyond the list are left over from a longer showing and would still carry old items.
    // With an empty list they are all hidden, yet the window still shows.
    cell->GetGameObject().SetActive(i < items.size());
    if (i < items.size()) cell->Setup(*items[i], 1, 1.0f);
  }
  MemberOf<MissingItemsCheckModuleCmd>(*cmd).ProcessSeenChanges();
  ShowWindow();
}

// Icon and number are set independently, so an object with just one of them works. A count of 0 or
// 1 is written out too.
void RewardObjectUI::Init(const std::string& imageName, int count) {
  if (engine::Image* image = _rewardImage.Get()) image->SetSprite(GameItemExtensions::LoadIcon(GetWorld(), imageName));
  if (engine::Text* counter = _rewardCounter.Get()) counter->SetText(std::to_string(count));
}

}  // namespace cairn::ui
