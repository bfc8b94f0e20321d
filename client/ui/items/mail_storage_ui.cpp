/*
 * Draws the mail inbox and carries out what the player does in it. MailStorageUI rebuilds its rows
 * from the storage's list whenever the mail-updated event arrives, then selects a mail, which
 * marks it seen and fills the description. A row keeps a list index instead of a mail, looks the
 * mail up when it needs it, and refreshes its button, durability and timer from Update. An index
 * can point at another mail once the list changes, so rows are meant to last only until the next
 * Draw. The badge follows the same storage through events.
 */
#include "client/ui/items/mail_storage_ui.h"

#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/items/item_special_properties_group.h"
#include "client/ui/items/mail_storage_view.h"
#include "client/ui/items/storage_view_common.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/lootbox_open_window.h"
#include "client/ui/shop/lootbox_window.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/ui_windows_manager.h"
#include "core/defs/definitions.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commerce/shop_defs.h"
#include "logic/items/item_interfaces.h"
#include "logic/items/loot_box_module.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {
namespace {

// Gives null when the definitions are not there, so callers have to handle an item without a
// definition.
const GameItemDef* ItemByHash(engine::World& world, int32_t hash) {
  const IDefinitions* defs = hud::Definitions(world);
  const GameItemDef* item = nullptr;
  if (defs != nullptr) defs->TryGetValue(hash, item);
  return item;
}

// Points into the storage's own list, or is null without the command facade. Read it again after a
// command that may change the mail instead of keeping the pointer.
const List<MailObject>* Mails(engine::World& world) {
  Commands* cmd = hud::Facade(world);
  return cmd == nullptr ? nullptr : &MemberOf<MailStorageModuleCmd>(*cmd)->GetAllItems();
}

}  // namespace

MailTimeLeft MailTimeLeft::Of(int64_t seconds) {
  // Each division drops the remainder and the modulo removes what the larger unit already counts:
  // 93784 s gives 1 day, 26 % 24 = 2 hours and 1563 % 60 + 1 = 4 minutes.
  return {seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60 + 1};
}

// ---- a row ----

const MailObject* MailItemElement::Mail() const {
  const List<MailObject>* mails = Mails(GetWorld());
  // Covers a row not set up yet, whose index is -1, and a list that has become shorter than the
  // row's index.
  if (mails == nullptr || _elementIndex < 0 || static_cast<std::size_t>(_elementIndex) >= mails->size()) return nullptr;
  return &(*mails)[static_cast<std::size_t>(_elementIndex)];
}

void MailItemElement::Setup(int elementIndex) {
  engine::World& world = GetWorld();
  _elementIndex = elementIndex;
  const MailObject* mail = Mail();
  const IDefinitions* defs = hud::Definitions(world);
  // Only the first entry of a mail supplies the row's icon, name, count and kind, even when the
  // mail holds several.
  _gameItem = mail == nullptr || mail->Items.empty() ? nullptr : ItemByHash(world, mail->Items.front().Key.Value);
  if (_gameItem != nullptr && defs != nullptr) {
    GameItemExtensions::SetupRarity(*defs, *_gameItem, _rarityIcon.Get());
    if (_icon) _icon->SetSprite(GameItemExtensions::LoadIcon(world, _gameItem));
  }
  const int32_t count = mail == nullptr || mail->Items.empty() ? 0 : mail->Items.front().Value;
  if (_count) {
    _count->SetText(std::to_string(count));
    // The number is shown from 2 upward; a single item appears without a count.
    _count->SetEnabled(count > 1);
  }
  _kind = Kind::Plain;
  // A loot box counts as one only when it is the mail's sole entry; with a second entry beside it
  // the mail stays Plain and is claimed as a whole. A null _gameItem fails both casts and is Plain
  // too.
  if (mail != nullptr && mail->Items.size() == 1 && dynamic_cast<const LootBoxDef*>(_gameItem) != nullptr) {
    _kind = Kind::LootBox;
  } else if (dynamic_cast<const ShopResource*>(_gameItem) != nullptr) {
    _kind = Kind::ShopEntry;
  }
  if (ItemSpecialPropertiesGroup* group = _specialProperties.Get(); group != nullptr && mail != nullptr) group->SetupProperties(mail);
  GameLocalization& texts = GameLocalization::Of(world);
  if (_buttonText) {
    _buttonText->SetText(texts.TryLocalize(_kind == Kind::LootBox ? "open_button_key" : _kind == Kind::ShopEntry ? "open_button" : "take_button_key"));
  }
  if (engine::Button* button = _button.Get()) {
    // Setup may run again on the same row, and a listener left from before would make one tap
    // claim twice.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] { Claim(); });
  }
  if (_itemName) _itemName->SetText(_gameItem == nullptr ? std::string() : texts.Localize(_gameItem->GetNameKey()));
  // Comes last because the button's colour depends on _kind and the durability bar on _gameItem,
  // both set above.
  UpdateData();
}

void MailItemElement::Claim() {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  // The mail is looked up again at the tap, since the list may have shrunk after the row was
  // drawn.
  if (cmd == nullptr || Mail() == nullptr) return;
  switch (_kind) {
    case Kind::LootBox:
      // The cast cannot give null here: Setup chooses LootBox only after the same cast of
      // _gameItem succeeded. The same holds for ShopEntry below, so _kind and _gameItem must
      // change together.
      LootboxOpenWindow::OpenFromMailStorage(world, *dynamic_cast<const LootBoxDef*>(_gameItem), _elementIndex);
      return;
    case Kind::Plain:
      MemberOf<MailStorageModuleCmd>(*cmd).TakeMailItem(_elementIndex);
      return;
    case Kind::ShopEntry: {
      const auto& entry = *dynamic_cast<const ShopResource*>(_gameItem);
      // Only a shop entry that is a loot box and is also flagged to be kept in the mail opens the
      // loot box window; other entries are processed straight from the mail by the command.
      if (entry.IsLootbox && entry.StoreInsideMailStorageToLaterOpen) {
        LootboxWindow::ShowFor(world, entry, false);
      } else {
        MemberOf<ShopModuleCmd>(*cmd).ProcessShopResourceFromMail(_elementIndex);
      }
      return;
    }
  }
}

void MailItemElement::UpdateData() {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  const MailObject* mail = Mail();
  if (mail == nullptr || cmd == nullptr) {
    // Without a mail there is nothing to claim, so the button is blocked and the rest of the row
    // keeps its last look.
    if (_button) _button->SetInteractable(false);
    return;
  }
  const auto& module = MemberOf<MailStorageModuleCmd>(*cmd);
  const bool canTake = module->CanTakeMailItem(_elementIndex);
  if (_button) _button->SetInteractable(canTake);
  if (_buttonImage) _buttonImage->SetColor(_kind == Kind::Plain ? _standardButtonColor : _orangeButtonColor);
  const auto* durable = dynamic_cast<const IDurabityble*>(_gameItem);
  // The bar is for items that can wear out: a definition with the interface but a durability of 0
  // shows none.
  const bool hasDurability = durable != nullptr && durable->GetDurability() > 0;
  if (_durabilitiGo) _durabilitiGo->SetActive(hasDurability);
  if (hasDurability && _durabilityImage) {
    // The mail stores the worn share, so the fill is its complement: a reduction of 0.25 fills the
    // bar to 0.75, and the gradient is read at that same 0.75.
    const float fill = 1.0f - mail->NormalizedDurabilityReduce;
    _durabilityImage->SetFillAmount(fill);
    _durabilityImage->SetColor(_gradient.Evaluate(fill));
  }
  if (CounterUnit* poi = _poi.Get()) poi->SetActive(mail->NeedSeeChanges);
  if (_notEnoughNotif) _notEnoughNotif->SetActive(!canTake);
  if (engine::Text* time = _remainingTime.Get()) {
    // A lifetime of -1 means no limit, and mails from the shop show no timer whatever their
    // lifetime says.
    const bool limited = !mail->IsFromShop && mail->LifeTime.Value != -1;
    time->GetGameObject().SetActive(limited);
    if (limited) {
      const MailTimeLeft left = MailTimeLeft::Of(module->GetTimeLeft(*mail).Value);
      GameLocalization& texts = GameLocalization::Of(world);
      time->SetText(texts.Localize("Left_key") + ": " +
                    texts.LocalizeFormat("day_hour_min_timer_format_key", {FormatArg(static_cast<long long>(left.Days)),
                                                                           FormatArg(static_cast<long long>(left.Hours)),
                                                                           FormatArg(static_cast<long long>(left.Minutes))}));
    }
  }
}

void MailItemElement::SetSelected(bool selected) {
  if (_highLightObject) _highLightObject->SetActive(selected);
}

void MailItemElement::OnPointerClick(engine::PointerEventData& /*data*/) {
  // Passes the index in the mail list, not the row's position on screen, which is what
  // MailStorageUI::SetSelected expects.
  if (OnClick) OnClick(_elementIndex);
}

// ---- the description ----

void MailItemDescription::Setup(const GameItemDef& def, const MailObject& mailObject) {
  engine::World& world = GetWorld();
  const IDefinitions* defs = hud::Definitions(world);
  if (_image) _image->SetSprite(GameItemExtensions::LoadIcon(world, &def));
  if (_fullDesc) {
    _fullDesc->SetText(GameLocalization::Of(world).TryLocalize(def.GetDescriptionKey()));
    _fullDesc->GetTransform().SetAsFirstSibling();
  }
  if (GameItemDescriptionPanel* panel = _descriptionPanel.Get()) panel->Show(def);
  // Rarity and properties are read from the definitions; without them only the icon and the texts
  // above are refreshed.
  if (defs == nullptr) return;
  GameItemExtensions::SetupRarity(*defs, def, _rarityType.Get());
  const auto properties = GameItemExtensions::GetSpecialProperties(world, *defs, mailObject.Properties);
  HintListBlockElement* prototype = _propertyTemplate.Get();
  engine::RectTransform* root = _descriptionRoot.Get();
  if (prototype != nullptr && root != nullptr) {
    // Lines are created on demand and reused by later mails, so the pool grows to the largest
    // property count met: after mails with 2, 4 and 1 properties it holds 4 lines.
    while (_propertiesElements.size() < properties.size()) {
      _propertiesElements.emplace_back(world.Instantiate(*prototype, &root->GetTransform()));
    }
  }
  // Pooled lines still carry the previous mail's text, so all are hidden before the needed ones
  // are filled and shown.
  for (auto& line : _propertiesElements) {
    if (line) line->GetGameObject().SetActive(false);
  }
  if (_propertiesVignette) _propertiesVignette->SetActive(!properties.empty());
  // The second bound matters when the prototype or the root is not set: the pool has not grown
  // then and may be shorter than the property list.
  for (std::size_t i = 0; i < properties.size() && i < _propertiesElements.size(); ++i) {
    HintListBlockElement& line = *_propertiesElements[i];
    if (line._description) line._description->SetText(properties[i].first);
    if (line._icon) line._icon->SetSprite(properties[i].second);
    line.GetGameObject().SetActive(true);
  }
}

// ---- the window ----

void MailStorageUI::Awake() {
  if (engine::Button* close = _closeButton.Get()) {
    close->OnClick().RemoveAllListeners();
    close->OnClick().AddListener([this] { Hide(); });
  }
  if (engine::Button* list = _listViewButton.Get()) {
    list->OnClick().RemoveAllListeners();
    list->OnClick().AddListener([this] { UiWindowsManager::Instance(GetWorld()).GetOrCreate<MailStorageView>().Show(); });
  }
}

void MailStorageUI::Hide() { UiWindowsManager::Instance(GetWorld()).Hide<MailStorageUI>(); }

void MailStorageUI::OnEnable() {
  // Draws at once because updates are not followed while the window is disabled, so the rows may
  // be out of date.
  Draw();
  hud::Follow<&MailStorageUI::OnMailUpdated>(*this, true);
  if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1);
}

void MailStorageUI::OnDisable() { hud::Follow<&MailStorageUI::OnMailUpdated>(*this, false); }

void MailStorageUI::OnMailUpdated(const MailStorageUpdatedEvent& /*e*/) { Draw(); }

void MailStorageUI::Update() {
  Commands* cmd = hud::Facade(GetWorld());
  // NeedCheck is asked on each update, and the check command runs only when it says so.
  if (cmd != nullptr && MemberOf<MailStorageModuleCmd>(*cmd)->NeedCheck()) MemberOf<MailStorageModuleCmd>(*cmd).CheckAllItems();
}

void MailStorageUI::Draw() {
  engine::World& world = GetWorld();
  for (auto& row : _currElements) {
    // Old rows go before new ones are made, so the content root never holds both sets.
    if (MailItemElement* element = row.Get()) world.DestroyImmediate(element->GetGameObject());
  }
  _currElements.clear();
  const List<MailObject>* mails = Mails(world);
  const int count = mails == nullptr ? 0 : static_cast<int>(mails->size());
  MailItemElement* prototype = _mailItemElementPrototype.Get();
  engine::RectTransform* root = _contentRoot.Get();
  if (prototype != nullptr && root != nullptr) {
    // Runs from the last mail to the first, so row r shows mail count - 1 - r: with 3 mails, row 0
    // shows index 2 and row 2 shows index 0. SetSelected relies on this mapping.
    for (int index = count - 1; index >= 0; --index) {
      MailItemElement& row = world.Instantiate(*prototype, &root->GetTransform());
      row.GetGameObject().SetActive(true);
      _currElements.emplace_back(row);
      row.Setup(index);
      row.OnClick = [this](int selected) { SetSelected(selected); };
    }
  }
  if (_emptyBg) _emptyBg->SetActive(_currElements.empty());
  // Several redraws within two frames would each leave a selection waiting; stopping the earlier
  // one lets only the last take effect.
  _defaultSelection.Stop();
  _defaultSelection = StartRoutine([this](async::CancellationToken stop) { return SelectDefault(std::move(stop)); });
}

async::Task<void> MailStorageUI::SelectDefault(async::CancellationToken stop) {
  co_await WaitFrames(2, stop);
  // The list is read after the wait, not before, because mails may have changed during those
  // frames. With no rows, -1 goes to SetSelected, which hides the description.
  const List<MailObject>* mails = Mails(GetWorld());
  const int count = mails == nullptr ? 0 : static_cast<int>(mails->size());
  SetSelected(_currElements.empty() ? -1 : count - 1);
}

void MailStorageUI::SetSelected(int index) {
  engine::World& world = GetWorld();
  world.Log().Log("Stash set selected " + std::to_string(index));
  // The highlight is cleared on every row first, so at most one row is lit whichever was selected
  // before.
  for (auto& row : _currElements) {
    if (row) row->SetSelected(false);
  }
  const List<MailObject>* mails = Mails(world);
  const int count = mails == nullptr ? 0 : static_cast<int>(mails->size());
  if (index < 0 || index >= count) {
    if (_descrObj) _descrObj->SetActive(false);
    _currSelected = count - 1 - index;
    return;
  }
  Commands* cmd = hud::Facade(world);
  // Has to come before the highlight below: a redraw caused by it replaces the row objects, and a
  // highlight set earlier would be lost with them.
  if (cmd != nullptr) MemberOf<MailStorageModuleCmd>(*cmd).SetAsSeen(index);
  // The command's events may have redrawn the rows; the list is read again.
  mails = Mails(world);
  // Turns the mail index back into a row position, the reverse of Draw's order: with 5 mails,
  // index 4 is row 0 and index 1 is row 3.
  const std::size_t row = static_cast<std::size_t>(count - 1 - index);
  if (row < _currElements.size() && _currElements[row]) _currElements[row]->SetSelected(true);
  if (_descrObj) _descrObj->SetActive(true);
  const MailObject& mail = (*mails)[static_cast<std::size_t>(index)];
  const GameItemDef* item = mail.Items.empty() ? nullptr : ItemByHash(world, mail.Items.front().Key.Value);
  if (MailItemDescription* description = _mailItemDescription.Get(); description != nullptr && item != nullptr) description->Setup(*item, mail);
  // Selected() therefore reports a position in Rows(), not an index into the mail list.
  _currSelected = count - 1 - index;
}

// ---- the badge ----

void MailStorageBtnNotif::OnEnable() {
  hud::Follow<&MailStorageBtnNotif::OnSeen>(*this, true);
  hud::Follow<&MailStorageBtnNotif::OnUpdated>(*this, true);
  // Changes made while the badge was disabled raised no refresh here, so the state is read once on
  // enabling.
  Refresh();
}

void MailStorageBtnNotif::OnDisable() {
  hud::Follow<&MailStorageBtnNotif::OnSeen>(*this, false);
  hud::Follow<&MailStorageBtnNotif::OnUpdated>(*this, false);
}

void MailStorageBtnNotif::Refresh() {
  CounterUnit* counter = _counterUnit.Get();
  Commands* cmd = hud::Facade(GetWorld());
  if (counter == nullptr || cmd == nullptr) return;
  counter->SetText("!");
  // The storage is asked for its present state each time, so both events can share this method and
  // their contents are not needed.
  counter->SetActive(MemberOf<MailStorageModuleCmd>(*cmd)->HasNotSeenChanges());
}

void MailStorageBtnNotif::OnSeen(const MailStorageChangesSeenEvent& /*e*/) { Refresh(); }
void MailStorageBtnNotif::OnUpdated(const MailStorageUpdatedEvent& /*e*/) { Refresh(); }

}  // namespace cairn::ui
