// Phrases: the seen pools, the statistic requirements of a pool and the random phrase key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/event_handler.h"
#include "logic/progression/phrases_module.h"
#include "logic/progression/statistic_module.h"
#include "quests_core.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn::quests_test {
namespace {

// Runs the phrases module against definitions with one pool, one requirement and one trigger.
// Marks go in through the SetPhraseSeen command and are checked three ways: by IsPhraseSeen, by
// the events SeenLog catches and by the serialized state. Requirements are judged by what the
// statistic module has stored, so that test writes a statistic between two answers.
constexpr std::string_view kPhrases = "CommonModules.PhrasesModule";

std::shared_ptr<Definitions> PhraseDefs() {
  std::string doc = Document();
  doc.pop_back();
  // The collection added here has a record for greeting alone; rich is just the pool id that the
  // requirement names. The tests so get one id without a condition and one that needs a stone
  // counter of 2.
  doc += "," + Collection("CommonModules.PhrasePoolDef",
                          {"{\"id\":" + Text("greeting") +
                           ",\"coolDown\":1.5,\"phrasesKeys\":[\"hello\"],\"canShowInBattle\":false,"
                           "\"waitForHudVisible\":true,\"isSingleUse\":true,\"showMode\":2}"}) +
         "," +
         Collection("CommonModules.PlayerPhrasesRequirement",
                    {"{\"action\":4,\"counter\":2,\"compareType\":5,\"itemId\":" + Text("stone") +
                     ",\"phrasePoolId\":" + Text("rich") + "}"}) +
         "," +
         Collection("CommonModules.PlayerPhrasesTrigger",
                    {"{\"triggerType\":4,\"itemIds\":[\"Health\"],\"phrasePoolId\":" + Text("greeting") +
                     ",\"counter\":30}"}) +
         "]";
  return std::make_shared<Definitions>(Definitions::FromDocument(doc, Catalogue(), 1));
}

// Keeps one id per event, so a repeated mark stays visible here even though the module's state
// merges it.
struct SeenLog {
  std::vector<std::string> Ids;
  Lifetime lifetime;
  const Lifetime& GetLifetime() const { return lifetime; }
  void On(const OnPhraseSeenEvent& e) { Ids.push_back(e.Id); }
};

TEST(Phrases, ASeenPoolStaysSeenAndEveryMarkIsAnnounced) {
  const auto defs = PhraseDefs();
  ItemsCore c(Library(), defs);
  SeenLog log;
  c.Events().SubscribeTo(BindEventHandler<&SeenLog::On>(&log));
  PhrasesModule& phrases = *c.Get<PhrasesModule>();
  EXPECT_FALSE(phrases.IsPhraseSeen("greeting"));
  // The second mark finds the pool already seen; it must still succeed and raise its event.
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(c.Run<TVoid>(kPhrases, "SetPhraseSeen", std::string("greeting")).ResultCode, CommandResultCode::Success);
  EXPECT_TRUE(phrases.IsPhraseSeen("greeting"));
  EXPECT_FALSE(phrases.IsPhraseSeen("rich"));
  EXPECT_EQ(log.Ids, (std::vector<std::string>{"greeting", "greeting"}));
  const auto& state = static_cast<PhrasesModuleState&>(phrases.ModuleState());
  // In MessagePack this is an array of one member (91), a map of one entry (81), the hashed id as
  // its key and true (c3). Two marks leave a single entry.
  EXPECT_EQ(formats_test::HexOf(state),
            "91 81 " + formats_test::HexOf(WithIdItemHashName("greeting")) + " c3");
}

TEST(Phrases, APoolShowsOnceItsRequirementsHold) {
  const auto defs = PhraseDefs();
  ItemsCore c(Library(), defs);
  PhrasesModule& phrases = *c.Get<PhrasesModule>();
  EXPECT_TRUE(phrases.IsRequirementCorrect("greeting")) << "no requirement";
  EXPECT_FALSE(phrases.IsRequirementCorrect("rich")) << "2 stone needed";
  // Storing exactly 2 meets the counter of 2, so the comparison lets equality pass.
  c.Get<StatisticModule>()->StoreStatitic(ActionType::Get, "stone", 2);
  EXPECT_TRUE(phrases.IsRequirementCorrect("rich"));
}

TEST(Phrases, ThePoolRecordsReadAsWritten) {
  const auto defs = PhraseDefs();
  const PhrasePoolDef* pool = defs->Get<PhrasePoolDef>("greeting");
  ASSERT_NE(pool, nullptr);
  EXPECT_FLOAT_EQ(pool->CoolDown, 1.5f);
  EXPECT_EQ(pool->ShowMode, ShowMode::TutorialCompleted);
  // With a single key the pick cannot depend on the seed.
  SharedLogicRandom random;
  random.ResetBySeed(7);
  EXPECT_EQ(pool->GetRandomPhraseKey(random), "hello") << "a pool of one key";
  const auto triggers = AllDefinitionsOf<PlayerPhrasesTrigger>(*defs);
  ASSERT_EQ(triggers.size(), 1u);
  EXPECT_EQ(triggers[0]->TriggerType, TriggerType::StatChanged);
  EXPECT_EQ(triggers[0]->Counter, 30);
}

}  // namespace
}  // namespace cairn::quests_test
