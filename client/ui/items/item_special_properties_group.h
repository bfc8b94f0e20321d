#pragma once
// The row of special-property icons of an item cell: one icon per ability of the stack's (or the
// mail's) first ability property, ordered by its special property's Order (stable), into the
// row's images from the first; surplus icons are not shown. A drag hides the row and brings back
// exactly what the last set-up showed.
//
//   row.SetupProperties(&stack);         // a stack with abilities of orders 5 and 2: the 2 first
//   row.SwitchVisibility(false);         // while the cell's item floats
//
// The number of images is the cell template's.

#include <vector>

#include "engine/scene/component.h"
#include "logic/items/item_properties.h"

namespace cairn {
class GameItemsStack;
class LocalizableBaseItemDef;
struct MailObject;
namespace engine {
class Image;
}
}  // namespace cairn

namespace cairn::ui {

class ItemSpecialPropertiesGroup final : public engine::Behaviour {
 public:
  ItemSpecialPropertiesGroup() = default;
  ItemSpecialPropertiesGroup(const ItemSpecialPropertiesGroup&) = default;

  std::vector<engine::Ref<engine::Image>> _propertiesList;

  void SetupProperties(const GameItemsStack* stack);
  void SetupProperties(const MailObject* mailObject);
  void SetupProperties(const ItemPropertyList& properties);
  // One "unknown_property_icon" per ability an item not made yet may roll.
  void SetupUnknownProperties(const LocalizableBaseItemDef& itemDef);
  void SwitchVisibility(bool isVisible);
  void Hide();
  int LastActiveCount() const { return _lastActiveCount; }

 private:
  int _lastActiveCount = 0;
};

}  // namespace cairn::ui
