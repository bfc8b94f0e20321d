#pragma once
// The shop's cells: the buy button with its price (and the old price struck through), the
// ribbon of the entry's offer kind, the purchase-limit label, the offer timer, and the cells of
// the shop list (BaseShopElement for premium entries, DropShopElement for shop entries with
// their reward cells).
//
//   element.Setup(entry);   // binds it (background, offer, button)
//   element.Draw();         // name, picture, ribbon, limit, price, rewards
//
// A cell reads the logic through the facade's direct reads; it sends no command itself. Price
// texts are rewritten only when they change.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/text/text_generator.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "logic/commerce/shop_defs.h"
#include "logic/items/drop_module.h"

namespace cairn {
struct DropUpdated;
namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class RichText;
class Sprite;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class RewardElement;

class ShopElementButton final : public engine::Behaviour {
 public:
  ShopElementButton() = default;
  ShopElementButton(const ShopElementButton& original) = default;

  engine::Ref<engine::Button> _btn;
  engine::Ref<engine::RichText> _priceText;
  engine::Ref<engine::Text> _discountText;
  engine::Ref<engine::GameObject> _discountSticker;
  engine::Ref<engine::Image> _buttonDisplay;
  engine::Ref<engine::Image> _adsIcon;
  engine::Ref<engine::Image> _countIcon;
  std::shared_ptr<const engine::Sprite> _spriteForAds;
  engine::Color _canBuyColor{1, 1, 1, 1};
  engine::Color _canNotBuyColor{0.78431374f, 0.78431374f, 0.78431374f, 0.5f};
  engine::Color _oldPriceStrikethrough{1, 0, 0, 1};

  engine::Button* Button() const { return _btn.Get(); }
  void Setup(const ShopResource& resource, const SpecialOfferConfig* config);
  void UpdateState(bool canBuy, bool canWatchAds);
  void Refresh();
  bool SetupPrice(const std::string& price, bool coinIconEnabled);
  bool SetupPrice(const std::string& newPrice, const std::string& oldPrice);
  // A literal old price would pick the coin-icon form; a text is wanted.
  bool SetupPrice(const std::string& newPrice, const char* oldPrice) = delete;
  void ActivateAdsSprite();
  void SetAdsIconActive(bool active);
  void SetDiscount(int percentage);
  const std::string& PriceText() const;

 private:
  void Init();
  bool ChangePrice(const std::string& text);

  const ShopResource* _resource = nullptr;
  const SpecialOfferConfig* _specialOfferConfig = nullptr;
  engine::Ref<engine::RectTransform> _priceRect;
  engine::Ref<engine::RectTransform> _adsIconRect;
  bool _initialized = false;
};

// One picture per offer kind, and one colour.
struct ShopRibbonSprites {
  std::array<std::shared_ptr<const engine::Sprite>, 6> _sprites{};
  std::shared_ptr<const engine::Sprite> GetSprite(engine::World& world, SpecialOfferType type) const;
};
struct ShopRibbonColors {
  std::array<engine::Color, 6> _colors{engine::Color{0, 0, 0, 0},
                                       engine::Color{0.93359375f, 0.6875f, 0.99609375f, 1},
                                       engine::Color{0.9921875f, 0.84375f, 0.69140625f, 1},
                                       engine::Color{0.62109375f, 0.99609375f, 0.80859375f, 1},
                                       engine::Color{0.984375f, 0.421875f, 0.41796875f, 1},
                                       engine::Color{0, 0, 0, 1}};
  engine::Color GetColor(engine::World& world, SpecialOfferType type) const;
};

class ShopItemRibbon final : public engine::Behaviour {
 public:
  ShopItemRibbon() = default;
  ShopItemRibbon(const ShopItemRibbon& original) = default;
  engine::Ref<engine::Image> _image;
  engine::Ref<engine::Text> _textLabel;
  ShopRibbonColors _colors;
  ShopRibbonSprites _sprites;
  void Setup(SpecialOfferType type);
};

class ShopItemLimit final : public engine::Behaviour {
 public:
  ShopItemLimit() = default;
  ShopItemLimit(const ShopItemLimit& original) = default;
  engine::Ref<engine::Image> _leftBorder;
  engine::Ref<engine::Image> _textImage;
  engine::Ref<engine::Text> _text;
  ShopRibbonSprites _sprites;
  void SetupLimit(SpecialOfferType type, const std::string& limit);
};

class SpecialOfferTimer final : public engine::Behaviour {
 public:
  enum class DisposableTimerTextState { ToVisible = 0, Visible = 1, ToInvisible = 2, Invisible = 3 };
  static constexpr float _disposableStateTime = 0.75f;

  SpecialOfferTimer() = default;
  SpecialOfferTimer(const SpecialOfferTimer& original) = default;
  engine::Ref<engine::Text> _timerNumber;
  engine::Ref<engine::Text> _timerText;

  void Setup(const SpecialOfferConfig* config);
  void Align(engine::TextAnchor alignment);
  DisposableTimerTextState State() const { return _currDisposableState; }
  // The blink's advance by a frame time (the frame step calls it).
  void Blink(float deltaTime);

 protected:
  void Update() override;

 private:
  const SpecialOfferConfig* _specialOfferConfig = nullptr;
  int64_t _timeLeft = 0;
  DisposableTimerTextState _currDisposableState = DisposableTimerTextState::Visible;
  float _disposableTimer = 0.0f;
};

// A cell of the shop list. A plain one (premium entries) shows name, description and picture.
class BaseShopElement : public engine::Behaviour {
 public:
  BaseShopElement() = default;
  BaseShopElement(const BaseShopElement& original) = default;

  engine::Ref<engine::Image> _defaultImage;
  engine::Ref<engine::Image> _backgroundSubstrate;
  engine::Ref<engine::Text> _nameText;
  engine::Ref<engine::Text> _descriptionWrapper;
  engine::Ref<engine::Button> _elementBtn;
  engine::Ref<engine::RectTransform> _rectTransform;
  const InappShopItem* Resource = nullptr;

  // The cell's click (its buy button's for a shop entry cell).
  virtual engine::Button* ClickButton() const { return _elementBtn.Get(); }
  engine::RectTransform* Rect() const { return _rectTransform.Get(); }
  void Setup(const InappShopItem& item);
  void Draw();
  virtual void SetupBackground();
  virtual void SetupAdditional() {}

 protected:
  virtual void SetupImage();
  virtual void DrawAdditional() {}
  // False without a background picture or with an empty name (the background then disabled).
  bool SetBackgroundImage(const std::string& name);
  const IDefinitions* Defs();
};

class DropShopElement final : public BaseShopElement {
 public:
  static constexpr std::string_view _rewardTitleKeyCumulativeBox = "shop_cumulative_box_common_description_key";
  static constexpr std::string_view _rewardTitleKeyLootbox = "shop_lootbox_common_description_key";
  static constexpr std::string_view _rewardTitleKeyPack = "shop_pack_common_description_key";
  static constexpr std::string_view _rewardTitleKeySingleResource = "shop_single_resource_common_description_key";
  static constexpr std::string_view _limitRibbonKey = "shop_limit_key";
  static constexpr float kLockedAlpha = 0.3777778f;

  DropShopElement() = default;
  DropShopElement(const DropShopElement& original) = default;

  engine::Ref<engine::Image> _portraitImage;
  engine::Ref<engine::Text> _rewardTitle;
  engine::Ref<ShopElementButton> _elemBtn;
  std::vector<engine::Ref<RewardElement>> _rewardElements;
  engine::Ref<ShopItemRibbon> _ribbon;
  engine::Ref<ShopItemLimit> _limit;
  engine::Ref<SpecialOfferTimer> _specialOfferTimer;
  bool useRedrawLogic = false;

  const cairn::ShopResource* ShopResource() const { return shopResource_; }
  const cairn::SpecialOfferConfig* SpecialOfferConfig() const { return specialOfferConfig_; }
  const std::vector<DropModule::PossibleDropResult>& AllPossibleDrop() const { return _allPossibleDrop; }

  engine::Button* ClickButton() const override;
  void SetupBackground() override;
  void SetupAdditional() override;

  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnDropUpdated(const DropUpdated& e);

 protected:
  void SetupImage() override;
  void DrawAdditional() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void FindOffer();
  void DrawDropList();
  void DrawDrop();
  bool IsSingleCoinsResource() const;
  bool IsSingleDropWithOverride() const;

  const cairn::ShopResource* shopResource_ = nullptr;
  const cairn::SpecialOfferConfig* specialOfferConfig_ = nullptr;
  std::vector<DropModule::PossibleDropResult> _allPossibleDrop;
  // The drops the reward cells show; none before the first draw and after a new set-up.
  std::optional<std::vector<DropModule::PossibleDropResult>> drawnDrops_;
  bool _isSet = false;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
