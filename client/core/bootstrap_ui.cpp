/*
 * Each world holds one shared ui object in its statics, and Of hands it out after pointing it back
 * at that world. The requests here add lines to Journal, and at most one dialog sits in open_:
 * ShowDialog fills it, DestroyCurrentDialog empties it and the Press methods take its action out
 * and run it. HandleBackKey turns the back key into the exit question, a window's back step or a
 * press of the no button.
 */
#include "client/core/bootstrap_ui.h"

#include <utility>

#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "engine/app/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {
namespace {

// The initialiser makes a plain BootstrapUi along with the slot.
struct BootstrapUiSlot {
  std::shared_ptr<BootstrapUi> Ui = std::make_shared<BootstrapUi>();
};

}  // namespace

BootstrapUi& BootstrapUi::Of(engine::World& world) {
  BootstrapUi& ui = *world.Statics().Get<BootstrapUiSlot>().Ui;
  // Written at each lookup, since a ui made by the slot's initialiser has not been told its world.
  ui.world_ = &world;
  return ui;
}

void BootstrapUi::Set(engine::World& world, std::shared_ptr<BootstrapUi> ui) {
  if (ui) ui->world_ = &world;
  world.Statics().Get<BootstrapUiSlot>().Ui = std::move(ui);
}

void BootstrapUi::LoadLoadingScene() {
  Journal.push_back("loading scene");
  if (world_ != nullptr && world_->HasScene(SceneNames::LoadingScene)) SceneLoader::LoadScene(*world_, std::nullopt, false);
}

void BootstrapUi::DeleteAllPrefs() {
  Journal.push_back("preferences deleted");
  if (world_ == nullptr) return;
  engine::PlayerPrefs& prefs = world_->App().Prefs();
  prefs.DeleteAll();
  prefs.Save();
}

// Title "a", text "b" and yes button "ok" alone give "dialog a b yes=ok"; a no button "n" adds "
// no=n".
void BootstrapUi::RecordDialog(const DialogRequest& request) {
  std::string line = "dialog " + request.Title + " " + request.Text + " yes=" + request.YesButton;
  if (!request.NoButton.empty()) line += " no=" + request.NoButton;
  if (request.CloseButton) line += " close";
  Journal.push_back(std::move(line));
}

void BootstrapUi::ShowDialog(DialogRequest request) {
  // A refused request leaves no Journal line either.
  if (open_) return;
  RecordDialog(request);
  open_ = std::move(request);
}

void BootstrapUi::DestroyCurrentDialog() {
  if (!open_) return;
  Journal.push_back("dialog closed");
  open_.reset();
}

void BootstrapUi::DialogBackButton() {
  if (open_ && !open_->NoButton.empty()) PressNo();
}

void BootstrapUi::HandleBackKey() {
  if (!HasWindowManager() || IsGlobalMapOrHudOnTop()) {
    DialogRequest request;
    request.Title = "want_to_exit_title";
    request.Text = "want_to_exit_desc";
    request.YesButton = "YES_KEY";
    request.OnYes = [this] { QuitApp(); };
    request.NoButton = "cancel_key";
    ShowDialog(std::move(request));  // shows nothing while a dialog is open
  } else if (!IsDialogActive()) {
    WindowsBackButton();
  } else {
    DialogBackButton();
  }
}

// The dialog closes before its action runs, so the action may show the next one.
void BootstrapUi::PressYes() {
  if (!open_) return;
  // Moved out first, because the reset destroys the request and the function in it.
  auto action = std::move(open_->OnYes);
  open_.reset();
  if (action) action();
}

void BootstrapUi::PressNo() {
  if (!open_) return;
  auto action = std::move(open_->OnNo);
  if (open_->CloseByNo) open_.reset();
  if (action) action();
}

void BootstrapUi::PressClose() {
  if (!open_) return;
  auto action = std::move(open_->OnClose);
  open_.reset();
  if (action) action();
}

}  // namespace cairn
