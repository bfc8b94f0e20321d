#pragma once
// The cell of one shop entry as the offer screens show it (the special offer pop-up and the
// like): name, description, reward title, picture, ribbon, limit, offer timer, the buy button
// with its price and the reward cells, each listed reward with its name. Only shop entries bind;
// without possible drops every reward cell is hidden.
//
//   element.Setup(entry);   // the offer of the entry, the button, background and timer
//   element.Draw();
//
// It reads the logic through the facade's direct reads and sends no command itself.

#include <vector>

#include "client/ui/ui_widgets.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "logic/items/drop_module.h"

namespace cairn {
struct DropUpdated;
class InappShopItem;
class ShopResource;
class SpecialOfferConfig;
namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class RewardElement;
class ShopElementButton;
class ShopItemLimit;
class ShopItemRibbon;
class SpecialOfferTimer;

class ShopElementBase final : public engine::Behaviour {
 public:
  ShopElementBase() = default;
  ShopElementBase(const ShopElementBase& original) = default;

  engine::Ref<engine::Image> _defaultImage;
  engine::Ref<engine::Image> _portraitImage;
  engine::Ref<engine::Image> _backgroundSubstrate;
  engine::Ref<engine::Text> _nameText;
  engine::Ref<engine::Text> _descriptionText;
  TextGraphic _nameGraphic;
  TextGraphic _descriptionGraphic;
  engine::Ref<engine::Text> _rewardTitle;
  engine::Ref<ShopElementButton> _elemBtn;
  engine::Ref<engine::RectTransform> _rectTransform;
  std::vector<engine::Ref<RewardElement>> _rewardElements;
  engine::Ref<ShopItemRibbon> _ribbon;
  engine::Ref<ShopItemLimit> _limit;
  engine::Ref<SpecialOfferTimer> _specialOfferTimer;

  // The buy button's click.
  engine::Button* ClickButton() const;
  engine::RectTransform* Rect() const;
  const cairn::ShopResource* Resource() const { return resource_; }
  const cairn::SpecialOfferConfig* SpecialOfferConfig() const { return specialOfferConfig_; }
  const std::vector<DropModule::PossibleDropResult>& AllPossibleDrop() const { return _allPossibleDrop; }

  void Setup(const InappShopItem& item);
  void Draw();

  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnDropUpdated(const DropUpdated& e);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void SetupImage();
  void DrawDrop();

  const cairn::ShopResource* resource_ = nullptr;
  const cairn::SpecialOfferConfig* specialOfferConfig_ = nullptr;
  std::vector<DropModule::PossibleDropResult> _allPossibleDrop;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
