/*
 * Shows one special offer in a pop-up, and holds the counter and the slot that present running
 * offers elsewhere. SetParameters takes the offer and Show fills the window from it; a purchase
 * that concerns the entry comes back through OnPurchase, which redraws or closes. Closing leads to
 * OnDisable, where a disposable offer is stopped for good, which is why the close button asks
 * first. The three types share no state and read the offers from the logic through the command
 * facade.
 */
#include "client/ui/shop/special_offer_pop_up.h"

#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/definition_texts.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/shop/shop_element_base.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/yes_no_dialog.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/commerce/shop_module.h"
#include "logic/commerce/special_offer_module.h"

namespace cairn::ui {

void SpecialOfferPopUp::SetParameters(const SpecialOfferConfigWindowParam& parameters) {
  _specialOfferConfig = parameters.config;
  Show();
  if (_specialOfferConfig == nullptr) return;
  // Pushed here and not in Show, because OnPurchase calls Show again to redraw:
  // SpecialOfferController adds one to its open count per event, and a redraw must not count as
  // another opening.
  if (InGameEventManager* events = hud::Events(GetWorld())) events->PushEvent(SpecialOfferShownEvent{_specialOfferConfig->Id, {}});
}

void SpecialOfferPopUp::Show() {
  engine::World& world = GetWorld();
  const IDefinitions* defs = hud::Definitions(world);
  Commands* cmd = hud::Facade(world);
  if (_specialOfferConfig == nullptr || defs == nullptr || cmd == nullptr) return;
  const SpecialOfferConfig& config = *_specialOfferConfig;
  _resource = FindDefinition<ShopResource>(*defs, config.ShopResourceId);
  if (ShopElementBase* element = _shopElementBase.Get(); element != nullptr && _resource != nullptr) {
    element->Setup(*_resource);
    element->Draw();
    if (engine::Button* open = element->ClickButton()) {
      // Show can run several times for one window. Clearing first keeps a tap from opening the
      // details once per redraw, and leaves the detail window as the button's one action.
      open->OnClick().RemoveAllListeners();
      const ShopResource* entry = _resource;
      const SpecialOfferConfig* offer = _specialOfferConfig;
      open->OnClick().AddListener([this, entry, offer] { ShopUiExtensions::ShowDetails(GetWorld(), *entry, true, offer); });
    }
  }
  if (engine::Button* close = _closeBtn.Get()) {
    close->OnClick().RemoveAllListeners();
    close->OnClick().AddListener([this] { TryDisableWindow(); });
  }
  // Marks the offer as seen on its first showing only; a redraw or a later opening skips the
  // command.
  if (!MemberOf<SpecialOfferModuleCmd>(*cmd)->IsOfferShowed(config.Id)) MemberOf<SpecialOfferModuleCmd>(*cmd).FirstShowOffer(config.Id);
  ShowWindow();
}

bool SpecialOfferPopUp::IsAvailable(const ShopResource& resource) { return ShopUiExtensions::IsAvailable(GetWorld(), resource); }

void SpecialOfferPopUp::TryDisableWindow() {
  // An offer that is not disposable survives the closing, so no question is needed. For a
  // disposable one, "yes" closes the window and "no" has an empty callback that leaves it open.
  if (_specialOfferConfig == nullptr || !_specialOfferConfig->IsDisposable) {
    DisableWindow();
    return;
  }
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  YesNoDialog::Show(GetWorld(), texts.TryLocalize(kTitleKey), texts.TryLocalize(kDescriptionKey), texts.TryLocalize(kYesKey),
                    [this] { DisableWindow(); }, texts.TryLocalize(kNoKey), {});
}

void SpecialOfferPopUp::OnEnable() {
  PopUp::OnEnable();
  hud::Follow<&SpecialOfferPopUp::OnPurchase>(*this, true);
}

void SpecialOfferPopUp::OnDisable() {
  // Unsubscribed before the rest, so a purchase event can't redraw a window that is going away.
  // The stop below runs however the window came to be disabled, not just after the question.
  hud::Follow<&SpecialOfferPopUp::OnPurchase>(*this, false);
  PopUp::OnDisable();
  if (_specialOfferConfig == nullptr || !_specialOfferConfig->IsDisposable) return;
  Commands* cmd = hud::Facade(GetWorld());
  // Ended already (bought up or timed out): nothing left to stop.
  if (cmd != nullptr && MemberOf<SpecialOfferModuleCmd>(*cmd)->IsOfferActive(_specialOfferConfig->Id))
    MemberOf<SpecialOfferModuleCmd>(*cmd).StopOffer(_specialOfferConfig->Id);
}

void SpecialOfferPopUp::OnPurchase(const PurchaseElementEvent& e) {
  if (_resource == nullptr) return;
  const std::string& id = _resource->Id;
  // A purchase concerns this window in three cases: it is the entry itself, one of the entry's
  // multiplier variants, or its items contain the entry's id.
  bool concerns = e.Resource.Id == id || _resource->MultiplierShopResources.ContainsKey(e.Resource.Id);
  for (const auto& item : e.Items) concerns = concerns || item.Key == id;
  if (!concerns) return;
  if (IsAvailable(*_resource)) {
    Show();
  } else {
    // Closes without the question of TryDisableWindow, as there is nothing left to buy.
    DisableWindow();
  }
}

// ---- the counter and the slot ----

void SpecialOfferCounter::OnEnable() {
  hud::Follow<&SpecialOfferCounter::OnStart>(*this, true);
  hud::Follow<&SpecialOfferCounter::OnStop>(*this, true);
  // Starts and stops are not heard while disabled, so the count is read afresh here.
  Draw();
}

void SpecialOfferCounter::OnDisable() {
  hud::Follow<&SpecialOfferCounter::OnStart>(*this, false);
  hud::Follow<&SpecialOfferCounter::OnStop>(*this, false);
}

void SpecialOfferCounter::Draw() {
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd == nullptr || !_counterUnit) return;
  _counterUnit->Setup(MemberOf<SpecialOfferModuleCmd>(*cmd)->GetActiveOffersCount());
}

void SpecialOfferSlot::Show(const SpecialOfferConfig& config) {
  // Keeps the address, not a copy: the config must outlive the slot's use of it.
  _config = &config;
  const IDefinitions* defs = hud::Definitions(GetWorld());
  _resource = defs == nullptr ? nullptr : FindDefinition<ShopResource>(*defs, config.ShopResourceId);
  Draw();
}

void SpecialOfferSlot::Draw() {
  if (_config == nullptr) return;
  if (_nameText) _nameText->SetText(GameLocalization::Of(GetWorld()).Localize(_config->GetNameKey()));
  RedrawTimer();
  DrawItems();
}

// True while time is left. The text is also written at zero, so the last redraw shows the run-out
// time; false comes back too when there is no offer or no facade.
bool SpecialOfferSlot::RedrawTimer() {
  Commands* cmd = hud::Facade(GetWorld());
  if (_config == nullptr || cmd == nullptr) return false;
  const int64_t t = MemberOf<SpecialOfferModuleCmd>(*cmd)->GetShowTimeLeft(_config->Id);
  if (_lifeTimeText) _lifeTimeText->SetText(SpecialOffersExtensions::GetTimeToView(t));
  return t > 0;
}

void SpecialOfferSlot::DrawItems() {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  const IDefinitions* defs = hud::Definitions(world);
  if (_resource == nullptr || _resource->DropId.empty() || cmd == nullptr || defs == nullptr) return;
  // Only the entry's first drop id is shown.
  const auto& drops = MemberOf<DropModuleCmd>(*cmd)->GetAllPossibleDrop(_resource->DropId.front());
  RewardElement* prototype = _elementTemplate.Get();
  engine::Transform* container = _elementsContainer.Get();
  // Cells are added up to the number of drops and reused afterwards. After an offer with 5 drops,
  // one with 3 creates none, fills cells 0 to 2 and hides 3 and 4 below.
  while (prototype != nullptr && container != nullptr && _elements.size() < drops.size()) {
    RewardElement& cell = world.Instantiate(*prototype, container);
    cell.GetGameObject().GetOrAddComponent<HintTouchHandler>();
    _elements.emplace_back(cell);
  }
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    RewardElement* cell = _elements[i].Get();
    if (cell == nullptr) continue;
    const bool shown = i < drops.size();
    cell->GetGameObject().SetActive(shown);
    if (!shown) continue;
    const GameItemDef* item = FindDefinition<GameItemDef>(*defs, drops[i].Id);
    cell->SetReward(GameItemExtensions::LoadIcon(world, item), "x " + std::to_string(drops[i].Count), 1.0f, false);
    if (cell->_rarityImage) cell->_rarityImage->GetGameObject().SetActive(false);
    cell->GetGameObject().GetOrAddComponent<HintTouchHandler>().Setup(item, true);
  }
}

}  // namespace cairn::ui
