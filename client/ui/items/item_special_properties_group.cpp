/*
 * Fills a cell's row of icons from an item's properties, or with placeholder icons for an item
 * whose abilities are not rolled yet. The stack and mail overloads both reduce their source to a
 * property list and share the third overload, which looks up the sprites and switches on one image
 * per sprite. Each set-up records a count, and SwitchVisibility uses it to bring the row back
 * without another lookup.
 */
#include "client/ui/items/item_special_properties_group.h"

#include "client/core/game_core.h"
#include "client/ui/shell/game_item_extensions.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/items_abilities_module_cmd.h"
#include "logic/items/game_items_stack.h"
#include "logic/items/item_interfaces.h"
#include "logic/items/mail_storage_module.h"

namespace cairn::ui {

// A null stack becomes an empty property list, so the cell is cleared instead of keeping the
// previous item's icons.
void ItemSpecialPropertiesGroup::SetupProperties(const GameItemsStack* stack) {
  SetupProperties(stack == nullptr ? ItemPropertyList() : stack->ItemProperties);
}

void ItemSpecialPropertiesGroup::SetupProperties(const MailObject* mailObject) {
  SetupProperties(mailObject == nullptr ? ItemPropertyList() : mailObject->Properties);
}

void ItemSpecialPropertiesGroup::SetupProperties(const ItemPropertyList& properties) {
  // The loop below only switches images on, so without this a change from three icons to one would
  // leave two old icons showing.
  Hide();
  GameCore* core = GameCore::Instance(GetWorld());
  const auto& definitions = core == nullptr ? nullptr : core->GetDefinitions();
  const auto icons = definitions == nullptr || !properties
                         ? std::nullopt
                         : GameItemExtensions::GetSpecialPropertiesIcons(GetWorld(), *definitions, properties);
  if (!icons || icons->empty()) {
    _lastActiveCount = 0;
    return;
  }
  for (std::size_t i = 0; i < icons->size() && i < _propertiesList.size(); ++i) {
    if (engine::Image* image = _propertiesList[i].Get()) {
      image->SetSprite((*icons)[i]);
      image->GetGameObject().SetActive(true);
    }
  }
  // Counts the icons found, not the images lit: with 5 icons and 3 images it holds 5, and
  // SwitchVisibility still stops at the 3 images.
  _lastActiveCount = static_cast<int>(icons->size());
}

void ItemSpecialPropertiesGroup::SetupUnknownProperties(const LocalizableBaseItemDef& itemDef) {
  Hide();
  // Only a definition with the special-abilities interface gets placeholders; for others the row
  // stays hidden.
  const auto* withAbilities = dynamic_cast<const IItemWithSpecialAbilities*>(&itemDef);
  GameCore* core = GameCore::Instance(GetWorld());
  if (withAbilities == nullptr || core == nullptr) {
    _lastActiveCount = 0;
    return;
  }
  const int count = MemberOf<ItemsAbilitiesModuleCmd>(core->SharedLogicCommands())->GetPossibleAbilitiesCount(*withAbilities);
  const GameItemExtensions::SpriteRef icon =
      GameItemExtensions::TryLoadIcon(GetWorld(), GameItemExtensions::UNKNOWN_PROPERTY_ICON);
  for (int i = 0; i < count && i < static_cast<int>(_propertiesList.size()); ++i) {
    if (engine::Image* image = _propertiesList[static_cast<std::size_t>(i)].Get()) {
      image->SetSprite(icon);
      image->GetGameObject().SetActive(true);
    }
  }
  _lastActiveCount = count;
}

void ItemSpecialPropertiesGroup::SwitchVisibility(bool isVisible) {
  for (std::size_t i = 0; i < _propertiesList.size(); ++i) {
    if (engine::Image* image = _propertiesList[i].Get()) {
      image->GetGameObject().SetActive(isVisible && static_cast<int>(i) < _lastActiveCount);
    }
  }
}

// Leaves _lastActiveCount alone, so SwitchVisibility(true) can restore the row afterwards.
void ItemSpecialPropertiesGroup::Hide() {
  for (const engine::Ref<engine::Image>& ref : _propertiesList) {
    if (engine::Image* image = ref.Get()) image->GetGameObject().SetActive(false);
  }
}

}  // namespace cairn::ui
