#pragma once
// The detail window of a shop pack, or of a loot box opened as soon as it is bought: picture,
// title, description, what it can drop, price (with the price before a discount), limit and
// ribbon, and the buy or advert button. A bought loot box plays its opening in the loot-box
// reward window over this one; the window closes once the entry is sold out.
// PackOrLootboxBigWindow is the same window in a portrait layout.
//
//   window.Show(entry, false);   // the shop's detail path, which then shows it
//
// Main thread only.

#include <string>

#include "client/ui/lock_mail_notifications.h"
#include "client/ui/pop_up.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"

namespace cairn {
struct PurchaseElementEvent;
namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class LootBoxGrid;
class ShopElementButton;
class ShopItemLimit;
class ShopItemRibbon;

class PackOrLootboxWindow : public UiWindow<PackOrLootboxWindow, PopUp>,
                            public IPackOrLootboxWindow,
                            public IDetailWindowSetUp,
                            public ILockMailNotifications,
                            public IBackButtonHandler {
 public:
  static constexpr std::string_view _limitRibbonKey = "shop_limit_key";

  PackOrLootboxWindow() = default;
  PackOrLootboxWindow(const PackOrLootboxWindow& original) = default;

  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Image> _rewardImage;
  engine::Ref<engine::Text> _descriptionWrapper;
  engine::Ref<engine::Button> _buyBtn;
  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::Button> _modalBlocker;
  engine::Ref<engine::Button> _crossButton;
  engine::Ref<engine::Button> _adsBtn;
  engine::Ref<ShopElementButton> _buyElemBtn;
  engine::Ref<LootBoxGrid> _lootBoxGrid;
  engine::Ref<ShopItemRibbon> _ribbon;
  engine::Ref<ShopItemLimit> _limit;  // optional
  engine::Ref<engine::GameObject> _confirmTextObject;
  engine::Ref<engine::GameObject> _limitOffset;  // optional

  // An entry no longer available stops the set-up and leaves the window closed.
  void Show(const ShopResource& resource, bool isByOffer) override;
  void BuyBtnClickHandler();
  bool IsAvailable(const ShopResource& resource) const;
  void SetupLimit();
  int GetDiscount() const;
  std::string GetOldPrice() const;
  std::string GetCurrentPrice() const;
  void UpdatePrice();
  void Draw();
  bool LockMailNotifications() const override { return _resource != nullptr && _resource->IsLootbox && _lockByOverrideShow; }
  bool SetUpStopped() const override { return _setUpStopped; }
  void HandleBackButton() override { DisableWindow(); }
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPurchase(const PurchaseElementEvent& e);
  void Close();

  const ShopResource* _resource = nullptr;
  const SpecialOfferConfig* _specialOfferConfig = nullptr;
  bool _lockByOverrideShow = false;
  bool _setUpStopped = false;
  bool _subscribed = false;
  Lifetime lifetime_;
};

class PackOrLootboxBigWindow final : public PackOrLootboxWindow {
 public:
  PackOrLootboxBigWindow() = default;
  PackOrLootboxBigWindow(const PackOrLootboxBigWindow& original) = default;
  WindowType OwnWindowType() const override { return WindowType::Of<PackOrLootboxBigWindow>(); }
};

}  // namespace cairn::ui
