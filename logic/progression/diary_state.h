#pragma once
// The diary: a book of chapters, each holding diary quests that stand for quests of the quest
// module (of type Diary). A chapter may wait for another chapter to be completed first, and a
// chapter of the special track is open only while the battle pass is. Chapters and diary quests
// each pay two reward tracks once completed: the common rewards and the special rewards.
//
// The saved state holds one element per active chapter (in definition order) and one per active
// diary quest whose chapter has an element. An empty reward track counts as taken from the
// start, so it never shows as a reward waiting.

#include <memory>
#include <string>

#include "core/defs/definition.h"
#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"
#include "core/events/event.h"
#include "core/modules/module_state.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/items/item_interfaces.h"
#include "logic/progression/quest_defs.h"

namespace cairn {

// What a chapter and a diary quest have in common: their id and their two reward tracks.
class IDiaryRewards {
 public:
  virtual ~IDiaryRewards() = default;
  virtual const std::string& GetRewardsId() const = 0;
  virtual const RewardItems& GetCommonRewards() const = 0;
  virtual const RewardItems& GetSpecialRewards() const = 0;
};

class DiaryChapter final : public LocalizableBaseItemDef, public IWithIconItem, public IDiaryRewards {
 public:
  bool InBattlePass = false;  // of the special track: open only while the battle pass is
  std::string Image;
  RewardItems CommonRewards;
  RewardItems SpecialRewards;
  std::string ChapterIdToUnlock;  // the chapter to complete first; empty: none
  bool IsActive = false;          // an inactive chapter has no element and is never available

  // Image, or the id with "_icon" when there is none.
  std::string GetIconName() const override { return Image.empty() ? Id + "_icon" : Image; }
  const std::string& GetRewardsId() const override { return Id; }
  const RewardItems& GetCommonRewards() const override { return CommonRewards; }
  const RewardItems& GetSpecialRewards() const override { return SpecialRewards; }

  CAIRN_DEFINITION(DiaryChapter, "CommonModules.DiaryChapter", (id, Id), (inBattlePass, InBattlePass),
                   (image, Image), (commonRewards, CommonRewards), (specialRewards, SpecialRewards),
                   (chapterIdToUnlock, ChapterIdToUnlock), (isActive, IsActive))
};

class DiaryQuest final : public LocalizableBaseItemDef, public IDiaryRewards {
 public:
  std::string ChapterId;
  std::string QuestId;  // the quest module's quest; several diary quests may name the same one
  RewardItems CommonRewards;
  RewardItems SpecialRewards;
  bool IsActive = false;

  const std::string& GetRewardsId() const override { return Id; }
  const RewardItems& GetCommonRewards() const override { return CommonRewards; }
  const RewardItems& GetSpecialRewards() const override { return SpecialRewards; }

  CAIRN_DEFINITION(DiaryQuest, "CommonModules.DiaryQuest", (id, Id), (chapterId, ChapterId), (questId, QuestId),
                   (commonRewards, CommonRewards), (specialRewards, SpecialRewards), (isActive, IsActive))
};

// The progress of a diary quest (and the common part of a chapter's).
struct DiaryElement {
  WithIdItemHashName Id;
  bool Completed = false;
  bool CommonRewardsTaken = false;   // taken, or there are none
  bool SpecialRewardsTaken = false;  // taken, or there are none
  CAIRN_RECORD(DiaryElement, "CommonModules.DiaryElement", Class, (0, Id), (1, Completed), (2, CommonRewardsTaken),
               (3, SpecialRewardsTaken));
};

struct DiaryChapterElement final : DiaryElement {
  bool UnlockShown = false;       // false while an unlock waits to be shown
  bool HasUnseenChanges = false;  // quests changed since the player last opened the chapter
  CAIRN_RECORD_DERIVED(DiaryChapterElement, DiaryElement, "CommonModules.DiaryChapterElement", Class,
                       (4, UnlockShown), (5, HasUnseenChanges));
};

struct DiaryModuleState final : ModuleState<DiaryModuleState> {
  List<DiaryChapterElement> Chapters;  // in the order of the chapter definitions
  List<DiaryElement> Quests;
  bool BattlePassIsActive = false;  // true in every new state; the diary never clears it

  static DiaryChapterElement CreateDefaultChapterElement(const DiaryChapter& def);
  static DiaryElement CreateDefaultQuestElement(const DiaryQuest& def);

  CAIRN_RECORD(DiaryModuleState, "CommonModules.DiaryModuleState", Class, (0, Chapters), (1, Quests),
               (2, BattlePassIsActive));
};

class DiaryModuleStateBuilder final : public DefinitionsStateBuilder<DiaryModuleState> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<DiaryModuleState> GetDefaultState() override;
};

// A diary quest or a chapter was completed.
struct UpdateDiaryElementProgressEvent {
  std::string Id;
  CAIRN_EVENT(UpdateDiaryElementProgressEvent, "CommonModules");
};
// A chapter was unlocked: its unlocking is to be shown.
struct DiaryChapterUnlockEvent {
  std::string Id;
  CAIRN_EVENT(DiaryChapterUnlockEvent, "CommonModules");
};
// An element's reward flags or its unseen mark changed.
struct DiaryElementStateChanged {
  WithIdItemHashName Id;
  CAIRN_EVENT(DiaryElementStateChanged, "CommonModules");
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(DiaryModuleState);

}  // namespace cairn
