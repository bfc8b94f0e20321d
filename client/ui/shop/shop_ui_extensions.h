#pragma once
// The shop screens' shared rules: the tab enum against the logic's shop types, the order of the
// shop's cells, and the purchase path of an entry (advert, free, coins with confirmation or the
// multi-pack choice), its availability, its texts, discount and old price, and the detail window
// an entry opens.
//
//   ShopUIHelper::ToCommonModulesShopType(Shop::ShopType::Pets);       // ShopType::Pets (8)
//   ShopUiExtensions::TryPurchase(world, resource, false, false);     // as a tap on its cell
//   ShopUiExtensions::GetInternalCurrencyBeforeDiscount(world, res, 30);  // "128.57 <sprite=...>" for 90
//
// Other parts' windows (packs, loot boxes, cumulative boxes, premium, diary) are asked for by
// key; a missing one is logged and the tap ends. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>

#include "client/ui/shell/shell_links.h"
#include "logic/commerce/shop_defs.h"

namespace cairn {
class Commands;
class IDefinitions;
class LootBoxDef;
namespace engine {
class Button;
class World;
}
}  // namespace cairn

namespace cairn::ui {

class BaseShopElement;
class ShopElementButton;

struct ShopUIHelper {
  // std::out_of_range naming "shopType" for a value outside the logic's enum.
  static Shop::ShopType ToShopTypeFromCommonModules(ShopType shopType);
  // std::out_of_range naming "shopType" for MailStorage, SpecialOffer and values outside the tabs.
  static ShopType ToCommonModulesShopType(Shop::ShopType shopType);
};

// The order of the shop's cells: ascending ShopOrder, then premium entries, then special offers,
// then packs and loot boxes, then the rest. Written as one key, so that it is a strict weak
// order that a sort may rely on.
struct ShopResourceComparer {
  using Key = std::tuple<int32_t, int, int, int>;
  static Key KeyOf(const InappShopItem& item);
  // Negative when x goes first, positive when y does, 0 alike.
  static int Compare(const InappShopItem& x, const InappShopItem& y);
  static int CompareByShopOrder(const InappShopItem& x, const InappShopItem& y);
  bool operator()(const InappShopItem* x, const InappShopItem* y) const { return Compare(*x, *y) < 0; }
};

struct ShopUiExtensions {
  static constexpr std::string_view _priceBtnKeyCumulative = "cumulative_shop_resource_price_btn_key";
  static constexpr std::string_view _priceBtnKeyAds = "ads_shop_resource_price_btn_key";
  static constexpr std::string_view _adsNotAvailableKey = "ads_shop_resource_not_available_btn_key";
  static constexpr std::string_view kAdsBuyKey = "ads_shop_resource_buy_btn_key";
  static constexpr std::string_view kAdvertPlacement = "DefaultPlacement";
  static constexpr std::string_view kStoreUnavailableKey = "store_unavailable_btn_key";

  // The purchase path of the entry (nothing for one not available now).
  static void TryPurchase(engine::World& world, const ShopResource& resource, bool ignoreConfirmation,
                          bool ignoreMultiPack);
  // An entry can be bought now when the shop says so and, for a special offer's entry, while
  // that offer (the bundled one of the entry, or the one a window shows it for) runs.
  static bool IsAvailable(engine::World& world, const ShopResource& resource);
  static bool IsAvailable(engine::World& world, const ShopResource& resource, const SpecialOfferConfig* offer);
  // An entry the store sells for real money: not for coins, not for an advert, with a product id.
  static bool IsSoldInStore(const InappShopItem& item);
  // The store's price of its product, or the "not available" text where no store sells it.
  static std::string GetStorePrice(engine::World& world, const std::string& productId);
  // Asks the store for the product with the waiting pop-up up, which then tells the outcome;
  // answered(granted) after that. False, with nothing shown, when no store sells it now.
  static bool BuyFromStore(engine::World& world, const std::string& productId,
                           std::function<void(bool granted)> answered = {});
  static bool IsAvailableToShow(engine::World& world, const InappShopItem* item);
  // A premium entry the premium window offers: one the logic grants for coins or free
  // (PremiumModule::IsOfferable), or a real-money one whose product the store sells here (none
  // on the desktop), as the shop lists its real-money entries.
  static bool IsPremiumOffered(engine::World& world, const PremiumShopResource& entry);
  // The store this start-up has lists the product (false where there is none).
  static bool IsOnSaleInStore(engine::World& world, const std::string& productId);

  static std::string GetTitleText(engine::World& world, const InappShopItem& item);
  static std::string GetTitleText(engine::World& world, const LootBoxDef& box);
  static std::string GetBuyText(engine::World& world, const ShopResource& resource);
  static std::string GetCurrentPrice(engine::World& world, const ShopResource& resource);
  // Percent; 0 unless the entry is on offer or discounted and not free.
  static int GetDiscount(const ShopResource& resource, const SpecialOfferConfig* config);
  // Empty without a discount, and for a discount of 100 % or more (no price before it).
  static std::string GetOldPrice(const ShopResource& resource, int discount);
  static std::string GetInternalCurrencyBeforeDiscount(const ShopResource& resource, int discount);
  static std::string GetInternalCurrencyBeforeDiscount(int newPrice, int discount);
  // The number alone: the price before the discount in single precision, two decimals, halves
  // to even; empty for a discount of 100 % or more.
  static std::string PriceBeforeDiscount(uint32_t price, int discount);
  static bool ChangePriceForButton(engine::World& world, ShopElementButton& button, const ShopResource& resource,
                                   const SpecialOfferConfig* config);

  static void ShowDetails(engine::World& world, const BaseShopElement& element);
  static void ShowDetails(engine::World& world, const ShopResource& resource, bool isByOffer,
                          const SpecialOfferConfig* config);

  // The offer whose ShopResourceId is the entry's id; null when none.
  static const SpecialOfferConfig* OfferOf(const IDefinitions& definitions, const std::string& shopResourceId);
  // Each character followed by U+0336 (a long stroke overlay).
  static std::string StrikeThrough(std::string_view text);
};

// The records the detail path hands to other parts' windows, by key (the diary's is its own).
struct PremiumWindowData {
  const InappShopItem* MainPremiumItem = nullptr;
  const InappShopItem* AddPremiumItem = nullptr;
  std::string Source;
};
struct CumulativeBoxPopUpData {
  const ShopResource* Resource = nullptr;
  bool IsByOffer = false;
  const cairn::SpecialOfferConfig* SpecialOfferConfig = nullptr;
};
struct LootboxWindowShowParams {
  const ShopResource* Resource = nullptr;
  bool IsByOffer = false;
};
// What a pack or loot-box detail window does with an entry.
class IPackOrLootboxWindow {
 public:
  virtual ~IPackOrLootboxWindow() = default;
  virtual void Show(const ShopResource& resource, bool isByOffer) = 0;
};
// A detail window whose set-up stops (its entry no longer available, its drops unfit): the detail
// path then leaves it closed instead of showing a stale or empty window.
class IDetailWindowSetUp {
 public:
  virtual ~IDetailWindowSetUp() = default;
  virtual bool SetUpStopped() const = 0;
};
// One purchase per deliberate tap on a buy button that asks no confirmation: the tap disables
// the button, and the window's frame step gives it back (redrawn from the purchase's result)
// only once the tap has settled, a short real time later, so the second tap of a double tap
// meets a disabled button. Times are the frame clock's unscaled seconds.
class BuyTapGuard {
 public:
  static constexpr double kSettleSeconds = 0.35;
  // False, and nothing to do, while a tap waits for its redraw; else disables the button.
  bool Begin(engine::Button* button, double now);
  bool Pending() const { return pending_; }
  // In the window's frame step: true once per tap, when the window redraws the button.
  bool TakeRedraw(double now);

 private:
  bool pending_ = false;
  double tapped_ = 0;
};
// The parameter record of a window asked for by key.
template <class TP>
class IKeyedParametrizedWindow {
 public:
  virtual ~IKeyedParametrizedWindow() = default;
  virtual void SetParameters(const TP& parameters) = 0;
};

}  // namespace cairn::ui
