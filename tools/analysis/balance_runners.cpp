/*
 * Plays the game's logic on throwaway games and turns what happened into JSON reports. BalanceRun
 * holds the definitions, one random generator and the current game, and NewGame has to run before
 * anything that goes through Cmd. The text-returning runner methods clear their result, start a
 * game, loop over location visits, then log and return the JSON. A visit goes through Enter, which
 * rebuilds the island and lists its object ids; the collecting runners look up each id as
 * resource, mob or chest and roll its drop, while the durability runner fights the mobs.
 * Experience and storages live in the game and end with it; the generator runs on across games.
 */
#include "tools/analysis/balance_runners.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "core/random/shared_logic_random.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/items/drop_defs.h"
#include "logic/items/equipment_defs.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/location_object_states.h"
#include "logic/survival/damage_calculator.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/player_attack_module.h"
#include "logic/survival/player_stats.h"
#include "tools/analysis/empty_game_creator.h"

namespace cairn::analysis {

using Json = nlohmann::ordered_json;
using XPReason = ExperienceModule::XPReason;

namespace {

// TravelTime skips the raft table for this id and measures map distances from it.
constexpr const char* kHomeLocation = "home_location";
// Swings that miss count towards this bound too, though they wear no weapon.
constexpr int64_t kMaxSwingsPerEnemy = 1'000'000;

uint64_t SeedOf(const std::optional<uint64_t>& seed) {
  if (seed) return *seed;
  std::random_device device;
  // The device yields 32 bits a call, so two calls fill the upper and lower halves of the seed.
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// A float as its shortest decimal text reads, not as the double it widens to.
Json FloatJson(float value) {
  // The shortest form of a float takes some 15 characters at most, so 32 are enough. For 0.1f the
  // text is 0.1, and the JSON shows 0.1 instead of 0.10000000149011612.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::stod(std::string(text, end));
}

Json CountsJson(const std::map<std::string, int32_t>& counts) {
  // Made an object up front so that an empty map is written as {} and not as null. The map is
  // walked in id order and the ordered JSON keeps that order, so equal counts give equal text.
  Json out = Json::object();
  for (const auto& [id, count] : counts) out[id] = count;
  return out;
}

}  // namespace

// Defined here so that the header needs no knowledge of the game creator. Data is null until the
// first NewGame, which is what Cmd checks.
struct BalanceRun::Game {
  std::unique_ptr<EmptyGameCreator::Data> Data;
};

// The members are initialised in the order they are declared, so options_ has already taken over
// the argument when the seed is read from it. Moving random_ above options_ in the class would
// read the seed too early.
BalanceRun::BalanceRun(RunnerOptions options)
    : options_(std::move(options)), random_(SeedOf(options_.Seed)), game_(std::make_unique<Game>()) {
  // Refused at construction, because the other methods dereference the definitions without a
  // check.
  if (!options_.Defs) throw std::invalid_argument("A balance run needs definitions");
  if (!options_.Log) options_.Log = StderrEngineLog::Shared();
}

// Defaulted here and not in the header, since destroying the unique_ptr needs the complete Game
// type.
BalanceRun::~BalanceRun() = default;

// The commands belong to the current game, so a reference taken before NewGame must not be used
// after it.
Commands& BalanceRun::Cmd() {
  if (!game_->Data) throw std::logic_error("A balance run plays a game only after NewGame");
  return *game_->Data->LogicCommands;
}

void BalanceRun::NewGame(int32_t lvl) {
  // The old game goes before the new one is built, so two never exist side by side. Should the
  // creation throw, Data stays null and Cmd reports it.
  game_->Data.reset();
  game_->Data = EmptyGameCreator::Create(options_.Defs, options_.DebugChecks);
  const ExperienceDef* level = nullptr;
  for (const ExperienceDef* record : AllOrNone<ExperienceDef>(*options_.Defs)) {
    // The search runs to the end, so among several records of one level the last is taken.
    if (record->Lvl == lvl) level = record;
  }
  if (level == nullptr) throw std::invalid_argument("No experience record has level " + std::to_string(lvl));
  // The level is reached by earning it: with XpAbs 500 and 0 experience so far, 500 are added. A
  // game that already has as much is left as it is.
  const int32_t needed = level->XpAbs - static_cast<int32_t>(MemberOf<ExperienceModuleCmd>(Cmd())->GetXP());
  if (needed > 0) MemberOf<ExperienceModuleCmd>(Cmd()).AddExp(needed, XPReason::Quest);
}

const Location& BalanceRun::LocationOf(const std::string& id) const {
  const Location* location = options_.Defs->Get<Location>(id);
  // A null from the lookup becomes an error here, which lets callers work with a plain reference.
  if (location == nullptr) throw DefinitionNotFoundError("The record " + id + " is no location");
  return *location;
}

std::vector<std::string> BalanceRun::Enter(const Location& location) {
  auto objects = MemberOf<LocationObjectsModuleCmd>(Cmd());
  // The island is removed by its scene name, created by the location's id, then read back by scene
  // name. Removal comes first so that the visit starts from a new set of objects and not from what
  // an earlier visit left.
  objects.RemoveIslandObjectsInfo(location.SceneName, false);
  objects.CreateIslandInfo(location.Id);
  std::vector<std::string> ids;
  const LocationState* island = objects->GetIslandInfo(location.SceneName);
  if (island == nullptr || !island->Objects) return ids;
  for (const auto& [point, object] : *island->Objects) {
    // Null objects and objects without a definition id are skipped. Ids are not made unique: three
    // trees of one kind appear three times and are rolled three times.
    if (object.Get() != nullptr && object->ConfigID) ids.push_back(*object->ConfigID);
  }
  return ids;
}

int32_t BalanceRun::HitsFor(int32_t resourceHp) const {
  const auto tools = AllOrNone<ToolConfig>(*options_.Defs);
  const int32_t damage = tools.empty() ? 0 : tools.front()->ResDmg;
  // Covers both an empty tool list and a first tool with no resource damage, and keeps the
  // division below from dividing by zero.
  if (damage <= 0) throw std::invalid_argument("The first tool record deals no damage to resources");
  // The division is done in double so that the remainder counts: 10 health at 3 damage is 3.33,
  // hence 4 hits. A resource with 0 health still takes 1.
  return std::max<int32_t>(1, static_cast<int32_t>(std::ceil(static_cast<double>(resourceHp) / damage)));
}

BalanceRun::Items BalanceRun::Roll(const std::string& dropId) {
  const DropResult drop = MemberOf<DropModuleCmd>(Cmd()).GetDrop(dropId);
  std::vector<std::pair<std::string, int32_t>> items;
  for (const DropResultItem& item : drop.Items) {
    // Entries without a positive count are dropped, so an empty list means the roll gave nothing;
    // ProcessLocation relies on this when it decides on experience. One id may occur more than
    // once, and callers add the counts up.
    if (item.Count > 0) items.emplace_back(item.ID, item.Count);
  }
  return items;
}

void BalanceRun::RollObjects(const Location& location, RolledKinds kinds,
                             const std::function<void(const std::string&, const Items&)>& rolled) {
  const Definitions& defs = *options_.Defs;
  // Each id is tried as resource, then mob, then chest, and the first match decides. An id that is
  // none of them is passed over without an error.
  for (const std::string& object : Enter(location)) {
    const IslandPrefabs* resource = nullptr;
    const EnemyConfig* mob = nullptr;
    const IslandChests* chest = nullptr;
    if (defs.TryGetValue(object, resource)) {
      // Skipped before HitsFor, so a visit that asks for no resources does not depend on the tool
      // records.
      if (!kinds.Resources) continue;
      // A resource that takes 4 hits reports 4 separate rolls under the same object id, including
      // rolls that gave nothing.
      for (int32_t hit = HitsFor(resource->ResourceHP); hit > 0; --hit) rolled(object, Roll(resource->DropId));
    } else if (defs.TryGetValue(object, mob)) {
      // A mob without a drop id makes no report at all; otherwise its first drop alone is rolled.
      if (kinds.Mobs && !mob->DropId.empty()) rolled(object, Roll(mob->DropId.front()));
    } else if (defs.TryGetValue(object, chest)) {
      if (kinds.Chests) rolled(object, Roll(chest->DropTableID));
    }
  }
}

void BalanceRun::Log(const std::string& json) const { options_.Log->Log(json); }

// ---------------------------------------------------------------- resources over days of play

int32_t ResourceCollectAnalysisRunner::BagSize() {
  struct Bag {
    int32_t Level;
    int32_t Capacity;
  };
  std::vector<Bag> bags;
  const Definitions& defs = run_.Defs();
  auto collect = [&](const RecipeDef& recipe) {
    // A recipe counts only if its single product is a bag; the level kept is the recipe's, not one
    // of the bag itself.
    if (recipe.Products.size() != 1) return;
    const BagDef* bag = nullptr;
    if (defs.TryGetValue<BagDef>(recipe.Products.front().first, bag)) bags.push_back({recipe.LVL, bag->Capacity});
  };
  for (const RecipeCraft* recipe : AllOrNone<RecipeCraft>(defs)) collect(*recipe);
  for (const RecipeFactory* recipe : AllOrNone<RecipeFactory>(defs)) collect(*recipe);
  // Ordered by level so that the loop below ends on the bag of the highest level reached. The sort
  // is stable: among bags of equal level the one collected last wins, and factory recipes are
  // collected after craft recipes.
  std::stable_sort(bags.begin(), bags.end(), [](const Bag& a, const Bag& b) { return a.Level < b.Level; });
  const int32_t level = MemberOf<ExperienceModuleCmd>(run_.Cmd())->GetLvl();
  int32_t size = 0;
  for (const Bag& bag : bags) {
    // With bags of 10 at level 2 and 20 at level 5, a player of level 4 gets 10. Below level 2 the
    // size stays 0.
    if (bag.Level <= level) size = bag.Capacity;
  }
  return size;
}

uint64_t ResourceCollectAnalysisRunner::TravelTime(const std::string& locationId) const {
  const Definitions& defs = run_.Defs();
  if (locationId != kHomeLocation) {
    for (const RaftTravelTime* row : AllOrNone<RaftTravelTime>(defs)) {
      // The location may stand at either end of the row. A time of 0 does not count as an answer,
      // and the search goes on to later rows.
      if ((row->ToId == locationId || row->FromId == locationId) && row->TravelTime != 0) return row->TravelTime;
    }
  }
  const GlobalMapAreaLocation* home = nullptr;
  const GlobalMapAreaLocation* there = nullptr;
  for (const GlobalMapAreaLocation* area : AllOrNone<GlobalMapAreaLocation>(defs)) {
    // The first area found for each id is kept. When the location is home itself, both pointers
    // meet on one record and the distance is 0.
    if (area->LocationId == kHomeLocation && home == nullptr) home = area;
    if (area->LocationId == locationId && there == nullptr) there = area;
  }
  if (home == nullptr || there == nullptr) {
    throw DefinitionNotFoundError("No travel time and no map area for " + locationId + " and " + kHomeLocation);
  }
  const float dx = home->Position.X - there->Position.X;
  const float dy = home->Position.Y - there->Position.Y;
  const float dz = home->Position.Z - there->Position.Z;
  const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Straight-line distance times the map's factor, with the fraction cut off: an offset of (3, 4,
  // 0) is 5 long, and a factor of 10 makes it 50.
  return static_cast<uint64_t>(distance * static_cast<float>(defs.Get<GlobalMapConstantsDef>().PathToTimeKoeff));
}

bool ResourceCollectAnalysisRunner::ProcessLocation(const std::string& locationId, uint32_t& energy, float coefficient) {
  Commands& cmd = run_.Cmd();
  const uint32_t price = MemberOf<GlobalMapTravelModuleCmd>(cmd)->GetEnergyPriceFromTime(TravelTime(locationId));
  // Too little energy returns false with nothing spent and no island touched. The check must
  // precede the subtraction, as the unsigned value would wrap round below zero.
  if (energy < price) return false;
  energy -= price;
  const Definitions& defs = run_.Defs();
  // Shuffled so that a partial clearing takes a random share of the objects, not the first ones on
  // the map.
  const std::vector<std::string> objects = run_.Shuffled(run_.Enter(run_.LocationOf(locationId)));
  auto storages = MemberOf<StoragesModuleCmd>(cmd);
  auto add = [&](const std::vector<std::pair<std::string, int32_t>>& items) {
    bool added = false;
    for (const auto& [id, count] : items) {
      storages.Add(inventory_, id, count, 0, 1.0f);
      added = true;
    }
    return added;
  };
  const float taken = coefficient * static_cast<float>(objects.size());
  // Comparing against the unrounded product rounds the share up: 0.5 of 5 objects is 2.5, so
  // indices 0, 1 and 2 are taken. A coefficient of 0 takes none.
  for (size_t i = 0; static_cast<float>(i) < taken; ++i) {
    const std::string& id = objects[i];
    const IslandPrefabs* resource = nullptr;
    const EnemyConfig* mob = nullptr;
    const IslandChests* chest = nullptr;
    if (defs.TryGetValue(id, resource)) {
      const int32_t hits = run_.HitsFor(resource->ResourceHP);
      for (int32_t hit = 0; hit < hits; ++hit) {
        const auto& possible = MemberOf<DropModuleCmd>(cmd)->GetAllPossibleDrop(resource->DropId);
        // Asked again before every hit, because the previous hit may have filled the inventory.
        // Room is judged by the first possible drop alone; without room for one piece the resource
        // is left.
        if (possible.empty() || storages->GetItemCountCanBeStoraged(inventory_, possible.front().Id) < 1) break;
        // Experience comes per hit, and only for a hit whose roll gave something.
        if (add(run_.Roll(resource->DropId))) MemberOf<ExperienceModuleCmd>(cmd).AddExp(resource->ExpForChop, XPReason::Interaction);
      }
    } else if (defs.TryGetValue(id, mob)) {
      if (!mob->DropId.empty()) add(run_.Roll(mob->DropId.front()));
      // The kill earns its experience whether or not the mob dropped anything.
      MemberOf<ExperienceModuleCmd>(cmd).AddExp(mob->exp, XPReason::Kill);
    } else if (defs.TryGetValue(id, chest)) {
      add(run_.Roll(chest->DropTableID));
    }
  }
  return true;
}

void ResourceCollectAnalysisRunner::GoHome() {
  auto storages = MemberOf<StoragesModuleCmd>(run_.Cmd());
  // A negative id means that no inventory is registered yet, as on the first call of an analysis,
  // which only creates one.
  if (inventory_ >= 0) {
    for (const GameItemsStack& stack : storages->GetAllElements(inventory_)) {
      if (!stack.IsEmpty()) result_.Items[std::string(stack.ItemId().value_or(""))] += stack.Count;
    }
    storages.UnRegisterStorage(inventory_);
  }
  // The size is worked out afresh on each return, so a level gained on the last visit can bring a
  // bigger bag: a base of 10 with a bag of 5 registers 15 slots.
  inventory_ = storages.RegisterStorage(baseInventorySize_ + BagSize());
}

std::string ResourceCollectAnalysisRunner::RunResourceCollectGameAnalysis(int32_t lvl, int32_t daysCount,
                                                                          int32_t sessionsCount, int32_t energyPerSession,
                                                                          int32_t baseInventorySize,
                                                                          float locationClearCoefficient,
                                                                          bool isRandomEnter,
                                                                          std::vector<std::string> locations) {
  // Checked before any state changes; the energy is also cast to an unsigned type later, where a
  // negative count would turn into a huge one.
  if (daysCount < 0 || sessionsCount < 0 || energyPerSession < 0 || baseInventorySize < 0) {
    throw std::invalid_argument("Days, sessions, energy and inventory size are counts, never below 0");
  }
  result_ = {};
  run_.NewGame(lvl);
  baseInventorySize_ = baseInventorySize;
  // The stored id belongs to the previous game. Left in place, it would make GoHome read and
  // unregister a storage of that number in the new one.
  inventory_ = -1;
  const float coefficient = std::clamp(locationClearCoefficient, 0.0f, 1.0f);
  // Without random order the list is worked from its end: {a, b} is tried as b, then a.
  std::reverse(locations.begin(), locations.end());
  GoHome();
  for (int32_t day = 0; day < daysCount; ++day) {
    for (int32_t session = 0; session < sessionsCount; ++session) {
      // Energy is set anew for each session; what the last one left over is not carried on.
      uint32_t energy = static_cast<uint32_t>(energyPerSession);
      // A session goes on while some location is still in reach of the energy left.
      bool entered = true;
      while (entered && !locations.empty()) {
        entered = false;
        // A random order is drawn again on each pass. A location that costs too much does not end
        // the pass, since a cheaper one may follow.
        for (const std::string& id : isRandomEnter ? run_.Shuffled(locations) : locations) {
          if (ProcessLocation(id, energy, coefficient)) {
            entered = true;
            GoHome();
          }
        }
      }
    }
  }
  GoHome();
  // The level at the end of play, which gathered experience may have raised above the one asked
  // for.
  result_.Lvl = MemberOf<ExperienceModuleCmd>(run_.Cmd())->GetLvl();
  Json json{{"Lvl", result_.Lvl}, {"Items", CountsJson(result_.Items)}};
  const std::string text = json.dump();
  run_.Log(text);
  return text;
}

// ---------------------------------------------------------------- visits to gather a set

int32_t EntersFromDropGameAnalysisRunner::CompleteSets(const std::map<std::string, int32_t>& collected,
                                                       const std::map<std::string, int32_t>& needed) {
  // Nothing needed counts as no set, so a visiting run with an empty set goes on to its limit of
  // visits.
  if (needed.empty()) return 0;
  std::map<std::string, int32_t> left = collected;
  int32_t sets = 0;
  while (true) {
    for (const auto& [id, count] : needed) {
      // Indexing the copy adds a missing item as 0, so it fails any positive need. With 5 wood and
      // 3 stone against a set of 2 and 1, two sets leave 1 wood, and the answer is 2.
      if (left[id] < count) return sets;
    }
    for (const auto& [id, count] : needed) left[id] -= count;
    ++sets;
    // A set of nothing but zero counts would be taken for ever.
    bool takesAnything = false;
    for (const auto& [id, count] : needed) takesAnything = takesAnything || count > 0;
    if (!takesAnything) return sets;
  }
}

std::string EntersFromDropGameAnalysisRunner::RunEntersFromDropGameAnalysis(
    std::vector<std::string> locationIds, std::map<std::string, int32_t> neededItems, bool randomEnters,
    float probability, int32_t lvl, bool withResources, bool withMobs, bool withChests, int32_t runsCount) {
  // Picking a location takes the index modulo the list's size, or draws up to size minus one;
  // neither works on an empty list.
  if (locationIds.empty()) throw std::invalid_argument("The analysis needs at least one location");
  if (runsCount < 1) throw std::invalid_argument("The analysis needs at least one run");
  result_ = {};
  result_.Locations = locationIds;
  result_.NeededSet = neededItems;
  result_.WithRandomLocations = randomEnters;
  result_.UserLvl = lvl;
  result_.Probability = std::clamp(probability, 0.0f, 1.0f);
  std::vector<int32_t> entersToFind;
  for (int32_t runIndex = 0; runIndex < runsCount; ++runIndex) {
    // Every run begins in a new game with nothing collected, while the generator continues, so
    // random picks differ from run to run.
    run_.NewGame(lvl);
    std::map<std::string, int32_t> collected;
    int32_t enters = 0;
    bool found = false;
    while (!found && enters < maxEntersPerRun_) {
      // In turn means wrapping round: with two locations, visits 0, 1 and 2 go to the first, the
      // second and the first again.
      const std::string& id =
          randomEnters ? locationIds[std::uniform_int_distribution<size_t>(0, locationIds.size() - 1)(run_.Random())]
                       : locationIds[static_cast<size_t>(enters) % locationIds.size()];
      auto keep = [&](const std::vector<std::pair<std::string, int32_t>>& items) {
        for (const auto& [item, count] : items) {
          if (neededItems.contains(item)) collected[item] += count;
        }
      };
      run_.RollObjects(run_.LocationOf(id), {withResources, withMobs, withChests},
                       [&](const std::string&, const std::vector<std::pair<std::string, int32_t>>& items) { keep(items); });
      ++enters;
      // Tested after a complete visit, so a set finished by the first object still costs one whole
      // visit.
      found = CompleteSets(collected, neededItems) >= 1;
    }
    // Runs that gave up at the limit add their visits here too, but not to the list used for the
    // share below.
    result_.TotalEnters += enters;
    if (found) {
      ++result_.SetsFound;
      entersToFind.push_back(enters);
    }
  }
  // The visits by which the asked share of all runs had a whole set; 0 when fewer runs ever did.
  std::sort(entersToFind.begin(), entersToFind.end());
  // The share is of all runs and is rounded up: for 5 runs and 0.5 it is 2.5, so 3. If the
  // successful runs took 2, 3, 3 and 7 visits, the third value, 3, is the answer.
  const auto wanted = static_cast<size_t>(std::ceil(result_.Probability * static_cast<float>(runsCount)));
  // A share of 0 has no entry of its own, so the quickest successful run stands in.
  if (wanted == 0) result_.NumberOfVisits = entersToFind.empty() ? 0.0f : static_cast<float>(entersToFind.front());
  else if (wanted <= entersToFind.size()) result_.NumberOfVisits = static_cast<float>(entersToFind[wanted - 1]);
  Json json{{"Locations", result_.Locations},
            {"NeededSet", CountsJson(result_.NeededSet)},
            {"WithRandomLocations", result_.WithRandomLocations},
            {"UserLvl", result_.UserLvl},
            {"TotalEnters", result_.TotalEnters},
            {"SetsFound", result_.SetsFound},
            {"Probability", FloatJson(result_.Probability)},
            {"NumberOfVisits", FloatJson(result_.NumberOfVisits)}};
  const std::string text = json.dump();
  run_.Log(text);
  return text;
}

// ---------------------------------------------------------------- where items come from

ItemsAllocationGameAnalysisRunner::RunResult::PerItemData ItemsAllocationGameAnalysisRunner::Run(
    const std::vector<std::string>& locationIds, const std::string& needItem, int32_t lvl, int32_t entersCount,
    bool withResources, bool withMobs, bool withChests) {
  if (entersCount < 0) throw std::invalid_argument("The count of visits is never below 0");
  // Works on a local record and leaves result_ alone; the caller decides whether to keep it.
  RunResult::PerItemData data;
  data.ItemId = needItem;
  run_.NewGame(lvl);
  int32_t givingEnters = 0;
  for (int32_t enter = 0; enter < entersCount; ++enter) {
    for (const std::string& id : locationIds) {
      // Reset for each visit, so a visit counts once however many rolls gave the item: four hits
      // of one wood each add 4 to the total but 1 to the giving visits.
      bool gave = false;
      auto keep = [&](const std::string& source, const std::vector<std::pair<std::string, int32_t>>& items) {
        for (const auto& [item, count] : items) {
          if (item != needItem) continue;
          data.Allocation[source] += count;
          data.TotalResourceCount += count;
          gave = true;
        }
      };
      run_.RollObjects(run_.LocationOf(id), {withResources, withMobs, withChests}, keep);
      // Counts single location visits, so 10 rounds over 2 locations make 20.
      ++data.EntersCount;
      if (gave) ++givingEnters;
    }
  }
  // With no visits the share is 0, which avoids dividing zero by zero.
  data.Probability = data.EntersCount == 0 ? 0.0f : static_cast<float>(givingEnters) / static_cast<float>(data.EntersCount);
  return data;
}

std::string ItemsAllocationGameAnalysisRunner::RunItemsAllocationAnalysing(std::vector<std::string> locationIds,
                                                                           std::vector<std::string> items, int32_t lvl,
                                                                           int32_t entersCount, bool withResources,
                                                                           bool withMobs, bool withChests) {
  result_ = {};
  result_.LocationId = locationIds;
  result_.UserLvl = lvl;
  Json data = Json::array();
  for (const std::string& item : items) {
    // Each item is measured in a new game of its own, so the figures of two items come from
    // different visits.
    result_.ItemData.push_back(Run(locationIds, item, lvl, entersCount, withResources, withMobs, withChests));
    const RunResult::PerItemData& one = result_.ItemData.back();
    data.push_back(Json{{"ItemId", one.ItemId},
                        {"TotalResourceCount", one.TotalResourceCount},
                        {"EntersCount", one.EntersCount},
                        {"Probability", FloatJson(one.Probability)},
                        {"Allocation", CountsJson(one.Allocation)}});
  }
  Json json{{"LocationId", result_.LocationId}, {"UserLvl", result_.UserLvl}, {"ItemData", std::move(data)}};
  const std::string text = json.dump(2);
  run_.Log(text);
  return text;
}

// ---------------------------------------------------------------- how far weapons last

std::string DurabilityAnalysisRunner::RunDurabilityAnalysis(int32_t lvl, std::vector<std::string> locations,
                                                            bool isRandomEnter, std::map<std::string, int32_t> weapons,
                                                            std::set<std::string> excludedMobs,
                                                            std::set<std::string> excludedMobsTags) {
  result_ = {};
  run_.NewGame(lvl);
  const Definitions& defs = run_.Defs();
  std::vector<WeaponProxy> proxies;
  for (const auto& [id, count] : weapons) {
    const Weapon* weapon = defs.Get<Weapon>(id);
    if (weapon == nullptr) throw DefinitionNotFoundError("The record " + id + " is no weapon");
    // Copies of one weapon stand next to each other, in id order. The list is complete before the
    // fights begin, so the pointers handed out by inUse stay valid.
    for (int32_t i = 0; i < count; ++i) proxies.push_back({weapon, static_cast<float>(weapon->Durability)});
  }
  // Gives the first weapon with durability left, so one is worn out before the next is touched;
  // null means that all are spent.
  auto inUse = [&]() -> WeaponProxy* {
    for (WeaponProxy& proxy : proxies) {
      if (proxy.Durability > 0) return &proxy;
    }
    return nullptr;
  };
  SharedLogicRandom random;
  // Hit and damage rolls get a generator seeded from the run's own, so a given seed fixes them as
  // well. The mask keeps 31 bits, so the signed seed is never negative.
  random.ResetBySeed(static_cast<int32_t>(run_.Random()() & 0x7fffffff));
  // Shared by all fights of the analysis and not reset between enemies or locations.
  DamageRandomObject streak;
  for (const std::string& id : isRandomEnter ? run_.Shuffled(locations) : locations) {
    int32_t considered = 0;
    int32_t killed = 0;
    for (const std::string& object : run_.Enter(run_.LocationOf(id))) {
      const EnemyConfig* mob = nullptr;
      // Objects that are no mob and excluded mobs are left out before the count, so they do not
      // lower the location's coefficient.
      if (!defs.TryGetValue(object, mob) || excludedMobs.contains(mob->Id)) continue;
      if (std::any_of(mob->Tags.begin(), mob->Tags.end(), [&](const std::string& tag) { return excludedMobsTags.contains(tag); })) continue;
      ++considered;
      EnemyProxy enemy;
      enemy.Hp = static_cast<float>(mob->HP);
      enemy.Armor = ArmorInfo{.PhysArm = static_cast<float>(mob->PhysArm),
                              .ElemArm = static_cast<float>(mob->ElemArm),
                              .PierceArm = static_cast<float>(mob->PierceArm),
                              .PoisonArm = static_cast<float>(mob->PoisonArm),
                              .BleedingArm = static_cast<float>(mob->BleedingArm),
                              .Evasion = static_cast<float>(mob->Evasion),
                              .CritMultDefence = mob->CritDamageDefence,
                              .PhysicalResist = mob->PhysicalResist,
                              .ElementalResist = mob->ElementalResist,
                              .PierceResist = mob->PierceResist,
                              .PoisonResist = mob->PoisonResist,
                              .BleedingResist = mob->BleedingResist,
                              .Tags = mob->Tags};
      // A weapon wears only by the hits that land, as in a fight; the swings are bounded all the
      // same, for a weapon that could never hit.
      for (int64_t swing = 0; enemy.Hp > 0 && swing < kMaxSwingsPerEnemy; ++swing) {
        WeaponProxy* weapon = inUse();
        // With every weapon spent the enemy stays alive. It is already counted as considered, and
        // so are those after it, which pulls the coefficient down.
        if (weapon == nullptr) break;
        // The player's attack with the weapon, as a fight on the island computes it.
        AttackInfo attack = MemberOf<PlayerStatModuleCmd>(run_.Cmd())->GetPlayerAttackStatsWithRawModifiers(
            weapon->WeaponDef->GetAttackInfo());
        // The modifiers have to be applied before the damage is computed. The attack is moved into
        // that call, which is why each swing builds a new one.
        PlayerAttackModule::ApplyModifiers(attack);
        const Damage damage = DamageCalculator::ProceedDamage(std::move(attack), enemy.Armor, random, streak);
        if (damage.IsMiss) continue;
        weapon->Durability -= 1;
        enemy.Hp -= damage.PhysicalDamage + damage.ElementalDamage + damage.PierceDamage + damage.PoisonDamage +
                    damage.BleedingDamage;
      }
      // An enemy whose health starts at 0 counts as killed without a swing.
      if (enemy.Hp <= 0) ++killed;
    }
    // Three killed of four gives 0.75. A location with no enemy to consider counts as fully
    // cleared.
    const float coefficient = considered == 0 ? 1.0f : static_cast<float>(killed) / static_cast<float>(considered);
    // Added, not assigned: a location listed twice, cleared fully and then by half, ends at 1.5.
    result_.LocationsClearCoefficients[id] += coefficient;
  }
  Json coefficients = Json::object();
  for (const auto& [id, value] : result_.LocationsClearCoefficients) coefficients[id] = FloatJson(value);
  const std::string text = Json{{"LocationsClearCoefficients", std::move(coefficients)}}.dump();
  run_.Log(text);
  return text;
}

}  // namespace cairn::analysis
