#pragma once
// A kind of heads-up-display notification.

#include <cstdint>
#include <string>

#include "core/defs/definition.h"
#include "logic/items/item_interfaces.h"

namespace cairn {

class HudNotification final : public IDefinition, public IWithIconItem {
 public:
  std::string Id;       // the client's notification type, by name ignoring case
  std::string Icon;
  std::string TextKey;  // localisation key of the text
  int32_t QueueLimit = 0;  // waiting notifications of this kind; -1 for no limit
  bool Unlimited = false;  // QueueLimit is -1
  int32_t CoolDown = 0;    // seconds after one is shown before the next may show
  bool NeedRedirect = false;  // a tap runs the action the notification was raised with

  std::string GetIconName() const override { return Icon; }
  std::string GetNameKey() const { return TextKey; }

  void CairnOnAfterDeserialize() { Unlimited = QueueLimit == -1; }

  CAIRN_DEFINITION(HudNotification, "CommonModules.HudNotification", (id, Id), (icon, Icon), (textKey, TextKey),
                   (queueLimit, QueueLimit), (coolDown, CoolDown), (needRedirect, NeedRedirect))
};

}  // namespace cairn
