/*
 * Drives the news panel by switching three objects: background and news window while open, the
 * reopen button while closed. Awake hides all three, then runs SetUp at once when the session has
 * started, or leaves it to the session start event. SetUp picks the first active news, fills the
 * texts and decides between OpenNews and CloseNews. Opening starts a countdown that Update runs
 * down and ends with CloseNews. _currNews ties the steps together: while it is null, OpenNews does
 * nothing.
 */
#include "client/ui/shell/news_ui.h"

#include <cmath>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/panel_colors.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "core/defs/definitions.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/time/frame_time.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commands/members/system_news_module_cmd.h"
#include "logic/progression/action_types.h"
#include "logic/survival/game_constants_def.h"

namespace cairn::ui {

namespace {

// Kept in the world's statics rather than in the panel, so a second NewsUi in the same world sees
// that the news was already handled.
struct NewsRunState {
  bool FirstPassed = false;
};

void SetActive(engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

NewsUi::NewsUi(const NewsUi& original) = default;

NewsUi* NewsUi::Find(engine::World& world) { return world.FindObjectOfType<NewsUi>(true); }

bool& NewsUi::FirstPassed(engine::World& world) { return world.Statics().Get<NewsRunState>().FirstPassed; }

void NewsUi::Awake() {
  // Hidden first because SetUp may find no news, or may run only at a later session start; until
  // then neither the window nor the reopen button shows.
  SetActive(_newsContainer, false);
  SetActive(_openNewsContainer, false);
  SetActive(_bg, false);
  if (engine::Button* next = _continueButton.Get()) next->OnClick().AddListener([this] { CloseNews(); });
  if (engine::Button* open = _openNewsButton.Get()) open->OnClick().AddListener([this] { OpenNews(); });
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return;
  if (core->IsSessionStarted()) {
    SetUp();
  } else if (core->HasGameEvents()) {
    core->GameEvents().SubscribeTo(BindEventHandler<&NewsUi::OnSessionStart>(this));
    // Remembered so that OnDestroy removes the handler only when it was added here.
    subscribed_ = true;
  }
}

void NewsUi::OnDestroy() {
  if (!subscribed_) return;
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().UnSubscribeTo(BindEventHandler<&NewsUi::OnSessionStart>(this));
  }
}

void NewsUi::OnSessionStart(const RegisterSessionStartEvent&) { SetUp(); }

void NewsUi::SetUp() {
  engine::World& world = GetWorld();
  _currNews = nullptr;
  Commands* cmd = hud::Facade(world);
  const IDefinitions* defs = hud::Definitions(world);
  if (cmd == nullptr || defs == nullptr) return;
  const List<const SystemNews*> news = MemberOf<SystemNewsModuleCmd>(*cmd)->GetActiveSortedNews();
  if (news.empty()) return;
  _currNews = news.front();
  GameLocalization& texts = GameLocalization::Of(world);
  if (engine::Text* title = _titleText.Get()) title->SetText(texts.TryLocalize(_currNews->GetNameKey()));
  if (engine::Text* text = _descriptionWrapper.Get()) text->SetText(texts.TryLocalize(_currNews->GetDescriptionKey()));
  // Set before OpenNews below, which copies it into _durationLeft; the other way round, the first
  // opening would start from 0 and the next Update would close it.
  _displayDurationTime = defs->Get<GameConstantsDef>().NewsWindowCloseTimer;
  bool& passed = FirstPassed(world);
  // Texts and duration are filled by now, but a panel built after the first pass stays as Awake
  // left it, with all three objects hidden.
  if (passed) return;
  if (MemberOf<SystemNewsModuleCmd>(*cmd)->IsRead(_currNews->Id)) {
    CloseNews();
  } else {
    const int32_t sessions = MemberOf<StatisticModuleCmd>(*cmd)->GetStatisticCount(ActionType::SessionCount, "sessions");
    OpenNews();
    // In the first session OpenNews still runs, so the Read command is issued before the window
    // closes again and leaves just the reopen button.
    if (sessions == 1) CloseNews();
  }
  // Reached only with news at hand: the returns above for missing commands, definitions or news
  // leave the flag false, so a later SetUp can still open the panel.
  passed = true;
}

bool NewsUi::IsOpened() const {
  const engine::GameObject* news = _newsContainer.Get();
  return news != nullptr && news->ActiveInHierarchy();
}

void NewsUi::OpenNews() {
  if (_currNews == nullptr) return;
  Commands* cmd = hud::Facade(GetWorld());
  // Tested first so that reopening news already read issues no second Read command.
  if (cmd != nullptr && !MemberOf<SystemNewsModuleCmd>(*cmd)->IsRead(_currNews->Id)) {
    MemberOf<SystemNewsModuleCmd>(*cmd).Read(_currNews->Id);
  }
  SetActive(_bg, true);
  SetActive(_newsContainer, true);
  SetActive(_openNewsContainer, false);
  // Each opening restarts the full countdown, also one from the reopen button.
  _durationLeft = _displayDurationTime;
}

void NewsUi::CloseNews() {
  SetActive(_bg, false);
  SetActive(_newsContainer, false);
  SetActive(_openNewsContainer, true);
}

void NewsUi::Update() {
  if (!IsOpened()) return;
  _durationLeft -= GetWorld().Time().DeltaTime();
  // The seconds are cut, not rounded: with 4.9 left the label shows 4, and during the last second
  // it shows 0 while the window is still open.
  if (engine::Text* timer = _displayTimeText.Get()) {
    timer->SetText(GameLocalization::Of(GetWorld())
                       .LocalizeFormat("news_timer_title_key", {FormatArg(static_cast<int>(std::trunc(_durationLeft)))}));
  }
  if (_durationLeft <= 0) CloseNews();
}

NewsUi& BuildNewsPanel(engine::RectTransform& root) {
  engine::RectTransform& rect = Stretched(root, "NewsUi");
  // Woken once its parts are in place.
  rect.GetGameObject().SetActive(false);
  auto& news = rect.GetGameObject().AddComponent<NewsUi>();
  engine::RectTransform& bg = Stretched(rect, "Background");
  FlatImage(bg, {0, 0, 0, 0.7f}, true);
  news._bg = &bg.GetGameObject();
  engine::RectTransform& panel = Anchored(rect, "News", {0.5f, 0.5f}, {0, 80}, {940, 1100});
  FlatImage(panel, panel_colors::kDialogPanel, true);
  news._newsContainer = &panel.GetGameObject();
  news._titleText = &Label(Anchored(panel, "Title", {0.5f, 1}, {0, -70}, {860, 100}), "Text", 52, engine::TextAnchor::MiddleCenter);
  news._descriptionWrapper =
      &Label(Anchored(panel, "Description", {0.5f, 1}, {0, -200}, {860, 640}), "Text", 38, engine::TextAnchor::UpperLeft);
  news._displayTimeText = &Label(Anchored(panel, "Timer", {0.5f, 0}, {0, 200}, {860, 70}), "Text", 34, engine::TextAnchor::MiddleCenter);
  // Receives each button's label from TextButton. The second call points it at the reopen button's
  // label, so work on the first must be finished before that.
  engine::Text* label = nullptr;
  news._continueButton = &TextButton(panel, "ContinueButton", {0.5f, 0}, {0, 70}, {420, 110}, panel_colors::kDialogGreen, label);
  label->SetText("continue_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  // A child of the root, not of the news window, so it can show while the window is hidden.
  engine::RectTransform& reopen = Anchored(rect, "OpenNews", {1, 1}, {-40, -40}, {200, 100});
  news._openNewsContainer = &reopen.GetGameObject();
  news._openNewsButton = &TextButton(reopen, "OpenNewsButton", {0.5f, 0.5f}, {0, 0}, {200, 100}, panel_colors::kDialogGrey, label);
  label->SetText("news_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  rect.GetGameObject().SetActive(true);
  return news;
}

}  // namespace cairn::ui
