#pragma once
// The bootstrap's dialogs and back key on the window system: its requests open the question
// dialog with the same keys and buttons (localised unless a request says otherwise), and the
// root's back key goes through HandleBackKey with the HUD and the global map as its exit
// screens, found by name once their parts have registered them. A quit goes through the engine's
// (its quit hooks run, the preferences are written), the need-connection request shows its
// question, and the support mail and the store page go to the system through the shell's one gate
// for outside addresses. InstallWindowSystem sets it as the world's BootstrapUi; every request is
// still noted in Journal as well.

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
  void SendSupportMail(const std::string& nickname) override;
  void ShowNeedConnection() override;
  void OpenStore(const std::string& url) override;
  void QuitApp() override;

 private:
  engine::World& world_;
};

}  // namespace cairn::ui
