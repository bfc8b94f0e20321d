/*
 * Runs the shop window: it turns shop definitions into cells, decides which of them the open tab
 * shows, and packs these into rows. OpenWithType brings the shop's modules up to date, shows the
 * window, sets the tab toggles, builds the tab's cells if needed and redraws. The cells of all
 * built tabs share one list, so Redraw switches each cell on or off before the layout places the
 * active ones. Purchases are followed while the window is enabled, failed payments and adverts for
 * its whole life.
 */
#include "client/ui/shop/shop_ui.h"

#include <algorithm>
#include <stdexcept>

#include "client/offers/store_purchases.h"
#include "client/core/core_reach.h"
#include "client/ads/advertisement_events.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/common_dialogs.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_pop_ups.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/first_purchase_reward_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/shop_rotation_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/premium_status.h"
#include "logic/commerce/shop_module.h"
#include "logic/survival/experience_module.h"

namespace cairn::ui {
namespace {

// A cell without a rect counts as 0 wide and takes no room in its row.
float WidthOf(const BaseShopElement& element) {
  engine::RectTransform* rect = element.Rect();
  return rect == nullptr ? 0.0f : rect->GetRect().width;
}

// Hides the window of the key when some part of the game registered it.
void HideIfKnown(engine::World& world, std::string_view key) {
  const WindowType type = WindowTypes::Of(world).Find(key);
  if (type) UiWindowsManager::Instance(world).Hide(type);
}

// A cast can put any int into the enum, so OpenWithType checks the range: 0 and 9 pass, -1 and 10
// do not.
bool ValidTab(Shop::ShopType tab) {
  const int value = static_cast<int>(tab);
  return value >= 0 && value <= 9;
}

}  // namespace

// ---- rows ----

void ShopHorizontalGroup::Awake() {
  // Measured once here; a later change of the row's width is not noticed.
  if (auto* rect = GetComponent<engine::RectTransform>()) _maxSize = rect->GetRect().width;
}

// Compares with the whole row, not with the room left, and strictly: in a row of 1000 a cell of
// 999 passes and one of 1000 does not. A cell that passes is sure to fit an empty row of that
// width, which keeps Refresh from opening row after row for it.
bool ShopHorizontalGroup::CanContains(const BaseShopElement& element) const { return WidthOf(element) < _maxSize; }

// False means the cell does not fit and nothing was changed. With 700 of 1000 taken, a cell of 300
// still fits and fills the row; one of 301 does not.
bool ShopHorizontalGroup::TryAddElement(BaseShopElement& element) {
  const float w = WidthOf(element);
  if (w > _maxSize - _size) return false;
  // The row's cells in the order taken; a cell already in its place stays untouched, so an
  // unchanged list lays out nothing anew.
  const int index = taken_++;
  element.GetTransform().SetParent(&GetTransform(), false);
  if (element.GetTransform().GetSiblingIndex() != index) element.GetTransform().SetSiblingIndex(index);
  _size += w;
  return true;
}

// Packs cells into rows in shop order without looking back: in rows of 1000, three cells of 400
// give a row of two and a row of one, and a narrower cell later on does not fill the gap in an
// earlier row.
void ShopElementLayout::Refresh(const std::vector<engine::Ref<BaseShopElement>>& elements) {
  // Rows are shown or hidden once, at the end, as they end up: a row hidden and shown again would
  // lay out anew.
  for (auto& group : _groups) {
    if (ShopHorizontalGroup* row = group.Get()) row->Clear();
  }
  std::vector<BaseShopElement*> queue;
  for (const auto& ref : elements) {
    BaseShopElement* element = ref.Get();
    // Inactive cells take no part, so the caller must have switched its cells on or off before
    // this.
    if (element != nullptr && element->GetGameObject().ActiveSelf() && element->Resource != nullptr) queue.push_back(element);
  }
  std::stable_sort(queue.begin(), queue.end(), [](const BaseShopElement* x, const BaseShopElement* y) {
    return x->Resource->ShopOrder < y->Resource->ShopOrder;
  });
  std::size_t i = 0;
  std::size_t head = 0;
  engine::World& world = GetWorld();
  while (head < queue.size()) {
    // Rows are made on demand and kept in _groups, so a later refresh uses them again.
    if (i >= _groups.size()) {
      ShopHorizontalGroup* made = nullptr;
      if (ShopHorizontalGroup* original = _groupTemplate.Get()) {
        engine::GameObject& copy = world.Instantiate(original->GetGameObject(), &GetTransform());
        copy.SetActive(true);
        made = copy.GetComponent<ShopHorizontalGroup>();
      }
      if (made == nullptr) return;
      _groups.emplace_back(made);
    }
    ShopHorizontalGroup& row = *_groups[i].Get();
    BaseShopElement& element = *queue[head];
    if (!row.CanContains(element)) {
      world.Log().LogError("Elemet " + element.GetGameObject().Name() + " is too large for HorizontalGroup");
      element.GetGameObject().SetActive(false);
      // Taken off the queue as well; left at the head, the cell would keep the loop from ending.
      ++head;
    } else if (row.TryAddElement(element)) {
      ++head;
    } else {
      ++i;
    }
  }
  // i is the last row used: with i at 1 and three rows, rows 0 and 1 are shown and row 2 is
  // hidden. Row 0 stays shown for an empty list.
  for (std::size_t k = 0; k < _groups.size(); ++k) {
    if (ShopHorizontalGroup* row = _groups[k].Get()) row->GetGameObject().SetActive(k <= i && (k == 0 || !queue.empty()));
  }
}

// ---- tab toggles ----

void ShopTypeToggle::Refresh(Shop::ShopType variant) {
  engine::Toggle* toggle = _toggle.Get();
  if (toggle == nullptr) return;
  // Removed first and added back last, so repeated refreshes do not stack listeners and one tap
  // opens the tab once.
  toggle->OnValueChanged().RemoveAllListeners();
  const bool on = variant == _shopType;
  toggle->SetIsOnWithoutNotify(on);
  // The open tab's toggle cannot be tapped, so the player cannot switch it off and leave no tab
  // chosen.
  toggle->SetInteractable(!on);
  if (_canvasGroup) _canvasGroup->SetAlpha(on ? 1.0f : 0.5f);
  RefreshPoi();
  toggle->OnValueChanged().AddListener([this](bool isOn) { OnChanged(isOn); });
}

// The badge tells of something not yet seen: any offer on the offer tab, any object on the mail
// tab, and offers of the tab's own type on the others.
void ShopTypeToggle::RefreshPoi() {
  CounterUnit* badge = _poi.Get();
  Commands* cmd = hud::Facade(GetWorld());
  if (badge == nullptr || cmd == nullptr) return;
  bool shown = false;
  if (_shopType == Shop::ShopType::SpecialOffer) {
    shown = MemberOf<SpecialOfferModuleCmd>(*cmd)->HasAnyNotSeenOffer();
  } else if (_shopType == Shop::ShopType::MailStorage) {
    shown = MemberOf<MailStorageModuleCmd>(*cmd)->HasAnyNotSeenObject();
  } else {
    shown = MemberOf<SpecialOfferModuleCmd>(*cmd)->HasAnyNotSeenOffer(ShopUIHelper::ToCommonModulesShopType(_shopType));
  }
  badge->SetActive(shown);
  badge->SetText("!");
}

void ShopTypeToggle::OnChanged(bool on) {
  // Being switched off is ignored; the toggle that goes on does the work. The mail tab opens
  // nothing from here.
  if (!on || _shopType == Shop::ShopType::MailStorage) return;
  UiWindowsManager::Instance(GetWorld()).GetOrCreate<ShopUI>().OpenWithType(_shopType);
}

void ShopTypeToggleGroup::Setup(Shop::ShopType variant) {
  // Collected on first use and then kept, so a toggle added to the hierarchy later is not picked
  // up.
  if (_toggles.empty()) {
    for (ShopTypeToggle* toggle : GetComponentsInChildren<ShopTypeToggle>(true)) _toggles.emplace_back(toggle);
  }
  for (auto& toggle : _toggles) {
    if (ShopTypeToggle* t = toggle.Get()) t->Refresh(variant);
  }
}

void ShopTypeToggleGroup::RefreshPois() {
  for (auto& toggle : _toggles) {
    if (ShopTypeToggle* t = toggle.Get()) t->RefreshPoi();
  }
}

void ShopTypeToggleGroup::Follow(bool subscribe) {
  hud::Follow<&ShopTypeToggleGroup::OnMailSeen>(*this, subscribe);
  hud::Follow<&ShopTypeToggleGroup::OnMailUpdated>(*this, subscribe);
  hud::Follow<&ShopTypeToggleGroup::OnOfferStart>(*this, subscribe);
  hud::Follow<&ShopTypeToggleGroup::OnOfferStop>(*this, subscribe);
}
void ShopTypeToggleGroup::OnEnable() { Follow(true); }
void ShopTypeToggleGroup::OnDisable() { Follow(false); }

// ---- the window ----

void ShopUI::Awake() {
  if (engine::Button* close = _closeBtn.Get()) close->OnClick().AddListener([this] { Close(); });
  // These two are followed for the window's whole life, as a payment or an advert can fail while
  // the shop is hidden. lifeSubscribed_ records that it was done, so OnDestroy undoes it in that
  // case alone.
  if (reach::Events(GetWorld()) != nullptr) {
    hud::Follow<&ShopUI::OnSpendMoneyFalse>(*this, true);
    hud::Follow<&ShopUI::OnAdWatched>(*this, true);
    lifeSubscribed_ = true;
  }
}

void ShopUI::OnDestroy() {
  if (!lifeSubscribed_) return;
  hud::Follow<&ShopUI::OnSpendMoneyFalse>(*this, false);
  hud::Follow<&ShopUI::OnAdWatched>(*this, false);
}

void ShopUI::Start() {
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd != nullptr && !MemberOf<FirstPurchaseRewardModuleCmd>(*cmd)->RewardClaimed()) {
    // The first-purchase view is made now, to be ready when a purchase comes; it is not shown.
    (void)WindowByKey(GetWorld(), window_keys::kFirstPurchaseRewardView, "the shop's first frame");
  }
}

void ShopUI::FollowWhileActive(bool subscribe) {
  hud::Follow<&ShopUI::OnLevelUp>(*this, subscribe);
  hud::Follow<&ShopUI::OnPurchase>(*this, subscribe);
  hud::Follow<&ShopUI::OnPremiumActivate>(*this, subscribe);
  hud::Follow<&ShopUI::OnOfferStop>(*this, subscribe);
}

void ShopUI::OnEnable() { FollowWhileActive(true); }

void ShopUI::OnDisable() {
  FollowWhileActive(false);
  const bool anyTab = std::any_of(_initState.begin(), _initState.end(), [](const auto& entry) { return entry.second; });
  Commands* cmd = hud::Facade(GetWorld());
  if (anyTab && cmd != nullptr) MemberOf<ShopModuleCmd>(*cmd).RefreshElementsActive();
}

// Throws std::out_of_range for a value that is no tab; without a facade it returns before anything
// is hidden or shown.
void ShopUI::OpenWithType(Shop::ShopType tab) {
  if (!ValidTab(tab)) throw std::out_of_range("shopType: no shop tab " + std::to_string(static_cast<int>(tab)));
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr) return;
  // The modules come first because Redraw asks them which offers run and which items the rotation
  // shows.
  MemberOf<ShopModuleCmd>(*cmd).RefreshElementsActive();
  MemberOf<SpecialOfferModuleCmd>(*cmd).CheckOffersEnd();
  MemberOf<ShopRotationModuleCmd>(*cmd).UpdateRotations();
  // Done before the toggles are set up below, because Setup recomputes their badges from what has
  // been seen. The offer tab marks offers of all types, the other tabs those of their own type,
  // and the mail tab none.
  if (tab == Shop::ShopType::SpecialOffer) {
    MemberOf<SpecialOfferModuleCmd>(*cmd).ProcessAllNonDisposableOffersAsSeen();
  } else if (tab != Shop::ShopType::MailStorage) {
    MemberOf<SpecialOfferModuleCmd>(*cmd).ProcessNonDisposableOffersAsSeen(ShopUIHelper::ToCommonModulesShopType(tab));
  }
  for (std::string_view key : {window_keys::kPackOrLootboxWindow, window_keys::kPackOrLootboxBigWindow, window_keys::kLootboxWindow}) HideIfKnown(world, key);
  auto& windows = UiWindowsManager::Instance(world);
  windows.Hide<BuySingleShopResourceWindow>();
  windows.Hide<BuyPetPopUp>();
  windows.Show<ShopUI>();
  if (_toggles) _toggles->Setup(tab);
  // Must precede Redraw, which tests the cells against _openedShopType.
  _openedShopType = tab;
  Init(tab);
  Redraw(tab);
  // To the top; a list already there is not moved (a move lays the whole list out anew).
  if (engine::ScrollRect* scroll = _elementsScrollRect.Get(); scroll != nullptr && scroll->VerticalNormalizedPosition() != 1.0f) {
    scroll->SetVerticalNormalizedPosition(1.0f);
  }
  if (InGameEventManager* events = hud::Events(world)) events->PushEvent(OpenShopEvent{_openedShopType});
}

void ShopUI::Init(Shop::ShopType tab) {
  if (_initState[tab]) return;
  InitDefs(tab);
  _initState[tab] = true;
}

// The first match wins: the premium type, then the entry's override, then its flags. A special
// offer that is also a pack gets the big cell, unless its override says Small. A null result means
// the template is not set, and InitDefs skips the entry.
BaseShopElement* ShopUI::GetTemplate(const InappShopItem& item) const {
  if (dynamic_cast<const PremiumShopResource*>(&item) != nullptr) return _premiumElement.Get();
  const auto* resource = dynamic_cast<const ShopResource*>(&item);
  if (resource == nullptr) return _smallElement.Get();
  switch (resource->OverridePrefabType) {
    case OverrideShopElementPrefabType::Big: return _bigElement.Get();
    case OverrideShopElementPrefabType::Middle: return _middleElement.Get();
    case OverrideShopElementPrefabType::Small: return _smallElement.Get();
    case OverrideShopElementPrefabType::SmallWithoutDescription: return _imperialElement.Get();
    case OverrideShopElementPrefabType::WithDescription: return _withDescriptionElement.Get();
    case OverrideShopElementPrefabType::NoAds: return _noAdsElement.Get();
    case OverrideShopElementPrefabType::None: break;
  }
  if (resource->IsSpecialOffer) return _bigElement.Get();
  if (resource->IsPackOrLootbox()) return _middleElement.Get();
  if (resource->IsDiaryRedirect) return _baseElement.Get();
  if (resource->ShopType == ShopType::Imperials) return _imperialElement.Get();
  return _smallElement.Get();
}

void ShopUI::InitDefs(Shop::ShopType tab) {
  engine::World& world = GetWorld();
  const IDefinitions* defs = hud::Definitions(world);
  engine::RectTransform* root = _contentRoot.Get();
  if (defs == nullptr || root == nullptr) return;
  std::vector<const InappShopItem*> candidates;
  // Besides what is sold in the game, an entry the store here sells for real money (none on the
  // desktop, which has no store).
  const bool hasStore = client::StorePurchases::HasInstance(world);
  for (const ShopResource* r : defs->GetAll<ShopResource>()) {
    // hasStore is tested first, so Instance is not called where there is no store.
    const bool inStore = hasStore && ShopUiExtensions::IsSoldInStore(*r) && client::StorePurchases::Instance(world).IsOnSale(r->InappID);
    if (r->IsInternal || inStore) candidates.push_back(r);
  }
  for (const PremiumShopResource* r : defs->GetAll<PremiumShopResource>()) {
    if (r->IsInternal) candidates.push_back(r);
  }
  for (const InappShopItem* item : candidates) {
    if (!item->Enabled || ShopUIHelper::ToShopTypeFromCommonModules(item->ShopType) != tab) continue;
    BaseShopElement* original = GetTemplate(*item);
    if (original == nullptr) continue;
    engine::GameObject& copy = world.Instantiate(original->GetGameObject(), &root->GetTransform());
    copy.SetName(item->Id);
    copy.SetActive(true);
    auto* element = copy.GetComponent<BaseShopElement>();
    if (element == nullptr) continue;
    // Set before the cell joins the list, because the sort below dereferences it.
    element->Resource = item;
    element->SetupBackground();
    element->SetupAdditional();
    if (engine::Button* click = element->ClickButton()) {
      click->OnClick().AddListener([&world, element] { ShopUiExtensions::ShowDetails(world, *element); });
    }
    _contentObjects.emplace_back(element);
  }
  // The whole list is sorted again, not just the new cells. The layout later sorts stably by
  // ShopOrder, so this order decides between cells whose ShopOrder is equal.
  std::stable_sort(_contentObjects.begin(), _contentObjects.end(), [](const auto& x, const auto& y) {
    return ShopResourceComparer::Compare(*x.Get()->Resource, *y.Get()->Resource) < 0;
  });
}

// Does nothing until a first tab has been built. The argument says which tab's cells must exist;
// which cells are shown depends on _openedShopType, through BelongsToOpenTab.
void ShopUI::Redraw(Shop::ShopType tab) {
  if (std::none_of(_initState.begin(), _initState.end(), [](const auto& entry) { return entry.second; })) return;
  if (!_initState[tab]) Init(tab);
  _currentType = tab;
  _hasActiveElements = false;
  for (auto& ref : _contentObjects) {
    // The |= runs Redraw for each cell; a short-circuit || would stop updating cells after the
    // first one shown.
    if (BaseShopElement* element = ref.Get()) _hasActiveElements |= Redraw(*element);
  }
  if (_shopElementLayout) _shopElementLayout->Refresh(_contentObjects);
  if (_bgPattern) _bgPattern->SetActive(!_hasActiveElements);
}

// The offer tab goes by the entry's offer flag, whatever its ShopType; the mail tab shows none of
// these cells.
bool ShopUI::BelongsToOpenTab(const InappShopItem& item) const {
  if (_openedShopType == Shop::ShopType::MailStorage) return false;
  if (_openedShopType == Shop::ShopType::SpecialOffer) {
    const auto* resource = dynamic_cast<const ShopResource*>(&item);
    return resource != nullptr && resource->IsSpecialOffer;
  }
  return item.ShopType == ShopUIHelper::ToCommonModulesShopType(_openedShopType);
}

// Each test can only turn shown to false, and the first one makes sure that cmd, defs and item
// exist for those after it. The result feeds _hasActiveElements, which decides about the
// background pattern.
bool ShopUI::Redraw(BaseShopElement& element) {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  const IDefinitions* defs = hud::Definitions(world);
  const InappShopItem* item = element.Resource;
  bool shown = cmd != nullptr && defs != nullptr && item != nullptr && BelongsToOpenTab(*item);
  const auto* resource = dynamic_cast<const ShopResource*>(item);
  if (shown && resource != nullptr && resource->IsSpecialOffer) {
    const SpecialOfferConfig* offer = ShopUiExtensions::OfferOf(*defs, resource->Id);
    const auto& offers = MemberOf<SpecialOfferModuleCmd>(*cmd);
    // A special offer must be running, past its delay (1 left hides it, 0 shows it) and not
    // disposable.
    shown = offer != nullptr && offers->IsOfferActive(offer->Id) && offers->GetDelayTimerLeft(offer->Id) < 1 &&
            !offer->IsDisposable;
  }
  // Premium entries are no ShopResource and skip the rotation test.
  if (shown && resource != nullptr) shown = MemberOf<ShopRotationModuleCmd>(*cmd)->CanShowItem(resource->Id);
  if (shown) shown = ShopUiExtensions::IsAvailableToShow(world, item);
  element.GetGameObject().SetActive(shown);
  if (shown) element.Draw();
  return shown;
}

// Opens an entry's details and redraws the cells, but does not itself show the shop window; the
// overload with a tab does. An unknown id is logged and opens nothing.
void ShopUI::OpenWithShopResource(const std::string& shopResourceId) {
  engine::World& world = GetWorld();
  const IDefinitions* defs = hud::Definitions(world);
  const ShopResource* entry = defs == nullptr ? nullptr : FindDefinition<ShopResource>(*defs, shopResourceId);
  if (entry == nullptr) {
    world.Log().LogWarning("Can't find shop resource id " + shopResourceId);
    return;
  }
  const Shop::ShopType tab = ShopUIHelper::ToShopTypeFromCommonModules(entry->ShopType);
  Init(tab);
  Redraw(tab);
  ShopUiExtensions::ShowDetails(world, *entry, false, ShopUiExtensions::OfferOf(*defs, shopResourceId));
}

void ShopUI::OpenWithShopResource(Shop::ShopType tab, const std::string& shopResourceId) {
  // The tab goes first: OpenWithType hides the detail windows, and would close one that had just
  // been opened.
  OpenWithType(tab);
  OpenWithShopResource(shopResourceId);
}

void ShopUI::Close() { UiWindowsManager::Instance(GetWorld()).Hide<ShopUI>(); }

void ShopUI::OnPurchase(const PurchaseElementEvent& e) {
  for (const auto& ref : _contentObjects) {
    const BaseShopElement* element = ref.Get();
    if (element != nullptr && element->Resource != nullptr && element->Resource->Id == e.Resource.Id) {
      // One redraw updates all cells and the rows, so the search ends at the first match. A
      // purchase of something without a cell here leaves the window alone.
      Redraw(_currentType);
      return;
    }
  }
}

void ShopUI::OnSpendMoneyFalse(const SpendMoneyFalseEvent&) {
  YesNoDialogNotEnoughMoney::ShowForNotEnoughInStore(GetWorld());
  if (InGameEventManager* events = hud::Events(GetWorld())) events->PushEvent(ShowSpendMoneyFalseDialogueEvent{});
}

void ShopUI::OnAdWatched(const ShopResourceAdWatched& e) {
  // A watched advert needs nothing here. After a failed one, the pack windows and the current
  // dialog are taken down before the message is shown, so it does not compete with them.
  if (e.Result) return;
  engine::World& world = GetWorld();
  HideIfKnown(world, window_keys::kPackOrLootboxWindow);
  HideIfKnown(world, window_keys::kPackOrLootboxBigWindow);
  YesNoDialog::DestroyCurrent(world);
  GameLocalization& texts = GameLocalization::Of(world);
  YesNoDialog::Show(world, texts.Localize("error_show_ads_for_shop_resource_title"),
                    texts.Localize("error_show_ads_for_shop_resource_description"),
                    texts.Localize("error_show_ads_for_shop_resource_ok_btn_key"));
}

}  // namespace cairn::ui
