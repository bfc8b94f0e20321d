/*
 * Fills and wires the small purchase windows: two coin confirmations, the multi-pack choice, the
 * pet pop-up and the single-entry window with its quantity dropdown. A caller hands in an entry,
 * or texts, a price and a callback; the window draws them, wires its buttons and passes the
 * purchase on. The confirmations call PurchaseForInternal or the callback, the others go through
 * ShopUiExtensions::TryPurchase. Entries are held by plain pointer and not owned, so they must
 * outlive their use here. In the single-entry window Show must set the offer and drop before
 * RefreshDropDown builds the options, because DrawFor reads them.
 */
#include "client/ui/shop/shop_pop_ups.h"

#include <algorithm>

#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/widget_steps.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/commerce/commerce_item_defs.h"
#include "logic/commerce/shop_module.h"

namespace cairn::ui {
namespace {


}  // namespace

// ---- the confirmation of a coin purchase ----

void ConfirmBuyForInternalUi::Close() { UiWindowsManager::Instance(GetWorld()).Hide<ConfirmBuyForInternalUi>(); }

void ConfirmBuyForInternalUi::OnDisable() {
  _currentResource = nullptr;
  PopUp::OnDisable();
}

// Both set-ups end here. ReplaceClick drops the listener of the previous set-up; with added
// listeners one OK would run the earlier payment as well.
void ConfirmBuyForInternalUi::Wire(std::function<void()> onOk) {
  ReplaceClick(_okButton, [this, onOk = std::move(onOk)] {
    onOk();
    Close();
  });
  ReplaceClick(_cancelButton, [this] { Close(); });
  ReplaceClick(_modalBlockerButton, [this] { Close(); });
}

// An entry not sold for coins, or a missing facade or definitions, switches the window's object
// off, so a window already up for another entry does not stay there with its old OK.
void ConfirmBuyForInternalUi::Setup(const ShopResource& res) {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  const IDefinitions* defs = hud::Definitions(world);
  if (!res.IsInternal || cmd == nullptr || defs == nullptr) {
    GetGameObject().SetActive(false);
    return;
  }
  _currentResource = &res;
  GameLocalization& texts = GameLocalization::Of(world);
  SetLabel(_titleText, texts.TryLocalize(res.GetNameKey()));
  SetLabel(_shortDescText, texts.TryLocalize(res.GetShortDescriptionKey()));
  SetLabel(_itemPrice, std::to_string(res.InternalPrice));
  // The window is reused: AnotherSetup may have left the icon disabled, and an earlier item its
  // rarity image. SetupRarity gets that image again in the item branch below.
  if (_itemIcon) _itemIcon->SetEnabled(true);
  if (_rarityImage) _rarityImage->SetEnabled(false);
  // The entry's first possible drop; an entry without one shows its own picture and no count.
  const DropModule::DropResult* first = nullptr;
  if (!res.DropId.empty()) {
    const auto& drops = MemberOf<DropModuleCmd>(*cmd)->GetAllPossibleDrop(res.DropId[0]);
    if (!drops.empty()) first = &drops[0];
  }
  const GameItemDef* item = first == nullptr ? nullptr : FindDefinition<GameItemDef>(*defs, first->Id);
  // Packs, lootboxes and special offers keep their own picture and show no count even when they
  // have a drop. For a plain entry whose first drop is 50 of an item, the count reads 50.
  if (res.IsPack || res.IsLootbox || res.IsSpecialOffer || item == nullptr) {
    if (_itemIcon) _itemIcon->SetSprite(GameItemExtensions::LoadIcon(world, res.ImageName));
    SetLabel(_itemCount, "");
  } else {
    if (_itemIcon) {
      _itemIcon->SetSprite(res.ImageName.empty() ? GameItemExtensions::LoadIcon(world, item)
                                                 : GameItemExtensions::TryLoadIcon(world, res.ImageName));
    }
    SetLabel(_itemCount, std::to_string(first->Count));
    GameItemExtensions::SetupRarity(*defs, *item, _rarityImage.Get());
  }
  // The id is copied because the listener outlives this call. The facade is looked up again at the
  // click; without one, OK just closes the window.
  const std::string id = res.Id;
  Wire([&world, id] {
    if (Commands* facade = hud::Facade(world)) MemberOf<ShopModuleCmd>(*facade).PurchaseForInternal(id);
  });
  ShowWindow();
}

// For payments that are no shop entry: the caller's texts and price, with no count and no icon.
// Cancel hides the window without calling onBuyClick.
void ConfirmBuyForInternalUi::AnotherSetup(const std::string& title, const std::string& desc, int price,
                                           std::function<void()> onBuyClick) {
  SetLabel(_titleText, title);
  SetLabel(_shortDescText, desc);
  SetLabel(_itemCount, "");
  SetLabel(_itemPrice, std::to_string(price));
  if (_itemIcon) _itemIcon->SetEnabled(false);
  Wire(std::move(onBuyClick));
  ShowWindow();
}

// Back presses the cancel button, so it takes the same path as a tap on it; without a cancel
// button nothing happens.
void ConfirmBuyForInternalUi::HandleBackButton() {
  if (engine::Button* cancel = _cancelButton.Get()) cancel->Press();
}

// ---- the reduced confirmation ----

void ConfirmBuyForInternalUiWithoutIcon::Close() {
  UiWindowsManager::Instance(GetWorld()).Hide<ConfirmBuyForInternalUiWithoutIcon>();
}

void ConfirmBuyForInternalUiWithoutIcon::OnDisable() {
  _currentResource = nullptr;
  PopUp::OnDisable();
}

void ConfirmBuyForInternalUiWithoutIcon::Wire(std::function<void()> onOk) {
  ReplaceClick(_okButton, [this, onOk = std::move(onOk)] {
    onOk();
    Close();
  });
  ReplaceClick(_cancelButton, [this] { Close(); });
  ReplaceClick(_modalBlockerButton, [this] { Close(); });
}

void ConfirmBuyForInternalUiWithoutIcon::Setup(const ShopResource& res) {
  engine::World& world = GetWorld();
  if (!res.IsInternal || hud::Facade(world) == nullptr) {
    GetGameObject().SetActive(false);
    return;
  }
  _currentResource = &res;
  SetLabel(_titleText, GameLocalization::Of(world).TryLocalize(res.GetNameKey()));
  SetLabel(_itemPrice, std::to_string(res.InternalPrice));
  const std::string id = res.Id;
  Wire([&world, id] {
    if (Commands* facade = hud::Facade(world)) MemberOf<ShopModuleCmd>(*facade).PurchaseForInternal(id);
  });
  ShowInFront();
  // Moved last so that it is drawn over its siblings; AnotherSetup leaves the sibling order as it
  // is.
  GetTransform().SetAsLastSibling();
}

void ConfirmBuyForInternalUiWithoutIcon::AnotherSetup(const std::string& title, int price, std::function<void()> onBuyClick) {
  SetLabel(_titleText, title);
  SetLabel(_itemPrice, std::to_string(price));
  Wire(std::move(onBuyClick));
  ShowInFront();
}

// Through the window manager when it is not shown yet, so that it counts as the front window.
void ConfirmBuyForInternalUiWithoutIcon::ShowInFront() {
  if (!GetGameObject().ActiveInHierarchy()) UiWindowsManager::Instance(GetWorld()).Show<ConfirmBuyForInternalUiWithoutIcon>();
  // Runs in both cases, so a window already up is shown anew without a second Show by the manager.
  ShowWindow();
}

void ConfirmBuyForInternalUiWithoutIcon::HandleBackButton() {
  if (engine::Button* cancel = _cancelButton.Get()) cancel->Press();
}

// ---- the multi-pack choice ----

void MultiPackWindowElement::Init(const ShopResource& shopResource, const ShopResource& baseResource, int count) {
  // Draws one choice and wires its buy button. shopResource is what gets bought, baseResource
  // supplies the purchase limit, and count is how many of the base entry the choice gives.
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  ShopElementButton* button = _buyButton.Get();
  if (cmd == nullptr || button == nullptr) return;
  // The element is filled anew for each entry; a leftover listener would buy the earlier choice
  // too.
  if (engine::Button* b = button->Button()) b->OnClick().RemoveAllListeners();
  if (loot_box::RewardElement* reward = _rewardElement.Get()) reward->Setup(shopResource, count, 1.0f);
  std::string description;
  if (!GameLocalization::Of(world).TryLocalize(shopResource.MultiPackDescription(), description)) description.clear();
  SetLabel(_description, description);
  // The limit is that of the base entry, and -1 means no limit. With a limit of 3, a variant
  // giving 5 is blocked and one giving 3 is allowed.
  const int32_t limit = MemberOf<ShopModuleCmd>(*cmd)->GetCurrentBuyLimit(baseResource.Id);
  const bool canBuy = limit == -1 || limit >= count;
  button->UpdateState(canBuy, canBuy);
  button->Setup(shopResource, nullptr);
  button->SetupPrice(GameItemExtensions::GetInternalPriceLocalizedWithIcon(world, shopResource),
                     shopResource.IsInternal && !shopResource.IsFree());
  // The listener holds the entry's address, so the entry must live as long as the button can be
  // tapped.
  const ShopResource* entry = &shopResource;
  if (engine::Button* b = button->Button()) {
    b->OnClick().AddListener([&world, entry] {
      UiWindowsManager::Instance(world).Hide<MultiPackWindow>();
      ShopUiExtensions::TryPurchase(world, *entry, true, true);
    });
  }
}

void MultiPackWindow::Awake() {
  if (engine::Button* cross = _crossButton.Get()) {
    cross->OnClick().AddListener([this] { UiWindowsManager::Instance(GetWorld()).Hide<MultiPackWindow>(); });
  }
}

// Adds up the counts of one item over the possible drops of all the given ids. Drops of 3 and 2 of
// that item plus 1 of another give 5; no facade or no match gives 0.
int MultiPackWindow::GetAllCountInDrop(engine::World& world, const List<std::string>& dropIds, const std::string& id) {
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr) return 0;
  int sum = 0;
  for (const std::string& dropId : dropIds) {
    for (const DropModule::DropResult& drop : MemberOf<DropModuleCmd>(*cmd)->GetAllPossibleDrop(dropId)) {
      if (drop.Id == id) sum += drop.Count;
    }
  }
  return sum;
}

void MultiPackWindow::SetParameters(const ShowParams& parameters) {
  engine::World& world = GetWorld();
  const IDefinitions* defs = hud::Definitions(world);
  if (parameters.ShopRes == nullptr || defs == nullptr) return;
  const ShopResource& base = *parameters.ShopRes;
  SetLabel(_title, GameLocalization::Of(world).TryLocalize(base.GetNameKey()));
  for (auto& element : _multiPackElements) {
    if (element) element->GetGameObject().SetActive(false);
  }
  auto option = [&](std::size_t index, const ShopResource& entry, int count) {
    if (index >= _multiPackElements.size() || !_multiPackElements[index]) return;
    _multiPackElements[index]->GetGameObject().SetActive(true);
    _multiPackElements[index]->Init(entry, base, count);
  };
  option(0, base, 1);
  const std::string* variants[] = {&base.Variant2, &base.Variant3};
  // Slots are fixed: with Variant2 empty and Variant3 set, slot 1 stays hidden and slot 2 is used.
  // An id without a definition is passed over in the same way.
  for (std::size_t k = 0; k < 2; ++k) {
    if (variants[k]->empty()) continue;
    if (const ShopResource* v = FindDefinition<ShopResource>(*defs, *variants[k])) option(k + 1, *v, GetAllCountInDrop(world, v->DropId, base.Id));
  }
}

// ---- the pet's pop-up ----

void BuyPetPopUp::Awake() {
  auto hide = [this] { UiWindowsManager::Instance(GetWorld()).Hide<BuyPetPopUp>(); };
  ReplaceClick(_modalBlocker, hide);
  ReplaceClick(_closeBtn, hide);
}

void BuyPetPopUp::SetParameters(const ShowParams& parameters) {
  DropShopElement* element = _shopElement.Get();
  if (element == nullptr || parameters.Resource == nullptr) return;
  engine::World& world = GetWorld();
  const ShopResource* entry = parameters.Resource;
  element->Setup(*entry);
  if (engine::Button* click = element->ClickButton()) {
    click->OnClick().RemoveAllListeners();
    click->OnClick().AddListener([this, &world, entry, click] {
      // The guard decides whether this tap may start a purchase; a refused tap does nothing. It
      // gets the same unscaled clock that OnUpdate passes to TakeRedraw, so both sides measure the
      // same time.
      if (_buyTap.Begin(click, world.Time().UnscaledTimeAsDouble())) ShopUiExtensions::TryPurchase(world, *entry, true, false);
    });
  }
  element->Draw();
  ShowWindow();
  if (InGameEventManager* events = hud::Events(world)) events->PushEvent(ViewShopItemEvent{entry->Id, false});
}

void BuyPetPopUp::OnUpdate() {
  if (!_buyTap.TakeRedraw(GetWorld().Time().UnscaledTimeAsDouble())) return;
  if (DropShopElement* element = _shopElement.Get()) {
    // Enabled before Draw: the other way round, this line would switch a sold-out entry's button
    // back on.
    if (engine::Button* click = element->ClickButton()) click->SetInteractable(true);
    element->Draw();  // the entry's state after the purchase; a sold-out entry disables its button
  }
}

void BuyPetPopUp::HandleBackButton() { UiWindowsManager::Instance(GetWorld()).Hide<BuyPetPopUp>(); }

// ---- the single-entry window ----

void BuySingleShopResourceWindow::Close() { UiWindowsManager::Instance(GetWorld()).Hide<BuySingleShopResourceWindow>(); }

void BuySingleShopResourceWindow::Awake() {
  if (engine::Dropdown* dropdown = _multiplyDropdown.Get()) {
    dropdown->OnValueChanged().AddListener([this](int index) {
      if (index >= 0 && static_cast<std::size_t>(index) < _dropDownOptions.size()) DrawFor(_dropDownOptions[index]);
    });
  }
}

// Variants too are judged with the offer of the entry given to Show, not with one of their own.
bool BuySingleShopResourceWindow::IsAvailable(const ShopResource& resource) {
  return ShopUiExtensions::IsAvailable(GetWorld(), resource, _specialOfferConfig);
}

// Opens the window for one entry, or leaves it unshown when the entry is not available. The offer
// is looked up before that check because IsAvailable reads it, and the drop fields are set before
// RefreshDropDown because it already draws.
void BuySingleShopResourceWindow::Show(const ShopResource& resource, bool isByOffer) {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  const IDefinitions* defs = hud::Definitions(world);
  if (cmd == nullptr || defs == nullptr) return;
  _resource = &resource;
  _specialOfferConfig = ShopUiExtensions::OfferOf(*defs, resource.Id);
  if (!IsAvailable(resource)) return;
  _allPossibleDrop.clear();
  for (const std::string& id : resource.DropId) {
    const auto& drops = MemberOf<DropModuleCmd>(*cmd)->GetAllPossibleDrop(id);
    _allPossibleDrop.insert(_allPossibleDrop.end(), drops.begin(), drops.end());
  }
  // The first drop supplies the count and decides between the coin element and the ordinary one.
  // With no drop a default result is stored, and _hasDrop keeps it from being drawn.
  _hasDrop = !_allPossibleDrop.empty();
  _dropObject = _hasDrop ? _allPossibleDrop.front() : DropModule::DropResult{};
  _isCoin = _hasDrop && dynamic_cast<const CoinsDef*>(FindDefinition<GameItemDef>(*defs, _dropObject.Id)) != nullptr;
  ReplaceClick(_closeBtn, [this] { Close(); });
  ReplaceClick(_buyBtn, [this] { BuyBtnClickHandler(); });
  RefreshDropDown();
  UiWindowsManager::Instance(world).Show<BuySingleShopResourceWindow>();
  ShowWindow();
  if (InGameEventManager* events = hud::Events(world)) events->PushEvent(ViewShopItemEvent{resource.Id, isByOffer});
}

// Buys the selected option's own entry: x5 is a separate shop entry with its own id and price, not
// the base entry bought five times.
void BuySingleShopResourceWindow::BuyBtnClickHandler() {
  if (_hasCurrent && _current.ShopResource != nullptr) ShopUiExtensions::TryPurchase(GetWorld(), *_current.ShopResource, false, false);
}

// Leaves out an entry that is unknown, not sold for coins or not available now. A kept one goes
// into the dropdown and _dropDownOptions together, because the selection listener uses the
// dropdown's index for both.
void BuySingleShopResourceWindow::AddToDropDown(const std::string& shopResourceId, int multiplier) {
  const IDefinitions* defs = hud::Definitions(GetWorld());
  const ShopResource* entry = defs == nullptr ? nullptr : FindDefinition<ShopResource>(*defs, shopResourceId);
  if (entry == nullptr || !entry->IsInternal || !IsAvailable(*entry)) return;
  if (engine::Dropdown* dropdown = _multiplyDropdown.Get()) dropdown->AddOptions(std::vector<std::string>{"x" + std::to_string(multiplier)});
  _dropDownOptions.push_back({entry, multiplier});
}

// Multipliers run from high to low with the base entry last: variants of 5 and 10 give x10, x5,
// x1, and index 2, the base, is selected. If the base is not on sale, the lowest multiplier left
// is selected instead.
void BuySingleShopResourceWindow::RefreshDropDown() {
  engine::Dropdown* dropdown = _multiplyDropdown.Get();
  if (dropdown != nullptr) dropdown->ClearOptions();
  _dropDownOptions.clear();
  _hasCurrent = false;
  if (_resource == nullptr) return;
  std::vector<std::pair<std::string, int32_t>> variants;
  for (const auto& entry : _resource->MultiplierShopResources) variants.emplace_back(entry.Key, entry.Value);
  std::stable_sort(variants.begin(), variants.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
  for (const auto& [id, multiplier] : variants) AddToDropDown(id, multiplier);
  AddToDropDown(_resource->Id, 1);
  if (dropdown != nullptr) dropdown->GetGameObject().SetActive(_dropDownOptions.size() > 1);
  if (_dropDownOptions.empty()) {
    // Nothing on sale, the base entry included: nothing to select, and nothing to buy.
    if (_buyBtn) _buyBtn->SetInteractable(false);
    return;
  }
  const int last = static_cast<int>(_dropDownOptions.size()) - 1;
  // Set without notifying, because the next line draws the option itself; a notified change would
  // draw it twice. The direct call also serves a window without a dropdown.
  if (dropdown != nullptr) dropdown->SetValueWithoutNotify(last);
  DrawFor(_dropDownOptions[static_cast<std::size_t>(last)]);
}

// Makes an option the current one and draws it. Title, picture, price and availability come from
// the option's entry, the description and the drop from the base entry.
void BuySingleShopResourceWindow::DrawFor(const Option& option) {
  engine::World& world = GetWorld();
  if (option.ShopResource == nullptr || _resource == nullptr) return;
  if (_buyBtn) _buyBtn->SetInteractable(IsAvailable(*option.ShopResource));
  _current = option;
  _hasCurrent = true;
  if (_titleText) _titleText->SetText(ShopUiExtensions::GetTitleText(world, *option.ShopResource));
  if (_rewardElementCoin) _rewardElementCoin->GetGameObject().SetActive(_isCoin);
  if (_rewardElement) _rewardElement->GetGameObject().SetActive(!_isCoin);
  SetLabel(_descriptionText, GameLocalization::Of(world).TryLocalize(_resource->GetDescriptionKey()));
  const auto picture = GameItemExtensions::TryLoadIcon(world, option.ShopResource->ImageName);
  if (_isCoin) {
    if (_rewardElementCoin) _rewardElementCoin->SetReward(picture, std::string(), 1.0f, false);
  } else if (_rewardElement) {
    // An entry without a possible drop shows no count.
    std::string count;
    if (_hasDrop) {
      count = std::to_string(_dropObject.Count);
      // The multiplier is added when there is a choice: a drop of 100 reads "100 x5" at multiplier
      // 5, and plain "100" with a single option.
      if (_dropDownOptions.size() >= 2) count += " x" + std::to_string(option.Multiplier);
    }
    _rewardElement->SetReward(picture, count, 1.0f, false);
  }
  if (_priceText) _priceText->SetText(GameItemExtensions::GetInternalPriceLocalizedWithIcon(world, *option.ShopResource));
}

// Purchases are followed while the window is enabled; OnDisable undoes both steps in reverse
// order.
void BuySingleShopResourceWindow::OnEnable() {
  PopUp::OnEnable();
  hud::Follow<&BuySingleShopResourceWindow::OnPurchase>(*this, true);
}

void BuySingleShopResourceWindow::OnDisable() {
  hud::Follow<&BuySingleShopResourceWindow::OnPurchase>(*this, false);
  PopUp::OnDisable();
}

// Reacts to a purchase of the selected entry alone. An entry that is still available keeps the
// window open for another buy; one that no longer is closes it.
void BuySingleShopResourceWindow::OnPurchase(const PurchaseElementEvent& e) {
  if (!_hasCurrent || _current.ShopResource == nullptr || e.Resource.Id != _current.ShopResource->Id) return;
  const bool available = IsAvailable(*_current.ShopResource);
  if (_buyBtn) _buyBtn->SetInteractable(available);
  if (!available) Close();
}

}  // namespace cairn::ui
