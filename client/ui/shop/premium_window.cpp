/*
 * Shows a premium offer and turns taps on it into a store request or an internal purchase.
 * SetParameters checks the main entry before it touches the views, then fills the status, the two
 * offers, the pictures and the benefit lines, and reports the view last. A tap does not close the
 * window itself: the window listens for the purchase event while enabled, and that event makes it
 * report and close. The status view works apart from this and asks the premium module for its
 * state on each update while running.
 */
#include "client/ui/shop/premium_window.h"

#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/common_dialogs.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/shop/premium_controller.h"
#include "client/ui/shop/premium_view_parts.h"
#include "client/ui/widget_steps.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/text_fitters.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/first_purchase_reward_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/premium_module_cmd.h"
#include "logic/commerce/first_purchase_reward_module.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/shop_defs.h"

namespace cairn::ui {


// ---- a benefit line ----

void BenefitElement::Setup(const std::string& description, std::shared_ptr<const engine::Sprite> icon) {
  SetLabel(_description, GameLocalization::Of(GetWorld()).TryLocalize(description));
  if (engine::Image* image = _icon.Get()) {
    // The null test has to come before the move below, which empties icon. A line without an icon
    // hides its image instead of drawing an empty one.
    image->SetEnabled(icon != nullptr);
    image->SetSprite(std::move(icon));
  }
  StartRoutine(Refit());
}

// The background fits the text once the text has been laid out.
async::Task<void> BenefitElement::Refit() {
  co_await WaitNextFrame();
  GetGameObject().SetActive(false);
  GetGameObject().SetActive(true);
}

// ---- the status view ----

void PremiumStatusView::Setup(const std::string& activeText, const std::string& inactiveText, const std::string& timerText) {
  _activeText = activeText;
  _inactiveText = inactiveText;
  _timerText = timerText;
  // Pretending the last state was active makes Draw(false) see a change and write the inactive
  // text. With false here the label would keep its old text until premium's state next changed.
  _lastIsActive = true;
  _labelIsPermanent = false;
  Draw(false);
}

void PremiumStatusView::Setup(const std::string& labelText, const std::string& timerText) {
  _timerText = timerText;
  // From here on Draw leaves the label alone, so the text set below stays through later state
  // changes; only the timer goes on changing.
  _labelIsPermanent = true;
  SetLabel(_label, GameLocalization::Of(GetWorld()).TryLocalize(labelText));
  _lastIsActive = true;
  Draw(false);
}

void PremiumStatusView::Update() {
  // A view that is not running keeps the texts of its last Draw. Setup draws the inactive look, so
  // the true state appears with the first update after SetRunning(true).
  if (!_isRunning) return;
  if (Commands* cmd = hud::Facade(GetWorld())) Draw(MemberOf<PremiumModuleCmd>(*cmd)->IsActive());
}

void PremiumStatusView::Draw(bool active) {
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  std::string timer;
  if (active) {
    Commands* cmd = hud::Facade(world);
    const int64_t left = cmd == nullptr ? 0 : MemberOf<PremiumModuleCmd>(*cmd)->GetTimeToDeactivate();
    timer = texts.LocalizeFormat(_timerText, {FormatArg(GameItemExtensions::GetShortTimerText(world, left))});
  }
  SetLabel(_timer, timer);
  // The label is written only when the state flips, while the timer is rewritten on each call.
  // When premium starts, one call sees true against false and sets the active text; the next sees
  // true against true and skips it.
  if (_label && active != _lastIsActive && !_labelIsPermanent) SetLabel(_label, texts.TryLocalize(active ? _activeText : _inactiveText));
  _lastIsActive = active;
}

// ---- an offer ----

void PremiumTypeElement::Setup(const PremiumShopResource* resource) {
  // Stored before the null check, so hiding the element also drops its former entry. The pointer
  // is not owned: the entry must outlive its use here.
  _shopResource = resource;
  if (resource == nullptr) {
    GetGameObject().SetActive(false);
    return;
  }
  SetLabel(_tooltipText, GameLocalization::Of(GetWorld()).TryLocalize(resource->GetDescriptionKey()));
  if (ShopElementButton* button = _button.Get()) {
    button->SetDiscount(static_cast<int>(resource->Discount));
    if (engine::Button* b = button->Button()) {
      // Setup can run again on the same button. Without the removal, a second Setup would make one
      // tap call TryPurchase twice.
      b->OnClick().RemoveAllListeners();
      b->OnClick().AddListener([this] { TryPurchase(); });
    }
  }
  ChangePrice();
  GetGameObject().SetActive(true);
}

void PremiumTypeElement::ChangePrice() {
  ShopElementButton* button = _button.Get();
  if (button == nullptr || _shopResource == nullptr) return;
  // Free is tested first, so a free entry shows the free text even if it is also internal. Only
  // the coin price passes true to SetupPrice.
  if (_shopResource->IsFree()) {
    button->SetupPrice(GameLocalization::Of(GetWorld()).TryLocalize(FREE_BTN_KEY), false);
  } else if (_shopResource->IsInternal) {
    button->SetupPrice(std::to_string(_shopResource->InternalPrice), true);
  } else {
    // The store's own price, as the shop's cells show it ("Not available" where no store sells it).
    button->SetupPrice(ShopUiExtensions::GetStorePrice(GetWorld(), _shopResource->InappID), false);
  }
}

void PremiumTypeElement::TryPurchase() {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr || _shopResource == nullptr) return;
  // Bought through the store; only its bought answer grants the week (the purchase path).
  if (ShopUiExtensions::IsSoldInStore(*_shopResource)) {
    (void)ShopUiExtensions::BuyFromStore(world, _shopResource->InappID);
    return;
  }
  // An entry that is neither sold in the store nor internal ends here, and its tap does nothing.
  if (!_shopResource->IsInternal) return;
  // The balance may equal the price: at a price of 100, 99 coins bring up the dialog and 100 go on
  // to the purchase.
  if (MemberOf<MoneyModuleCmd>(*cmd)->GetMoneyAmount() < static_cast<int64_t>(_shopResource->InternalPrice)) {
    YesNoDialogNotEnoughMoney::ShowForNotEnoughInStore(world);
    return;
  }
  MemberOf<PremiumModuleCmd>(*cmd).PurchaseInternal(_shopResource->Id);
}

// ---- the premium button ----

void PremiumShower::OnEnable() {
  if (engine::Button* b = _btn.Get()) {
    // This runs at each enabling, so the old listener goes first and a tap asks for the window
    // once. It also drops listeners that others put on this button.
    b->OnClick().RemoveAllListeners();
    b->OnClick().AddListener([this] { client::PremiumController::Instance(GetWorld()).TryShowPremiumWindow(_source); });
  }
}

void PremiumShower::OnDisable() {
  if (engine::Button* b = _btn.Get()) b->OnClick().RemoveAllListeners();
}

// ---- the window ----

void PremiumWindow::Awake() {
  ReplaceClick(_closeBtn, [this] { Close(); });
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  // The first-purchase view listens for its reward from now on.
  if (cmd != nullptr && !MemberOf<FirstPurchaseRewardModuleCmd>(*cmd)->RewardClaimed())
    (void)WindowByKey(world, window_keys::kFirstPurchaseRewardView, "the premium window's first frame");
}

void PremiumWindow::OnEnable() { hud::Follow<&PremiumWindow::OnPremiumPurchase>(*this, true); }
void PremiumWindow::OnDisable() { hud::Follow<&PremiumWindow::OnPremiumPurchase>(*this, false); }

void PremiumWindow::Close() { UiWindowsManager::Instance(GetWorld()).Hide<PremiumWindow>(); }

void PremiumWindow::OnPremiumPurchase(const PremiumPurchaseEvent& e) {
  // The id comes from the event, so it names the entry actually taken, main or additional; the
  // source is the one this window was opened with.
  if (InGameEventManager* events = hud::Events(GetWorld()))
    events->PushEvent(PremiumBoughtFromWindow{e.PremiumResource.Id, _parameters.Source});
  Close();
}

void PremiumWindow::SetParameters(const PremiumWindowData& data) {
  engine::World& world = GetWorld();
  // The cast gives null both for a missing entry and for one of another type, so the check below
  // treats the two alike.
  const auto* main = dynamic_cast<const PremiumShopResource*>(data.MainPremiumItem);
  const IDefinitions* defs = hud::Definitions(world);
  Commands* cmd = hud::Facade(world);
  const auto offerable = [&world](const PremiumShopResource* entry) {
    return entry != nullptr && ShopUiExtensions::IsPremiumOffered(world, *entry);
  };
  // The order of the tests matters: main is known to be non-null before its PremiumId is read. The
  // flag is assigned on each call, so a good entry clears an earlier stop.
  _setUpStopped = main == nullptr || main->PremiumId.empty() || defs == nullptr || cmd == nullptr || !offerable(main);
  if (_setUpStopped) {
    Close();
    return;
  }
  const auto* additional = dynamic_cast<const PremiumShopResource*>(data.AddPremiumItem);
  _parameters = data;
  _premiumItem = FindDefinition<PremiumTypeItem>(*defs, main->PremiumId);
  if (PremiumStatusView* status = _premiumStatus.Get()) {
    status->Setup(std::string(ACTIVE_PREMIUM_KEY), std::string(INACTIVE_PREMIUM_KEY), std::string(TIMER_PREMIUM_KEY));
    status->SetRunning(true);
  }
  if (PremiumTypeElement* element = _mainPremiumElement.Get()) element->Setup(main);
  // offerable answers false for null, so a missing additional entry and one that cannot be taken
  // both reach Setup as null and hide the element.
  if (PremiumTypeElement* element = _addPremiumElement.Get()) element->Setup(offerable(additional) ? additional : nullptr);
  auto picture = [&world](const engine::Ref<engine::Image>& image, const std::string& name) {
    if (engine::Image* i = image.Get()) {
      auto sprite = name.empty() ? nullptr : GameItemExtensions::TryLoadIcon(world, name);
      i->SetEnabled(sprite != nullptr);
      i->SetSprite(std::move(sprite));
    }
  };
  picture(_illustration, _premiumItem == nullptr ? std::string() : _premiumItem->Illustration);
  picture(_illustrationBg, _premiumItem == nullptr ? std::string() : _premiumItem->IllustrationSubstrate);

  // Lines are kept and reused between offers. After an offer with 5 lines, one with 3 fills the
  // first 3 and the other 2 stay hidden.
  for (const auto& element : _benefitElements) {
    if (element) element->GetGameObject().SetActive(false);
  }
  const std::size_t lines = _premiumItem == nullptr ? 0 : _premiumItem->BenefitDescription.size();
  BenefitElement* original = _benefitTemplate.Get();
  engine::RectTransform* root = _benefitsRoot.Get();
  // Only the shortfall is cloned: with 2 lines present and 5 needed, 3 are added. Without a
  // template or root none are, which is why the next loop is also bounded by the number of
  // elements.
  while (original != nullptr && root != nullptr && _benefitElements.size() < lines)
    _benefitElements.emplace_back(&world.Instantiate(*original, &root->GetTransform()));
  for (std::size_t i = 0; i < lines && i < _benefitElements.size(); ++i) {
    BenefitElement* element = _benefitElements[i].Get();
    if (element == nullptr) continue;
    const auto& icons = _premiumItem->BenefitIcons;
    // The icon list may be shorter than the texts; a line past its end gets a null icon and shows
    // text only.
    auto icon = i < icons.size() ? GameItemExtensions::TryLoadIcon(world, icons[i]) : nullptr;
    element->GetGameObject().SetActive(true);
    element->Setup(_premiumItem->BenefitDescription[i], std::move(icon));
  }
  if (InGameEventManager* events = hud::Events(world)) {
    // Opening from the shop reports two events, the viewed shop item and the window; other sources
    // report just the window.
    if (data.Source == "shop") events->PushEvent(ViewShopItemEvent{main->Id, false});
    events->PushEvent(ViewPremiumWindowEvent{main->Id, data.Source});
  }
}

}  // namespace cairn::ui
