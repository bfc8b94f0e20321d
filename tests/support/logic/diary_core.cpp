/*
 * Provides the chapters, diary quests, definitions and core for diary tests. Rows become JSON
 * records, which are appended to a quest document holding four fixed diary quests and their
 * conditions. A test can change the chapter and diary rows, parse the text under a version of its
 * choice and start a core with or without a save. The core comes with a recorder subscribed to its
 * events.
 */
#include "tests/logic/progression/diary_core.h"

namespace cairn::diary_test {

// Common and Special are raw JSON objects, while Id, Image and Unlock are plain text that goes
// through Text.
std::string ChapterRecord(const ChapterRow& c) {
  auto flag = [](bool b) { return b ? std::string("true") : std::string("false"); };
  return "{\"id\":" + Text(c.Id) + ",\"inBattlePass\":" + flag(c.BattlePass) + ",\"image\":" + Text(c.Image) +
         ",\"commonRewards\":" + c.Common + ",\"specialRewards\":" + c.Special +
         ",\"chapterIdToUnlock\":" + Text(c.Unlock) + ",\"isActive\":" + flag(c.Active) + "}";
}

std::string DiaryQuestRecord(const DiaryQuestRow& q) {
  return "{\"id\":" + Text(q.Id) + ",\"chapterId\":" + Text(q.Chapter) + ",\"questId\":" + Text(q.Quest) +
         ",\"commonRewards\":" + q.Common + ",\"specialRewards\":" + q.Special +
         ",\"isActive\":" + (q.Active ? "true" : "false") + "}";
}

// The chapters first, second and third form a chain in which each names the one before it in
// Unlock. The chapter loose names retired, which is inactive, and so covers an unlock that points
// at a switched-off chapter.
std::vector<ChapterRow> Chapters() {
  return {
      {.Id = "first", .Common = "{\"stone\":1}", .Special = "{\"rope\":1}"},
      {.Id = "second", .Unlock = "first", .Image = "second_art"},
      {.Id = "third", .Unlock = "second", .BattlePass = true},
      {.Id = "loose", .Unlock = "retired"},
      {.Id = "retired", .Active = false},
  };
}

// Quest ids repeat on purpose of coverage: d_shared serves both first and loose, and d_sand both
// third and retired. The row q_retired_quest does not set Active itself; it is its chapter that is
// inactive.
std::vector<DiaryQuestRow> DiaryQuests() {
  return {
      {.Id = "q_wood", .Chapter = "first", .Quest = "d_pebble", .Common = "{\"sand\":2}", .Special = "{\"fiber\":1}"},
      {.Id = "q_shared", .Chapter = "first", .Quest = "d_shared", .Common = "{\"rope\":2}"},
      {.Id = "q_fiber", .Chapter = "second", .Quest = "d_fiber"},
      {.Id = "q_sand", .Chapter = "third", .Quest = "d_sand"},
      {.Id = "q_also_shared", .Chapter = "loose", .Quest = "d_shared"},
      {.Id = "q_retired_quest", .Chapter = "retired", .Quest = "d_sand"},
  };
}

// The four quests do not depend on the arguments, so the Quest of a row has to be one of these ids
// to find its record.
std::string DiaryDocument(const std::vector<ChapterRow>& chapters, const std::vector<DiaryQuestRow>& quests) {
  using namespace quests_test;
  std::vector<std::string> questRecords;
  // These quests carry no reward, experience or money of their own, so the rewards in the
  // document's diary part come from the chapter and diary rows. Each id needs a condition of the
  // same name below; d_pebble asks for 3 and the others for 1.
  for (const char* id : {"d_pebble", "d_shared", "d_fiber", "d_sand"})
    questRecords.push_back(QuestRecord({.Id = id, .Type = "Diary", .Reward = "{}", .Exp = 0, .Money = 0}));
  std::string doc =
      Document({},
               {ConditionRecord("d_pebble", kGet, {"pebble"}, 3), ConditionRecord("d_shared", kGet, {"shell"}, 1),
                ConditionRecord("d_fiber", kGet, {"fiber"}, 1), ConditionRecord("d_sand", kGet, {"sand"}, 1)},
               questRecords);
  // Opens the collection list again by removing its closing bracket.
  doc.pop_back();
  std::vector<std::string> chapterRecords;
  for (const ChapterRow& c : chapters) chapterRecords.push_back(ChapterRecord(c));
  std::vector<std::string> diaryQuests;
  for (const DiaryQuestRow& q : quests) diaryQuests.push_back(DiaryQuestRecord(q));
  // This Collection takes the whole type name, prefix included.
  return doc + "," + Collection("CommonModules.DiaryChapter", chapterRecords) + "," +
         Collection("CommonModules.DiaryQuest", diaryQuests) + "]";
}

// Parses anew on each call, so one test can hold two sets of definitions with different versions.
std::shared_ptr<Definitions> DiaryDefs(const std::string& doc, int32_t version) {
  return std::make_shared<Definitions>(Definitions::FromDocument(doc, quests_test::Catalogue(), version));
}


// Subscribes with this object's address, so the recorder must not move while the event manager can
// still call it.
DiaryEvents::DiaryEvents(EventManager& events) {
  events.SubscribeTo(BindEventHandler<&DiaryEvents::OnProgress>(this));
  events.SubscribeTo(BindEventHandler<&DiaryEvents::OnUnlock>(this));
  events.SubscribeTo(BindEventHandler<&DiaryEvents::OnState>(this));
  events.SubscribeTo(BindEventHandler<&DiaryEvents::OnMail>(this));
  events.SubscribeTo(BindEventHandler<&DiaryEvents::OnUpdate>(this));
}

// The recorder subscribes after c exists, which requires c to come first in the class.
DiaryCore::DiaryCore(std::shared_ptr<Definitions> defs, std::optional<ModuleStateList> save)
    : c(quests_test::Library(), std::move(defs), std::move(save)), Events(c.Events()) {}

}  // namespace cairn::diary_test
