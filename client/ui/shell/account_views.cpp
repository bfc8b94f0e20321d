/*
 * Carries out what the account screens do once they are built. The reset goes from the button
 * through a yes/no question to a window with a fresh code, and typing that code starts the reset
 * in GameCore. The mail pop-up reports an event only after the mail was opened, and the community
 * buttons are shown or hidden again at each language change. The environment switch counts taps
 * against a fixed order and, at the end, rewrites the file the next start reads.
 */
#include "client/ui/shell/account_views.h"

#include <filesystem>
#include <fstream>

#include "client/boot/config.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/shell/outside_links.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/widget_steps.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/app/application.h"
#include "engine/math/engine_random.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/text/text_case.h"
#include "engine/time/frame_time.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

namespace {

}  // namespace

// ---- the reset ----

void DeleteUserBtn::Awake() {
  if (auto* button = GetComponent<engine::Button>()) button->OnClick().AddListener([this] { DeleteUser(); });
}

// Asks nothing without a game core or a network connection. The answer's callback captures the
// world and not this button, so it doesn't depend on the button still existing when the player
// answers.
void DeleteUserBtn::DeleteUser() {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->CheckNetworkConnection(true)) return;
  GameLocalization& texts = GameLocalization::Of(world);
  YesNoDialog::Show(world, texts.Localize("game_reset_title_key"), texts.Localize("game_reset_description_key"),
                    engine::ToUpperText(texts.Localize("yes_button_key")), [&world] { GameResetView::Show(world); },
                    texts.Localize("cancel_key"));
}

GameResetView::GameResetView(const GameResetView& original) = default;

// The window is reused between openings, so the new code is set before it is shown; otherwise the
// previous code and input would appear.
void GameResetView::Show(engine::World& world) {
  UiWindowsManager& windows = UiWindowsManager::Instance(world);
  windows.GetOrCreate<GameResetView>().ResetView();
  windows.Show<GameResetView>();
}

void GameResetView::Awake() {
  if (engine::InputField* input = _inputText.Get()) {
    input->OnValueChanged().AddListener([this](const std::string& text) { CheckText(text); });
  }
  ReplaceClick(_cancelButton, [this] { HideView(); });
  ReplaceClick(_closeButton, [this] { HideView(); });
}

void GameResetView::HideView() { UiWindowsManager::Instance(GetWorld()).Hide<GameResetView>(); }

void GameResetView::ResetView() {
  _code = std::to_string(GetWorld().Random().Range(1000, 9999));
  if (engine::Text* description = _description.Get()) description->SetText(_code);
  // Emptied without the change signal, so the reset of the view doesn't itself run CheckText.
  if (engine::InputField* input = _inputText.Get()) input->SetTextWithoutNotify("");
}

// Runs at every change of the input. With the code 4821, "482" does nothing and the final 1 starts
// the reset at once. The code is empty until the first ResetView, and without the first check an
// emptied input would match it.
void GameResetView::CheckText(const std::string& text) {
  if (_code.empty() || text != _code) return;
  HideView();
  if (GameCore* core = GameCore::Instance(GetWorld())) {
    // Runs on by itself: the reset outlives this window.
    const async::Task<void> reset = core->ResetGameAndReload();
    static_cast<void>(reset);
  }
}

// ---- the mail to the developers ----

WriteDevelopersPopUp::WriteDevelopersPopUp(const WriteDevelopersPopUp& original) = default;

// The clicks are bound here at every opening, not in an Awake, so opening the pop-up by any way
// that skips this method would leave its buttons without these handlers.
void WriteDevelopersPopUp::Show(engine::World& world) {
  UiWindowsManager& windows = UiWindowsManager::Instance(world);
  WriteDevelopersPopUp& popUp = windows.GetOrCreate<WriteDevelopersPopUp>();
  ReplaceClick(popUp._closeBtn, [&popUp] { popUp.DisableWindow(); });
  ReplaceClick(popUp._writeDevelopersBtn, [&popUp] { popUp.WriteDevelopers(); });
  windows.Show<WriteDevelopersPopUp>();
  popUp.ShowWindow();
}

void WriteDevelopersPopUp::WriteDevelopers() {
  engine::World& world = GetWorld();
  // A mail the outside-links gate refused opened nothing: nothing was sent to tell of.
  if (!OpenMail(world, GameLocalization::Of(world).Localize("helpMail"), "Cairn Survival - RATE US",
                "Dear Cairn Team, I would like to tell you that:", "the mail to the developers")) {
    return;
  }
  // Without a core or its event manager the mail has still opened; just the event is dropped.
  if (GameCore* core = GameCore::Instance(world); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().PushEvent(write_developers_pop_up_events::EmailToDevelopersSendEvent{});
  }
}

// ---- the community buttons ----

void SocialNetworkButtonsGroup::Awake() {
  // The key is captured as a view, which is fine for the class's constants; a view of a temporary
  // string would dangle by the time of the tap.
  const auto bind = [this](engine::Ref<engine::Button>& button, std::string_view key) {
    if (engine::Button* b = button.Get()) {
      // The address as the language has it at the tap.
      b->OnClick().AddListener([this, key] {
        engine::World& world = GetWorld();
        OpenWebPage(world, GameLocalization::Of(world).Localize(key), "a community button");
      });
    }
  };
  bind(_discordBtn, DISCORD_KEY);
  bind(_vkBtn, VK_KEY);
  bind(_fbBtn, FACEBOOK_KEY);
}

// A connection of 0 means not subscribed, so the listener is added once. The refresh that follows
// catches a language change made while the object was disabled.
void SocialNetworkButtonsGroup::OnEnable() {
  if (subscription_ == 0) {
    subscription_ = GameLocalization::Of(GetWorld()).OnLocalizationChanged().Add([this] { Refresh(); });
  }
  Refresh();
}

void SocialNetworkButtonsGroup::OnDisable() {
  // The listener captures this object, so it must not stay in the signal after the object is
  // disabled.
  if (subscription_ != 0) GameLocalization::Of(GetWorld()).OnLocalizationChanged().Remove(subscription_);
  subscription_ = 0;
}

void SocialNetworkButtonsGroup::Refresh() {
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  // Relies on Localize returning "#" and the key for a text the language lacks:
  // "#community_Vk_url_key" means there is no address, and that button is hidden.
  const auto has = [&texts](std::string_view key) { return texts.Localize(key) != "#" + std::string(key); };
  if (engine::Button* vk = _vkBtn.Get()) {
    // This button needs both: Russian as the current language and an address in it.
    vk->GetGameObject().SetActive(texts.CurrentLanguage() == GameLocalization::LanguageType::ru && has(VK_KEY));
  }
  if (engine::Button* fb = _fbBtn.Get()) fb->GetGameObject().SetActive(has(FACEBOOK_KEY));
  if (engine::Button* discord = _discordBtn.Get()) discord->GetGameObject().SetActive(has(DISCORD_KEY));
}

// ---- the hidden environment switch ----

void SwitchEnvironmentView::Start() {
  ReplaceClick(_one, [this] { Process(1); });
  ReplaceClick(_two, [this] { Process(2); });
  ReplaceClick(_three, [this] { Process(3); });
  ReplaceClick(_four, [this] { Process(4); });
}

// _currentNeed is the index of the next expected tap and stays from 0 to 7 between calls. A wrong
// tap clears the progress and doesn't count as a new first tap: after 1, 3, 1 the sequence has to
// begin again with another 1.
void SwitchEnvironmentView::Process(int tap) {
  if (tap != _order[static_cast<std::size_t>(_currentNeed)]) {
    _currentNeed = 0;
    return;
  }
  // Each right tap restarts the clock, so the limit in Update applies to the pause between two
  // taps, not to the whole sequence.
  _timer = 0;
  if (++_currentNeed < static_cast<int>(_order.size())) return;
  _currentNeed = 0;
  Switch();
}

// Drops a begun sequence after more than one second without a right tap. With no sequence begun,
// the clock is held at zero.
void SwitchEnvironmentView::Update() {
  if (_currentNeed == 0) {
    _timer = 0;
    return;
  }
  _timer += GetWorld().Time().DeltaTime();
  if (_timer > 1.0f) {
    _currentNeed = 0;
    _timer = 0;
  }
}

void SwitchEnvironmentView::Switch() {
  engine::World& world = GetWorld();
  const std::filesystem::path file = world.App().PersistentDataPath() / Config::kEnvironmentFileName;
  std::string current;
  {
    // The inner block closes the reader before the same file is opened for writing.
    std::ifstream in(file);
    if (in) std::getline(in, current);
  }
  // Anything but the staging name leads to staging, a missing or empty file included, so the first
  // switch on a device without the file selects staging.
  const Config::Environment next = current == Config::EnvironmentName(Config::Environment::Staging)
                                       ? Config::Environment::Production
                                       : Config::Environment::Staging;
  const std::string name(Config::EnvironmentName(next));
  std::ofstream out(file, std::ios::trunc);
  out << name;
  // Closing flushes the buffered name, so a write that fails just then is also caught by the check
  // below.
  out.close();
  if (!out) {
    // The file is what the next start reads: unwritten, nothing switched.
    world.Log().LogError("[SwitchEnvironmentView] \"" + file.string() + "\" could not be written");
    YesNoDialog::Show(world, "!!!", "Environment not switched: " + file.string() + " could not be written", "Ok");
    return;
  }
  YesNoDialog::Show(world, "!!!", "Environment switched to " + name + ", need restart", "Ok");
}

}  // namespace cairn::ui
