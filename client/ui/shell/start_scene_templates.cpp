/*
 * Builds the start screen's objects in code and hands the parts to the two components that run it.
 * RegisterStartScene only files the builder under the scene's name; the objects come into being
 * when the world runs it. The builder adds the background first, then the title, version and
 * sign-in buttons, then the blocker and last the terms panel, so later parts lie over earlier
 * ones. StartSceneUI and TermsOfServiceAcceptWindow later decide what is visible and what a press
 * does, so no listener is attached here.
 */
#include "client/ui/shell/start_scene_ui.h"

#include <string>

#include "client/resources/client_scenes.h"
#include "client/resources/scene_names.h"
#include "client/ui/panel_colors.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

namespace {

// The platforms' buttons carry their own names; the game's own button reads in the player's
// language.
engine::Button& SignInButton(engine::RectTransform& parent, const char* name, float y, const char* text,
                             bool textIsKey = false) {
  // TextButton hands the label back through its last argument, which is why it can be written to
  // right after the call.
  engine::Text* label = nullptr;
  engine::Button& button = TextButton(parent, name, {0.5f, 0.5f}, {0, y}, {640, 120}, panel_colors::kDialogGreen, label);
  label->SetText(text);
  // A key is first written as the label's text, so it is already there when the component is
  // added.
  if (textIsKey) label->GetGameObject().AddComponent<LocalizedLabel>();
  return button;
}

void BuildStartScene(engine::World& world) {
  engine::GameObject& root = world.CreateObject(kStartScreenObject);
  engine::RectTransform& rootRect = root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::Canvas>();
  auto& scaler = root.AddComponent<engine::CanvasScaler>();
  scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  // Sizes and offsets below are in units of this reference: a title 1000 wide leaves 80 of the
  // 1080.
  scaler.SetReferenceResolution({1080, 1920});
  scaler.SetMatchWidthOrHeight(0);
  FlatImage(Stretched(rootRect, "Background"), panel_colors::kBackdrop);

  StartSceneUI& screen = root.AddComponent<StartSceneUI>();
  engine::Text& title = Label(Anchored(rootRect, "Title", {0.5f, 1}, {0, -300}, {1000, 200}), "Text", 110,
                              engine::TextAnchor::MiddleCenter);
  title.SetText("Cairn");
  title.SetFontStyle(engine::FontStyle::Bold);
  screen._version = &Label(Anchored(rootRect, "Version", {0, 0}, {30, 30}, {500, 60}), "Text", 32, engine::TextAnchor::LowerLeft);

  // Rows lie 150 apart and are 120 high, which leaves gaps of 30. The places are fixed, so a
  // button hidden by StartSceneUI leaves its row empty.
  engine::RectTransform& buttons = Anchored(rootRect, "SignInButtons", {0.5f, 0.5f}, {0, -200}, {700, 800});
  screen._connectOverDevice = &SignInButton(buttons, "ConnectOverDevice", 300, "start_play_btn_key", true);
  screen._connectOverGp = &SignInButton(buttons, "ConnectOverGp", 150, "Google Play Games");
  screen._connectOverFb = &SignInButton(buttons, "ConnectOverFb", 0, "Facebook");
  screen._connectOverAppleButton = &SignInButton(buttons, "ConnectOverApple", -150, "Sign in with Apple");
  screen._connectGameCenterAppleButton = &SignInButton(buttons, "ConnectGameCenterApple", -300, "Game Center");

  engine::RectTransform& blocker = Stretched(rootRect, "ModalBlocker");
  FlatImage(blocker, engine::Color{0, 0, 0, 0.5f}, true);
  // Built active; StartSceneUI switches it off when its start routine runs.
  screen._modalBlocker = &blocker.GetGameObject();

  // The terms panel over everything, hidden until the screen shows it.
  engine::RectTransform& termsRoot = Stretched(rootRect, "TermsOfServiceAcceptWindow");
  FlatImage(termsRoot, engine::Color{0, 0, 0, 0.6f}, true);
  // Switched off before the component is added: its Awake and OnEnable use the references filled
  // in below, which would still be empty if they ran at once.
  termsRoot.GetGameObject().SetActive(false);
  TermsOfServiceAcceptWindow& terms = termsRoot.GetGameObject().AddComponent<TermsOfServiceAcceptWindow>();
  engine::RectTransform& panel = Anchored(termsRoot, "Panel", {0.5f, 0.5f}, {0, 0}, {900, 1100});
  FlatImage(panel, panel_colors::kDialogPanel, true);
  terms._titleText = &Label(Anchored(panel, "Title", {0.5f, 1}, {0, -40}, {820, 110}), "Text", 54, engine::TextAnchor::MiddleCenter);
  terms._contentText = &Label(Anchored(panel, "Content", {0.5f, 1}, {0, -170}, {820, 560}), "Text", 38, engine::TextAnchor::UpperLeft);
  engine::Text* agreementText = nullptr;
  terms._agreementButton = &TextButton(panel, "AgreementButton", {0.5f, 0}, {0, 200}, {640, 110}, panel_colors::kDialogGrey, agreementText);
  terms._agreementButtonText = agreementText;
  engine::Text* acceptText = nullptr;
  terms._acceptButton = &TextButton(panel, "AcceptButton", {0.5f, 0}, {0, 50}, {640, 120}, panel_colors::kDialogGreen, acceptText);
  terms._acceptButtonText = acceptText;
  // Without this reference the screen would wait for an acceptance that the player has no panel to
  // give.
  screen.termsOfServiceAcceptWindow = &terms;
}

}  // namespace

void RegisterStartScene(engine::World& world) { world.RegisterScene(std::string(SceneNames::StartScene), BuildStartScene); }

}  // namespace cairn::ui
