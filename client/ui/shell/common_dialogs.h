#pragma once
// The dialogs many screens need, each one call: not enough coins (to the shop's coins tab), not
// enough energy (refill for coins or watch an advert), an action that needs the internet.
//
//   YesNoDialogNotEnoughMoney::ShowForNotEnoughInStore(world);       // replaces an open question
//   YesNoDialogNotEnoughMoney::ShowForNotEnoughEnergy(world, 12, "island_2");
//   YesNoDialogNeedConnection::Show(world);                           // dropped while a question is open
//
// Texts come from their keys in the current language; the energy dialog is a fresh one from its
// template each time (shell_links.h).

#include <cstdint>
#include <string>

#include "client/events/energy_dialog_events.h"

namespace cairn::engine {
class World;
}

namespace cairn::ui {

struct YesNoDialogNotEnoughMoney {
  static constexpr const char* _titleTextKey = "add_energy_title_key";
  static constexpr const char* _descriptionTextKey = "add_energy_description_key";
  static constexpr const char* _energyRecoveryTextKey = "completely_energy_recovery_key";
  static constexpr const char* _addTextKey = "ad_key";
  static constexpr const char* _energyIcon = "uikit_Energy_Square_icon";
  static constexpr const char* _coinIcon = "uikit_IconCoin";
  static constexpr const char* _timerIcon = "Inventory_Icons_WhiteTimer";
  static constexpr const char* kEnergyDialogTemplate = "UI/NotEnoughEnergyDialog";
  static constexpr const char* kAdvertPlacement = "DefaultPlacement";

  // Closes an open question at once, then asks whether to go to the shop's coins tab.
  static void ShowForNotEnoughInStore(engine::World& world);
  // Refreshes the advert points that came due, announces the dialog and opens it: yes refills
  // the energy for coins, no watches an advert while points are left (else it only closes).
  static void ShowForNotEnoughEnergy(engine::World& world, std::uint32_t energyNeeded, const std::string& locationToId = "");
};

struct YesNoDialogNeedConnection {
  static void Show(engine::World& world);
};

}  // namespace cairn::ui
