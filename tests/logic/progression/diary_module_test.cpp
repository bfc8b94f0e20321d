// The diary: its first state, the session start, completion and unlocking, the two reward
// tracks, the unseen and unlock marks, the reads, a definitions change and the records' bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diary_core.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn::diary_test {
namespace {

using Names = std::vector<std::string>;

// The recorder writes the number from the event, which is the hash of the id, so the expected text
// is built through the same hash.
std::string StateOf(const std::string& id) { return "State " + std::to_string(WithIdItemHashName(id).Value); }

// A hash cannot be turned back into its name, so each element is compared with the candidates. The
// result keeps the order of the elements. An element that matches no candidate is left out, so the
// candidates must include ids that should not appear as well.
template <class Element>
Names IdsOf(const List<Element>& elements, const Names& candidates) {
  Names out;
  for (const Element& e : elements)
    for (const std::string& id : candidates)
      if (e.Id == WithIdItemHashName(id)) out.push_back(id);
  return out;
}

// Holds the retired ids and the ones a later test adds, so that such an element would show up in a
// comparison where it does not belong.
const Names kAllIds = {"first", "second", "third", "loose", "retired", "fresh", "q_wood", "q_shared",
                       "q_fiber", "q_sand",  "q_also_shared", "q_retired_quest", "fresh_quest"};

TEST(DiaryState, TheFirstStateHoldsWhatIsInPlayWithEmptyTracksTaken) {
  DiaryCore core;
  const DiaryModuleState& s = core.State();
  EXPECT_TRUE(s.BattlePassIsActive);
  EXPECT_EQ(IdsOf(s.Chapters, kAllIds), (Names{"first", "second", "third", "loose"})) << "retired is not active";
  EXPECT_EQ(IdsOf(s.Quests, kAllIds), (Names{"q_wood", "q_shared", "q_fiber", "q_sand", "q_also_shared"}))
      << "retired_quest is active, but its chapter has no element";
  struct Flags {
    std::string Id;
    bool Common, Special;
  };
  // A track with no rewards starts as taken, so it never looks like something to collect: second
  // pays nothing on either track, and q_shared has no special reward.
  for (const Flags& f : std::vector<Flags>{{"first", false, false}, {"second", true, true}, {"q_wood", false, false},
                                           {"q_shared", false, true}}) {
    const DiaryElement* e = core.Diary().GetDiaryElement(f.Id);
    ASSERT_NE(e, nullptr) << f.Id;
    EXPECT_FALSE(e->Completed) << f.Id;
    EXPECT_EQ(e->CommonRewardsTaken, f.Common) << f.Id;
    EXPECT_EQ(e->SpecialRewardsTaken, f.Special) << f.Id;
  }
  for (const DiaryChapterElement& c : s.Chapters) {
    // The first state marks locked chapters as shown too. The session start is what clears the
    // mark for second and third.
    EXPECT_TRUE(c.UnlockShown);
    EXPECT_FALSE(c.HasUnseenChanges);
  }
  // The pointer keeps the definitions alive while the reference below is in use.
  const auto defsPtr = DiaryDefs();
  const Definitions& defs = *defsPtr;
  EXPECT_EQ(defs.Get<DiaryChapter>("first")->GetIconName(), "first_icon");
  EXPECT_EQ(defs.Get<DiaryChapter>("second")->GetIconName(), "second_art");
}

TEST(Diary, TheSessionStartTakesTheOpenChaptersQuestsAndHidesTheLockedChaptersUnlock) {
  DiaryCore core;
  core.StartSession();
  // Taking follows the chapters: first and loose are open, so their quests are taken, while the
  // quests of second and third wait.
  for (const char* quest : {"d_pebble", "d_shared"}) EXPECT_TRUE(core.QuestFlag(QuestParameterType::IsTaken, quest));
  for (const char* quest : {"d_fiber", "d_sand"}) EXPECT_FALSE(core.QuestFlag(QuestParameterType::IsTaken, quest));
  for (const char* chapter : {"first", "loose"}) EXPECT_TRUE(core.Diary().GetChapterElement(chapter)->UnlockShown);
  for (const char* chapter : {"second", "third"}) EXPECT_FALSE(core.Diary().GetChapterElement(chapter)->UnlockShown);
  EXPECT_TRUE(core.Diary().ChapterIsAvailable("loose")) << "its prerequisite is out of play: it locks nothing";
  EXPECT_TRUE(std::any_of(core.c.Log->begin(), core.c.Log->end(), [](const std::string& line) {
    return line.find("diary chapter loose waits for chapter retired") != std::string::npos;
  })) << "warned when the diary was built";
}

TEST(Diary, CompletingAChaptersLastQuestCompletesItAndUnlocksItsFollower) {
  DiaryCore core;
  core.StartSession();
  // Three pebbles finish q_wood alone. The chapter first still lacks q_shared, so it reports no
  // progress of its own.
  core.Gather("pebble", 3);
  EXPECT_EQ(core.Events.Names, (Names{"Progress q_wood"}));
  core.Events.Names.clear();
  core.Gather("shell", 1);  // d_shared stands for a quest of first and one of loose
  // Both diary quests on d_shared are reported before either chapter. Each chapter then follows in
  // order, and second is unlocked right after first, before loose is handled.
  EXPECT_EQ(core.Events.Names,
            (Names{"Progress q_shared", "Progress q_also_shared", "Progress first", "Unlock second", "Progress loose"}));
  EXPECT_TRUE(core.QuestFlag(QuestParameterType::IsTaken, "d_fiber")) << "the follower's quests are taken";
  // The unlocking goes one step: third waits for second, which has only just opened.
  EXPECT_FALSE(core.QuestFlag(QuestParameterType::IsTaken, "d_sand"));
  for (const char* chapter : {"first", "loose"}) {
    EXPECT_TRUE(core.Diary().GetChapterElement(chapter)->Completed) << chapter;
    EXPECT_TRUE(core.Diary().GetChapterElement(chapter)->HasUnseenChanges) << chapter;
  }
  // An unlock leaves the mark off until the player has been shown it, which the command below
  // registers.
  EXPECT_FALSE(core.Diary().GetChapterElement("second")->UnlockShown);
  core.Ok("RegisterChapterUnlockShow", std::string("second"));
  EXPECT_TRUE(core.Diary().GetChapterElement("second")->UnlockShown);
  // An id of no chapter is still answered with success, which Ok asserts.
  core.Ok("RegisterChapterUnlockShow", std::string("nothing"));
}

TEST(Diary, ACompletionInAChapterThatIsNotOpenChangesNothing) {
  DiaryCore core;
  core.StartSession();
  core.Events.Names.clear();
  // Updates are counted apart from the names, so they need a reset of their own for the check
  // below to mean anything.
  core.Events.Updates = 0;
  // second waits for first; third, of the special track, waits for second and the track is shut.
  static_cast<DiaryModuleState&>(core.Diary().ModuleState()).BattlePassIsActive = false;
  // The quests are completed directly in the quest module, past the diary. They are done there,
  // yet the diary must leave its own elements alone while their chapters are shut.
  for (const char* quest : {"d_fiber", "d_sand"})
    ASSERT_EQ(core.c.Run<TVoid>("CommonModules.QuestModule", "SetCompleted", std::string(quest)).ResultCode,
              CommandResultCode::Success);
  EXPECT_TRUE(core.Events.Names.empty());
  EXPECT_EQ(core.Events.Updates, 0);
  for (const char* element : {"q_fiber", "q_sand", "second", "third"})
    EXPECT_FALSE(core.Diary().GetDiaryElement(element)->Completed) << element;
}

TEST(Diary, RewardsArePaidOncePerTrackAndOnlyWhenCompleted) {
  DiaryCore core;
  core.StartSession();
  // Clears the list first, so the result holds just what this one call caused.
  const auto take = [&](const std::string& id) {
    core.Events.Names.clear();
    core.Ok("TakeAvailableRewards", WithIdItemHashName(id));
    return core.Events.Names;
  };
  EXPECT_TRUE(take("q_wood").empty()) << "not completed";
  EXPECT_TRUE(take("nothing").empty());
  core.Gather("pebble", 3);
  core.Gather("shell", 1);
  struct Case {
    std::string Id;
    Names Heard;
    std::string RewardFlagOf;  // the quest whose reward flag the diary sets; empty: none
  };
  // The rows share one core and run in order: a repeated id stands for a second attempt, which
  // must be silent. The common track is mailed before the special one, and the state change comes
  // after both.
  const std::vector<Case> cases = {
      {"q_wood", {"Mail Diary sand 2", "Mail Diary fiber 1", StateOf("q_wood")}, "d_pebble"},
      {"q_wood", {}, ""},  // both tracks taken: nothing more
      {"q_shared", {"Mail Diary rope 2", StateOf("q_shared")}, "d_shared"},  // no special track
      {"first", {"Mail Diary stone 1", "Mail Diary rope 1", StateOf("first")}, ""},
      {"first", {}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(take(c.Id), c.Heard) << c.Id;
    // Rows without a quest are a chapter or a repeated attempt, where there is no flag to look
    // for.
    if (!c.RewardFlagOf.empty()) {
      EXPECT_TRUE(core.QuestFlag(QuestParameterType::IsRewardTaken, c.RewardFlagOf)) << c.RewardFlagOf;
    }
  }
  // Two from q_shared and one from the special track of first.
  EXPECT_EQ(core.Mailed("rope"), 3);
  EXPECT_FALSE(core.Diary().HasAvailableRewards("q_wood"));
  EXPECT_FALSE(core.Diary().HasAvailableRewards("q_also_shared")) << "completed, but it has no rewards at all";
}

TEST(Diary, ShowingAChapterClearsItsMarkAndMarksItsQuestsSeen) {
  DiaryCore core;
  core.StartSession();
  // One shell completes d_shared and so marks both first and loose, although neither pebble nor
  // chapter is finished in first.
  core.Gather("shell", 1);
  struct Case {
    std::string Chapter;
    Names Heard;
    std::vector<std::string> SeenQuests;
  };
  // The rows build on each other: the second showing of first is silent because the first one
  // cleared the mark.
  const std::vector<Case> cases = {
      {"first", {StateOf("first")}, {"d_pebble", "d_shared"}},
      {"first", {}, {}},                 // no mark left
      {"second", {}, {"d_fiber"}},       // no mark, but its quests are seen all the same
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    core.Events.Names.clear();
    core.Ok("RegisterChapterShow", c.Chapter);
    EXPECT_EQ(core.Events.Names, c.Heard) << c.Chapter;
    for (const std::string& quest : c.SeenQuests) EXPECT_TRUE(core.QuestFlag(QuestParameterType::IsSeen, quest)) << quest;
  }
  EXPECT_FALSE(core.Diary().GetChapterElement("first")->HasUnseenChanges);
  // Two diary quests stand on d_shared, and the answer follows the first of them. That is why it
  // is false here while loose, the chapter of the other, is still marked.
  EXPECT_FALSE(core.Diary().HasUnseenChanges("d_shared")) << "its first diary quest is of first, now seen";
  EXPECT_TRUE(core.Diary().GetChapterElement("loose")->HasUnseenChanges);
}

TEST(Diary, TheReadsAnswerForChaptersQuestsAndIdsOfNothing) {
  DiaryCore core;
  core.StartSession();
  DiaryModule& diary = core.Diary();
  core.Gather("pebble", 2);
  // A chapter counts its completed quests, here 0 of 2, while a quest counts its own condition,
  // here 2 of 3 pebbles.
  EXPECT_EQ(diary.GetProgress("first"), std::make_pair(0, 2));
  EXPECT_EQ(diary.GetProgress("q_wood"), std::make_pair(2, 3));
  EXPECT_EQ(diary.GetProgress("nothing"), std::make_pair(0, 0));
  const auto defsPtr = DiaryDefs();
  const Definitions& defs = *defsPtr;
  // The order is the place among the chapters in play, counted from 0: first, second, third,
  // loose. A chapter out of play has none and gives -1.
  EXPECT_EQ(diary.GetChapterOrder(*defs.Get<DiaryChapter>("loose")), 3);
  EXPECT_EQ(diary.GetChapterOrder(*defs.Get<DiaryChapter>("retired")), -1);
  // Later in the order wins, and the locked second and third in between do not stop the search.
  EXPECT_EQ(diary.GetLastAvailableChapter()->Id, "loose");
  EXPECT_FALSE(diary.HasAnyAvailableRewardsOrUnseenChanges());
  EXPECT_FALSE(diary.HasAvailableRewardsForQuest("d_pebble"));
  // The third pebble completes q_wood, which turns the reads from false to true: there is a reward
  // to take and a change not yet seen.
  core.Gather("pebble", 1);
  EXPECT_TRUE(diary.HasAvailableRewardsForQuest("d_pebble"));
  EXPECT_TRUE(diary.ChapterWithQuestsHasAvailableRewards("first"));
  EXPECT_TRUE(diary.HasAnyAvailableRewardsOrUnseenChanges());
  EXPECT_TRUE(diary.HasUnseenChanges("d_pebble"));
  // One id is shaped like an element's and one like a quest's. Neither exists, and the reads
  // answer false or null instead of failing.
  for (const char* nothing : {"nothing", "d_unknown"}) {
    EXPECT_FALSE(diary.HasAvailableRewards(nothing));
    EXPECT_FALSE(diary.HasAvailableRewardsForQuest(nothing));
    EXPECT_FALSE(diary.HasUnseenChanges(nothing));
    EXPECT_EQ(diary.GetDiaryElement(nothing), nullptr);
    EXPECT_FALSE(diary.ChapterIsAvailable(std::string(nothing)));
  }
  EXPECT_EQ(diary.GetChapterElement("q_wood"), nullptr) << "a quest's element is no chapter's";
  Names active;
  for (const DiaryQuest* quest : diary.GetActiveQuests()) active.push_back(quest->Id);
  // q_retired_quest is missing although it is active itself, because its chapter is not.
  EXPECT_EQ(active, (Names{"q_wood", "q_shared", "q_fiber", "q_sand", "q_also_shared"}));
}

TEST(Diary, TheLastAvailableChapterSkipsLockedOnes) {
  struct Case {
    std::vector<ChapterRow> Chapters;
    const char* Expected;  // nullptr: none
  };
  // In the first row c3 waits for the unfinished c1, so the answer falls back to c2. In the second
  // the two chapters wait for each other, so both stay locked and there is no answer.
  const std::vector<Case> cases = {
      {{{.Id = "c1"}, {.Id = "c2"}, {.Id = "c3", .Unlock = "c1"}}, "c2"},
      {{{.Id = "c1", .Unlock = "c2"}, {.Id = "c2", .Unlock = "c1"}}, nullptr},
  };
  for (const Case& c : cases) {
    DiaryCore core(DiaryDefs(DiaryDocument(c.Chapters, {})));
    const DiaryChapter* last = core.Diary().GetLastAvailableChapter();
    if (c.Expected == nullptr) {
      EXPECT_EQ(last, nullptr);
    } else {
      ASSERT_NE(last, nullptr);
      EXPECT_EQ(last->Id, c.Expected);
    }
  }
}

TEST(Diary, ADefinitionsChangePaysWhatWasDueAndBringsTheStateInLine) {
  DiaryCore core;
  core.StartSession();
  core.Gather("pebble", 3);
  core.Gather("shell", 1);
  const auto save = core.c.Serializer->Deserialize<ModuleStateList>(core.c.Core->SerializedState());

  std::vector<ChapterRow> chapters = Chapters();
  // Taking first out of play removes its two quests with it, and five rewards are due: stone 1 and
  // rope 1 from the chapter, sand 2 and fiber 1 from q_wood, rope 2 from q_shared. The rope adds
  // up to 3.
  chapters[0].Active = false;  // first, completed, its rewards not taken
  // Inserted in the middle and not at the end, so that the order check can tell definition order
  // from appending.
  chapters.insert(chapters.begin() + 1, ChapterRow{.Id = "fresh"});
  std::vector<DiaryQuestRow> quests = DiaryQuests();
  quests.push_back({.Id = "fresh_quest", .Chapter = "fresh", .Quest = "d_sand"});
  // Removes a completed quest whose chapter stays, so a quest is also seen to go on its own.
  std::erase_if(quests, [](const DiaryQuestRow& q) { return q.Id == "q_also_shared"; });
  // Version 2 against a save made with version 1 is what sets off the change.
  DiaryCore loaded(DiaryDefs(DiaryDocument(chapters, quests), 2), save);

  const DiaryModuleState& s = loaded.State();
  EXPECT_EQ(IdsOf(s.Chapters, kAllIds), (Names{"fresh", "second", "third", "loose"})) << "in definition order";
  // q_wood and q_shared left with their chapter and q_also_shared with its record, and the new
  // quest comes last, as in the definitions.
  EXPECT_EQ(IdsOf(s.Quests, kAllIds), (Names{"q_fiber", "q_sand", "fresh_quest"}));
  EXPECT_FALSE(loaded.Diary().GetChapterElement("fresh")->UnlockShown) << "open at once: its unlock is shown";
  EXPECT_TRUE(loaded.QuestFlag(QuestParameterType::IsTaken, "d_sand")) << "renewed and taken";
  // The chapter and both its quests paid what was due before they went.
  for (const auto& [item, count] : std::vector<std::pair<std::string, int32_t>>{
           {"stone", 1}, {"rope", 3}, {"sand", 2}, {"fiber", 1}})
    EXPECT_EQ(loaded.Mailed(item), count) << item;
}

TEST(DiaryDefinitions, ADiaryQuestOfNoQuestIsRefusedNamingIt) {
  std::vector<DiaryQuestRow> quests = DiaryQuests();
  // Index 2 is q_fiber, the name the message has to give.
  quests[2].Quest = "d_ghost";
  const auto defs = DiaryDefs(DiaryDocument(Chapters(), quests));
  try {
    CheckDiaryDefinitions(*defs);
    FAIL() << "refused";
  } catch (const DefinitionsError& e) {
    EXPECT_NE(std::string(e.what()).find("DiaryQuest 'q_fiber': questId 'd_ghost'"), std::string::npos) << e.what();
  }
  // The unchanged diary passes, so the refusal above comes from the one altered id.
  EXPECT_NO_THROW(CheckDiaryDefinitions(*DiaryDefs()));
}

TEST(DiaryRecords, TheStateAndItsElementsHaveTheirBytes) {
  using formats_test::FromHexAs;
  using formats_test::HexOf;
  DiaryModuleState state;
  DiaryChapterElement chapter;
  chapter.Id = 5;
  chapter.Completed = true;
  chapter.SpecialRewardsTaken = true;
  chapter.UnlockShown = true;
  state.Chapters.push_back(chapter);
  DiaryElement quest;
  quest.Id = 300;
  quest.CommonRewardsTaken = true;
  state.Quests.push_back(quest);
  state.BattlePassIsActive = true;
  // 93 is the state's three fields. The chapter is 96: id 5, completed, common not taken, special
  // taken, unlock shown, nothing unseen. The quest is 94, with id 300 as cd 01 2c and three flags.
  // The last c3 is the active battle pass.
  EXPECT_EQ(HexOf(state), "93 91 96 05 c3 c2 c3 c3 c2 91 94 cd 01 2c c2 c3 c2 c3");
  EXPECT_EQ(HexOf(FromHexAs<DiaryModuleState>(HexOf(state))), HexOf(state));

  // A chapter's bytes read as a quest's keep the first four members; a quest's read as a
  // chapter's leave the chapter's own two false.
  const DiaryElement asQuest = FromHexAs<DiaryElement>("96 05 c3 c2 c3 c3 c3");
  // The chapter's fifth and sixth values are read past and dropped, so writing the element again
  // gives an array of four.
  EXPECT_EQ(HexOf(asQuest), "94 05 c3 c2 c3");
  const DiaryChapterElement asChapter = FromHexAs<DiaryChapterElement>("94 05 c3 c3 c3");
  EXPECT_EQ(asChapter.Id, WithIdItemHashName(5));
  EXPECT_TRUE(asChapter.CommonRewardsTaken);
  EXPECT_FALSE(asChapter.UnlockShown);
  EXPECT_FALSE(asChapter.HasUnseenChanges);
}

}  // namespace
}  // namespace cairn::diary_test
