// The composite behaviour's choice of its active behaviour and its request bookkeeping, the
// permission service, and the common helpers.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/async/cancellation.h"
#include "services/advertisements/advertisement_behaviours.h"
#include "services/advertisements/advertisement_common.h"
#include "services/advertisements/permission_service.h"
#include "tests/support/services/scripted_advert_behaviour.h"
#include "tests/support/services/services_fixture.h"

namespace cairn {
namespace {

using ads::AdsResult;
using ads::CompositeBehaviourIndex;
using test::ScriptedAdvertBehaviour;

// Puts two scripted behaviours under one composite whose default index is Behaviour1, so main is
// the first choice. The composite is built from main and alt, so it has to stay declared after
// them: members are initialised in declaration order.
class CompositeTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    Load();  // a manager for the behaviours' injection
    composite->Inject(*manager, nullptr);
  }
  std::shared_ptr<ScriptedAdvertBehaviour> main = std::make_shared<ScriptedAdvertBehaviour>();
  std::shared_ptr<ScriptedAdvertBehaviour> alt = std::make_shared<ScriptedAdvertBehaviour>();
  std::shared_ptr<ads::AdvertisementsCompositeBehaviour> composite =
      std::make_shared<ads::AdvertisementsCompositeBehaviour>(main, alt, CompositeBehaviourIndex::Behaviour1);
  std::shared_ptr<ads::AdPlacement> placement = std::make_shared<ads::AdPlacement>("Energy", 0.0f, false, false);
};

// Initialize tries just the behaviour its index names. With main refusing to start, nothing
// becomes active although alt could run, and a request then ends with an error instead of waiting.
// SetTarget is more lenient: asked for Behaviour1, it settles on alt.
TEST_F(CompositeTest, InitialisationPicksByTheIndexWithoutFallingBackAndSetTargetFallsBack) {
  main->InitializeAnswer = false;
  EXPECT_FALSE(Finish(composite->Initialize()));
  EXPECT_EQ(composite->Active(), nullptr);
  EXPECT_FALSE(composite->IsLoaded(placement));
  EXPECT_EQ(Finish(composite->Request(placement)).Error(), ads::AdvertisementsCompositeBehaviour::kBehaviourNotFound);
  composite->SetTarget(CompositeBehaviourIndex::Behaviour1);
  EXPECT_EQ(composite->Active(), alt);

  main->InitializeAnswer = true;
  // The index is a plain field that Initialize reads when called, so changing it here affects the
  // second start of the same composite.
  composite->defaultCompositeBehavioursIndex = CompositeBehaviourIndex::None;
  EXPECT_FALSE(Finish(composite->Initialize())) << "index None picks nothing even when both start";
}

// The composite passes on revenue from its active behaviour only. Of the four payments, 1.0 comes
// from main while it is active and 3.0 from alt after the switch; 9.0 and 2.0 come from the
// inactive side and must not be heard.
TEST_F(CompositeTest, SwitchingCancelsTheRequestsInFlightOnTheOldBehaviourAndMovesTheRevenueRelay) {
  ASSERT_TRUE(Finish(composite->Initialize()));
  std::vector<double> revenue;
  // Subscribed once on the composite, before the switch, so the relay has to move without the
  // subscriber doing anything.
  composite->AddOnRevenue(Handler<ads::AdsRevenueData>::Of([&](ads::AdsRevenueData d) { revenue.push_back(d.Revenue); }));
  main->PayRevenue({"net", 1.0, "USD"});
  alt->PayRevenue({"net", 9.0, "USD"});

  main->Answer("Energy", AdsResult::Finished, 5.0);
  // Kept as an unfinished task, because a request that has ended would no longer count as in
  // flight.
  const auto inFlight = composite->Request(placement);
  EXPECT_EQ(composite->RequestCount(), 1u);
  composite->SetTarget(CompositeBehaviourIndex::Behaviour2);
  EXPECT_EQ(composite->Active(), alt);
  EXPECT_EQ(composite->RequestCount(), 0u);
  // The cancel goes to the behaviour that took the request, not to the one that has just become
  // active.
  EXPECT_EQ(main->Calls.back(), "Cancel Energy");
  main->PayRevenue({"net", 2.0, "USD"});
  alt->PayRevenue({"net", 3.0, "USD"});
  EXPECT_EQ(revenue, (std::vector<double>{1.0, 3.0}));
  // The dropped request still ends with what the old behaviour answers.
  EXPECT_EQ(Finish(inFlight).Data().AdsResult, AdsResult::Finished);
}

// A cancel is accepted only between a request's start and its end: the first call here has nothing
// to cancel and fails with kRequestNotFound, the second succeeds and takes the entry out of the
// count.
TEST_F(CompositeTest, CancelNeedsARequestInFlightAndTheTableJoinsBothBehavioursKeys) {
  ASSERT_TRUE(Finish(composite->Initialize()));
  EXPECT_EQ(Finish(composite->Cancel(placement)).Error(), ads::AdvertisementsCompositeBehaviour::kRequestNotFound);
  main->Answer("Energy", AdsResult::Finished, 5.0);
  const auto inFlight = composite->Request(placement);
  EXPECT_TRUE(Finish(composite->Cancel(placement)).IsSuccess());
  EXPECT_EQ(composite->RequestCount(), 0u);
  // Cancelling dropped the bookkeeping but not the task, so it is run to its end here before the
  // test goes on.
  Finish(inFlight);
  std::vector<std::string> keys;
  EXPECT_TRUE(composite->TryGetTableKey(nullptr, keys));
  EXPECT_EQ(keys, (std::vector<std::string>{"Unit"})) << "the alternative's keys already present are not repeated";
  EXPECT_EQ(composite->GetProperties().size(), 2u);
}

// ---- the permission service ----

class FixedPermission final : public ads::IPermission {
 public:
  FixedPermission(std::string key, std::string answer) : key_(std::move(key)), answer_(std::move(answer)) {}
  std::string Permission() const override { return key_; }
  // Returns a task that is already complete, which is why the test below can call Result() without
  // running a main loop.
  async::Task<std::string> Initialize(async::CancellationToken) override { return async::FromResult(answer_); }

 private:
  std::string key_;
  std::string answer_;
};

// A service without sources still starts successfully. Asking it for an unknown key throws from
// the call itself rather than through the returned task, as the check never asks for the result.
TEST(PermissionServiceTest, GathersTheAnswersInOrderAndAnswersByKey) {
  ads::PermissionService empty;
  EXPECT_TRUE(empty.Initialize().Result());
  EXPECT_EQ(empty.State(), ServiceState::Success);
  EXPECT_THROW((void)empty.GetPermsission("consent", {}), std::out_of_range);

  // The key consent appears twice, first with no and last with yes, so the order in which answers
  // are gathered decides what is returned.
  ads::PermissionService service({std::make_shared<FixedPermission>("consent", "no"), std::make_shared<FixedPermission>("age", "18"),
                                  std::make_shared<FixedPermission>("consent", "yes")});
  EXPECT_FALSE(service.IsNecessary());
  ASSERT_TRUE(service.Initialize().Result());
  EXPECT_EQ(service.GetPermsission("consent", {}).Result(), "yes") << "a later source replaces the answer";
  EXPECT_EQ(service.GetPermsission("age", {}).Result(), "18");
}

// ---- the helpers ----

class PlatformSettings final : public engine::Asset, public ads::IAdvertisementsSupportedSettings {
 public:
  PlatformSettings(std::string name, engine::RuntimePlatform platform, std::string identifier)
      : engine::Asset(std::move(name)), platform_(platform), identifier_(std::move(identifier)) {}
  bool IsSupportIdentifier(const std::string& identifier) const override {
    // Counted in a const override, hence the mutable field; the count shows whether the lookup got
    // as far as the identifier.
    ++identifierQuestions;
    return identifier == identifier_;
  }
  bool IsSupportPlatform(engine::RuntimePlatform platform) const override { return platform == platform_; }

  mutable int identifierQuestions = 0;

 private:
  engine::RuntimePlatform platform_;
  std::string identifier_;
};

class HelperTest : public test::ServicesTest {};

// The world runs as the Linux player with the identifier "com.cairn.test".
TEST_F(HelperTest, TheFirstEntryForThePlatformAndThenTheIdentifierWins) {
  // Each entry misses on one point or none: android has the right identifier on the wrong
  // platform, other app the reverse, and the last two match on both, so their order decides.
  const auto entry = [](const char* name, engine::RuntimePlatform platform, const char* identifier) {
    return std::make_shared<PlatformSettings>(name, platform, identifier);
  };
  IdsCollection<PlatformSettings> collection;
  const auto android = entry("android", engine::RuntimePlatform::Android, "com.cairn.test");
  const auto otherApp = entry("other app", engine::RuntimePlatform::LinuxPlayer, "com.other");
  collection.Add(android);
  collection.Add(otherApp);
  collection.Add(entry("first", engine::RuntimePlatform::LinuxPlayer, "com.cairn.test"));
  collection.Add(entry("second", engine::RuntimePlatform::LinuxPlayer, "com.cairn.test"));
  const auto found = ads::AdvertisementsHelper::GetCurrentSettings(world, &collection, false, "PlatformSettings");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Name(), "first");
  EXPECT_EQ(android->identifierQuestions, 0) << "the identifier is asked only on the platform's entries";
  EXPECT_EQ(otherApp->identifierQuestions, 1);
  EXPECT_TRUE(engine.TakeErrors().empty());
}

// Goes through the ways a lookup can give null, checking that each one logs a single error, or
// none when logs are disabled.
TEST_F(HelperTest, NoSettingsGiveNoneAndAnErrorUnlessLogsAreOff) {
  IdsCollection<PlatformSettings> ios;
  ios.SetName("MediationSettings");
  ios.Add(std::make_shared<PlatformSettings>("ios", engine::RuntimePlatform::IPhonePlayer, "com.cairn.test"));
  IdsCollection<PlatformSettings> destroyed;
  // This entry would match, so only the mark set on its collection can make the lookup refuse it.
  destroyed.Add(std::make_shared<PlatformSettings>("linux", engine::RuntimePlatform::LinuxPlayer, "com.cairn.test"));
  destroyed.MarkDestroyed();
  // The trailing space matters: the collection's name in brackets follows it directly in the case
  // that finds no entry.
  const std::string notFound = "Ads[AdvertisementsHelper] Settings not found with app platform: LinuxPlayer, identifier: com.cairn.test ";
  EXPECT_EQ(ads::AdvertisementsHelper::SettingsNotFoundMessage(world), notFound);
  struct Case {
    const char* name;
    const IdsCollection<PlatformSettings>* collection;
    bool disableLogs;
    std::string error;  // "" none
  };
  const std::vector<Case> cases = {
      {"no collection", nullptr, false, "Ads[AdvertisementsHelper] settingsCollection PlatformSettings can't be null"},
      {"no collection, logs off", nullptr, true, ""},
      {"a destroyed collection", &destroyed, false, "Ads[AdvertisementsHelper] settingsCollection PlatformSettings can't be null"},
      // The collection stands where the engine's log would point at it.
      {"no matching entry", &ios, false, notFound + "(MediationSettings)"},
      {"no matching entry, logs off", &ios, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ads::AdvertisementsHelper::GetCurrentSettings(world, c.collection, c.disableLogs, "PlatformSettings"), nullptr);
    // Taking the errors also empties the list, so the count of one below belongs to this case
    // alone.
    const auto errors = engine.TakeErrors();
    if (c.error.empty()) {
      EXPECT_TRUE(errors.empty());
    } else {
      ASSERT_EQ(errors.size(), 1u);
      // A substring search, so the logged line may carry more text around the message.
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
  }
}

TEST_F(HelperTest, TheRecordsDefaultsAndTheCancelWrapper) {
  // The short constructor takes one name and uses it for both the SDK and the network.
  const ads::AdsRevenueData revenue("net", 0.5, "USD");
  EXPECT_EQ(revenue.SdkName, revenue.NetworkName);
  // Converting a failed callback without data fills in Skipped and an empty placement id, so the
  // result alone does not tell a failure from a skipped advert.
  const Callback<ads::AdsData> fromPlain = Callback<>::Failed.WithError("x");
  EXPECT_EQ(fromPlain.Data().AdsResult, AdsResult::Skipped);
  EXPECT_TRUE(fromPlain.Data().PlacemenId.empty());
  // Does two things: returns the failed callback and logs one error, which is taken below.
  const Callback<ads::AdsData> missing = ads::AdvertisementsHelper::PlacementNotFound(world, "Nowhere");
  EXPECT_EQ(missing.Error(), "Placement not found with id: Nowhere");
  EXPECT_EQ(engine.TakeErrors().size(), 1u);

  async::TaskCompletionSource<int> source;
  async::CancellationTokenSource stop;
  int cancels = 0;
  int requests = 0;
  // The request step runs at once, inside the call, while the cancel step waits for the token.
  const auto wrapped = ads::AdvertisementsHelper::WrapCancel<int>(source, stop.Token(), [&] { ++cancels; }, [&] { ++requests; });
  EXPECT_EQ(requests, 1);
  stop.Cancel();
  EXPECT_EQ(cancels, 0) << "the cancel step runs on the main thread's next posts";
  // The source never gets a result, so the wrapped task can complete only through the
  // cancellation.
  engine.driver.RunUntil([&] { return wrapped.IsCompleted(); }, 5);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(wrapped.IsCanceled());

  async::TaskCompletionSource<int> answered;
  // The answer is set inside the request step, before WrapCancel has returned, and must still
  // reach the caller. The empty braces leave out the token and the cancel step.
  const auto done = ads::AdvertisementsHelper::WrapCancel<int>(answered, {}, {}, [&] { answered.SetResult(7); });
  EXPECT_EQ(Finish(done), 7);
}

}  // namespace
}  // namespace cairn
