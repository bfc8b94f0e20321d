// The external offers' document, its prices and offers, and its loading from the remote
// configuration.

#include "client/offers/external_offer_config.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fake_remote_config.h"

namespace cairn {
namespace {

// Checks external offers from JSON text to usable models. ParseExternalOfferRemoteConfig turns the
// text into plain configs and fails on malformed text or values of the wrong kind.
// ExternalOfferModel is then built from a single config and refuses what parsing lets through,
// such as incomplete price data, a condition that does not compile or a negative reward.
// ExternalOfferConfigLoader::Load puts the remote configuration in front of the parser and reports
// through the log and its task. The tests follow that order, and failures are compared by their
// message text.
ExternalOfferRemoteConfig Parse(std::string_view text) {
  std::optional<ExternalOfferRemoteConfig> config = ParseExternalOfferRemoteConfig(text);
  EXPECT_TRUE(config.has_value());
  return config.value_or(ExternalOfferRemoteConfig{});
}

// Turns a thrown exception into its message and a normal return into a fixed text, so a table can
// compare accepted and refused input in the same way. An exception not derived from std::exception
// passes through and fails the test.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(ExternalOfferDocument, AnOfferWithOnlyAnIdAndTriggersTakesEveryDefault) {
  const ExternalOfferRemoteConfig config = Parse(R"({"Offers": [{"Id": "starter", "Triggers": ["on_start"]}]})");
  ASSERT_TRUE(config.Offers);
  ASSERT_EQ(config.Offers->size(), 1u);
  const ExternalOfferModel offer((*config.Offers)[0]);
  EXPECT_EQ(offer.Id(), "starter");
  EXPECT_TRUE((*config.Offers)[0].Enabled);
  EXPECT_EQ(offer.Priority(), 0);
  // The condition is empty here, not one that evaluates to true, so callers must test for it
  // before evaluating.
  EXPECT_FALSE(offer.Condition()) << "always eligible";
  EXPECT_FALSE(offer.IsPaidOffer());
  EXPECT_FALSE(offer.Rewards());
  EXPECT_EQ(offer.CloseMode(), ExternalOfferCloseMode::None);
  EXPECT_EQ(offer.PrefabId(), "starter") << "the pop-up template is named after the id";
  EXPECT_EQ(offer.Triggers(), (std::vector<std::string>{"on_start"}));
}

TEST(ExternalOfferDocument, EveryFieldIsReadWithKeysMatchedLooselyAndEnumsByNameOrNumber) {
  // The keys differ from the field names in case alone, and the enums come both ways: "imperials"
  // by name in lower case, closeMode 2 as Show, price type 1 as InApp and "Timeout" by its exact
  // name. The key Unknown matches no field and is skipped without an error.
  const ExternalOfferRemoteConfig config = Parse(R"({"offers": [
    {"ID": "big", "enabled": false, "GROUP": "g", "prefabId": "", "condition": "1 > 0", "Priority": -7,
     "price": {"type": "imperials", "data": {"amount": 50}},
     "Rewards": [{"id": "wood", "amount": 5, "isStoragePriority": true, "unpack": true}],
     "Triggers": [], "closeMode": 2, "Unknown": {"ignored": [1, 2]}},
    {"Id": "pack", "Price": {"Type": 1, "Data": {"shopResourceId": "pack_1"}}, "CloseMode": "Timeout"}]})");
  ASSERT_TRUE(config.Offers);
  ASSERT_EQ(config.Offers->size(), 2u);
  const ExternalOfferConfig& first = (*config.Offers)[0];
  EXPECT_FALSE(first.Enabled);
  EXPECT_EQ(first.Group, "g");
  EXPECT_EQ(first.Priority, -7);
  ASSERT_TRUE(first.Price);
  EXPECT_EQ(first.Price->Type, ExternalOfferPriceType::Imperials);
  ASSERT_TRUE(first.Rewards);
  EXPECT_EQ((*first.Rewards)[0].Id, "wood");
  EXPECT_EQ((*first.Rewards)[0].Amount, 5);
  EXPECT_TRUE((*first.Rewards)[0].IsStoragePriority);
  EXPECT_TRUE((*first.Rewards)[0].Unpack);
  EXPECT_EQ(first.CloseMode, ExternalOfferCloseMode::Show);

  const ExternalOfferModel big(first);
  EXPECT_EQ(big.PrefabId(), "big") << "an empty template name gives way to the id";
  EXPECT_TRUE(big.Condition());
  ASSERT_TRUE(big.IsPaidOffer());
  // The downcast is unchecked. It is valid because the price type was found to be Imperials above
  // and the model creates its price from that config.
  EXPECT_EQ(static_cast<const ExternalOfferImperialsPrice&>(*big.Price()).Amount(), 50);

  const ExternalOfferModel pack((*config.Offers)[1]);
  // This has to be an ASSERT: with another price type the static_cast on the next line would be
  // undefined behaviour.
  ASSERT_EQ(pack.Price()->Type(), ExternalOfferPriceType::InApp);
  EXPECT_EQ(static_cast<const ExternalOfferInAppPrice&>(*pack.Price()).ShopResourceId(), "pack_1");
  EXPECT_EQ(pack.CloseMode(), ExternalOfferCloseMode::Timeout);

  // An exact key wins over one spelled alike.
  const ExternalOfferRemoteConfig both = Parse(R"({"Offers": [{"id": "loose", "Id": "exact"}]})");
  // The loosely matching key comes first in the text, so the result shows that the exact spelling
  // wins by rule and not by position.
  EXPECT_EQ((*both.Offers)[0].Id, "exact");
}

TEST(ExternalOfferDocument, OffersAbsentOrNullAndTheNullDocument) {
  // An absent list and a null list both leave Offers unset, which differs from a list with no
  // elements.
  EXPECT_FALSE(Parse("{}").Offers);
  EXPECT_FALSE(Parse(R"({"Offers": null})").Offers);
  // Called directly because Parse expects a document. A null document is neither a config nor an
  // error: it gives no value and does not throw.
  EXPECT_FALSE(ParseExternalOfferRemoteConfig("null").has_value());
}

TEST(ExternalOfferDocument, MalformedTextAndWrongKindsFailNamingTheKey) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The path in a message names the element as well as the key, as in Offers[0].Triggers[1] for
  // the second trigger of the first offer. Kinds are not converted: 1 is not accepted as a
  // boolean, nor 1.5 as an integer. 3000000000 is an integer but exceeds the 32-bit maximum of
  // 2147483647, so it has a message of its own.
  const std::vector<Case> cases = {
      {"{\"Offers\": [", "external_offers: it is not JSON"},
      {"[]", "external_offers: the document: expected an object, found a list"},
      {R"({"Offers": {}})", "external_offers: Offers: expected a list, found an object"},
      {R"({"Offers": [{"Priority": "high"}]})", "external_offers: Offers[0].Priority: expected an integer, found a string"},
      {R"({"Offers": [{"Priority": 3000000000}]})", "external_offers: Offers[0].Priority: the integer 3000000000 does not fit 32 bits"},
      {R"({"Offers": [{"Enabled": 1}]})", "external_offers: Offers[0].Enabled: expected a boolean, found an integer"},
      {R"({"Offers": [{"Triggers": ["a", 2]}]})", "external_offers: Offers[0].Triggers[1]: expected a string, found an integer"},
      {R"({"Offers": [{"CloseMode": "Later"}]})", "external_offers: Offers[0].CloseMode: \"Later\" names no member"},
      {R"({"Offers": [{"Rewards": [{"Amount": 1.5}]}]})",
       "external_offers: Offers[0].Rewards[0].Amount: expected an integer, found a number with a fraction"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string error = ErrorOf([&] { static_cast<void>(ParseExternalOfferRemoteConfig(c.text)); });
    // Just the start is compared, so detail after the expected words, such as the parser's own
    // account of a syntax error, does not matter; the full message is printed on a mismatch.
    EXPECT_EQ(error.substr(0, std::string(c.message).size()), c.message) << error;
  }
}

TEST(ExternalOfferPrices, EachKindNeedsItsOwnExactData) {
  struct Case {
    const char* price;
    const char* error;  // empty: accepted
  };
  // Unlike the keys of the document, those inside Data must match exactly, so ShopResourceId is
  // refused where shopResourceId is accepted. An amount of 0 is a valid price and a negative one
  // is not.
  const std::vector<Case> cases = {
      {R"({"Type": "Free"})", ""},
      {R"({"Type": "InApp", "Data": {"shopResourceId": "p"}})", ""},
      {R"({"Type": 2, "Data": {"amount": 0}})", ""},
      {R"({"Type": "InApp"})", "InApp price config missing or empty 'shopResourceId' in Data"},
      {R"({"Type": "InApp", "Data": {"ShopResourceId": "p"}})", "InApp price config missing or empty 'shopResourceId' in Data"},
      {R"({"Type": "InApp", "Data": {"shopResourceId": ""}})", "InApp price config missing or empty 'shopResourceId' in Data"},
      {R"({"Type": "Imperials", "Data": {}})", "Imperials price config missing 'amount' in Data"},
      {R"({"Type": "Imperials", "Data": {"amount": -5}})", "Imperials price config has a negative 'amount' in Data"},
      {R"({"Type": 7})", "Unknown price type: 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    // Parsing is expected to succeed for all of these, even for type 7, since an enum given as a
    // number is not checked against its members there. The refusal comes when the model is built.
    const ExternalOfferRemoteConfig config = Parse(std::string(R"({"Offers": [{"Id": "x", "Price": )") + c.price + "}]}");
    EXPECT_EQ(ErrorOf([&] { ExternalOfferModel model((*config.Offers)[0]); }), *c.error ? c.error : "(no error)");
  }
  // The cast makes a value outside the enum, to show that the factory itself rejects it when
  // called without the parser.
  EXPECT_THROW(ExternalOfferPriceFactory::Create(ExternalOfferPriceConfig{static_cast<ExternalOfferPriceType>(9), {}}),
               std::out_of_range);
}

TEST(ExternalOfferModels, AreTheSameOfferByIdAndRefuseWhatCannotBeOffered) {
  ExternalOfferConfig a;
  a.Id = "same";
  a.Priority = 1;
  ExternalOfferConfig b;
  b.Id = "same";
  b.Priority = 9;
  // Equality looks at the id alone: priorities 1 and 9 make no difference. The hash has to agree
  // with that, or equal offers could land in different buckets of a hashed container.
  EXPECT_TRUE(ExternalOfferModel(a) == ExternalOfferModel(b));
  EXPECT_EQ(ExternalOfferModel(a).Hash(), ExternalOfferModel(b).Hash());
  b.Id = "Same";
  EXPECT_FALSE(ExternalOfferModel(a) == ExternalOfferModel(b)) << "ids compare exactly";
  // A config without an id can still be built into a model and has the fixed hash 0.
  EXPECT_EQ(ExternalOfferModel(ExternalOfferConfig{}).Hash(), 0u);

  ExternalOfferConfig badCondition;
  badCondition.Condition = "(1 >";
  // The braces are needed: with parentheses this statement would declare a new variable named
  // badCondition instead of building a model from the config.
  EXPECT_THROW(ExternalOfferModel{badCondition}, conditions::ConditionCompileError);
  ExternalOfferConfig taking;
  taking.Id = "taking";
  // The values are the id, the amount, the storage-priority flag and the unpack flag. A negative
  // amount would take wood from the player, so the model refuses it and names both offer and
  // reward.
  taking.Rewards = std::vector<ExternalOfferRewardModel>{{"wood", -3, false, false}};
  EXPECT_EQ(ErrorOf([&] { ExternalOfferModel model(taking); }),
            "external offer \"taking\": the reward \"wood\" has a negative amount");
}

TEST(ExternalOfferLoader, SaysWhyItLoadsNothingAndCountsWhatItLoads) {
  struct Case {
    const char* name;
    bool hasManager;
    bool ready;
    std::optional<std::string> value;
    std::optional<std::size_t> loaded;  // none: no document
    std::vector<CapturingEngineLog::Line> lines;
  };
  using enum EngineLogChannel;
  const std::string raw = "[ExternalOfferConfigLoader] Raw JSON for 'external_offers': ";
  // Without a manager the loader is silent; a manager that is not ready gives a warning and no raw
  // line, as the value is not read. After that the raw text is logged before it is judged, so it
  // precedes the warning or error it explains. A null document is an error, while an object
  // without offers is a successful load of 0.
  const std::vector<Case> cases = {
      {"no manager", false, true, std::nullopt, std::nullopt, {}},
      {"not ready", true, false, std::nullopt, std::nullopt,
       {{Warning, "[ExternalOfferConfigLoader] RemoteConfigManager not ready, skipping config load"}}},
      {"missing", true, true, std::nullopt, std::nullopt,
       {{Plain, raw + "null"}, {Warning, "[ExternalOfferConfigLoader] Remote config 'external_offers' is empty or missing"}}},
      {"empty", true, true, std::string(), std::nullopt,
       {{Plain, raw}, {Warning, "[ExternalOfferConfigLoader] Remote config 'external_offers' is empty or missing"}}},
      {"null", true, true, std::string("null"), std::nullopt,
       {{Plain, raw + "null"}, {Error, "[ExternalOfferConfigLoader] Failed to deserialize 'external_offers'"}}},
      {"no offers", true, true, std::string("{}"), 0,
       {{Plain, raw + "{}"}, {Plain, "[ExternalOfferConfigLoader] Loaded 0 offers"}}},
      {"two offers", true, true, std::string(R"({"Offers":[{"Id":"a"},{"Id":"b"}]})"), 2,
       {{Plain, raw + R"({"Offers":[{"Id":"a"},{"Id":"b"}]})"}, {Plain, "[ExternalOfferConfigLoader] Loaded 2 offers"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeRemoteConfig manager;
    manager.Ready = c.ready;
    // The key is left out of the fake when a case has no value, which keeps a missing entry
    // distinct from one that holds an empty string.
    if (c.value) manager.Values["external_offers"] = *c.value;
    CapturingEngineLog log;
    const auto task = ExternalOfferConfigLoader::Load(c.hasManager ? &manager : nullptr, log);
    // Cases that load nothing also complete successfully; the caller learns of them from a null
    // result.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // The reference points at the result held by the task, so the task must stay alive while
    // config is used.
    const std::shared_ptr<const ExternalOfferRemoteConfig>& config = task.Result();
    EXPECT_EQ(config != nullptr, c.loaded.has_value());
    // The check above does not stop the test on a mismatch, so both sides are tested again before
    // they are dereferenced.
    if (config && c.loaded) {
      EXPECT_EQ(config->Offers ? config->Offers->size() : 0u, *c.loaded);
    }
    // The whole list is compared, so an extra line, another order or another channel fails the
    // case.
    EXPECT_EQ(log.Lines(), c.lines);
  }

  // Malformed JSON goes to the awaiting caller.
  FakeRemoteConfig broken;
  CapturingEngineLog log;
  broken.Values["external_offers"] = "{";
  const auto failed = ExternalOfferConfigLoader::Load(&broken, log);
  // The parse error is stored in the task, not thrown out of Load, so a caller that never awaits
  // or inspects the task would not see it.
  EXPECT_TRUE(failed.IsFaulted());
}

}  // namespace
}  // namespace cairn
