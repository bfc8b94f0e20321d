/*
 * Turns a shop entry into what the player sees and what a tap does: availability, price texts,
 * sort order, the purchase path and the detail window. The checks work on definitions and the
 * command facade taken from the world, and answer false when the facade is missing. A tap enters
 * at ShowDetails, which opens a window chosen by the entry's flags or goes straight to
 * TryPurchase. TryPurchase then repeats the availability check and leads to an advert, a store
 * purchase or a payment in the game's own currency. Store purchases end in a callback that updates
 * the waiting pop-up before telling the caller.
 */
#include "client/ui/shop/shop_ui_extensions.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "client/ads/advertisement_manager.h"
#include "client/offers/store_purchases.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/diary_ui.h"
#include "client/ui/shell/common_dialogs.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/waiting_pop_up.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_pop_ups.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/premium_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/items/loot_box_module.h"
#include "logic/progression/hashed_ids.h"

namespace cairn::ui {
namespace {

std::out_of_range ShopTypeOutOfRange(int value) {
  return std::out_of_range("shopType: no shop tab for the value " + std::to_string(value));
}

}  // namespace

// Not a mirror of ToCommonModulesShopType: None becomes SpecialOffer here, while SpecialOffer has
// no way back and throws there. The other tabs keep their names in both directions.
Shop::ShopType ShopUIHelper::ToShopTypeFromCommonModules(ShopType shopType) {
  switch (shopType) {
    case ShopType::None: return Shop::ShopType::SpecialOffer;
    case ShopType::Equip: return Shop::ShopType::Equip;
    case ShopType::Resources: return Shop::ShopType::Resources;
    case ShopType::Imperials: return Shop::ShopType::Imperials;
    case ShopType::Special: return Shop::ShopType::Special;
    case ShopType::Exp: return Shop::ShopType::Exp;
    case ShopType::Transport: return Shop::ShopType::Transport;
    case ShopType::Free: return Shop::ShopType::Free;
    case ShopType::Pets: return Shop::ShopType::Pets;
  }
  // Reached by a value that matches no case, such as a number cast to the enum.
  throw ShopTypeOutOfRange(static_cast<int>(shopType));
}

ShopType ShopUIHelper::ToCommonModulesShopType(Shop::ShopType shopType) {
  switch (shopType) {
    case Shop::ShopType::Equip: return ShopType::Equip;
    case Shop::ShopType::Resources: return ShopType::Resources;
    case Shop::ShopType::Imperials: return ShopType::Imperials;
    case Shop::ShopType::Special: return ShopType::Special;
    case Shop::ShopType::Exp: return ShopType::Exp;
    case Shop::ShopType::Transport: return ShopType::Transport;
    case Shop::ShopType::Free: return ShopType::Free;
    case Shop::ShopType::Pets: return ShopType::Pets;
    // These two tabs have no counterpart in the common enum, so they leave the switch and end in
    // the throw below instead of passing for some other tab.
    case Shop::ShopType::MailStorage:
    case Shop::ShopType::SpecialOffer: break;
  }
  throw ShopTypeOutOfRange(static_cast<int>(shopType));
}

// Builds the sort key, where a smaller number means nearer the front. With ShopOrder 5, a special
// offer that is also a pack gives {5, 1, 0, 0} and a plain resource gives {5, 1, 1, 1}; a premium
// entry has 0 in the second place.
ShopResourceComparer::Key ShopResourceComparer::KeyOf(const InappShopItem& item) {
  const auto* resource = dynamic_cast<const ShopResource*>(&item);
  const bool premium = dynamic_cast<const PremiumShopResource*>(&item) != nullptr;
  return {item.ShopOrder, premium ? 0 : 1, resource != nullptr && resource->IsSpecialOffer ? 0 : 1,
          resource != nullptr && resource->IsPackOrLootbox() ? 0 : 1};
}

// Returns -1 when x goes first, 1 when y does, and 0 when the keys tie. Two different entries can
// tie, so 0 does not mean they are the same item.
int ShopResourceComparer::Compare(const InappShopItem& x, const InappShopItem& y) {
  const Key kx = KeyOf(x);
  const Key ky = KeyOf(y);
  return kx < ky ? -1 : (ky < kx ? 1 : 0);
}

int ShopResourceComparer::CompareByShopOrder(const InappShopItem& x, const InappShopItem& y) {
  // Compares instead of subtracting, so extreme ShopOrder values cannot overflow and flip the
  // sign.
  return x.ShopOrder > y.ShopOrder ? 1 : (x.ShopOrder < y.ShopOrder ? -1 : 0);
}

// Scans the offers in definition order and returns the first one that points at this resource, or
// null when none does. A second offer for the same resource would be ignored.
const SpecialOfferConfig* ShopUiExtensions::OfferOf(const IDefinitions& definitions, const std::string& shopResourceId) {
  for (const SpecialOfferConfig* offer : definitions.GetAll<SpecialOfferConfig>()) {
    if (offer->ShopResourceId == shopResourceId) return offer;
  }
  return nullptr;
}

// Searches all offers on each call. A caller that already holds the offer should use the overload
// below, which skips the scan.
bool ShopUiExtensions::IsAvailable(engine::World& world, const ShopResource& resource) {
  const IDefinitions* defs = hud::Definitions(world);
  return defs != nullptr && IsAvailable(world, resource, OfferOf(*defs, resource.Id));
}

bool ShopUiExtensions::IsAvailable(engine::World& world, const ShopResource& resource, const SpecialOfferConfig* offer) {
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr) return false;
  // A special offer needs an active offer on top of the shop's own check, so a null config makes
  // it unavailable. For other resources the config is not looked at.
  if (resource.IsSpecialOffer && (offer == nullptr || !MemberOf<SpecialOfferModuleCmd>(*cmd)->IsOfferActive(offer->Id))) {
    return false;
  }
  return MemberOf<ShopModuleCmd>(*cmd)->IsAvailable(resource.Id);
}

// Decides whether an entry is listed, which is a separate question from IsAvailable: for a
// ShopResource the shop module's IsAvailableToShow answers. A null item, or one of neither known
// type, is not listed.
bool ShopUiExtensions::IsAvailableToShow(engine::World& world, const InappShopItem* item) {
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr || item == nullptr) return false;
  if (dynamic_cast<const ShopResource*>(item) != nullptr) return MemberOf<ShopModuleCmd>(*cmd)->IsAvailableToShow(item->Id);
  if (const auto* premium = dynamic_cast<const PremiumShopResource*>(item)) {
    // Listed only while the player can take it: the free trial goes once it was taken.
    return MemberOf<ShopModuleCmd>(*cmd)->CheckConditions(ShopResourceItemHashName(item->Id)) &&
           MemberOf<PremiumModuleCmd>(*cmd)->IsOfferable(*premium);
  }
  return false;
}

bool ShopUiExtensions::IsPremiumOffered(engine::World& world, const PremiumShopResource& entry) {
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr) return false;
  // For a premium entry sold in the store, the store's answer is final and the premium module is
  // not asked.
  if (IsSoldInStore(entry)) return IsOnSaleInStore(world, entry.InappID);
  return MemberOf<PremiumModuleCmd>(*cmd)->IsOfferable(entry);
}

bool ShopUiExtensions::IsOnSaleInStore(engine::World& world, const std::string& productId) {
  // HasInstance comes first so that Instance is not requested while there is no store service;
  // without one, nothing counts as on sale.
  return client::StorePurchases::HasInstance(world) && client::StorePurchases::Instance(world).IsOnSale(productId);
}

void ShopUiExtensions::TryPurchase(engine::World& world, const ShopResource& resource, bool ignoreConfirmation,
                                   bool ignoreMultiPack) {
  // Also guards the next line: IsAvailable is false when the facade is null, so the dereference
  // there relies on this return.
  if (!IsAvailable(world, resource)) return;
  Commands& cmd = *hud::Facade(world);
  // A cumulative box with no step reached would take the price (or the advert) for nothing.
  if (!MemberOf<ShopModuleCmd>(cmd)->HasReachedBoxStep(resource.Id)) return;
  // The order of the branches sets precedence: an advert entry never reaches the store or the
  // price checks, even if it also carries a price.
  if (resource.Ads) {
    client::AdvertisementManager::Instance(world).ShowRewardedForShopResource(resource, std::string(kAdvertPlacement));
    return;
  }
  if (IsSoldInStore(resource)) {
    BuyFromStore(world, resource.InappID);
    return;
  }
  // An entry with no advert, no store product and no internal price has no way to be bought, so
  // the tap does nothing.
  if (!resource.IsInternal) return;
  // Free entries leave before the balance check. For the rest, a balance equal to the price is
  // enough: with a price of 100, 100 coins go on and 99 bring up the dialog.
  if (resource.IsFree()) {
    MemberOf<ShopModuleCmd>(cmd).PurchaseFree(resource.Id);
  } else if (MemberOf<MoneyModuleCmd>(cmd)->GetMoneyAmount() < static_cast<int64_t>(resource.InternalPrice)) {
    YesNoDialogNotEnoughMoney::ShowForNotEnoughInStore(world);
  } else if (resource.HasMultiPackVariant() && !ignoreMultiPack) {
    // Comes before the ignoreConfirmation test, so skipping confirmation alone still opens this
    // window; a caller must also set ignoreMultiPack to buy at once. The window receives a pointer
    // to the resource, not a copy.
    UiWindowsManager::Instance(world).Show(MultiPackWindow::ShowParams{&resource}, true);
  } else if (ignoreConfirmation) {
    MemberOf<ShopModuleCmd>(cmd).PurchaseForInternal(resource.Id);
  } else {
    UiWindowsManager::Instance(world).Show<ConfirmBuyForInternalUi>().Setup(resource);
  }
}

// An InappID alone is not enough: a resource with an internal price or an advert, or a premium
// entry with an internal price, is not a store product even when the id is filled in.
bool ShopUiExtensions::IsSoldInStore(const InappShopItem& item) {
  const auto* resource = dynamic_cast<const ShopResource*>(&item);
  if (resource != nullptr && (resource->IsInternal || resource->Ads)) return false;
  if (const auto* premium = dynamic_cast<const PremiumShopResource*>(&item); premium != nullptr && premium->IsInternal) return false;
  return !item.InappID.empty();
}

// Falls back to the localized "unavailable" text when there is no store service or it has no price
// for the product.
std::string ShopUiExtensions::GetStorePrice(engine::World& world, const std::string& productId) {
  if (client::StorePurchases::HasInstance(world)) {
    if (auto price = client::StorePurchases::Instance(world).PriceOf(productId)) return *price;
  }
  return GameLocalization::Of(world).TryLocalize(kStoreUnavailableKey);
}

// When the product is not on sale or the store is busy, this returns false without calling
// answered, so a caller must check the result and not wait for the callback.
bool ShopUiExtensions::BuyFromStore(engine::World& world, const std::string& productId,
                                    std::function<void(bool granted)> answered) {
  if (!IsOnSaleInStore(world, productId)) return false;
  client::StorePurchases& store = client::StorePurchases::Instance(world);
  // Tested before the pop-up is touched, so a refused second purchase does not disturb the one in
  // progress.
  if (store.Busy()) return false;
  WaitingPopUp& wait = UiWindowsManager::Instance(world).GetOrCreate<WaitingPopUp>();
  // Shown before Buy, so the pop-up is already waiting whenever the outcome arrives.
  wait.ShowAndWait();
  // The callback keeps a reference to the world, which must therefore outlive the purchase. It
  // asks the manager for the pop-up again instead of holding a reference to the window.
  return store.Buy(productId, [&world, answered = std::move(answered)](client::StorePurchases::Outcome outcome) {
    const client::StorePurchases::Message message = client::StorePurchases::MessageOf(outcome);
    WaitingPopUp& shown = UiWindowsManager::Instance(world).GetOrCreate<WaitingPopUp>();
    if (message.Positive) {
      shown.PositiveReslut(std::string(message.Key));
    } else {
      shown.NegativeResult(std::string(message.Key));
    }
    // Granted is the one outcome reported as true. The pop-up's positive or negative look comes
    // from the message, so callers should rely on this flag and not on what was shown.
    if (answered) answered(outcome == client::StorePurchases::Outcome::Granted);
  });
}

// Lets one tap through and refuses further ones until TakeRedraw clears the pending state. The
// button may be null; the guard still works then, just without greying anything out.
bool BuyTapGuard::Begin(engine::Button* button, double now) {
  if (pending_) return false;
  pending_ = true;
  tapped_ = now;
  if (button != nullptr) button->SetInteractable(false);
  return true;
}

// Answers true once per accepted tap, when at least kSettleSeconds have passed, and so tells the
// caller to redraw. It does not re-enable the button itself. The time must come from the same
// clock as the one given to Begin.
bool BuyTapGuard::TakeRedraw(double now) {
  if (!pending_ || now - tapped_ < kSettleSeconds) return false;
  pending_ = false;
  return true;
}

std::string ShopUiExtensions::GetTitleText(engine::World& world, const InappShopItem& item) {
  return GameLocalization::Of(world).TryLocalize(item.GetNameKey());
}

std::string ShopUiExtensions::GetTitleText(engine::World& world, const LootBoxDef& box) {
  return GameLocalization::Of(world).TryLocalize(box.GetNameKey());
}

std::string ShopUiExtensions::GetBuyText(engine::World& world, const ShopResource& resource) {
  if (resource.Ads) return GameLocalization::Of(world).TryLocalize(kAdsBuyKey);
  if (resource.IsInternal) return GameItemExtensions::GetInternalPriceLocalizedWithIcon(world, resource);
  return {};
}

// Cumulative is tested first, so a cumulative entry paid by advert shows the cumulative text.
// Unlike GetBuyText, this also covers store prices.
std::string ShopUiExtensions::GetCurrentPrice(engine::World& world, const ShopResource& resource) {
  if (resource.IsCumulative) return GameLocalization::Of(world).TryLocalize(_priceBtnKeyCumulative);
  if (resource.Ads) return GameLocalization::Of(world).TryLocalize(_priceBtnKeyAds);
  if (resource.IsInternal) return GameItemExtensions::GetInternalPriceLocalizedWithIcon(world, resource);
  if (IsSoldInStore(resource)) return GetStorePrice(world, resource.InappID);
  return {};
}

// A special offer takes its discount from the offer config when there is one, otherwise from the
// resource. Free entries report 0, which makes GetOldPrice return an empty text.
int ShopUiExtensions::GetDiscount(const ShopResource& resource, const SpecialOfferConfig* config) {
  if (!resource.IsOfferOrDiscount() || resource.IsFree()) return 0;
  if (resource.IsSpecialOffer && config != nullptr) return config->Discount;
  return resource.Discount;
}

std::string ShopUiExtensions::GetOldPrice(const ShopResource& resource, int discount) {
  if (discount == 0 || !resource.IsInternal) return {};
  return GetInternalCurrencyBeforeDiscount(resource, discount);
}

std::string ShopUiExtensions::PriceBeforeDiscount(uint32_t price, int discount) {
  // At 100 percent the division below would be by zero, and above that the result would turn
  // negative, so there is no earlier price to show.
  if (discount >= 100) return {};
  // Undoes the discount: 75 at 25 percent is 75 / 0.75, giving "100", and 100 at 30 percent is
  // 142.857..., rounded below to "142.86".
  const float before = static_cast<float>(price) / (1.0f - static_cast<float>(discount) / 100.0f);
  // Two decimals, halves to even (the default rounding mode), then the single-precision value's
  // shortest text.
  const float rounded = static_cast<float>(std::nearbyint(static_cast<double>(before) * 100.0) / 100.0);
  // Ample for the shortest text of a single-precision number. to_chars writes no terminating zero,
  // which is why the string is built up to the returned end.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, rounded).ptr;
  return std::string(buffer, end);
}

std::string ShopUiExtensions::GetInternalCurrencyBeforeDiscount(const ShopResource& resource, int discount) {
  return GetInternalCurrencyBeforeDiscount(static_cast<int>(resource.InternalPrice), discount);
}

std::string ShopUiExtensions::GetInternalCurrencyBeforeDiscount(int newPrice, int discount) {
  // A negative price is raised to 0 before the unsigned cast, which would otherwise wrap it into a
  // huge number.
  const std::string number = PriceBeforeDiscount(static_cast<uint32_t>(newPrice < 0 ? 0 : newPrice), discount);
  // Keeps the coin icon from appearing without a number when the discount is 100 or more.
  if (number.empty()) return {};
  return number + " <sprite=\"CAIRN\" name=\"coin\">";
}

bool ShopUiExtensions::ChangePriceForButton(engine::World& world, ShopElementButton& button, const ShopResource& resource,
                                            const SpecialOfferConfig* config) {
  (void)config;
  const std::string price = GetCurrentPrice(world, resource);
  // The flag is true just for an internal price that is not free; store, advert and free entries
  // pass false.
  if (resource.IsInternal) return button.SetupPrice(price, !resource.IsFree());
  return button.SetupPrice(price, false);
}

std::string ShopUiExtensions::StrikeThrough(std::string_view text) {
  std::string out;
  // UTF-8: the stroke follows each whole character, not each byte.
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    // Bytes of the form 10xxxxxx continue a character, so the stroke waits until the next byte
    // starts a new one or the text ends. The two bytes C3 A9 become C3 A9 CC B6, with the stroke
    // after the whole character.
    const bool lastByte = i + 1 == text.size() || (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80;
    if (lastByte) out += "\xCC\xB6";
  }
  return out;
}

namespace {

// Sets the record on the keyed window, then shows it (again when open: the new record replaces
// the old one).
template <class TP>
void ShowKeyed(engine::World& world, std::string_view key, const TP& data, std::string_view askedBy) {
  auto* window = WindowByKey<IKeyedParametrizedWindow<TP>>(world, key, askedBy);
  if (window == nullptr) return;
  // Set before Show, so the window opens with its new record and the stop check below judges that
  // record.
  window->SetParameters(data);
  // A window that reports its set-up as stopped is not shown; windows without this interface skip
  // the check.
  if (auto* setUp = dynamic_cast<const IDetailWindowSetUp*>(window); setUp != nullptr && setUp->SetUpStopped()) return;
  // The reference cast throws std::bad_cast if a keyed window does not also implement IUiWindow.
  UiWindowsManager::Instance(world).Show(dynamic_cast<IUiWindow&>(*window).OwnWindowType());
}

}  // namespace

void ShopUiExtensions::ShowDetails(engine::World& world, const BaseShopElement& element) {
  const InappShopItem* entry = element.Resource;
  const IDefinitions* defs = hud::Definitions(world);
  if (entry == nullptr || defs == nullptr) return;
  // Premium entries have a window of their own and never reach the resource overload. The record
  // also carries the entry's additional premium resource, looked up by id.
  if (const auto* premium = dynamic_cast<const PremiumShopResource*>(entry)) {
    PremiumWindowData data{premium, FindDefinition<PremiumShopResource>(*defs, premium->AdditionalPremiumResource), "shop"};
    ShowKeyed(world, window_keys::kPremiumWindow, data, "a premium entry of the shop");
    return;
  }
  // Opened from a shop cell, hence isByOffer is false, though the matching offer is still looked
  // up and passed along.
  if (const auto* resource = dynamic_cast<const ShopResource*>(entry)) ShowDetails(world, *resource, false, OfferOf(*defs, resource->Id));
}

// The first matching test wins, so a cumulative pack opens the cumulative pop-up and not the pack
// window. The config is used by the cumulative branch alone.
void ShopUiExtensions::ShowDetails(engine::World& world, const ShopResource& resource, bool isByOffer,
                                   const SpecialOfferConfig* config) {
  if (resource.ShopResourceType == ShopResourceType::Pet) {
    UiWindowsManager::Instance(world).Show(BuyPetPopUp::ShowParams{&resource}, true);
  } else if (resource.IsCumulative) {
    ShowKeyed(world, window_keys::kCumulativeBoxPopUp, CumulativeBoxPopUpData{&resource, isByOffer, config}, "a cumulative entry of the shop");
  } else if (resource.IsDiaryRedirect) {
    ShowWindowByKey(world, DiaryUIData(true, ""), true, "a diary entry of the shop");
  } else if (!resource.IsPack && !resource.IsLootbox) {
    // With neither pack nor loot box there are no contents to present, so the tap goes to the
    // purchase, with confirmation and the multi-pack choice left on.
    TryPurchase(world, resource, false, false);
  } else if (resource.IsLootbox && !resource.IsPack && resource.StoreInsideMailStorageToLaterOpen) {
    ShowKeyed(world, window_keys::kLootboxWindow, LootboxWindowShowParams{&resource, isByOffer}, "a loot box of the shop");
  } else {
    // What remains is packs, including those also flagged as loot boxes, and loot boxes that are
    // not stored for later opening. A Portrait image selects the big window.
    const std::string_view key =
        resource.ImageType == ShopImageType::Portrait ? window_keys::kPackOrLootboxBigWindow : window_keys::kPackOrLootboxWindow;
    if (auto* window = WindowByKey<IPackOrLootboxWindow>(world, key, "a pack of the shop")) {
      // Hands over the resource first; the window manager's Show below brings the window up,
      // unless the set-up was stopped.
      window->Show(resource, isByOffer);
      if (auto* setUp = dynamic_cast<const IDetailWindowSetUp*>(window); setUp != nullptr && setUp->SetUpStopped()) return;
      UiWindowsManager::Instance(world).Show(dynamic_cast<IUiWindow&>(*window).OwnWindowType());
    }
  }
}

}  // namespace cairn::ui
