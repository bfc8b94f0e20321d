/*
 * Fills a window with one buy cell per shop entry id and closes it on a buy click. SetParameters
 * empties the container, has CreateOfferElement clone the template for each id, then resets
 * OnClose. Initialize ties a clone's button to its entry: a click starts the purchase, then calls
 * OnBuyButtonClicked, which leads to CloseWindow. That hides the window and runs the opener's
 * action once.
 */
#include "client/ui/shop/mini_offer_ui.h"

#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commerce/shop_defs.h"
#include "logic/items/drop_module.h"

namespace cairn::ui {

void MiniOfferElement::Initialize(const ShopResource& entry) {
  engine::World& world = GetWorld();
  // Only the address is kept and the click reads it later, so the entry must outlive the cell.
  _shopResource = &entry;
  // The number shown comes from the first item of the first drop; it stays 0 with no commands
  // object, no drop id or an empty roll.
  int32_t count = 0;
  Commands* cmd = hud::Facade(world);
  if (cmd != nullptr && !entry.DropId.empty()) {
    const DropResult rolled = MemberOf<DropModuleCmd>(*cmd).GetDrop(entry.DropId.front());
    if (!rolled.Items.empty()) count = rolled.Items.front().Count;
  }
  if (RewardElement* cell = _rewardElement.Get()) cell->SetReward(GameItemExtensions::TryLoadIcon(world, entry.ImageName), count, 1.0f);
  ShopElementButton* button = _buyButton.Get();
  if (button == nullptr) return;
  if (engine::Button* click = button->Button()) {
    // Without this, a second Initialize on the same cell would make one click buy twice.
    click->OnClick().RemoveAllListeners();
    click->OnClick().AddListener([this] {
      if (_shopResource != nullptr) ShopUiExtensions::TryPurchase(GetWorld(), *_shopResource, true, true);
      if (OnBuyButtonClicked) OnBuyButtonClicked();
    });
  }
  button->SetDiscount(entry.Discount);
  button->SetupPrice(GameItemExtensions::GetInternalPriceLocalizedWithIcon(world, entry), entry.IsInternal && !entry.IsFree());
}

void MiniOfferUI::Awake() {
  if (engine::Button* close = _closeButton.Get()) close->OnClick().AddListener([this] { CloseWindow(); });
}

void MiniOfferUI::SetParameters(const MiniOfferUIParameters& parameters) {
  engine::World& world = GetWorld();
  if (engine::RectTransform* container = _offerElementsContainer.Get()) {
    engine::Transform& root = container->GetTransform();
    // Goes from the last child down because removing one shifts those after it: three cells go as
    // 2, 1, 0.
    for (std::size_t k = root.ChildCount(); k > 0; --k) world.DestroyImmediate(root.GetChild(k - 1).GetGameObject());
  }
  for (const std::string& id : parameters.OfferInfo) CreateOfferElement(id);
  GameLocalization& texts = GameLocalization::Of(world);
  if (_title) _title->SetText(texts.TryLocalize(parameters.TitleKey));
  if (_description) _description->SetText(texts.TryLocalize(parameters.DescriptionKey));
  if (engine::RectTransform* container = _offerElementsContainer.Get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
  // Drops the previous opener's action, so an OnClose set before this call is lost.
  OnClose = [] {};
}

void MiniOfferUI::CreateOfferElement(const std::string& offerId) {
  engine::World& world = GetWorld();
  const IDefinitions* defs = hud::Definitions(world);
  const ShopResource* entry = defs == nullptr ? nullptr : FindDefinition<ShopResource>(*defs, offerId);
  MiniOfferElement* prototype = _offerElementsTemplate.Get();
  engine::RectTransform* container = _offerElementsContainer.Get();
  // An id without an entry is logged and skipped, and the loop in SetParameters goes on to the
  // next.
  if (entry == nullptr || prototype == nullptr || container == nullptr) {
    world.Log().LogError("MiniOfferUI: no shop entry " + offerId);
    return;
  }
  MiniOfferElement& element = world.Instantiate(*prototype, &container->GetTransform());
  element.Initialize(*entry);
  element.GetGameObject().SetActive(true);
  // May follow Initialize because the click listener reads this member only when it runs.
  element.OnBuyButtonClicked = [this] { CloseWindow(); };
}

void MiniOfferUI::CloseWindow() {
  UiWindowsManager::Instance(GetWorld()).Hide<MiniOfferUI>();
  // The opener's action may open another window: take it first.
  std::function<void()> onClose = std::move(OnClose);
  // A moved-from std::function has unspecified content, so an empty action goes in; a CloseWindow
  // made from inside onClose then repeats nothing.
  OnClose = [] {};
  if (onClose) onClose();
}

std::vector<MiniOfferElement*> MiniOfferUI::Elements() const {
  std::vector<MiniOfferElement*> elements;
  if (engine::RectTransform* container = _offerElementsContainer.Get()) {
    engine::Transform& root = container->GetTransform();
    for (std::size_t k = 0; k < root.ChildCount(); ++k) {
      if (auto* element = root.GetChild(k).GetGameObject().GetComponent<MiniOfferElement>()) elements.push_back(element);
    }
  }
  return elements;
}

}  // namespace cairn::ui
