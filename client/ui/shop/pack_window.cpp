/*
 * Fills the detail window for one shop entry and keeps it in step with purchases. Show() stores
 * the entry and its offer, gives up on an unavailable entry, wires the buttons and lets Draw() set
 * every widget from the stored entry. A click goes out through TryPurchase() and comes back as a
 * purchase event, which draws the window again. For a loot box that event also starts the opening
 * in the reward window, whose completion decides whether this window closes.
 */
#include "client/ui/shop/pack_window.h"

#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/loot_box_grid.h"
#include "client/ui/widget_steps.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/commerce/shop_module.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {
namespace {




}  // namespace

void PackOrLootboxWindow::Awake() {
  // These two buttons do the same for every entry, so they are wired once; Show() wires the ones
  // that belong to an entry.
  ReplaceClick(_modalBlocker, [this] { DisableWindow(); });
  ReplaceClick(_crossButton, [this] { DisableWindow(); });
}

void PackOrLootboxWindow::OnEnable() {
  PopUp::OnEnable();
  _subscribed = true;
  hud::Follow<&PackOrLootboxWindow::OnPurchase>(*this, true);
}

void PackOrLootboxWindow::OnDisable() {
  PopUp::OnDisable();
  // Only a matched OnEnable() is undone, so a second call neither unfollows twice nor destroys the
  // window again.
  if (!_subscribed) return;
  _subscribed = false;
  hud::Follow<&PackOrLootboxWindow::OnPurchase>(*this, false);
  // The regular window is built afresh from its template at its next opening.
  if (_resource != nullptr) UiWindowsManager::Instance(GetWorld()).Destroy<PackOrLootboxWindow>();
}

// Does nothing while the window is inactive, so Show() may refuse an entry before the window was
// ever open. OwnWindowType() is virtual, so the portrait window is hidden under its own type.
void PackOrLootboxWindow::Close() {
  if (GetGameObject().ActiveInHierarchy()) UiWindowsManager::Instance(GetWorld()).Hide(OwnWindowType());
}

bool PackOrLootboxWindow::IsAvailable(const ShopResource& resource) const {
  return ShopUiExtensions::IsAvailable(GetWorld(), resource, _specialOfferConfig);
}

// Keeps a pointer to the entry, not a copy: the caller's entry must stay alive as long as the
// window uses it.
void PackOrLootboxWindow::Show(const ShopResource& resource, bool isByOffer) {
  engine::World& world = GetWorld();
  const IDefinitions* defs = hud::Definitions(world);
  _setUpStopped = false;
  _lockByOverrideShow = false;
  _resource = &resource;
  // The offer is looked up before the price set-up and the availability check, since both read it.
  // Done later, a reused window would judge the new entry by the previous entry's offer.
  _specialOfferConfig = defs == nullptr ? nullptr : ShopUiExtensions::OfferOf(*defs, resource.Id);
  if (ShopElementButton* price = _buyElemBtn.Get()) price->Setup(resource, _specialOfferConfig);
  if (hud::Facade(world) == nullptr || !IsAvailable(resource)) {
    // Sold out or gone: the window stays closed rather than showing a stale entry.
    _setUpStopped = true;
    Close();
    return;
  }
  ReplaceClick(_closeBtn, [this] { DisableWindow(); });
  ReplaceClick(_buyBtn, [this] { BuyBtnClickHandler(); });
  ReplaceClick(_adsBtn, [this] { BuyBtnClickHandler(); });
  // The ids are copied into the callback, so it does not depend on the entry when the grid runs
  // it. The facade is fetched on each call, and without one the list is empty.
  const List<std::string> dropIds = resource.DropId;
  if (LootBoxGrid* grid = _lootBoxGrid.Get()) {
    grid->Show([&world, dropIds] {
      List<DropModule::PossibleDropResult> all;
      if (Commands* cmd = hud::Facade(world)) {
        for (const std::string& id : dropIds) {
          const auto drops = MemberOf<DropModuleCmd>(*cmd)->GetAllPossibleDropWithLimitChecks(id);
          // Results of several ids are joined in id order and duplicates stay: ids giving 3 and 2
          // results make a list of 5.
          all.insert(all.end(), drops.begin(), drops.end());
        }
      }
      return all;
    });
  }
  // Widgets are filled before the window appears. The view event comes last, so a refused entry is
  // not reported as viewed.
  Draw();
  ShowWindow();
  if (InGameEventManager* events = hud::Events(world)) events->PushEvent(ViewShopItemEvent{resource.Id, isByOffer});
}

void PackOrLootboxWindow::BuyBtnClickHandler() {
  if (_resource == nullptr) return;
  // Raised before the purchase starts, so LockMailNotifications() already holds for a loot box
  // during the call; a pack leaves it false. It drops when the opening completes, when there is no
  // reward window, or at the next Show().
  _lockByOverrideShow = _resource->IsLootbox;
  ShopUiExtensions::TryPurchase(GetWorld(), *_resource, true, false);
}

void PackOrLootboxWindow::SetupLimit() {
  Commands* cmd = hud::Facade(GetWorld());
  ShopItemLimit* limit = _limit.Get();
  if (_resource == nullptr || cmd == nullptr || limit == nullptr) return;
  const int32_t n = MemberOf<ShopModuleCmd>(*cmd)->GetCurrentBuyLimit(_resource->Id);
  // A limit below 1 gives an empty text; a limit of 3 is formatted into the ribbon key as 3.
  const std::string text = n < 1 ? std::string() : GameLocalization::Of(GetWorld()).LocalizeFormat(_limitRibbonKey, {FormatArg(n)});
  limit->SetupLimit(_resource->SpecialOffer, text);
}

int PackOrLootboxWindow::GetDiscount() const {
  return _resource == nullptr ? 0 : ShopUiExtensions::GetDiscount(*_resource, _specialOfferConfig);
}

std::string PackOrLootboxWindow::GetOldPrice() const {
  const int discount = GetDiscount();
  // A missing entry has discount 0 and returns here, so the dereference is reached only with an
  // entry set.
  return discount == 0 ? std::string() : ShopUiExtensions::GetOldPrice(*_resource, discount);
}

std::string PackOrLootboxWindow::GetCurrentPrice() const {
  if (_resource == nullptr || !_resource->IsInternal) return {};
  return GameItemExtensions::GetInternalPriceLocalizedWithIcon(GetWorld(), *_resource);
}

void PackOrLootboxWindow::UpdatePrice() {
  ShopElementButton* price = _buyElemBtn.Get();
  if (price == nullptr || _resource == nullptr) return;
  const std::string old = GetOldPrice();
  // A non-empty old price selects the overload with two prices. Otherwise the flag is true only
  // for an internal entry that is not free.
  if (!old.empty()) {
    price->SetupPrice(GetCurrentPrice(), old);
  } else {
    price->SetupPrice(GetCurrentPrice(), _resource->IsInternal && !_resource->IsFree());
  }
}

void PackOrLootboxWindow::Draw() {
  engine::World& world = GetWorld();
  if (_resource == nullptr) return;
  const ShopResource& entry = *_resource;
  // An internal entry without an advert gets the close button and the confirm text; any other gets
  // the cross. An internal entry with Ads set therefore shows the cross and the advert button.
  const bool forCoins = entry.IsInternal && !entry.Ads;
  SetShown(_closeBtn, forCoins);
  SetShown(_confirmTextObject, forCoins);
  SetShown(_crossButton, !forCoins);
  SetShown(_buyBtn, true);
  if (_titleText) _titleText->SetText(ShopUiExtensions::GetTitleText(world, entry));
  if (_descriptionWrapper) _descriptionWrapper->SetText(GameLocalization::Of(world).Localize(entry.GetDescriptionKey()));
  if (_rewardImage) _rewardImage->SetSprite(GameItemExtensions::TryLoadIcon(world, entry));
  if (_buyBtn) _buyBtn->SetInteractable(IsAvailable(entry));
  UpdatePrice();
  SetShown(_buyBtn, !entry.Ads);
  SetShown(_adsBtn, entry.Ads);
  if (ShopItemRibbon* ribbon = _ribbon.Get()) ribbon->Setup(entry.SpecialOffer);
  if (_limit) SetupLimit();
  // Must follow SetupLimit(), because it copies the active state the limit widget has by then.
  // Without that widget the offset is off.
  if (_limitOffset) _limitOffset->SetActive(_limit && _limit->GetGameObject().ActiveSelf());
  if (LootBoxGrid* grid = _lootBoxGrid.Get()) grid->RedrawGrid();
}

void PackOrLootboxWindow::OnPurchase(const PurchaseElementEvent& e) {
  if (_resource == nullptr || e.Resource.Id != _resource->Id) return;
  engine::World& world = GetWorld();
  const bool available = IsAvailable(*_resource);
  if (_buyBtn) _buyBtn->SetInteractable(available);
  Draw();
  if (!_resource->IsLootbox) {
    if (!available) Close();
    return;
  }
  StopAllRoutines();
  // Comes after Draw(), which shows this button again for an entry without an advert; in the other
  // order it would stay visible during the opening.
  SetShown(_buyBtn, false);
  auto* reward = WindowByKey<loot_box::LootBoxRewardWindow>(world, window_keys::kLootBoxRewardWindow, "a bought loot box of the shop");
  if (reward == nullptr) {
    // No completion will run on this path, so the lock is released here.
    _lockByOverrideShow = false;
    SetShown(_buyBtn, true);
    return;
  }
  UiWindowsManager::Instance(world).Show(reward->OwnWindowType());
  // The regular window destroys itself when hidden: the completion holds a handle, not a pointer,
  // and does nothing once the window is gone.
  reward->StartAnim(*_resource, e.Items, [self = engine::Ref<PackOrLootboxWindow>(this)] {
    PackOrLootboxWindow* window = self.Get();
    if (window == nullptr) return;
    window->_lockByOverrideShow = false;
    SetShown(window->_buyBtn, true);
    // A sold-out loot box closes only now, after its opening has played, while a sold-out pack
    // closes at once.
    if (window->_resource != nullptr && !window->IsAvailable(*window->_resource)) window->Close();
  });
}

}  // namespace cairn::ui
