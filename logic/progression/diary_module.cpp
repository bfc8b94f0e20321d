/*
 * Turns quest completions, player commands, session starts and new definitions into changes of the
 * saved diary elements, which are matched to their definitions by hashed id. A finished quest
 * marks its diary quests, then their chapters are re-evaluated. A chapter that becomes complete
 * opens its followers and takes their quests from the quest module, which can complete one at once
 * and enter the same path again. For that reason walks that take quests collect ids first and look
 * elements up afresh afterwards. Session start repeats the taking and the evaluation, and a
 * definitions change rebuilds the lists around the progress already saved.
 */
#include "logic/progression/diary_module.h"

#include <algorithm>

#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "core/logging/logger.h"
#include "logic/items/items_init_module.h"
#include "logic/progression/definition_lookup.h"
#include "logic/progression/quest_module.h"

namespace cairn {

namespace {

// Builds the part that chapter and quest elements share. A track without items starts as taken, so
// a record with only common rewards starts with SpecialRewardsTaken true and is fully paid once
// its common track is.
template <class Element>
Element MakeElement(const IDiaryRewards& def) {
  Element element;
  element.Id = WithIdItemHashName(def.GetRewardsId());
  element.CommonRewardsTaken = def.GetCommonRewards().Empty();
  element.SpecialRewardsTaken = def.GetSpecialRewards().Empty();
  return element;
}

// Keeps first-seen order. Two diary quests of one chapter may stand for the same quest, and the
// chapter must then be handled once.
void AddOnce(std::vector<std::string>& ids, const std::string& id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// UnlockShown starts true so that a chapter present from the beginning is not announced as newly
// opened. MarkChapterUnlock clears it when an opening is to be shown.
DiaryChapterElement DiaryModuleState::CreateDefaultChapterElement(const DiaryChapter& def) {
  DiaryChapterElement element = MakeElement<DiaryChapterElement>(def);
  element.UnlockShown = true;
  return element;
}

DiaryElement DiaryModuleState::CreateDefaultQuestElement(const DiaryQuest& def) {
  return MakeElement<DiaryElement>(def);
}

std::shared_ptr<DiaryModuleState> DiaryModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<DiaryModuleState>();
  state->BattlePassIsActive = true;
  for (const DiaryChapter* chapter : AllDefinitionsOf<DiaryChapter>(GetDefinitions()))
    if (chapter->IsActive) state->Chapters.push_back(DiaryModuleState::CreateDefaultChapterElement(*chapter));
  // Quests come second because a quest gets an element only if its chapter received one above. An
  // active quest in an inactive chapter is left out.
  for (const DiaryQuest* quest : AllDefinitionsOf<DiaryQuest>(GetDefinitions())) {
    const WithIdItemHashName chapter(quest->ChapterId);
    const bool hasChapter = std::any_of(state->Chapters.begin(), state->Chapters.end(),
                                        [&](const DiaryChapterElement& c) { return c.Id == chapter; });
    if (quest->IsActive && hasChapter) state->Quests.push_back(DiaryModuleState::CreateDefaultQuestElement(*quest));
  }
  return state;
}

DiaryModule::DiaryModule(std::shared_ptr<DiaryModuleState> state, const IDefinitions& definitions,
                         EventManager& events, QuestModule& quests, ItemsInitModule& itemsInit,
                         Logger<DiaryModule> logger)
    : SerializableModuleBase(std::move(state)),
      definitions_(&definitions),
      events_(&events),
      quests_(&quests),
      itemsInit_(&itemsInit),
      logger_(std::move(logger)) {
  events.SubscribeTo(BindEventHandler<&DiaryModule::ProcessQuestComplete>(this));
  WarnOfLooseLocks();
}

// Only logs. The rule that such a chapter stays open is kept by ChapterIsLockedByAnother, and the
// two must agree on what counts as a missing prerequisite.
void DiaryModule::WarnOfLooseLocks() {
  for (const DiaryChapter* chapter : GetActiveChapters()) {
    if (!chapter->ChapterIdToUnlock.empty() && !HasChapterElement(chapter->ChapterIdToUnlock)) {
      LogWarning(logger_.Get(), "diary chapter " + chapter->Id + " waits for chapter " + chapter->ChapterIdToUnlock +
                                    ", which is not in play: it is not locked by it");
    }
  }
}

// Lookups.

DiaryChapterElement* DiaryModule::FindChapter(WithIdItemHashName id) const {
  // The result points into the saved list and can be written through. It must not be kept across
  // calls that add, erase or sort chapters, or that take quests.
  for (DiaryChapterElement& chapter : State().Chapters)
    if (chapter.Id == id) return &chapter;
  return nullptr;
}

DiaryElement* DiaryModule::FindQuest(WithIdItemHashName id) const {
  for (DiaryElement& quest : State().Quests)
    if (quest.Id == id) return &quest;
  return nullptr;
}

const DiaryElement* DiaryModule::GetDiaryElement(const std::string& id) const {
  // Chapters win over quests when both have the id. GetDairyRewards and TakeAvailableRewards
  // search in the same order, so that an element is paired with the rewards of its own kind.
  if (const DiaryChapterElement* chapter = FindChapter(id)) return chapter;
  return FindQuest(id);
}

const DiaryChapterElement* DiaryModule::GetChapterElement(const std::string& id) const { return FindChapter(id); }

const IDiaryRewards* DiaryModule::GetDairyRewards(WithIdItemHashName id) const {
  if (const DiaryChapter* chapter = FindDef<DiaryChapter>(*definitions_, id.Value)) return chapter;
  return FindDef<DiaryQuest>(*definitions_, id.Value);
}

std::vector<const DiaryQuest*> DiaryModule::GetActiveQuests() const {
  std::vector<const DiaryQuest*> active;
  // Asks for the chapter's element but not for the quest's own, so callers still have to test
  // FindQuest for null.
  for (const DiaryQuest* quest : AllDefinitionsOf<DiaryQuest>(*definitions_))
    if (quest->IsActive && HasChapterElement(quest->ChapterId)) active.push_back(quest);
  return active;
}

std::vector<const DiaryChapter*> DiaryModule::GetActiveChapters() const {
  std::vector<const DiaryChapter*> active;
  for (const DiaryChapter* chapter : AllDefinitionsOf<DiaryChapter>(*definitions_))
    if (chapter->IsActive) active.push_back(chapter);
  return active;
}

const DiaryQuest* DiaryModule::FirstActiveQuestFor(const std::string& questId) const {
  // Several diary quests may name the same quest. The first in document order answers for all of
  // them in HasAvailableRewardsForQuest and HasUnseenChanges.
  for (const DiaryQuest* quest : GetActiveQuests())
    if (quest->QuestId == questId) return quest;
  return nullptr;
}

// Availability and progress.

bool DiaryModule::ChapterIsLockedByAnother(const DiaryChapter& chapter) const {
  if (chapter.ChapterIdToUnlock.empty()) return false;
  const DiaryChapterElement* prerequisite = FindChapter(chapter.ChapterIdToUnlock);
  return prerequisite != nullptr && !prerequisite->Completed;  // no element: nothing to wait for
}

// Judges the chapter itself by its definition and looks at an element only for the prerequisite. A
// true result therefore does not promise that FindChapter will find the chapter.
bool DiaryModule::ChapterIsAvailable(WithIdItemHashName id) const {
  const DiaryChapter* chapter = FindDef<DiaryChapter>(*definitions_, id.Value);
  return chapter != nullptr && (!chapter->InBattlePass || State().BattlePassIsActive) && chapter->IsActive &&
         !ChapterIsLockedByAnother(*chapter);
}

const DiaryChapter* DiaryModule::GetLastAvailableChapter() const {
  const auto chapters = AllDefinitionsOf<DiaryChapter>(*definitions_);
  // Searches from the end of the definitions. With A and B open and C waiting for an unfinished B,
  // the result is B.
  for (auto it = chapters.rbegin(); it != chapters.rend(); ++it)
    if (ChapterIsAvailable(WithIdItemHashName((*it)->Id))) return *it;
  return nullptr;
}

std::pair<int32_t, int32_t> DiaryModule::GetProgress(const std::string& id) const {
  if (const DiaryChapter* chapter = FindDef<DiaryChapter>(*definitions_, std::string_view(id)))
    return GetChapterProgress(*chapter);
  if (const DiaryQuest* quest = FindDef<DiaryQuest>(*definitions_, std::string_view(id))) return GetQuestProgress(*quest);
  return {0, 0};
}

// A quest without an element counts in the total but not as completed. With three active quests,
// one completed and one lacking its element, the result is (1, 3). UpdateIsCompleted differs here:
// it lets a missing element pass.
std::pair<int32_t, int32_t> DiaryModule::GetChapterProgress(const DiaryChapter& chapter) const {
  int32_t completed = 0;
  int32_t total = 0;
  for (const DiaryQuest* quest : GetActiveQuests()) {
    if (quest->ChapterId != chapter.Id) continue;
    ++total;
    const DiaryElement* element = FindQuest(quest->Id);
    if (element != nullptr && element->Completed) ++completed;
  }
  return {completed, total};
}

std::pair<int32_t, int32_t> DiaryModule::GetQuestProgress(const DiaryQuest& quest) const {
  const QuestConfig* config = quests_->GetQuestByID(quest.QuestId);
  const auto& conditions = quests_->GetConditions(quest.QuestId);
  if (config == nullptr || conditions.empty()) return {0, 0};
  return {quests_->GetConditionProgressCount(*config, 0, *conditions[0]), conditions[0]->Counter};
}

// Counts from 0 and skips inactive chapters: with A active, B inactive and C active, C has order 1
// and B gives -1.
int32_t DiaryModule::GetChapterOrder(const DiaryChapter& chapter) const {
  int32_t order = 0;
  for (const DiaryChapter* active : GetActiveChapters()) {
    if (active->Id == chapter.Id) return order;
    ++order;
  }
  return -1;
}

// Rewards waiting.

bool DiaryModule::HasAvailableRewards(const DiaryElement& element) const {
  // An untaken special track counts only while the battle pass is active. This is the same
  // condition under which TakeAvailableRewards has something to pay, so change the two together,
  // or the window would offer rewards that cannot be taken.
  return element.Completed &&
         (!element.CommonRewardsTaken || (!element.SpecialRewardsTaken && State().BattlePassIsActive));
}

bool DiaryModule::HasAvailableRewards(const std::string& id) const {
  const DiaryElement* element = GetDiaryElement(id);
  return element != nullptr && HasAvailableRewards(*element);
}

bool DiaryModule::HasAvailableRewardsForQuest(const std::string& questId) const {
  const DiaryQuest* quest = FirstActiveQuestFor(questId);
  return quest != nullptr && HasAvailableRewards(quest->Id);
}

bool DiaryModule::ChapterWithQuestsHasAvailableRewards(const std::string& chapterId) const {
  if (HasAvailableRewards(chapterId)) return true;
  // Walks all quest definitions without testing IsActive, because a quest that has no element
  // reports no rewards anyway.
  const auto quests = AllDefinitionsOf<DiaryQuest>(*definitions_);
  return std::any_of(quests.begin(), quests.end(),
                     [&](const DiaryQuest* q) { return q->ChapterId == chapterId && HasAvailableRewards(q->Id); });
}

bool DiaryModule::HasAnyAvailableRewardsOrUnseenChanges() const {
  const auto& s = State();
  return std::any_of(s.Chapters.begin(), s.Chapters.end(),
                     [&](const DiaryChapterElement& c) { return HasAvailableRewards(c) || c.HasUnseenChanges; }) ||
         std::any_of(s.Quests.begin(), s.Quests.end(), [&](const DiaryElement& q) { return HasAvailableRewards(q); });
}

bool DiaryModule::HasUnseenChanges(const std::string& questId) const {
  const DiaryQuest* quest = FirstActiveQuestFor(questId);
  if (quest == nullptr) return false;
  const DiaryChapterElement* chapter = FindChapter(quest->ChapterId);
  return chapter != nullptr && chapter->HasUnseenChanges;
}

// Taking quests.

void DiaryModule::TakeQuest(const std::string& questId) {
  // Makes taking repeatable: session start goes through the quests of all open chapters again, and
  // those already taken must be left alone.
  if (!quests_->GetQuestState(QuestParameterType::IsTaken, questId)) quests_->TakeQuest(questId);
}

void DiaryModule::TakeQuestsOfChapters(const std::vector<std::string>& chapterIds) {
  // Collected first: taking a quest can complete it and change the chapters under the walk.
  std::vector<std::string> questIds;
  for (const DiaryQuest* quest : GetActiveQuests())
    if (Contains(chapterIds, quest->ChapterId)) questIds.push_back(quest->QuestId);
  for (const std::string& questId : questIds) TakeQuest(questId);
}

void DiaryModule::TakeQuestsForAvailableChapters() {
  std::vector<std::string> available;
  for (const DiaryChapter* chapter : GetActiveChapters())
    if (ChapterIsAvailable(WithIdItemHashName(chapter->Id))) available.push_back(chapter->Id);
  TakeQuestsOfChapters(available);
}

// Completion and unlocking.

void DiaryModule::ProcessQuestComplete(const QuestCompletedEvent& e) {
  // The quest module also reports quests of other types, which have no place in the diary.
  if (e.Quest == nullptr || e.Quest->QuestType != QuestType::Diary) return;
  std::vector<std::string> chapters;
  // One finished quest can complete several diary quests. All their elements are marked before any
  // chapter is evaluated, so a chapter holding two of them is judged with both done.
  for (const DiaryQuest* quest : AllDefinitionsOf<DiaryQuest>(*definitions_)) {
    // A completion counts only while the chapter is available; for a locked chapter the element
    // stays as it was.
    if (quest->QuestId != e.Quest->Id || !quest->IsActive || !ChapterIsAvailable(WithIdItemHashName(quest->ChapterId)))
      continue;
    DiaryElement* element = FindQuest(quest->Id);
    if (element == nullptr) continue;
    if (!element->Completed) {
      element->Completed = true;
      events_->PushEvent(UpdateDiaryElementProgressEvent{quest->Id});
      PushUpdateEvent();
    }
    // Outside the test above, so the chapter is marked unseen and evaluated again even when the
    // element was already completed.
    AddOnce(chapters, quest->ChapterId);
  }
  // Ids are kept rather than element pointers, because CheckChapterComplete can take quests and
  // change the diary before the next turn.
  for (const std::string& chapterId : chapters) {
    if (DiaryChapterElement* chapter = FindChapter(chapterId)) chapter->HasUnseenChanges = true;
    CheckChapterComplete(chapterId);
  }
}

void DiaryModule::CheckChapterComplete(const std::string& chapterId) {
  DiaryChapterElement* chapter = FindChapter(chapterId);
  // UpdateIsCompleted must stay last in this condition, since it writes Completed. Tested earlier,
  // it could mark an unavailable chapter, and the test for an already completed one would no
  // longer stop the events below from repeating.
  if (chapter == nullptr || chapter->Completed || !ChapterIsAvailable(WithIdItemHashName(chapterId)) ||
      !UpdateIsCompleted(*chapter))
    return;
  events_->PushEvent(UpdateDiaryElementProgressEvent{chapterId});
  PushUpdateEvent();
  CheckChaptersUnlock(*chapter);
}

// Recomputes the flag from the active quests and can also lower it, for instance after new
// definitions added an unfinished quest to a completed chapter. That happens at session start, as
// CheckChapterComplete stops early for completed chapters. A chapter without active quests counts
// as completed, and one without a definition keeps its flag.
bool DiaryModule::UpdateIsCompleted(DiaryChapterElement& chapter) {
  const DiaryChapter* def = FindDef<DiaryChapter>(*definitions_, chapter.Id.Value);
  if (def == nullptr) return chapter.Completed;
  bool completed = true;
  for (const DiaryQuest* quest : GetActiveQuests()) {
    if (quest->ChapterId != def->Id) continue;
    const DiaryElement* element = FindQuest(quest->Id);
    if (element != nullptr && !element->Completed) completed = false;
  }
  chapter.Completed = completed;
  return completed;
}

void DiaryModule::CheckChaptersUnlock(const DiaryChapterElement& chapter) {
  if (!chapter.Completed) return;
  const DiaryChapter* def = FindDef<DiaryChapter>(*definitions_, chapter.Id.Value);
  if (def == nullptr) return;
  const std::string completedId = def->Id;  // the element may move while the followers open
  std::vector<std::string> followers;
  for (const DiaryChapter* next : GetActiveChapters())
    if (next->ChapterIdToUnlock == completedId) followers.push_back(next->Id);
  for (const std::string& id : followers) MarkChapterUnlock(id);
  // A follower can still be shut after its prerequisite is done, when it belongs to the special
  // track and the battle pass is not active. Its quests are not taken here;
  // TakeQuestsForAvailableChapters takes them at a session start once it is available.
  std::erase_if(followers, [&](const std::string& id) { return !ChapterIsAvailable(WithIdItemHashName(id)); });
  TakeQuestsOfChapters(followers);
}

void DiaryModule::MarkChapterUnlock(const std::string& id) {
  DiaryChapterElement* chapter = FindChapter(id);
  if (chapter == nullptr) return;
  // The flag is saved, so an opening the player has not yet seen stays pending until
  // RegisterChapterUnlockShow sets it.
  chapter->UnlockShown = false;
  events_->PushEvent(DiaryChapterUnlockEvent{id});
  PushUpdateEvent();
}

// New elements carry UnlockShown true even when their chapter is locked. Clearing it here pushes
// no event, since nothing has opened yet.
void DiaryModule::CheckWrongUnlockShown(DiaryChapterElement& chapter) {
  const DiaryChapter* def = FindDef<DiaryChapter>(*definitions_, chapter.Id.Value);
  if (chapter.UnlockShown && def != nullptr && ChapterIsLockedByAnother(*def)) chapter.UnlockShown = false;
}

void DiaryModule::PushUpdateEvent() { events_->PushEvent(DiaryStateUpdateEvent{}); }

// Commands.

void DiaryModule::RegisterChapterShow(const std::string& id) {
  DiaryChapterElement* chapter = FindChapter(id);
  if (chapter == nullptr) return;
  if (chapter->HasUnseenChanges) {
    chapter->HasUnseenChanges = false;
    events_->PushEvent(DiaryElementStateChanged{chapter->Id});
    PushUpdateEvent();
  }
  // Runs even when the unseen mark was already clear, because a quest may still be unseen. The ids
  // are collected before the quest module is called, so its reactions cannot disturb the walk.
  std::vector<std::string> questIds;
  for (const DiaryQuest* quest : GetActiveQuests())
    if (quest->ChapterId == id) questIds.push_back(quest->QuestId);
  for (const std::string& questId : questIds)
    if (!quests_->GetQuestState(QuestParameterType::IsSeen, questId))
      quests_->SetQuestState(QuestParameterType::IsSeen, questId, true);
}

void DiaryModule::RegisterChapterUnlockShow(const std::string& id) {
  DiaryChapterElement* chapter = FindChapter(id);
  if (chapter != nullptr && !chapter->UnlockShown) chapter->UnlockShown = true;
}

void DiaryModule::Mail(const RewardItems& rewards) {
  // Sends one mail request per entry, so a track with two items makes two requests and an empty
  // track makes none.
  for (const auto& [itemId, count] : rewards)
    itemsInit_->InitItemToMail(MailItemRequest{itemId, count}, "Diary", false, kRewardLifeTime, false);
}

void DiaryModule::TakeAvailableRewards(WithIdItemHashName id) {
  const IDiaryRewards* rewards = GetDairyRewards(id);
  DiaryElement* element = FindChapter(id);
  if (element == nullptr) element = FindQuest(id);
  if (rewards == nullptr || element == nullptr || !element->Completed) return;
  // Remembered because the field is set just below; it tells a payment made in this call from one
  // made earlier. With the battle pass inactive, the first call mails the common track and reports
  // the change, and a second call reaches the early return and pushes nothing. If the pass is
  // active later, another call mails the special track.
  const bool commonTakenBefore = element->CommonRewardsTaken;
  if (!commonTakenBefore) {
    Mail(rewards->GetCommonRewards());
    element->CommonRewardsTaken = true;
  }
  if (!element->SpecialRewardsTaken && State().BattlePassIsActive) {
    Mail(rewards->GetSpecialRewards());
    element->SpecialRewardsTaken = true;
  } else if (commonTakenBefore) {
    return;  // nothing changed
  }
  // Copied because the call into the quest module below may change the diary, after which the
  // element pointer should not be read.
  const WithIdItemHashName elementId = element->Id;
  // The quest module hears of it only when both tracks are settled, and under QuestId, not the
  // diary quest's own id. For a chapter id no DiaryQuest is found and this step is skipped.
  if (element->CommonRewardsTaken && element->SpecialRewardsTaken) {
    const DiaryQuest* quest = FindDef<DiaryQuest>(*definitions_, id.Value);
    if (quest != nullptr && quests_->GetQuestByID(quest->QuestId) != nullptr)
      quests_->SetQuestState(QuestParameterType::IsRewardTaken, quest->QuestId, true);
  }
  events_->PushEvent(DiaryElementStateChanged{elementId});
  PushUpdateEvent();
}

// Drivers.

void DiaryModule::HandleSessionStart() {
  TakeQuestsForAvailableChapters();
  // Walks by index and reads the element again after UpdateIsCompleted and CheckChaptersUnlock,
  // because opening followers takes quests and a reference could be left behind. Comparing with
  // wasCompleted keeps chapters finished in earlier sessions from announcing their followers
  // again.
  for (size_t i = 0; i < State().Chapters.size(); ++i) {
    DiaryChapterElement& chapter = State().Chapters[i];
    const bool wasCompleted = chapter.Completed;
    if (UpdateIsCompleted(chapter) && !wasCompleted) CheckChaptersUnlock(State().Chapters[i]);
    CheckWrongUnlockShown(State().Chapters[i]);
  }
}

void DiaryModule::HandleDefsChange() {
  auto& s = State();
  const auto chapterDefs = AllDefinitionsOf<DiaryChapter>(*definitions_);
  // The hashed ids in definition order, used as the sort key for the elements below.
  std::vector<int32_t> order;
  for (const DiaryChapter* chapter : chapterDefs) order.push_back(WithIdItemHashName(chapter->Id).Value);

  // Runs backwards so that erasing an element shifts only those already visited. Chapters are
  // settled before quests because whether a quest stays depends on its chapter's element. Where
  // the definition is gone, its reward lists are gone too and nothing can be paid.
  for (size_t i = s.Chapters.size(); i-- > 0;) {
    const WithIdItemHashName id = s.Chapters[i].Id;
    const DiaryChapter* def = FindDef<DiaryChapter>(*definitions_, id.Value);
    if (def != nullptr && def->IsActive) continue;
    if (def != nullptr) TakeAvailableRewards(id);  // what was due is paid before the chapter goes
    std::erase_if(s.Chapters, [&](const DiaryChapterElement& c) { return c.Id == id; });
  }

  for (const DiaryChapter* chapter : GetActiveChapters()) {
    if (HasChapterElement(chapter->Id)) continue;
    s.Chapters.push_back(DiaryModuleState::CreateDefaultChapterElement(*chapter));
    if (ChapterIsAvailable(WithIdItemHashName(chapter->Id))) MarkChapterUnlock(chapter->Id);
  }

  // New chapters were appended, so the saved order has to be restored. With definitions A, B, C
  // and saved elements A, C, adding B gives A, C, B with positions 0, 2, 1, which sorts to A, B,
  // C.
  auto position = [&](const DiaryChapterElement& c) {
    return std::find(order.begin(), order.end(), c.Id.Value) - order.begin();
  };
  std::stable_sort(s.Chapters.begin(), s.Chapters.end(),
                   [&](const DiaryChapterElement& a, const DiaryChapterElement& b) { return position(a) < position(b); });

  for (size_t i = s.Quests.size(); i-- > 0;) {
    const WithIdItemHashName id = s.Quests[i].Id;
    const DiaryQuest* def = FindDef<DiaryQuest>(*definitions_, id.Value);
    if (def != nullptr && def->IsActive && HasChapterElement(def->ChapterId)) continue;
    if (def != nullptr) TakeAvailableRewards(id);
    std::erase_if(s.Quests, [&](const DiaryElement& q) { return q.Id == id; });
  }

  for (const DiaryQuest* quest : AllDefinitionsOf<DiaryQuest>(*definitions_)) {
    if (!quest->IsActive || !HasChapterElement(quest->ChapterId) || FindQuest(quest->Id) != nullptr) continue;
    // The element is added before the quest is taken, because taking can complete the quest at
    // once and ProcessQuestComplete passes over quests without an element. The renewal also
    // precedes the taking, since TakeQuest does nothing for a quest that counts as taken.
    s.Quests.push_back(DiaryModuleState::CreateDefaultQuestElement(*quest));
    quests_->RenewQuest(quest->QuestId);
    if (ChapterIsAvailable(WithIdItemHashName(quest->ChapterId))) TakeQuest(quest->QuestId);
    // Looked up only now, after TakeQuest, which may have changed the chapters. A completed
    // chapter that gains a quest is marked unseen to draw the player back to it.
    DiaryChapterElement* chapter = FindChapter(quest->ChapterId);
    if (chapter != nullptr && chapter->Completed) chapter->HasUnseenChanges = true;
  }
  WarnOfLooseLocks();
}

// Inactive diary quests are checked as well, so switching one on later cannot bring in an unknown
// quest. The first bad record ends the check.
void CheckDiaryDefinitions(const IDefinitions& definitions) {
  for (const DiaryQuest* quest : AllDefinitionsOf<DiaryQuest>(definitions)) {
    if (FindDef<QuestConfig>(definitions, std::string_view(quest->QuestId)) == nullptr) {
      throw DefinitionsError("definitions document: DiaryQuest '" + quest->Id + "': questId '" + quest->QuestId +
                             "' names no QuestConfig");
    }
  }
}

}  // namespace cairn
