#pragma once
// The game's declaration of the statistics it reports to the games platform: the events (each
// with its typed properties), the stats the platform derives from an event's property (count,
// sum, max or min, with an optional filter) and their presentation, and the tuning of the
// sending queue. BuildLookup gives the events by name; Validate lists every problem of a
// catalogue before the service uses it. GameStatEvents holds the names the game code sends.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cairn {

struct GameStatsLimits {
  static constexpr std::size_t MaxEventNameLength = 100;
  static constexpr std::size_t MaxPropertyKeyLength = 100;
  static constexpr std::size_t MaxStringValueLength = 1024;
  static constexpr std::size_t MaxPropertiesPerEvent = 25;
  static constexpr std::size_t SubmitChunkSize = 30;
  static constexpr std::string_view ProgressEventName = "progressUpdate";
  static constexpr std::string_view ProgressPropertyKey = "currentProgress";
};

enum class GameStatValueType : std::int32_t { Long = 0, Double = 1, String = 2, Bool = 3 };
enum class GameStatAggregation : std::int32_t { Count = 0, Sum = 1, Max = 2, Min = 3 };
enum class GameStatFilterOperator : std::int32_t {
  None = 0,
  Equal = 1,
  NotEqual = 2,
  Greater = 3,
  GreaterOrEqual = 4,
  Less = 5,
  LessOrEqual = 6,
};
enum class GameStatGoodValueDirection : std::int32_t { Increasing = 0, Decreasing = 1 };

std::string_view GameStatValueTypeName(GameStatValueType type);
std::string_view GameStatAggregationName(GameStatAggregation aggregation);

class GameStatEventRef {
 public:
  GameStatEventRef() = default;
  explicit GameStatEventRef(std::string name) : _name(std::move(name)) {}
  const std::string& Name() const { return _name; }
  bool IsEmpty() const { return _name.empty(); }
  bool operator==(const GameStatEventRef&) const = default;
  const std::string& ToString() const { return _name; }

 private:
  std::string _name;
};

struct GameStatPropertySchema {
  GameStatPropertySchema() = default;
  GameStatPropertySchema(std::string key, GameStatValueType type = GameStatValueType::Long, bool required = false)
      : Key(std::move(key)), Type(type), Required(required) {}
  std::string Key;
  GameStatValueType Type = GameStatValueType::Long;
  bool Required = false;
};

struct GameStatEventDefinition {
  GameStatEventDefinition() = default;
  GameStatEventDefinition(std::string name, std::string description = {}, std::vector<GameStatPropertySchema> properties = {},
                          bool flushImmediately = false)
      : Name(std::move(name)),
        Description(std::move(description)),
        Properties(std::move(properties)),
        FlushImmediately(flushImmediately) {}
  std::string Name;
  std::string Description;
  std::vector<GameStatPropertySchema> Properties;
  bool FlushImmediately = false;  // sent at once instead of waiting for the queue's threshold

  // The first schema of key; null when none.
  const GameStatPropertySchema* TryGetProperty(std::string_view key) const;
};

struct GameStatDefinition {
  std::string StatId;
  GameStatEventRef Event;  // the event that feeds the stat
  std::string PropertyKey;
  GameStatAggregation Aggregation = GameStatAggregation::Count;
  std::string DisplayName;
  std::string Description;
  std::string FilterProperty;
  GameStatFilterOperator FilterOperator = GameStatFilterOperator::None;
  std::string FilterValue;
  bool IsCompetitive = false;
  double MinLimit = 0;
  double MaxLimit = 0;
  std::string IconFileName;
  std::int32_t SequenceNumber = 1;
  GameStatGoodValueDirection GoodValueDirection = GameStatGoodValueDirection::Increasing;
  std::string Unit;

  const std::string& EventName() const { return Event.Name(); }
  bool HasFilter() const { return FilterOperator != GameStatFilterOperator::None; }
};

struct GameStatsConfig {
  std::vector<GameStatEventDefinition> Events;
  std::vector<GameStatDefinition> Stats;
  std::int32_t FlushThreshold = 20;
  float MinUploadIntervalSeconds = 30;
  std::int32_t MaxPendingEvents = 200;
  float FlushIntervalSeconds = 60;  // 0 or less: no timed send
  bool FlushOnPause = true;
  bool VerboseLog = false;
  // For the generator of the event-name constants only.
  std::string GeneratedIdsPath = "services/gamestats/game_stat_events.h";
  std::string GeneratedIdsNamespace;

  // By name; a nameless event or a repeated name is skipped and reported through onError.
  std::map<std::string, const GameStatEventDefinition*> BuildLookup(
      const std::function<void(const std::string&)>& onError = {}) const;
  // Appends one error per problem.
  void Validate(std::vector<std::string>& errors) const;
  const GameStatEventDefinition* TryGetEvent(std::string_view name) const;
};

// Property keys the platform's query language rejects (confirmed) or is likely to (suspected).
struct GameStatsReservedWords {
  static const std::vector<std::string_view>& Confirmed();
  static const std::vector<std::string_view>& Suspected();
  // Trimmed, ignoring case.
  static bool IsReserved(std::string_view key);
  static bool IsConfirmedReserved(std::string_view key);
};

// The events the game sends and their property keys.
struct GameStatEvents {
  static const GameStatEventRef ItemsCrafted;
  static const GameStatEventRef EnemiesKilled;
  static const GameStatEventRef ResourcesGathered;
  static const GameStatEventRef QuestsCompleted;
  static const GameStatEventRef LocationsVisited;
  static const GameStatEventRef ProgressUpdate;
  struct ItemsCraftedProps {
    static constexpr std::string_view Items = "items";
    static constexpr std::string_view BenchItems = "benchItems";
  };
  struct EnemiesKilledProps {
    static constexpr std::string_view Kills = "kills";
    static constexpr std::string_view Bosses = "bosses";
  };
  struct ResourcesGatheredProps {
    static constexpr std::string_view Resources = "resources";
  };
  struct QuestsCompletedProps {
    static constexpr std::string_view Quests = "quests";
    static constexpr std::string_view Daily = "daily";
    static constexpr std::string_view Weekly = "weekly";
  };
  struct LocationsVisitedProps {
    static constexpr std::string_view Expeditions = "expeditions";
  };
  struct ProgressUpdateProps {
    static constexpr std::string_view CurrentProgress = "currentProgress";
  };
};

// The game's catalogue: the six events, a few stats, the default tuning.
GameStatsConfig BundledGameStatsConfig();

}  // namespace cairn
