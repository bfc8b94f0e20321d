#pragma once
// The energy dialog of the advert tests: its template registered with a dialog that keeps the
// buttons it is given, and its advert button pressed as a player would.
//
//   testsupport::RegisterEnergyDialog(app.Resources());
//   testsupport::TapEnergyAdvert(world);   // opens the dialog for want of energy and taps "advert"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/ui/shell/common_dialogs.h"
#include "client/ui/shell/shell_links.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn::testsupport {

class RecordingEnergyDialog final : public ui::INotEnoughEnergyDialog {
 public:
  RecordingEnergyDialog() = default;
  RecordingEnergyDialog(const RecordingEnergyDialog& original) : INotEnoughEnergyDialog(original) {}
  void Setup(const std::string&, const std::string&, const std::string&, Button, Button no) override { Advert = std::move(no); }
  void Show() override {}
  Button Advert;
};

inline void RegisterEnergyDialog(engine::Resources& resources) {
  resources.AddTemplate(ui::YesNoDialogNotEnoughMoney::kEnergyDialogTemplate,
                        [](engine::GameObject& root) { root.AddComponent<RecordingEnergyDialog>(); });
}

inline void TapEnergyAdvert(engine::World& world) {
  ui::YesNoDialogNotEnoughMoney::ShowForNotEnoughEnergy(world, 500, "island_2");
  std::vector<RecordingEnergyDialog*> dialogs = world.FindObjectsOfType<RecordingEnergyDialog>();
  ASSERT_FALSE(dialogs.empty());
  ASSERT_TRUE(dialogs.back()->Advert.Click);
  dialogs.back()->Advert.Click();
  world.Destroy(dialogs.back()->GetGameObject());
}

}  // namespace cairn::testsupport
