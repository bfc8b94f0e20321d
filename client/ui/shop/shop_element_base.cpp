/*
 * Binds one shop entry to the widgets of an offer cell and fills them. Setup must come before
 * Draw: it stores the entry and its offer, and the drawing, drop event and per-frame code do
 * nothing while no entry is bound. Draw writes texts and picture, then badges and price, then
 * collects the possible drops again and lays them out in the reward cells. A drop update that
 * concerns the entry runs the whole Draw again, while Update touches only the button of advert
 * entries.
 */
#include "client/ui/shop/shop_element_base.h"

#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/shop/shop_cell_parts.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commerce/shop_defs.h"
#include "logic/items/drop_module.h"

namespace cairn::ui {

engine::Button* ShopElementBase::ClickButton() const {
  ShopElementButton* button = _elemBtn.Get();
  return button == nullptr ? nullptr : button->Button();
}

engine::RectTransform* ShopElementBase::Rect() const { return _rectTransform.Get(); }

void ShopElementBase::Setup(const InappShopItem& item) {
  // Items of another kind give null and leave the cell unbound. Both pointers are borrowed, so
  // entry and offer must outlive the binding.
  resource_ = dynamic_cast<const cairn::ShopResource*>(&item);
  specialOfferConfig_ = nullptr;
  _allPossibleDrop.clear();
  if (resource_ == nullptr) return;
  const IDefinitions* defs = hud::Definitions(GetWorld());
  // Looked up before the button, background and timer below, which all depend on it. The offer
  // stays null when there are no definitions.
  if (defs != nullptr) specialOfferConfig_ = ShopUiExtensions::OfferOf(*defs, resource_->Id);
  if (_elemBtn) _elemBtn->Setup(*resource_, specialOfferConfig_);
  if (engine::Image* background = _backgroundSubstrate.Get()) {
    std::string name = resource_->BackgroundSubstrate;
    // A non-empty background of the offer wins over that of the entry. If both names are empty,
    // the image is switched off instead of loading a nameless icon.
    if (specialOfferConfig_ != nullptr && !specialOfferConfig_->OverrideBackgroundSubstrate.empty())
      name = specialOfferConfig_->OverrideBackgroundSubstrate;
    background->SetEnabled(!name.empty());
    if (!name.empty()) background->SetSprite(GameItemExtensions::TryLoadIcon(GetWorld(), name));
  }
  // An offer found for an entry that is not flagged as a special offer is kept from the timer,
  // though button and background still use it.
  if (_specialOfferTimer) _specialOfferTimer->Setup(resource_->IsSpecialOffer ? specialOfferConfig_ : nullptr);
}

void ShopElementBase::Draw() {
  if (resource_ == nullptr) return;
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  const cairn::ShopResource& entry = *resource_;
  const std::string name = ShopUiExtensions::GetTitleText(world, entry);
  // The TextGraphic is preferred, and the plain text is written only when it has no target. The
  // description below follows the same rule.
  if (_nameGraphic.HasTarget()) {
    _nameGraphic.SetText(name);
  } else if (_nameText) {
    _nameText->SetText(name);
  }
  const std::string description = texts.TryLocalize(entry.GetShortDescriptionKey());
  if (_descriptionGraphic.HasTarget()) {
    _descriptionGraphic.SetText(description);
  } else if (_descriptionText) {
    _descriptionText->SetText(description);
  }
  if (_rewardTitle) _rewardTitle->SetText(texts.TryLocalize(shop_cell::RewardTitleKey(entry)));
  SetupImage();
  shop_cell::DrawBadgesAndPrice(world, entry, specialOfferConfig_, _ribbon.Get(), _limit.Get(), _specialOfferTimer.Get(),
                                _elemBtn.Get());
  DrawDrop();
}

void ShopElementBase::SetupImage() {
  engine::Image* image = nullptr;
  if (resource_->ImageType == ShopImageType::Portrait) image = _portraitImage.Get();
  if (resource_->ImageType == ShopImageType::Default) image = _defaultImage.Get();
  // Used when the wanted picture is not assigned or the image type is neither of the two: the
  // default image first, then the portrait.
  if (image == nullptr) image = _defaultImage ? _defaultImage.Get() : _portraitImage.Get();
  for (engine::Image* picture : {_portraitImage.Get(), _defaultImage.Get()}) {
    // Compared with the chosen image rather than switched by role, so exactly the chosen one stays
    // on even if both fields refer to the same image.
    if (picture != nullptr) picture->SetEnabled(picture == image);
  }
  if (image != nullptr) image->SetSprite(GameItemExtensions::LoadIcon(GetWorld(), resource_->ImageName));
}

void ShopElementBase::DrawDrop() {
  engine::World& world = GetWorld();
  // Kept in the field because AllPossibleDrop hands it out, so readers see the drops of the latest
  // draw.
  _allPossibleDrop = shop_cell::PossibleDrops(world, *resource_);
  const IDefinitions* defs = hud::Definitions(world);
  if (_allPossibleDrop.empty() || defs == nullptr) {
    for (const engine::Ref<RewardElement>& cell : _rewardElements) {
      if (cell) cell->GetGameObject().SetActive(false);
    }
    return;
  }
  // A coins entry shows its own picture with the coin count in the first cell. The final false
  // selects the reward call without an item; the definition is still passed for the hint.
  if (shop_cell::IsSingleCoins(*defs, *resource_, _allPossibleDrop)) {
    const DropModule::DropResult& first = _allPossibleDrop.front().Drop;
    shop_cell::ShowSingle(_rewardElements, FindDefinition<GameItemDef>(*defs, first.Id),
                          GameItemExtensions::TryLoadIcon(world, resource_->ImageName), shop_cell::SingleCoinsCount(first.Count),
                          false);
    return;
  }
  shop_cell::ShowList(world, *defs, _rewardElements, _allPossibleDrop, true);
}

// Enable and disable must name the same handler, so that the subscription made here is the one
// ended there.
void ShopElementBase::OnEnable() { hud::Follow<&ShopElementBase::OnDropUpdated>(*this, true); }
void ShopElementBase::OnDisable() { hud::Follow<&ShopElementBase::OnDropUpdated>(*this, false); }

void ShopElementBase::OnDropUpdated(const DropUpdated& e) {
  if (resource_ == nullptr) return;
  for (const std::string& id : resource_->DropId) {
    if (id == e.DropId) {
      Draw();
      // Leaves after the first match, so an id listed twice causes one redraw.
      return;
    }
  }
}

void ShopElementBase::Update() {
  // For entries without adverts and for cumulative ones the button stays as Draw left it; the
  // others change with time and advert readiness, which no event here reports.
  if (resource_ == nullptr || !resource_->Ads || resource_->IsCumulative) return;
  if (ShopElementButton* button = _elemBtn.Get()) shop_cell::UpdateAdvertButton(GetWorld(), *resource_, specialOfferConfig_, *button);
}

}  // namespace cairn::ui
