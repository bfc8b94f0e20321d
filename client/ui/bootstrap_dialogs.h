#pragma once
// The bootstrap's dialogs and back key on the window system: its requests open the question
// dialog with the same keys and buttons (localised unless a request says otherwise), and the
// root's back key goes through HandleBackKey with the HUD and the global map as its exit
// screens, found by name once their parts have registered them. InstallWindowSystem sets it as
// the world's BootstrapUi; the rest of the bootstrap's requests are still only recorded.

#include "client/core/bootstrap_ui.h"

namespace cairn::ui {

class WindowSystemBootstrapUi final : public BootstrapUi {
 public:
  explicit WindowSystemBootstrapUi(engine::World& world) : world_(world) {}

  void ShowDialog(DialogRequest request) override;
  bool IsDialogActive() const override;
  void DestroyCurrentDialog() override;
  void DialogBackButton() override;
  bool HasWindowManager() const override;
  bool IsGlobalMapOrHudOnTop() const override;
  void WindowsBackButton() override;
  void HandleBackKey() override;
  // The settings store's start: the first-start defaults, then every setting applied.
  void UpdateSettings() override;

 private:
  engine::World& world_;
};

}  // namespace cairn::ui
