/*
 * Declares the purchase windows with their widget references, their parameter structs and the
 * little state each window keeps between a set-up and a tap. A window is filled through Setup,
 * AnotherSetup, SetParameters or Show, and from then on its buttons drive it. Shop entries are
 * passed and stored as plain pointers; nothing here owns them.
 */
#pragma once
// The small windows on a shop entry's purchase path: the confirmation of a coin purchase, the
// choice between an entry and its multi-pack variants, the pet's pop-up (one shop cell whose tap
// buys the pet) and the single-entry window that sells an entry in several quantities.
//
//   windows.Show<ConfirmBuyForInternalUi>().Setup(entry);           // OK buys for coins
//   windows.Show(MultiPackWindow::ShowParams{&entry}, true);
//   windows.Show(BuyPetPopUp::ShowParams{&petEntry}, true);
//   windows.GetOrCreate<BuySingleShopResourceWindow>().Show(entry, false);
//
// Button listeners are replaced at every set-up, so a reused window never buys an earlier entry.

#include <functional>
#include <string>
#include <vector>

#include "client/ui/pop_up.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "logic/commerce/shop_defs.h"
#include "logic/items/drop_module.h"

namespace cairn {
struct PurchaseElementEvent;
namespace engine {
class Button;
class Dropdown;
class Image;
class RichText;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

namespace loot_box {
class RewardElement;
}
class DropShopElement;
class RewardElement;
class ShopElementButton;
class MultiPackWindow;
class BuyPetPopUp;

// Names its window type, so that the manager's Show can tell from the parameters alone which
// window to open.
struct MultiPackWindowShowParams {
  using Window = MultiPackWindow;
  // The base entry; null leaves the window's content unchanged.
  const ShopResource* ShopRes = nullptr;
};
struct BuyPetPopUpShowParams {
  using Window = BuyPetPopUp;
  // The entry the cell sells; with null, SetParameters returns before it draws or shows anything.
  const ShopResource* Resource = nullptr;
};

// Setup confirms a shop entry, AnotherSetup any other payment; both show the window themselves, so
// callers need no separate call for that.
class ConfirmBuyForInternalUi final : public UiWindow<ConfirmBuyForInternalUi, PopUp>, public IBackButtonHandler {
 public:
  ConfirmBuyForInternalUi() = default;
  ConfirmBuyForInternalUi(const ConfirmBuyForInternalUi& original) = default;

  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Text> _shortDescText;
  // Left empty for packs, lootboxes, special offers, entries without a known drop, and
  // AnotherSetup.
  engine::Ref<engine::Text> _itemCount;
  engine::Ref<engine::Text> _itemPrice;
  engine::Ref<engine::Image> _itemIcon;
  engine::Ref<engine::Image> _rarityImage;
  engine::Ref<engine::Button> _okButton;
  engine::Ref<engine::Button> _cancelButton;
  engine::Ref<engine::Button> _modalBlockerButton;

  void Setup(const ShopResource& res);
  void AnotherSetup(const std::string& title, const std::string& desc, int price, std::function<void()> onBuyClick);
  void HandleBackButton() override;
  // The entry given to Setup; null again once the window has been disabled.
  const ShopResource* CurrentResource() const { return _currentResource; }

 protected:
  void OnDisable() override;

 private:
  void Wire(std::function<void()> onOk);
  void Close();
  // Not owned. It tells callers what is being confirmed; the purchase itself goes by a copied id.
  const ShopResource* _currentResource = nullptr;
};

// The reduced confirmation: a title and a coin price only; other screens use it to confirm any
// payment in coins (AnotherSetup).
class ConfirmBuyForInternalUiWithoutIcon final : public UiWindow<ConfirmBuyForInternalUiWithoutIcon, PopUp>,
                                                  public IBackButtonHandler {
 public:
  ConfirmBuyForInternalUiWithoutIcon() = default;
  ConfirmBuyForInternalUiWithoutIcon(const ConfirmBuyForInternalUiWithoutIcon& original) = default;

  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Text> _itemPrice;
  engine::Ref<engine::Button> _okButton;
  engine::Ref<engine::Button> _cancelButton;
  engine::Ref<engine::Button> _modalBlockerButton;

  // Shown on top of its siblings; an entry not sold for coins hides the window.
  void Setup(const ShopResource& res);
  // OK runs onBuyClick, then hides.
  void AnotherSetup(const std::string& title, int price, std::function<void()> onBuyClick);
  void HandleBackButton() override;
  const ShopResource* CurrentResource() const { return _currentResource; }

 protected:
  void OnDisable() override;

 private:
  void Wire(std::function<void()> onOk);
  void Close();
  void ShowInFront();
  const ShopResource* _currentResource = nullptr;
};

class MultiPackWindowElement final : public engine::Behaviour {
 public:
  MultiPackWindowElement() = default;
  MultiPackWindowElement(const MultiPackWindowElement& original) = default;
  engine::Ref<ShopElementButton> _buyButton;
  engine::Ref<loot_box::RewardElement> _rewardElement;
  engine::Ref<engine::Text> _description;
  // count is drawn with the reward and compared with the purchase limit of baseResource. For the
  // first choice both entries are the same and count is 1.
  void Init(const ShopResource& shopResource, const ShopResource& baseResource, int count);
};

class MultiPackWindow final : public UiWindow<MultiPackWindow>, public ParametrizedWindow<MultiPackWindowShowParams> {
 public:
  using ShowParams = MultiPackWindowShowParams;
  MultiPackWindow() = default;
  MultiPackWindow(const MultiPackWindow& original) = default;

  engine::Ref<engine::Text> _title;
  engine::Ref<engine::Button> _crossButton;
  // Used by position: 0 for the base entry, 1 for Variant2, 2 for Variant3. A shorter list or an
  // empty reference leaves that choice out, and further elements stay hidden.
  std::vector<engine::Ref<MultiPackWindowElement>> _multiPackElements;

  void SetParameters(const ShowParams& parameters) override;
  // How many of the base entry the drops give.
  static int GetAllCountInDrop(engine::World& world, const List<std::string>& dropIds, const std::string& id);

 protected:
  void Awake() override;
};

// SetParameters takes over the cell's click, and OnUpdate brings the cell up to date after a tap.
class BuyPetPopUp final : public UiWindow<BuyPetPopUp, PopUp>,
                          public ParametrizedWindow<BuyPetPopUpShowParams>,
                          public IBackButtonHandler {
 public:
  using ShowParams = BuyPetPopUpShowParams;
  BuyPetPopUp() = default;
  BuyPetPopUp(const BuyPetPopUp& original) = default;

  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::Button> _modalBlocker;
  engine::Ref<DropShopElement> _shopElement;

  void SetParameters(const ShowParams& parameters) override;
  void HandleBackButton() override;

 protected:
  void Awake() override;
  void OnUpdate() override;

 private:
  // Links a tap to the later redraw: the click listener calls Begin, and OnUpdate polls
  // TakeRedraw.
  BuyTapGuard _buyTap;
};
// Each quantity on sale is a shop entry of its own. Show is the way in; RefreshDropDown and
// DrawFor return early while no entry has been given to it.
class BuySingleShopResourceWindow final : public UiWindow<BuySingleShopResourceWindow, PopUp> {
 public:
  struct Option {
    const cairn::ShopResource* ShopResource = nullptr;
    // Used for the labels; the price and the purchase follow ShopResource.
    int Multiplier = 1;
  };
  BuySingleShopResourceWindow() = default;
  BuySingleShopResourceWindow(const BuySingleShopResourceWindow& original) = default;

  // One of these two is switched on at a time: the coin element when the first drop is a coin,
  // this one otherwise.
  engine::Ref<RewardElement> _rewardElement;
  engine::Ref<RewardElement> _rewardElementCoin;
  engine::Ref<engine::Button> _buyBtn;
  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::RichText> _titleText;
  engine::Ref<engine::Text> _descriptionText;
  engine::Ref<engine::Dropdown> _multiplyDropdown;
  engine::Ref<engine::RichText> _priceText;

  // isByOffer goes into the view event and changes nothing in the window.
  void Show(const ShopResource& resource, bool isByOffer);
  bool IsAvailable(const ShopResource& resource);
  void BuyBtnClickHandler();
  void RefreshDropDown();
  void AddToDropDown(const std::string& shopResourceId, int multiplier);
  void DrawFor(const Option& option);
  const std::vector<Option>& Options() const { return _dropDownOptions; }
  // Points into the window, so its content changes with the next DrawFor; null while no option is
  // selected.
  const Option* Current() const { return _hasCurrent ? &_current : nullptr; }

  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnPurchase(const PurchaseElementEvent& e);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Close();
  const ShopResource* _resource = nullptr;
  // The offer of _resource, looked up at each Show and applied to the variants as well.
  const SpecialOfferConfig* _specialOfferConfig = nullptr;
  std::vector<Option> _dropDownOptions;
  // A copy, so clearing _dropDownOptions does not leave it dangling. Valid while _hasCurrent is
  // true.
  Option _current;
  bool _hasCurrent = false;
  std::vector<DropModule::DropResult> _allPossibleDrop;
  bool _hasDrop = false;
  // The first of _allPossibleDrop, or a default value while _hasDrop is false.
  DropModule::DropResult _dropObject;
  bool _isCoin = false;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
