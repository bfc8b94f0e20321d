/*
 * Fills a list of slots from the mail storage's module and turns a tap on a slot into the right
 * claim. MailStorageView::Draw makes enough slots and hands each mail to MailObjectSlot::Show,
 * which keeps a copy, so the slot can redraw without the list. Each frame the view redraws the
 * timers of the active slots and asks the logic for a check once one has run out; a
 * MailStorageUpdatedEvent leads back to Draw. Questions to a command member go through an arrow,
 * actions through a dot.
 */
#include "client/ui/items/mail_storage_view.h"

#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/lootbox_open_window.h"
#include "client/ui/shop/lootbox_window.h"
#include "client/ui/shop/shop_ui_toggles.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/yes_no_dialog.h"
#include "core/defs/definitions.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commerce/shop_defs.h"
#include "logic/items/loot_box_module.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {

// ---- a slot ----

void MailObjectSlot::Show(const MailObject& mail) {
  _mailObject = mail;
  _hasMail = true;
  if (engine::Button* button = _getBtn.Get()) {
    // The view calls Show again on the same slot at every redraw. Without the removal the
    // listeners would pile up, and one tap would claim as many times as the slot had been shown.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] { Claim(); });
  }
  Draw();
}

void MailObjectSlot::Draw() {
  engine::World& world = GetWorld();
  const IDefinitions* defs = hud::Definitions(world);
  GameLocalization& texts = GameLocalization::Of(world);
  if (_nameText && defs != nullptr) {
    // Entries count here, not amounts: one entry of 50 pieces is titled by its item, two entries
    // by the set's title. An empty mail gets the set's title too, so front() is not reached for
    // it.
    _nameText->SetText(_mailObject.Items.size() < 2 && !_mailObject.Items.empty()
                           ? texts.Localize(GameItemExtensions::GetGameItemNameByHash(*defs, _mailObject.Items.front().Key.Value))
                           : texts.Localize("set_of_items_title_key"));
  }
  const bool limited = _mailObject.LifeTime.Value != -1;
  if (_lifeTimeIcon) _lifeTimeIcon->SetEnabled(limited);
  if (_lifeTimeText) _lifeTimeText->SetEnabled(limited);
  RedrawTimer();
  DrawDrop();
}

// Also true when there is nothing to count down: no mail yet, an unlimited one (-1) or no facade.
// Update takes false as a reason to run a check, so these cases must not give it.
bool MailObjectSlot::RedrawTimer() {
  Commands* cmd = hud::Facade(GetWorld());
  if (!_hasMail || _mailObject.LifeTime.Value == -1 || cmd == nullptr) return true;
  const int64_t s = MemberOf<MailStorageModuleCmd>(*cmd)->GetTimeLeft(_mailObject).Value;
  if (_lifeTimeText) {
    // Whole days, then the hours and minutes left over: 93784 seconds give 1, 2 and 3. Seconds are
    // dropped, so the last minute reads 0, 0, 0.
    _lifeTimeText->SetText(GameLocalization::Of(GetWorld())
                               .LocalizeFormat("day_hour_min_timer_format_key", {FormatArg(static_cast<long long>(s / 86400)),
                                                                                 FormatArg(static_cast<long long>(s / 3600 % 24)),
                                                                                 FormatArg(static_cast<long long>(s / 60 % 60))}));
  }
  // Run out when the logic would take it away: a shop's mail keeps its entry at 0 (asking for a
  // check of it would run a command every frame for nothing).
  return !MemberOf<MailStorageModuleCmd>(*cmd)->IsExpired(_mailObject);
}

void MailObjectSlot::DrawDrop() {
  engine::World& world = GetWorld();
  const IDefinitions* defs = hud::Definitions(world);
  const std::size_t items = _mailObject.Items.size();
  const std::size_t cells = _rewardElements.size();
  for (std::size_t i = 0; i < cells; ++i) {
    RewardElement* cell = _rewardElements[i].Get();
    if (cell == nullptr) continue;
    cell->GetGameObject().SetActive(i < items);
    HintTouchHandler& hint = cell->GetGameObject().GetOrAddComponent<HintTouchHandler>();
    if (i >= items) continue;
    // Only a mail with more items than cells gives up its last cell to the counter. With 4 cells
    // and 6 items, cells 0 to 2 show items and the last stands for 6 - 4 + 1 = 3; with exactly 4
    // items it shows the fourth.
    if (i == cells - 1 && items > cells) {
      cell->SetMoreReward(static_cast<int>(items - cells + 1));
      hint.Setup(nullptr, false);
      continue;
    }
    const GameItemDef* item = nullptr;
    if (defs != nullptr) defs->TryGetValue(_mailObject.Items[i].Key.Value, item);
    if (item == nullptr) continue;
    cell->SetReward(*item, "x " + std::to_string(_mailObject.Items[i].Value), 1.0f, false);
    hint.Setup(item, true);
  }
}

// Asks for the position at each call and stores none, since the list may change between the
// drawing and the tap. -1 means no facade or no mail.
int MailObjectSlot::GetMailItemIndex() const {
  Commands* cmd = hud::Facade(GetWorld());
  return cmd == nullptr || !_hasMail ? -1 : MemberOf<MailStorageModuleCmd>(*cmd)->GetMailItemIndex(_mailObject);
}

void MailObjectSlot::Claim() {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  const IDefinitions* defs = hud::Definitions(world);
  if (cmd == nullptr || defs == nullptr || !_hasMail || _mailObject.Items.empty()) return;
  const int index = GetMailItemIndex();
  auto& mail = MemberOf<MailStorageModuleCmd>(*cmd);
  // The index test has to come first: it keeps -1 from reaching CanTakeMailItem.
  if (index < 0 || !mail->CanTakeMailItem(index)) {
    GameLocalization& texts = GameLocalization::Of(world);
    YesNoDialog::Show(world, texts.Localize("error_key"), texts.Localize("inventory_is_full"), texts.Localize("ok_key"));
    return;
  }
  const GameItemDef* first = nullptr;
  defs->TryGetValue(_mailObject.Items.front().Key.Value, first);
  // A null pointer casts to null, so when first stays null both tests fail and the plain take
  // runs. A box opens directly only as the mail's single entry.
  if (const auto* box = dynamic_cast<const LootBoxDef*>(first); box != nullptr && _mailObject.Items.size() == 1) {
    LootboxOpenWindow::OpenFromMailStorage(world, *box, index);
  } else if (const auto* entry = dynamic_cast<const ShopResource*>(first)) {
    if (entry->IsLootbox && entry->StoreInsideMailStorageToLaterOpen) {
      LootboxWindow::ShowFor(world, *entry, false);
    } else {
      MemberOf<ShopModuleCmd>(*cmd).ProcessShopResourceFromMail(index);
    }
  } else {
    mail.TakeMailItem(index);
  }
}

// ---- the window ----

void MailStorageView::Awake() {
  if (engine::Button* close = _closeBtn.Get()) {
    close->OnClick().RemoveAllListeners();
    close->OnClick().AddListener([this] { Close(); });
  }
}

void MailStorageView::Close() { UiWindowsManager::Instance(GetWorld()).Hide<MailStorageView>(); }

void MailStorageView::OnEnable() { hud::Follow<&MailStorageView::OnMailUpdated>(*this, true); }
void MailStorageView::OnDisable() { hud::Follow<&MailStorageView::OnMailUpdated>(*this, false); }

void MailStorageView::Show() {
  engine::World& world = GetWorld();
  UiWindowsManager::Instance(world).Show<MailStorageView>();
  if (ShopUIToggles* toggles = _toggles.Get()) {
    // The bar drives this list: another tab leaves it for the shop, and the mail tab is this list.
    toggles->MailTab = [this](bool on) {
      if (!on) Close();
    };
    toggles->Setup(Shop::ShopType::MailStorage);
  }
  if (Commands* cmd = hud::Facade(world)) {
    // The check goes ahead of Draw so that the list is read after it.
    MemberOf<MailStorageModuleCmd>(*cmd).CheckAllItems();
    MemberOf<MailStorageModuleCmd>(*cmd).SetIsSeen();
  }
  Draw();
  if (engine::ScrollRect* scroll = _elementsScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1);
  if (InGameEventManager* events = hud::Events(world)) events->PushEvent(OpenShopEvent{Shop::ShopType::MailStorage});
}

void MailStorageView::OnMailUpdated(const MailStorageUpdatedEvent& /*e*/) {
  Draw();
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd != nullptr && MemberOf<MailStorageModuleCmd>(*cmd)->HasNotSeenChanges()) MemberOf<MailStorageModuleCmd>(*cmd).SetIsSeen();
}

void MailStorageView::Update() {
  bool runOut = false;
  for (auto& slot : _elements) {
    // No early exit: RedrawTimer also writes the time, so each active slot needs its call. However
    // many have run out, one check per frame covers them.
    if (slot && slot->GetGameObject().ActiveSelf() && !slot->RedrawTimer()) runOut = true;
  }
  if (!runOut) return;
  if (Commands* cmd = hud::Facade(GetWorld())) MemberOf<MailStorageModuleCmd>(*cmd).CheckAllItems();
}

// Only ever adds: with 3 slots a target of 5 makes 2 more, and a target of 1 changes nothing.
// Without a template or a container it makes none, and Draw goes by the slots that exist.
void MailStorageView::GenerateEmptyElements(int targetCount) {
  MailObjectSlot* prototype = _elementTemplate.Get();
  engine::RectTransform* container = _elementsContainer.Get();
  if (prototype == nullptr || container == nullptr) return;
  while (static_cast<int>(_elements.size()) < targetCount) {
    _elements.emplace_back(GetWorld().Instantiate(*prototype, &container->GetTransform()));
  }
}

void MailStorageView::Draw() {
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd == nullptr) return;
  const List<MailObject>& mails = MemberOf<MailStorageModuleCmd>(*cmd)->GetAllItems();
  GenerateEmptyElements(static_cast<int>(mails.size()));
  _hasActiveElements = false;
  // Runs over the slots, not the mails, to switch off those left from a longer list: with 5 slots
  // and 3 mails, slots 3 and 4 are hidden.
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    MailObjectSlot* slot = _elements[i].Get();
    if (slot == nullptr) continue;
    const bool shown = i < mails.size();
    slot->GetGameObject().SetActive(shown);
    if (!shown) continue;
    _hasActiveElements = true;
    slot->Show(mails[i]);
  }
  if (_bgPattern) _bgPattern->SetActive(!_hasActiveElements);
}

}  // namespace cairn::ui
