#pragma once
// The rules of the local notifications the game schedules: which notifications should fire and
// when, read from the game state, filtered by per-kind cool-downs and priorities, moved out of
// the night. Pure over their inputs (the facade's reads behind PushGameReads, the device's local
// time, the definitions and the sent-push record), so a table test drives them directly; the
// manager (push_notification_manager.h) runs them every pass.
//
// Times are the device's local clock. Durations read from the game are logic-time
// milliseconds, but an offer's show time is in seconds.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/time_zone.h"
#include "engine/time/wall_time.h"

namespace cairn {

class Commands;
class Definitions;

namespace push {

using engine::LocalTime;

// One notification to schedule.
struct PushData {
  std::string Id;
  LocalTime Date{};
  std::int32_t Priority = 0;
  bool operator==(const PushData&) const = default;
};

// When a notification of the kind last fell due.
struct PushState {
  std::string Id;
  LocalTime Date{};
  bool operator==(const PushState&) const = default;
};

using SentPushes = std::map<std::string, PushState>;
using PushLog = std::function<void(const std::string&)>;

// The quiet hours: 23:00 and later move 10 hours on, before 09:00 to 09:00 of that day, minutes
// and seconds kept (23:40 -> 09:40 next day, 03:15 -> 09:15).
LocalTime GetFixedPushTime(LocalTime time);

// When to remind of an offer that ends secondsLeft from now: 2 hours before its end (10 minutes
// from now when less than 2 hours remain), none when less than 10 minutes remain. A time not
// after now becomes now + 5 s; then 23:00 and later become 21:00 of that day and 09:xx or
// earlier 21:00 of the day before, which again becomes now + 5 s when it is not after now.
std::optional<LocalTime> GetOfferPushTime(LocalTime now, std::int64_t secondsLeft);

// What a scheduling pass reads of the game. FacadePushReads reads the running game's facade.
class PushGameReads {
 public:
  virtual ~PushGameReads() = default;
  virtual std::int64_t TimeToRefreshAllEnergyMs() const = 0;
  virtual std::int64_t CurrentEnergy() const = 0;
  virtual std::int64_t RefreshTimeForLocationWithPushMs() const = 0;
  virtual std::int64_t PushOnSpawnCoolDownCompleteMs() const = 0;
  virtual std::int64_t TravelTimeLeftMs() const = 0;
  virtual std::int32_t Level() const = 0;
  virtual bool DailyRewardHasTimeToRenew() const = 0;
  virtual double DailyRewardTimeToRenewMs() const = 0;
  virtual bool IsMarathonActive() const = 0;
  virtual std::int64_t MarathonRemainingMs() const = 0;
  virtual std::vector<std::string> ActiveOfferIds() const = 0;
  virtual std::int64_t OfferShowTimeLeftSeconds(const std::string& offerId) const = 0;
};

class FacadePushReads final : public PushGameReads {
 public:
  explicit FacadePushReads(Commands& commands) : commands_(commands) {}
  std::int64_t TimeToRefreshAllEnergyMs() const override;
  std::int64_t CurrentEnergy() const override;
  std::int64_t RefreshTimeForLocationWithPushMs() const override;
  std::int64_t PushOnSpawnCoolDownCompleteMs() const override;
  std::int64_t TravelTimeLeftMs() const override;
  std::int32_t Level() const override;
  bool DailyRewardHasTimeToRenew() const override;
  double DailyRewardTimeToRenewMs() const override;
  bool IsMarathonActive() const override;
  std::int64_t MarathonRemainingMs() const override;
  std::vector<std::string> ActiveOfferIds() const override;
  std::int64_t OfferShowTimeLeftSeconds(const std::string& offerId) const override;

 private:
  Commands& commands_;
};

// The list of one pass, built candidate by candidate. A candidate fired less than its kind's
// CoolDown seconds after the kind last fell due is dropped; of two within 2 seconds of each
// other the lower Priority stays, and of equals the later candidate replaces the earlier.
class PushListBuilder {
 public:
  // A candidate whose id has no PushPriority record throws DefinitionNotFoundError.
  PushListBuilder(const Definitions& definitions, const SentPushes& sent, PushLog log);
  void Add(const std::string& id, LocalTime time);
  const std::vector<PushData>& List() const { return list_; }

 private:
  const Definitions& definitions_;
  const SentPushes& sent_;
  PushLog log_;
  std::vector<PushData> list_;
};

// Every candidate in the table's order: energy, location refresh, event location, journey end,
// the reminders d7 to d1 (from the fixed first start, not fixed again), the daily reward, the
// daily quests, then each active offer.
std::vector<PushData> BuildPushList(const PushGameReads& game, LocalTime now, LocalTime fixedFirstStart,
                                    PushListBuilder& builder);

// The stored texts. Dates are round-trip texts with the zone's offset; a stored text reads in
// the zone it is read in. Readers throw std::runtime_error naming what is wrong.
std::string WritePushList(const std::vector<PushData>& list, const engine::TimeZone& zone);
std::vector<PushData> ReadPushList(std::string_view text, const engine::TimeZone& zone);
std::string WriteSentPushes(const SentPushes& sent, const engine::TimeZone& zone);
SentPushes ReadSentPushes(std::string_view text, const engine::TimeZone& zone);

// The sent-push record after a start or a pass: the stored record (kept as it was when it does
// not read), every stored scheduled notification due before now, and none dated after now (the
// clock was set back). storedRecord / storedList: the preferences' texts, none when missing.
SentPushes UpdateSentPushes(SentPushes current, const std::optional<std::string>& storedRecord,
                            const std::optional<std::string>& storedList, LocalTime now,
                            const engine::TimeZone& zone, const PushLog& log);

}  // namespace push
}  // namespace cairn
