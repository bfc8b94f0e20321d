// The advert NPC's watches and rewards, the offer banners' flags and available list, and the
// collectables' totals: through the game's facade on the double executor, both cores agreeing,
// and their saved bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "double_game.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/ads_npc_module_cmd.h"
#include "logic/commands/members/banners_module_cmd.h"
#include "logic/commands/members/collectable_items_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/temporary_stats_resolver_cmd.h"
#include "logic/commerce/money_module.h"
#include "logic/game_library.h"
#include "logic/items/drop_test_defs.h"
#include "logic/items/mail_storage_module.h"
#include "logic/progression/ads_npc_module.h"
#include "logic/progression/banners_module.h"
#include "logic/progression/collectable_items_module.h"
#include "logic/progression/progression_definition_types.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/player_health_module.h"
#include "tests/core/formats/format_test_util.h"
#include "tests/logic/items/items_test_defs.h"
#include "tests/support/logic/banner_record.h"
#include "tests/support/logic/survival_records.h"

namespace cairn {
namespace {

using formats_test::FromHexAs;
using formats_test::HexOf;
using items_test::Collection;
using items_test::Quoted;

// Builds small definitions documents, starts a game on them and plays adverts, banners and
// collectables through it. Defs turns the document text into checked definitions, Game holds the
// pair of cores and moves their clock, and Heard writes the events of one core into a list of
// strings that the tests compare in order. Commands sent through F() reach both cores, while calls
// on the modules that Ads() and Banners() return touch one. Agree can therefore only be asked
// before a test changes a module directly. The state tests need no game and compare saved bytes.
constexpr int64_t kPeriod = 600'000;  // the test settings' refresh period, ms

// The period is given in seconds while the clock runs in milliseconds: the 600 that Defs passes by
// default is the 600'000 of kPeriod.
std::string AdsSettings(int max, int periodSec, const std::string& drop) {
  return Collection("AdsNpcModuleSettings", {"{\"defaultAdsWatchesCount\":" + std::to_string(max) +
                                                 ",\"adsRefreshTimerSec\":" + std::to_string(periodSec) +
                                                 ",\"dropId\":" + Quoted(drop) + "}"});
}

// Levels 1 to 5 at 10 experience each; the advert drop gives 50 coins and a sword; banners: "always",
// "veteran" from level 5, "hidden" from level 1.
std::string TestDocument(const std::string& adsSettings) {
  std::string levels;
  std::string experience;
  for (int lvl = 1; lvl <= 5; ++lvl) {
    levels += (lvl == 1 ? "" : ",") + testsupport::PlayerLevelRecord(lvl, 100, 100);
    // xpAbs is the total at which a level begins, so levels 1 to 5 begin at 0, 10, 20, 30 and 40.
    // The explicit std::string is needed because two character literals cannot be joined with +.
    experience += std::string(lvl == 1 ? "" : ",") + "{\"lvl\":" + std::to_string(lvl) +
                  ",\"xpAbs\":" + std::to_string(10 * (lvl - 1)) + "}";
  }
  std::string doc = items_test::Document(levels);
  // Takes off the bracket that closes the array, so that more collections can follow; the return
  // expression puts it back. This needs the bracket to be the very last character of the text.
  doc.pop_back();
  // Empty adsSettings leave out both the collection and the comma before it, which keeps the array
  // valid for a game without advert settings.
  return doc + "," +
         Collection("RootDiceDef", {items_test::RootRow("ads_drop", {"ads_coins", "ads_sword"}, "1", false)}) + "," +
         Collection("TierDiceDef", {items_test::TierRow("ads_coins", "ads_coins", "1"),
                                    items_test::TierRow("ads_sword", "ads_sword", "1")}) +
         "," +
         Collection("BlockDiceDef", {items_test::BlockRow("ads_coins", "coins", 50, "1"),
                                     items_test::BlockRow("ads_sword", "sword", 1, "1")}) +
         "," + Collection("ExperienceDef", {experience}) + "," +
         testsupport::BannerCollection({testsupport::BannerRecord("always"), testsupport::BannerRecord("veteran", 5),
                                        testsupport::BannerRecord("hidden", 1)}) +
         (adsSettings.empty() ? "" : "," + adsSettings) + "]";
}

DefinitionCatalogue MakeCatalogue() {
  DefinitionCatalogue catalogue = items_test::MakeCatalogue();
  RegisterProgressionDefinitionTypes(catalogue);
  return catalogue;
}

std::shared_ptr<Definitions> Defs(const std::string& adsSettings = AdsSettings(3, 600, "ads_drop")) {
  // The catalogue is built on the first call and shared by later ones, while the document is
  // parsed anew each time because the advert settings differ between tests.
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  auto defs = std::make_shared<Definitions>(Definitions::FromDocument(TestDocument(adsSettings), catalogue, 1));
  // A DefinitionsError raised while loading or checking leaves through this function, and the test
  // of refused settings catches it.
  CheckGameDefinitions(*defs);
  return defs;
}

// The handlers are bound to this object's address, so it must stay where it was constructed.
// Members are destroyed in reverse order, so lifetime ends while Names, which the handlers write
// to, still exists.
struct Heard {
  explicit Heard(EventManager& events) {
    events.SubscribeTo(BindEventHandler<&Heard::OnWatched>(this));
    events.SubscribeTo(BindEventHandler<&Heard::OnOpen>(this));
    events.SubscribeTo(BindEventHandler<&Heard::OnRefresh>(this));
    events.SubscribeTo(BindEventHandler<&Heard::OnUpdate>(this));
    events.SubscribeTo(BindEventHandler<&Heard::OnCollect>(this));
  }
  void OnWatched(const AdsNpcWatchedEvent& e) {
    std::string text = "watched";
    // Appends id and count for each item in drop order, for example "watched coins 50 sword 1".
    for (const DropResultItem& item : e.Drop) text += " " + item.ID + " " + std::to_string(item.Count);
    Names.push_back(text);
  }
  void OnOpen(const OnDidavuOpenEvent&) { Names.push_back("open"); }
  void OnRefresh(const BannersRefreshEvent&) { Names.push_back("refresh"); }
  void OnUpdate(const BannersUpdateEvent&) { Names.push_back("update"); }
  void OnCollect(const CollectableItemsUpdateEvent& e) {
    Names.push_back("collect " + e.AddedItem + " " + std::to_string(e.AddedCount));
  }
  const Lifetime& GetLifetime() const { return lifetime; }

  std::vector<std::string> Names;
  Lifetime lifetime;
};

// Member order matters: heard subscribes to the events of g, and start reads its timer, so g has
// to be constructed first. It is also destroyed last, after the listener.
struct Game {
  explicit Game(std::shared_ptr<Definitions> defs = Defs()) : g(std::move(defs)), heard(g.c.Events()) {}
  AdsNpcModule& Ads() const { return *g.c.Get<AdsNpcModule>(); }
  BannersModule& Banners() const { return *g.c.Get<BannersModule>(); }
  Commands& F() { return g.commands; }
  // Sets the clock to an offset from the start of the game and does not add to the current time,
  // so a test can also step backwards.
  void At(int64_t ms) { g.c.Timer->Now = start + ms; }
  void Agree() const {
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(g.failures.empty()) << g.failures.front();
    EXPECT_TRUE(g.CoresAgree());
  }

  items_test::DoubleItemsGame g;
  Heard heard;
  int64_t start = g.c.Timer->Now;
};

TEST(AdsNpc, WatchesComeBackOnePerFullPeriodFromTheLastWatchUpToTheMaximum) {
  Game game;
  EXPECT_EQ(game.Ads().GetAvailableWatches(), 3u) << "a new game holds the maximum";
  auto& adsNpc = MemberOf<AdsNpcModuleCmd>(game.F());
  // All three are spent at offset 0, which makes that the time from which the cases below count.
  for (int i = 0; i < 3; ++i) adsNpc.ProceedAdsWatched();
  EXPECT_FALSE(game.Ads().CanWatch());
  struct Case {
    int64_t at;
    uint32_t want;
  };
  // Reading must not store what it works out. The cases run to 100 periods, yet after the clock
  // returns to just under one period there is again no watch.
  for (const Case& c : {Case{kPeriod - 1, 0}, Case{kPeriod, 1}, Case{3 * kPeriod, 3}, Case{100 * kPeriod, 3}}) {
    game.At(c.at);
    EXPECT_EQ(game.Ads().GetAvailableWatches(), c.want) << c.at;
  }
  game.At(kPeriod - 1);
  // A refused watch must not move the time of the last one either. If it did, only one period
  // would have passed by 2 * kPeriod, and the count checked after the next watch would be 1
  // instead of 2.
  adsNpc.ProceedAdsWatched();  // none available: nothing changes
  game.At(2 * kPeriod);
  // Two periods since offset 0 give 2 watches; this one leaves 1 stored, with the time set to 2 *
  // kPeriod.
  adsNpc.ProceedAdsWatched();
  // One stored and 1.5 periods on: 2 before the watch, 1 after it, the half period lost.
  game.At(2 * kPeriod + kPeriod * 3 / 2);
  EXPECT_EQ(game.Ads().GetAvailableWatches(), 2u);
  adsNpc.ProceedAdsWatched();
  EXPECT_EQ(game.Ads().GetAvailableWatches(), 1u);
  // The last watch was at 3.5 periods from the start, so the next one is due at 4.5. Had the half
  // period been kept, it would have come at 4 and this check would read 2.
  game.At(2 * kPeriod + kPeriod * 5 / 2 - 1);
  EXPECT_EQ(game.Ads().GetAvailableWatches(), 1u) << "the next watch comes a full period after the last";
  game.At(2 * kPeriod + kPeriod * 5 / 2);
  EXPECT_EQ(game.Ads().GetAvailableWatches(), 2u);
  game.Agree();
}

TEST(AdsNpc, AWatchPaysTheCoinsMailsTheRestFillsTheHealthAndAnnouncesTheDrop) {
  Game game;
  // Without this loss the health would be full already, and the later check could not show that
  // the watch fills it.
  MemberOf<TemporaryStatsResolverCmd>(game.F()).ChangeTemporaryStat(Stats::Health, -60.0f);
  const int64_t money = game.g.c.Get<MoneyModule>()->GetMoneyAmount();
  auto& adsNpc = MemberOf<AdsNpcModuleCmd>(game.F());
  adsNpc.ProcessDidavuOpen();
  adsNpc.ProceedAdsWatched();
  EXPECT_EQ(game.g.c.Get<MoneyModule>()->GetMoneyAmount(), money + 50);
  EXPECT_EQ(game.g.c.Get<MailStorageModule>()->Count(GameItemHashName("sword")), 1);
  // Coins go straight to the money balance, so none may wait in the mail as well.
  EXPECT_EQ(game.g.c.Get<MailStorageModule>()->Count(GameItemHashName("coins")), 0);
  EXPECT_FLOAT_EQ(game.g.c.Get<PlayerHealthModule>()->GetHealth(), 100.0f);
  EXPECT_EQ(game.heard.Names, (std::vector<std::string>{"open", "watched coins 50 sword 1"}));
  // With no watch left the NPC still opens, and a watch changes nothing.
  adsNpc.ProceedAdsWatched();
  // Uses up the last of the three watches, which have paid 50 coins each; the final balance is
  // therefore 150 above the start, with nothing for the fourth attempt.
  adsNpc.ProceedAdsWatched();
  game.heard.Names.clear();
  adsNpc.ProcessDidavuOpen();
  adsNpc.ProceedAdsWatched();
  EXPECT_EQ(game.heard.Names, (std::vector<std::string>{"open"}));
  EXPECT_EQ(game.g.c.Get<MoneyModule>()->GetMoneyAmount(), money + 150);
  game.Agree();
}

// A period of 0 refills at once and a clock behind the last watch counts no time, so neither
// turns into an undefined conversion of a NaN or negative count.
TEST(AdsNpc, AZeroPeriodRefillsAtOnceAndAClockSetBackCountsNoTime) {
  Game zero(Defs(AdsSettings(2, 0, "ads_drop")));
  MemberOf<AdsNpcModuleCmd>(zero.F()).ProceedAdsWatched();
  // One of the two was just spent, and the count is back at the maximum although the clock has not
  // moved.
  EXPECT_EQ(zero.Ads().GetAvailableWatches(), 2u);
  zero.Agree();

  Game back;
  back.At(10 * kPeriod);
  MemberOf<AdsNpcModuleCmd>(back.F()).ProceedAdsWatched();
  back.At(0);
  // The watch at 10 periods left 2 of 3 stored. With the clock before that moment the stored count
  // stands: nothing is added and nothing taken off.
  EXPECT_EQ(back.Ads().GetAvailableWatches(), 2u);
}

TEST(AdsNpc, SettingsWhoseDropNamesNoTableAreRefusedAndAGameWithoutSettingsHasNoWatch) {
  try {
    Defs(AdsSettings(3, 600, "missing_drop"));
    // Reached only if loading did not throw, so that accepted settings fail the test.
    ADD_FAILURE() << "loaded";
  } catch (const DefinitionsError& e) {
    EXPECT_STREQ(e.what(), "definitions document: AdsNpcModuleSettings, member 'dropId': \"missing_drop\" names no drop");
  }
  Game none(Defs(""));
  EXPECT_FALSE(none.Ads().CanWatch());
  MemberOf<AdsNpcModuleCmd>(none.F()).ProceedAdsWatched();
  none.Agree();
}

TEST(AdsNpc, TheStateIsTwoPositionsAndTheChangeFlagIsNotSaved) {
  AdsNpcModuleState state;
  state.AvailableWatches = 3;
  state.LastRefreshTime = 600'000;
  state.IsChanged = true;
  // In MessagePack, 92 opens an array of two, 03 is the count, and ce introduces the four bytes of
  // 600'000. A saved flag would make it an array of three.
  EXPECT_EQ(HexOf(state), "92 03 ce 00 09 27 c0");
  const AdsNpcModuleState read = FromHexAs<AdsNpcModuleState>("92 03 ce 00 09 27 c0");
  EXPECT_EQ(read.AvailableWatches, 3u);
  EXPECT_EQ(read.LastRefreshTime.Value, 600'000);
  EXPECT_FALSE(read.IsChanged);
}

TEST(Banners, TheListFollowsTheFlagsAndTheLevelFromTheFirstRefreshOn) {
  Game game;
  EXPECT_EQ(testsupport::BannerFlags(game.Banners(), *game.g.c.Core->Get<IDefinitions>()),
            (std::vector<std::string>{"always on", "veteran on", "hidden on"}));
  const auto ids = [&] {
    std::vector<std::string> out;
    for (const BannerDef* banner : MemberOf<BannersModuleCmd>(game.F())->GetAvailableBanners()) out.push_back(banner->Id);
    return out;
  };
  // A new game's definitions are a change of definitions, whose handling refreshed the list.
  EXPECT_EQ(ids(), (std::vector<std::string>{"always", "hidden"}));
  // Each level-up refreshes; level 5 brings the veteran banner in.
  MemberOf<ExperienceModuleCmd>(game.F()).AddExp(10, ExperienceModule::XPReason::Quest);
  // The total is 10, which is level 2 and still short of the veteran banner. The next 30 make it
  // 40, where level 5 begins.
  EXPECT_EQ(ids(), (std::vector<std::string>{"always", "hidden"}));
  MemberOf<ExperienceModuleCmd>(game.F()).AddExp(30, ExperienceModule::XPReason::Quest);
  EXPECT_EQ(ids(), (std::vector<std::string>{"always", "veteran", "hidden"}));
  EXPECT_EQ(game.heard.Names.back(), "refresh");
  // Has to come before the direct calls below, which change one core and leave the other behind.
  game.Agree();
  // As another module's command sets them (on this core only): both events, even when the flag
  // already had the value; an id without an entry changes nothing.
  game.heard.Names.clear();
  game.Banners().SetBannerAvailability("hidden", false);
  EXPECT_EQ(ids(), (std::vector<std::string>{"always", "veteran"}));
  game.Banners().SetBannerAvailability("always", true);
  EXPECT_EQ(game.heard.Names, (std::vector<std::string>{"update", "refresh", "update", "refresh"}));
  game.heard.Names.clear();
  game.Banners().SetBannerAvailability("no_such_banner", false);
  EXPECT_TRUE(game.heard.Names.empty());
  const BannerDef& always = *game.Banners().GetAvailableBanners().front();
  EXPECT_EQ(always.GetTitleTextKey(), "always_key");
  EXPECT_EQ(always.LocationIdsToShow, (List<std::string>{"home_location"}));
  EXPECT_FLOAT_EQ(always.ShowTime, 3.5f);
  EXPECT_FALSE(always.WindowShowParam.has_value());
}

TEST(Banners, ADefinitionsChangeAddsNewBannersKeepsFlagsAndDropsGoneOnes) {
  Game game;
  game.Banners().SetBannerAvailability("hidden", false);
  BannersModuleState& state = static_cast<BannersModuleState&>(game.Banners().ModuleState());
  // A gone banner's entry, before the change handling, is skipped by a refresh.
  state.BannersState.insert(state.BannersState.begin(), BannerFlag{WithIdItemHashName("retired"), true});
  state.BannersState.erase(state.BannersState.begin() + 1);  // "always", as if new in the definitions
  // "always" is missing from the result too: a banner without a flag entry is not listed until the
  // definitions change is handled.
  game.Banners().RefreshAvailableBanners();
  EXPECT_TRUE(game.Banners().GetAvailableBanners().empty()) << "veteran needs level 5, hidden is off";
  // Drops the retired entry, keeps hidden off and adds "always" at the end, switched on. It also
  // rebuilds the available list, since no refresh is called before that list is checked.
  game.Banners().HandleDefsChange();
  EXPECT_EQ(testsupport::BannerFlags(game.Banners(), *game.g.c.Core->Get<IDefinitions>()),
            (std::vector<std::string>{"veteran on", "hidden off", "always on"}));
  ASSERT_EQ(game.Banners().GetAvailableBanners().size(), 1u);
  EXPECT_EQ(game.Banners().GetAvailableBanners().front()->Id, "always");
}

TEST(Banners, TheStateIsTheListOfFlagPairs) {
  BannersModuleState state;
  state.BannersState.push_back({WithIdItemHashName(7), true});
  state.BannersState.push_back({WithIdItemHashName(300), false});
  // One outer element holds two pairs. 7 fits in a single byte, while 300 takes cd and two bytes,
  // 01 2c; c3 is true and c2 is false.
  const std::string bytes = "91 92 92 07 c3 92 cd 01 2c c2";
  EXPECT_EQ(HexOf(state), bytes);
  EXPECT_EQ(HexOf(FromHexAs<BannersModuleState>(bytes)), bytes);
}

TEST(CollectableItems, TotalsGrowInPlaceInTheOrderOfFirstPickUp) {
  Game game;
  CollectableItemDefinition shell;
  shell.Id = "shell";
  CollectableItemDefinition star;
  star.Id = "star";
  CollectableItemsModule& items = *game.g.c.Get<CollectableItemsModule>();
  items.IncreaseCounter(shell, 1);
  items.IncreaseCounter(star, 1);
  // The second shell raises its total to 2, but the event reports the 1 that was added.
  items.IncreaseCounter(shell, 1);
  EXPECT_EQ(MemberOf<CollectableItemsModuleCmd>(game.F())->GetCount("shell"), 2);
  EXPECT_EQ(items.GetCount("never"), 0);
  EXPECT_EQ(game.heard.Names, (std::vector<std::string>{"collect shell 1", "collect star 1", "collect shell 1"}));
  // (shell, 2) stays first, replaced in place.
  const std::string bytes = "91 92 92 a5 73 68 65 6c 6c 02 92 a4 73 74 61 72 01";
  EXPECT_EQ(HexOf(static_cast<CollectableItemsModuleState&>(items.ModuleState())), bytes);
  EXPECT_EQ(HexOf(FromHexAs<CollectableItemsModuleState>(bytes)), bytes);
}

}  // namespace
}  // namespace cairn
