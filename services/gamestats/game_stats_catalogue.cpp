/*
 * Checks a statistics catalogue, looks up its events and properties by name, and builds the
 * bundled catalogue. Validate passes the events and then the stats to file-local helpers, which
 * append readable messages to one shared list instead of stopping at the first problem. Sets
 * created in Validate and handed to each helper call are what reveal duplicates across entries.
 * Lookups return pointers into the config's own vectors, so the config must outlive them and its
 * vectors must not be changed while they are in use.
 */
#include "services/gamestats/game_stats_catalogue.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace cairn {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char is needed: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Returns a view into the same characters, so it is valid only as long as the caller's text. Text
// of nothing but spaces gives an empty view.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool Blank(std::string_view text) { return Trimmed(text).empty(); }

// Only the key is trimmed and lowered, so the words in the lists must themselves be lower case.
// For example " Count " becomes "count" and matches.
bool InList(const std::vector<std::string_view>& words, std::string_view key) {
  const std::string lower = Lower(Trimmed(key));
  return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return word == lower; });
}

// Position counts from zero and is used only for an event that has no name to show. Such an event
// gets that single error, since the later messages and the duplicate check rely on the name.
void ValidateEvent(const GameStatEventDefinition& event, std::size_t position, std::set<std::string>& seen,
                   std::vector<std::string>& errors) {
  if (event.Name.empty()) {
    errors.push_back("Event #" + std::to_string(position) + " has no name");
    return;
  }
  const std::string& name = event.Name;
  // The limit itself is allowed: a name of 100 bytes passes and one of 101 is reported. Size
  // counts bytes, so a non-ASCII letter in UTF-8 takes more than one.
  if (name.size() > GameStatsLimits::MaxEventNameLength)
    errors.push_back("Event '" + name + "' name is longer than " + std::to_string(GameStatsLimits::MaxEventNameLength));
  if (!seen.insert(name).second) errors.push_back("Duplicate event '" + name + "'");
  if (event.Properties.size() > GameStatsLimits::MaxPropertiesPerEvent)
    errors.push_back("Event '" + name + "' declares more than " + std::to_string(GameStatsLimits::MaxPropertiesPerEvent) +
                     " properties");
  // Fresh for each event, so two events may share a property key but one event may not repeat it.
  std::set<std::string> keys;
  for (std::size_t i = 0; i < event.Properties.size(); ++i) {
    const std::string& key = event.Properties[i].Key;
    if (key.empty()) {
      errors.push_back("Event '" + name + "': property #" + std::to_string(i) + " has no key");
      continue;
    }
    if (key.size() > GameStatsLimits::MaxPropertyKeyLength) {
      errors.push_back("Event '" + name + "': property key '" + key + "' is longer than " +
                       std::to_string(GameStatsLimits::MaxPropertyKeyLength));
    }
    if (!keys.insert(key).second) errors.push_back("Event '" + name + "': duplicate property key '" + key + "'");
    // Independent of the checks above, so one key can collect several errors. "Where" is reported
    // as rejected and "select" as likely rejected.
    if (GameStatsReservedWords::IsReserved(key)) {
      const char* reason = GameStatsReservedWords::IsConfirmedReserved(key) ? "rejected by Play Console"
                                                                             : "likely rejected by Play Console";
      errors.push_back("Event '" + name + "': property key '" + key + "' is a reserved keyword (" + reason +
                       "). Rename it");
    }
  }
  // The progress event has a fixed shape: it must declare currentProgress, and a Double or Bool
  // there is refused.
  if (name == GameStatsLimits::ProgressEventName) {
    const GameStatPropertySchema* progress = event.TryGetProperty(GameStatsLimits::ProgressPropertyKey);
    if (progress == nullptr) {
      errors.push_back("Reserved event 'progressUpdate' must declare property 'currentProgress'");
    } else if (progress->Type != GameStatValueType::Long && progress->Type != GameStatValueType::String) {
      errors.push_back("'" + progress->Key + "' must be Long or String, got " +
                       std::string(GameStatValueTypeName(progress->Type)));
    }
  }
}

// The ids and sequences sets are shared by all stats of one validation, so the first use of a
// value is accepted and each later one reported.
void ValidateStat(const GameStatsConfig& config, const GameStatDefinition& stat, std::size_t position,
                  std::set<std::string>& ids, std::set<std::int32_t>& sequences, std::vector<std::string>& errors) {
  // Without an id the label falls back to position and source, for example "Stat #2
  // (itemsCrafted/items)", so the author can still find the entry.
  const std::string label = !stat.StatId.empty() ? "Stat '" + stat.StatId + "'"
                                                 : "Stat #" + std::to_string(position) + " (" + stat.EventName() + "/" +
                                                       stat.PropertyKey + ")";
  // A blank id is never put in the set, so two stats without ids are both told that the id is
  // required, not that they are duplicates.
  if (Blank(stat.StatId)) errors.push_back(label + ": Stat Id is required");
  else if (!ids.insert(stat.StatId).second) errors.push_back(label + ": duplicate Stat Id '" + stat.StatId + "'");
  if (Blank(stat.DisplayName)) errors.push_back(label + ": Stat Display Name is required");
  if (Blank(stat.Description)) errors.push_back(label + ": Stat Description is required");
  if (Blank(stat.IconFileName)) errors.push_back(label + ": Icon File Name is required");
  // Likewise, a number below 1 is not recorded. The field defaults to 1, so two stats left at the
  // default collide and the second is reported.
  if (stat.SequenceNumber < 1) errors.push_back(label + ": Sequence Number must be 1 or greater");
  else if (!sequences.insert(stat.SequenceNumber).second)
    errors.push_back(label + ": duplicate Sequence Number " + std::to_string(stat.SequenceNumber));

  // The checks after this one, the limits included, are reached only when the event is declared,
  // because the property and filter checks read its schema.
  const GameStatEventDefinition* event = config.TryGetEvent(stat.EventName());
  if (event == nullptr) {
    errors.push_back(label + ": event '" + stat.EventName() + "' is not declared");
    return;
  }
  if (event->Name == GameStatsLimits::ProgressEventName)
    errors.push_back(label + ": 'progressUpdate' cannot feed a repetitive stat");

  // The tests go from missing key to unknown key to unsuitable type, so at most one of them
  // reports. Count accepts any type, while Sum, Max and Min refuse String and Bool: Sum over a
  // Bool is an error, Count over it is not.
  if (stat.PropertyKey.empty()) {
    errors.push_back(label + ": Property Key is required, even for Count");
  } else if (const GameStatPropertySchema* property = event->TryGetProperty(stat.PropertyKey); property == nullptr) {
    errors.push_back(label + ": event '" + event->Name + "' has no property '" + stat.PropertyKey + "'");
  } else if (stat.Aggregation != GameStatAggregation::Count &&
             (property->Type == GameStatValueType::String || property->Type == GameStatValueType::Bool)) {
    errors.push_back(label + ": " + std::string(GameStatAggregationName(stat.Aggregation)) + " needs a numeric property, '" +
                     property->Key + "' is " + std::string(GameStatValueTypeName(property->Type)));
  }

  // Operator and property must be set together or not at all. With neither, no branch applies and
  // the stat is simply unfiltered; with both, the property must exist on the event and a
  // comparison value must be given.
  const bool hasProperty = !stat.FilterProperty.empty();
  if (!stat.HasFilter() && hasProperty) {
    errors.push_back(label + ": filter property is set but the operator is None");
  } else if (stat.HasFilter() && !hasProperty) {
    errors.push_back(label + ": filter operator is set without a property");
  } else if (stat.HasFilter()) {
    if (event->TryGetProperty(stat.FilterProperty) == nullptr)
      errors.push_back(label + ": filter reads '" + stat.FilterProperty + "', which event '" + event->Name +
                       "' does not declare");
    if (stat.FilterValue.empty()) errors.push_back(label + ": filter has no value to compare with");
  }

  // Equal limits fail too, so a competitive stat left at the defaults of 0 and 0 is reported.
  // Written as a negated less-than, the test also catches NaN.
  if (stat.IsCompetitive && !(stat.MinLimit < stat.MaxLimit))
    errors.push_back(label + " is competitive and needs Min/Max limits (max must exceed min)");
}

}  // namespace

std::string_view GameStatValueTypeName(GameStatValueType type) {
  switch (type) {
    case GameStatValueType::Long: return "Long";
    case GameStatValueType::Double: return "Double";
    case GameStatValueType::String: return "String";
    case GameStatValueType::Bool: return "Bool";
  }
  // Reached only by a number cast to the enum that matches no enumerator.
  return "Unknown";
}

std::string_view GameStatAggregationName(GameStatAggregation aggregation) {
  switch (aggregation) {
    case GameStatAggregation::Count: return "Count";
    case GameStatAggregation::Sum: return "Sum";
    case GameStatAggregation::Max: return "Max";
    case GameStatAggregation::Min: return "Min";
  }
  return "Unknown";
}

// The match is exact, case included. The pointer refers to an element of Properties and dangles
// once that vector reallocates or the event is destroyed.
const GameStatPropertySchema* GameStatEventDefinition::TryGetProperty(std::string_view key) const {
  for (const GameStatPropertySchema& property : Properties)
    if (property.Key == key) return &property;
  return nullptr;
}

// The map borrows its events: the pointers refer to elements of Events, so adding events or
// destroying the config invalidates them.
std::map<std::string, const GameStatEventDefinition*> GameStatsConfig::BuildLookup(
    const std::function<void(const std::string&)>& onError) const {
  std::map<std::string, const GameStatEventDefinition*> byName;
  for (std::size_t i = 0; i < Events.size(); ++i) {
    const GameStatEventDefinition& event = Events[i];
    if (event.Name.empty()) {
      if (onError) onError("event #" + std::to_string(i) + " has no name and is ignored");
    } else if (!byName.emplace(event.Name, &event).second) {
      if (onError) onError("duplicate event '" + event.Name + "' in catalog, the later one is ignored");
    }
  }
  return byName;
}

// Returns the first match, which for a repeated name is the same event that BuildLookup keeps.
const GameStatEventDefinition* GameStatsConfig::TryGetEvent(std::string_view name) const {
  for (const GameStatEventDefinition& event : Events)
    if (event.Name == name) return &event;
  return nullptr;
}

void GameStatsConfig::Validate(std::vector<std::string>& errors) const {
  if (Events.empty()) errors.push_back("No events declared: there is nothing to send");
  // Equal values pass. The defaults of 20 and 200 are fine, while a threshold of 250 against 200
  // is reported.
  if (MaxPendingEvents < FlushThreshold)
    errors.push_back("Flush Threshold (" + std::to_string(FlushThreshold) + ") is greater than Max Pending Events (" +
                     std::to_string(MaxPendingEvents) + ")");
  std::set<std::string> seen;
  for (std::size_t i = 0; i < Events.size(); ++i) ValidateEvent(Events[i], i, seen, errors);
  std::set<std::string> ids;
  std::set<std::int32_t> sequences;
  for (std::size_t i = 0; i < Stats.size(); ++i) ValidateStat(*this, Stats[i], i, ids, sequences, errors);
}

// Built on the first call and then shared. The views point at string literals, which live as long
// as the program.
const std::vector<std::string_view>& GameStatsReservedWords::Confirmed() {
  static const std::vector<std::string_view> words{"where", "from", "and", "or", "true", "false", "count"};
  return words;
}

const std::vector<std::string_view>& GameStatsReservedWords::Suspected() {
  static const std::vector<std::string_view> words{
      "select", "insert", "update", "delete", "group",  "order",  "by",       "having", "join", "inner",
      "outer",  "left",   "right",  "on",     "as",     "is",     "not",      "null",   "in",   "like",
      "between", "limit", "offset", "distinct", "union", "all",   "any",      "exists", "case", "when",
      "then",   "else",   "end",    "sum",    "avg",    "min",    "max",      "asc",    "desc"};
  return words;
}

// A key of spaces only is trimmed to nothing and matches no word, so it is not reserved.
bool GameStatsReservedWords::IsReserved(std::string_view key) {
  return !key.empty() && (InList(Confirmed(), key) || InList(Suspected(), key));
}

bool GameStatsReservedWords::IsConfirmedReserved(std::string_view key) {
  return !key.empty() && InList(Confirmed(), key);
}

// These are constructed during static initialisation, whose order between source files is not
// fixed, so a static initialiser elsewhere must not read them or call BundledGameStatsConfig.
const GameStatEventRef GameStatEvents::ItemsCrafted{"itemsCrafted"};
const GameStatEventRef GameStatEvents::EnemiesKilled{"enemiesKilled"};
const GameStatEventRef GameStatEvents::ResourcesGathered{"resourcesGathered"};
const GameStatEventRef GameStatEvents::QuestsCompleted{"questsCompleted"};
const GameStatEventRef GameStatEvents::LocationsVisited{"locationsVisited"};
// Must stay equal to GameStatsLimits::ProgressEventName, since the special checks for this event
// compare names with that constant.
const GameStatEventRef GameStatEvents::ProgressUpdate{"progressUpdate"};

GameStatsConfig BundledGameStatsConfig() {
  using T = GameStatValueType;
  // Gives each key a required Long property, so none of these can fail the numeric test when a
  // stat sums it.
  auto longs = [](std::initializer_list<std::string_view> keys) {
    std::vector<GameStatPropertySchema> properties;
    for (std::string_view key : keys) properties.push_back({std::string(key), T::Long, true});
    return properties;
  };
  GameStatsConfig config;
  config.Events = {
      {GameStatEvents::ItemsCrafted.Name(), "Items crafted by hand and at work benches", longs({"items", "benchItems"})},
      {GameStatEvents::EnemiesKilled.Name(), "Enemies and bosses killed", longs({"kills", "bosses"})},
      {GameStatEvents::ResourcesGathered.Name(), "Resources gathered", longs({"resources"})},
      {GameStatEvents::QuestsCompleted.Name(), "Quests completed", longs({"quests", "daily", "weekly"})},
      {GameStatEvents::LocationsVisited.Name(), "Locations entered", longs({"expeditions"})},
      {GameStatEvents::ProgressUpdate.Name(), "The player's level", longs({"currentProgress"}), true},
  };
  // Fills in the presentation from a few arguments: key "items" with name "Items crafted" gives
  // the description "Items crafted over all play" and the icon "stat_items.png". The remaining
  // fields keep their defaults, so these stats have no filter and are not competitive.
  auto sum = [](std::string id, const GameStatEventRef& event, std::string key, std::string name, std::int32_t sequence) {
    GameStatDefinition stat;
    stat.StatId = std::move(id);
    stat.Event = event;
    stat.PropertyKey = std::move(key);
    stat.Aggregation = GameStatAggregation::Sum;
    stat.DisplayName = name;
    stat.Description = name + " over all play";
    // Reads the stat's own field because key was moved from above; name is copied rather than
    // moved as it is used twice.
    stat.IconFileName = "stat_" + stat.PropertyKey + ".png";
    stat.SequenceNumber = sequence;
    return stat;
  };
  // Ids and sequence numbers must stay unique here or Validate reports them; several stats may
  // share an event, as kills and bosses do.
  config.Stats = {
      sum("items_crafted", GameStatEvents::ItemsCrafted, "items", "Items crafted", 1),
      sum("enemies_killed", GameStatEvents::EnemiesKilled, "kills", "Enemies killed", 2),
      sum("bosses_killed", GameStatEvents::EnemiesKilled, "bosses", "Bosses killed", 3),
      sum("resources_gathered", GameStatEvents::ResourcesGathered, "resources", "Resources gathered", 4),
      sum("quests_completed", GameStatEvents::QuestsCompleted, "quests", "Quests completed", 5),
      sum("locations_visited", GameStatEvents::LocationsVisited, "expeditions", "Locations visited", 6),
  };
  return config;
}

}  // namespace cairn
