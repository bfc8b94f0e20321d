#pragma once
// A test core with a small diary over the quest tests' core: four chapters in play and one out.
//
// - first: no prerequisite; pays 1 stone (common) and 1 rope (special); its quests: q_wood (quest
//   d_pebble: 3 pebbles), q_shared (quest d_shared: 1 shell);
// - second: waits for first, no rewards; its quest: q_fiber (d_fiber: 1 fiber);
// - third: waits for second, of the special track; its quest: q_sand (d_sand: 1 sand);
// - loose: waits for retired, which is out of play; its quest: q_also_shared (d_shared again);
// - retired: not active; its quest q_retired_quest (d_sand) has no element either.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/event_handler.h"
#include "logic/items/mail_storage_module.h"
#include "logic/progression/diary_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"
#include "quests_core.h"

namespace cairn::diary_test {

using quests_test::Collection;
using quests_test::ItemsCore;
using quests_test::Text;

inline constexpr std::string_view kDiary = "CommonModules.DiaryModule";

struct ChapterRow {
  std::string Id;
  std::string Unlock = "";
  std::string Common = "{}";
  std::string Special = "{}";
  bool BattlePass = false;
  bool Active = true;
  std::string Image = "";
};

std::string ChapterRecord(const ChapterRow& c);

struct DiaryQuestRow {
  std::string Id;
  std::string Chapter = "";
  std::string Quest = "";
  std::string Common = "{}";
  std::string Special = "{}";
  bool Active = true;
};

std::string DiaryQuestRecord(const DiaryQuestRow& q);

std::vector<ChapterRow> Chapters();

std::vector<DiaryQuestRow> DiaryQuests();

// The quest tests' document with the diary's quests, their conditions and the diary records.
std::string DiaryDocument(const std::vector<ChapterRow>& chapters = Chapters(),
                                 const std::vector<DiaryQuestRow>& quests = DiaryQuests());

std::shared_ptr<Definitions> DiaryDefs(const std::string& doc = DiaryDocument(), int32_t version = 1);

// Records the diary's events and the mails it sends, by name.
class DiaryEvents {
 public:
  explicit DiaryEvents(EventManager& events);
  const Lifetime& GetLifetime() const { return lifetime_; }

  std::vector<std::string> Names;  // DiaryStateUpdateEvent is counted apart
  int Updates = 0;

 private:
  void OnProgress(const UpdateDiaryElementProgressEvent& e) { Names.push_back("Progress " + e.Id); }
  void OnUnlock(const DiaryChapterUnlockEvent& e) { Names.push_back("Unlock " + e.Id); }
  void OnState(const DiaryElementStateChanged& e) { Names.push_back("State " + std::to_string(e.Id.Value)); }
  void OnMail(const MailStorageAddEvent& e) {
    for (const auto& item : e.ItemAdded) Names.push_back("Mail " + e.Source + " " + item.Key + " " + std::to_string(item.Value));
  }
  void OnUpdate(const DiaryStateUpdateEvent&) { ++Updates; }

  Lifetime lifetime_;
};

struct DiaryCore {
  explicit DiaryCore(std::shared_ptr<Definitions> defs = DiaryDefs(),
                     std::optional<ModuleStateList> save = std::nullopt);

  DiaryModule& Diary() const { return *c.Get<DiaryModule>(); }
  QuestModule& Quests() const { return *c.Get<QuestModule>(); }
  const DiaryModuleState& State() const { return static_cast<const DiaryModuleState&>(Diary().ModuleState()); }
  int32_t Mailed(const std::string& item) const { return c.Get<MailStorageModule>()->Count(GameItemHashName(item)); }
  bool QuestFlag(QuestParameterType type, const std::string& quest) const { return Quests().GetQuestState(type, quest); }
  void Gather(const std::string& item, int32_t count) { c.Get<StatisticModule>()->StoreStatitic(ActionType::Get, item, count); }

  template <class... A>
  void Ok(std::string_view method, const A&... args) {
    ASSERT_EQ(c.Run<TVoid>(kDiary, method, args...).ResultCode, CommandResultCode::Success) << method;
  }
  void StartSession() {
    ASSERT_EQ(c.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart").ResultCode,
              CommandResultCode::Success);
  }

  ItemsCore c;
  DiaryEvents Events;
};

}  // namespace cairn::diary_test
