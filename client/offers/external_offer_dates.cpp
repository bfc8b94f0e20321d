/*
 * Reads the date texts of offer conditions into UTC instants and remembers the install date. The
 * install date is looked for in the world's statics, then in the preferences, and last taken from
 * the clock, in which case it is stored for later runs.
 */
#include "client/offers/external_offer_dates.h"

#include <string>

#include "engine/app/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "engine/time/time_zone.h"
#include "engine/time/wall_clock.h"
#include "engine/time/wall_time_text.h"

namespace cairn::client {
namespace {

constexpr std::string_view kNoFraction = ".0000000";

// The round-trip reader wants the fraction and the time; a text of the date alone, or of a time
// to the second, is completed to the form it reads.
std::string CompletedRoundTrip(std::string_view text) {
  std::string full(text);
  if (full.size() == 10) return full + "T00:00:00" + std::string(kNoFraction);
  // The fraction goes in at index 19, before any zone: "2025-03-30T01:00:00Z" becomes
  // "2025-03-30T01:00:00.0000000Z".
  if (full.size() >= 19 && full[10] == 'T' && (full.size() == 19 || full[19] != '.')) full.insert(19, kNoFraction);
  return full;
}

struct InstallDateCache {
  std::optional<engine::WallTime> Date;
};

}  // namespace

std::optional<engine::WallTime> ParseOfferDate(std::string_view text) {
  if (const auto roundTrip = engine::ParseRoundTrip(CompletedRoundTrip(text))) {
    return roundTrip->Instant(engine::TimeZone::Utc());
  }
  // These readers get the original text: a ten-character "03/30/2025" was completed only in the
  // copy made for the round-trip reader.
  if (const auto sortable = engine::ParseUniversalSortable(text)) return sortable;
  // This form carries no zone, so its clock reading is kept unchanged as UTC.
  if (const auto general = engine::ParseGeneral(text)) return engine::WallTime(general->time_since_epoch());
  return std::nullopt;
}

engine::WallTime InstallDateProvider::GetInstallDate(engine::World& world) {
  InstallDateCache& cache = world.Statics().Get<InstallDateCache>();
  if (cache.Date) return *cache.Date;
  engine::PlayerPrefs& prefs = world.App().Prefs();
  const std::string stored = prefs.GetString(PLAYER_PREFS_KEY);
  if (!stored.empty()) {
    if (const auto read = engine::ParseRoundTrip(stored)) {
      cache.Date = read->Instant(engine::TimeZone::Utc());
      return *cache.Date;
    }
    world.Log().LogWarning("[ExternalOfferSystem] Install date '" + stored + "' does not read, taking now");
  }
  // Stored at once, so that later runs read this moment back instead of taking their own.
  cache.Date = world.App().WallClock().UtcNow();
  prefs.SetString(PLAYER_PREFS_KEY, engine::FormatRoundTrip(*cache.Date));
  return *cache.Date;
}

}  // namespace cairn::client
