#pragma once
// The shop's tab bar on the mail screen: one toggle per tab; the mail tab shows the mail inbox
// (or, where the bar sits in another mail view, drives that view through MailTab), any other tab
// opens the shop on it. Setup turns the given tab on (full alpha, not tappable)
// and the others off (half alpha, tappable); a toggle it switches runs its listener as a tap.
//
//   toggles.Setup(Shop::ShopType::MailStorage);
//
// Main thread only.

#include <functional>
#include <map>
#include <vector>

#include "client/ui/shell/shell_links.h"
#include "engine/scene/component.h"

namespace cairn::engine {
class Toggle;
}

namespace cairn::ui {

class ShopUIToggles final : public engine::Behaviour {
 public:
  struct ToggleSettings {
    engine::Ref<engine::Toggle> Toggle;
    Shop::ShopType ShopType = Shop::ShopType::Special;
  };

  ShopUIToggles() = default;
  ShopUIToggles(const ShopUIToggles& original) = default;

  std::vector<ToggleSettings> _toggleSettings;
  // Set by the mail view the bar sits in: the mail tab turned on or off shows or hides that view
  // instead of the inbox.
  std::function<void(bool on)> MailTab;

  void Setup(Shop::ShopType variant);
  engine::Toggle* ToggleOf(Shop::ShopType tab) const;

 private:
  void ActivateToggle(Shop::ShopType variant);
  void ToggleClickHandler(bool on, Shop::ShopType tab);

  std::map<Shop::ShopType, engine::Ref<engine::Toggle>> _toggles;
};

}  // namespace cairn::ui
