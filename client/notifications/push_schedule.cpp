/*
 * Decides which local notifications to schedule and at what local time. BuildPushList turns the
 * durations read through PushGameReads into fire times, moves most of them out of the night and
 * offers each to PushListBuilder::Add, which drops those still cooling down and settles clashes.
 * The cool-downs rest on the sent-push record, which UpdateSentPushes brings up to date from the
 * stored texts, so it has to run before the builder consults that record. The Write and Read
 * functions carry the list and the record to and from JSON text between runs.
 */
#include "client/notifications/push_schedule.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "core/defs/definitions.h"
#include "engine/time/wall_time_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_quests_module_cmd.h"
#include "logic/commands/members/daily_rewards_module_cmd.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/progression/quest_defs.h"
#include "platform/json/bounded_json.h"
#include "platform/text/quoted.h"

namespace cairn::push {
namespace {

using namespace std::chrono;
using engine::WallTicks;

// A stored list holds a dozen entries; these bounds leave room for far more.
constexpr std::size_t kMaxStoredBytes = 256 * 1024;
// Both stored forms nest two levels deep, a list or an object holding flat objects, so this leaves
// slack.
constexpr int kMaxStoredDepth = 4;

// The hour of the day, 0 to 23. Flooring, unlike truncation, keeps that range for times before the
// epoch too.
int HourOf(LocalTime time) {
  const auto day = floor<days>(time);
  return static_cast<int>(floor<hours>(time - day).count());
}

// 21:00 on the day of time, moved by shift whole days; the time of day passed in plays no part.
LocalTime At21Of(LocalTime time, days shift) { return floor<days>(time) + shift + hours(21); }

// Takes the daily reward's fractional milliseconds; whatever is finer than a tick is cut off.
// Whole counts go to the integer overload and never pass through floating point.
WallTicks Millis(double ms) { return duration_cast<WallTicks>(duration<double, std::milli>(ms)); }
WallTicks Millis(std::int64_t ms) { return duration_cast<WallTicks>(milliseconds(ms)); }

// Going through UTC and back attaches the offset the zone has at that instant, which a bare local
// time lacks and the written text needs.
std::string WriteDate(LocalTime date, const engine::TimeZone& zone) {
  return engine::FormatRoundTrip(zone.ToLocal(zone.ToUtc(date)));
}

// The text fixes an instant, and the result is that instant on the reading zone's clock: 21:00
// written at +03:00 reads as 19:00 in a zone at +01:00. After a change of zone, stored dates
// therefore still mean the same moment.
LocalTime ReadDate(const nlohmann::json& member, const engine::TimeZone& zone, std::string_view what) {
  if (!member.is_string()) throw std::runtime_error(std::string(what) + ": the date is not a text");
  const auto read = engine::ParseRoundTrip(member.get<std::string>());
  if (!read) throw std::runtime_error(std::string(what) + ": the date " + Quoted(member.get<std::string>()) + " does not read");
  return zone.ToLocal(read->Instant(zone)).Local;
}

// The reference points into object, so it is good only while that document lives.
const nlohmann::json& Member(const nlohmann::json& object, std::string_view name, std::string_view what) {
  const nlohmann::json* member = MemberIgnoringCase(object, name);
  if (member == nullptr) throw std::runtime_error(std::string(what) + " has no " + std::string(name));
  return *member;
}

std::string ReadId(const nlohmann::json& object, std::string_view what) {
  const nlohmann::json& id = Member(object, "Id", what);
  if (!id.is_string()) throw std::runtime_error(std::string(what) + ": the id is not a text");
  return id.get<std::string>();
}

// Turns the parser's own error into the std::runtime_error the readers promise, with what in front
// to tell which text was bad.
nlohmann::json Parse(std::string_view text, std::string_view what) {
  try {
    return ParseBoundedJson(text, kMaxStoredBytes, kMaxStoredDepth);
  } catch (const BoundedJsonError& e) {
    throw std::runtime_error(std::string(what) + ": " + e.what());
  }
}

}  // namespace

// Both shifts land between 09:00 and 09:59, since whole hours are added: 23:00 plus 10 is 09:00,
// and 03:15 gains 9 - 3 = 6 hours. 22:59 and 09:00 stay as they are.
LocalTime GetFixedPushTime(LocalTime time) {
  const int hour = HourOf(time);
  if (hour >= 23) return time + hours(10);
  if (hour < 9) return time + hours(9 - hour);
  return time;
}

std::optional<LocalTime> GetOfferPushTime(LocalTime now, std::int64_t secondsLeft) {
  const LocalTime end = now + duration_cast<WallTicks>(seconds(secondsLeft));
  const WallTicks remaining = end - now;
  // Negative time left, an offer already over, ends here as well.
  if (remaining < minutes(10)) return std::nullopt;
  // With 90 minutes left the lead is 80, so the reminder falls 10 minutes from now. With 5 hours
  // left at 12:00 the lead is 2 hours, giving 15:00 for an end at 17:00.
  const WallTicks lead = remaining < hours(2) ? remaining - minutes(10) : duration_cast<WallTicks>(hours(2));
  LocalTime fire = end - lead;
  // Holds only when exactly 2 hours remain, where the fire time equals now; the few seconds put it
  // in the future.
  if (now >= fire) fire = now + seconds(5);
  const int hour = HourOf(fire);
  // Offers are moved back to an evening rather than on to the morning, because a later time could
  // fall after the offer has ended. 23:30 becomes 21:00 the same day, and 08:00 on Tuesday becomes
  // 21:00 on Monday. 09:xx moves too, although GetFixedPushTime leaves it alone.
  if (hour >= 23) {
    fire = At21Of(fire, days(0));
  } else if (hour <= 9) {
    fire = At21Of(fire, days(-1));
  }
  // The evening before can lie in the past (now 07:00, fire 08:00): it fires at once instead.
  if (fire <= now) fire = now + seconds(5);
  return fire;
}

// Each read here looks its module up through the commands and asks it afresh; no answer is kept
// between calls.
std::int64_t FacadePushReads::TimeToRefreshAllEnergyMs() const {
  return MemberOf<EnergyModuleCmd>(commands_)->GetTimeToRefreshAllEnergy().Value;
}
std::int64_t FacadePushReads::CurrentEnergy() const { return MemberOf<EnergyModuleCmd>(commands_)->GetCurrentEnergy(); }
std::int64_t FacadePushReads::RefreshTimeForLocationWithPushMs() const {
  return MemberOf<LocationsGeneratorModuleCmd>(commands_)->RefreshTimeForLocationWithPush().Value;
}
std::int64_t FacadePushReads::PushOnSpawnCoolDownCompleteMs() const {
  return MemberOf<LocationsGeneratorModuleCmd>(commands_)->PushOnSpawnCoolDownCompleteTimeStamp().Value;
}
std::int64_t FacadePushReads::TravelTimeLeftMs() const {
  return MemberOf<GlobalMapTravelModuleCmd>(commands_)->GetTimeLeftMs().Value;
}
std::int32_t FacadePushReads::Level() const { return MemberOf<ExperienceModuleCmd>(commands_)->GetLvl(); }
bool FacadePushReads::DailyRewardHasTimeToRenew() const {
  return MemberOf<DailyRewardsModuleCmd>(commands_)->HasTimeToRenew();
}
double FacadePushReads::DailyRewardTimeToRenewMs() const {
  return MemberOf<DailyRewardsModuleCmd>(commands_)->GetTimeToRenew();
}
bool FacadePushReads::IsMarathonActive() const { return MemberOf<DailyQuestsModuleCmd>(commands_)->IsMarathonActive(); }
std::int64_t FacadePushReads::MarathonRemainingMs() const {
  return MemberOf<DailyQuestsModuleCmd>(commands_)->GetMarathonRemainingTime();
}
std::vector<std::string> FacadePushReads::ActiveOfferIds() const {
  return MemberOf<SpecialOfferModuleCmd>(commands_)->GetActiveOffersIds();
}
std::int64_t FacadePushReads::OfferShowTimeLeftSeconds(const std::string& offerId) const {
  return MemberOf<SpecialOfferModuleCmd>(commands_)->GetShowTimeLeft(offerId);
}

// Definitions and the sent record are held by reference and must outlive the builder; a change to
// the record shows in later calls of Add. The log is called without a test, so it must not be an
// empty function.
PushListBuilder::PushListBuilder(const Definitions& definitions, const SentPushes& sent, PushLog log)
    : definitions_(definitions), sent_(sent), log_(std::move(log)) {}

void PushListBuilder::Add(const std::string& id, LocalTime time) {
  // The record is looked up before any filtering, so an id without one throws even if the
  // cool-down would have dropped it.
  const PushPriority* priority = definitions_.Get<PushPriority>(id);
  if (priority == nullptr) throw DefinitionNotFoundError("the record " + id + " is no PushPriority");
  if (const auto sent = sent_.find(id); sent != sent_.end()) {
    const std::string lastSent = engine::FormatGeneral(sent->second.Date);
    log_("<color=#3c6dc3>push " + id + " last sent date " + lastSent + "</color>");
    // Counted from when the kind last fell due, not from when it was scheduled. Due Monday at
    // 20:00 with a CoolDown of 86400 it is ready Tuesday at 20:00: a candidate at 19:59 is
    // dropped, one at 20:00 goes on.
    const LocalTime ready = sent->second.Date + duration_cast<WallTicks>(seconds(priority->CoolDown));
    if (time < ready) {
      log_("<color=#3c6dc3>can not add push cause push cd will complete at " + engine::FormatGeneral(ready) +
           " but push time is " + engine::FormatGeneral(time) + "</color>");
      return;
    }
  }
  for (auto it = list_.begin(); it != list_.end(); ++it) {
    const float apart = static_cast<float>(duration<double>(it->Date - time).count());
    // Entries exactly 2 seconds apart do not clash; the sign of the difference is irrelevant.
    if (std::fabs(apart) >= 2.0f) continue;
    // A smaller number wins. Against an entry of priority 1 a candidate of 2 is dropped, while a
    // candidate of 1 or 0 takes its place.
    if (it->Priority < priority->Priority) return;
    // Erasing invalidates the iterator, so the loop has to stop right after it.
    list_.erase(it);
    break;
  }
  // A replacement goes to the end, so the list is in order of acceptance and not sorted by date.
  list_.push_back({id, time, priority->Priority});
}

// The order of the calls matters, since on equal priorities the later candidate replaces the
// earlier. The builder should be fresh for each pass, because whatever it already holds is
// returned too. A read of zero or less means nothing is pending for the first, second and fourth
// candidates.
std::vector<PushData> BuildPushList(const PushGameReads& game, LocalTime now, LocalTime fixedFirstStart,
                                    PushListBuilder& builder) {
  const std::int64_t refill = game.TimeToRefreshAllEnergyMs();
  if (refill > 0 && game.CurrentEnergy() <= 75) builder.Add("push_map_energy_refilled", GetFixedPushTime(now + Millis(refill)));
  const std::int64_t refresh = game.RefreshTimeForLocationWithPushMs();
  if (refresh > 0) {
    const std::int32_t level = game.Level();
    if (level >= 25 && level <= 50) builder.Add("push_location_updated", GetFixedPushTime(now + Millis(refresh)));
  }
  const std::int64_t spawn = game.PushOnSpawnCoolDownCompleteMs();
  // A wait of one minute or less gets no notification; 60,000 ms exactly is still too short.
  if (spawn > 60'000) builder.Add("push_event_location", GetFixedPushTime(now + Millis(spawn)));
  const std::int64_t travel = game.TravelTimeLeftMs();
  if (travel > 0) builder.Add("push_map_journey_end", GetFixedPushTime(now + Millis(travel)));
  for (const int day : {7, 5, 3, 2, 1}) {
    // Only reminders still ahead are offered. 50 hours after the fixed first start the 24 and 48
    // hour marks have passed, so d7, d5 and d3 are added and d2 and d1 are not. The times count
    // from the start, so repeated passes give the same ones.
    const hours after(24 * day);
    if (now - fixedFirstStart < after) builder.Add("push_reminder_d" + std::to_string(day), fixedFirstStart + after);
  }
  if (game.DailyRewardHasTimeToRenew())
    builder.Add("push_daily_reward_updated", GetFixedPushTime(now + Millis(game.DailyRewardTimeToRenewMs())));
  if (game.IsMarathonActive())
    builder.Add("push_daily_quest_updated", GetFixedPushTime(now + Millis(game.MarathonRemainingMs())));
  for (const std::string& offer : game.ActiveOfferIds()) {
    // All offers share one id, and with it one cool-down and priority, so several can stay in the
    // list if they lie 2 seconds or more apart. The time is not passed through GetFixedPushTime,
    // which could move it past the offer's end.
    if (const auto fire = GetOfferPushTime(now, game.OfferShowTimeLeftSeconds(offer))) builder.Add("push_offer_time_out", *fire);
  }
  return builder.List();
}

std::string WritePushList(const std::vector<PushData>& list, const engine::TimeZone& zone) {
  nlohmann::json array = nlohmann::json::array();
  for (const PushData& push : list) {
    array.push_back({{"Id", push.Id}, {"Date", WriteDate(push.Date, zone)}, {"Priority", push.Priority}});
  }
  return array.dump();
}

// All or nothing: one bad entry throws and no partial list comes back. An empty array gives an
// empty list.
std::vector<PushData> ReadPushList(std::string_view text, const engine::TimeZone& zone) {
  const nlohmann::json document = Parse(text, "the push list");
  if (!document.is_array()) throw std::runtime_error("the push list is not an array");
  std::vector<PushData> list;
  for (const nlohmann::json& entry : document) {
    // Every entry read so far was appended, so the size is the index of the current one, and the
    // first is named "push 0".
    const std::string what = "push " + std::to_string(list.size());
    if (!entry.is_object()) throw std::runtime_error(what + " is not an object");
    PushData push{ReadId(entry, what), ReadDate(Member(entry, "Date", what), zone, what), 0};
    const nlohmann::json& priority = Member(entry, "Priority", what);
    // The range is tested in 64 bits before narrowing, so 2147483648 is refused instead of
    // wrapping to a negative priority.
    if (!priority.is_number_integer() || priority.get<std::int64_t>() < INT32_MIN || priority.get<std::int64_t>() > INT32_MAX)
      throw std::runtime_error(what + ": the priority is no 32-bit whole number");
    push.Priority = priority.get<std::int32_t>();
    list.push_back(std::move(push));
  }
  return list;
}

std::string WriteSentPushes(const SentPushes& sent, const engine::TimeZone& zone) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [id, state] : sent) object[id] = {{"Id", state.Id}, {"Date", WriteDate(state.Date, zone)}};
  return object.dump();
}

SentPushes ReadSentPushes(std::string_view text, const engine::TimeZone& zone) {
  const nlohmann::json document = Parse(text, "the sent pushes");
  if (!document.is_object()) throw std::runtime_error("the sent pushes are not an object");
  SentPushes sent;
  for (auto it = document.begin(); it != document.end(); ++it) {
    const std::string what = "sent push " + Quoted(it.key());
    if (!it->is_object()) throw std::runtime_error(what + " is not an object");
    // The member's key becomes the map key and the Id inside is kept as read; the two are not
    // compared.
    sent[it.key()] = PushState{ReadId(*it, what), ReadDate(Member(*it, "Date", what), zone, what)};
  }
  return sent;
}

SentPushes UpdateSentPushes(SentPushes current, const std::optional<std::string>& storedRecord,
                            const std::optional<std::string>& storedList, LocalTime now,
                            const engine::TimeZone& zone, const PushLog& log) {
  if (storedRecord) {
    try {
      // The assignment happens only after the whole text has been read, so a throw leaves the
      // passed-in record untouched.
      current = ReadSentPushes(*storedRecord, zone);
    } catch (const std::exception& e) {
      log("Failed to get push list from prefs " + std::string(e.what()));
    }
  }
  std::vector<PushData> list;
  if (storedList) {
    try {
      list = ReadPushList(*storedList, zone);
    } catch (const std::exception& e) {
      log("Failed to get push list from prefs " + std::string(e.what()));
    }
  }
  for (const PushData& push : list) {
    // Scheduled dates before now are taken as sent. One due exactly now or later is left for a
    // later call.
    if (push.Date >= now) continue;
    log("<color=#3c6dc3>process push " + Clipped(push.Id) + " sent at " + engine::FormatGeneral(push.Date) + "</color>");
    // Replaces the kind's earlier date. If the list holds an id twice, the entry further on
    // decides, whichever date is later.
    current[push.Id] = PushState{push.Id, push.Date};
  }
  for (auto it = current.begin(); it != current.end();) {
    // A date ahead of the clock would keep its kind cooling down for longer than its CoolDown:
    // with 20:00 recorded and the clock now at 18:00, two hours more. Entries folded in above are
    // all before now, so this affects only those from the record.
    if (it->second.Date > now) {
      log("<color=#3c6dc3>remove push " + Clipped(it->first) + " sent data cause clock shift </color>");
      it = current.erase(it);
    } else {
      ++it;
    }
  }
  return current;
}

}  // namespace cairn::push
