// Adverts end to end over the mediation SDK's fake, with the game's services and controllers
// settings of the platform: on the Android player the advertisement service starts the SDK with
// the deployment's key and preloads its placements, the energy dialog's advert is loaded, shown
// and rewarded on both cores, its paid impression reaches analytics, and an interstitial and a
// banner request finish. On the desktop player, with no SDK and no settings entry, the service
// fails and no advert is offered.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/ads/advertisement_manager.h"
#include "client/boot/architecture_manager.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/window_system.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/logic/shared_logic_core.h"
#include "engine/app/application.h"
#include "engine/async/main_loop.h"
#include "engine/scene/game_object.h"
#include "engine/sdk/main_loop_answers.h"
#include "framework/architecture/balance.h"
#include "framework/services/service_controllers.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/survival/energy_module.h"
#include "platform/sdk/fake_mediation_sdk.h"
#include "platform/sdk/fake_service_sdks.h"
#include "services/advertisements/advertisement_service.h"
#include "services/advertisements/bundled_placements.h"
#include "services/advertisements/mediation/mediation_behaviour.h"
#include "services/analytics/analytics_service.h"
#include "services/firebase/firebase_service.h"
#include "services/firebase/service_sdks.h"
#include "services/services_types.h"
#include "tests/support/client/energy_dialog_advert.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/platform/sdk_fakes.h"
#include "tests/support/services/test_mediation_settings.h"

namespace cairn {
namespace {

using Kind = sdk::FakeMediationSdk::Kind;
using Outcome = sdk::FakeMediationSdk::Outcome;

// Runs the client's advert road over the mediation behaviour, with fake SDKs whose results arrive
// through the main loop as the engine is stepped. One fixture, templated on the player platform,
// gives Android and desktop the same setup, so the tests differ in platform, SDKs and scripts. A
// test fills ServiceSdks and scripts the fakes before StartServices, because the advertisement
// service starts the SDK during that call. After it, adverts are requested through the dialog, the
// client's manager or the service itself, and the test waits for an event line, a callback or a
// finished request.
struct Completions {
  void OnComplete(const ShowAdsCompleteEvent& e) { Lines.push_back(e.Source + (e.ShowResult ? " rewarded" : " not rewarded")); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Lines;
  Lifetime lifetime;
};

// The platform is a template parameter because the harness is a member, built before a test body
// runs; a value set in the test would come too late.
template <engine::RuntimePlatform Platform>
class MediationRoad : public ::testing::Test {
 protected:
  MediationRoad() { ui::InstallWindowSystem(world); }
  // Destroys the world's objects while the fixture's services, fakes and game still exist. Left to
  // the destructors it would come last, since the engine is the first member and members are
  // destroyed in reverse order.
  void TearDown() override { world.DestroyAllObjects(); }

  // The game's architecture manager over analytics and the advertisement service on the
  // mediation behaviour, with the platform's bundled controllers; the client's advert manager
  // on top.
  void StartServices() {
    testsupport::RegisterEnergyDialog(app.Resources());
    InstallServicesTypes();
    auto adsSettings = ads::BundledAdvertisementSettings();
    // This is the collection held by the settings object, not a separate one, so what is added to
    // it reaches the service through adsSettings below.
    auto placements = std::dynamic_pointer_cast<ads::AdsSettings>(adsSettings.front())->AdsPlacementCollection();
    content = test::TestMediationSettings(placements);
    // Puts the test's banner placement among those the service knows, so that Request("Banner")
    // can find it.
    placements->Add(content.Banner);
    // The behaviour needs its units and key before the services start, as the SDK's start uses
    // both: the unit ids go in as an extra parameter and the key with the initialization.
    behaviour->settingsCollection = content.Collection;
    behaviour->UseSdkKey(test::TestMediationSettings::SdkKey());
    auto analyticsSettings = std::make_shared<FirebaseAnalyticsSettings>();
    // Turned on for the paid impression, which the Android test expects as an analytics event.
    analyticsSettings->EnableAdRevenue = true;
    auto collection = std::make_shared<ServiceSettingsCollection>(
        std::vector<ServiceSettings>{ServiceEntry(std::make_shared<FirebaseService>()),
                                     ServiceEntry(std::make_shared<AnalyticsService>(), {analyticsSettings}),
                                     ServiceEntry(service, adsSettings)},
        world.LogPtr());
    engine::GameObject& original = world.CreateTemplate("Architecture");
    auto& architecture = original.AddComponent<ArchitectureManager>();
    architecture.servicesSettings = std::make_shared<ServiceBuildSettings>(collection);
    architecture.balanceCollection = std::make_shared<architecture::BalanceCollection>();
    // The bundled controllers depend on the platform: Android has an entry and the Linux player
    // has none, which is what the desktop test builds on.
    architecture.servicesControllersSettings =
        std::make_shared<ServicesSettingsControllers>(BundledServicesControllersSettings(app.Platform()));
    ArchitectureManager& live = *world.Instantiate(original).GetComponent<ArchitectureManager>();
    // This holds even when a single service fails: the desktop test gets past it and then finds
    // the advertisement service in the Failed state.
    ASSERT_TRUE(engine.driver.RunUntil([&] { return live.Services() != nullptr && live.Services()->IsInitialzied(); }, 600));
    adverts = &client::AdvertisementManager::Instance(world);
    engine.driver.StepFrames(1);  // its start makes the back end
    ASSERT_NE(adverts->Advertisement(), nullptr);
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&Completions::OnComplete>(&completions));
  }
  void TapEnergyAdvert() { testsupport::TapEnergyAdvert(world); }
  std::vector<std::int32_t> AdPointsOnBothCores() {
    return {game.FirstCore().GetRequiredService<EnergyModule>()->GetAdRecoveryPoints(),
            game.SecondCore().GetRequiredService<EnergyModule>()->GetAdRecoveryPoints()};
  }
  // Goes straight to the service, past the client's manager and its hooks, and returns the
  // finished answer, be it success or error. It returns a value, so it uses EXPECT_TRUE;
  // ASSERT_TRUE would need a void function.
  Callback<ads::AdsData> Request(const std::string& placementId) {
    const auto request = service->Request(placementId);
    EXPECT_TRUE(engine.driver.RunUntil([&] { return request.IsCompleted(); }, 600));
    return request.Result();
  }

  // The lambda sets the platform while the harness is being built, so the world, the game and the
  // services made later all see the same one.
  engine::test::EngineHarness engine{[](engine::ApplicationSettings& settings) {
    settings.Info.Platform = Platform;
    settings.Info.Identifier = test::TestMediationSettings::kIdentifier;
  }};
  engine::World& world = engine.world;
  engine::Application& app = world.App();
  testsupport::LocalGame game{world};
  // Declared before the fakes that are built with it. Their scripted delays pass only while the
  // engine is stepped, so a test has to drive the loop to get a result.
  engine::MainLoopAnswers answers{engine.mainLoop};
  std::shared_ptr<sdk::FakeSdkCore> core = std::make_shared<sdk::FakeSdkCore>(answers, test::FailTheTest());
  std::shared_ptr<sdk::FakeAnalyticsSdk> analytics = std::make_shared<sdk::FakeAnalyticsSdk>(answers);
  std::shared_ptr<sdk::FakeMediationSdk> mediation = std::make_shared<sdk::FakeMediationSdk>(answers, test::FailTheTest());
  test::TestMediationSettings content;
  std::shared_ptr<ads::MediationAdsBehaviour> behaviour = std::make_shared<ads::MediationAdsBehaviour>();
  // Shares the behaviour with the fixture, which is why StartServices can still configure it
  // through the fixture's pointer after the service has been built.
  std::shared_ptr<ads::AdvertisementManager> service = std::make_shared<ads::AdvertisementManager>(behaviour);
  client::AdvertisementManager* adverts = nullptr;
  Completions completions;
};

using MediationRoadTest = MediationRoad<engine::RuntimePlatform::Android>;
using DesktopMediationRoadTest = MediationRoad<engine::RuntimePlatform::LinuxPlayer>;

TEST_F(MediationRoadTest, TheServiceStartsTheSdkAndItsRewardedInterstitialAndBannerAdvertsFinish) {
  // The fakes go in before StartServices, and the fixture keeps its own pointers to them so the
  // test can read their calls and events afterwards.
  ServiceSdks::Of(world).Core = core;
  ServiceSdks::Of(world).Analytics = analytics;
  ServiceSdks::Of(world).Mediation = mediation;
  core->ScriptCheck({sdk::DependencyStatus::Available});
  // The start takes a scripted second and each load half a second, so start, load and show are
  // separate moments that the test has to wait for.
  mediation->ScriptInitialize({.After = sdk::Latency::Seconds(1)});
  for (const Kind kind : {Kind::Rewarded, Kind::Interstitial, Kind::Banner}) {
    mediation->ScriptLoad(kind, {.After = sdk::Latency::Seconds(0.5)});
  }
  // The revenue of 0.25 is followed through to the end: it must come back as the "value" of the
  // analytics event.
  mediation->ScriptShow(Kind::Rewarded, {.Result = Outcome::Rewarded, .Revenue = 0.25, .After = sdk::Latency::Seconds(3)});
  // Closed without a reward on purpose, to show that an interstitial counts as successful once it
  // is closed.
  mediation->ScriptShow(Kind::Interstitial, {.Result = Outcome::ClosedWithoutReward, .After = sdk::Latency::Seconds(2)});
  mediation->ScriptShow(Kind::Banner, {});
  StartServices();

  // The start: the units before the SDK's start, its key, then the placements preloaded.
  EXPECT_EQ(mediation->ExtraParameters().at("disable_b2b_ad_unit_ids"),
            content.Rewarded->Id() + "," + content.Interstitial->Id() + "," + content.BannerUnit->Id());
  EXPECT_EQ(mediation->SdkKey(), test::TestMediationSettings::SdkKey());
  // StartServices does not promise loaded adverts, so the test waits for both placements before it
  // offers one.
  ASSERT_TRUE(engine.driver.RunUntil([&] { return service->IsLoaded("Energy") && service->IsLoaded("DefaultInterstitial"); }, 600));
  EXPECT_EQ(service->State(), ServiceState::Success);
  EXPECT_EQ(mediation->CallCount("InitializeSdk"), 1u);
  // Counted before any show, since the unit is loaded again afterwards for the next advert.
  EXPECT_EQ(mediation->CallCount("LoadRewarded"), 1u) << "one unit serves every rewarded placement";
  // The service preloads placement by placement: those after the first of a shared unit find it loading.
  for (const std::string& error : engine.TakeErrors()) EXPECT_NE(error.find("Already loading"), std::string::npos) << error;

  // The energy dialog's advert: shown, rewarded and granted on both cores; its impression paid.
  auto& energy = MemberOf<EnergyModuleCmd>(game.Facade());
  ASSERT_TRUE(energy.SpendEnergy(30));
  const std::uint32_t before = energy->GetCurrentEnergy();
  const std::int32_t points = energy->GetAdRecoveryPoints();
  TapEnergyAdvert();
  ASSERT_TRUE(engine.driver.RunUntil([&] { return !completions.Lines.empty(); }, 600));
  EXPECT_EQ(completions.Lines, (std::vector<std::string>{"Energy rewarded"}));
  EXPECT_EQ(mediation->CallCount("ShowRewarded"), 1u);
  // Checked without stepping further frames: the grant is on both cores by the time the completion
  // line is seen.
  EXPECT_EQ(AdPointsOnBothCores(), (std::vector<std::int32_t>{points - 1, points - 1}));
  EXPECT_GT(energy->GetCurrentEnergy(), before);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
  // Exactly one event, so neither the start nor the loads report an impression. Being an ASSERT,
  // it also guards the index in the next check.
  ASSERT_EQ(analytics->Events.size(), 1u);
  // The event names the ad unit's id rather than the "Energy" placement, because several
  // placements share that unit.
  EXPECT_EQ(analytics->Events[0], (sdk::FakeAnalyticsSdk::Event{"ad_impression",
                                                                 {{"ad_platform", std::string("Mediation")},
                                                                  {"ad_source", std::string("FakeNetwork")},
                                                                  {"ad_unit_name", content.Rewarded->Id()},
                                                                  {"ad_format", std::string("Reward")},
                                                                  {"value", 0.25},
                                                                  {"currency", std::string("USD")}}}));
  // Loaded again after the show, for the next one.
  EXPECT_TRUE(engine.driver.RunUntil([&] { return service->IsLoaded("Energy"); }, 600));

  // The interstitial of the client's manager, always rewarded once closed.
  std::vector<bool> heard;
  adverts->ShowInterstitial([&](bool shown) { heard.push_back(shown); }, "DefaultInterstitial");
  ASSERT_TRUE(engine.driver.RunUntil([&] { return !heard.empty(); }, 600));
  // True although the scripted outcome was ClosedWithoutReward: for an interstitial the callback
  // tells that it was shown, not that something was earned.
  EXPECT_EQ(heard, (std::vector<bool>{true}));

  // A banner: created at the bottom centre, 250 wide, shown, and its request finished.
  const auto banner = Request("Banner");
  EXPECT_TRUE(banner.IsSuccess()) << banner.Error();
  // The whole value is compared, so the reason counts as well: a finished banner request still
  // carries Internal in that field.
  EXPECT_EQ(banner.Data(), ads::AdsData("Banner", ads::AdsResult::Finished, ads::AdsFailedReason::Internal));
  // The fake looks banners up by unit id, not by the placement id "Banner" that the request used.
  // The null check comes before the pointer is read.
  const auto* shown = mediation->Banner(content.BannerUnit->Id());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->Shown);
  EXPECT_EQ(shown->Position, sdk::MediationBannerPosition::BottomCenter);
  EXPECT_FLOAT_EQ(shown->Width, 250.0f);
  // The request's placement id is not handed on to the SDK's banner, whose own placement name
  // stays empty.
  EXPECT_TRUE(shown->Placement.empty());
  engine.TakeErrors();
}

TEST_F(DesktopMediationRoadTest, WithoutAnSdkOrASettingsEntryTheServiceFailsAndNoAdvertIsOffered) {
  ServiceSdks::Of(world).Mediation = nullptr;
  // Checked before the start, so a later failure can be traced to the missing entry. The Android
  // line below shows that the list is empty because of the platform and not in general.
  EXPECT_TRUE(BundledServicesControllersSettings(app.Platform())->PresetedServiceControllers().empty())
      << "the unit list needs an entry the desktop lacks";
  EXPECT_FALSE(BundledServicesControllersSettings(engine::RuntimePlatform::Android)->PresetedServiceControllers().empty());
  StartServices();
  EXPECT_EQ(service->State(), ServiceState::Failed);
  // The client's manager still starts and has a back end, as StartServices checks; it just reports
  // nothing ready.
  EXPECT_FALSE(adverts->IsDefaultInterstitialPlacementReady());
  // A request to the failed service must finish with the not-initialized error and not stay
  // pending, or the wait inside Request would run out.
  const auto refused = Request("Energy");
  EXPECT_FALSE(refused.IsSuccess());
  EXPECT_EQ(refused.Error(), ads::MediationAdsBehaviour::kNotInitialized);

  // Read before the spending, which takes energy and leaves the advert points alone, so any
  // difference at the end would come from the advert.
  const std::vector<std::int32_t> points = AdPointsOnBothCores();
  ASSERT_TRUE(MemberOf<EnergyModuleCmd>(game.Facade()).SpendEnergy(30));
  TapEnergyAdvert();
  // The dialog's tap still ends in an event, so whoever waits for the outcome hears "not rewarded"
  // and is not left without an answer.
  ASSERT_TRUE(engine.driver.RunUntil([&] { return !completions.Lines.empty(); }, 600));
  EXPECT_EQ(completions.Lines, (std::vector<std::string>{"Energy not rewarded"}));
  EXPECT_EQ(AdPointsOnBothCores(), points);
  const auto errors = engine.TakeErrors();
  // Looks for one line by a part of its text, since other errors may be logged beside it. The
  // platform's name in it follows from the fixture's template argument.
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
    return line.find("Settings not found with app platform: LinuxPlayer") != std::string::npos;
  }));
}

}  // namespace
}  // namespace cairn
