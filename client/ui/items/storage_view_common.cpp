/*
 * Builds the item description text and drives the part that storage windows share: which storage
 * is shown, its two bag views, the scroll rule and the action buttons. _currentStorageId picks the
 * content: 0 is the player's own inventory, split into pockets and bag, and another id is a placed
 * box shown in the first view alone. ProcessOnEnable collects the boxes and the cycle that the
 * next and previous buttons walk, and ShowInventory then fills the views from the logic. While the
 * player's inventory is shown, a bag change runs the closure ShowInventory left in
 * _onStorageUpdate.
 */
#include "client/ui/items/storage_view_common.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/definition_texts.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/storage_names.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "logic/building/building_state.h"
#include "logic/building/resource_game_item.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/equipment_events.h"
#include "logic/survival/consumables.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {
namespace {

// A current weapon with this id counts as nothing to compare with, so figures are left uncoloured.
constexpr const char* kDescriptionBareHand = "weapon_hand";

std::string DescriptionNumber(int value) { return std::to_string(value); }
// std::to_string would print 1.5 as 1.500000, so floats go through the composite formatter
// instead.
std::string DescriptionNumber(float value) { return FormatArg(value).Format(""); }

// prefix + " {0} " of the value, coloured against the other value when compared.
template <class V>
void AppendDescriptionPiece(std::string& text, const std::string& prefix, V value, bool compared, V other) {
  // The prefix is coloured together with its number, and the trailing space parts this piece from
  // the next. Without a comparison, the other value is ignored.
  std::string piece = prefix + " " + DescriptionNumber(value) + " ";
  if (compared) piece = UIExtensions::Colorize(piece, GameItemDescriptionPanel::GetColor(value, other));
  text += piece;
}

// The core must exist when this is called, because the pointer is dereferenced untested.
GameCore& StorageCore(engine::World& world) { return *GameCore::Instance(world); }

}  // namespace

// ---------------------------------------------------------------- description panel

GameItemDescriptionPanel::GameItemDescriptionPanel(const GameItemDescriptionPanel& original)
    : engine::Behaviour(original),
      _nameText(original._nameText),
      _descriptionText(original._descriptionText),
      _descriptionWithoutIcons(original._descriptionWithoutIcons) {}

// The description goes to one of two texts and the other is switched off, so a text left from the
// item shown before cannot stay visible. No item is given to compare with, so GetDescription uses
// what the player has equipped.
void GameItemDescriptionPanel::Show(const GameItemDef& item) {
  engine::World& world = GetWorld();
  GetGameObject().SetActive(true);
  if (engine::Text* name = _nameText.Get()) name->SetText(GameLocalization::Of(world).TryLocalize(item.GetNameKey()));
  const std::string text = GetDescription(world, item, nullptr);
  engine::RichText* rich = _descriptionText.Get();
  engine::Text* plain = _descriptionWithoutIcons.Get();
  if (rich != nullptr) rich->SetEnabled(false);
  if (plain != nullptr) plain->SetEnabled(false);
  // Sprite tags need the rich text to become icons. A text without them, such as the short line
  // for resources, goes to the plain one.
  if (text.find("<sprite=") != std::string::npos) {
    if (rich != nullptr) {
      rich->SetEnabled(true);
      rich->SetText(text);
    }
  } else if (plain != nullptr) {
    plain->SetEnabled(true);
    plain->SetText(text);
  }
}

void GameItemDescriptionPanel::Hide() { GetGameObject().SetActive(false); }

// The first value is the described item's: 12 against an equipped 10 gives StatMoreColor, and 8
// against 10 gives StatLessColor.
engine::Color GameItemDescriptionPanel::GetColor(int value, int otherValue) {
  if (value == otherValue) return StatEqualColor;
  return value > otherValue ? StatMoreColor : StatLessColor;
}

engine::Color GameItemDescriptionPanel::GetColor(float value, float otherValue) {
  // No positive float is smaller than denorm_min, so only a difference of zero counts as equal;
  // 1.5 against 1.6 already takes StatLessColor.
  if (std::fabs(value - otherValue) < std::numeric_limits<float>::denorm_min()) return StatEqualColor;
  return value > otherValue ? StatMoreColor : StatLessColor;
}

std::string GameItemDescriptionPanel::GetTmpSprite(std::string_view iconName) {
  return GameItemExtensions::GetRichTextSprite(iconName);
}

// Tests the item's class in turn, and the first match decides the text: consumable, armour,
// weapon, bag, resource or fuel. Anything else gets the usable line if the logic says it can be
// used, or an empty text. A compare item of another class fails its cast and is treated like null,
// so the equipped item is used in its place.
std::string GameItemDescriptionPanel::GetDescription(engine::World& world, const GameItemDef& item,
                                                     const GameItemDef* overrideCompareItem) {
  GameCore& core = StorageCore(world);
  Commands& commands = core.SharedLogicCommands();
  GameLocalization& texts = GameLocalization::Of(world);
  std::string text;
  if (const auto* consumable = dynamic_cast<const Consumables*>(&item)) {
    StatViewHelper::GetIconDescription(world, *core.GetDefinitions(), *consumable, text, "{0} {1}{2}  ");
    return text;
  }
  if (const auto* armor = dynamic_cast<const ArmorDef*>(&item)) {
    const ArmorDef* other = dynamic_cast<const ArmorDef*>(overrideCompareItem);
    if (other == nullptr) {
      const auto& equipped = MemberOf<EquipmentModuleCmd>(commands).GetAllEquipped();
      // The lookup is by the armour's own slot type, so a helmet is compared with the worn helmet.
      // With that slot empty, other stays null and the figures are uncoloured.
      if (const ArmorDef* const* found = equipped.Find(armor->EquipType)) other = *found;
    }
    const bool compared = other != nullptr;
    auto piece = [&](const std::string& prefix, int value, int otherValue, bool colour) {
      // Zero stats are left out, so a stat the equipped piece has and this one lacks is not
      // mentioned.
      if (value != 0) AppendDescriptionPiece(text, prefix, value, colour, otherValue);
    };
    // Physical armour is coloured only when the other piece has some: 5 against 0 stays plain
    // here, while elemental armour of 5 against 0 is coloured as more.
    piece(GetTmpSprite("IconPhysArm"), armor->PhysArm, compared ? other->PhysArm : 0, compared && other->PhysArm != 0);
    piece(GetTmpSprite("IconElemArm"), armor->ElemArm, compared ? other->ElemArm : 0, compared);
    piece(texts.TryLocalize("PierceArm_stat_key"), armor->PierceArm, compared ? other->PierceArm : 0, compared);
    piece(texts.TryLocalize("PoisonArm_stat_key"), armor->PoisonArm, compared ? other->PoisonArm : 0, compared);
    piece(texts.TryLocalize("BleedingArm_stat_key"), armor->BleedingArm, compared ? other->BleedingArm : 0, compared);
    piece(GetTmpSprite("IconGearScore"), armor->GearScore, compared ? other->GearScore : 0, compared);
    return text;
  }
  if (const auto* weapon = dynamic_cast<const Weapon*>(&item)) {
    const Weapon* other = dynamic_cast<const Weapon*>(overrideCompareItem);
    if (other == nullptr) other = MemberOf<EquipmentModuleCmd>(commands)->GetCurrentWeapon();
    const bool compared = other != nullptr && other->Id != kDescriptionBareHand;
    const Weapon none;
    // An empty weapon stands in when there is no current one, so the lines below can read the
    // other's fields without testing for null. Its zeros never affect a colour, because compared
    // is false then.
    const Weapon& o = other != nullptr ? *other : none;
    auto damage = [&](const char* icon, float value, float otherValue) {
      // Figures under 0.1 in size are dropped as nothing: 0.05 is left out and 0.5 is shown.
      if (std::fabs(value) >= 0.1f) AppendDescriptionPiece(text, GetTmpSprite(icon), value, compared, otherValue);
    };
    damage("IconPhysD", weapon->PhysD, o.PhysD);
    damage("IconElemD", weapon->ElemD, o.ElemD);
    damage("IconPierceD", weapon->PierceD, o.PierceD);
    damage("IconPoisonD", weapon->PoisonD, o.PoisonD);
    damage("IconBleedingD", weapon->BleedingD, o.BleedingD);
    damage("IconApS", weapon->ApS, o.ApS);
    if (weapon->CritChance != 0.0f) {
      AppendDescriptionPiece(text, GetTmpSprite("IconCritChance"), weapon->CritChance, compared, o.CritChance);
      // The multiplier appears only along with a critical chance; with a chance of zero it is not
      // shown, whatever its value.
      if (weapon->CritMult != 0.0f) AppendDescriptionPiece(text, GetTmpSprite("IconCritMult"), weapon->CritMult, compared, o.CritMult);
    }
    if (weapon->GearScore != 0) AppendDescriptionPiece(text, GetTmpSprite("IconGearScore"), weapon->GearScore, compared, o.GearScore);
    return text;
  }
  if (const auto* bag = dynamic_cast<const BagDef*>(&item)) {
    const BagDef* other = dynamic_cast<const BagDef*>(overrideCompareItem);
    if (other == nullptr) other = MemberOf<EquipmentModuleCmd>(commands)->GetEquippedBag();
    if (bag->Capacity != 0) {
      AppendDescriptionPiece(text, texts.TryLocalize("BagCapacity_stat_key"), bag->Capacity, other != nullptr,
                  other != nullptr ? other->Capacity : 0);
    }
    return text;
  }
  // Asked before CanUse, so a resource or fuel that can also be used still gets the resource line.
  if (dynamic_cast<const ResourceGameItem*>(&item) != nullptr || dynamic_cast<const FuelDef*>(&item) != nullptr) {
    return texts.TryLocalize("resources_short_description_key");
  }
  if (MemberOf<ItemsUsingModuleCmd>(commands)->CanUse(item.Id)) return texts.TryLocalize("can_be_used_description_key");
  return text;
}

// ---------------------------------------------------------------- the storage window base

StorageViewCommon::StorageViewCommon(const StorageViewCommon& original)
    : InventoryViewAbstract(original),
      _bagViewPrefab(original._bagViewPrefab),
      _descriptionPanel(original._descriptionPanel),
      bagsParent(original.bagsParent),
      _notInteractableSprite(original._notInteractableSprite),
      _scrollRect(original._scrollRect),
      storageIcon(original.storageIcon),
      _takeAllCloseTimeOffset(original._takeAllCloseTimeOffset),
      _nextStorageButton(original._nextStorageButton),
      _prevStorageButton(original._prevStorageButton) {}

void StorageViewCommon::OnAwake() {
  if (engine::Button* next = _nextStorageButton.Get()) next->OnClick().AddListener([this] { ShowNextStorage(); });
  if (engine::Button* prev = _prevStorageButton.Get()) prev->OnClick().AddListener([this] { ShowPreviousStorage(); });
  _currentStorageId = 0;
  _lastStorageId = 0;
  _pocketSize = 0;
}

void StorageViewCommon::ShowNextStorage() {
  // ShowInventory compares the current id with _lastStorageId, so only the current one is changed
  // here; it updates the last one itself.
  _currentStorageId = CircularQueue<int>(_cycle).GetNext(_currentStorageId);
  ShowInventory();
}

void StorageViewCommon::ShowPreviousStorage() {
  _currentStorageId = CircularQueue<int>(_cycle).GetPrevious(_currentStorageId);
  ShowInventory();
}

void StorageViewCommon::OnEnable() {
  InventoryViewAbstract::OnEnable();
  // The window can be enabled many times, and the flag keeps the handler from being added twice.
  // Without a core the flag stays false, so the next enabling tries again.
  if (subscribed_) return;
  if (GameCore* core = GameCore::Instance(GetWorld())) {
    core->GameEvents().SubscribeTo(BindEventHandler<&StorageViewCommon::OnBagChange>(this));
    subscribed_ = true;
  }
}

void StorageViewCommon::ProcessOnEnable() {
  // These four buttons start hidden at each enabling, before anything is selected.
  SetButtonActiveUse(false);
  SetButtonActiveSeparate(false);
  SetButtonActiveDelete(false);
  SetButtonActiveEquipFastUsage(false);
  const Commands* commands = Facade();
  _boxContainers.clear();
  if (commands != nullptr) {
    const List<const BoxContainer*> boxes = MemberOf<BuildingModuleCmd>(*commands)->GetAllBoxContainersOnCurrentLocation();
    _boxContainers.assign(boxes.begin(), boxes.end());
  }
  // The player's storage, id 0, is always first. With boxes 7 and 9 and switching available the
  // cycle is 0, 7, 9; without switching it is just 0, and the two step buttons are hidden.
  _cycle.assign(1, 0);
  if (IsStorageSwitchAvailable()) {
    for (const BoxContainer* box : _boxContainers) _cycle.push_back(box->StorageId);
  }
  const bool cycles = _cycle.size() > 1;
  if (engine::Button* next = _nextStorageButton.Get()) next->GetGameObject().SetActive(cycles);
  if (engine::Button* prev = _prevStorageButton.Get()) prev->GetGameObject().SetActive(cycles);
}

void StorageViewCommon::ResetToPlayerStorage() {
  _currentStorageId = 0;
  _lastStorageId = 0;
  _pocketSize = 0;
}

void StorageViewCommon::ClearBags() {
  for (const engine::Ref<BagView>& view : _bagViews) {
    if (BagView* bag = view.Get()) GetWorld().Destroy(bag->GetGameObject());
  }
  // With the list empty, the next ShowInventory makes a fresh pair of views.
  _bagViews.clear();
}

int StorageViewCommon::SlotsShown() const {
  const Commands* commands = Facade();
  if (commands == nullptr) return 0;
  return static_cast<int>(MemberOf<StoragesModuleCmd>(*commands)->GetAllElements(_currentStorageId).size());
}

void StorageViewCommon::ApplyScrollRule(engine::ScrollRect& scroll, int slots) {
  // The limit itself does not scroll; it takes one slot more than kScrollFrom. The scroll rect,
  // the bar's visibility mode and the bar's object are switched together, so no idle bar stays on
  // screen.
  const bool scrolls = slots > kScrollFrom;
  scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  scroll.SetEnabled(scrolls);
  scroll.SetVerticalScrollbarVisibility(scrolls ? engine::ScrollRect::ScrollbarVisibility::Permanent
                                                : engine::ScrollRect::ScrollbarVisibility::AutoHide);
  if (engine::Scrollbar* bar = scroll.VerticalScrollbar()) {
    bar->SetEnabled(scrolls);
    bar->GetGameObject().SetActive(scrolls);
  }
}

void StorageViewCommon::ApplyScrollRuleHere() {
  if (engine::ScrollRect* scroll = _scrollRect.Get()) ApplyScrollRule(*scroll, SlotsShown());
}

void StorageViewCommon::ShowInventory() {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !_bagViewPrefab || !bagsParent) return;
  // The pair is made once and used again at later showings, with only its content replaced. The
  // code below and Localize rely on index 0 being the pockets or box and index 1 the bag.
  while (_bagViews.size() < 2) {
    engine::GameObject& made = world.Instantiate(*_bagViewPrefab, &bagsParent->GetTransform());
    made.SetActive(true);
    _bagViews.emplace_back(made.GetComponent<BagView>());
  }
  // The previous id has to be read before it is overwritten, since it tells below whether the same
  // storage is being shown again.
  const int previous = _lastStorageId;
  _lastStorageId = _currentStorageId;
  ApplyScrollRuleHere();
  bool immediately = previous == _currentStorageId;
  BagView* first = _bagViews[0].Get();
  BagView* second = _bagViews[1].Get();
  if (first == nullptr || second == nullptr) return;
  GameLocalization& texts = GameLocalization::Of(world);
  if (_currentStorageId != 0) {
    const int id = _currentStorageId;
    if (engine::Image* icon = storageIcon.Get()) {
      std::shared_ptr<const engine::Sprite> sprite;
      for (const BoxContainer* box : _boxContainers) {
        const GameItemDef* item = nullptr;
        if (box->StorageId == id && core->GetDefinitions()->TryGetValue<GameItemDef>(box->ItemConfigID, item)) {
          sprite = GameItemExtensions::LoadIcon(world, item);
        }
      }
      // Used when no box in the list matches the id, or when its icon gave no sprite.
      if (sprite == nullptr) sprite = GameItemExtensions::TryLoadIcon(world, "furniture_box_wood_old_icon");
      icon->SetSprite(sprite);
    }
    // The storage gets a function and not a list, so each call reads the slots afresh from the
    // logic. It captures the id by value, so a later change of _currentStorageId does not turn
    // this view to another storage.
    first->Initialize(StoragesUIExtensions::GetNameForStorage(world, id),
                      std::make_shared<InventoryStorage>(world, id, 0,
                                                         [&world, id] {
                                                           return MemberOf<StoragesModuleCmd>(StorageCore(world).SharedLogicCommands())
                                                               ->GetAllElements(id);
                                                         }),
                      this, _scrollRect.Get(), -1, 1.0f);
    // A box needs one view only; the second is hidden and kept for the return to the player's
    // inventory.
    second->GetGameObject().SetActive(false);
  } else {
    if (engine::Image* icon = storageIcon.Get()) icon->SetSprite(GameItemExtensions::TryLoadIcon(world, "storage_bag_1_icon"));
    const int pockets = std::min<int>(
        static_cast<int>(MemberOf<PlayerInventoryModuleCmd>(core->SharedLogicCommands())->GetAllElements().size()), kPocketSlots);
    first->Initialize(texts.TryLocalize(PocketsKey),
                      std::make_shared<InventoryStorage>(world, 0, 0,
                                                         [&world, pockets] {
                                                           List<GameItemsStack> slots =
                                                               MemberOf<PlayerInventoryModuleCmd>(StorageCore(world).SharedLogicCommands())
                                                                   ->GetAllElements();
                                                           // The count is fixed when the view is shown. If the
                                                           // inventory later has fewer slots the list gets
                                                           // shorter, and it never grows past that count; the
                                                           // minimum also keeps resize from adding empty slots.
                                                           slots.resize(std::min<std::size_t>(slots.size(), static_cast<std::size_t>(pockets)));
                                                           return slots;
                                                         }),
                      this, _scrollRect.Get(), -1, 1.0f);
    const int oldPockets = _pocketSize;
    _pocketSize = pockets;
    // Read at every call: the bag's slots come and go with the equipped bag.
    std::function<List<GameItemsStack>()> bagElements = [&world] {
      List<GameItemsStack> slots = MemberOf<PlayerInventoryModuleCmd>(StorageCore(world).SharedLogicCommands())->GetAllElements();
      // With 25 slots and a kPocketSlots of 10, the first 10 are removed and 15 remain for the
      // bag. With fewer slots than pockets, all are removed and the list is empty, which below
      // means there is no bag to show.
      const std::size_t from = std::min<std::size_t>(slots.size(), kPocketSlots);
      slots.erase(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(from));
      return slots;
    };
    second->GetGameObject().SetActive(true);
    // kPocketSlots goes in where the pockets' storage has 0, matching the index at which the bag's
    // slots begin in the whole inventory.
    second->Initialize(texts.TryLocalize(BagKey), std::make_shared<InventoryStorage>(world, 0, kPocketSlots, bagElements), this,
                       _scrollRect.Get(), -1, 1.0f);
    engine::Ref<BagView> bagRef(second);
    // Kept for OnBagChange, which runs it long after this method ends. It holds the view by Ref
    // and looks it up each time, so a view destroyed by ClearBags is skipped. It hides the bag's
    // view when there are no slots past the pockets.
    _onStorageUpdate = [this, bagRef, bagElements] {
      if (_bagViews.size() < 2) return;
      if (BagView* bag = bagRef.Get()) bag->GetGameObject().SetActive(!bagElements().empty());
    };
    HandlePlayerBagView(bagElements);
    _onStorageUpdate();
    // The immediate rebuild is for showing the same storage again with no fewer pockets. Going
    // from 10 pockets to 8, or coming from a box, passes false.
    immediately = immediately && pockets >= oldPockets;
  }
  if (engine::ScrollRect* scroll = _scrollRect.Get()) UIExtensions::ForceLayoutRebuild(*this, *scroll, immediately);
}

void StorageViewCommon::OnBagChange(const BagChangeEvent&) {
  // The closure from the last player showing is still set while a box is on screen; without this
  // test, a bag change would bring the bag's view up beside the box.
  if (_currentStorageId != 0) return;
  if (_onStorageUpdate) _onStorageUpdate();
  ApplyScrollRuleHere();
  if (engine::ScrollRect* scroll = _scrollRect.Get()) UIExtensions::ForceLayoutRebuild(*this, *scroll, false);
}

void StorageViewCommon::Localize() {
  InventoryViewAbstract::Localize();
  // The views do not exist before the first ShowInventory, which sets the labels itself. Here only
  // the labels change and the slots stay as they are.
  if (_bagViews.size() < 2 || !_bagViews[0] || !_bagViews[1]) return;
  engine::World& world = GetWorld();
  if (_currentStorageId != 0) {
    _bagViews[0]->SetLabel(StoragesUIExtensions::GetNameForStorage(world, _currentStorageId));
    return;
  }
  GameLocalization& texts = GameLocalization::Of(world);
  _bagViews[0]->SetLabel(texts.TryLocalize(PocketsKey));
  _bagViews[1]->SetLabel(texts.TryLocalize(BagKey));
}

void StorageViewCommon::OnSetSelect(IGameItemReceiver& element) {
  if (GameItemDescriptionPanel* panel = _descriptionPanel.Get()) {
    if (ShowDescriptionPanel() && element.Item() != nullptr) panel->Show(*element.Item());
    else panel->Hide();
  }
  engine::Button* separate = _separateButton.Get();
  if (separate == nullptr) return;
  auto* cell = dynamic_cast<InventoryElement*>(&element);
  // Splitting needs a stack of at least two and a free place for the new one: 5 items with one
  // free stack can be split, but a single item or a full storage cannot. A receiver that is not an
  // InventoryElement never can.
  const bool usable =
      cell != nullptr && cell->Storage() != nullptr && cell->Storage()->GetFreeStacksCount() > 0 && cell->GetCount() > 1;
  separate->GetGameObject().SetActive(true);
  separate->SetInteractable(usable);
  if (auto* image = separate->GetGameObject().GetComponent<engine::Image>()) {
    // A null override gives the button its own picture back after an earlier selection that could
    // not be split.
    image->SetOverrideSprite(usable ? nullptr : _notInteractableSprite);
  }
}

void StorageViewCommon::DeselectAll(bool byStorageRecalc) {
  InventoryViewAbstract::DeselectAll(byStorageRecalc);
  for (const engine::Ref<BagView>& view : _bagViews) {
    BagView* bag = view.Get();
    if (bag == nullptr) continue;
    // Each grid clears its own selection here, as the bag views are held by this class.
    // OnDeselectAll comes last, when the grids are clear and the panel is hidden.
    if (InventoryElementsController* grid = bag->inventoryElementsController.Get()) grid->DeselectAllAtThis();
  }
  if (GameItemDescriptionPanel* panel = _descriptionPanel.Get()) panel->Hide();
  OnDeselectAll();
}

void StorageViewCommon::SetButtonActiveUse(bool active) {
  // The caption is read again at each call, even when hiding, so it is current by the time the
  // button appears.
  if (engine::Text* caption = _useButtonText.Get()) caption->SetText(GetUseBtnText());
  if (engine::Button* use = _useButton.Get()) use->GetGameObject().SetActive(active);
}

void StorageViewCommon::SetButtonActiveSeparate(bool active) {
  if (engine::Button* separate = _separateButton.Get()) separate->GetGameObject().SetActive(active);
}

void StorageViewCommon::SetButtonActiveDelete(bool active) {
  if (engine::Button* remove = _deleteButton.Get()) remove->GetGameObject().SetActive(active);
}

void StorageViewCommon::SetButtonActiveEquipFastUsage(bool active) {
  if (engine::Button* fast = _equipToFastUsageBtn.Get()) fast->GetGameObject().SetActive(active);
}

bool StorageViewCommon::OnHome() const {
  const Commands* commands = Facade();
  // Without commands the answer is false, the same as being away from home.
  return commands != nullptr && MemberOf<LocationsGeneratorModuleCmd>(*commands)->IsOnHomeLocation();
}

}  // namespace cairn::ui
