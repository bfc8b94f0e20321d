// The load check of the shop records: what a purchase, an activation or the offers' tables would
// fail on later is refused when the definitions load, naming the record.

#include <gtest/gtest.h>

#include <string>

#include "core/defs/definition_catalogue.h"
#include "logic/game_library.h"
#include "shop_core.h"

namespace cairn::shop_test {
namespace {

// Loads the test document with one edit and gives back the load's complaint: the text of the
// DefinitionsError thrown while reading or checking it, or an empty string when the edited
// document passes. Other exception types are not caught and fail the test. The tests below compare
// this text, so each case needs nothing but its edit and the expected words.
std::string Refusal(const std::string& from, const std::string& to) {
  std::string document = Document();
  // The edit must match the document's text exactly, and the first match alone is replaced.
  // Without the marker returned for a missing match, an edit gone stale would load the unedited
  // document and look like a pass; the marker fails both kinds of expectation below.
  const size_t at = document.find(from);
  if (at == std::string::npos) return "<no " + from + " in the document>";
  document.replace(at, from.size(), to);
  static const DefinitionCatalogue catalogue = commerce_test::MakeCatalogue();
  try {
    CheckGameDefinitions(Definitions::FromDocument(document, catalogue, 1));
  } catch (const DefinitionsError& e) {
    return e.what();
  }
  return "";
}

TEST(ShopDefinitions, TheTestDocumentPassesAndBrokenOnesAreRefusedNamingTheRecord) {
  // The unedited definitions must pass first, so that a refusal below can be put down to its edit.
  EXPECT_NO_THROW(CheckGameDefinitions(*SharedDefs()));
  // Message is a part of the expected text, and an empty one means the edit must still load.
  // Turning isCumulative off is accepted, for example, while moving all the slots away from
  // "cumulative" with the flag left on is refused.
  struct Case {
    std::string From, To, Message;
  } cases[] = {
      {R"("premiumId":"\"month\"","isInternal":true)", R"("premiumId":"\"year\"","isInternal":true)",
       "PremiumShopResource \"premium_coins\", member 'premiumId': \"year\" is no PremiumTypeItem"},
      {R"("days":30,"expBoostId":"\"coins\"")", R"("days":30,"expBoostId":"\"no_boost\"")",
       "PremiumTypeItem \"month\", member 'expBoostId': \"no_boost\" names no record"},
      {R"("isCumulative":true)", R"("isCumulative":false)",
       ""},  // a plain entry of no drops is fine
      {R"("shopResourceId":"\"cumulative\"","itemId":{"stone":1})", R"("shopResourceId":"\"cumulative\"","itemId":{})",
       "CumulativeBoxSlot of \"cumulative\", member 'itemId': the map holds no item"},
      {R"("shopResourceId":"\"cumulative\"","itemId":{"stone":1})", R"("shopResourceId":"\"cumulative\"","itemId":{"coins":-3})",
       "CumulativeBoxSlot of \"cumulative\", member 'itemId': coins has the negative count -3"},
      {R"({"shopResourceId":"\"cumulative\"","itemId":{"stone":1},"xpAbs":100},)" 
       R"({"shopResourceId":"\"cumulative\"","itemId":{"rope":2,"fiber":9},"xpAbs":50},)"
       R"({"shopResourceId":"\"cumulative\"","itemId":{"sand":3},"xpAbs":200})",
       R"({"shopResourceId":"\"other\"","itemId":{"stone":1},"xpAbs":100})",
       "ShopResource \"cumulative\": a cumulative entry without a CumulativeBoxSlot"},
      {R"("dropId":["hundred coins"])", R"("dropId":["thousand coins"])",
       "ShopResource \"coin_pack\", member 'dropId': \"thousand coins\" names no drop"},
      {R"("shopResourceId":"\"offer_pack\"")", R"("shopResourceId":"\"no_pack\"")",
       "SpecialOfferConfig \"offer\", member 'shopResourceId': \"no_pack\" is no ShopResource"},
      {R"("triggerId":"\"on_enter\"")", R"("triggerId":"\"on_exit\"")",
       "SpecialOfferConfig \"offer\", member 'triggerId': \"on_exit\" is no SpecialOfferTriggersConfig"},
  };
  for (const Case& c : cases) {
    const std::string refusal = Refusal(c.From, c.To);
    if (c.Message.empty()) {
      EXPECT_EQ(refusal, "") << c.To;
    } else {
      EXPECT_NE(refusal.find(c.Message), std::string::npos) << refusal;
    }
  }
}

// Two offers of one shop entry would fail the offers' tables when a core is built.
TEST(ShopDefinitions, TwoOffersOfOneEntryAreRefused) {
  // This is just the opening of the existing offer's record. The replacement puts a whole twin
  // record before it and then repeats the opening, so the original record stays intact as the
  // second one. That order decides the message: "offer" is refused and "offer_twin" is named as
  // the earlier seller.
  const std::string offer = R"({"id":"\"offer\"","shopResourceId":"\"offer_pack\"",)";
  const std::string refusal = Refusal(offer, R"({"id":"\"offer_twin\"","shopResourceId":"\"offer_pack\"","triggerId":"\"on_enter\"","possibleBuyCounter":1,"timer":1,)"
                                     R"("cooldownTimer":1,"delayTimer":0,"overrideBackgroundSubstrate":"\"\"","discount":0,)"
                                     R"("isDisposable":false,"iconName":"\"\"","enabled":true},)" + offer);
  EXPECT_NE(refusal.find("SpecialOfferConfig \"offer\", member 'shopResourceId': \"offer_pack\" is sold by the offer "
                         "\"offer_twin\" already"),
            std::string::npos)
      << refusal;
}

}  // namespace
}  // namespace cairn::shop_test
