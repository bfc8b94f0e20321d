/*
 * Turns the location records read from the definitions document into usable values and refuses
 * those it cannot use. Once a record's members are read, its CairnOnAfterDeserialize checks the
 * raw numbers or texts, derives flags and converts units, and throws std::invalid_argument on a
 * bad value. CheckLocationDefinitions needs the finished set of records, because a home location,
 * parent links and entry costs can only be judged across records; it throws DefinitionsError.
 */
#include "logic/locations/location_defs.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <simdjson.h>

#include "core/defs/definition_registration.h"
#include "core/defs/definitions.h"
#include "core/defs/definitions_reader.h"

namespace cairn {
namespace {

constexpr int64_t kMsPerSecond = 1000;

// Seconds of the document as milliseconds; refuses a value whose milliseconds would wrap.
int64_t SecondsToMs(int64_t seconds, std::string_view member) {
  // The limits are divided rather than the value multiplied, since overflow of a signed product is
  // undefined behaviour. The largest value let through is 9223372036854775 seconds.
  if (seconds > std::numeric_limits<int64_t>::max() / kMsPerSecond ||
      seconds < std::numeric_limits<int64_t>::min() / kMsPerSecond) {
    throw std::invalid_argument(std::string(member) + " " + std::to_string(seconds) +
                                " seconds do not fit in milliseconds");
  }
  return seconds * kMsPerSecond;
}

// With minusOneMeansNever set, -1 passes but -2 is still refused. The message carries the
// document's name of the member, not the field's.
void RequireNotNegative(int64_t value, std::string_view member, bool minusOneMeansNever) {
  if (value < 0 && !(minusOneMeansNever && value == -1))
    throw std::invalid_argument(std::string(member) + " " + std::to_string(value) + " is negative");
}

}  // namespace

void Location::CairnOnAfterDeserialize() {
  RequireNotNegative(RefreshTimer, "refreshTimerSec", true);
  // The flag is taken while RefreshTimer still holds the document's number. 30 becomes 30000, but
  // -1 must skip the conversion, or it would turn into -1000 and no longer read as not renewable.
  IsRenewable = RefreshTimer != -1;
  if (IsRenewable) RefreshTimer = SecondsToMs(RefreshTimer, "refreshTimerSec");
  RequireNotNegative(OfferCooldown, "offerCooldown", false);
  OfferCooldown = SecondsToMs(OfferCooldown, "offerCooldown");
  RequireNotNegative(ActivationDelay, "activationDelay", false);
  RequireNotNegative(SpawnCoolDown, "spawnCoolDown", false);
  RequireNotNegative(LifeTime, "lifeTime", true);
  HasLifeTime = LifeTime != -1;
  FirstActivationDelay = FirstActivationDelayRaw != 0;
}

void GlobalMapAreaLocation::CairnOnAfterDeserialize() {
  simdjson::dom::parser parser;
  simdjson::dom::element element;
  if (parser.parse(PositionRaw).get(element) || !element.is_object())
    throw std::invalid_argument("positionRaw is no JSON object of X, Y and Z");
  try {
    // value_unsafe does no error check of its own; is_object above has settled that. The element
    // refers to memory of parser, so parser has to live until Position is filled.
    defs_reader::ReadConstructorRecord(element.get_object().value_unsafe(), Position, nullptr);
  } catch (const defs_reader::ValueError& e) {
    throw std::invalid_argument("positionRaw: " + e.Path + " " + e.Message);
  }
}

void GlobalMapConstantsDef::CairnOnAfterDeserialize() {
  LocationDifficultThreshold.clear();
  for (const auto& [key, level] : ThresholdRaw) {
    float ratio = 0;
    const auto r = std::from_chars(key.data(), key.data() + key.size(), ratio);
    // from_chars stops at the first character it cannot use, so the end pointer is compared too:
    // '0.5x' yields 0.5 but is refused.
    if (r.ec != std::errc() || r.ptr != key.data() + key.size())
      throw std::invalid_argument("locationDifficultThreshold: '" + key + "' is no number");
    LocationDifficultThreshold.emplace_back(ratio, level);
  }
}

int32_t GlobalMapConstantsDef::GetLocationDifficult(int32_t equip, int32_t recommended) const {
  if (equip > recommended || recommended == 0) return 1;
  const float ratio = static_cast<float>(equip) / static_cast<float>(recommended);
  int32_t level = 1;
  // With 0.8 giving level 2 and then 0.5 giving level 3, 60 against 100 is a ratio of 0.6: 0.8
  // lies above it, 0.5 does not, so the level is 3.
  for (const auto& [key, value] : LocationDifficultThreshold) {
    level = value;
    if (key <= ratio) break;
  }
  return level;
}

// Every game starts on the home location; a document that defines none cannot start one.
void CheckLocationDefinitions(const IDefinitions& definitions) {
  // Stays empty when the lookup throws, so a document without location records ends in the home
  // location error below.
  std::span<const Location* const> locations;
  try {
    locations = definitions.GetAll<Location>();
  } catch (const DefinitionNotFoundError&) {
  }
  bool hasHome = false;
  for (const Location* location : locations) hasHome = hasHome || location->IsHomeLocation();
  if (!hasHome) {
    throw DefinitionsError("definitions document: Location: no record has locationType HomeLocation; the game "
                           "starts on the home location");
  }
  // Follow each record's parents; a walk longer than the records has come back round.
  std::unordered_map<std::string, const Location*> byId;
  for (const Location* location : locations) byId.emplace(location->Id, location);
  for (const Location* location : locations) {
    const Location* at = location;
    for (size_t steps = 0; at != nullptr && at->SubLocationOf && !at->SubLocationOf->empty(); ++steps) {
      // The id test finds a circle through the starting record, the step count one that the start
      // only leads into. With three records A to B, B to C and C to B, a walk from A never meets A
      // again and is stopped at step 3.
      if (steps >= locations.size() || *at->SubLocationOf == location->Id) {
        throw DefinitionsError("definitions document: Location '" + location->Id +
                               "': subLocationOf leads back to itself (" + at->Id + " -> " + *at->SubLocationOf +
                               "); a location cannot be its own parent");
      }
      const auto found = byId.find(*at->SubLocationOf);
      at = found == byId.end() ? nullptr : found->second;
    }
  }
  // An entry cost is counted in the inventory or among the quest items found: an id no record
  // has could never be looked up, and every trip to the location or check of it would fail.
  std::string unknown;
  for (const Location* location : locations) {
    for (const auto& [member, requirements] : {std::pair{"firstEnterRequirements", &location->FirstEnterRequirements},
                                               std::pair{"nextEnterRequirements", &location->NextEnterRequirements}}) {
      for (const auto& [itemId, count] : *requirements) {
        const IWithIdItemDefinition* record = nullptr;
        if (definitions.TryGetValue(std::string_view(itemId), record)) continue;
        unknown += (unknown.empty() ? "" : "; ") + ("Location '" + location->Id + "': " + member + " names '" + itemId + "'");
      }
    }
  }
  if (!unknown.empty()) {
    throw DefinitionsError("definitions document: " + unknown +
                           ", which no record has; an entry cost must be an item or a quest item");
  }
}

void RegisterLocationDefinitionTypes(DefinitionCatalogue& catalogue) {
  catalogue.Register<Location>();
  catalogue.Register<LocationKeyItem>();
  catalogue.Register<GlobalMapAreaLocation>();
  catalogue.Register<GlobalMapConstantsDef>();
  catalogue.Register<LocationActivationTrigger>();
  catalogue.Register<LocationDeactivationTrigger>();
  catalogue.Register<ResourceVariantSpawnTrigger>();
}

}  // namespace cairn
