#pragma once
// Runs the diary (diary_state.h): takes the quests of the open chapters, marks diary quests and
// chapters completed as the quest module completes their quests, opens the chapters that follow
// a completed one, mails the two reward tracks with source "Diary", keeps the unseen and
// unlock-shown marks for the diary window, and brings the state in line with new definitions.
//
// A chapter whose prerequisite has no element (the prerequisite is inactive or missing) is not
// locked by it: nothing could ever complete such a prerequisite, and the chapter would stay shut
// for good. The module warns once for each such chapter when it is built or the definitions
// change.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/definitions_change_handler.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "logic/progression/diary_state.h"
#include "logic/progression/quest_defs.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

class QuestModule;
class ItemsInitModule;
struct QuestCompletedEvent;

class DiaryModule final : public SerializableModuleBase<DiaryModuleState>,
                          public ISessionStartHandler,
                          public IDefinitionsChangeHandler {
 public:
  static constexpr int64_t kRewardLifeTime = 2592000;  // seconds: 30 days

  CAIRN_MODULE(DiaryModule, "CommonModules.DiaryModule");
  using CairnStateBuilder = DiaryModuleStateBuilder;
  using CairnInterfaces = di::Interfaces<ISessionStartHandler, IDefinitionsChangeHandler>;
  using CairnInject = di::Inject<std::shared_ptr<DiaryModuleState>, const IDefinitions&, EventManager&, QuestModule&,
                                 ItemsInitModule&, Logger<DiaryModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(RegisterChapterShow), CAIRN_COMMAND(TakeAvailableRewards),
                 CAIRN_COMMAND(RegisterChapterUnlockShow));

  DiaryModule(std::shared_ptr<DiaryModuleState> state, const IDefinitions& definitions, EventManager& events,
              QuestModule& quests, ItemsInitModule& itemsInit, Logger<DiaryModule> logger);

  // Commands. An id without element changes nothing and pushes nothing.
  // Clears the chapter's unseen mark and marks its quests seen.
  void RegisterChapterShow(const std::string& id);
  // Takes what is due of a completed chapter or diary quest, once per track.
  void TakeAvailableRewards(WithIdItemHashName id);
  // The chapter's unlocking was shown.
  void RegisterChapterUnlockShow(const std::string& id);

  void HandleSessionStart() override;
  void HandleDefsChange() override;

  // Direct reads.
  bool BattlePassIsActive() const { return State().BattlePassIsActive; }
  // The last chapter definition that is available; none when no chapter is.
  const DiaryChapter* GetLastAvailableChapter() const;
  // The chapter element of the id, else the quest element, else none.
  const DiaryElement* GetDiaryElement(const std::string& id) const;
  const DiaryChapterElement* GetChapterElement(const std::string& id) const;
  // (completed, total) of a chapter or a diary quest; (0, 0) for an id of neither.
  std::pair<int32_t, int32_t> GetProgress(const std::string& id) const;
  // The active diary quests of chapters the diary holds, and the active chapters, in document
  // order, as they stand when asked (a walk that changes the diary collects first).
  std::vector<const DiaryQuest*> GetActiveQuests() const;
  std::vector<const DiaryChapter*> GetActiveChapters() const;
  std::pair<int32_t, int32_t> GetChapterProgress(const DiaryChapter& chapter) const;
  // The first condition of the quest: (its progress, its counter); (0, 0) without one.
  std::pair<int32_t, int32_t> GetQuestProgress(const DiaryQuest& quest) const;
  bool ChapterIsAvailable(WithIdItemHashName id) const;
  bool ChapterIsLockedByAnother(const DiaryChapter& chapter) const;
  // The chapter's place among the active chapters; -1 when it is not active.
  int32_t GetChapterOrder(const DiaryChapter& chapter) const;
  bool HasAvailableRewards(const std::string& id) const;
  bool HasAvailableRewardsForQuest(const std::string& questId) const;
  bool ChapterWithQuestsHasAvailableRewards(const std::string& chapterId) const;
  bool HasAnyAvailableRewardsOrUnseenChanges() const;
  bool HasUnseenChanges(const std::string& questId) const;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  bool HasChapterElement(const std::string& chapterId) const { return FindChapter(chapterId) != nullptr; }
  DiaryChapterElement* FindChapter(WithIdItemHashName id) const;
  DiaryElement* FindQuest(WithIdItemHashName id) const;
  bool HasAvailableRewards(const DiaryElement& element) const;
  const DiaryQuest* FirstActiveQuestFor(const std::string& questId) const;

  void TakeQuest(const std::string& questId);
  void TakeQuestsForAvailableChapters();
  void TakeQuestsOfChapters(const std::vector<std::string>& chapterIds);
  void CheckChapterComplete(const std::string& chapterId);
  bool UpdateIsCompleted(DiaryChapterElement& chapter);
  void CheckChaptersUnlock(const DiaryChapterElement& chapter);
  void MarkChapterUnlock(const std::string& id);
  void CheckWrongUnlockShown(DiaryChapterElement& chapter);
  void ProcessQuestComplete(const QuestCompletedEvent& e);
  const IDiaryRewards* GetDairyRewards(WithIdItemHashName id) const;
  void Mail(const RewardItems& rewards);
  void PushUpdateEvent();
  void WarnOfLooseLocks();

  const IDefinitions* definitions_;
  EventManager* events_;
  QuestModule* quests_;
  ItemsInitModule* itemsInit_;
  Logger<DiaryModule> logger_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

// The definitions load check of the diary: every diary quest names a quest of the quest module,
// which the diary takes and renews. Throws DefinitionsError naming the record.
void CheckDiaryDefinitions(const IDefinitions& definitions);

}  // namespace cairn
