// The rewarded road end to end: a screen asks the client advert manager for an energy advert,
// the hooks run in order, the back end asks the advertisement service (over a scripted
// behaviour, within the game's architecture manager), and a watched advert adds the energy on
// both cores through the facade and pushes ShowAdsCompleteEvent. Then the manager's own rules:
// refusals, the interstitial, the hook walk and the service back end's readiness.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/ads/advertisement_manager.h"
#include "client/ads/service_advertisement.h"
#include "client/boot/architecture_manager.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/logic/shared_logic_core.h"
#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/scene/game_object.h"
#include "framework/architecture/balance.h"
#include "framework/services/service_controllers.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/commerce/shop_defs.h"
#include "logic/survival/energy_module.h"
#include "services/advertisements/advertisement_service.h"
#include "services/advertisements/bundled_placements.h"
#include "services/services_types.h"
#include "tests/support/client/energy_dialog_advert.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/services/scripted_advert_behaviour.h"

namespace cairn {
namespace {

using ads::AdsResult;
using client::AdType;
using client::AdvertisementShownContext;
using client::VideoReward;

// Puts hook calls and completion events into one shared log of strings, so a single vector
// comparison proves their order across objects. StartServices has to come first in a test: it
// builds the service, fills the manager pointer and subscribes the event recorder. HookUp follows
// where hooks matter, then the scripted behaviour gets its answers and an advert is asked for.
// Nothing finishes by itself: the test steps the engine until a log line, a callback or a task
// shows the end, and then reads the energy module on both cores.
std::string TypeName(AdType type) { return type == AdType::Rewarded ? "Rewarded" : "Interstitial"; }

// A hook that records when it is called and when it is done; one that waits a frame shows that
// the next hook waits for it.
class RecordingHook final : public client::IPreAdHandler, public client::IPostAdHandler {
 public:
  // Keeps references to the log and the loop, so both must outlive the hook. One object serves as
  // both a pre and a post handler, and the "pre" or "post" word in its lines tells the two uses
  // apart.
  RecordingHook(std::string name, std::vector<std::string>& log, async::MainLoop& loop, bool waitsAFrame)
      : name_(std::move(name)), log_(log), loop_(loop), waitsAFrame_(waitsAFrame) {}
  async::Task<void> OnPreAdShown(AdvertisementShownContext ctx) override { return Run("pre", ctx); }
  async::Task<void> OnPostAdShown(AdvertisementShownContext ctx) override { return Run("post", ctx); }
  // Called after the hook's opening line and before any wait, so whatever it does happens while
  // the manager is still in the middle of its walk. Left empty, it is skipped.
  std::function<void()> During;  // runs while the hook is called

 private:
  // A coroutine, so both parameters are taken by value: they are copied into its frame and still
  // hold after the wait, where a reference to the caller's argument could dangle.
  async::Task<void> Run(std::string when, AdvertisementShownContext ctx) {
    log_.push_back(when + " " + name_ + " " + TypeName(ctx.AdType()) + " " + ctx.PlacementId());
    if (During) During();
    // A walk that started the second hook without awaiting the first would put "pre second ..."
    // between "pre first ..." and "pre first done", and the log comparison would show it.
    if (waitsAFrame_) co_await loop_.NextFrame();
    log_.push_back(when + " " + name_ + " done");
  }
  std::string name_;
  std::vector<std::string>& log_;
  async::MainLoop& loop_;
  bool waitsAFrame_;
};

// Writes into the fixture's log through a reference instead of keeping its own list, which gives
// the event a place among the hook lines. It is an aggregate filled in member order, so a member
// added before Lines would shift the initializer in the fixture.
struct AdvertEvents {
  // Gives for example "complete Energy rewarded". Completions() counts by the leading "complete",
  // so that word must stay first.
  void OnComplete(const ShowAdsCompleteEvent& e) { Lines.push_back("complete " + e.Source + (e.ShowResult ? " rewarded" : " not rewarded")); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string>& Lines;
  Lifetime lifetime;
};

class AdvertisementRoadTest : public testsupport::UiTest {
 protected:
  // The game's architecture manager over the advertisement service alone; the client's advert
  // manager on top, started.
  void StartServices(std::shared_ptr<ads::AdvertisementManager> service) {
    testsupport::RegisterEnergyDialog(app.Resources());
    InstallServicesTypes();
    auto collection = std::make_shared<ServiceSettingsCollection>(
        std::vector<ServiceSettings>{ServiceEntry(service, ads::BundledAdvertisementSettings())}, world.LogPtr());
    // The settings are placed on the template's component, then the template is instantiated; the
    // instance is the one that runs and is polled below.
    engine::GameObject& original = world.CreateTemplate("Architecture");
    auto& architecture = original.AddComponent<ArchitectureManager>();
    architecture.servicesSettings = std::make_shared<ServiceBuildSettings>(collection);
    architecture.balanceCollection = std::make_shared<architecture::BalanceCollection>();
    architecture.servicesControllersSettings =
        std::make_shared<ServicesSettingsControllers>(std::make_shared<ServicesControllersSettings>());
    ArchitectureManager& live = *world.Instantiate(original).GetComponent<ArchitectureManager>();
    // Services() can still be null in the first frames, so it is tested before the call through
    // it. ASSERT_TRUE needs a function returning void, which is why this helper hands its result
    // over through the fixture's fields.
    ASSERT_TRUE(engine.driver.RunUntil([&] { return live.Services() != nullptr && live.Services()->IsInitialzied(); }, 30));
    adverts = &client::AdvertisementManager::Instance(world);
    StepFrames(1);  // its start makes the back end
    ASSERT_NE(adverts->Advertisement(), nullptr);
    // Subscribed last, once service and manager are up, so the log starts with the events of the
    // test's own adverts.
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&AdvertEvents::OnComplete>(&events));
  }
  // Uses the fixture's behaviour, which the test still holds, so its answers can be scripted or
  // changed after the services have started.
  void StartServices() { StartServices(std::make_shared<ads::AdvertisementManager>(behaviour)); }
  // The order of registration is the order of the walk that the expected logs spell out. Tests
  // that skip this call get a log of completion lines alone.
  void HookUp() {
    adverts->RegisterPreAdHandler(first);
    adverts->RegisterPreAdHandler(second);
    adverts->RegisterPostAdHandler(first);
    adverts->RegisterPostAdHandler(second);
  }
  void TapEnergyAdvert() { testsupport::TapEnergyAdvert(world); }
  // Takes at least count, so an extra event does not stall the wait; the exact number is left to
  // the log comparison. The result is false when the limit runs out first.
  bool RunUntilCompletes(std::size_t count) {
    return engine.driver.RunUntil([&] { return Completions() >= count; }, 600);
  }
  // The count comes from the log itself, so log.clear() also resets it: after a clear,
  // RunUntilCompletes(1) waits for a new event. The rfind at position 0 is a prefix test, which
  // "pre ..." and "post ..." lines fail.
  std::size_t Completions() const {
    return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("complete", 0) == 0; }));
  }
  // The advert recovery points left on each core: one goes with each energy advert granted.
  std::vector<std::int32_t> AdPointsOnBothCores() {
    return {game.FirstCore().GetRequiredService<EnergyModule>()->GetAdRecoveryPoints(),
            game.SecondCore().GetRequiredService<EnergyModule>()->GetAdRecoveryPoints()};
  }

  std::shared_ptr<test::ScriptedAdvertBehaviour> behaviour = std::make_shared<test::ScriptedAdvertBehaviour>();
  // Declared before the event recorder and the hooks, which hold references to it: it is built
  // before them and destroyed after them.
  std::vector<std::string> log;
  AdvertEvents events{log, {}};
  RecordingHook first{"first", log, engine.mainLoop, true};
  RecordingHook second{"second", log, engine.mainLoop, false};
  client::AdvertisementManager* adverts = nullptr;
};

TEST_F(AdvertisementRoadTest, AWatchedEnergyAdvertAddsEnergyOnBothCoresAndTooSoonOrSkippedGrantsNothing) {
  StartServices();
  HookUp();
  // The member works in two ways: energy.SpendEnergy sends a command through the facade, while
  // energy-> reads the module's state.
  auto& energy = MemberOf<EnergyModuleCmd>(game.Facade());
  ASSERT_TRUE(energy.SpendEnergy(30));
  ASSERT_TRUE(energy->HasAdRecoveryPoints());
  // Read after the spending, so the later comparison measures the advert's grant alone.
  const std::uint32_t before = energy->GetCurrentEnergy();
  const std::int32_t points = energy->GetAdRecoveryPoints();
  // A configured amount of zero would make the rise checked below impossible, so it is ruled out
  // first.
  ASSERT_GT(energy->GetAdEnergyAmount(), 0u);

  // The behaviour is scripted under the reward source, "Energy", while the hooks are told the
  // client's placement, "DefaultPlacement". The two ids are separate.
  behaviour->Answer("Energy", AdsResult::Finished, 1.0);
  TapEnergyAdvert();
  ASSERT_TRUE(RunUntilCompletes(1));
  // The event comes before the post hooks, and the first of those waits a frame, so the log is not
  // complete when the wait above ends.
  engine.driver.StepFrames(3);  // the post-advert hooks
  EXPECT_EQ(log, (std::vector<std::string>{"pre first Rewarded DefaultPlacement", "pre first done",
                                           "pre second Rewarded DefaultPlacement", "pre second done",
                                           "complete Energy rewarded", "post first Rewarded DefaultPlacement",
                                           "post first done", "post second Rewarded DefaultPlacement", "post second done"}));
  // After the show the placement is asked for again, to be ready for the next advert.
  EXPECT_EQ(behaviour->Calls.back(), "Preload Energy");
  EXPECT_EQ(AdPointsOnBothCores(), (std::vector<std::int32_t>{points - 1, points - 1}));
  const std::uint32_t rewarded = energy->GetCurrentEnergy();
  EXPECT_GT(rewarded, before);
  EXPECT_TRUE(game.CoresAgree());

  // Again within the placement's 30 s: the service refuses it as too early, which is no reward.
  log.clear();
  // 10 s is well inside the 30 s, and the scripted Finished answer still stands, so only the
  // interval can turn this attempt down.
  engine.driver.Advance(10.0);
  TapEnergyAdvert();
  ASSERT_TRUE(RunUntilCompletes(1));
  // The two pre hooks write two lines each, indexes 0 to 3, so the event is at index 4.
  EXPECT_EQ(log[4], "complete Energy not rewarded");
  // An advert closed before its reward grants nothing either.
  engine.driver.StepFrames(3);
  // The frames stepped just before let the earlier post hooks finish; their lines would otherwise
  // land in the cleared log and shift index 4.
  log.clear();
  // With the 10 s before, at least 40 s have passed since the first advert, so the interval no
  // longer refuses and the skipped answer alone explains the missing reward.
  engine.driver.Advance(30.0);
  behaviour->Answer("Energy", AdsResult::Skipped, 1.0);
  TapEnergyAdvert();
  ASSERT_TRUE(RunUntilCompletes(1));
  EXPECT_EQ(log[4], "complete Energy not rewarded");
  engine.driver.StepFrames(3);
  // Three attempts, yet one point less than at the start: neither the refused nor the skipped
  // advert cost a point.
  EXPECT_EQ(AdPointsOnBothCores(), (std::vector<std::int32_t>{points - 1, points - 1}));
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(AdvertisementRoadTest, AWatchedEnergyAdvertWithoutRecoveryPointsLeftGrantsNothingYetReportsTheReward) {
  StartServices();
  auto& energy = MemberOf<EnergyModuleCmd>(game.Facade());
  ASSERT_TRUE(energy.SpendEnergy(30));
  while (energy->HasAdRecoveryPoints()) energy.AddEnergyByAd();
  // The loop above used up the points but added energy with each one, so energy is spent again
  // before the reading.
  ASSERT_TRUE(energy.SpendEnergy(30));
  const std::uint32_t before = energy->GetCurrentEnergy();
  behaviour->Answer("Energy", AdsResult::Finished);
  adverts->ShowRewarded(VideoReward::Energy, "DefaultPlacement");
  ASSERT_TRUE(RunUntilCompletes(1));
  // The event tells how the advert ended, not whether energy was granted: it says rewarded while
  // the energy below stays unchanged.
  EXPECT_EQ(log, (std::vector<std::string>{"complete Energy rewarded"}));
  EXPECT_EQ(energy->GetCurrentEnergy(), before);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(AdvertisementRoadTest, WithNoBehaviourConfiguredNothingIsGrantedAndTheEventSaysSo) {
  // Static, so the address handed to the service stays valid for as long as the service lives.
  static const ads::AdvertisementBehaviourRegistry none;
  StartServices(std::make_shared<ads::AdvertisementManager>(nullptr, &none));
  Commands& facade = game.Facade();
  ASSERT_TRUE(MemberOf<EnergyModuleCmd>(facade).SpendEnergy(30));
  const std::vector<std::int32_t> before = AdPointsOnBothCores();
  TapEnergyAdvert();
  // A service without a behaviour still has to end in an event; a silent failure would run this
  // wait to its limit.
  ASSERT_TRUE(RunUntilCompletes(1));
  EXPECT_EQ(log, (std::vector<std::string>{"complete Energy not rewarded"}));
  engine.driver.StepFrames(3);
  EXPECT_EQ(AdPointsOnBothCores(), before);
  engine.TakeErrors();  // the service says it has no behaviour
}

TEST_F(AdvertisementRoadTest, RefusalsBeforeAnyHookAndABackEndThatCannotShow) {
  StartServices();
  HookUp();
  EXPECT_THROW(adverts->ShowRewarded(VideoReward::ShopResource, "DefaultPlacement"), std::out_of_range);
  ShopResource plain;
  // A default ShopResource is refused. Both refusals are thrown from the call itself, and the
  // empty log shows that no registered hook had been started.
  EXPECT_THROW(adverts->ShowRewardedForShopResource(plain, "DefaultPlacement"), std::invalid_argument);
  EXPECT_TRUE(log.empty());

  // Short of memory (refetched after a minute): the hooks run, nothing else happens.
  engine.host->MemoryBytes = 100 << 20;
  // 61 s passes the one-minute refetch, so the manager works with the lowered figure of 100 << 20,
  // or 104,857,600 bytes.
  engine.driver.RunFor(61.0f, 1.0f);
  bool called = false;
  // The awaitable form is used because this path pushes no event, so RunUntilCompletes would never
  // be satisfied.
  const auto started = adverts->ShowRewardedAsync([&](bool) { called = true; }, "DailyQuests", "DefaultPlacement");
  ASSERT_TRUE(engine.driver.RunUntil([&] { return started.IsCompleted(); }, 10));
  EXPECT_FALSE(started.Result());
  engine.driver.StepFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"pre first Rewarded DefaultPlacement", "pre first done",
                                           "pre second Rewarded DefaultPlacement", "pre second done"}));
  // The caller's callback stays silent here and only the task's result says false. A request that
  // reaches the service and fails there does call it, with false.
  EXPECT_FALSE(called);
  EXPECT_FALSE(adverts->IsDefaultInterstitialPlacementReady());
}

TEST_F(AdvertisementRoadTest, ACallersOwnRewardHearsTheOutcomeAndAnUnknownSourceIsNoReward) {
  StartServices();
  std::vector<bool> heard;
  behaviour->Answer("DailyQuests", AdsResult::Finished);
  adverts->ShowRewarded([&](bool rewarded) { heard.push_back(rewarded); }, "DailyQuests", "DefaultPlacement");
  // Asked for without waiting for the first advert. Each callback must hear its own outcome, and
  // the events must keep the order of the calls.
  adverts->ShowRewarded([&](bool rewarded) { heard.push_back(rewarded); }, "NoSuchSource", "DefaultPlacement");
  ASSERT_TRUE(RunUntilCompletes(2));
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(log, (std::vector<std::string>{"complete DailyQuests rewarded", "complete NoSuchSource not rewarded"}));
  engine.TakeErrors();  // the not-found placement is logged as an error
}

TEST_F(AdvertisementRoadTest, AnInterstitialIsPreloadedUntilLoadedAndItsPostHooksRunOnlyWhenShown) {
  StartServices();
  HookUp();
  auto service = ArchitectureManager::Instance(world)->Services()->GetService<ads::AdvertisementManager>();
  // Drops the calls made while the services started, so the comparison below sees only what the
  // readiness question causes.
  behaviour->Calls.clear();
  // Asking is not a plain read: for a placement that is not loaded it answers false and also
  // requests a preload.
  EXPECT_FALSE(adverts->IsDefaultInterstitialPlacementReady());
  EXPECT_EQ(behaviour->Calls, (std::vector<std::string>{"Preload DefaultInterstitial"}));

  std::vector<bool> heard;
  adverts->ShowInterstitial([&](bool shown) { heard.push_back(shown); }, "DefaultInterstitial");
  ASSERT_TRUE(engine.driver.RunUntil([&] { return !heard.empty(); }, 20));
  EXPECT_EQ(heard, (std::vector<bool>{false}));
  // Four lines are the two pre hooks with two lines each.
  EXPECT_EQ(log.size(), 4u) << "no post-advert hook after a failed interstitial";

  std::shared_ptr<ads::AdPlacement> placement;
  service->AddOnLoadedChange(ads::LoadedChange::Of([&](const std::shared_ptr<ads::AdPlacement>& p, bool) {
    if (p->Id() == "DefaultInterstitial") placement = p;
  }));
  // No frame runs between the subscription and this line, so the handler must have been called
  // during AddOnLoadedChange for the placement to be set here.
  behaviour->SetLoaded(placement, true);
  behaviour->Answer("DefaultInterstitial", AdsResult::Finished, 0.5);
  log.clear();
  adverts->ShowInterstitial([&](bool shown) { heard.push_back(shown); }, "DefaultInterstitial");
  // The list still holds the false of the first attempt, so the second answer makes the size 2.
  ASSERT_TRUE(engine.driver.RunUntil([&] { return heard.size() == 2; }, 120));
  EXPECT_TRUE(heard.back());
  // No extra frames are stepped here, unlike after a rewarded advert: an interstitial's post hooks
  // are done by the time its callback is seen.
  EXPECT_EQ(log.back(), "post second done");
  engine.TakeErrors();  // the failed interstitial is logged as an error
}

TEST_F(AdvertisementRoadTest, AHookListChangedDuringItsWalkEndsTheWalkWithAnError) {
  StartServices();
  HookUp();
  // Removes the second hook while the first is running. The first still writes its done line, as
  // the error comes only when the walk tries to go on.
  first.During = [this] { adverts->UnregisterPreAdHandler(second); };
  const auto flow = adverts->ShowRewardedAsync({}, "DailyQuests", "DefaultPlacement");
  ASSERT_TRUE(engine.driver.RunUntil([&] { return flow.IsCompleted(); }, 10));
  // The error is stored in the task and rethrown by Result(), unlike the refusals that throw
  // straight from the call.
  EXPECT_TRUE(flow.IsFaulted());
  EXPECT_THROW(flow.Result(), std::logic_error);
  // The log has no event line either: the failed walk ends the request before any advert is asked
  // for.
  EXPECT_EQ(log, (std::vector<std::string>{"pre first Rewarded DefaultPlacement", "pre first done"}));
}

}  // namespace
}  // namespace cairn
