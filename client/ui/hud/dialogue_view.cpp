/*
 * Turns a dialogue chain into a queue of localised lines and walks one panel through it. The Show
 * overloads all end in the last one, which closes any open panel, makes a new one from the
 * template, fills it and records it in the world's statics. After that NextView is the single step
 * forward, taken by Update when a line's time is up, by the skip button and by SkipAll. When no
 * line is left, NextView calls DestroyCurrent, which clears the record, puts the HUD back and runs
 * the close action.
 */
#include "client/ui/hud/dialogue_view.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/objects/object_windows.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/dialogue_module_cmd.h"
#include "logic/survival/dialogue_module.h"

namespace cairn::ui {

namespace {

// Held once per world, so each world has at most one recorded panel; Show sets the reference and
// DestroyCurrent clears it.
struct DialogueViewStatics {
  engine::Ref<DialogueView> Instance;
};

DialogueViewStatics& Statics(engine::World& world) { return world.Statics().Get<DialogueViewStatics>(); }

HUDView& Hud(engine::World& world) { return UiWindowsManager::Instance(world).GetOrCreate<HUDView>(); }

}  // namespace

// ---- the line and the chain ----

DialogueSettings DialogueSettings::FromDialog(engine::World& world, const Dialogue& dialogue) {
  GameLocalization& texts = GameLocalization::Of(world);
  DialogueSettings line;
  line.Title = texts.Localize(dialogue.HasOverrideTitle() ? dialogue.OverrideName : dialogue.GetNameKey());
  line.Description = texts.Localize(dialogue.GetDescriptionKey());
  line.Sprite = GameItemExtensions::LoadSprite(world, dialogue);
  line.ShowTime = dialogue.ShowTime;
  line.DialogueId = dialogue.Id;
  return line;
}

DialogueViewSettings DialogueViewSettings::FromDialogueChain(engine::World& world, const DialogueChain& chain,
                                                             std::function<void()> onClose) {
  DialogueViewSettings settings;
  for (const Dialogue* dialogue : chain.Dialogues) {
    // Each line gets its own shared object because GetNext finds its place by address, which keeps
    // two lines with equal texts apart.
    settings.DialogueQueue.push_back(std::make_shared<DialogueSettings>(DialogueSettings::FromDialog(world, *dialogue)));
  }
  settings.OnClose = std::move(onClose);
  return settings;
}

std::shared_ptr<DialogueSettings> DialogueViewSettings::GetNext(const DialogueSettings* current) const {
  // Stays 0 when current is null or not found, which yields the first line. In a queue of three,
  // the line at index 1 gives index 2, and the line at index 2 gives 3, which is past the end and
  // returns null.
  std::size_t next = 0;
  for (std::size_t i = 0; i < DialogueQueue.size(); ++i) {
    if (DialogueQueue[i].get() == current) {
      next = i + 1;
      break;
    }
  }
  return next < DialogueQueue.size() ? DialogueQueue[next] : nullptr;
}

// ---- the view ----

DialogueView::DialogueView(const DialogueView& original)
    : engine::Behaviour(original),
      _title(original._title),
      _text(original._text),
      _skipBtn(original._skipBtn),
      _iconImage(original._iconImage),
      _iconImageRect(original._iconImageRect),
      _marginNoIcon(original._marginNoIcon) {}

void DialogueView::Show(engine::World& world, const std::string& chainId) {
  Commands* facade = reach::Facade(world);
  if (facade == nullptr) throw std::logic_error("DialogueView: the game core is not ready");
  // The chain is looked up before anything is closed, so an unknown id leaves the panel that is
  // already open untouched.
  const DialogueChain& chain = MemberOf<DialogueModuleCmd>(*facade)->GetChain(chainId);
  Show(world, DialogueViewSettings::FromDialogueChain(world, chain, nullptr));
}

void DialogueView::Show(engine::World& world, const DialogueChain& dialogueChain, std::function<void()> onClose) {
  Show(world, DialogueViewSettings::FromDialogueChain(world, dialogueChain, std::move(onClose)));
}

void DialogueView::Show(engine::World& world, DialogueViewSettings settings) {
  // Must come before SetState below: closing puts the HUD back in its earlier mode, and doing that
  // later would undo the dialogue mode of the new panel.
  DestroyCurrent(world);
  const auto* original = world.App().Resources().Load<engine::GameObject>(kDialogueViewTemplate);
  if (original == nullptr) throw std::runtime_error("There is not ui prefab in path \"UI/DialogueView\"");
  engine::GameObject& made = world.Instantiate(*original);
  made.SetActive(true);
  DialogueView* view = made.GetComponent<DialogueView>();
  if (view == nullptr) throw std::logic_error("the template \"UI/DialogueView\" holds no DialogueView");
  view->Setup(std::move(settings));
  // Recorded only after Setup. With an empty queue Setup finds no line and nothing recorded to
  // destroy, so the panel closes from a later Update instead.
  Statics(world).Instance = view;
  world.KeepAcrossSceneLoads(made);
  Hud(world).SetState(HUDViewState::OnDialogue);
}

// Current is read again on each turn, so a chain opened by a close action is skipped too, and the
// loop ends only when no panel is open.
void DialogueView::SkipAll(engine::World& world) {
  while (DialogueView* view = Current(world)) view->NextView(true);
}

bool DialogueView::IsShowing(engine::World& world) { return Current(world) != nullptr; }

DialogueView* DialogueView::Current(engine::World& world) {
  const DialogueViewStatics* statics = world.Statics().Find<DialogueViewStatics>();
  return statics != nullptr ? statics->Instance.Get() : nullptr;
}

void DialogueView::DestroyCurrent(engine::World& world) {
  DialogueView* view = Current(world);
  if (view == nullptr) return;
  // The view is taken out before its close action runs, so a close action that opens the next
  // chain opens it rather than closing this one again.
  Statics(world).Instance.Reset();
  // Makes NextView return at once if a click or an Update still reaches this view.
  view->_closed = true;
  // Moved into a local because the action runs after the view has been handed over for
  // destruction.
  std::function<void()> onClose = std::move(view->_onClose);
  world.Destroy(view->GetGameObject());
  // The HUD goes back before the close action runs; the other way round, a chain opened by that
  // action would lose its dialogue mode.
  HUDView& hud = Hud(world);
  hud.SetState(hud.PreviousState());
  if (onClose) onClose();
}

void DialogueView::Setup(DialogueViewSettings settings) {
  _dialogueViewSettings = std::move(settings);
  _onClose = _dialogueViewSettings.OnClose ? _dialogueViewSettings.OnClose : [] {};
  if (engine::Button* skip = _skipBtn.Get()) {
    // Cleared first so that a repeated Setup does not leave two listeners and advance two lines
    // per click.
    skip->OnClick().RemoveAllListeners();
    skip->OnClick().AddListener([this] { NextView(true); });
  }
  // With no current line, NextView reports nothing and GetNext starts at the head of the queue.
  _currentDialogueSettings = nullptr;
  NextView(false);
}

void DialogueView::NextView(bool isSkipped) {
  if (_closed) return;
  if (const DialogueSettings* shown = _currentDialogueSettings.get()) {
    // Pushed before the step below, while the current line is still the one that ended.
    if (InGameEventManager* events = reach::Events(GetWorld())) events->PushEvent(OnPhraseCompleted{shown->DialogueId, isSkipped});
  }
  _currentDialogueSettings = _dialogueViewSettings.GetNext(_currentDialogueSettings.get());
  if (_currentDialogueSettings) {
    Setup(*_currentDialogueSettings);
  } else {
    DestroyCurrent(GetWorld());
  }
}

void DialogueView::Setup(const DialogueSettings& line) {
  if (engine::Text* title = _title.Get()) title->SetText(line.Title);
  if (engine::Text* text = _text.Get()) text->SetText(line.Description);
  if (engine::Image* icon = _iconImage.Get()) {
    icon->SetSprite(line.Sprite);
    // Has to precede GetTextMargin, which reads the enabled flag. A line without a portrait gets
    // the indent of _marginNoIcon, 40 by default; one with a portrait 120 wide gets 120.
    icon->SetEnabled(line.Sprite != nullptr);
  }
  _estimatedTime = line.ShowTime;
  const float indent = GetTextMargin().x;
  for (engine::Text* label : {_text.Get(), _title.Get()}) {
    if (label == nullptr) continue;
    engine::RectTransform& rect = label->Rect();
    rect.SetOffsetMin({indent, rect.OffsetMin().y});
  }
  // Restarting the clock gives the new line its full time and locks the skip button again for its
  // first half second.
  _time = 0.0f;
}

engine::Vector4 DialogueView::GetTextMargin() const {
  const engine::Image* icon = _iconImage.Get();
  const engine::RectTransform* iconRect = _iconImageRect.Get();
  if (icon == nullptr || !icon->Enabled() || iconRect == nullptr) return _marginNoIcon;
  return {iconRect->GetRect().width, 0.0f, 0.0f, 0.0f};
}

void DialogueView::Update() {
  // A line of 3 s can be skipped between 0.5 s and 2.5 s; a line of 1 s or less never meets both
  // conditions and runs out by itself.
  if (engine::Button* skip = _skipBtn.Get()) skip->SetInteractable(_time > 0.5f && _estimatedTime - _time > 0.5f);
  if (_time > _estimatedTime) {
    NextView(false);
    return;
  }
  _time += GetWorld().Time().UnscaledDeltaTime();
}

}  // namespace cairn::ui
