/*
 * Shows the player's active quests in a fixed set of HUD entries, with a counter for those that
 * don't fit. Events and refreshes first bring the pool _activeQuests up to date, then
 * RefreshQuests updates and sorts it and asks for a check at the end of the frame. That check lets
 * UpdateQuestElements assign quests to entries, but only while none of the entries is animating;
 * otherwise it waits for their animations to end. _needRefresh carries the request from the events
 * to the check, so several changes in a frame lead to one assignment.
 */
#include "client/ui/quests/quest_tracker_panel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "client/core/core_reach.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/quest_condition_rows.h"
#include "client/ui/quests/quest_tracker_quest.h"
#include "client/ui/quests/quest_ui.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/text_fitters.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/ui_windows_manager.h"
#include "core/defs/definitions.h"
#include "core/events/logic_events.h"
#include "engine/async/task.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/diary_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/progression/diary_module.h"
#include "logic/progression/quest_module.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/game_constants_def.h"

namespace cairn::ui {

// ---- the hidden-quests element ----

QuestTrackerHiddenQuestsElement::QuestTrackerHiddenQuestsElement(const QuestTrackerHiddenQuestsElement& original)
    : engine::Behaviour(original), _text(original._text), _btn(original._btn) {}

void QuestTrackerHiddenQuestsElement::Awake() {
  // A button assigned beforehand wins; otherwise the one on the same object is taken, and without
  // either the element just isn't clickable.
  if (!_btn) _btn = GetComponent<engine::Button>();
  if (engine::Button* button = _btn.Get()) {
    button->OnClick().AddListener([this] {
      // The quest is read at the click, so Setup can change the target without subscribing again.
      if (_questToOpen != nullptr) UiWindowsManager::Instance(GetWorld()).GetOrCreate<QuestUI>().ShowForQuest(*_questToOpen);
    });
  }
}

void QuestTrackerHiddenQuestsElement::Setup(int hiddenQuests, const QuestConfig* questToOpen) {
  // Stored before the early return, so a call with no hidden quests also replaces the old target.
  _questToOpen = questToOpen;
  GetGameObject().SetActive(hiddenQuests > 0);
  if (hiddenQuests <= 0) return;
  if (engine::Text* text = _text.Get()) {
    text->SetText("+" + std::to_string(hiddenQuests) + " " +
                  GameLocalization::Of(GetWorld()).Localize("quest_tracker_hidden_counter_key"));
  }
}

// The button's enabled flag is the only place this setting is kept; without a button the answer is
// false.
bool QuestTrackerHiddenQuestsElement::ShowQuestOnClick() const { return _btn && _btn->Enabled(); }

void QuestTrackerHiddenQuestsElement::SetShowQuestOnClick(bool show) {
  if (engine::Button* button = _btn.Get()) button->SetEnabled(show);
}

// ---- the order ----

bool ActiveQuestComparer::operator()(const std::shared_ptr<QuestInfo>& x, const std::shared_ptr<QuestInfo>& y) const {
  // Each key decides only when the two differ: completed first, then quest trader quests, then the
  // latest update, then the higher progress. A completed ordinary quest thus comes before an
  // unfinished trader quest. FormQuestsToShow relies on the completed ones being in front.
  if (x->IsCompleted != y->IsCompleted) return x->IsCompleted;
  if (x->Config->IsQuestTraderQuest != y->Config->IsQuestTraderQuest) return x->Config->IsQuestTraderQuest;
  if (x->LastUpdateTime != y->LastUpdateTime) return x->LastUpdateTime > y->LastUpdateTime;
  return x->Progress > y->Progress;
}

// ---- the panel ----

QuestTrackerPanel::QuestTrackerPanel(const QuestTrackerPanel& original)
    : HiddenPanel(original),
      _titleButton(original._titleButton),
      _counterUnit(original._counterUnit),
      _hiddenQuestsElement(original._hiddenQuestsElement),
      _questElements(original._questElements),
      _canOpenQuestUi(original._canOpenQuestUi) {}

// An empty list is looked up again on each call and a filled one is kept. The pointers are the
// definitions' own objects, which is why other methods can compare configs by address.
const std::vector<const QuestConfig*>& QuestTrackerPanel::AllQuestConfigs() {
  // Taken once the definitions are there (a HUD made before the game core has none yet).
  if (_allQuestConfigs.empty()) {
    if (const IDefinitions* definitions = hud::Definitions(GetWorld())) {
      for (const QuestConfig* quest : AllDefinitionsOf<QuestConfig>(*definitions)) _allQuestConfigs.push_back(quest);
    }
  }
  return _allQuestConfigs;
}

void QuestTrackerPanel::OnAwake() {
  // The text never changes here; RefreshQuests only switches the badge on and off.
  if (CounterUnit* badge = _counterUnit.Get()) badge->SetText("!");
  AllQuestConfigs();
  Open();
  if (engine::Button* title = _titleButton.Get()) {
    // Clears the button first so that one click opens the window once; listeners added by others
    // before this are dropped too.
    title->OnClick().RemoveAllListeners();
    title->OnClick().AddListener(
        [this] { UiWindowsManager::Instance(GetWorld()).GetOrCreate<QuestUI>().ShowWithQuestType(QuestType::Endless); });
  }
  FullRefresh();
}

// Applies the flag to the entries, the hidden-quests element and the title. A copied panel takes
// over only the value, so it has to be passed on here.
void QuestTrackerPanel::Start() { SetCanOpenQuestUi(_canOpenQuestUi); }

void QuestTrackerPanel::OnEnable() {
  Follow(true);
  // One token per entry at the same index, with 0 for an empty reference. OnDisable uses the index
  // to remove the right subscription.
  resets_.assign(_questElements.size(), 0);
  for (std::size_t i = 0; i < _questElements.size(); ++i) {
    if (QuestTrackerQuest* entry = _questElements[i].Get()) resets_[i] = entry->OnReset().Add([this] { OnElementReset(); });
  }
  // Changes made while the panel was disabled raised no handler here, so the pool is rebuilt from
  // scratch.
  FullRefresh();
}

void QuestTrackerPanel::OnDisable() {
  Follow(false);
  // The second bound covers a resets_ that is shorter than the entries, for example empty because
  // OnEnable hasn't filled it.
  for (std::size_t i = 0; i < _questElements.size() && i < resets_.size(); ++i) {
    if (QuestTrackerQuest* entry = _questElements[i].Get()) entry->OnReset().Remove(resets_[i]);
  }
  resets_.clear();
}

// Subscribing and unsubscribing share this list, so an event added here is also released in
// OnDisable.
void QuestTrackerPanel::Follow(bool subscribe) {
  hud::Follow<&QuestTrackerPanel::OnRenewQuest>(*this, subscribe);
  hud::Follow<&QuestTrackerPanel::OnParameterQuestUpdated>(*this, subscribe);
  hud::Follow<&QuestTrackerPanel::OnDiaryStateUpdated>(*this, subscribe);
  hud::Follow<&QuestTrackerPanel::OnLevelUpEvent>(*this, subscribe);
}

void QuestTrackerPanel::SetCanOpenQuestUi(bool value) {
  _canOpenQuestUi = value;
  for (const engine::Ref<QuestTrackerQuest>& ref : _questElements) {
    if (QuestTrackerQuest* entry = ref.Get()) entry->SetShowQuestOnClick(value);
  }
  if (QuestTrackerHiddenQuestsElement* hidden = _hiddenQuestsElement.Get()) hidden->SetShowQuestOnClick(value);
  if (engine::Button* title = _titleButton.Get()) title->SetInteractable(value);
}

void QuestTrackerPanel::FullRefresh() {
  // Makes new QuestInfo objects for the whole pool. An entry may still hold an earlier one for the
  // same quest, so entries and pool are matched by config or id, not by QuestInfo pointer.
  RefreshActiveQuestPool();
  _needRefresh = true;
  RefreshQuests();
}

// Decides by type whether a quest may be tracked at all. Daily and diary quests count only once
// completed, tasks only when they come from the quest trader, weekly quests not at all, and the
// other two types always.
bool QuestTrackerPanel::ValidateQuestForActive(const QuestConfig& quest) const {
  Commands* cmd = reach::Facade(GetWorld());
  switch (quest.QuestType) {
    case QuestType::Daily:
    case QuestType::Diary:
      return cmd != nullptr && MemberOf<QuestModuleCmd>(*cmd)->GetQuestState(QuestParameterType::IsCompleted, quest.Id);
    case QuestType::Task: return quest.IsQuestTraderQuest;
    case QuestType::Weekly: return false;
    case QuestType::Endless:
    case QuestType::RewardForOnline: return true;
  }
  return false;
}

// Only daily and diary quests are held back by level. If the commands or the definitions can't be
// reached, they count as locked.
bool QuestTrackerPanel::IsCorrectLevel(const QuestConfig& quest) const {
  if (quest.QuestType != QuestType::Daily && quest.QuestType != QuestType::Diary) return true;
  Commands* cmd = reach::Facade(GetWorld());
  const IDefinitions* definitions = hud::Definitions(GetWorld());
  if (cmd == nullptr || definitions == nullptr) return false;
  const int32_t level = MemberOf<ExperienceModuleCmd>(*cmd)->GetLvl();
  // The level is raised to at least 0 before the cast to unsigned; otherwise -1 would become
  // 4294967295 and pass the check.
  return static_cast<uint32_t>(std::max(level, 0)) >= definitions->Get<GameConstantsDef>().QuestIndicationLockLvl;
}

bool QuestTrackerPanel::CanBeShown(const QuestConfig& quest) const {
  if (!IsCorrectLevel(quest)) return false;
  Commands* cmd = reach::Facade(GetWorld());
  if (cmd == nullptr) return false;
  // A diary quest needs both a reward to collect and a change not yet seen, so it leaves the
  // tracker once either is gone. Other types follow the quest module's active state.
  if (quest.QuestType == QuestType::Diary) {
    const auto& diary = MemberOf<DiaryModuleCmd>(*cmd);
    return diary->HasAvailableRewardsForQuest(quest.Id) && diary->HasUnseenChanges(quest.Id);
  }
  return MemberOf<QuestModuleCmd>(*cmd)->IsQuestActive(quest.Id);
}

// Adds or removes a single quest according to its present state, so an event about one quest
// needn't rebuild the pool. Calling it again without a change has no effect.
void QuestTrackerPanel::CheckOnActivePool(const QuestConfig& quest) {
  if (!ValidateQuestForActive(quest)) return;
  const bool canShow = CanBeShown(quest);
  auto entry = std::find_if(_activeQuests.begin(), _activeQuests.end(),
                            [&](const std::shared_ptr<QuestInfo>& info) { return info->Config == &quest; });
  if (canShow && entry == _activeQuests.end()) {
    // The search above goes by address, this one by id: a second config with an id already in the
    // pool is not added, so no quest takes two entries.
    const bool sameId = std::any_of(_activeQuests.begin(), _activeQuests.end(),
                                    [&](const std::shared_ptr<QuestInfo>& info) { return info->Config->Id == quest.Id; });
    if (!sameId) _activeQuests.push_back(std::make_shared<QuestInfo>(quest, GetWorld()));
  } else if (!canShow && entry != _activeQuests.end()) {
    _activeQuests.erase(entry);
  }
}

void QuestTrackerPanel::RefreshActiveQuestPool() {
  _activeQuests.clear();
  if (reach::Facade(GetWorld()) == nullptr) return;
  for (const QuestConfig* quest : AllQuestConfigs()) CheckOnActivePool(*quest);
}

void QuestTrackerPanel::RefreshQuests() {
  Commands* cmd = reach::Facade(GetWorld());
  // The comparer reads the fields that UpdateInfo refreshes, so this has to come before the sort.
  // The sort is stable, and quests equal in all keys keep their places instead of swapping on each
  // refresh.
  for (const std::shared_ptr<QuestInfo>& info : _activeQuests) info->UpdateInfo();
  std::stable_sort(_activeQuests.begin(), _activeQuests.end(), ActiveQuestComparer());
  if (CounterUnit* badge = _counterUnit.Get()) {
    // Looks at the whole pool, so an unseen quest lights the badge even when no entry shows it.
    const bool unseen = cmd != nullptr && std::any_of(_activeQuests.begin(), _activeQuests.end(), [&](const auto& info) {
      return !MemberOf<QuestModuleCmd>(*cmd)->GetQuestState(QuestParameterType::IsSeen, info->Config->Id);
    });
    badge->SetActive(unseen);
  }
  for (const engine::Ref<QuestTrackerQuest>& ref : _questElements) {
    if (QuestTrackerQuest* entry = ref.Get()) entry->UpdateQuest();
  }
  ScheduleCheckNeedRefresh();
}

// At the end of the frame, once however many asked for it in the frame.
void QuestTrackerPanel::ScheduleCheckNeedRefresh() {
  // An inactive panel starts no routine. The request isn't lost, since _needRefresh stays set and
  // OnEnable does a full refresh.
  if (!IsActiveAndEnabled()) return;
  StartRoutine([this](async::CancellationToken stop) { return CheckNeedRefresh(std::move(stop)); });
}

async::Task<void> QuestTrackerPanel::CheckNeedRefresh(async::CancellationToken stop) {
  co_await WaitEndOfFrame(stop);
  // If three events in a frame each start a routine, the first to get here clears the flag and
  // updates, and the other two return. Clearing it before the update keeps a request that is made
  // while the update runs.
  if (!_needRefresh) co_return;
  _needRefresh = false;
  UpdateQuestElements();
}

void QuestTrackerPanel::WaitFor(QuestTrackerQuest& entry) {
  waits_.resize(_questElements.size(), 0);
  for (std::size_t i = 0; i < _questElements.size(); ++i) {
    if (_questElements[i].Get() != &entry) continue;
    // Replaces the entry's earlier subscription, so however often an entry is waited for, the end
    // of its animations calls the update once. waits_ runs parallel to _questElements.
    entry.TransitionsSequenceEnd().Remove(waits_[i]);
    waits_[i] = entry.TransitionsSequenceEnd().Add([this] { UpdateQuestElements(); });
  }
}

// Changes nothing while an entry is animating. Each animating entry gets a callback to this
// method, and with two of them the first callback finds the second still active and goes on
// waiting.
void QuestTrackerPanel::UpdateQuestElements() {
  bool waiting = false;
  for (const engine::Ref<QuestTrackerQuest>& ref : _questElements) {
    QuestTrackerQuest* entry = ref.Get();
    if (entry == nullptr || !entry->TransitionSequenceIsActive()) continue;
    WaitFor(*entry);
    waiting = true;
  }
  if (!waiting) RefreshQuestElements(FormQuestsToShow());
}

// Picks quests in sorted order up to the number of entries, with at most one completed among them.
// For completed A and B, then C and D, and three entries, it returns A, C and D and remembers B as
// the first hidden quest.
std::vector<std::shared_ptr<QuestInfo>> QuestTrackerPanel::FormQuestsToShow() {
  _firstHiddenQuest = nullptr;
  std::vector<std::shared_ptr<QuestInfo>> shown;
  bool completedKept = false;
  for (const std::shared_ptr<QuestInfo>& info : _activeQuests) {
    if (shown.size() >= _questElements.size()) break;
    if (info->IsCompleted && completedKept) {
      if (_firstHiddenQuest == nullptr) _firstHiddenQuest = info;
      continue;
    }
    completedKept = completedKept || info->IsCompleted;
    shown.push_back(info);
  }
  return shown;
}

void QuestTrackerPanel::RefreshQuestElements(const std::vector<std::shared_ptr<QuestInfo>>& questsToShow) {
  auto shows = [&](const QuestConfig* config) {
    return std::any_of(questsToShow.begin(), questsToShow.end(), [&](const auto& info) { return info->Config == config; });
  };
  for (const engine::Ref<QuestTrackerQuest>& ref : _questElements) {
    QuestTrackerQuest* entry = ref.Get();
    if (entry == nullptr) continue;
    const std::shared_ptr<QuestInfo>& info = entry->GetQuestInfo();
    // Entries whose quest is no longer wanted are released first, so that those available at once
    // can take a new quest in the loop below.
    if (info == nullptr || !shows(info->Config)) entry->Setup(nullptr);
  }
  std::size_t counter = 0;
  for (const std::shared_ptr<QuestInfo>& info : questsToShow) {
    if (counter >= _questElements.size()) break;
    QuestTrackerQuest* chosen = nullptr;
    for (const engine::Ref<QuestTrackerQuest>& ref : _questElements) {
      QuestTrackerQuest* entry = ref.Get();
      // A quest that already has an entry keeps it, so only quests new to the tracker go through
      // Setup and NewDraw.
      if (entry != nullptr && entry->GetQuestInfo() != nullptr && entry->GetQuestInfo()->Config->Id == info->Config->Id) {
        chosen = entry;
        break;
      }
    }
    if (chosen == nullptr) {
      for (const engine::Ref<QuestTrackerQuest>& ref : _questElements) {
        QuestTrackerQuest* entry = ref.Get();
        if (entry != nullptr && entry->IsAvailable()) {
          chosen = entry;
          break;
        }
      }
      // Without a free entry the quest is passed over and counter stays as it is, so it is counted
      // among the hidden ones. OnElementReset asks for another pass when an entry resets.
      if (chosen == nullptr) continue;
      chosen->Setup(info);
      chosen->NewDraw();
    }
    // The entry's place among its siblings follows the sorted order, whichever entry the quest
    // happens to occupy.
    chosen->GetTransform().SetSiblingIndex(static_cast<int>(counter));
    ++counter;
    if (chosen->TransitionSequenceIsActive()) {
      // The rest follow once this entry's animations end, so that new quests come one by one.
      WaitFor(*chosen);
      break;
    }
  }
  // Applies when no completed quest was held back: with five active quests and three placed in
  // order, index 3 is the fourth quest, the first one not shown.
  if (_firstHiddenQuest == nullptr && counter < _activeQuests.size()) _firstHiddenQuest = _activeQuests[counter];
  if (QuestTrackerHiddenQuestsElement* hidden = _hiddenQuestsElement.Get()) {
    // Counts all that have no place yet, including those waiting for an animation. With five
    // active quests and the first entry still animating, the element says "+4" until the next
    // pass.
    hidden->Setup(static_cast<int>(_activeQuests.size()) - static_cast<int>(counter),
                  _firstHiddenQuest != nullptr ? _firstHiddenQuest->Config : nullptr);
  }
}

void QuestTrackerPanel::OnElementReset() {
  _needRefresh = true;
  ScheduleCheckNeedRefresh();
}

void QuestTrackerPanel::OnRenewQuest(const OnRenewQuestEvent& e) {
  // Taken before the pool is rebuilt: a quest that has just left the pool still has to be cleared
  // from its entry. If the quest was neither shown nor is pooled now, the entries are left alone.
  const bool wasShown = std::any_of(_questElements.begin(), _questElements.end(), [&](const engine::Ref<QuestTrackerQuest>& ref) {
    return ref && ref->GetQuestInfo() != nullptr && ref->GetQuestInfo()->Config->Id == e.Id;
  });
  RefreshActiveQuestPool();
  const bool pooled = std::any_of(_activeQuests.begin(), _activeQuests.end(),
                                  [&](const std::shared_ptr<QuestInfo>& info) { return info->Config->Id == e.Id; });
  if (wasShown || pooled) {
    _needRefresh = true;
    RefreshQuests();
  }
}

void QuestTrackerPanel::OnParameterQuestUpdated(const ParameterQuestUpdatedEvent& e) {
  const IDefinitions* definitions = hud::Definitions(GetWorld());
  const QuestConfig* quest = nullptr;
  // An id without a quest definition is ignored. Otherwise only this quest is checked against the
  // pool, but the refresh covers all, since its new state can change the order.
  if (definitions == nullptr || !definitions->TryGetValue<QuestConfig>(e.QuestID, quest)) return;
  CheckOnActivePool(*quest);
  _needRefresh = true;
  RefreshQuests();
}

// The event is not read for a particular quest, so each diary quest is checked again. With no
// diary quests defined there is nothing to refresh.
void QuestTrackerPanel::OnDiaryStateUpdated(const DiaryStateUpdateEvent&) {
  bool any = false;
  for (const QuestConfig* quest : AllQuestConfigs()) {
    if (quest->QuestType != QuestType::Diary) continue;
    CheckOnActivePool(*quest);
    any = true;
  }
  if (!any) return;
  _needRefresh = true;
  RefreshQuests();
}

// A new level can unlock daily and diary quests through IsCorrectLevel, so the whole pool is built
// anew.
void QuestTrackerPanel::OnLevelUpEvent(const LevelUpEvent&) { FullRefresh(); }

}  // namespace cairn::ui
