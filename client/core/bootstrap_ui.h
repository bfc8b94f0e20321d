#pragma once
// What the game core asks of the parts of the client around it: the modal dialog and the
// window manager, the loading screen, the settings shell (stored settings, the support mail,
// the store page, the need-connection dialog) and the platform services it sets up (analytics,
// push notifications). Until those parts are written, the world's BootstrapUi is a recording
// stand-in: every request is noted in Journal as one line of keys ("dialog synchronize_fail_title
// HashMismatch_desc yes=reload_app_btn_key no=write_to_support_btn_key close"), one dialog at a
// time, and nothing is pressed unless a test or the main job presses it. The window system, once
// installed, sets its own form (client/ui/bootstrap_dialogs.h): the dialogs are question dialogs
// (their keys still noted in Journal) and the back key goes to its windows.
//
//   BootstrapUi& ui = BootstrapUi::Of(world);
//   ui.Dialogs.back().Yes();   // the player's choice

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cairn {

namespace engine {
class World;
}  // namespace engine

struct DialogRequest {
  std::string Title;
  std::string Text;
  std::string YesButton;
  std::string NoButton;  // empty: a one-button dialog
  bool CloseButton = false;
  // Whether the no button also closes the dialog.
  bool CloseByNo = true;
  std::function<void()> OnYes;
  std::function<void()> OnNo;
  std::function<void()> OnClose;
  // False: the texts are shown as they stand instead of as localisation keys.
  bool Localize = true;
};

class BootstrapUi {
 public:
  virtual ~BootstrapUi() = default;

  // The world's; the recording stand-in until one is set.
  static BootstrapUi& Of(engine::World& world);
  static void Set(engine::World& world, std::shared_ptr<BootstrapUi> ui);

  // The dialog: shows nothing while one is open.
  virtual void ShowDialog(DialogRequest request);
  virtual bool IsDialogActive() const { return open_.has_value(); }
  virtual void DestroyCurrentDialog();
  // Presses the open dialog's no button, when it has one.
  virtual void DialogBackButton();
  // The player's choices on the open dialog.
  void PressYes();
  void PressNo();
  void PressClose();
  const std::optional<DialogRequest>& OpenDialog() const { return open_; }

  // The window manager: whether one exists, whether the global map or the heads-up display is
  // the top-most window, and the back key handed to the top-most window.
  virtual bool HasWindowManager() const { return windowManager; }
  virtual bool IsGlobalMapOrHudOnTop() const { return globalMapOrHudOnTop; }
  virtual void WindowsBackButton() { Journal.push_back("windows back"); }
  // The back key once start-up is over: the exit question when there is no window manager or
  // the map or the HUD is on top, else the top window's back key, else the open dialog's.
  virtual void HandleBackKey();

  // The loading scene, loaded without changing the scene it will load (once the world has it
  // registered; noted in Journal either way).
  virtual void LoadLoadingScene();
  virtual void UpdateSettings() { Journal.push_back("settings applied"); }
  virtual void SendSupportMail(const std::string& nickname) { Journal.push_back("support mail " + nickname); }
  virtual void ShowNeedConnection() { Journal.push_back("need connection"); }
  virtual void OpenStore(const std::string& url) { Journal.push_back("store " + url); }
  virtual void QuitApp() { Journal.push_back("quit"); }
  // Noted once the game core has set up the world's analytics manager (client/analytics/).
  virtual void SetupAnalytics() { Journal.push_back("analytics set up"); }
  virtual void SetupPush() { Journal.push_back("push set up"); }
  // The developer tools' wipe of every player preference, written to the device at once.
  virtual void DeleteAllPrefs();

  // Set by tests: what the window manager reports.
  bool windowManager = false;
  bool globalMapOrHudOnTop = false;
  std::vector<std::string> Journal;

 protected:
  // Notes a dialog's keys in Journal, as every form does (the main job prints them).
  void RecordDialog(const DialogRequest& request);

 private:
  std::optional<DialogRequest> open_;
  engine::World* world_ = nullptr;  // the world whose ui this is
};

}  // namespace cairn
