// The rate-us prompt: when it may show, the ratings and refusals, the triggers, and the reward
// that a high rating earns once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/event_handler.h"
#include "logic/items/mail_storage_module.h"
#include "logic/progression/action_types.h"
#include "logic/progression/rate_us_module.h"
#include "logic/progression/statistic_module.h"
#include "quests_core.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn::quests_test {
namespace {

// Drives the rate-us module inside an items core whose definitions are the shared quest document
// plus rate-us records. RateCore moves the clock with Pass, runs module commands with Ok and Rate,
// and turns each RateUsEvent it hears into a short text. The tests then compare prompts, state,
// mail and event texts. Time passes only through Pass, so each answer about a cooldown follows
// from the sums in the test. The last test loads altered documents without a core, since loading
// itself must fail.
constexpr std::string_view kRateUs = "CommonModules.RateUsModule";
// Milliseconds, equal to cooldownTime and lowRateCooldownTime in RateUsDefs; change them together.
constexpr int64_t kCooldown = 60'000, kLowCooldown = 600'000;

std::shared_ptr<Definitions> RateUsDefs() {
  std::string doc = Document();
  // Removes the closing bracket of the array so that more collections can be appended; the bracket
  // is put back at the end.
  doc.pop_back();
  // The second trigger's itemId is the bare text null where the first has a quoted string from
  // Text. It reads as a trigger without an item, which the lookup with std::nullopt finds.
  doc += "," +
         Collection("CommonModules.RateUsConstants",
                    {"{\"showRateUs\":true,\"cooldownTime\":60000,\"lowRateCooldownTime\":600000,"
                     "\"dontShowAgainCount\":3,\"lowRateToShowCount\":2,\"rewardId\":" +
                     Text("stone") + ",\"rewardCount\":4,\"rewardTimer\":5}"}) +
         "," +
         Collection("CommonModules.RateUsTrigger",
                    {"{\"triggerType\":4,\"itemId\":" + Text("wolf") + ",\"count\":3,\"waitNoWindows\":true}",
                     "{\"triggerType\":4,\"itemId\":\"null\",\"count\":1,\"waitNoWindows\":false}"}) +
         "," + Collection("CommonModules.RateUsRequirement", {"{\"requirementType\":1,\"compareCounter\":2,\"compareType\":5}"}) +
         "]";
  return std::make_shared<Definitions>(Definitions::FromDocument(doc, Catalogue(), 1));
}

struct RateCore {
  RateCore() : c(Library(), RateUsDefs()) { c.Events().SubscribeTo(BindEventHandler<&RateCore::On>(this)); }
  RateUsModule& M() const { return *c.Get<RateUsModule>(); }
  // Refers to the module's live state, so each call sees what the commands before it changed.
  RateUsModuleState& S() const { return static_cast<RateUsModuleState&>(M().ModuleState()); }
  // Commands run at the clock's time, which the direct reads see too.
  void Ok(std::string_view method) {
    c.time = c.Timer->Now - 1000;
    ASSERT_EQ(c.Run<TVoid>(kRateUs, method).ResultCode, CommandResultCode::Success) << method;
  }
  // A failed ASSERT leaves only this helper; the calling test goes on.
  void Rate(int32_t value) {
    c.time = c.Timer->Now - 1000;
    ASSERT_EQ(c.Run<TVoid>(kRateUs, "Rate", value).ResultCode, CommandResultCode::Success);
  }
  void Pass(int64_t ms) { c.Timer->Now += ms; }
  void On(const RateUsEvent& e) { Events.push_back(e.Action + " " + std::to_string(e.Value)); }
  const Lifetime& GetLifetime() const { return lifetime; }

  ItemsCore c;
  std::vector<std::string> Events;
  // Declared last and so destroyed first: the subscription's lifetime ends while the core and the
  // event list still exist.
  Lifetime lifetime;
};

TEST(RateUs, AHighRatingEndsThePromptsAndEarnsTheRewardOnce) {
  RateCore core;
  EXPECT_TRUE(core.M().CheckRequirements()) << "a new game passes the cooldown";
  core.Ok("Reward");
  MailStorageModule& mail = *core.c.Get<MailStorageModule>();
  EXPECT_EQ(mail.Count(GameItemHashName("stone")), 0) << "no reward before a high rating";
  core.Ok("RegisterShow");
  core.Rate(5);
  EXPECT_EQ(core.c.Get<StatisticModule>()->GetStatisticCount(ActionType::RateUs, "5"), 1);
  // Far beyond both cooldowns, so the refusal that follows comes from the rating and not from
  // waiting too little.
  core.Pass(10 * kLowCooldown);
  EXPECT_FALSE(core.M().CheckRequirements());
  core.Ok("Reward");
  core.Ok("Reward");
  EXPECT_EQ(mail.Count(GameItemHashName("stone")), 4) << "granted once";
  EXPECT_NE(core.S().RateTime.Value, 0);
  // Showing the prompt and asking for the reward add no event; the rating is the only one heard.
  EXPECT_EQ(core.Events, (std::vector<std::string>{"rate 5"}));
}

TEST(RateUs, ALowRatingAllowsAFewMorePromptsAfterTheLongerCooldown) {
  RateCore core;
  for (int i = 0; i < 3; ++i) {
    core.Ok("RegisterShow");
    core.Pass(kCooldown + 1);
  }
  core.Rate(2);  // at the third show
  // Stores the show count at the low rating. With lowRateToShowCount 2, prompts last until show 3
  // + 2 = 5.
  EXPECT_EQ(core.S().FirstLowRateShowCount, 3);
  struct Step {
    int64_t Pass;
    bool May;
  };
  // Since the third show 60,001 ms have passed. The first step makes it 120,002, past the normal
  // cooldown but short of 600,000; the second makes it 720,002.
  for (const Step& step : std::vector<Step>{{kCooldown + 1, false}, {kLowCooldown, true}}) {
    core.Pass(step.Pass);
    EXPECT_EQ(core.M().CheckRequirements(), step.May);
  }
  core.Ok("RegisterShow");  // the fourth
  core.Pass(kLowCooldown + 1);
  EXPECT_TRUE(core.M().CheckRequirements());
  core.Ok("RegisterShow");  // the fifth: the last after the low rating
  core.Pass(kLowCooldown + 1);
  // The wait is again long enough, so what stops the prompt is the count: five shows reach the
  // limit.
  EXPECT_FALSE(core.M().CheckRequirements());
  core.Ok("ShowLater");
  EXPECT_EQ(core.S().RateValue, 0);
  core.Ok("Reward");
  EXPECT_EQ(core.c.Get<MailStorageModule>()->Count(GameItemHashName("stone")), 0);
  // Five shows are past the dontShowAgainCount of 3.
  EXPECT_TRUE(core.M().HadShownEnoughTimesForNotShowingAgain());
  core.Ok("DontShowAgain");
  EXPECT_TRUE(core.S().NotShowAgain);
  EXPECT_EQ(core.Events, (std::vector<std::string>{"rate 2", "later 0", "refuse 0"}));
}

TEST(RateUs, TriggersAreFoundByTypeAndItem) {
  RateCore core;
  ASSERT_NE(core.M().GetTriggers(RateUsTriggerType::KillMob), nullptr);
  EXPECT_EQ(core.M().GetTriggers(RateUsTriggerType::KillMob)->size(), 2u);
  EXPECT_EQ(core.M().GetTriggers(RateUsTriggerType::KillMob, std::string("wolf"))->size(), 1u);
  // No item given is a search for triggers without an item, not for all triggers, so the wolf
  // trigger is left out.
  EXPECT_EQ(core.M().GetTriggers(RateUsTriggerType::KillMob, std::nullopt)->size(), 1u) << "two nulls are equal";
  // Without an item the first matching record in the document is returned: the wolf trigger, with
  // count 3.
  EXPECT_EQ(core.M().GetTrigger(RateUsTriggerType::KillMob)->GetCount(), 3);
  EXPECT_EQ(core.M().GetTriggers(RateUsTriggerType::Building), nullptr);
  EXPECT_FALSE(core.M().GetTriggers(RateUsTriggerType::Building, std::string("wall")).has_value());
  EXPECT_EQ(core.M().GetTrigger(RateUsTriggerType::Building), nullptr);
  EXPECT_EQ(core.M().GetAllRequirements().size(), 1u);
}

TEST(RateUs, TheStateWritesItsSevenFields) {
  RateUsModuleState state;
  state.RateValue = 4;
  state.NotShowAgain = true;
  // 97 opens an array of seven; the rating 4 is the second value and the true flag c3 the sixth.
  EXPECT_EQ(formats_test::HexOf(state), "97 00 04 00 00 00 c3 00");
}

// Records that would throw inside a game event's delivery, or store the online time every frame.
TEST(RateUs, TheLoadRefusesAComparisonItCannotMakeAndASavePeriodOfNoTime) {
  struct Case {
    std::string Name;
    std::string From, To;
    std::string Error;
  };
  const std::string requirement = "{\"requirementType\":1,\"compareCounter\":2,\"compareType\":5}";
  const std::vector<Case> cases = {
      {"compare type None", "\"compareType\":5", "\"compareType\":0", "compareType 0 is no comparison"},
      {"compare type past the last", "\"compareType\":5", "\"compareType\":9", "compareType 9 is no comparison"},
      {"save period 0", "\"saveOnlineTimePeriod\":60", "\"saveOnlineTimePeriod\":0", "saveOnlineTimePeriod 0 is not positive"},
      {"save period below 0", "\"saveOnlineTimePeriod\":60", "\"saveOnlineTimePeriod\":-5",
       "saveOnlineTimePeriod -5 is not positive"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    std::string doc = Document();
    doc.pop_back();
    doc += "," + Collection("CommonModules.RateUsRequirement", {requirement}) + "]";
    const size_t at = doc.rfind(k.From);  // the requirement is the last record
    // Stops a case whose text is not in the document, which would otherwise load an unaltered one.
    ASSERT_NE(at, std::string::npos);
    doc.replace(at, k.From.size(), k.To);
    try {
      (void)Definitions::FromDocument(doc, Catalogue(), 1);
      ADD_FAILURE() << "loaded";
    } catch (const DefinitionsError& e) {
      // The message must name the field and its value, so another load error does not count as
      // this refusal.
      EXPECT_NE(std::string(e.what()).find(k.Error), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace cairn::quests_test
