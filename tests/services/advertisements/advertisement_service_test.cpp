// The advertisement service over a scripted behaviour: placements by exact name, the delay rule
// on real time, the loaded states, resolution of a missing behaviour (and the refusal when none
// resolves), the settings check and the readme; and advert revenue reaching analytics.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/async/main_loop.h"
#include "engine/scene/game_object.h"
#include "engine/sdk/main_loop_answers.h"
#include "engine/ui/button.h"
#include "platform/sdk/fake_service_sdks.h"
#include "services/advertisements/advertisement_behaviours.h"
#include "services/advertisements/advertisement_service.h"
#include "services/advertisements/bundled_placements.h"
#include "services/advertisements/mediation_debugger_button.h"
#include "services/analytics/analytics_service.h"
#include "services/firebase/firebase_service.h"
#include "services/firebase/service_sdks.h"
#include "tests/support/platform/sdk_fakes.h"
#include "tests/support/services/scripted_advert_behaviour.h"
#include "tests/support/services/services_fixture.h"

namespace cairn {
namespace {

using ads::AdsData;
using ads::AdsFailedReason;
using ads::AdsResult;

// Looks for the text anywhere within a captured line, so callers can give just the part that
// matters.
bool Logged(CapturingEngineLog& log, const std::string& text) {
  // Held in a local so that begin and end come from the same container.
  const auto lines = log.Lines();
  return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.Text.find(text) != std::string::npos; });
}

// Two placements: "Energy" with 30 s between requests, preloaded at start and again after a
// show; "Keys" without a delay entry.
std::vector<std::shared_ptr<IServiceSettings<>>> TwoPlacements() {
  // Everything is created afresh on each call, so a test can change its placements without
  // touching another's.
  auto collection = std::make_shared<ads::AdPlacementCollection>();
  auto energy = std::make_shared<ads::AdPlacement>("Energy", 0.0f, true, true);
  auto keys = std::make_shared<ads::AdPlacement>("Keys", 0.0f, false, false);
  collection->Add(energy);
  collection->Add(keys);
  auto settings = std::make_shared<ads::AdsSettings>();
  settings->_adPlacementCollection = collection;
  auto delays = std::make_shared<ads::AdsDelaySettings>();
  // The delay is keyed by the placement object itself, the same one the collection holds, rather
  // than by its name.
  delays->delayBetweenSettings.Add({energy}, 30.0f);
  return {settings, delays};
}

class AdvertisementServiceTest : public test::ServicesTest {
 protected:
  // Several tests cause errors on purpose; they are taken out before the base teardown runs.
  void TearDown() override {
    engine.TakeErrors();
    ServicesTest::TearDown();
  }
  // Adds the service, loads, then initialises, in that order. A failed start is reported but the
  // service is still returned, so the calling test carries on. The shared behaviour is handed over
  // here, so whatever the start depends on must be set on it beforehand.
  std::shared_ptr<ads::AdvertisementManager> Start(std::vector<std::shared_ptr<IServiceSettings<>>> settings = TwoPlacements()) {
    auto service = Add(std::make_shared<ads::AdvertisementManager>(behaviour), std::move(settings));
    Load();
    EXPECT_TRUE(Finish(service->Initialize()));
    return service;
  }
  // Runs the request to its end, so the callback it returns is final.
  Callback<AdsData> RequestNow(ads::AdvertisementManager& service, const std::string& id) { return Finish(service.Request(id)); }
  // Looks in the entry added last, so it serves the newest service only. An unknown id leaves the
  // pointer null.
  std::shared_ptr<ads::AdPlacement> Placement(const std::string& id) {
    auto settings = entries.back().GetSetting<ads::AdsSettings>();
    std::shared_ptr<ads::AdPlacement> found;
    settings->AdsPlacementCollection()->TryGetByName(id, found);
    return found;
  }

  std::shared_ptr<test::ScriptedAdvertBehaviour> behaviour = std::make_shared<test::ScriptedAdvertBehaviour>();
};

// Keys is missing from the expected calls because its preload flags are off. The instance is null
// before the start and is this very service after it.
TEST_F(AdvertisementServiceTest, StartsItsBehaviourPreloadsWhatItShouldAndBecomesTheInstance) {
  EXPECT_EQ(ads::AdvertisementManager::instance(world), nullptr);
  auto service = Start();
  EXPECT_EQ(behaviour->Calls, (std::vector<std::string>{"Inject", "Initialize", "Preload Energy"}));
  EXPECT_EQ(service->State(), ServiceState::Success);
  EXPECT_EQ(ads::AdvertisementManager::instance(world), service.get());

  // Drops the first service's entry so that the next Load works with the failing one alone.
  entries.clear();
  auto failing = std::make_shared<test::ScriptedAdvertBehaviour>();
  // The behaviour's refusal has to come back as the service's own result and leave its state at
  // Failed.
  failing->InitializeAnswer = false;
  auto second = Add(std::make_shared<ads::AdvertisementManager>(failing), TwoPlacements());
  Load();
  EXPECT_FALSE(Finish(second->Initialize()));
  EXPECT_EQ(second->State(), ServiceState::Failed);
}

// Names are case-sensitive: energy does not find Energy. The three calls treat the miss
// differently: a request fails with Internal as its reason, IsLoaded is false, and a cancel gives
// default data.
TEST_F(AdvertisementServiceTest, PlacementsAreFoundByTheirExactNameAndTheResultIsPassedOnUnchanged) {
  auto service = Start();
  const Callback<AdsData> unknown = RequestNow(*service, "energy");
  EXPECT_FALSE(unknown.IsSuccess());
  EXPECT_EQ(unknown.Error(), "Placement not found with id: energy");
  EXPECT_EQ(unknown.Data(), AdsData("energy", AdsResult::Failed, AdsFailedReason::Internal));
  EXPECT_FALSE(service->IsLoaded("energy"));
  EXPECT_EQ(Finish(service->Cancel("energy")).Data(), AdsData());

  // A failure with its own reason and text, so any rewriting by the service on the way back would
  // show.
  const Callback<AdsData> failed(false, AdsData("Keys", AdsResult::Failed, AdsFailedReason::Controller), "Not loaded");
  behaviour->AnswerWith("Keys", failed);
  const Callback<AdsData> got = RequestNow(*service, "Keys");
  EXPECT_EQ(got.Error(), "Not loaded");
  EXPECT_EQ(got.Data(), failed.Data());
  EXPECT_TRUE(Logged(*engine.log, "Ads[AdvertisementManager] Request placementId: Keys"));
}

// The delay counts from the end of the last request that was finished or skipped. With 30 s set
// for Energy, a second request after 10 s is refused, one after exactly 30 s passes, and one
// straight after a failure passes too.
TEST_F(AdvertisementServiceTest, ARequestSoonerThanItsDelayAfterAShownOneIsRefusedAsTooOften) {
  auto service = Start();
  struct Case {
    AdsResult first;        // how the first request ended
    double after;           // seconds from its end to the second request
    bool secondGoesAhead;   // the second reaches the behaviour
  };
  const Case cases[] = {
      {AdsResult::Finished, 10.0, false},
      {AdsResult::Skipped, 10.0, false},  // a skipped advert starts the delay too
      {AdsResult::Failed, 0.0, true},     // a failed one does not
      {AdsResult::Finished, 30.0, true},  // exactly at the delay goes ahead
  };
  for (const Case& c : cases) {
    // Twice the 30 s delay, so a show in the previous case cannot cause a refusal in this one.
    engine.driver.Advance(60.0);  // apart from the case before
    behaviour->Answer("Energy", c.first);
    RequestNow(*service, "Energy");
    engine.driver.Advance(c.after);
    // Marks where the second request's calls begin, so the first request of the same case is not
    // counted.
    const std::size_t asked = behaviour->Calls.size();
    // Scripted only when the request should get through; an answer nobody collects could otherwise
    // be served to the next case.
    if (c.secondGoesAhead) behaviour->Answer("Energy", AdsResult::Finished);
    const Callback<AdsData> second = RequestNow(*service, "Energy");
    // Compares whole entries, so a Preload Energy logged after the show is not counted, and asks
    // for exactly one so that a doubled request fails as well.
    const bool reached = std::count(behaviour->Calls.begin() + static_cast<std::ptrdiff_t>(asked), behaviour->Calls.end(),
                                    std::string("Request Energy")) == 1;
    EXPECT_EQ(reached, c.secondGoesAhead) << ads::AdsResultName(c.first) << " after " << c.after;
    if (!c.secondGoesAhead) {
      // A refusal for being too early arrives as a successful callback, and only its data says
      // Failed with TooOften. Callers that check IsSuccess alone would take it for a shown advert.
      EXPECT_TRUE(second.IsSuccess());
      EXPECT_EQ(second.Data(), AdsData("Energy", AdsResult::Failed, AdsFailedReason::TooOften));
    }
  }
  // Without a delay entry a placement is never refused.
  behaviour->Answer("Keys", AdsResult::Finished);
  behaviour->Answer("Keys", AdsResult::Finished);
  RequestNow(*service, "Keys");
  EXPECT_EQ(RequestNow(*service, "Keys").Data().AdsResult, AdsResult::Finished);
}

// Both placements are shown but only Energy is set to load after a show. Its preload stands
// between the two requests, so it is issued before Keys is asked for.
TEST_F(AdvertisementServiceTest, AShownPlacementThatLoadsAfterShowIsPreloadedAgain) {
  auto service = Start();
  // Removes the calls made during the start, which include a first Preload Energy.
  behaviour->Calls.clear();
  behaviour->Answer("Energy", AdsResult::Finished, 1.5);
  behaviour->Answer("Keys", AdsResult::Finished);
  RequestNow(*service, "Energy");
  RequestNow(*service, "Keys");
  EXPECT_EQ(behaviour->Calls, (std::vector<std::string>{"Request Energy", "Preload Energy", "Request Keys"}));
}

// Keys is loaded before anyone listens, so the subscriber can learn of it only by being told the
// stored states as it subscribes. Energy is reported too although it never loaded, and the order
// follows the collection. Later changes then arrive as they happen.
TEST_F(AdvertisementServiceTest, ALateLoadedStateSubscriberHearsEveryPlacementsLastState) {
  auto service = Start();
  behaviour->SetLoaded(Placement("Keys"), true);
  std::vector<std::string> heard;
  service->AddOnLoadedChange(ads::LoadedChange::Of([&](const std::shared_ptr<ads::AdPlacement>& p, bool loaded) {
    heard.push_back(p->Id() + (loaded ? " loaded" : " not loaded"));
  }));
  EXPECT_EQ(heard, (std::vector<std::string>{"Energy not loaded", "Keys loaded"}));
  behaviour->SetLoaded(Placement("Energy"), true);
  EXPECT_EQ(heard.back(), "Energy loaded");
  EXPECT_TRUE(service->IsLoaded("Energy"));
}

// With neither a behaviour nor a registry entry to make one, the service must stay without a
// behaviour instead of falling back to the dummy, which reports every request as finished.
// Initialisation fails, and requests end at once with an error.
TEST_F(AdvertisementServiceTest, WithNoBehaviourResolvableNoAdvertIsOfferedRatherThanThePayingDummy) {
  const ads::AdvertisementBehaviourRegistry none;
  auto service = Add(std::make_shared<ads::AdvertisementManager>(nullptr, &none), TwoPlacements());
  Load();
  EXPECT_EQ(service->Behaviour(), nullptr);
  EXPECT_FALSE(Finish(service->Initialize()));
  EXPECT_EQ(service->State(), ServiceState::Failed);
  const Callback<AdsData> refused = RequestNow(*service, "Energy");
  EXPECT_FALSE(refused.IsSuccess());
  EXPECT_EQ(refused.Error(), ads::AdvertisementManager::kNotAvailableError);
  EXPECT_EQ(refused.Data().AdsResult, AdsResult::Failed);
  EXPECT_TRUE(Logged(*engine.log, "Ads[AdvertisementManager] Need assign _behaviour. Try resolve."));
}

// Handing the dummy over explicitly does not help: after loading, the service has no behaviour, so
// starting and requesting fail just as when none was found.
TEST_F(AdvertisementServiceTest, TheDummyNamedByTheSettingsIsRefusedOutsideDeveloperBuilds) {
  auto service = Add(std::make_shared<ads::AdvertisementManager>(std::make_shared<ads::DummyAdvertiseBehaviour>()), TwoPlacements());
  Load();
  EXPECT_EQ(service->Behaviour(), nullptr);
  EXPECT_FALSE(Finish(service->Initialize()));
  EXPECT_FALSE(RequestNow(*service, "Keys").IsSuccess());
  EXPECT_TRUE(Logged(*engine.log, "DummyAdvertiseBehaviour runs only in developer builds"));
}

class DeveloperBuildAdvertisementTest : public test::ServicesTest {
 protected:
  // The debug flag is the one setting changed here, and it is what lets the dummy run.
  DeveloperBuildAdvertisementTest() : ServicesTest([](engine::ApplicationSettings& s) { s.Info.IsDebugBuild = true; }) {}
};

// The dummy announces a time to show of 2 s and then really takes that long by the world's
// realtime clock. It reports Finished even though it never counts as loaded, so IsLoaded says
// nothing about whether its request will succeed.
TEST_F(DeveloperBuildAdvertisementTest, TheDummyReportsEveryRequestFinishedAfterTwoSecondsAndIsNeverLoaded) {
  auto dummy = std::make_shared<ads::DummyAdvertiseBehaviour>();
  auto service = Add(std::make_shared<ads::AdvertisementManager>(dummy), TwoPlacements());
  Load();
  ASSERT_TRUE(Finish(service->Initialize()));
  int started = 0;
  // Raised once per request; the count taken below would reveal a second announcement.
  service->AddOnRequest(Handler<ads::OnRequestData>::Of([&](ads::OnRequestData d) {
    ++started;
    EXPECT_FLOAT_EQ(d.TimeToShow, 2.0f);
  }));
  const double before = world.Time().RealtimeAsDouble();
  const Callback<AdsData> shown = Finish(service->Request("Keys"), 200);
  EXPECT_GE(world.Time().RealtimeAsDouble() - before, 2.0);
  EXPECT_TRUE(shown.IsSuccess());
  // The reason reads Internal although the advert finished, so it means something only together
  // with a failed result.
  EXPECT_EQ(shown.Data(), AdsData("Keys", AdsResult::Finished, AdsFailedReason::Internal));
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(service->IsLoaded("Keys"));
}

// Resolution is tried twice with a fresh service each time: first among two entries with ids,
// where the earlier one is taken and the log lists both names, then with an entry that is
// preferred despite its later place.
TEST_F(AdvertisementServiceTest, AMissingBehaviourResolvesFromTheRegistryInOrder) {
  auto make = [] { return std::make_shared<test::ScriptedAdvertBehaviour>(); };
  const ads::AdvertisementBehaviourRegistry twoWithIds{{"First", "One", make}, {"Second", "Two", make}};
  auto first = Add(std::make_shared<ads::AdvertisementManager>(nullptr, &twoWithIds), TwoPlacements());
  Load();
  ASSERT_NE(first->Behaviour(), nullptr);
  EXPECT_TRUE(Logged(*engine.log, "Ads[AdvertisementManager] Resolved multiple types. Resolve first : First, all : First,Second"));

  entries.clear();
  auto idless = std::make_shared<test::ScriptedAdvertBehaviour>();
  // The factory returns the captured object rather than a new one, so the chosen behaviour can be
  // compared by identity.
  const ads::AdvertisementBehaviourRegistry oneWithoutId{{"First", "One", make}, {"Plain", "", [idless] { return idless; }}};
  auto second = Add(std::make_shared<ads::AdvertisementManager>(nullptr, &oneWithoutId), TwoPlacements());
  Load();
  EXPECT_EQ(second->Behaviour(), idless);
  EXPECT_TRUE(Logged(*engine.log, "Resolved type for _behaviour : ScriptedAdvertBehaviour"));
  // The game's own registry is checked as well: its first entry must be Composite, since position
  // matters when several are found.
  EXPECT_EQ(ads::AdvertisementBehaviours().front().ReferenceId, "Composite");
}

// The check judges the entry it is given, not the service it is called on: this service has a
// working behaviour, yet it reports a null one when the entry holds a manager without any.
TEST_F(AdvertisementServiceTest, TheSettingsCheckNamesTheFirstProblem) {
  auto service = Start();
  std::vector<std::exception_ptr> problems;
  EXPECT_TRUE(service->IsEnoughSettings(&entries.back(), &problems));
  EXPECT_TRUE(problems.empty());
  // at() is called inside the try block, so an empty list gives its out_of_range text and a failed
  // comparison rather than an exception out of the test.
  auto text = [](const std::vector<std::exception_ptr>& list) {
    try {
      std::rethrow_exception(list.at(0));
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
  };
  const ServiceSettings noPlacements(true, "x", {}, service);
  // The same vector goes into every call without being cleared, and only its first element is
  // read, so each problem must take the place of the one before.
  EXPECT_FALSE(service->IsEnoughSettings(&noPlacements, &problems));
  EXPECT_EQ(text(problems), "Settings: Placements not found");
  const ServiceSettings noService(true, "x", TwoPlacements(), nullptr);
  EXPECT_FALSE(service->IsEnoughSettings(&noService, &problems));
  EXPECT_EQ(text(problems), "service == null");
  // This manager was never loaded, so nothing has tried to resolve a behaviour for it.
  const ServiceSettings noBehaviour(true, "x", TwoPlacements(), std::make_shared<ads::AdvertisementManager>());
  EXPECT_FALSE(service->IsEnoughSettings(&noBehaviour, &problems));
  EXPECT_EQ(text(problems), "behaviour == null");
}

// Each row joins a cell from the behaviour, under Unit, with three from the placement, so the
// header and the rows must list their columns in the same order.
TEST_F(AdvertisementServiceTest, TheReadmeShowsTheBehaviourAndOneRowPerPlacement) {
  // Set before Start, so the id is in place when the service takes the behaviour over.
  behaviour->Id = "Scripted";
  auto service = Start();
  EXPECT_EQ(service->GetHeader(), (std::pair<std::string, std::string>{"Advertisements Service",
                                                                        "[Scripted](https://example.invalid/scripted)"}));
  EXPECT_EQ(service->GetTable(), (std::vector<std::vector<std::string>>{
                                     {"Unit", "[P] Id", "[P] Preload", "[P] Load After Start"},
                                     {"unit-Energy", "**Energy**", "True", "True"},
                                     {"unit-Keys", "**Keys**", "False", "False"}}));
}

// Guards the bundled data: every placement listed here needs an entry in the collection and a
// positive delay, and the whole set must pass the settings check.
TEST_F(AdvertisementServiceTest, TheGamesPlacementsAreAllThereWithTheirDelays) {
  auto service = Start(ads::BundledAdvertisementSettings());
  for (const char* id : {"DefaultPlacement", "DefaultInterstitial", "Energy", "AdsNpc", "ShopResource", "RevivalTraderNpc",
                         "DailyQuests", "Keys", "SpeedUp"}) {
    // An assertion that stops the test, because the pointer is used as the key for the delay
    // lookup next.
    ASSERT_NE(Placement(id), nullptr) << id;
    // Starts at zero, so a failed lookup also fails the check for a positive delay.
    float delay = 0;
    EXPECT_TRUE(entries.back().GetSetting<ads::AdsDelaySettings>()->delayBetweenSettings.TryGetValue(Placement(id), delay)) << id;
    EXPECT_GT(delay, 0.0f) << id;
  }
  std::vector<std::exception_ptr> problems;
  EXPECT_TRUE(service->IsEnoughSettings(&entries.back(), &problems));
}

// The button is set up before the service exists, so it has to find the live one at the moment of
// the click rather than when it is created.
TEST_F(AdvertisementServiceTest, TheDebuggerButtonOpensTheLiveServicesDebuggerAndSetTargetNeedsAComposite) {
  engine::GameObject& object = world.CreateObject("Debugger");
  auto& button = object.AddComponent<engine::Button>();
  object.AddComponent<ads::MediationDebugerButton>();
  button.OnClick().Invoke();  // no live service yet: nothing
  auto service = Start();
  behaviour->Calls.clear();
  button.OnClick().Invoke();
  // The scripted behaviour is not a composite, so this must pass without any call reaching it; the
  // single entry expected below proves that.
  service->SetTarget(ads::CompositeBehaviourIndex::Behaviour2);
  EXPECT_EQ(behaviour->Calls, (std::vector<std::string>{"Debugger"}));
}

// ---- revenue to analytics ----

class AdvertRevenueTest : public test::ServicesTest {
 protected:
  // These tests run as the Android player.
  AdvertRevenueTest() : ServicesTest([](engine::ApplicationSettings& s) { s.Info.Platform = engine::RuntimePlatform::Android; }) {}
  void TearDown() override {
    engine.TakeErrors();
    ServicesTest::TearDown();
  }
  // Has to stay declared before the two fakes, which are constructed from it.
  engine::MainLoopAnswers answers{engine.mainLoop};
  std::shared_ptr<sdk::FakeSdkCore> core = std::make_shared<sdk::FakeSdkCore>(answers, test::FailTheTest());
  std::shared_ptr<sdk::FakeAnalyticsSdk> analytics = std::make_shared<sdk::FakeAnalyticsSdk>(answers);
};

// Follows one payment through the whole chain: the scripted behaviour raises it, the advert
// service passes it on, and analytics turns it into a single ad_impression event on the fake SDK.
TEST_F(AdvertRevenueTest, APaidImpressionOfTheAdvertServiceReachesTheSdksAnalytics) {
  // The fakes are put in place before anything is loaded or initialised, so the services find them
  // from the start.
  ServiceSdks::Of(world).Core = core;
  ServiceSdks::Of(world).Analytics = analytics;
  // Scripted ahead of the Firebase start.
  core->ScriptCheck({sdk::DependencyStatus::Available});
  auto behaviour = std::make_shared<test::ScriptedAdvertBehaviour>();
  auto firebase = Add(std::make_shared<FirebaseService>());
  auto settings = std::make_shared<FirebaseAnalyticsSettings>();
  settings->EnableAdRevenue = true;
  auto service = Add(std::make_shared<AnalyticsService>(), {settings});
  // Added before Load so that analytics can find it when it starts; otherwise it would log the
  // message checked below. The advert service itself is never initialised here, and its revenue
  // has to get through all the same.
  Add(std::make_shared<ads::AdvertisementManager>(behaviour), TwoPlacements());
  Load();
  ASSERT_TRUE(Finish(firebase->Initialize()));
  ASSERT_TRUE(Finish(service->Initialize()));
  EXPECT_FALSE(Logged(*engine.log, "AdvertisementManager is not found"));

  ads::AdsRevenueData paid;
  // The SDK and the network get different names so that swapping ad_platform and ad_source in the
  // event would be noticed.
  paid.SdkName = "Mediation";
  paid.NetworkName = "SomeNetwork";
  paid.AdFormat = ads::AdFormat::Interstitial;
  paid.AdUnitIdentifier = "00000000000000aa";
  paid.Revenue = 0.25;
  paid.Currency = "USD";
  behaviour->PayRevenue(paid);
  // Stops the test unless there is exactly one event, which also keeps the index below in range.
  ASSERT_EQ(analytics->Events.size(), 1u);
  // The format travels as its name in text while the value stays a number; 0.25 is exact in
  // binary, so plain equality is enough.
  EXPECT_EQ(analytics->Events[0], (sdk::FakeAnalyticsSdk::Event{"ad_impression",
                                                                 {{"ad_platform", std::string("Mediation")},
                                                                  {"ad_source", std::string("SomeNetwork")},
                                                                  {"ad_unit_name", std::string("00000000000000aa")},
                                                                  {"ad_format", std::string("Interstitial")},
                                                                  {"value", 0.25},
                                                                  {"currency", std::string("USD")}}}));
}

}  // namespace
}  // namespace cairn
