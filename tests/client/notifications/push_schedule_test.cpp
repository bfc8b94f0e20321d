// The scheduling rules over a small stand-in of the game's reads: quiet hours, the offer rule,
// the add rule, the candidates in their order, and the stored texts with the sent-push record.

#include "client/notifications/push_schedule.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "engine/time/time_zone.h"
#include "tests/support/client/local_game.h"

namespace cairn::push {
namespace {

using namespace std::chrono;
using engine::LocalTime;

// Checks the push scheduler with fixed local times in 2025, so no result depends on the clock of
// the machine. The single rules come first: quiet hours, the offer time and adding to the list.
// Then BuildPushList runs over Reads, whose fields a test sets before the call, with a Pass that
// supplies the definitions, the sent-push record and a captured log. The last tests write lists
// and records to text with the offsets of a zone, read them back, and merge passed pushes into the
// record. Times are compared exactly, so an expected value is worked out by hand from its now.
LocalTime At(int month, int day, int hour, int minute = 0, int second = 0) {
  return LocalTime(local_days{year{2025} / month / day}.time_since_epoch() + hours(hour) + minutes(minute) +
                   seconds(second));
}

// A zone with daylight saving: the stored texts carry its offset of the day.
engine::TimeZone Berlin() { return engine::TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3"); }

// The defaults describe a game with nothing to announce: the timers are zero, the flags are off
// and energy is 100. A test therefore sets just the fields its candidate needs, and a new default
// that triggers a push would break the cases that expect an empty list.
struct Reads final : PushGameReads {
  std::int64_t refill = 0, energy = 100, locationRefresh = 0, spawn = 0, travel = 0;
  std::int32_t level = 1;
  bool rewardRenews = false;
  double rewardMs = 0;
  bool marathon = false;
  std::int64_t marathonMs = 0;
  std::vector<std::string> offers;
  std::map<std::string, std::int64_t> offerSeconds;

  std::int64_t TimeToRefreshAllEnergyMs() const override { return refill; }
  std::int64_t CurrentEnergy() const override { return energy; }
  std::int64_t RefreshTimeForLocationWithPushMs() const override { return locationRefresh; }
  std::int64_t PushOnSpawnCoolDownCompleteMs() const override { return spawn; }
  std::int64_t TravelTimeLeftMs() const override { return travel; }
  std::int32_t Level() const override { return level; }
  bool DailyRewardHasTimeToRenew() const override { return rewardRenews; }
  double DailyRewardTimeToRenewMs() const override { return rewardMs; }
  bool IsMarathonActive() const override { return marathon; }
  std::int64_t MarathonRemainingMs() const override { return marathonMs; }
  std::vector<std::string> ActiveOfferIds() const override { return offers; }
  // at() throws for an unknown id, so a test that puts an id in offers must also give it an entry
  // in offerSeconds.
  std::int64_t OfferShowTimeLeftSeconds(const std::string& id) const override { return offerSeconds.at(id); }
};

// Both numbers are written as quoted strings, and the id carries escaped quotes inside its own
// string. For push_x, 5 and 0 the row is {"id": "\"push_x\"", "priority": "5", "coolDown": "0"}.
std::string PriorityRecord(const std::string& id, int priority, long coolDown) {
  return R"({"id": "\")" + id + R"(\"", "priority": ")" + std::to_string(priority) + R"(", "coolDown": ")" +
         std::to_string(coolDown) + R"("})";
}

// Every id at priority 5 and no cool-down, but the energy (1), the journey (5, an hour) and the
// offer (9) pushes.
std::shared_ptr<Definitions> Defs() {
  // Built once, on the first call, and held by the static until the program ends, so the
  // definitions passed by Pass as *Defs() outlive every builder.
  static const std::shared_ptr<Definitions> defs = [] {
    std::string rows;
    for (const char* id : {"push_location_updated", "push_event_location", "push_reminder_d7", "push_reminder_d5",
                           "push_reminder_d3", "push_reminder_d2", "push_reminder_d1", "push_daily_reward_updated",
                           "push_daily_quest_updated"})
      rows += PriorityRecord(id, 5, 0) + ",";
    // The loop leaves a comma after its last row, so these three follow directly and the final one
    // ends without a comma, which keeps the list valid JSON.
    rows += PriorityRecord("push_map_energy_refilled", 1, 0) + "," + PriorityRecord("push_map_journey_end", 5, 3600) +
            "," + PriorityRecord("push_offer_time_out", 9, 0);
    return testsupport::GameDefinitionsFromText(R"([{"TypeName": "CommonModules.PushPriority", "Data": [)" + rows + "]}]");
  }();
  return defs;
}

// The order of the fields matters: members are constructed as declared, so sent and log exist
// before the builder that is given them. The logging lambda captures this Pass, so a copy would go
// on writing to the log of the original; use it where it was created.
struct Pass {
  explicit Pass(SentPushes sentPushes = {}) : sent(std::move(sentPushes)), builder(*Defs(), sent, [&](const std::string& l) { log.push_back(l); }) {}
  SentPushes sent;
  std::vector<std::string> log;
  PushListBuilder builder;
};

TEST(PushQuietHoursTest, NightTimesMoveToTheMorningKeepingMinutes) {
  struct Case { LocalTime in, out; };
  // The hour becomes 9 while the minutes stay. From 23:00 the push moves to the next day, so 23:40
  // on the 15th gives 09:40 on the 16th; before 09:00 it stays on the same day, so 03:15 gives
  // 09:15. Both edges are covered: 22:59:59 and 09:00 are left alone.
  const Case cases[] = {
      {At(6, 15, 23, 40), At(6, 16, 9, 40)}, {At(6, 15, 3, 15), At(6, 15, 9, 15)}, {At(6, 15, 8, 10), At(6, 15, 9, 10)},
      {At(6, 15, 22, 59, 59), At(6, 15, 22, 59, 59)}, {At(6, 15, 9, 0), At(6, 15, 9, 0)}, {At(6, 15, 0, 0), At(6, 15, 9, 0)},
      {At(6, 15, 23, 30), At(6, 16, 9, 30)},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFixedPushTime(c.in), c.out) << c.in.time_since_epoch().count();
}

TEST(PushOfferRuleTest, TwoHoursBeforeTheEndOrTenMinutesFromNowKeptToTheEvening) {
  struct Case { LocalTime now; std::int64_t secondsLeft; std::optional<LocalTime> fire; };
  // With 5 hours left at 12:00 the offer ends at 17:00 and the push is due at 15:00. With 1 hour
  // left, two hours before the end would be 11:00, already past, so ten minutes from now is used.
  // A due time in the quiet hours moves back to 21:00 instead of on to the morning, since by 09:00
  // the offer could be nearly over or gone.
  const Case cases[] = {
      {At(6, 15, 12), 9 * 60, std::nullopt},                             // less than 10 minutes left
      {At(6, 15, 12), 10 * 60, At(6, 15, 12, 10)},                       // exactly 10: at its end
      {At(6, 15, 12), 3600, At(6, 15, 12, 10)},                          // 1 hour: 10 minutes from now
      {At(6, 15, 12), 5 * 3600, At(6, 15, 15)},                          // 5 hours: 2 hours before the end
      {At(6, 14, 15), 19 * 3600, At(6, 14, 21)},                         // due 08:00: the evening before
      {At(6, 15, 12), 13 * 3600 + 15 * 60, At(6, 15, 21)},               // due 23:15: 21:00 the same day
      {At(6, 15, 9, 30), 3 * 3600, At(6, 15, 10, 30)},                   // due 10:30: kept
      // Due 08:00 while it is 07:00: the evening before is past, so it fires at once.
      {At(6, 15, 7), 3 * 3600, At(6, 15, 7, 0, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondsLeft);
    EXPECT_EQ(GetOfferPushTime(c.now, c.secondsLeft), c.fire);
  }
}

// Each block uses its own Pass, because the list and the log build up over the adds.
TEST(PushAddRuleTest, CoolDownsAndCollisionsWithinTwoSeconds) {
  const LocalTime t = At(6, 15, 12);
  {  // the lower Priority stays, whichever came first
    // The energy push has priority 1 and displaces the location push 1.5 s before it. The event
    // push, at priority 5, then lands 1 s from the energy push and is refused, which shows the
    // rule working in both directions.
    Pass pass;
    pass.builder.Add("push_location_updated", t);
    pass.builder.Add("push_map_energy_refilled", t + milliseconds(1500));
    pass.builder.Add("push_event_location", t + milliseconds(500));
    ASSERT_EQ(pass.builder.List().size(), 1u);
    EXPECT_EQ(pass.builder.List()[0].Id, "push_map_energy_refilled");
  }
  {  // of equals the later replaces the earlier, at the end of the list; 2 s apart both stay
    // d3 falls 1.5 s after d1 at the same priority, so d1 goes and d3 is appended behind d2,
    // although d3 is due earlier. d5 is exactly 2 s after d2, which no longer counts as a
    // collision.
    Pass pass;
    pass.builder.Add("push_reminder_d1", t);
    pass.builder.Add("push_reminder_d2", t + seconds(10));
    pass.builder.Add("push_reminder_d3", t + milliseconds(1500));
    pass.builder.Add("push_reminder_d5", t + seconds(12));
    std::vector<std::string> ids;
    for (const PushData& p : pass.builder.List()) ids.push_back(p.Id);
    EXPECT_EQ(ids, (std::vector<std::string>{"push_reminder_d2", "push_reminder_d3", "push_reminder_d5"}));
  }
  {  // a kind that fell due less than its CoolDown before the time is dropped, and said so
    // The recorded push lies 30 minutes before t and the cool-down is 60 minutes. At t + 29
    // minutes the gap is 59 and the push is refused; at t + 30 it is exactly 60 and the push is
    // accepted.
    Pass pass(SentPushes{{"push_map_journey_end", {"push_map_journey_end", t - minutes(30)}}});
    pass.builder.Add("push_map_journey_end", t + minutes(29));
    EXPECT_TRUE(pass.builder.List().empty());
    pass.builder.Add("push_map_journey_end", t + minutes(30));
    EXPECT_EQ(pass.builder.List().size(), 1u);
    ASSERT_EQ(pass.log.size(), 3u);
    // rfind with position 0 can match at the start alone, so this is a prefix test; the text after
    // the prefix is left out of the comparison.
    EXPECT_EQ(pass.log[1].rfind("<color=#3c6dc3>can not add push cause push cd will complete at ", 0), 0u) << pass.log[1];
  }
  {  // an id without its record is a fault of the definitions
    Pass pass;
    EXPECT_THROW(pass.builder.Add("push_unknown", t), DefinitionNotFoundError);
  }
}

std::vector<std::string> Ids(const std::vector<PushData>& list) {
  std::vector<std::string> ids;
  for (const PushData& p : list) ids.push_back(p.Id);
  return ids;
}

TEST(PushCandidatesTest, ConditionsOfEachKind) {
  const LocalTime now = At(6, 15, 12);
  const LocalTime firstStart = At(6, 1, 10);  // two weeks ago: no reminder
  // The setter is a plain function pointer, so the lambdas in the table cannot capture anything
  // and must work through the Reads they are handed.
  struct Case { const char* what; void (*set)(Reads&); std::vector<std::string> ids; };
  // The pairs sit on both sides of a limit: energy up to 75, levels 25 to 50, and a spawn
  // cool-down above 60000 ms. A refill time of 0 gives no energy push even at energy 0. Of the
  // three offers, b has 60 seconds left, under the ten-minute minimum, so just a and c give
  // pushes, due at 15:00 and 19:00 under the same id.
  const Case cases[] = {
      {"energy 75", [](Reads& r) { r.refill = 60'000; r.energy = 75; }, {"push_map_energy_refilled"}},
      {"energy 76", [](Reads& r) { r.refill = 60'000; r.energy = 76; }, {}},
      {"energy full", [](Reads& r) { r.refill = 0; r.energy = 0; }, {}},
      {"level 24", [](Reads& r) { r.locationRefresh = 5000; r.level = 24; }, {}},
      {"level 25", [](Reads& r) { r.locationRefresh = 5000; r.level = 25; }, {"push_location_updated"}},
      {"level 50", [](Reads& r) { r.locationRefresh = 5000; r.level = 50; }, {"push_location_updated"}},
      {"level 51", [](Reads& r) { r.locationRefresh = 5000; r.level = 51; }, {}},
      {"spawn 60000", [](Reads& r) { r.spawn = 60'000; }, {}},
      {"spawn 60001", [](Reads& r) { r.spawn = 60'001; }, {"push_event_location"}},
      {"travel", [](Reads& r) { r.travel = 1; }, {"push_map_journey_end"}},
      {"reward", [](Reads& r) { r.rewardRenews = true; r.rewardMs = 7'200'000; }, {"push_daily_reward_updated"}},
      {"marathon", [](Reads& r) { r.marathon = true; r.marathonMs = 3'600'000; }, {"push_daily_quest_updated"}},
      {"offers", [](Reads& r) { r.offers = {"a", "b", "c"}; r.offerSeconds = {{"a", 5 * 3600}, {"b", 60}, {"c", 9 * 3600}}; },
       {"push_offer_time_out", "push_offer_time_out"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reads and Pass are created anew for each case, so neither a field nor an accepted push
    // carries over to the next one.
    Reads reads;
    c.set(reads);
    Pass pass;
    EXPECT_EQ(Ids(BuildPushList(reads, now, firstStart, pass.builder)), c.ids);
  }
}

TEST(PushCandidatesTest, TableOrderFixedTimesAndReminders) {
  const LocalTime now = At(6, 15, 20);
  Reads reads;
  reads.refill = 3 * 3600'000 + 30 * 60'000;  // 23:30: 09:30 the next day
  reads.energy = 10;
  reads.travel = 10 * 60'000;
  reads.rewardRenews = true;
  // The reward time is a double in the interface, unlike the other durations, hence the .0 in the
  // factor.
  reads.rewardMs = 14 * 3600'000.0;  // 10:00 tomorrow, kept
  reads.offers = {"o"};
  reads.offerSeconds = {{"o", 4 * 3600}};  // ends at 00:00: 22:00 tonight
  // Three days after a first start of 06:40, fixed to 09:40: only d5 and d7 are left, at 09:40.
  const LocalTime firstStart = At(6, 12, 9, 40);
  Pass pass;
  const std::vector<PushData> list = BuildPushList(reads, now, firstStart, pass.builder);
  // The list keeps the order in which the candidates are tried, not the order of their times: d7
  // stands before d5, and the offer due tonight comes last. The third value is the priority taken
  // from Defs.
  const std::vector<PushData> expected = {
      {"push_map_energy_refilled", At(6, 16, 9, 30), 1}, {"push_map_journey_end", At(6, 15, 20, 10), 5},
      {"push_reminder_d7", At(6, 19, 9, 40), 5},         {"push_reminder_d5", At(6, 17, 9, 40), 5},
      {"push_daily_reward_updated", At(6, 16, 10), 5},   {"push_offer_time_out", At(6, 15, 22), 9},
  };
  EXPECT_EQ(list, expected);
}

TEST(PushStoredTextsTest, ListAndRecordReadBackAndBadTextsAreRefused) {
  const engine::TimeZone zone = Berlin();
  // One date in summer and one in winter make the text carry both offsets of the zone. The
  // negative priority checks that the sign survives the round trip.
  const std::vector<PushData> list = {{"push_a", At(6, 15, 12, 0, 1), 3}, {"push_b", At(1, 10, 8, 30), -2}};
  const std::string text = WritePushList(list, zone);
  EXPECT_NE(text.find("+02:00"), std::string::npos) << text;  // summer
  EXPECT_NE(text.find("+01:00"), std::string::npos) << text;  // winter
  EXPECT_EQ(ReadPushList(text, zone), list);
  // In this zone the clocks go forward on 30 March 2025 at 02:00, so 04:00 that day already has
  // the summer offset; a reader or writer using the offset of midnight would be an hour out.
  const SentPushes sent = {{"push_a", {"push_a", At(3, 30, 4, 0)}}};
  EXPECT_EQ(ReadSentPushes(WriteSentPushes(sent, zone), zone), sent);

  // These cover text that is not JSON, a document or element of the wrong kind, a missing or
  // unreadable date, and a priority beyond the integer range. In the 1e99 case the date is well
  // formed, so the priority is what causes the refusal.
  for (const char* bad : {"", "{}", "[1]", R"([{"Id":"a","Priority":1}])", R"([{"Id":"a","Date":"yesterday","Priority":1}])",
                          R"([{"Id":"a","Date":"2025-06-15T12:00:00.0000000","Priority":1e99}])", "[[[[[[[[1]]]]]]]]"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ReadPushList(bad, zone), std::runtime_error);
  }
  // The record is an object keyed by id, so a list is refused, as are an entry that is a number
  // and one that has a date but no id.
  for (const char* bad : {"[]", R"({"a":1})", R"({"a":{"Date":"2025-06-15T12:00:00.0000000"}})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ReadSentPushes(bad, zone), std::runtime_error);
  }
}

TEST(PushSentRecordTest, PassedScheduledPushesJoinAndFutureDatesGo) {
  const engine::TimeZone zone = Berlin();
  const LocalTime now = At(6, 15, 12);
  std::vector<std::string> log;
  const PushLog sink = [&](const std::string& line) { log.push_back(line); };
  const std::string record = WriteSentPushes({{"old", {"old", At(6, 1, 10)}}, {"ahead", {"ahead", At(6, 20, 10)}}}, zone);
  const std::string scheduled = WritePushList({{"passed", At(6, 15, 11), 1}, {"coming", At(6, 15, 13), 1}}, zone);

  // At 12:00 the push scheduled for 11:00 counts as sent and joins the record, while the one for
  // 13:00 stays out. The recorded date of 20 June lies ahead of now, so that entry is removed;
  // kept, it could hold back its kind until the clock caught up.
  const SentPushes updated = UpdateSentPushes({}, record, scheduled, now, zone, sink);
  EXPECT_EQ(updated, (SentPushes{{"old", {"old", At(6, 1, 10)}}, {"passed", {"passed", At(6, 15, 11)}}}));
  EXPECT_EQ(log.back(), "<color=#3c6dc3>remove push ahead sent data cause clock shift </color>");

  // An unreadable record keeps the one held; an unreadable list adds nothing.
  log.clear();
  // The two texts fail separately and neither failure reaches the caller as an exception. The held
  // record comes back unchanged, with one log line for each text.
  const SentPushes kept = UpdateSentPushes(updated, std::string("{broken"), std::string("[oops"), now, zone, sink);
  EXPECT_EQ(kept, updated);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("Failed to get push list from prefs ", 0), 0u);
  // Absent texts, unlike broken ones, are an ordinary state: with nothing held, the result is an
  // empty record.
  EXPECT_EQ(UpdateSentPushes({}, std::nullopt, std::nullopt, now, zone, sink), SentPushes{});
}

}  // namespace
}  // namespace cairn::push
