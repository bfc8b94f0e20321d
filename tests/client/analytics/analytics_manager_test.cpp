// The analytics manager: its catalogue row by row against a recording provider, the level list,
// provider user ids, the platform's provider (the log writer on the desktop player, the Android
// and iOS providers over a recording service), and a stretch of play through the event bridge.

#include "client/analytics/analytics_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/ads/advertisement_events.h"
#include "client/analytics/analytics_catalogue.h"
#include "client/analytics/analytics_providers.h"
#include "client/boot/startup_events.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/client_events.h"
#include "core/events/logic_events.h"
#include "core/events/unpushed_logic_events.h"
#include "core/logic/shared_logic_core.h"
#include "engine/app/application.h"
#include "engine/async/main_loop.h"
#include "engine/sdk/main_loop_answers.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/commands_history_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/history_data_provider_module_cmd.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/shop_defs.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/pets/pets_module.h"
#include "logic/progression/add_mob_module.h"
#include "logic/survival/energy_module.h"
#include "logic/survival/experience_module.h"
#include "net/auth/identity_provider.h"
#include "platform/sdk/fake_service_sdks.h"
#include "services/firebase/service_sdks.h"
#include "tests/client/analytics/analytics_row_cases.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// Each call as one line: an event as its name and its pairs (key=value, null for none), the one
// empty list as "(empty)".
class RecordingProvider final : public IAnalyticPluginsProvider {
 public:
  // The "(empty)" mark goes by address, not by size: the shared EmptyParams object gets it, while
  // another list that happens to hold no pairs is written as the bare name. That lets an
  // expectation such as "LVL_UP_3 (empty)" tell which object was passed.
  void PushEvent(const std::string& name, const AnalyticsParams& eventParams) override {
    std::string line = name;
    if (&eventParams == &AnalyticsManager::EmptyParams) line += " (empty)";
    for (const auto& [key, value] : eventParams) line += " " + key + "=" + value.value_or("null");
    Calls.push_back(line);
  }
  // The second argument is dropped, so an expected line can pin the step number but says nothing
  // about the text that came with it.
  void TutorialStep(int step, const std::string&) override { Calls.push_back("TutorialStep " + std::to_string(step)); }
  // Of the purchase, the product id alone goes into the line, followed by the level; expectations
  // on this recorder therefore cannot tell two orders of the same product apart.
  void TrackPayment(const StorePurchase& p, int level) override {
    Calls.push_back("TrackPayment " + p.ProductId + " " + std::to_string(level));
  }
  void LevelUp(int level) override { Calls.push_back("LevelUp " + std::to_string(level)); }
  void AdWatched() override { Calls.push_back("AdWatched"); }
  // EnumName gives an optional that is dereferenced without a check, so the type passed here must
  // be a value that has a name.
  void ProcessInAppPurchase(const InappShopItem& resource, PurchaseType type, int playerLvl) override {
    Calls.push_back("ProcessInAppPurchase " + resource.Id + " " + std::string(*EnumName(type)) + " " + std::to_string(playerLvl));
  }
  void ProcessDeleteUser(int level) override { Calls.push_back("ProcessDeleteUser " + std::to_string(level)); }
  void SetUid(const std::string& uid) override { Calls.push_back("SetUid " + uid); }
  void SetParam(const std::string& name, const std::string& value) override { Calls.push_back("SetParam " + name + " " + value); }
  void OnSessionEnd() override { Calls.push_back("OnSessionEnd"); }
  void TrackAdRevenue(const AdRevenueData& data) override { Calls.push_back("TrackAdRevenue " + data.NetworkName); }

  // Hands over the calls and leaves the list empty in one step, so an expectation covers just what
  // came in since the previous Take. Tests that push several times rely on this to keep one step's
  // lines out of the next.
  std::vector<std::string> Take() { return std::exchange(Calls, {}); }
  std::vector<std::string> Calls;
};

// Member order matters: the engine is declared first and so destroyed last, because the bridge and
// the manager are built on its world. The platform is fixed while the engine is constructed, which
// is why a fixture for another platform passes it through the constructor and does not set it
// later.
class AnalyticsTest : public ::testing::Test {
 protected:
  explicit AnalyticsTest(engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer)
      : engine([platform](engine::ApplicationSettings& s) { s.Info.Platform = platform; }) {}
  // GoogleTest runs this before the fixture's members are destroyed, so the world's objects go
  // while the bridge, the provider and the manager still exist.
  void TearDown() override {
    engine.TakeErrors();
    engine.world.DestroyAllObjects();
  }
  void SetUp() override {
    manager = std::make_unique<AnalyticsManager>(engine.world, provider);
    // The definitions and facade getters return null, so rows that ask for the player's level
    // write lvl=null in tests that use this manager. The identity getter reads the fixture's field
    // when it is called, so a test may set the identity after setup and the manager will still
    // find it.
    manager->SetupAnalytics(*bridge, [] { return static_cast<const Definitions*>(nullptr); },
                            [] { return static_cast<Commands*>(nullptr); }, [this] { return identity; }, nullptr);
  }

  engine::test::EngineHarness engine;
  std::shared_ptr<InGameEventManager> bridge =
      std::make_shared<InGameEventManager>(engine.world.MainThread(), engine.world.LogPtr());
  std::shared_ptr<RecordingProvider> provider = std::make_shared<RecordingProvider>();
  std::shared_ptr<auth::IdentityProviderBase> identity;
  std::unique_ptr<AnalyticsManager> manager;
};

// Works in two directions: a case must produce exactly its expected calls, and a catalogue row
// whose event no case names fails at the end. Adding a row to the catalogue therefore means adding
// a case to one of the four lists.
TEST_F(AnalyticsTest, EveryRowOfTheCatalogueSendsItsEventAsSpelled) {
  std::set<std::string_view> covered;
  std::vector<analytics_test::RowCase> cases = analytics_test::RowCases1();
  for (auto more : {analytics_test::RowCases2, analytics_test::RowCases3, analytics_test::RowCases4}) {
    for (analytics_test::RowCase& c : more()) cases.push_back(std::move(c));
  }
  for (const analytics_test::RowCase& c : cases) {
    c.Push(*bridge);
    // Taking after each push keeps the recorder empty for the next case, so a row that sends too
    // much fails under its own event name and does not spoil its neighbours.
    EXPECT_EQ(provider->Take(), c.Expected) << c.Event;
    covered.insert(c.Event);
  }
  for (const AnalyticsCatalogueRow& row : AnalyticsCatalogue()) EXPECT_TRUE(covered.count(row.Event)) << "no case for " << row.Event;
}

// Looks rows up by event with at(), which throws for a missing event where operator[] would
// quietly add an empty row. The strings are compared byte for byte, so respelling a name in the
// table fails here.
TEST_F(AnalyticsTest, TheTableNamesItsListsAndLiteralsAsTheGameSpellsThem) {
  std::map<std::string_view, std::pair<AnalyticsList, std::string_view>> rows;
  for (const AnalyticsCatalogueRow& row : AnalyticsCatalogue()) rows[row.Event] = {row.List, row.Analytics};
  EXPECT_EQ(rows.at("NewLocationPopUpShowEvent"), std::pair(AnalyticsList::L, std::string_view("LOCATION_SHOW_WINDOW")));
  EXPECT_EQ(rows.at("InitializeProgressEvent"), std::pair(AnalyticsList::F, std::string_view("InitializeProgress")));
  EXPECT_EQ(rows.at("LongShowingWaitView"), std::pair(AnalyticsList::E, std::string_view("WAITVIEW_NR")));
  // The escaped bytes are part of the name, and typing an ordinary letter in their place would
  // make a different string. The second escape ends before the "o" because that is no hex digit; a
  // letter from a to f there would be read as part of the escape.
  EXPECT_EQ(rows.at("StartSceneUI.FirstTimeAuth").second, "System_\xD0\xA1onnection_Social_Networks");
  EXPECT_EQ(rows.at("AchievementRewardTakeEvent").second, "ACHIEVMENT_REWARD_TAKE");
  EXPECT_EQ(rows.at("AddEnergyByAd").second, "ADS_GOT_ENERDGY");
}

TEST_F(AnalyticsTest, RowsThatReadTheFacadeTakeTheGamesValues) {
  testsupport::LocalGame game(engine.world);
  Commands& facade = game.Facade();
  // A separate bridge with its own manager over the same recorder. The fixture's manager listens
  // to the fixture's bridge, so an event pushed here is recorded once, with the values of the real
  // facade and not with nulls.
  auto events = std::make_shared<InGameEventManager>(engine.world.MainThread(), engine.world.LogPtr());
  AnalyticsManager playing(engine.world, provider);
  playing.SetupAnalytics(*events, [] { return static_cast<const Definitions*>(nullptr); }, [&facade] { return &facade; },
                         [] { return std::shared_ptr<auth::IdentityProviderBase>(); }, nullptr);
  // The size test comes first because the sizes are unsigned: for a line shorter than the tail the
  // subtraction would wrap round to a huge position.
  const auto endsWith = [](const std::string& line, const std::string& tail) {
    return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
  };

  events->PushEvent(RegisterSessionStartEvent{});
  // The start time differs from run to run, so the expected line is built from the value the
  // module holds. A start of 1001 would give IsOddId=True StartTime=1001, and 1000 would give
  // IsOddId=False.
  const std::int64_t start = MemberOf<HistoryDataProviderModuleCmd>(facade)->GetData().SharedLogicStartTime;
  EXPECT_NE(start, 0);
  EXPECT_EQ(provider->Take(), (std::vector<std::string>{"PlayerHistoryData IsOddId=" + std::string(start % 2 != 0 ? "True" : "False") +
                                                        " StartTime=" + std::to_string(start)}));

  events->PushEvent(EnergyRecoveryByImperialsEvent{7});
  auto calls = provider->Take();
  ASSERT_EQ(calls.size(), 1u);
  // Only the two ends of the line are compared, the part up to "DefVer=" and the part from
  // "IsTravel"; the version number between them is left open. The 7 in the event must come out as
  // Cost=7.
  EXPECT_TRUE(calls[0].starts_with("ENERGY_BUY_IMPERIALS lvl=" + std::to_string(MemberOf<ExperienceModuleCmd>(facade)->GetLvl()) + " DefVer="))
      << calls[0];
  EXPECT_TRUE(endsWith(calls[0], " IsTravel=False FromLocationID=" + MemberOf<GlobalMapTravelModuleCmd>(facade)->GetFromTravel() +
                                     " ToLocationID=" + MemberOf<GlobalMapTravelModuleCmd>(facade)->GetToTravel() + " Cost=7"))
      << calls[0];

  events->PushEvent(PetStageChanged{404});  // no such pet: no gender to name
  calls = provider->Take();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].starts_with("PET_GROW_UP lvl=")) << calls[0];
  EXPECT_TRUE(endsWith(calls[0], " sex=null")) << calls[0];
  // The same missing pet is treated differently by this row: a stage change is still sent with a
  // null sex, but a level change sends nothing.
  events->PushEvent(PetLevelChangeEvent{404});
  events->PushEvent(ItemsTradeChangeEvent{404});  // a trade no broken factory owns
  EXPECT_TRUE(provider->Take().empty());
}

// The pet, factory and trade rows over a game that holds a cub, an adult and a broken forge,
// all made through the facade on the double executor.
TEST_F(AnalyticsTest, PetFactoryAndTradeRowsNameWhatTheGameHolds) {
  // Held by shared pointer because both the game and the getter given to the manager below use
  // these definitions; the getter's copy keeps them alive for as long as the manager may call it.
  const std::shared_ptr<Definitions> defs = testsupport::BundledGameDefinitions();
  testsupport::LocalGame game(engine.world, defs);
  Commands& facade = game.Facade();
  const std::string home = "location_home_opened_region";
  MemberOf<StoragesModuleCmd>(facade).Add(0, "pet_enclosure_lvl_1", 1, 0, 1.0f);  // furniture is built from its item
  // A result of 0 or more means the build went through. The failure text is guarded because
  // calling back() on an empty list is undefined.
  ASSERT_GE(MemberOf<BuildingModuleCmd>(facade).SpendAndApplyOnFoundationBuild(home, "pet_enclosure_lvl_1", 0, 10, 8), 0)
      << (game.Failures().empty() ? "" : game.Failures().back());
  ASSERT_TRUE(MemberOf<PetsModuleCmd>(facade).CreatePet(GameItemHashName("lion_cub")));
  ASSERT_TRUE(MemberOf<PetsModuleCmd>(facade).CreatePet(GameItemHashName("lion_adult")));
  // A new game's home holds broken factories of its own; the forge's contract is the new one.
  auto& broken = static_cast<BrokenFactoriesState&>(game.FirstCore().Get<BrokenFactoriesModule>()->ModuleState());
  // The keys present before the forge is built. If they were 1 and 2 and the state then holds 1, 2
  // and 5, the forge is 5. The state is held by reference, so the later loop sees the new contract
  // without fetching it again.
  std::set<int32_t> before;
  for (const auto& contract : broken.Contracts) before.insert(contract.Key);
  MemberOf<StoragesModuleCmd>(facade).Add(0, "broken_forge", 1, 0, 1.0f);
  ASSERT_GE(MemberOf<BuildingModuleCmd>(facade).SpendAndApplyOnFoundationBuild(home, "broken_forge", 0, 4, 4), 0)
      << (game.Failures().empty() ? "" : game.Failures().back());
  ASSERT_TRUE(game.CoresAgree());

  // A contract's key is the factory and its value is the trade that repairs it; the events below
  // need both. The size check after the loop proves that exactly one contract was added, so the
  // pair cannot have been overwritten by a second new one.
  int32_t forge = -1;
  int32_t trade = -1;
  for (const auto& contract : broken.Contracts)
    if (!before.count(contract.Key)) std::tie(forge, trade) = std::pair(contract.Key, contract.Value);
  ASSERT_EQ(broken.Contracts.size(), before.size() + 1);
  const TradeNeeds* needs = MemberOf<ItemsTradeModuleCmd>(facade)->GetInfo(trade);
  ASSERT_NE(needs, nullptr);
  ASSERT_FALSE(needs->Empty());
  // Rebuilds the text the row should send, in the order the needs are walked: two needs of 20 and
  // 5 give "first (0/20),second (0/5)". The count on the left is 0 because nothing has been handed
  // in for this trade yet.
  std::string info;
  for (const auto& need : *needs) {
    std::optional<std::string_view> id;
    ASSERT_TRUE(defs->TryGetStringFromHash(need.Key.Value, id) && id);
    info += (info.empty() ? "" : ",") + std::string(*id) + " (0/" + std::to_string(need.Value.Needed) + ")";
  }

  std::vector<const PetState*> held;
  // Pets are found by trying the ids 0 to 15. A pet with a higher id would be missed, and the size
  // check below would then fail.
  for (int32_t id = 0; id < 16; ++id)
    if (const PetState* pet = MemberOf<PetsModuleCmd>(facade)->GetPetState(id)) held.push_back(pet);
  ASSERT_EQ(held.size(), 2u);
  // The two are told apart by IsAdult, not by the order of their ids. If both were adults, the one
  // named cub would fail its assertion below; if both were cubs, the one named adult would.
  const PetState& cub = held[0]->IsAdult() ? *held[1] : *held[0];
  const PetState& adult = held[0]->IsAdult() ? *held[0] : *held[1];
  ASSERT_TRUE(adult.IsAdult());
  ASSERT_FALSE(cub.IsAdult());
  const std::string adultSex = std::string(*EnumName(adult.Gender));

  auto events = std::make_shared<InGameEventManager>(engine.world.MainThread(), engine.world.LogPtr());
  AnalyticsManager playing(engine.world, provider);
  playing.SetupAnalytics(*events, [defs] { return static_cast<const Definitions*>(defs.get()); }, [&facade] { return &facade; },
                         [] { return std::shared_ptr<auth::IdentityProviderBase>(); }, nullptr);
  // The prefix these rows share. It is read after the commands above have run, so it holds the
  // level and version the manager will find when the events are pushed.
  const std::string l = " lvl=" + std::to_string(MemberOf<ExperienceModuleCmd>(facade)->GetLvl()) + " DefVer=" +
                        std::to_string(MemberOf<CommandsHistoryModuleCmd>(facade).GetDefinitionsVersion());

  // Six events go in and five lines are expected, in the same order; the trade raised by 1000
  // belongs to no factory and leaves no line. The lion's sex is read from its state, so the test
  // does not depend on which one it was given.
  events->PushEvent(PetStageChanged{adult.PetId});
  events->PushEvent(PetLevelChangeEvent{adult.PetId});
  events->PushEvent(PetStorageElementsMoveEvent{cub.PetId, PetStorageType::Main, PetStorageType::Rest});
  events->PushEvent(ItemsTradeChangeEvent{trade});
  events->PushEvent(ItemsTradeChangeEvent{trade + 1000});  // a trade no broken factory owns
  events->PushEvent(FactoryRecoveryEvent{forge});
  EXPECT_EQ(provider->Take(), (std::vector<std::string>{
                                  "PET_GROW_UP" + l + " sex=" + adultSex,
                                  "PET_LVL_UP" + l + " pet_lvl=" + std::to_string(adult.Level) + " sex=" + adultSex,
                                  "PET_MOVE_FROM_TO" + l + " sex=" + std::string(*EnumName(cub.Gender)) + " from=Main to=Rest",
                                  "PREBUILD_CHANGE" + l + " prebuildID=broken_forge info=" + info,
                                  "PREBUILD_COMPLETE" + l + " prebuildID=broken_forge",
                              }));
}

// Its tasks are made from ready results, so whatever the manager sends is in Sent as soon as the
// push returns, without stepping the main loop.
class FakeIdentity final : public auth::IdentityProviderBase {
 public:
  FakeIdentity() : IdentityProviderBase({}, {}) {}
  void Initialize() override {}
  async::Task<Nullable<std::string>> GetToken() override { return async::FromResult(Nullable<std::string>()); }
  async::Task<std::string> GetNickName() override { return async::FromResult(std::string()); }
  async::Task<bool> SetNickName(std::string) override { return async::FromResult(true); }
  async::Task<std::vector<std::string>> GetUniqueNickNames(std::string) override {
    return async::FromResult(std::vector<std::string>());
  }
  async::Task<std::shared_ptr<auth::AbTestConfiguration>> GetAbTestConfiguration() override {
    return async::FromResult(std::shared_ptr<auth::AbTestConfiguration>());
  }
  async::Task<bool> SendAnalyticProviderUserId(std::string providerKey, std::string userId) override {
    Sent.push_back(providerKey + "=" + userId);
    return async::FromResult(true);
  }
  async::Task<std::string> GetUID() override { return async::FromResult(std::string("uid-7")); }
  std::vector<std::string> Sent;
};

TEST_F(AnalyticsTest, ProviderUserIdsWaitForTheIdentityAndGoInArrivalOrder) {
  // The first id arrives through the provider's own event and the second over the bridge; both
  // must end in one queue, since the order expected below spans the two.
  provider->OnInitialize(AnalyticProviderInitializeEvent("user-a", "sdk_one"));
  bridge->PushEvent(AnalyticProviderInitializeEvent("user-b", "sdk_two"));
  bridge->PushEvent(AnalyticProviderInitializeEvent("", "sdk_three"));  // nothing to send
  auto fake = std::make_shared<FakeIdentity>();
  identity = fake;
  // Setting the identity is not enough to release the queue; the ids go out when
  // GameCoreInitializeEvent arrives.
  EXPECT_TRUE(fake->Sent.empty());
  bridge->PushEvent(GameCoreInitializeEvent{});
  EXPECT_EQ(fake->Sent, (std::vector<std::string>{"sdk_one=user-a", "sdk_two=user-b"}));
  const auto calls = provider->Take();
  // Searches for the uid and does not compare the whole list, so other calls made at
  // initialization do not matter here.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetUid uid-7"), calls.end());
  // Once the identity is known an id is sent straight away, and a provider key that was sent
  // before is sent again with its new user.
  bridge->PushEvent(AnalyticProviderInitializeEvent("user-c", "sdk_one"));
  EXPECT_EQ(fake->Sent.back(), "sdk_one=user-c");
}

TEST_F(AnalyticsTest, RevenueAndPurchasesReachTheProvider) {
  manager->TrackAdRevenue({"applovin", "unit", "REWARDED", 0.25, "max", "USD"});
  // The leading flag decides: the purchase with false is dropped and the one with true becomes the
  // payment. Its level is 0 because this manager's facade getter returns null.
  manager->OnPurchaseCompleted({false, "gems", "order-1"});
  manager->OnPurchaseCompleted({true, "gems", "order-2"});
  EXPECT_EQ(provider->Take(), (std::vector<std::string>{"TrackAdRevenue applovin", "TrackPayment gems 0"}));
}

// A stretch of play as the client hears it: the logic's events arrive from the core's bus once
// their command ends, the pause from the client. (The headless session plays only an inventory
// script, so the stretch is driven through the bridge here.)
TEST_F(AnalyticsTest, AStretchOfPlayReachesTheProviderInOrder) {
  auto logic = std::make_shared<EventManager>();
  bridge->CombineWith(logic);
  // Plays one command: lock the bridge, push its events from left to right, unlock. The size of
  // the list is compared, not its contents taken, so the lines of earlier commands stay for the
  // final check of the order.
  auto command = [&](auto&&... events) {
    bridge->Lock();
    const std::size_t before = provider->Calls.size();
    (logic->PushEvent(events), ...);
    EXPECT_EQ(provider->Calls.size(), before);  // held back while the command runs
    bridge->Unlock();
  };
  command(LevelUpEvent{2});
  // Level 2 gives just the provider's LevelUp call, while level 3 also has an event of its own,
  // sent with the shared empty list.
  command(LevelUpEvent{3});
  command(OnEnterLocationEvent{"isle", "axe", "", 4});
  command(OnAddMobKilledEvent{"crab", ItemType::None, "axe"});
  command(OnExitLocationEvent{"isle"});
  bridge->PushEvent(GameCorePauseEvent{true});
  // The odd spacing is exact: the keys "SecondWeapon " and "GearScore " end in a space, and the
  // second weapon is an empty string, so the recorder writes "SecondWeapon =" and then " GearScore
  // =4".
  EXPECT_EQ(provider->Take(), (std::vector<std::string>{
                                  "LevelUp 2",
                                  "LevelUp 3",
                                  "LVL_UP_3 (empty)",
                                  "LOCATION_ENTER lvl=null SceneName=isle MainWeapon=axe SecondWeapon = GearScore =4",
                                  "ENEMY_DEAD lvl=null EnemyID=crab",
                                  "LOCATION_EXIT lvl=null SceneName=isle",
                                  "HIDE_APP lvl=null",
                              }));
}

TEST_F(AnalyticsTest, TheDesktopPlayerGetsTheLogWriter) {
  // This is the world's own manager, not the fixture's, so its output goes to the engine log and
  // not to the recorder. Asking again must return the same object.
  AnalyticsManager& world = AnalyticsManager::Of(engine.world);
  EXPECT_NE(dynamic_cast<EditorAnalyticsPluginsProvider*>(&world.Provider()), nullptr);
  EXPECT_EQ(&AnalyticsManager::Of(engine.world), &world);
  world.Provider().PushEvent("LOCATION_EXIT", {{"lvl", std::nullopt}, {"SceneName", std::string("isle")}});
  const auto lines = engine.log->Lines();
  // A null value leaves nothing after its colon, and pairs are joined by "; ". With an empty list
  // the space after the event name remains, as the second expectation shows.
  EXPECT_EQ(lines.back().Text, "Pushing event LOCATION_EXIT lvl:; SceneName:isle");
  world.Provider().PushEvent("WAITVIEW_NR", AnalyticsManager::EmptyParams);
  EXPECT_EQ(engine.log->Lines().back().Text, "Pushing event WAITVIEW_NR ");
}

// Takes both roles, event service and payment tracker, so one list shows whether a payment was
// forwarded besides being sent as an event. A forwarded payment is recorded by its order id.
class RecordingService final : public IAnalyticService, public IPaymentTrackable {
 public:
  void Send(const std::string& name, const AnalyticsParams& eventParams) override {
    std::string line = name;
    for (const auto& [key, value] : eventParams) line += " " + key + "=" + value.value_or("null");
    Lines.push_back(line);
  }
  void TrackPayment(const StorePurchase& purchase) override { Lines.push_back("payment " + purchase.OrderId); }
  std::vector<std::string> Lines;
};

class AndroidAnalyticsTest : public AnalyticsTest {
 protected:
  AndroidAnalyticsTest() : AnalyticsTest(engine::RuntimePlatform::Android) {}
  // Built after the base fixture, so the engine's main loop already exists, and destroyed before
  // it.
  engine::MainLoopAnswers answers{engine.mainLoop};
};

TEST_F(AndroidAnalyticsTest, TheMobileProviderTurnsCallsIntoEventsOfItsServices) {
  auto advertising = std::make_shared<sdk::FakeAdvertisingId>(answers);
  advertising->Id = "ad-id-1";
  // Must be in place before the provider is created, which asks for the id without being told to
  // by the test.
  ServiceSdks::Of(engine.world).AdvertisingId = advertising;
  auto service = std::make_shared<RecordingService>();
  AnalyticsPluginsProvider android(engine.world, {service});
  // The fake answers through the main loop, so a frame has to pass before ProcessDeleteUser can
  // put ad-id-1 into NEW_GAME.
  engine.driver.StepFrames(1);
  EXPECT_EQ(advertising->CallCount("RequestAdvertisingId"), 1u);
  ShopResource item;
  item.Id = "pack";
  android.LevelUp(5);
  android.ProcessInAppPurchase(item, PurchaseType::Game, 5);
  android.ProcessInAppPurchase(item, PurchaseType::Free, 5);
  // Leaves no line: of the three purchase types tried here, Game and Free have an event and Ads
  // has none.
  android.ProcessInAppPurchase(item, PurchaseType::Ads, 5);
  android.ProcessDeleteUser(5);
  // One payment gives two lines, first the BUY_REAL event and then the call to the service's
  // payment tracker. PlayTime is 0 because less than a minute has been played.
  android.TrackPayment({true, "gems", "GPA.1"}, 5);
  EXPECT_EQ(service->Lines, (std::vector<std::string>{"LVL_UP lvl=5", "BUY_GAME lvl=5 productID=pack", "BUY_FREE lvl=5 productID=pack",
                                                      "NEW_GAME lvl=5 AdvertisingID=ad-id-1",
                                                      "BUY_REAL lvl=5 productID=gems GPA=GPA.1 PlayTime=0", "payment GPA.1"}));
}

TEST_F(AndroidAnalyticsTest, WithoutAnAdvertisingIdNewGameSendsNoneAndPlayTimeTicksOnUnscaledTime) {
  auto service = std::make_shared<RecordingService>();
  AnalyticsPluginsProvider android(engine.world, {service});
  android.ProcessDeleteUser(1);
  EXPECT_EQ(service->Lines.back(), "NEW_GAME lvl=1 AdvertisingID=null");
  service->Lines.clear();
  engine.world.Time().SetTimeScale(0);  // paused game time: the minutes still count
  // 230 frames of 0.25 s are 57.5 s, still minute 0. Twenty more make 62.5 s and minute 1, and
  // another 240 make 122.5 s and minute 2. Each full minute sends one event.
  engine.driver.StepFrames(230, 0.25F);
  EXPECT_EQ(android.TimeMin(), 0);
  engine.driver.StepFrames(20, 0.25F);
  EXPECT_EQ(android.TimeMin(), 1);
  engine.driver.StepFrames(240, 0.25F);
  EXPECT_EQ(android.TimeMin(), 2);
  EXPECT_EQ(service->Lines, (std::vector<std::string>{"PlayTime Minutes=1", "PlayTime Minutes=2"}));
}

class IphoneAnalyticsTest : public AnalyticsTest {
 protected:
  IphoneAnalyticsTest() : AnalyticsTest(engine::RuntimePlatform::IPhonePlayer) {}
};

TEST_F(IphoneAnalyticsTest, TheIphoneGetsItsProviderWhichKeepsPaymentsFromTheServicesAndHasNoAdvertisingId) {
  sdk::ImmediateAnswers immediate;
  auto advertising = std::make_shared<sdk::FakeAdvertisingId>(immediate);
  ServiceSdks::Of(engine.world).AdvertisingId = advertising;
  // Checks which provider the platform selects. The calls below go to a second one, built by hand
  // so that it can be given the recording service.
  EXPECT_NE(dynamic_cast<AnalyticsPluginsProviderIphone*>(&AnalyticsManager::Of(engine.world).Provider()), nullptr);

  auto service = std::make_shared<RecordingService>();
  AnalyticsPluginsProviderIphone iphone(engine.world, {service});
  ShopResource pack;
  pack.Id = "pack";
  InappShopItem gems;
  gems.Id = "gems";
  iphone.LevelUp(5);
  iphone.ProcessInAppPurchase(pack, PurchaseType::Game, 5);
  iphone.ProcessInAppPurchase(gems, PurchaseType::Free, 5);
  // A Real purchase sends nothing at this point; its BUY_REAL line comes from TrackPayment, so a
  // purchase that passes through both calls is reported once.
  iphone.ProcessInAppPurchase(pack, PurchaseType::Real, 5);
  iphone.ProcessDeleteUser(5);
  iphone.TrackPayment({true, "gems", "order-1"}, 5);
  // NEW_GAME has no AdvertisingID pair at all here, where Android writes the key with null. There
  // is also no "payment order-1" line, although the service could take one.
  EXPECT_EQ(service->Lines, (std::vector<std::string>{"LVL_UP lvl=5", "BUY_GAME lvl=5 productID=pack", "BUY_FREE lvl=5 productID=gems",
                                                      "NEW_GAME lvl=5", "BUY_REAL lvl=5 productID=gems GPA=order-1 PlayTime=0"}));
  EXPECT_EQ(advertising->CallCount("RequestAdvertisingId"), 0u);

  service->Lines.clear();
  engine.world.Time().SetTimeScale(0);
  // 240 frames of 0.25 s are exactly 60 s, so a minute counts as soon as it is reached, again with
  // the time scale at 0.
  engine.driver.StepFrames(240, 0.25F);
  EXPECT_EQ(iphone.TimeMin(), 1);
  EXPECT_EQ(service->Lines, (std::vector<std::string>{"PlayTime Minutes=1"}));
}

}  // namespace
}  // namespace cairn
