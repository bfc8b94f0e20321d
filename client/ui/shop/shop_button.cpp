/*
 * Leads into the shop and from the shop to the mail, and keeps the badges on those buttons up to
 * date. The badges hold no count of their own: each event makes them ask the command modules
 * again, so the order or number of events does not matter. ShopContentObject is separate from
 * this; it keeps a pointer to one entry and shows it when Draw is called.
 */
#include "client/ui/shop/shop_button.h"

#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/shop/shop_ui.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "logic/commerce/shop_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"

namespace cairn::ui {

void ShopButton::Awake() {
  _button = GetComponent<engine::Button>();
  if (engine::Button* button = _button.Get()) {
    // Clears listeners already on the button, so a tap opens the shop through this handler alone.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] {
      Show();
      UISounds::PlayBtnClick();
    });
  }
}

void ShopButton::Show() { UiWindowsManager::Instance(GetWorld()).GetOrCreate<ShopUI>().OpenWithType(Shop::ShopType::Special); }

bool ShopBtnCounterUnit::IsActive() {
  Commands* cmd = hud::Facade(GetWorld());
  // Without the command facade there is nothing to report, and Draw hides the badge.
  if (cmd == nullptr) return false;
  return MemberOf<SpecialOfferModuleCmd>(*cmd)->HasAnyNotSeenOffer() || MemberOf<MailStorageModuleCmd>(*cmd)->HasAnyNotSeenObject();
}

void ShopBtnCounterUnit::Draw() {
  CounterUnit* badge = _counterUnit.Get();
  if (badge == nullptr) return;
  badge->SetText("!");
  badge->SetActive(IsActive());
}

// One list serves both directions, so whatever enabling subscribes, disabling takes off again. A
// new event belongs here, not in OnEnable.
void ShopBtnCounterUnit::Follow(bool subscribe) {
  hud::Follow<&ShopBtnCounterUnit::OnMailSeen>(*this, subscribe);
  hud::Follow<&ShopBtnCounterUnit::OnMailUpdated>(*this, subscribe);
  hud::Follow<&ShopBtnCounterUnit::OnOfferStart>(*this, subscribe);
  hud::Follow<&ShopBtnCounterUnit::OnOfferStop>(*this, subscribe);
  hud::Follow<&ShopBtnCounterUnit::OnOfferSeen>(*this, subscribe);
}

void ShopBtnCounterUnit::OnEnable() {
  Follow(true);
  // Events that came while the badge was disabled were not heard, so it is drawn once from the
  // current state.
  Draw();
}
void ShopBtnCounterUnit::OnDisable() { Follow(false); }

void ShopMailBtn::Awake() {
  if (engine::Button* button = _btn.Get()) {
    button->OnClick().AddListener([this] {
      UiWindowsManager::Instance(GetWorld()).Hide<ShopUI>();
      ShowWindowByKey(GetWorld(), window_keys::kMailStorageUI, "the shop's mail button");
    });
  }
}

void ShopMailBtn::Draw() {
  Commands* cmd = hud::Facade(GetWorld());
  // Unlike the shop badge, this one keeps its last look when there is no facade.
  if (CounterUnit* badge = _poi.Get(); badge != nullptr && cmd != nullptr) {
    badge->SetActive(MemberOf<MailStorageModuleCmd>(*cmd)->HasAnyNotSeenObject());
  }
}

void ShopMailBtn::OnEnable() {
  hud::Follow<&ShopMailBtn::OnMailSeen>(*this, true);
  hud::Follow<&ShopMailBtn::OnMailUpdated>(*this, true);
  Draw();
}
void ShopMailBtn::OnDisable() {
  hud::Follow<&ShopMailBtn::OnMailSeen>(*this, false);
  hud::Follow<&ShopMailBtn::OnMailUpdated>(*this, false);
}

void ShopContentObject::Awake() { _btn = GetComponent<engine::Button>(); }

// Callers get an event to listen to even when the cell has no button; clicks simply do not arrive
// on the substitute. The button is looked up in Awake, so listeners added earlier land on the
// substitute too.
engine::UiEvent<>& ShopContentObject::OnClick() {
  if (engine::Button* button = _btn.Get()) return button->OnClick();
  return noButton_;
}

void ShopContentObject::Draw() {
  // Setup only stores the pointer, so Draw has to be called after it, and the entry must still
  // exist then.
  if (Resource == nullptr) return;
  engine::World& world = GetWorld();
  if (ShopItemRibbon* ribbon = _ribbon.Get()) ribbon->Setup(Resource->SpecialOffer);
  if (engine::Image* image = _image.Get()) image->SetSprite(GameItemExtensions::LoadIcon(world, Resource->ImageName));
  if (engine::Text* name = _nameText.Get()) name->SetText(GameLocalization::Of(world).Localize(Resource->GetNameKey()));
  // Coins come first, then the store's price; for an entry that is neither, the price text stays
  // as it was.
  if (engine::Text* price = _priceText.Get(); price != nullptr && Resource->IsInternal) {
    price->SetText(GameItemExtensions::GetInternalPriceLocalizedWithIcon(world, *Resource));
  } else if (price != nullptr && ShopUiExtensions::IsSoldInStore(*Resource)) {
    price->SetText(ShopUiExtensions::GetStorePrice(world, Resource->InappID));
  }
}

}  // namespace cairn::ui
