// The load check of the survival and buff records: what a command would fail on later is
// refused when the definitions load, naming the record.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "logic/game_library.h"
#include "survival_core.h"

namespace cairn::survival_test {
namespace {

// Loads the document and runs the check on it. An empty string means the definitions were
// accepted. Only DefinitionsError becomes text here; other exceptions pass through to the caller,
// so a document that can't be loaded isn't mistaken for a refusal.
std::string Refusal(const std::string& document) {
  try {
    CheckGameDefinitions(*SurvivalDefs(document));
  } catch (const DefinitionsError& e) {
    return e.what();
  }
  return "";
}

TEST(SurvivalDefinitions, TheTestDocumentPassesAndBrokenOnesAreRefusedNamingTheRecord) {
  EXPECT_EQ(Refusal(SurvivalDocument()), "");
  const std::string settings = testsupport::SurvivalCollections();
  // Takes the text from the start through the first "}]}," with its comma, four characters in all.
  // Replacing it by nothing thus leaves no stray comma before the next collection.
  const std::string energy = settings.substr(0, settings.find("}]},") + 4);
  struct Case {
    std::string From, To, Message;
  } cases[] = {
      {"\"crowdingOut\":[\"poison\",\"bleed\"]", "\"crowdingOut\":[\"poison\",\"bleeding\"]",
       "CommonModules.PermanentBuff 1 (buff \"shield\"), member 'crowdingOut': \"bleeding\" is no buff"},
      {"\"effectsToRemove\":[\"poison\"]", "\"effectsToRemove\":[\"wood\"]",
       "CommonModules.Consumables 1 (item \"herb\"), member 'effectsToRemove': \"wood\" is no buff"},
      {"\"buffs\":[\"evasion\"]", "\"buffs\":[\"evasive\"]",
       "CommonModules.Consumables 1 (item \"herb\"), member 'buffs': \"evasive\" is no buff"},
      {"\"secondsPerTick\":2.000000", "\"secondsPerTick\":0",
       "CommonModules.PeriodBuff 1 (buff \"regen\"), member 'secondsPerTick': 0.000000 is no positive tick length"},
      {energy, "", "no CommonModules.EnergyModuleSettings record"},
      {"{\"statType\":\"27\",\"default\":\"100\"}", "{\"statType\":\"12\",\"default\":\"100\"}",
       "no CommonModules.CharacterStatsConfig of MaxThirst"},
  };
  for (const Case& c : cases) {
    std::string document;
    try {
      document = SurvivalDocument({{c.From, c.To}});
    } catch (const std::exception& e) {
      // A replacement that fails is reported for its own case and the loop goes on, so one
      // outdated text doesn't hide the results of the others.
      ADD_FAILURE() << e.what();
      continue;
    }
    std::string refusal;
    try {
      refusal = Refusal(document);
    } catch (const std::exception& e) {
      // The prefix keeps this apart from a refusal by the check, and the failed expectation then
      // prints why the document didn't load.
      refusal = std::string("not loaded: ") + e.what();
    }
    // Only a part of the text has to match, so the check may put more around the message.
    EXPECT_NE(refusal.find(c.Message), std::string::npos) << refusal;
  }
}

TEST(SurvivalDefinitions, ADocumentWithoutLevelsIsRefused) {
  std::string document = items_test::Document("");
  EXPECT_NE(Refusal(document).find("PlayerStatsDef: no record"), std::string::npos);
}

}  // namespace
}  // namespace cairn::survival_test
