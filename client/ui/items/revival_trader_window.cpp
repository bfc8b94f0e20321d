/*
 * Fills a window with the revival trader's item tiles and offers up to three ways to take them:
 * free, by advertisement or for coins. Each enabling redraws the buttons and tiles from the trader
 * module before the window is shown. The free and coins clicks both send the module's use command
 * and close the window, while the ads click hands over to the advertisement manager and closes
 * only if a rewarded video is ready. The tiles are kept between openings and reused.
 */
#include "client/ui/items/revival_trader_window.h"

#include "client/ads/advertisement_manager.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/shell/game_localization.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/events/client_events.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/revival_trader_module_cmd.h"

namespace cairn::ui {
namespace revival_trader {

// Null when the world has no command facade, so callers test the result before each use.
RevivalTraderModuleCmd* Revival(engine::World& world) {
  Commands* commands = hud::Facade(world);
  return commands == nullptr ? nullptr : &MemberOf<RevivalTraderModuleCmd>(*commands);
}

void ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
  if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(shown);
}

}  // namespace revival_trader

// The tile list is not copied: a copy starts with none and makes its own under its content the
// first time it is filled.
RevivalTraderWindow::RevivalTraderWindow(const RevivalTraderWindow& original)
    : RevivalTraderUI(original),
      _closeButton(original._closeButton),
      _freeButton(original._freeButton),
      _adsButton(original._adsButton),
      _coinsButton(original._coinsButton),
      _elementTemplate(original._elementTemplate),
      _coinsButtonText(original._coinsButtonText),
      _content(original._content) {}

void RevivalTraderWindow::Awake() {
  if (engine::Button* close = _closeButton.Get()) close->OnClick().AddListener([this] { DisableWindow(); });
  if (engine::Button* free = _freeButton.Get()) free->OnClick().AddListener([this] { OnFreeClick(); });
  if (engine::Button* ads = _adsButton.Get()) ads->OnClick().AddListener([this] { OnAdsClick(); });
  if (engine::Button* coins = _coinsButton.Get()) coins->OnClick().AddListener([this] { OnCoinsClick(); });
}

void RevivalTraderWindow::OnEnable() {
  Fill();
  ShowWindow();
}

void RevivalTraderWindow::Fill() {
  engine::World& world = GetWorld();
  RevivalTraderModuleCmd* revival = revival_trader::Revival(world);
  const IDefinitions* definitions = hud::Definitions(world);
  if (revival == nullptr || definitions == nullptr) return;
  const bool free = (*revival)->CanFreeUse();
  const bool ads = (*revival)->CanAdsUse();
  revival_trader::ShowButton(_freeButton, free);
  // A free use hides both other buttons. Without one, coins are always offered and ads join them
  // when allowed, so two buttons can show together.
  revival_trader::ShowButton(_adsButton, ads && !free);
  revival_trader::ShowButton(_coinsButton, !free);
  if (engine::Text* caption = _coinsButtonText.Get(); caption != nullptr && !free) {
    caption->SetText(GameLocalization::Of(world).Localize("revival_trader_coins_btn_key") +
                     std::to_string((*revival)->GetCoinsUsePrice()));
  }
  const auto& items = (*revival)->GetItems();
  const List<float>* durabilities = (*revival)->GetDurabilityList();
  // Tiles are only added, never destroyed: with 3 tiles and 5 items two more are made, and a later
  // fill with 2 items hides the last three below. The template test also ends the loop when there
  // is nothing to instantiate.
  while (_elements.size() < items.size() && _elementTemplate) {
    loot_box::RewardElement& made = world.Instantiate(*_elementTemplate, _content.Get() == nullptr ? nullptr : &_content->GetTransform());
    _elements.emplace_back(&made);
  }
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    loot_box::RewardElement* tile = _elements[i].Get();
    if (tile == nullptr) continue;
    // A surplus tile and an item key without a definition both give null here, which hides the
    // tile.
    const GameItemDef* item = i < items.size() ? definitions->Get<GameItemDef>(std::string_view(items[i].Key)) : nullptr;
    tile->GetGameObject().SetActive(item != nullptr);
    if (item == nullptr) continue;
    // The list holds the share of durability lost, while the tile takes what remains: 0.25 becomes
    // 0.75. An item without an entry counts as undamaged.
    const float lost = durabilities != nullptr && i < durabilities->size() ? (*durabilities)[i] : 0.0f;
    tile->Setup(*item, items[i].Value, 1.0f - lost);
  }
}

void RevivalTraderWindow::OnFreeClick() {
  if (RevivalTraderModuleCmd* revival = revival_trader::Revival(GetWorld())) revival->ProcessUse();
  DisableWindow();
}

void RevivalTraderWindow::OnCoinsClick() {
  // The logic charges the price, or refuses (changing nothing) when the coins are short.
  if (RevivalTraderModuleCmd* revival = revival_trader::Revival(GetWorld())) revival->ProcessUse();
  DisableWindow();
}

void RevivalTraderWindow::OnAdsClick() {
  engine::World& world = GetWorld();
  if (client::AdvertisementManager::HasInstance(world) &&
      client::AdvertisementManager::Instance(world).IsRewardedPlacementReady(kPlacement)) {
    client::AdvertisementManager::Instance(world).ShowRewarded(client::VideoReward::RevivalTraderNpc, kPlacement);
    DisableWindow();
    return;
  }
  // With no video ready the window stays open, so the player can still pick another button.
  if (GameCore* core = GameCore::Instance(world); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().PushEvent(CanNotShowRevivalTraderAdsEvent{});
  }
}

}  // namespace cairn::ui
