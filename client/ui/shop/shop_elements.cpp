/*
 * Implements the buy button, the ribbon, limit and timer widgets, and the cells of the shop list.
 * A cell's Setup stores the item and then runs the background and additional steps; its Draw
 * writes the texts, then the picture, then the additional parts. DropShopElement overrides these
 * steps and depends on their order, because its picture step collects the drops that the later
 * reward step shows. The button prepares itself on first use and tracks the advert icon's state
 * through the icon object itself. The widgets mostly compare before writing, since redraws and
 * per-frame updates repeat the same values.
 */
#include "client/ui/shop/shop_elements.h"

#include <algorithm>

#include "client/ads/advertisement_manager.h"
#include "client/ui/definition_texts.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/shop/shop_cell_parts.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_extensions.h"
#include "core/defs/definitions.h"
#include "core/logging/engine_logger.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/frame_time.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/commerce/commerce_item_defs.h"

namespace cairn::ui {
namespace {

// Texts and pictures are written only when they change: each write makes the layout run again.
void Write(engine::Text& label, const std::string& text) {
  if (label.GetText() != text) label.SetText(text);
}
void Picture(engine::Image& image, std::shared_ptr<const engine::Sprite> sprite) {
  // Sprites are compared by pointer, so a separately loaded copy of the same picture counts as a
  // change.
  if (image.GetSprite() != sprite) image.SetSprite(std::move(sprite));
}

}  // namespace

// ---- the buy button ----

void ShopElementButton::Init() {
  // Setup and the state and price methods each call this first, so it does not matter which of
  // them comes first. The flag makes later calls free and keeps the icon from being hidden again.
  if (_initialized) return;
  _initialized = true;
  if (_priceText) _priceRect = _priceText->GetGameObject().GetComponent<engine::RectTransform>();
  if (engine::Image* ads = _adsIcon.Get()) {
    _adsIconRect = ads->GetGameObject().GetComponent<engine::RectTransform>();
    // Hidden at the start so that an inactive icon matches a price rect that has not been shifted;
    // SetAdsIconActive relies on that pairing.
    ads->GetGameObject().SetActive(false);
    ads->GetTransform().SetAsFirstSibling();
  }
  if (_countIcon) _countIcon->GetGameObject().SetActive(false);
}

void ShopElementButton::Setup(const ShopResource& resource, const SpecialOfferConfig* config) {
  Init();
  // Removes the advert sprite left by an earlier entry; ActivateAdsSprite puts it back during Draw
  // where it applies.
  if (_buttonDisplay) _buttonDisplay->SetOverrideSprite(nullptr);
  // Only the address is kept, so the entry and its offer must outlive the button's use of them.
  _resource = &resource;
  _specialOfferConfig = config;
  SetDiscount(ShopUiExtensions::GetDiscount(resource, config));
  SetAdsIconActive(resource.Ads);
  Refresh();
}

void ShopElementButton::SetDiscount(int percentage) {
  Init();
  if (_discountText) Write(*_discountText, "-" + std::to_string(percentage) + "%");
  // The text is written for any value, and the sticker decides whether there is a discount to
  // show: 30 gives "-30%" with the sticker on, 0 switches it off.
  if (_discountSticker) _discountSticker->SetActive(percentage > 0);
}

void ShopElementButton::UpdateState(bool canBuy, bool canWatchAds) {
  Init();
  // Both conditions are needed. Otherwise the button is blocked, takes the other colour and loses
  // its advert icon, which also centres the price text again.
  const bool ok = canBuy && canWatchAds;
  if (_btn) _btn->SetInteractable(ok);
  const engine::Color color = ok ? _canBuyColor : _canNotBuyColor;
  if (_priceText) _priceText->SetColor(color);
  if (_buttonDisplay) _buttonDisplay->SetColor(color);
  if (_adsIcon) _adsIcon->SetColor(color);
  SetAdsIconActive(ok);
}

void ShopElementButton::SetAdsIconActive(bool active) {
  Init();
  engine::Image* ads = _adsIcon.Get();
  // The shift below is relative, so a repeated call in the same state must stop here, or the price
  // would move further on each frame.
  if (ads == nullptr || ads->GetGameObject().ActiveSelf() == active) return;
  if (engine::RectTransform* price = _priceRect.Get()) {
    engine::RectTransform* icon = _adsIconRect.Get();
    // Width of the icon plus its left offset. With a width of 40 and an offset of 10 the price's
    // left edge moves from 0 to 50 when the icon appears, and back to 0 when it goes.
    const float shift = icon == nullptr ? 0.0f : icon->SizeDelta().x + icon->OffsetMin().x;
    engine::Vector2 min = price->OffsetMin();
    min.x += active ? shift : -shift;
    price->SetOffsetMin(min);
  }
  if (_priceText) _priceText->SetAlignment(active ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::MiddleCenter);
  ads->GetGameObject().SetActive(active);
}

void ShopElementButton::ActivateAdsSprite() {
  Init();
  // Without an advert sprite the button keeps its normal look and is not refreshed.
  if (_spriteForAds == nullptr) return;
  if (_buttonDisplay) _buttonDisplay->SetOverrideSprite(_spriteForAds);
  Refresh();
}

// The result tells whether the text changed, so the caller can decide on a refresh. Beware the
// other overload: a string literal as second argument converts to bool and lands here, so an old
// price must be passed as std::string.
bool ShopElementButton::SetupPrice(const std::string& price, bool coinIconEnabled) {
  Init();
  if (_countIcon) _countIcon->GetGameObject().SetActive(coinIconEnabled);
  return ChangePrice(price);
}

bool ShopElementButton::SetupPrice(const std::string& newPrice, const std::string& oldPrice) {
  Init();
  if (_countIcon) _countIcon->GetGameObject().SetActive(false);
  // The new price stands on the first line and the old one, smaller and struck through, below it.
  // The coin icon is off in this form.
  return ChangePrice(newPrice + "\n<size=25>" + ShopUiExtensions::StrikeThrough(oldPrice) + "</size>");
}

bool ShopElementButton::ChangePrice(const std::string& text) {
  engine::RichText* price = _priceText.Get();
  // A missing label also reports false, so callers do not refresh for nothing.
  if (price == nullptr || price->GetText() == text) return false;
  price->SetText(text);
  return true;
}

const std::string& ShopElementButton::PriceText() const {
  // The method returns a reference, so the empty result needs an object that outlives the call.
  static const std::string none;
  return _priceText ? _priceText->GetText() : none;
}

void ShopElementButton::Refresh() {
  if (engine::Image* display = _buttonDisplay.Get()) {
    engine::GameObject& object = display->GetGameObject();
    // Switching off and on makes the object go through its enabling again. It ends active whatever
    // it was before.
    object.SetActive(false);
    object.SetActive(true);
  }
}

// ---- ribbon, limit and timer ----

namespace {

constexpr const char* kOldTypes = "old types are not supported, use only New, Hit, Popular, Best";

bool KnownKind(SpecialOfferType type) {
  const int value = static_cast<int>(type);
  // The value is used directly as an index into the sprite and colour tables, so 0 to 5 pass,
  // while -1 or 6 is logged and never reaches them. A new type needs this bound and both tables
  // extended together.
  return value >= 0 && value < 6;
}

}  // namespace

std::shared_ptr<const engine::Sprite> ShopRibbonSprites::GetSprite(engine::World& world, SpecialOfferType type) const {
  if (!KnownKind(type)) {
    world.Log().LogError(kOldTypes);
    // Callers take null as "keep the present picture".
    return nullptr;
  }
  return _sprites[static_cast<std::size_t>(type)];
}

engine::Color ShopRibbonColors::GetColor(engine::World& world, SpecialOfferType type) const {
  if (!KnownKind(type)) {
    world.Log().LogError(kOldTypes);
    // Opaque black, so the label stays readable for an unknown type.
    return {0, 0, 0, 1};
  }
  return _colors[static_cast<std::size_t>(type)];
}

void ShopItemRibbon::Setup(SpecialOfferType type) {
  engine::World& world = GetWorld();
  GetGameObject().SetActive(type != SpecialOfferType::None);
  if (_textLabel) {
    // The key is the enumerator's name followed by "_key"; a value without a name leaves just
    // "_key".
    Write(*_textLabel, GameLocalization::Of(world).Localize(std::string(EnumName(type).value_or("")) + "_key"));
    _textLabel->SetColor(_colors.GetColor(world, type));
  }
  if (_image) {
    if (auto sprite = _sprites.GetSprite(world, type)) Picture(*_image, sprite);
  }
}

void ShopItemLimit::SetupLimit(SpecialOfferType type, const std::string& limit) {
  engine::World& world = GetWorld();
  if (auto sprite = _sprites.GetSprite(world, type)) {
    if (_leftBorder) Picture(*_leftBorder, sprite);
    if (_textImage) Picture(*_textImage, sprite);
  }
  if (_text) Write(*_text, limit);
  // Needs both an offer type and a text: a limited entry without an offer type shows no limit, and
  // neither does an offer with an empty text.
  GetGameObject().SetActive(type != SpecialOfferType::None && !limit.empty());
}

void SpecialOfferTimer::Setup(const SpecialOfferConfig* config) {
  // Borrowed and read again on each frame by Update, so the offer must stay alive until the next
  // Setup.
  _specialOfferConfig = config;
  auto show = [](const engine::Ref<engine::Text>& label, bool on) {
    if (label) label->GetGameObject().SetActive(on);
  };
  if (config == nullptr) {
    show(_timerNumber, true);
    show(_timerText, false);
    return;
  }
  // Both labels go off first, then one comes on: the fixed text for a disposable offer, the
  // countdown for the rest.
  show(_timerNumber, false);
  show(_timerText, false);
  if (config->IsDisposable) {
    show(_timerText, true);
    GameLocalization& texts = GameLocalization::Of(GetWorld());
    std::string text;
    // A text made for this offer comes first, under its id plus "_disposableTimer"; the shared
    // text is used only when that lookup fails.
    if (!texts.TryLocalize(config->Id + "_disposableTimer", text)) text = texts.Localize("disposable_offer_timer");
    if (_timerText) Write(*_timerText, text);
  } else {
    show(_timerNumber, true);
  }
}

void SpecialOfferTimer::Align(engine::TextAnchor alignment) {
  // Applies to the countdown alone; the text of disposable offers keeps its own alignment.
  if (_timerNumber && _timerNumber->Alignment() != alignment) _timerNumber->SetAlignment(alignment);
}

void SpecialOfferTimer::Blink(float deltaTime) {
  _disposableTimer += deltaTime;
  float alpha = 1.0f;
  switch (_currDisposableState) {
    // With a phase length of 0.5 and 0.2 elapsed, fading in gives an alpha of 0.4 and fading out
    // 0.6. The limits keep a long frame from leaving the range 0 to 1.
    case DisposableTimerTextState::ToVisible: alpha = std::min(1.0f, _disposableTimer / _disposableStateTime); break;
    case DisposableTimerTextState::Visible: alpha = 1.0f; break;
    case DisposableTimerTextState::ToInvisible: alpha = std::max(0.0f, 1.0f - _disposableTimer / _disposableStateTime); break;
    case DisposableTimerTextState::Invisible: alpha = 0.0f; break;
  }
  if (_timerText) UIExtensions::ChangeAlpha(*_timerText, alpha);
  if (_disposableTimer >= _disposableStateTime) {
    _disposableTimer = 0.0f;
    // Moves on by one phase and wraps from the fourth to the first, which requires the enumerators
    // to be numbered 0 to 3 in blinking order. The time beyond the phase is dropped, so a long
    // frame never skips a phase.
    _currDisposableState = static_cast<DisposableTimerTextState>((static_cast<int>(_currDisposableState) + 1) % 4);
  }
}

void SpecialOfferTimer::Update() {
  const SpecialOfferConfig* config = _specialOfferConfig;
  if (config == nullptr) return;
  // Disposable offers have no countdown to read, only their blinking text.
  if (config->IsDisposable) {
    Blink(GetWorld().Time().DeltaTime());
    return;
  }
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd == nullptr) return;
  const int64_t left = MemberOf<SpecialOfferModuleCmd>(*cmd)->GetShowTimeLeft(config->Id);
  // The same rest needs no new text, unless the label is still empty, as on the first frame when
  // the rest happens to equal the stored value.
  if (left == _timeLeft && _timerNumber && !_timerNumber->GetText().empty()) return;
  _timeLeft = left;
  if (_timerNumber) Write(*_timerNumber, SpecialOffersExtensions::GetTimeToView(_timeLeft));
}

// ---- the shop list's cells ----

const IDefinitions* BaseShopElement::Defs() { return hud::Definitions(GetWorld()); }

void BaseShopElement::Setup(const InappShopItem& item) {
  // Stored before the two steps, because the overrides read it.
  Resource = &item;
  SetupBackground();
  SetupAdditional();
}

void BaseShopElement::SetupBackground() {
  if (Resource != nullptr) SetBackgroundImage(Resource->BackgroundSubstrate);
}

// Returns true only when a picture was set. An empty name switches the image off and returns
// false, which lets DropShopElement fall back to the entry's own background.
bool BaseShopElement::SetBackgroundImage(const std::string& name) {
  engine::Image* background = _backgroundSubstrate.Get();
  if (background == nullptr) return false;
  if (name.empty()) {
    background->SetEnabled(false);
    return false;
  }
  Picture(*background, GameItemExtensions::TryLoadIcon(GetWorld(), name));
  background->SetEnabled(true);
  return true;
}

void BaseShopElement::Draw() {
  if (Resource == nullptr) return;
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  if (_nameText) Write(*_nameText, ShopUiExtensions::GetTitleText(GetWorld(), *Resource));
  if (_descriptionWrapper) Write(*_descriptionWrapper, texts.TryLocalize(Resource->GetShortDescriptionKey()));
  // Must stay ahead of DrawAdditional: DropShopElement gathers its drops in this step and shows
  // them in the next.
  SetupImage();
  DrawAdditional();
}

void BaseShopElement::SetupImage() {
  if (engine::Image* image = _defaultImage.Get()) {
    image->SetEnabled(true);
    Picture(*image, GameItemExtensions::LoadIcon(GetWorld(), Resource == nullptr ? std::string() : Resource->ImageName));
  }
}

engine::Button* DropShopElement::ClickButton() const {
  if (ShopElementButton* button = _elemBtn.Get()) return button->Button();
  return BaseShopElement::ClickButton();
}

void DropShopElement::FindOffer() {
  // An item that is not a shop entry clears both fields, so nothing of the previous binding
  // remains.
  shopResource_ = dynamic_cast<const cairn::ShopResource*>(Resource);
  const IDefinitions* defs = Defs();
  specialOfferConfig_ = shopResource_ != nullptr && defs != nullptr ? ShopUiExtensions::OfferOf(*defs, shopResource_->Id) : nullptr;
}

void DropShopElement::SetupBackground() {
  // The background step runs before SetupAdditional, so the offer has to be looked up here
  // already.
  FindOffer();
  if (specialOfferConfig_ != nullptr && SetBackgroundImage(specialOfferConfig_->OverrideBackgroundSubstrate)) return;
  BaseShopElement::SetupBackground();
}

void DropShopElement::SetupAdditional() {
  // Stays false when the item is not a shop entry, which keeps Update off the button.
  _isSet = false;
  // Forgets what the cells show, since a new entry with equal drops may still need another picture
  // in them.
  drawnDrops_.reset();
  FindOffer();
  if (shopResource_ == nullptr) return;
  if (_elemBtn) _elemBtn->Setup(*shopResource_, specialOfferConfig_);
  if (_specialOfferTimer) _specialOfferTimer->Setup(shopResource_->IsSpecialOffer ? specialOfferConfig_ : nullptr);
  _isSet = true;
}

void DropShopElement::SetupImage() {
  // The drops of this draw decide the picture, so the first draw already hides it when one
  // reward cell shows the entry.
  DrawDropList();
  engine::Image* image = nullptr;
  if (shopResource_ != nullptr && shopResource_->ImageType == ShopImageType::Portrait) image = _portraitImage.Get();
  if (shopResource_ != nullptr && shopResource_->ImageType == ShopImageType::Default) image = _defaultImage.Get();
  if (image == nullptr) image = _defaultImage ? _defaultImage.Get() : _portraitImage.Get();
  // When the single reward cell shows the entry's picture itself, the large one is hidden so it
  // does not appear twice.
  const bool shown = image != nullptr && Resource != nullptr && !IsSingleDropWithOverride();
  // Each picture switched once, to where it ends.
  for (engine::Image* picture : {_portraitImage.Get(), _defaultImage.Get()}) {
    const bool on = picture != nullptr && picture == image && shown;
    if (picture != nullptr && picture->Enabled() != on) picture->SetEnabled(on);
  }
  if (image == nullptr || Resource == nullptr) return;
  // The sprite is set even while the image is hidden, so it is right if a later draw shows it.
  Picture(*image, GameItemExtensions::LoadIcon(GetWorld(), Resource->ImageName));
}

void DropShopElement::DrawDropList() {
  // Emptied first so that an item that is no shop entry does not keep the drops of the one before.
  _allPossibleDrop.clear();
  if (shopResource_ != nullptr) _allPossibleDrop = shop_cell::PossibleDrops(GetWorld(), *shopResource_);
}

void DropShopElement::DrawAdditional() {
  if (shopResource_ == nullptr) return;
  engine::World& world = GetWorld();
  const cairn::ShopResource& entry = *shopResource_;
  if (_rewardTitle) Write(*_rewardTitle, GameLocalization::Of(world).TryLocalize(shop_cell::RewardTitleKey(entry)));
  shop_cell::DrawBadgesAndPrice(world, entry, specialOfferConfig_, _ribbon.Get(), _limit.Get(), _specialOfferTimer.Get(),
                                _elemBtn.Get());
  DrawDrop();
}

bool DropShopElement::IsSingleCoinsResource() const {
  // The cast only serves to reach GetWorld from a const method; nothing in the cell is changed.
  const IDefinitions* defs = hud::Definitions(const_cast<DropShopElement*>(this)->GetWorld());
  return shopResource_ != nullptr && defs != nullptr && shop_cell::IsSingleCoins(*defs, *shopResource_, _allPossibleDrop);
}

bool DropShopElement::IsSingleDropWithOverride() const {
  // Asked by both SetupImage and DrawDrop, which must agree, or the picture would show twice or
  // not at all. Coins are excluded because they have their own drawing. One non-coin drop with an
  // image name qualifies, two drops never do.
  return useRedrawLogic && _allPossibleDrop.size() == 1 && !IsSingleCoinsResource() && Resource != nullptr &&
         !Resource->ImageName.empty();
}

void DropShopElement::DrawDrop() {
  engine::World& world = GetWorld();
  const IDefinitions* defs = Defs();
  if (_allPossibleDrop.empty() || defs == nullptr) return;
  // The same drops as the cells show already: nothing to redo.
  if (drawnDrops_.has_value() && *drawnDrops_ == _allPossibleDrop) return;
  // Recorded only once there is something to draw, so an empty list or missing definitions do not
  // count as drawn.
  drawnDrops_ = _allPossibleDrop;
  const DropModule::DropResult& first = _allPossibleDrop.front().Drop;
  // Here the reward is set with its item. The picture is the entry's own, and the count carries
  // the coin sprite.
  if (IsSingleCoinsResource()) {
    shop_cell::ShowSingle(_rewardElements, FindDefinition<GameItemDef>(*defs, first.Id),
                          GameItemExtensions::TryLoadIcon(world, Resource->ImageName), shop_cell::SingleCoinsCount(first.Count), true);
    return;
  }
  if (IsSingleDropWithOverride()) {
    shop_cell::ShowSingle(_rewardElements, FindDefinition<GameItemDef>(*defs, first.Id),
                          GameItemExtensions::LoadIcon(world, Resource->ImageName), shop_cell::CountText(first.Count), true);
    return;
  }
  // The list form for all remaining cases; cells in the shop list show no reward names.
  shop_cell::ShowList(world, *defs, _rewardElements, _allPossibleDrop, false);
}

void DropShopElement::OnEnable() { hud::Follow<&DropShopElement::OnDropUpdated>(*this, true); }
void DropShopElement::OnDisable() { hud::Follow<&DropShopElement::OnDropUpdated>(*this, false); }

void DropShopElement::OnDropUpdated(const DropUpdated& e) {
  if (shopResource_ == nullptr) return;
  for (const std::string& id : shopResource_->DropId) {
    if (id == e.DropId) {
      // A full Draw collects the drops again, and DrawDrop then rewrites the cells only if they
      // differ from those shown.
      Draw();
      return;
    }
  }
}

void DropShopElement::Update() {
  // Only a fully set up advert entry that is not cumulative has a button that changes from frame
  // to frame.
  if (!_isSet || shopResource_ == nullptr || !shopResource_->Ads || shopResource_->IsCumulative) return;
  if (ShopElementButton* button = _elemBtn.Get()) shop_cell::UpdateAdvertButton(GetWorld(), *shopResource_, specialOfferConfig_, *button);
}

}  // namespace cairn::ui
