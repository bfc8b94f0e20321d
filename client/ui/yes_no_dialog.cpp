/*
 * Runs the single question dialog of a world and routes the back key. The Show variants all end in
 * Open, which drops the call while a dialog exists; otherwise it instantiates the template, fills
 * it through Setup, shows it and records it in the world's DialogStatics. From then on Update
 * polls the caller's functions for captions and button states. The exits hide the window first and
 * destroy the object later, and until it is gone the recorded instance keeps further questions
 * out.
 */
#include "client/ui/yes_no_dialog.h"

#include <stdexcept>

#include "client/ui/shell/game_localization.h"
#include "client/ui/text_fitters.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/text/text_case.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::World;
using DialogSettings = AdditionalYesNoDialogSettings;

namespace {

constexpr float kDestroyDelay = 0.5f;
// In fade mode a yes tapped at 0 s runs its action at 1.0 s, and the object goes at 1.5 s, after
// kDestroyDelay.
constexpr float kFadeSeconds = 1.0f;

// Kept in the world's statics, so each world has its own open dialog and its own two sets of
// default settings.
struct DialogStatics {
  engine::Ref<YesNoDialog> Instance;
  DialogSettings Default;
  DialogSettings Fade = [] {
    DialogSettings fade;
    fade.IsFade = true;
    // A function that does nothing still counts as set. Setup therefore wires the blocker, and a
    // tap beside a fade dialog closes it, whereas the Default settings leave the blocker without a
    // handler.
    fade.ModalBlockerClick = [] {};
    return fade;
  }();
};

DialogStatics& Statics(World& world) { return world.Statics().Get<DialogStatics>(); }

}  // namespace

YesNoDialog* YesNoDialog::Instance(World& world) { return Statics(world).Instance.Get(); }

bool YesNoDialog::IsActive(World& world) {
  // Find is used in place of Get because a world with no entry simply has no dialog.
  const DialogStatics* statics = world.Statics().Find<DialogStatics>();
  return statics != nullptr && statics->Instance.Get() != nullptr;
}

// Neither the yes nor the no action is called here. Use it when the next Show must not be dropped
// because of a dialog that is still open or closing.
void YesNoDialog::DestroyCurrent(World& world) {
  DialogStatics& statics = Statics(world);
  if (YesNoDialog* open = statics.Instance.Get()) world.DestroyImmediate(open->GetGameObject());
  statics.Instance.Reset();
}

// The shorter overloads pass empty values for what they lack: an empty no text hides that button,
// and an empty action is skipped on click. Open takes both texts before both actions, unlike the
// public order.
void YesNoDialog::Show(World& world, const std::string& title, const std::string& description,
                       const std::string& yesButtonName) {
  Open(world, title, description, yesButtonName, {}, {}, {}, Statics(world).Default);
}
void YesNoDialog::Show(World& world, const std::string& title, const std::string& description,
                       const std::string& yesButtonName, Action yesAction) {
  Open(world, title, description, yesButtonName, {}, std::move(yesAction), {}, Statics(world).Default);
}
void YesNoDialog::Show(World& world, const std::string& title, const std::string& description,
                       const std::string& yesButtonName, Action yesAction, const std::string& noButton) {
  Open(world, title, description, yesButtonName, noButton, std::move(yesAction), {}, Statics(world).Default);
}
void YesNoDialog::Show(World& world, const std::string& title, const std::string& description,
                       const std::string& yesButtonName, Action yesAction, const std::string& noButton,
                       Action noAction) {
  Open(world, title, description, yesButtonName, noButton, std::move(yesAction), std::move(noAction),
       Statics(world).Default);
}
void YesNoDialog::Show(World& world, const std::string& title, const std::string& description,
                       const std::string& yesButtonName, Action yesAction, const std::string& noButton,
                       Action noAction, const DialogSettings& settings) {
  Open(world, title, description, yesButtonName, noButton, std::move(yesAction), std::move(noAction), settings);
}
void YesNoDialog::ShowWithFade(World& world, const std::string& title, const std::string& description,
                               const std::string& yesButtonName, Action yesAction, const std::string& noButton,
                               Action noAction) {
  Open(world, title, description, yesButtonName, noButton, std::move(yesAction), std::move(noAction),
       Statics(world).Fade);
}

bool YesNoDialog::Open(World& world, const std::string& title, const std::string& description,
                       const std::string& yesText, const std::string& noText, Action yesAction, Action noAction,
                       const DialogSettings& settings) {
  DialogStatics& statics = Statics(world);
  // The Show functions ignore this false, so a caller is not told that its question was dropped
  // and that its actions will not run.
  if (statics.Instance) return false;
  auto* original = world.App().Resources().Load<GameObject>("UI/YesNoDialog");
  if (original == nullptr) throw std::runtime_error("There is not ui prefab in path \"UI/YesNoDialog\"");
  GameObject& made = world.Instantiate(*original);
  made.SetActive(true);
  auto* dialog = made.GetComponent<YesNoDialog>();
  if (dialog == nullptr) throw std::logic_error("the template \"UI/YesNoDialog\" holds no YesNoDialog");
  // Setup must precede the first Update, which calls the stored functions without testing them.
  dialog->Setup(title, description, yesText, noText, std::move(yesAction), std::move(noAction), settings);
  dialog->ShowWindow();
  statics.Instance = dialog;
  world.KeepAcrossSceneLoads(made);
  return true;
}

void YesNoDialog::Setup(const std::string& title, const std::string& description, const std::string& yesText,
                        const std::string& noText, Action yesAction, Action noAction, const DialogSettings& settings) {
  onDisableDialog_ = settings.OnDisableDialog ? settings.OnDisableDialog : [] {};
  if (parts_.ModalBlocker) parts_.ModalBlocker->SetEnabled(true);
  if (parts_.TitleText) parts_.TitleText->SetText(title);
  if (parts_.DescriptionText) parts_.DescriptionText->SetText(description);
  if (parts_.YesText) parts_.YesText->SetText(yesText);
  actionToCallOnUpdate_ = settings.ActionToCallOnUpdate ? settings.ActionToCallOnUpdate : [] {};
  // The fallback captures the caption by value, since Update calls it on later frames, when the
  // reference passed to Setup may be gone. A supplied GetYesButtonName replaces yesText from the
  // first Update on.
  getYesButtonName_ = settings.GetYesButtonName ? settings.GetYesButtonName : [yesText] { return yesText; };
  getNoButtonName_ = settings.GetNoButtonName ? settings.GetNoButtonName : [noText] { return noText; };
  getYesButtonInteractable_ = settings.GetYesButtonInteractable ? settings.GetYesButtonInteractable : [] { return true; };
  getNoButtonInteractable_ = settings.GetNoButtonInteractable ? settings.GetNoButtonInteractable : [] { return true; };
  yesAction_ = std::move(yesAction);
  noAction_ = std::move(noAction);
  isFade_ = settings.IsFade;
  closeByNoClick_ = settings.CloseByNoClick;
  modalBlockerClick_ = settings.ModalBlockerClick;

  if (parts_.CloseButton) parts_.CloseButton->GetGameObject().SetActive(settings.EnableCloseBtn);
  // The fade's callback uses this dialog after the hide animation has started, so the object must
  // not end itself when that animation finishes.
  if (isFade_) DontDestroyOrDisable();
  if (Button* close = parts_.CloseButton.Get()) {
    close->OnClick().RemoveAllListeners();
    // Closing this way runs neither yesAction_ nor noAction_, only AdditionalCloseBtnAction.
    close->OnClick().AddListener([this] { DisableWindow(); });
    if (settings.AdditionalCloseBtnAction) close->OnClick().AddListener(settings.AdditionalCloseBtnAction);
    // The close button ends the dialog as the other exits do: a fade-mode dialog neither
    // deactivates nor destroys itself at the end of its hide animation, and one left behind
    // would drop every later question.
    close->OnClick().AddListener([this] { DestroyLater(); });
  }
  if (Button* yes = parts_.YesButton.Get()) {
    ApplyButtonType(*yes, settings.YesButtonType);
    yes->OnClick().RemoveAllListeners();
    yes->OnClick().AddListener([this] { OnYes(); });
  }
  if (Button* no = parts_.NoButton.Get()) {
    ApplyButtonType(*no, settings.NoButtonType);
    no->OnClick().RemoveAllListeners();
    // The text passed in decides whether the button shows, not GetNoButtonName: with an empty
    // noText it stays hidden even if that function returns a caption. The back key then does
    // nothing in this dialog either.
    if (noText.empty()) {
      no->GetGameObject().SetActive(false);
    } else {
      no->GetGameObject().SetActive(true);
      no->OnClick().AddListener([this] { OnNo(); });
      if (parts_.NoText) parts_.NoText->SetText(noText);
    }
  }
  if (modalBlockerClick_) {
    if (Button* blocker = parts_.ModalBlockerButton.Get()) {
      blocker->OnClick().RemoveAllListeners();
      blocker->OnClick().AddListener([this] { OnBlocker(); });
    }
  }
  // Refreshed last, so that the panel is fitted to the new description.
  if (parts_.BgTextFitter) parts_.BgTextFitter->Refresh();
}

void YesNoDialog::ApplyButtonType(Button& button, DialogSettings::BtnType type) {
  Image* image = button.GetComponent<Image>();
  switch (type) {
    case DialogSettings::BtnType::Default:
      if (image != nullptr) image->SetOverrideSprite(nullptr);
      return;
    case DialogSettings::BtnType::Error:
      if (image != nullptr) image->SetOverrideSprite(parts_.ErrorBtnSprite);
      return;
  }
  throw std::out_of_range("btnType");
}

// The delay leaves time for the hide animation. IsActive stays true during it.
void YesNoDialog::DestroyLater() { GetWorld().Destroy(GetGameObject(), kDestroyDelay); }

void YesNoDialog::OnYes() {
  // Removing the listeners first keeps a second tap, during the hide or the 1 s fade, from running
  // yesAction_ twice.
  parts_.YesButton->OnClick().RemoveAllListeners();
  DisableWindow();
  UISounds::PlayBtnClick();
  if (!isFade_ || !parts_.Fade) {
    // The dialog still exists at this point, so a Show made inside yesAction_ is dropped.
    if (yesAction_) yesAction_();
    DestroyLater();
    return;
  }
  parts_.Fade->Show(
      kFadeSeconds,
      [this] {
        if (yesAction_) yesAction_();
        DestroyLater();
      },
      FadeView::FadeType::FadeIn);
}

void YesNoDialog::OnNo() {
  parts_.NoButton->OnClick().RemoveAllListeners();
  // With closeByNoClick_ false the window stays up and is not scheduled for destruction. noAction_
  // runs at once even in fade mode, as only yes waits for the fade.
  if (closeByNoClick_) DisableWindow();
  if (noAction_) noAction_();
  if (closeByNoClick_) DestroyLater();
  UISounds::PlayBtnClick();
}

void YesNoDialog::OnBlocker() {
  parts_.ModalBlockerButton->OnClick().RemoveAllListeners();
  DisableWindow();
  if (modalBlockerClick_) modalBlockerClick_();
  if (YesNoDialog* open = Instance(GetWorld())) GetWorld().Destroy(open->GetGameObject(), kDestroyDelay);
}

void YesNoDialog::HandleBackButton() {
  Button* no = parts_.NoButton.Get();
  // Goes through the click event and not straight to OnNo, so once OnNo has removed its listener
  // another back press has no effect.
  if (no != nullptr && no->Enabled() && no->GetGameObject().ActiveSelf()) no->OnClick().Invoke();
}

void YesNoDialog::Update() {
  PopUp::Update();
  // Runs before the getters, so state it changes, such as a countdown, shows in the captions and
  // buttons in the same frame.
  actionToCallOnUpdate_();
  if (parts_.YesText) parts_.YesText->SetText(getYesButtonName_());
  if (parts_.NoText) parts_.NoText->SetText(getNoButtonName_());
  if (parts_.YesButton) parts_.YesButton->SetInteractable(getYesButtonInteractable_());
  if (parts_.NoButton) parts_.NoButton->SetInteractable(getNoButtonInteractable_());
}

void HandleBackKey(World& world, const BackKeyExit& exit) {
  // Without a manager the exit question is the only choice. The last branch below can thus rely on
  // the manager existing.
  bool exitScreenInFront = !UiWindowsManager::HasInstance(world);
  if (!exitScreenInFront) {
    const UiWindowsManager& windows = UiWindowsManager::Instance(world);
    for (const WindowType& screen : exit.ExitScreens) exitScreenInFront = exitScreenInFront || windows.IsLastActiveSibling(screen);
  }
  if (exitScreenInFront) {
    GameLocalization& texts = GameLocalization::Of(world);
    // No noAction is passed, so cancel just closes the question.
    YesNoDialog::Show(world, texts.Localize("want_to_exit_title"), texts.Localize("want_to_exit_desc"),
                      engine::ToUpperText(texts.Localize("yes_key")), exit.Quit, texts.Localize("cancel_key"));
  } else if (YesNoDialog* open = YesNoDialog::Instance(world)) {
    open->HandleBackButton();
  } else {
    UiWindowsManager::Instance(world).HandleButtonBack();
  }
}

void BackKeyListener::Update() {
  if (!engine::Input::Of(GetWorld()).GetKeyDown(engine::KeyCode::Escape)) return;
  // A press made before Ready returns true is discarded, not kept for later.
  if (Ready && !Ready()) return;
  HandleBackKey(GetWorld(), Exit);
}

}  // namespace cairn::ui
