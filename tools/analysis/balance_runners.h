#pragma once
// The balance simulations: developer tools that play the game's logic on an empty game, with no
// scene, through the command facade as a player's screens would, and measure
//   - how much a player collects over days of play (ResourceCollectAnalysisRunner),
//   - how many location visits it takes to gather a set of items (EntersFromDropGameAnalysisRunner),
//   - where each item comes from (ItemsAllocationGameAnalysisRunner),
//   - how far weapons last against the enemies of locations (DurabilityAnalysisRunner).
// Each returns its result record as JSON text, its field names as keys, and writes it to the log.
//
// A location visit: the island's objects are removed and made anew, then read. A resource is hit
// ceil(ResourceHP / ResDmg of the first tool) times, each hit one roll of its drop; a mob rolls
// the first of its drops, a chest its drop table. Random orders come from the runner's own
// generator (the platform's random device unless a seed is given); the rolls are the core's.
// Ids no definition has fail with the definitions' errors.
//
//   DurabilityAnalysisRunner runner(defs);
//   std::string json = runner.RunDurabilityAnalysis(3, {"lagoon_isle"}, false, {{"stone_axe", 2}}, {}, {});

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "engine/engine_log.h"
#include "logic/survival/armor_info.h"

namespace cairn {
class Commands;
class Location;
class Weapon;
}  // namespace cairn

namespace cairn::analysis {

struct RunnerOptions {
  std::shared_ptr<Definitions> Defs;
  // The random orders' seed; the platform's random device when absent.
  std::optional<uint64_t> Seed;
  // Every command also runs on a second core, compared with the first.
  bool DebugChecks = false;
  // The results go here too (standard error when null).
  std::shared_ptr<EngineLog> Log;
};

// What the runners share: the empty game of one run and the visit of a location.
class BalanceRun {
 public:
  explicit BalanceRun(RunnerOptions options);
  ~BalanceRun();
  BalanceRun(const BalanceRun&) = delete;
  BalanceRun& operator=(const BalanceRun&) = delete;

  Commands& Cmd();
  const Definitions& Defs() const { return *options_.Defs; }

  // A new empty game at the level whose experience record names it.
  void NewGame(int32_t lvl);
  // The island made anew; the definition ids of its objects, in map order.
  std::vector<std::string> Enter(const Location& location);
  const Location& LocationOf(const std::string& id) const;
  // Hits a resource takes: ceil(ResourceHP / ResDmg of the first tool), at least one.
  int32_t HitsFor(int32_t resourceHp) const;
  using Items = std::vector<std::pair<std::string, int32_t>>;
  // One roll of a drop id: the items it gave, in roll order.
  Items Roll(const std::string& dropId);
  struct RolledKinds {
    bool Resources = false;
    bool Mobs = false;
    bool Chests = false;
  };
  // A visit that rolls every object of the kinds asked once (a resource once a hit), telling
  // each roll with the object's definition id.
  void RollObjects(const Location& location, RolledKinds kinds,
                   const std::function<void(const std::string&, const Items&)>& rolled);
  // The elements in an order sorted by a random key each.
  template <class T>
  std::vector<T> Shuffled(std::vector<T> elements);
  std::mt19937_64& Random() { return random_; }
  void Log(const std::string& json) const;

 private:
  struct Game;
  RunnerOptions options_;
  std::mt19937_64 random_;
  std::unique_ptr<Game> game_;
};

template <class T>
std::vector<T> BalanceRun::Shuffled(std::vector<T> elements) {
  std::vector<std::pair<uint64_t, size_t>> keys;
  keys.reserve(elements.size());
  for (size_t i = 0; i < elements.size(); ++i) keys.emplace_back(random_(), i);
  std::sort(keys.begin(), keys.end());
  std::vector<T> sorted;
  sorted.reserve(elements.size());
  for (const auto& key : keys) sorted.push_back(std::move(elements[key.second]));
  return sorted;
}

class ResourceCollectAnalysisRunner {
 public:
  struct RunResult {
    int32_t Lvl = 0;
    std::map<std::string, int32_t> Items;
  };
  explicit ResourceCollectAnalysisRunner(RunnerOptions options) : run_(std::move(options)) {}

  // Each day has its sessions; each session spends its energy on the locations in turn (or in a
  // random order), goes home when none more can be reached and empties the inventory into the
  // result. A location takes ceil(coefficient x objects) of its objects, in a random order.
  std::string RunResourceCollectGameAnalysis(int32_t lvl, int32_t daysCount, int32_t sessionsCount,
                                             int32_t energyPerSession, int32_t baseInventorySize,
                                             float locationClearCoefficient, bool isRandomEnter,
                                             std::vector<std::string> locations);
  const RunResult& Result() const { return result_; }

 private:
  int32_t BagSize();
  uint64_t TravelTime(const std::string& locationId) const;
  bool ProcessLocation(const std::string& locationId, uint32_t& energy, float coefficient);
  void GoHome();

  BalanceRun run_;
  RunResult result_;
  int32_t baseInventorySize_ = 0;
  int32_t inventory_ = -1;
};

class EntersFromDropGameAnalysisRunner {
 public:
  struct RunResult {
    std::vector<std::string> Locations;
    std::map<std::string, int32_t> NeededSet;
    bool WithRandomLocations = false;
    int32_t UserLvl = 0;
    int32_t TotalEnters = 0;  // over every run
    int32_t SetsFound = 0;    // runs that gathered a whole set
    float Probability = 0;    // the asked share of runs
    float NumberOfVisits = 0;  // the visits by which that share of runs had a whole set
  };
  // A run visits the locations (in turn, or at random) until it holds a whole set, for at most
  // maxEntersPerRun visits.
  explicit EntersFromDropGameAnalysisRunner(RunnerOptions options, int32_t maxEntersPerRun = 10000)
      : run_(std::move(options)), maxEntersPerRun_(maxEntersPerRun) {}

  std::string RunEntersFromDropGameAnalysis(std::vector<std::string> locationIds,
                                            std::map<std::string, int32_t> neededItems, bool randomEnters,
                                            float probability, int32_t lvl, bool withResources, bool withMobs,
                                            bool withChests, int32_t runsCount);
  const RunResult& Result() const { return result_; }
  // Whole sets in collected: taken one at a time from a copy while it holds every needed count.
  static int32_t CompleteSets(const std::map<std::string, int32_t>& collected,
                              const std::map<std::string, int32_t>& needed);

 private:
  BalanceRun run_;
  RunResult result_;
  int32_t maxEntersPerRun_;
};

class ItemsAllocationGameAnalysisRunner {
 public:
  struct RunResult {
    struct PerItemData {
      std::string ItemId;
      int32_t TotalResourceCount = 0;
      int32_t EntersCount = 0;
      float Probability = 0;  // share of visits that gave the item
      std::map<std::string, int32_t> Allocation;  // source (its definition id) to count
    };
    std::vector<std::string> LocationId;
    int32_t UserLvl = 0;
    std::vector<PerItemData> ItemData;
  };
  explicit ItemsAllocationGameAnalysisRunner(RunnerOptions options) : run_(std::move(options)) {}

  // The result is written indented.
  std::string RunItemsAllocationAnalysing(std::vector<std::string> locationIds, std::vector<std::string> items,
                                          int32_t lvl, int32_t entersCount, bool withResources, bool withMobs,
                                          bool withChests);
  // entersCount visits of each location, on a new game.
  RunResult::PerItemData Run(const std::vector<std::string>& locationIds, const std::string& needItem, int32_t lvl,
                             int32_t entersCount, bool withResources, bool withMobs, bool withChests);
  const RunResult& Result() const { return result_; }

 private:
  BalanceRun run_;
  RunResult result_;
};

class DurabilityAnalysisRunner {
 public:
  struct WeaponProxy {
    const Weapon* WeaponDef = nullptr;
    float Durability = 0;
  };
  struct EnemyProxy {
    ArmorInfo Armor;
    float Hp = 0;
  };
  struct RunResult {
    std::map<std::string, float> LocationsClearCoefficients;
  };
  explicit DurabilityAnalysisRunner(RunnerOptions options) : run_(std::move(options)) {}

  // The weapons (id to count, each copy at its full durability, one durability a hit landed) fight
  // the enemies of each location in turn (or at random), one enemy to its end before the next;
  // a location's coefficient is its killed share of the enemies considered, summed per id.
  std::string RunDurabilityAnalysis(int32_t lvl, std::vector<std::string> locations, bool isRandomEnter,
                                    std::map<std::string, int32_t> weapons, std::set<std::string> excludedMobs,
                                    std::set<std::string> excludedMobsTags);
  const RunResult& Result() const { return result_; }

 private:
  BalanceRun run_;
  RunResult result_;
};

}  // namespace cairn::analysis
