// The advertisement service's back end over the mediation SDK's fake: the SDK's start with its
// time limit, the settings entry of the running app, requests and their outcomes, refusals,
// preloads, the loaded changes per placement and the revenue of paid impressions.

#include "services/advertisements/mediation/mediation_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/sdk/main_loop_answers.h"
#include "platform/sdk/fake_mediation_sdk.h"
#include "services/advertisements/advertisement_service.h"
#include "services/advertisements/mediation/disable_b2b_low_devices.h"
#include "services/advertisements/mediation/mediation_initializer.h"
#include "services/firebase/service_sdks.h"
#include "tests/framework/architecture/test_architecture.h"
#include "tests/support/platform/sdk_fakes.h"
#include "tests/support/services/services_fixture.h"
#include "tests/support/services/test_mediation_settings.h"

namespace cairn::ads {
namespace {

using Kind = sdk::FakeMediationSdk::Kind;
using Outcome = sdk::FakeMediationSdk::Outcome;
using sdk::Latency;

// The fixture's default adjustment: it makes the app look like the Android player with the
// identifier of the test settings, so that an entry matches. Both are needed, as an entry is
// chosen by platform and by exact identifier.
void OnAndroid(engine::ApplicationSettings& settings) {
  settings.Info.Platform = engine::RuntimePlatform::Android;
  settings.Info.Identifier = test::TestMediationSettings::kIdentifier;
}

// Looks for a part of a line, as log lines carry prefixes. An empty text is found in any line, so
// a check that something is absent must not pass one.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// Runs the behaviour against a fake SDK whose answers are scripted. SetUp prepares the behaviour
// without starting it, so a test can still change limits, the key or the SDK; Start or Started
// then injects and initializes it. The two lists collect the request and loaded events in the
// order they arrive.
class MediationBehaviourTest : public test::ServicesTest {
 protected:
  explicit MediationBehaviourTest(const std::function<void(engine::ApplicationSettings&)>& adjust = OnAndroid)
      : ServicesTest(adjust) {}

  void SetUp() override {
    ServiceSdks::Of(world).Mediation = mediation;
    Load();
    behaviour->settingsCollection = content.Collection;
    behaviour->UseSdkKey(test::TestMediationSettings::SdkKey());
    // The handlers write to members of this fixture, so the behaviour must not raise events once
    // those are gone.
    behaviour->AddOnRequest(Handler<OnRequestData>::Of([this](OnRequestData data) { requests.push_back(data); }));
    behaviour->AddOnLoadedChange(LoadedChange::Of([this](const std::shared_ptr<AdPlacement>& placement, bool loaded) {
      loadedChanges.push_back(placement->Id() + (loaded ? " loaded" : " unloaded"));
    }));
  }
  void TearDown() override {
    // Let go before the base takes the world down, and while the lists its handlers write to still
    // exist.
    behaviour.reset();
    ServicesTest::TearDown();
  }
  bool Start() {
    // Injection comes first because it gives the behaviour its surroundings; the tests read the
    // chosen settings entry right after it, before any start.
    behaviour->Inject(*manager, nullptr);
    return Finish(behaviour->Initialize());
  }
  // A started behaviour whose SDK loads and shows every kind at once.
  void Started() {
    // The SDK's start and the loads must be scripted ahead, as the start may already use them. A
    // failed ASSERT_TRUE here leaves this helper alone, not the test that called it.
    mediation->ScriptInitialize({});
    for (const Kind kind : {Kind::Rewarded, Kind::Interstitial, Kind::Banner}) mediation->ScriptLoad(kind, {});
    ASSERT_TRUE(Start());
  }
  Callback<AdsData> Request(const std::string& placement) { return Finish(behaviour->Request(content.Placement(placement))); }

  // Members are built in the order they are declared, and the fake SDK below is built from these
  // answers, so this must stay above it.
  engine::MainLoopAnswers answers{engine.mainLoop};
  std::shared_ptr<sdk::FakeMediationSdk> mediation = std::make_shared<sdk::FakeMediationSdk>(answers, test::FailTheTest());
  test::TestMediationSettings content;
  std::shared_ptr<MediationAdsBehaviour> behaviour = std::make_shared<MediationAdsBehaviour>();
  std::vector<OnRequestData> requests;
  std::vector<std::string> loadedChanges;
};

TEST_F(MediationBehaviourTest, TheSdksStartWithAndWithoutATimeLimit) {
  // No limit: a report ten seconds late is waited for.
  mediation->ScriptInitialize({.After = Latency::Seconds(10)});
  behaviour->Inject(*manager, nullptr);
  // Compares addresses: the behaviour must use the very entry of the collection, not one that
  // merely looks like it.
  EXPECT_EQ(&behaviour->Settings(), content.Android.get()) << "the Android entry, not the iOS one before it";
  const auto started = behaviour->Initialize();
  // One second short of the report, which shows that the start really waits for the SDK and isn't
  // completed early.
  engine.driver.RunFor(9.0f);
  EXPECT_FALSE(started.IsCompleted());
  EXPECT_TRUE(Finish(started));
  EXPECT_TRUE(behaviour->IsInitialized());
  EXPECT_EQ(mediation->SdkKey(), test::TestMediationSettings::SdkKey()) << "handed over before the start";
  // The call record holds the word "given" in place of the key, and its first place shows the key
  // was set before the SDK was started.
  EXPECT_EQ(mediation->Calls().front(), (sdk::SdkCall{"SetSdkKey", "given"}));
}

TEST_F(MediationBehaviourTest, WithoutTheDeploymentsKeyNothingStartsAndNoKeyIsLogged) {
  // The SDK would start if it were asked, so the failures below come from the key alone.
  mediation->ScriptInitialize({});
  // An empty key, one of 85 letters and one of 86 characters that ends in a dash: all three are
  // refused. The trace names a key by its length.
  for (const std::string& key : {std::string(), std::string(85, 'k'), std::string(85, 'k') + "-"}) {
    SCOPED_TRACE(key.size());
    behaviour->UseSdkKey(key);
    EXPECT_FALSE(Start());
    const auto errors = engine.TakeErrors();
    EXPECT_TRUE(Contains(errors, "[Mediation] this build has no advert account: no adverts"));
    // An empty key would be found in every line and fail the check for no reason.
    if (!key.empty()) {
      EXPECT_FALSE(Contains(errors, key));
    }
  }
  EXPECT_EQ(mediation->CallCount("InitializeSdk"), 0u);
  EXPECT_EQ(mediation->CallCount("SetSdkKey"), 0u);
  // A refusal isn't final: the same behaviour starts once it is given a usable key. The loop after
  // it reads lines of every level, not just errors.
  behaviour->UseSdkKey(test::TestMediationSettings::SdkKey());
  EXPECT_TRUE(Start());
  for (const auto& line : engine.log->Lines()) EXPECT_EQ(line.Text.find(test::TestMediationSettings::SdkKey()), std::string::npos);
}

TEST_F(MediationBehaviourTest, LimitsBelowOneSecondBoundNeitherTheStartNorARequestsLoad) {
  // Zero stands for no limit here. The 10 s start and the 40 s load below both succeed, although
  // the default request limit is 30 s.
  behaviour->initTimeOutSec = 0;
  behaviour->requestTimeOutSec = 0;
  mediation->ScriptInitialize({.After = Latency::Seconds(10)});
  behaviour->Inject(*manager, nullptr);
  const auto started = behaviour->Initialize();
  engine.driver.RunFor(11.0f);
  EXPECT_TRUE(Finish(started));
  mediation->ScriptLoad(Kind::Rewarded, {.After = Latency::Seconds(40)});
  mediation->ScriptShow(Kind::Rewarded, {});
  const auto request = behaviour->Request(content.Placement("Energy"));
  engine.driver.RunFor(41.0f);
  const auto shown = Finish(request);
  EXPECT_TRUE(shown.IsSuccess()) << shown.Error();
  EXPECT_EQ(shown.Data().AdsResult, AdsResult::Finished);
  ASSERT_EQ(requests.size(), 1u);
  // The request event passes the limit on as it was set, so a listener sees 0 and not the default.
  EXPECT_FLOAT_EQ(requests[0].RequestTimeOutSec, 0.0f);
}

TEST_F(MediationBehaviourTest, AStartPastItsLimitFailsAndALateReportStillBuildsTheControllers) {
  // Uses the initializer directly, so the limit can be handed over with the call and the
  // controllers can be asked for after the failure.
  MediationAdsInitializer initializer(MediationContext{&world, &engine.mainLoop, mediation});
  mediation->ScriptInitialize({.After = Latency::Seconds(8)});
  const auto started = initializer.Initialize(5);
  // Stops just short of the 5 s limit. Finish then carries the clock over it, well before the
  // SDK's report at 8 s.
  engine.driver.RunFor(4.9f);
  EXPECT_FALSE(started.IsCompleted());
  const auto result = Finish(started);
  EXPECT_FALSE(result.IsSuccess());
  EXPECT_EQ(result.Error(), "Initialization timed out");
  EXPECT_TRUE(Contains(engine.TakeErrors(), "MEDAds[MediationAdsInitializer] initialize timed out after 5000ms."));
  EXPECT_FALSE(initializer.HasControllers());
  // The clock stood at about 5 s, so 4 more pass the report at 8 s. The timeout ended the caller's
  // wait, not the SDK's start, and the late report still builds the controllers.
  engine.driver.RunFor(4.0f);
  EXPECT_TRUE(initializer.HasControllers());
}

TEST_F(MediationBehaviourTest, AFailedStartLeavesNoAdverts) {
  mediation->ScriptInitialize({.Ok = false});
  EXPECT_FALSE(Start());
  const auto errors = engine.TakeErrors();
  EXPECT_TRUE(Contains(errors, "MediationAdsOrdinaryProvider gonna be null;"));
  EXPECT_TRUE(Contains(errors, "[Mediation] Failed Initialization."));
  // After a failed start a request is refused just as before any start, with an empty AdsData that
  // doesn't even name the placement.
  const auto refused = Request("Energy");
  EXPECT_FALSE(refused.IsSuccess());
  EXPECT_EQ(refused.Error(), "Mediation behaviour is not initialized");
  EXPECT_EQ(refused.Data(), AdsData());
}

TEST_F(MediationBehaviourTest, RequestsAnswerTheOutcomeOfTheirAdvert) {
  Started();
  struct Case {
    std::string Name;
    std::string Placement;
    Kind For;
    sdk::FakeMediationSdk::ShowAnswer Show;
    bool Success;
    AdsResult Result;
  };
  // The same SDK outcome means different things by kind: closed without a reward is Skipped for a
  // rewarded advert but Finished for an interstitial. Both count as success; only the failed
  // display makes the request fail.
  const std::vector<Case> cases{
      {"rewarded and watched", "Energy", Kind::Rewarded, {.Result = Outcome::Rewarded}, true, AdsResult::Finished},
      {"rewarded closed before its reward", "Keys", Kind::Rewarded, {.Result = Outcome::ClosedWithoutReward}, true,
       AdsResult::Skipped},
      {"rewarded failing to display", "AdsNpc", Kind::Rewarded, {.Result = Outcome::DisplayFailed}, false, AdsResult::Failed},
      {"interstitial closed", "DefaultInterstitial", Kind::Interstitial, {.Result = Outcome::ClosedWithoutReward}, true,
       AdsResult::Finished},
      {"banner shown", "Banner", Kind::Banner, {}, true, AdsResult::Finished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    mediation->ScriptShow(c.For, c.Show);
    const auto shown = Request(c.Placement);
    EXPECT_EQ(shown.IsSuccess(), c.Success) << shown.Error();
    // The reason is Internal in successful answers too, so it tells something only when the result
    // is Failed.
    EXPECT_EQ(shown.Data(), AdsData(c.Placement, c.Result, AdsFailedReason::Internal));
  }
  ASSERT_EQ(requests.size(), cases.size());
  // The default limit of a request, as no test setup changed it.
  EXPECT_FLOAT_EQ(requests[0].RequestTimeOutSec, 30.0f);
  // The rewarded unit serves several placements, so its single load gives one line for each, in
  // their order in the collection.
  EXPECT_EQ(loadedChanges.front(), "DefaultPlacement loaded") << "a unit reports every placement it serves";
  EXPECT_EQ(loadedChanges[1], "Energy loaded");
  EXPECT_TRUE(Contains(engine.TakeErrors(), "Error: not shown"));
}

TEST_F(MediationBehaviourTest, RefusalsOfPlacementsUnitsAndTheControllers) {
  const auto early = Request("Energy");
  EXPECT_EQ(early.Error(), "Mediation behaviour is not initialized");
  EXPECT_EQ(early.Data(), AdsData());
  Started();

  const auto unknown = Finish(behaviour->Request(std::make_shared<AdPlacement>("Nowhere", 0.0f, false, false)));
  EXPECT_FALSE(unknown.IsSuccess());
  EXPECT_EQ(unknown.Error(), "Placement not found with id: Nowhere");
  // Neither the request before the start nor the one for an unknown placement raised the request
  // event, so listeners never see a request that can't go on.
  EXPECT_TRUE(requests.empty()) << "no request began";

  // A load past the request's limit fails for the SDK, not for the controllers.
  behaviour->requestTimeOutSec = 1;
  mediation->ScriptLoad(Kind::Interstitial, {.After = Latency::Seconds(5)});
  const auto late = Request("DefaultInterstitial");
  EXPECT_FALSE(late.IsSuccess());
  EXPECT_EQ(late.Data(), AdsData("DefaultInterstitial", AdsResult::Failed, AdsFailedReason::Internal));
  // Lets the 5 s load answer after its request has given up at 1 s, so it can't reach into the
  // next part.
  engine.driver.RunFor(5.0f);

  // A cancel while the unit loads: the cancel carries no advert, and the next show is refused.
  mediation->ScriptLoad(Kind::Rewarded, {.After = Latency::Seconds(2)});
  mediation->ScriptShow(Kind::Rewarded, {});
  behaviour->PreloadPlacement(content.Placement("Energy"));
  // Gives the preload time to begin its load. A cancel of a unit that isn't loading would be
  // refused, while the 2 s load is still far from its end.
  Frames(2);
  const auto canceled = Finish(behaviour->Cancel(content.Placement("Energy")));
  EXPECT_TRUE(canceled.IsSuccess()) << canceled.Error();
  EXPECT_EQ(canceled.Data().AdsResult, AdsResult::Skipped);
  const auto refused = Request("Energy");
  EXPECT_FALSE(refused.IsSuccess());
  // The reason is Controller because the controllers refused the show themselves; the late load
  // above was the SDK's failure and gave Internal.
  EXPECT_EQ(refused.Data(), AdsData("Energy", AdsResult::Failed, AdsFailedReason::Controller)) << refused.Error();
  // The preload loop tries again after the cancel; it ends here, with its advert, rather than
  // being left waiting on the SDK when the test ends.
  EXPECT_TRUE(engine.driver.RunUntil([&] { return behaviour->IsLoaded(content.Placement("Energy")); }, 600));
  engine.TakeErrors();
}

TEST_F(MediationBehaviourTest, PreloadsTheConfiguredPlacementsOnceAndNamesTheOthers) {
  Started();
  // Three frames keep the unit loading while the second placement is looked at, so a repeated load
  // would show up in the count.
  mediation->ScriptLoad(Kind::Rewarded, {.After = Latency::Frames(3)});
  // Energy and Keys share one unit, and the third placement isn't in the collection. The unknown
  // one must be named in the log without stopping the others.
  behaviour->PreloadPlacements({content.Placement("Energy"), content.Placement("Keys"),
                                std::make_shared<AdPlacement>("Nowhere", 0.0f, true, false)});
  EXPECT_TRUE(engine.driver.RunUntil([&] { return behaviour->IsLoaded(content.Placement("Keys")); }, 600));
  // A few frames more, so that a second load started late would still be counted.
  Frames(5);
  EXPECT_EQ(mediation->CallCount("LoadRewarded"), 1u) << "one unit serves both placements";
  const auto errors = engine.TakeErrors();
  EXPECT_TRUE(Contains(errors, "[Mediation] Placement not found with id's: Nowhere"));
  EXPECT_FALSE(Contains(errors, "Energy"));
  // One load gives eight lines, one for each placement the rewarded unit serves, although just two
  // of them were asked for.
  EXPECT_EQ(loadedChanges.size(), 8u) << "every placement of the unit";
}

TEST_F(MediationBehaviourTest, PaidImpressionsBecomeRevenueRecords) {
  Started();
  std::vector<AdsRevenueData> revenue;
  behaviour->AddOnRevenue(Handler<AdsRevenueData>::Of([&](AdsRevenueData data) { revenue.push_back(data); }));
  mediation->ScriptShow(Kind::Interstitial, {.Result = Outcome::ClosedWithoutReward, .Revenue = 0.25});
  EXPECT_TRUE(Request("DefaultInterstitial").IsSuccess());
  ASSERT_EQ(revenue.size(), 1u);
  EXPECT_EQ(revenue[0].SdkName, "Mediation");
  EXPECT_EQ(revenue[0].NetworkName, "FakeNetwork");
  EXPECT_EQ(revenue[0].AdFormat, AdFormat::Interstitial);
  // The record names the unit, not the placement that was requested: the placement stays empty, as
  // one unit can serve several.
  EXPECT_EQ(revenue[0].AdUnitIdentifier, content.Interstitial->Id());
  EXPECT_DOUBLE_EQ(revenue[0].Revenue, 0.25);
  EXPECT_EQ(revenue[0].Currency, "USD");
  EXPECT_TRUE(revenue[0].Placement.empty());

  // Banners report theirs too; app-open impressions are not reported.
  mediation->ScriptShow(Kind::Banner, {.Revenue = 0.01});
  EXPECT_TRUE(Request("Banner").IsSuccess());
  ASSERT_EQ(revenue.size(), 2u);
  EXPECT_EQ(revenue[1].AdFormat, AdFormat::Banner);
  EXPECT_EQ(revenue[1].AdUnitIdentifier, content.BannerUnit->Id());

  // A format we cannot name is logged, not reported, and never leaves through the SDK.
  mediation->ScriptShow(Kind::Interstitial, {.Result = Outcome::ClosedWithoutReward, .Revenue = 0.5, .Format = "MREC"});
  EXPECT_TRUE(Request("DefaultInterstitial").IsSuccess());
  // The count stays at two and the request still succeeds: a format that can't be named costs the
  // revenue record, not the advert.
  EXPECT_EQ(revenue.size(), 2u);
  EXPECT_TRUE(Contains(engine.TakeErrors(), "Missmatch ad format MREC"));

  EXPECT_EQ(MediationAdsBehaviour::GetAdFormat("REWARDED"), AdFormat::Reward);
  EXPECT_EQ(MediationAdsBehaviour::GetAdFormat("BANNER"), AdFormat::Banner);
  // Called directly, the mapping throws for a name it doesn't know. In the impression above the
  // same problem ended as a log line.
  EXPECT_THROW(MediationAdsBehaviour::GetAdFormat("APPOPEN"), std::invalid_argument);
}

TEST_F(MediationBehaviourTest, TheInitializersUnitRules) {
  Started();
  MediationAdsInitializer initializer(MediationContext{&world, &engine.mainLoop, mediation});
  // A number outside the named kinds, as broken settings data could hold. It is used for the
  // lookup here and for the list preload below.
  const auto odd = test::TestMediationSettings::Unit("Odd", "00000000000000d1", static_cast<MediationAdsType>(7));
  EXPECT_THROW(static_cast<void>(initializer.GetController(odd)), std::out_of_range);
  EXPECT_EQ(ToString(std::make_shared<MediationAdsUnitSettings>()), "Empty");
  const auto request = MediationAdsInitializer::CreatePreloadRequest(content.Rewarded);
  EXPECT_FLOAT_EQ(request.maxRequestTime, 10.0f);
  EXPECT_FLOAT_EQ(request.maxTime, 30.0f);

  // A list preload leaves out a unit of an unknown kind and preloads a repeated one once.
  ASSERT_TRUE(Finish(initializer.Initialize(-1)).IsSuccess());
  // Taken just before the preload, so that the check below counts its loads alone.
  const std::size_t loads = mediation->CallCount("LoadRewarded");
  // The repeat must be dropped before the list reaches the preloader, which fails a list on a
  // second entry for the same unit. The unit of the unknown kind is left out with a log line.
  Finish(initializer.Preload(std::vector<MediationAdsUnitSettingsPtr>{content.Rewarded, odd, content.Rewarded}));
  EXPECT_TRUE(initializer.IsLoaded(content.Rewarded));
  EXPECT_EQ(mediation->CallCount("LoadRewarded"), loads + 1);
  EXPECT_TRUE(Contains(engine.TakeErrors(), "MEDAds[MediationAdsInitializer] Can't preload adUnit with type: 7, id: 00000000000000d1"));
}

TEST_F(MediationBehaviourTest, TheReadmeShowsTheEntryAndEachPlacementsUnit) {
  // Injection is enough here: the readme tables read the settings and need no started SDK.
  behaviour->Inject(*manager, nullptr);
  EXPECT_EQ(behaviour->GetProperties(),
            (ReadmeProperties{{"App Identifier", test::TestMediationSettings::kIdentifier}, {"Target", "Android"}}));
  std::vector<std::string> keys;
  // Without a placement the call gives the column heads; with one it gives that placement's cells,
  // the unit's id in bold first.
  EXPECT_TRUE(behaviour->TryGetTableKey(nullptr, keys));
  EXPECT_EQ(keys, (std::vector<std::string>{"[A] Id", "[A] Type", "[A] Params"}));
  EXPECT_TRUE(behaviour->TryGetTableKey(content.Placement("Keys").get(), keys));
  EXPECT_EQ(keys.at(0), "**" + content.Rewarded->Id() + "**");
  EXPECT_EQ(keys.at(1), "Rewarded");
  const AdPlacement elsewhere("Nowhere", 0.0f, false, false);
  // A placement that has no unit in the entry answers false, so the caller must check the result
  // before using the keys.
  EXPECT_FALSE(behaviour->TryGetTableKey(&elsewhere, keys));
}

TEST(MediationSettingsTest, AnEntryBelongsToItsPlayersAndItsExactIdentifier) {
  using engine::RuntimePlatform;
  // Both entries carry the same identifier, so in the table below the platform alone decides
  // between them.
  const MediationSettings android("Android", "com.cairn.tests", SupportedTarget::Android);
  const MediationSettings ios("iOS", "com.cairn.tests", SupportedTarget::IOS);
  struct Case {
    RuntimePlatform Platform;
    bool Android;
    bool IOS;
  };
  // The macOS player counts as an iOS target, while neither entry takes the Linux player or
  // editor.
  for (const Case& c : {Case{RuntimePlatform::Android, true, false}, Case{RuntimePlatform::IPhonePlayer, false, true},
                        Case{RuntimePlatform::OSXPlayer, false, true}, Case{RuntimePlatform::LinuxPlayer, false, false},
                        Case{RuntimePlatform::LinuxEditor, false, false}}) {
    SCOPED_TRACE(engine::RuntimePlatformName(c.Platform));
    EXPECT_EQ(android.IsSupportPlatform(c.Platform), c.Android);
    EXPECT_EQ(ios.IsSupportPlatform(c.Platform), c.IOS);
  }
  EXPECT_TRUE(android.IsSupportIdentifier("com.cairn.tests"));
  // The comparison is exact: one capital letter is enough to miss the entry.
  EXPECT_FALSE(android.IsSupportIdentifier("com.Cairn.tests"));
}

class DisableB2BLowDevicesTest : public MediationBehaviourTest {
 protected:
  // Replaces the base's SetUp without calling it. The behaviour has to go into an advertisement
  // service that is added before the world loads, and no event handlers are attached, so the two
  // lists of the base stay empty here.
  void SetUp() override {
    ServiceSdks::Of(world).Mediation = mediation;
    auto settings = BundledAdvertisementSettings();
    // Takes the first bundled entry to be the AdsSettings. Were another kind put first, the cast
    // would give null and this line would fail before any check.
    content = test::TestMediationSettings(std::dynamic_pointer_cast<AdsSettings>(settings.front())->AdsPlacementCollection());
    behaviour->settingsCollection = content.Collection;
    behaviour->UseSdkKey(test::TestMediationSettings::SdkKey());
    service = Add(std::make_shared<AdvertisementManager>(behaviour), settings);
    Load();
    // Made from the world, so it has to come after the load.
    controllers = architecture::test::MakeArchitecture(world).GetControllersManager();
  }
  // The controller made and injected as the start-up makes it, from the controllers settings.
  void InjectController() {
    // The controller is found by the name written in the settings, so this also covers that the
    // name leads to a type. Each call makes another controller, which the test below uses for its
    // second try.
    ServiceControllersManager(std::make_shared<ServicesControllersSettings>(std::vector<std::string>{
                                  "Services.Advertisements.Mediation.DisableB2BLowDevices, Cairn.Services"}),
                              controllers)
        .LoadControllers({service});
  }
  std::shared_ptr<AdvertisementManager> service;
  std::shared_ptr<architecture::ControllersManager> controllers;
};

TEST_F(DisableB2BLowDevicesTest, HandsTheSdkTheEntrysUnitsBeforeTheServiceStartsAndNeverAfter) {
  InjectController();
  const std::string expected = content.Rewarded->Id() + "," + content.Interstitial->Id() + "," + content.BannerUnit->Id();
  // The ids are joined by commas, rewarded, interstitial, banner. If the controller had set
  // nothing, at() would throw and the test would fail.
  EXPECT_EQ(mediation->ExtraParameters().at("disable_b2b_ad_unit_ids"), expected);

  mediation->ScriptInitialize({});
  mediation->ScriptLoad(Kind::Rewarded, {});
  mediation->ScriptLoad(Kind::Interstitial, {});
  EXPECT_TRUE(Finish(service->Initialize()));
  // The start returns before its preloads are done, so they get a second to load.
  engine.driver.RunFor(1.0f);
  EXPECT_TRUE(service->IsLoaded("Energy") && service->IsLoaded("DefaultInterstitial")) << "the start preloads";
  // The service preloads placement by placement: the placements after the first of a shared
  // unit find it loading.
  for (const std::string& error : engine.TakeErrors()) EXPECT_NE(error.find("Already loading"), std::string::npos) << error;
  // Overwritten with an empty value as a marker: a second controller that still wrote to the SDK
  // would put the ids back.
  mediation->SetExtraParameter("disable_b2b_ad_unit_ids", "");
  InjectController();
  EXPECT_EQ(mediation->ExtraParameters().at("disable_b2b_ad_unit_ids"), "") << "the service has begun";
}

// The same fixture without the Android adjustment, so the app runs as the Linux player, which no
// settings entry supports.
class DesktopMediationBehaviourTest : public MediationBehaviourTest {
 protected:
  DesktopMediationBehaviourTest() : MediationBehaviourTest({}) {}
};

TEST_F(DesktopMediationBehaviourTest, OnTheDesktopPlayerNoEntryMatchesAndWithoutAnSdkNothingStarts) {
  // Takes away the SDK that SetUp put in, before Start injects the behaviour.
  ServiceSdks::Of(world).Mediation = nullptr;
  EXPECT_FALSE(Start());
  // The lookup throws rather than answering with an empty entry, so callers on the desktop have to
  // be ready for it.
  EXPECT_THROW(static_cast<void>(behaviour->Settings()), std::invalid_argument);
  const auto errors = engine.TakeErrors();
  EXPECT_TRUE(Contains(errors, "Settings not found with app platform: LinuxPlayer"));
  EXPECT_FALSE(Finish(behaviour->Request(content.Placement("Energy"))).IsSuccess());
  behaviour->ShowAdvertisementDebugger();
  EXPECT_EQ(mediation->CallCount("ShowMediationDebugger"), 0u) << "before any start there is nothing to open";
  engine.TakeErrors();
}

TEST_F(DesktopMediationBehaviourTest, AnSdkWithoutAnEntryStartsButItsPreloadsOnlyLogAndRequestsFail) {
  mediation->ScriptInitialize({});
  // The start itself needs an SDK and its key but no entry; the missing entry shows only when a
  // placement is used.
  EXPECT_TRUE(Start());
  engine.TakeErrors();
  behaviour->PreloadPlacements({content.Placement("Energy")});
  behaviour->PreloadPlacement(content.Placement("Keys"));
  EXPECT_FALSE(behaviour->IsLoaded(content.Placement("Energy")));
  const auto errors = engine.TakeErrors();
  // Three calls leave two errors and none of them throws, so a preload on an unsupported platform
  // doesn't stop the app.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(Contains(errors, "Settings not found with app platform: LinuxPlayer"));
  const auto request = behaviour->Request(content.Placement("Energy"));
  // Complete on return, without a frame run. The task is faulted here, while a behaviour that
  // never started answers with an ordinary failed result.
  ASSERT_TRUE(request.IsCompleted());
  EXPECT_TRUE(request.IsFaulted()) << "as the service's not-found settings say";
  behaviour->ShowAdvertisementDebugger();
  // The debugger opens now because the SDK has started, even though no entry matches.
  EXPECT_EQ(mediation->CallCount("ShowMediationDebugger"), 1u);
}

}  // namespace
}  // namespace cairn::ads
