/*
 * Forwards each of the bootstrap's requests to the dialogs, windows, settings or application of
 * one world, and holds no state besides the reference to that world. Requests that reach past the
 * dialogs call their base version first and act afterwards. The back key and the test for a top
 * screen build the same list of exit screens afresh on each call, so both follow whatever window
 * types are registered at that moment.
 */
#include "client/ui/bootstrap_dialogs.h"

#include <string>
#include <utility>
#include <vector>

#include "client/ui/shell/common_dialogs.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/outside_links.h"
#include "client/ui/shell/settings_ui.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "client/ui/shell/settings_controller.h"
#include "engine/app/application.h"
#include "engine/scene/world.h"

namespace cairn::ui {
namespace {

// The windows over which the back key asks to leave the game.
std::vector<WindowType> ExitScreens(engine::World& world) {
  // A name that finds no type is left out, so the list holds zero to two entries. With only the
  // HUD registered it has one.
  std::vector<WindowType> screens;
  for (std::string_view name : {window_keys::kGlobalMapUI, window_keys::kHUDView}) {
    if (WindowType type = WindowTypes::Of(world).Find(name)) screens.push_back(type);
  }
  return screens;
}

}  // namespace

void WindowSystemBootstrapUi::ShowDialog(DialogRequest request) {
  // The dialog system shows nothing while one is open: only what it shows is noted.
  if (YesNoDialog::IsActive(world_)) return;
  // Noted before the moves below, which take the callbacks out of the request.
  RecordDialog(request);
  auto text = [&](const std::string& key) {
    // An empty key is passed through without a lookup, so a missing title or button stays empty.
    return request.Localize && !key.empty() ? GameLocalization::Of(world_).Localize(key) : key;
  };
  AdditionalYesNoDialogSettings settings;
  settings.EnableCloseBtn = request.CloseButton;
  settings.CloseByNoClick = request.CloseByNo;
  settings.AdditionalCloseBtnAction = std::move(request.OnClose);
  // Each argument reads a different member of the request, so the moves among them cannot disturb
  // the texts, whatever order they are evaluated in.
  YesNoDialog::Show(world_, text(request.Title), text(request.Text), text(request.YesButton), std::move(request.OnYes),
                    text(request.NoButton), std::move(request.OnNo), settings);
}

void WindowSystemBootstrapUi::UpdateSettings() {
  BootstrapUi::UpdateSettings();
  SettingsController::UpdateSettings(world_);
}

void WindowSystemBootstrapUi::SendSupportMail(const std::string& nickname) {
  BootstrapUi::SendSupportMail(nickname);
  SettingsUI::SendEmail(world_, nickname);
}

void WindowSystemBootstrapUi::ShowNeedConnection() {
  BootstrapUi::ShowNeedConnection();
  YesNoDialogNeedConnection::Show(world_);
}

void WindowSystemBootstrapUi::OpenStore(const std::string& url) {
  BootstrapUi::OpenStore(url);
  OpenWebPage(world_, url, "the update dialog");
}

void WindowSystemBootstrapUi::QuitApp() {
  BootstrapUi::QuitApp();
  world_.App().Quit();
}

bool WindowSystemBootstrapUi::IsDialogActive() const { return YesNoDialog::IsActive(world_); }

void WindowSystemBootstrapUi::DestroyCurrentDialog() { YesNoDialog::DestroyCurrent(world_); }

void WindowSystemBootstrapUi::DialogBackButton() {
  // With no dialog open the press is dropped here.
  if (YesNoDialog* open = YesNoDialog::Instance(world_)) open->HandleBackButton();
}

bool WindowSystemBootstrapUi::HasWindowManager() const { return UiWindowsManager::HasInstance(world_); }

bool WindowSystemBootstrapUi::IsGlobalMapOrHudOnTop() const {
  // Tested first, so that Instance is only asked for when there is one.
  if (!UiWindowsManager::HasInstance(world_)) return false;
  const UiWindowsManager& windows = UiWindowsManager::Instance(world_);
  for (const WindowType& screen : ExitScreens(world_)) {
    if (windows.IsLastActiveSibling(screen)) return true;
  }
  return false;
}

void WindowSystemBootstrapUi::WindowsBackButton() {
  if (UiWindowsManager::HasInstance(world_)) UiWindowsManager::Instance(world_).HandleButtonBack();
}

void WindowSystemBootstrapUi::HandleBackKey() {
  BackKeyExit exit;
  exit.ExitScreens = ExitScreens(world_);
  // Leaves through the member QuitApp, so the base version runs on this path too.
  exit.Quit = [this] { QuitApp(); };
  // The qualifier is needed: inside the class the plain name finds this member, which takes no
  // arguments.
  ui::HandleBackKey(world_, exit);
}

}  // namespace cairn::ui
