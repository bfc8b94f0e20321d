#pragma once
// The one question dialog of the game: a title, a description, a yes button, an optional no
// button and close button, and a dimming blocker behind. It is opened through static calls from
// anywhere, lives outside the window manager as its own top-level object (kept across scene
// loads, on a canvas above the windows) and at most one is open: a question asked while one is
// open, also in the 0.5 s before a closed one goes, is dropped.
//
//   YesNoDialog::Show(world, title, text, "OK");
//   YesNoDialog::Show(world, title, text, yes, [&] { Delete(); }, no, {});
//   YesNoDialog::ShowWithFade(world, title, text, yes, [&] { Travel(); }, no, {});
//
// Yes, no (when it closes), the blocker and the close button each start the hide animation and
// the dialog goes 0.5 s later (a fade-mode yes first fades the screen to black over 1 s and runs
// its action then). Its template is "UI/YesNoDialog" (RegisterYesNoDialog).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"

namespace cairn::engine {
class Button;
class Image;
class Resources;
class Sprite;
class Text;
class World;
}  // namespace cairn::engine

namespace cairn::ui {

class BGTextFitter;
class FadeView;

struct AdditionalYesNoDialogSettings {
  enum class BtnType { Default = 0, Error = 1 };

  std::function<void()> ModalBlockerClick;
  bool IsFade = false;
  std::function<std::string()> GetYesButtonName;
  std::function<std::string()> GetNoButtonName;
  bool EnableCloseBtn = false;
  std::function<bool()> GetYesButtonInteractable;
  std::function<bool()> GetNoButtonInteractable;
  std::function<void()> ActionToCallOnUpdate;
  BtnType YesButtonType = BtnType::Default;
  BtnType NoButtonType = BtnType::Default;
  bool CloseByNoClick = true;
  std::function<void()> AdditionalCloseBtnAction;
  std::function<void()> OnDisableDialog;
};

class YesNoDialog final : public PopUp, public IBackButtonHandler {
 public:
  using Action = std::function<void()>;

  YesNoDialog() = default;
  YesNoDialog(const YesNoDialog&) = default;

  static void Show(engine::World& world, const std::string& title, const std::string& description,
                   const std::string& yesButtonName);
  static void Show(engine::World& world, const std::string& title, const std::string& description,
                   const std::string& yesButtonName, Action yesAction);
  static void Show(engine::World& world, const std::string& title, const std::string& description,
                   const std::string& yesButtonName, Action yesAction, const std::string& noButton);
  static void Show(engine::World& world, const std::string& title, const std::string& description,
                   const std::string& yesButtonName, Action yesAction, const std::string& noButton, Action noAction);
  static void Show(engine::World& world, const std::string& title, const std::string& description,
                   const std::string& yesButtonName, Action yesAction, const std::string& noButton, Action noAction,
                   const AdditionalYesNoDialogSettings& settings);
  static void ShowWithFade(engine::World& world, const std::string& title, const std::string& description,
                           const std::string& yesButtonName, Action yesAction, const std::string& noButton,
                           Action noAction);
  // The open dialog's object exists (a destroyed one counts as closed at once).
  static bool IsActive(engine::World& world);
  // Destroys the open dialog at once, without its animation.
  static void DestroyCurrent(engine::World& world);
  static YesNoDialog* Instance(engine::World& world);

  // The no button's click, when it is enabled and shown; nothing otherwise.
  void HandleBackButton() override;

  // The parts of the template, set by its builder.
  struct Parts {
    engine::Ref<BGTextFitter> BgTextFitter;
    engine::Ref<engine::Button> CloseButton;
    engine::Ref<engine::Button> YesButton;
    engine::Ref<engine::Button> NoButton;
    engine::Ref<engine::Button> ModalBlockerButton;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> DescriptionText;
    engine::Ref<engine::Text> YesText;
    engine::Ref<engine::Text> NoText;
    engine::Ref<engine::Image> ModalBlocker;
    engine::Ref<FadeView> Fade;
    std::shared_ptr<const engine::Sprite> ErrorBtnSprite;
  };
  Parts& GetParts() { return parts_; }

 protected:
  void Update() override;

 private:
  static bool Open(engine::World& world, const std::string& title, const std::string& description,
                   const std::string& yesText, const std::string& noText, Action yesAction, Action noAction,
                   const AdditionalYesNoDialogSettings& settings);
  void Setup(const std::string& title, const std::string& description, const std::string& yesText,
             const std::string& noText, Action yesAction, Action noAction,
             const AdditionalYesNoDialogSettings& settings);
  void ApplyButtonType(engine::Button& button, AdditionalYesNoDialogSettings::BtnType type);
  void OnYes();
  void OnNo();
  void OnBlocker();
  void DestroyLater();

  Parts parts_;
  Action yesAction_;
  Action noAction_;
  Action modalBlockerClick_;
  bool isFade_ = false;
  bool closeByNoClick_ = true;
  Action actionToCallOnUpdate_;
  std::function<std::string()> getYesButtonName_;
  std::function<std::string()> getNoButtonName_;
  std::function<bool()> getYesButtonInteractable_;
  std::function<bool()> getNoButtonInteractable_;
  Action onDisableDialog_;
};

// Registers the dialog's template "UI/YesNoDialog".
void RegisterYesNoDialog(engine::Resources& resources);

// The back key of the app: when there is no window manager yet, or one of the exit screens
// (the HUD, the global map) is the front-most window, the exit question (yes quits); else, with
// no question open, the window manager's back key; else the open question's own.
struct BackKeyExit {
  std::vector<WindowType> ExitScreens;
  std::function<void()> Quit;
};
void HandleBackKey(engine::World& world, const BackKeyExit& exit);

// Calls HandleBackKey in each frame the back key goes down, once Ready (when set) says start-up
// is over. For a root other than the game core, whose back key already comes here through the
// window system's BootstrapUi (bootstrap_dialogs.h).
class BackKeyListener final : public engine::Behaviour {
 public:
  BackKeyListener() = default;
  BackKeyListener(const BackKeyListener&) = default;
  BackKeyExit Exit;
  std::function<bool()> Ready;

 protected:
  void Update() override;
};

}  // namespace cairn::ui
