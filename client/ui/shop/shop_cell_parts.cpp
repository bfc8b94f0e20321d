/*
 * Turns one shop entry into what a cell shows. The functions keep no state between calls: commands
 * and definitions are read afresh, and results go straight into the widgets passed in. A cell
 * first collects the possible drops, then draws badges and price, then hands the drops to the
 * single-reward or list drawing. The advert button update runs apart from this, once a frame, and
 * overrides the price text while the advert cannot be used.
 */
#include "client/ui/shop/shop_cell_parts.h"

#include <algorithm>

#include "client/ads/advertisement_manager.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commerce/commerce_item_defs.h"

namespace cairn::ui::shop_cell {

std::vector<DropModule::PossibleDropResult> PossibleDrops(engine::World& world, const ShopResource& entry) {
  std::vector<DropModule::PossibleDropResult> drops;
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr) return drops;
  // Box slots carry only an item and a count, so the drop is built by hand with one star. Slots
  // not yet reached stay in the list but are marked locked, which later moves them behind the
  // others and dims them.
  if (entry.IsCumulative) {
    for (const auto& [slot, reached] : MemberOf<ShopModuleCmd>(*cmd)->GetCumulativeBoxSlots(entry.Id)) {
      DropModule::PossibleDropResult drop;
      drop.Drop.Id = slot->ItemId;
      drop.Drop.Count = slot->Count;
      drop.Drop.Stars = 1;
      drop.IsLockedToDrop = !reached;
      drops.push_back(drop);
    }
    return drops;
  }
  for (const std::string& dropId : entry.DropId) {
    for (const DropModule::PossibleDropResult& drop : MemberOf<DropModuleCmd>(*cmd)->GetAllPossibleDropWithLimitChecks(dropId)) {
      // Results of several drop ids are joined without merging, so an item found under two ids
      // appears twice. Drops with a zero count are left out here and take up no cell.
      if (drop.Drop.Count > 0) drops.push_back(drop);
    }
  }
  return drops;
}

std::string_view RewardTitleKey(const ShopResource& entry) {
  // The order decides for entries with several flags: a cumulative box that is also a loot box
  // gets the cumulative title.
  return entry.IsCumulative ? DropShopElement::_rewardTitleKeyCumulativeBox
         : entry.IsLootbox  ? DropShopElement::_rewardTitleKeyLootbox
         : entry.IsPack     ? DropShopElement::_rewardTitleKeyPack
                            : DropShopElement::_rewardTitleKeySingleResource;
}

namespace {

void SetupLimit(engine::World& world, const ShopResource& entry, const SpecialOfferConfig* config, ShopItemLimit& limit,
                SpecialOfferTimer* timer) {
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr) return;
  const int32_t n = MemberOf<ShopModuleCmd>(*cmd)->GetCurrentBuyLimit(entry.Id);
  std::string text;
  engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
  // Below 1 the text stays empty, and ShopItemLimit hides itself on an empty text.
  if (n >= 1) {
    text = GameLocalization::Of(world).TryLocalize(DropShopElement::_limitRibbonKey);
    // Only the first placeholder is replaced, and its three characters go: "Left {0}" with a limit
    // of 3 becomes "Left 3". A text without the placeholder is shown as it is.
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(n));
    const bool disposable = config != nullptr && config->IsDisposable;
    // The countdown moves right only when a limit text is shown beside it and the offer is not
    // disposable; otherwise it is centred.
    alignment = disposable ? engine::TextAnchor::MiddleCenter : engine::TextAnchor::MiddleRight;
  }
  limit.SetupLimit(entry.SpecialOffer, text);
  if (timer != nullptr) timer->Align(alignment);
}

}  // namespace

void DrawBadgesAndPrice(engine::World& world, const ShopResource& entry, const SpecialOfferConfig* config,
                        ShopItemRibbon* ribbon, ShopItemLimit* limit, SpecialOfferTimer* timer, ShopElementButton* button) {
  if (ribbon != nullptr) ribbon->Setup(entry.SpecialOffer);
  if (limit != nullptr) SetupLimit(world, entry, config, *limit, timer);
  if (button == nullptr) return;
  button->SetAdsIconActive(entry.Ads);
  // Cumulative entries take the advert sprite too, but the icon set above follows the advert flag
  // alone. The sprite is only put on here; ShopElementButton::Setup takes it off again when the
  // button is bound to another entry.
  if (entry.Ads || entry.IsCumulative) button->ActivateAdsSprite();
  ShopUiExtensions::ChangePriceForButton(world, *button, entry, config);
}

bool IsSingleCoins(const IDefinitions& defs, const ShopResource& entry, const std::vector<DropModule::PossibleDropResult>& drops) {
  // The empty test must stay ahead of front(). Only the first drop is examined, and an id without
  // a definition gives null, which the cast turns into false.
  if (entry.IsPack || entry.IsLootbox || entry.IsSpecialOffer || drops.empty()) return false;
  return dynamic_cast<const CoinsDef*>(FindDefinition<GameItemDef>(defs, drops.front().Drop.Id)) != nullptr;
}

std::string CountText(int32_t count) { return count == 1 ? std::string() : std::to_string(count); }

std::string SingleCoinsCount(int32_t count) {
  return count == 1 ? std::string() : GameItemExtensions::GetRichTextSprite("coin") + std::to_string(count);
}

void ShowSingle(const std::vector<engine::Ref<RewardElement>>& cells, const GameItemDef* item,
                const std::shared_ptr<const engine::Sprite>& picture, const std::string& count, bool withItem) {
  if (cells.empty()) return;
  // Starts at 1 because the first cell is the one that stays in use.
  for (std::size_t k = 1; k < cells.size(); ++k) {
    if (RewardElement* cell = cells[k].Get()) cell->GetGameObject().SetActive(false);
  }
  RewardElement* cell = cells.front().Get();
  if (cell == nullptr) return;
  cell->GetGameObject().SetActive(true);
  if (withItem) {
    if (item == nullptr) return;
    cell->SetReward(*item, picture, count, 1.0f, false);
  } else {
    cell->SetReward(picture, count, 1.0f, false);
  }
  // Set on both paths, so a cell drawn without its item still offers the hint when the caller
  // passed one, and a null item switches the hint off.
  cell->GetGameObject().GetOrAddComponent<HintTouchHandler>().Setup(item, item != nullptr);
}

void ShowList(engine::World& world, const IDefinitions& defs, const std::vector<engine::Ref<RewardElement>>& cells,
              std::vector<DropModule::PossibleDropResult> drops, bool withNames) {
  const std::size_t c = cells.size();
  const std::size_t n = drops.size();
  if (c > 1) {
    // Stable, so the given order survives within the unlocked and the locked group. The list is a
    // by-value parameter, which leaves the caller's own order untouched.
    std::stable_partition(drops.begin(), drops.end(), [](const DropModule::PossibleDropResult& d) { return !d.IsLockedToDrop; });
  }
  for (std::size_t k = 0; k < c; ++k) {
    RewardElement* cell = cells[k].Get();
    if (cell == nullptr) continue;
    const bool shown = k < n;
    cell->GetGameObject().SetActive(shown);
    auto& hint = cell->GetGameObject().GetOrAddComponent<HintTouchHandler>();
    // Cleared before any early exit, so that hidden cells and the "more" cell do not keep the hint
    // of an earlier draw.
    hint.Setup(nullptr, false);
    if (!shown) continue;
    // With 6 drops and 4 cells, the first three cells show drops and the last stands for 6 - 4 + 1
    // = 3 more, the one it displaced included. A lone cell shows its drop instead of a count.
    if (n > c && k == c - 1 && c > 1) {
      cell->SetMoreReward(static_cast<int>(n - c + 1));
      continue;
    }
    const GameItemDef* item = FindDefinition<GameItemDef>(defs, drops[k].Drop.Id);
    if (item == nullptr) continue;
    const bool locked = drops[k].IsLockedToDrop;
    cell->SetReward(*item, CountText(drops[k].Drop.Count), locked ? DropShopElement::kLockedAlpha : 1.0f, locked);
    if (withNames) cell->SetRewardName(GameLocalization::Of(world).TryLocalize(item->GetNameKey()));
    hint.Setup(item, true);
  }
}

void UpdateAdvertButton(engine::World& world, const ShopResource& entry, const SpecialOfferConfig* config,
                        ShopElementButton& button) {
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr) return;
  const int64_t t = MemberOf<ShopModuleCmd>(*cmd)->GetTimeLeft(entry.Id).Value;
  // Zero or a negative rest means the wait is over.
  const bool canBuy = t < 1;
  auto* adverts = client::AdvertisementManager::HasInstance(world) ? &client::AdvertisementManager::Instance(world) : nullptr;
  const bool canWatchAds = adverts != nullptr && adverts->IsDefaultRewardedPlacementReady();
  button.UpdateState(canBuy, canWatchAds);
  bool changed = false;
  // A missing advert outranks the wait: with 90 left and no advert ready the button says "not
  // available", not the time. The real price returns only when both conditions hold.
  if (canWatchAds && canBuy) {
    changed = ShopUiExtensions::ChangePriceForButton(world, button, entry, config);
  } else if (canWatchAds) {
    changed = button.SetupPrice(GameItemExtensions::GetTimerText(world, t, true), false);
  } else {
    changed = button.SetupPrice(GameLocalization::Of(world).TryLocalize(ShopUiExtensions::_adsNotAvailableKey), false);
  }
  // This runs every frame, so the button is refreshed only when its text really changed.
  if (changed) button.Refresh();
}

}  // namespace cairn::ui::shop_cell
