/*
 * Keeps one tab's look, click signal and badge in step with its quest type. Initialize runs lazily
 * from the public calls and from the first badge check, so no caller has to set the tab up first.
 * Game events and OnEnable both end in DrawCounter, which asks CheckCounter again instead of
 * trusting a stored answer, and shows or hides the badge.
 */
#include "client/ui/quests/quest_group_toggle.h"

#include "client/core/core_reach.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/ui_widgets.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/diary_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "client/play/reward_for_online_time_manager.h"
#include "logic/commands/members/reward_for_online_module_cmd.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/progression/quest_module.h"

namespace cairn::ui {

// The button, the click listeners, the lifetime and the initialized flag are left out, so a copy
// finds its own button and wires its own click on first use.
QuestGroupToggle::QuestGroupToggle(const QuestGroupToggle& original)
    : engine::Behaviour(original),
      _counterUnit(original._counterUnit),
      _questType(original._questType),
      _selectedHighLight(original._selectedHighLight),
      _canvasGroup(original._canvasGroup),
      _isOn(original._isOn) {}

void QuestGroupToggle::Initialize() {
  if (_initialized) return;
  // Set before the rest because SetIsOn below calls Initialize again; with the flag still false
  // the two would recurse without end.
  _initialized = true;
  if (CounterUnit* badge = _counterUnit.Get()) badge->SetText("");
  _btn = GetComponent<engine::Button>();
  if (engine::Button* button = _btn.Get()) button->OnClick().AddListener([this] { onClick_.Raise(_questType); });
  SetIsOn(_isOn);
}

void QuestGroupToggle::SetIsOn(bool isOn) {
  Initialize();
  _isOn = isOn;
  if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(isOn ? 1.0f : 0.5f);
  if (engine::GameObject* highlight = _selectedHighLight.Get()) highlight->SetActive(isOn);
  if (engine::Button* button = _btn.Get()) button->SetInteractable(!isOn);
}

void QuestGroupToggle::SetInteractable(bool interactable) {
  Initialize();
  if (engine::Button* button = _btn.Get()) button->SetInteractable(interactable);
}

bool QuestGroupToggle::IsCounterNeeded() {
  Initialize();
  _needCounter = CheckCounter();
  return _needCounter;
}

void QuestGroupToggle::DrawCounter() {
  if (!IsActiveAndEnabled()) return;
  const bool needed = IsCounterNeeded();
  if (CounterUnit* badge = _counterUnit.Get()) badge->SetActive(needed);
}

// Without a command facade there is nothing to ask, so the badge stays hidden. The selected
// online-reward tab answers false before its module is asked.
bool QuestGroupToggle::CheckCounter() {
  Commands* cmd = reach::Facade(GetWorld());
  if (cmd == nullptr) return false;
  switch (_questType) {
    case cairn::QuestType::Diary: return MemberOf<DiaryModuleCmd>(*cmd)->HasAnyAvailableRewardsOrUnseenChanges();
    case cairn::QuestType::RewardForOnline:
      if (_isOn) return false;
      return MemberOf<RewardForOnlineModuleCmd>(*cmd)->HasAnyNotTakenAvailableReward(
          GetWorld().Statics().Get<RewardForOnlineTime>().InGameTime);
    default: return MemberOf<QuestModuleCmd>(*cmd)->HasAnyNotSeenQuest(_questType);
  }
}

void QuestGroupToggle::OnEnable() { DrawCounter(); }

// Subscriptions run from Start to OnDestroy, not per enable. Events reaching a disabled tab are
// dropped by DrawCounter, and OnEnable catches up with a fresh check.
void QuestGroupToggle::Start() { Follow(true); }

void QuestGroupToggle::OnDestroy() { Follow(false); }

void QuestGroupToggle::Follow(bool subscribe) {
  hud::Follow<&QuestGroupToggle::OnParameterQuestUpdated>(*this, subscribe);
  hud::Follow<&QuestGroupToggle::OnTakeRewardForOnline>(*this, subscribe);
  hud::Follow<&QuestGroupToggle::OnRewardForOnlineUnlockedByTime>(*this, subscribe);
  hud::Follow<&QuestGroupToggle::OnDiaryStateUpdate>(*this, subscribe);
}

void QuestGroupToggle::OnParameterQuestUpdated(const ParameterQuestUpdatedEvent& e) {
  if (e.QuestType == _questType) DrawCounter();
}

// No type test here: whichever tab receives this runs its own check again.
void QuestGroupToggle::OnTakeRewardForOnline(const TakeRewardForOnlineEvent&) { DrawCounter(); }

void QuestGroupToggle::OnRewardForOnlineUnlockedByTime(const RewardForOnlineUnlockedByTimeEvent&) {
  if (_questType == cairn::QuestType::RewardForOnline) DrawCounter();
}

void QuestGroupToggle::OnDiaryStateUpdate(const DiaryStateUpdateEvent&) {
  if (_questType == cairn::QuestType::Diary) DrawCounter();
}

}  // namespace cairn::ui
