/*
 * Keeps the saved state of the objects placed on islands: it fills an island from its map and a
 * drawn resources variant, applies the player's interactions to single objects, and releases what
 * objects own when an island goes. State is stored by scene name, while many calls take a location
 * id that is first resolved to its scene. An island must have a state entry before objects can be
 * registered on it, and its objects must be released before that entry is cleared. Interaction
 * methods look the object up, test its kind and condition, change the record and push events, in
 * an order that later checks rely on.
 */
#include "logic/locations/location_objects_module.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <utility>

#include "core/events/event_handler.h"
#include "core/hashing/string_hash.h"
#include "core/logging/logger.h"
#include "logic/items/dice_table.h"
#include "logic/items/drop_defs.h"
#include "logic/items/drop_module.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/equipment_module.h"
#include "logic/items/game_items_stack.h"
#include "logic/items/items_init_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/progression/collectable_items_module.h"
#include "logic/progression/statistic_module.h"

namespace cairn {
namespace {

using ObjectMap = Dictionary<int32_t, Poly<LocationObjectState>>;

// Turns a failed lookup into a KeyNotFoundError that names the kind and the id. The reference
// returned points at the record held by the definitions, so nothing is copied.
template <class T>
const T& RequireDef(const IDefinitions& definitions, const std::string& id, std::string_view kind) {
  const T* def = nullptr;
  if (!definitions.TryGetValue<T>(id, def)) throw KeyNotFoundError("no " + std::string(kind) + " has the id '" + id + "'");
  return *def;
}

// Folds only the ASCII letters A to Z, independent of the locale: 'Oak_Tree' equals 'oak_tree',
// while bytes outside that range must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Fills {0}, {1} and so on from args in order. Only the first occurrence of each mark is replaced,
// and an argument without a mark is dropped silently.
std::string Format(std::string text, std::initializer_list<std::string> args) {
  int i = 0;
  for (const std::string& arg : args) {
    const std::string mark = "{" + std::to_string(i++) + "}";
    const size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), arg);
  }
  return text;
}

// Reads an absent text as an empty one. The static string gives the returned reference something
// that outlives the call.
const std::string& Text(const Nullable<std::string>& s) {
  static const std::string kNone;
  return s ? *s : kNone;
}

}  // namespace

// The typed pointers serve to create records of a known kind; All serves to find the controller of
// an existing record. byKind_ is built from raw pointers taken out of All, so the shared pointers
// here are what this module holds to keep those controllers alive.
struct LocationObjectsModule::Controllers {
  std::shared_ptr<LocationSimpleObjectStateController> Simple;
  std::shared_ptr<LocationResourceObjectStateController> Resource;
  std::shared_ptr<LocationMobObjectStateController> Mob;
  std::shared_ptr<LocationChestObjectStateController> Chest;
  std::shared_ptr<LocationFactoryObjectStateController> Factory;
  std::shared_ptr<LocationTradeObjectStateController> Trade;
  std::shared_ptr<LocationDoorObjectStateController> Door;
  std::shared_ptr<LocationFogObjectStateController> Fog;
  std::shared_ptr<LocationLeverObjectStateController> Lever;
  std::shared_ptr<LocationTrapObjectStateController> Trap;
  std::shared_ptr<LocationPetObjectStateController> Pet;
  std::vector<std::shared_ptr<IIslandObjectStateController>> All;
};

// A new save starts with an island dictionary that is present but empty, the same shape the
// module's constructor gives a loaded save that has none.
std::shared_ptr<LocationObjectsModuleState> LocationsObjectsModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<LocationObjectsModuleState>();
  state->Info.emplace();
  return state;
}

// Collects the collaborators, builds the look-up tables and subscribes to the location events.
// experience_, wear_ and itemsInit_ are tested for null wherever they are used, so the module runs
// without those services; a missing object controller, in contrast, stops construction.
LocationObjectsModule::LocationObjectsModule(std::shared_ptr<LocationObjectsModuleState> state,
                                             const IDefinitions& definitions, EventManager& events,
                                             SharedLogicRandom& random, SharedLogicTime& time,
                                             Logger<LocationObjectsModule> logger,
                                             LocationsGeneratorModule& generator, StoragesModule& storages,
                                             PlayerInventoryModule& inventory, EquipmentModule& equipment,
                                             IslandMapsModule& maps, IslandObjectsInteractionResolverModule& resolver,
                                             DropModule& drops, di::IServiceProvider& services)
    : SerializableModuleBase(std::move(state)),
      definitions_(&definitions),
      events_(&events),
      random_(&random),
      time_(&time),
      logger_(std::move(logger)),
      generator_(&generator),
      storages_(&storages),
      inventory_(&inventory),
      equipment_(&equipment),
      maps_(&maps),
      resolver_(&resolver),
      drops_(&drops),
      experience_(services),
      statistics_(services),
      collectables_(services),
      itemsInit_(services),
      wear_(services),
      controllers_(std::make_shared<Controllers>()) {
  // One generic lambda resolves each typed controller and throws when the container has none, so
  // RegisterObjectInfoById can use the pointers without testing them.
  auto require = [&]<class T>(std::shared_ptr<T>& into) {
    into = services.GetService<T>();
    if (!into) throw std::logic_error("an island object controller is not registered");
  };
  require(controllers_->Simple);
  require(controllers_->Resource);
  require(controllers_->Mob);
  require(controllers_->Chest);
  require(controllers_->Factory);
  require(controllers_->Trade);
  require(controllers_->Door);
  require(controllers_->Fog);
  require(controllers_->Lever);
  require(controllers_->Trap);
  require(controllers_->Pet);
  controllers_->All = services.GetServices<IIslandObjectStateController>();
  std::vector<IIslandObjectStateController*> all;
  for (const auto& controller : controllers_->All) all.push_back(controller.get());
  byKind_ = IslandObjectControllers(all);
  for (const ToolConfig* tool : AllOrNone<ToolConfig>(definitions)) tools_.TryAdd(tool->Id, tool);
  // Groups the conditions by variant, so that DrawResourcesVariant finds the conditions of one
  // variant with a single look-up. A variant without an entry has no condition.
  for (const ResourceVariantSpawnTrigger* trigger : AllOrNone<ResourceVariantSpawnTrigger>(definitions))
    variantTriggers_[trigger->VariantId].push_back(trigger);
  // Later code dereferences Info without a test, for example when it stores or clears an island,
  // so a save that lacks the dictionary gets an empty one here.
  if (!State().Info) State().Info.emplace();
  // The handlers use the controllers and tables set up above, so subscribing comes last.
  events_->SubscribeTo(BindEventHandler<&LocationObjectsModule::OnEnterLocation>(this));
  events_->SubscribeTo(BindEventHandler<&LocationObjectsModule::OnLocationReset>(this));
  events_->SubscribeTo(BindEventHandler<&LocationObjectsModule::OnLocationDeactivate>(this));
  events_->SubscribeTo(BindEventHandler<&LocationObjectsModule::OnLocationSpawn>(this));
}

// Look-ups.

const Location* LocationObjectsModule::TryLocation(const std::string& locationId) const {
  const Location* location = nullptr;
  return definitions_->TryGetValue<Location>(locationId, location) ? location : nullptr;
}

const Location& LocationObjectsModule::RequireLocation(const std::string& locationId) const {
  return RequireDef<Location>(*definitions_, locationId, "Location");
}

// For places where the tool has to exist, such as the damage of a hit. CheckTool reads tools_
// directly instead, because there an unknown id is an ordinary answer.
const ToolConfig& LocationObjectsModule::RequireTool(const std::string& id) const {
  const ToolConfig* const* tool = tools_.Find(id);
  if (tool == nullptr) throw KeyNotFoundError("no ToolConfig has the id '" + id + "'");
  return **tool;
}

// The result of TryGetSceneName is not needed: a scene that was not filled in is itself the answer
// that there is none.
std::optional<std::string> LocationObjectsModule::SceneOf(const std::string& locationId) const {
  std::optional<std::string> scene;
  generator_->TryGetSceneName(locationId, scene);
  return scene;
}

// Returns null both for a name never stored and for one whose entry is present without a value,
// which is what clearing an island leaves behind. Callers therefore need not tell the two apart.
LocationState* LocationObjectsModule::FindIsland(const std::string& islandName) {
  if (!State().Info) return nullptr;
  Nullable<LocationState>* entry = State().Info->Find(islandName);
  return entry != nullptr && entry->has_value() ? &**entry : nullptr;
}
const LocationState* LocationObjectsModule::FindIsland(const std::string& islandName) const {
  return const_cast<LocationObjectsModule*>(this)->FindIsland(islandName);
}

// Returns null when the island, its object dictionary, the entry or the entry's value is missing.
// The pointer refers into the island's state and must not be used after the object is replaced or
// the island is cleared.
LocationObjectState* LocationObjectsModule::FindObject(const std::string& islandName, int32_t id) {
  LocationState* island = FindIsland(islandName);
  if (island == nullptr || !island->Objects) return nullptr;
  Poly<LocationObjectState>* object = island->Objects->Find(id);
  return object != nullptr && object->HasValue() ? object->Get() : nullptr;
}
const LocationObjectState* LocationObjectsModule::FindObject(const std::string& islandName, int32_t id) const {
  // The non-const form only reads, so casting const away here changes nothing; it keeps the
  // look-up rules in one place.
  return const_cast<LocationObjectsModule*>(this)->FindObject(islandName, id);
}

template <class Pred>
bool LocationObjectsModule::AnyObject(const std::string& islandName, Pred pred) const {
  // Stops at the first match. A missing island or dictionary counts as having no matching object,
  // and entries without a value are never passed to pred.
  const LocationState* island = FindIsland(islandName);
  if (island == nullptr || !island->Objects) return false;
  for (const auto& [id, object] : *island->Objects)
    if (object.HasValue() && pred(*object)) return true;
  return false;
}

// Events of the location life cycle.

void LocationObjectsModule::OnLocationSpawn(const LocationSpawnEvent& e) {
  const Location& location = RequireLocation(e.LocationId);
  // The home location keeps its objects when it spawns; other locations lose theirs here and are
  // to be filled again. The handlers for reset and deactivation below make no such exception.
  if (!location.IsHomeLocation()) RemoveIslandInfo(location);
}
void LocationObjectsModule::OnLocationReset(const LocationResetEvent& e) { RemoveIslandInfo(RequireLocation(e.LocationId)); }
// RequireLocation throws for an id without a definition, unlike entering a location, where
// RefreshIslandOnEnter logs the unknown id and returns.
void LocationObjectsModule::OnLocationDeactivate(const LocationDeactivateEvent& e) {
  RemoveIslandInfo(RequireLocation(e.LocationId));
}
void LocationObjectsModule::OnEnterLocation(const OnEnterLocationEvent& e) {
  LogInformation(logger_.Get(), "OnEnterLocationEvent " + e.ID);
  RefreshIslandOnEnter(e.ID);
}

// The island's life.

void LocationObjectsModule::CreateIslandInfo(const std::string& locationId) {
  // Only for an island without state. An existing one is left as it is, since overwriting it would
  // lose the storages and other things its objects own. The null argument means there are no old
  // records to carry over.
  const Location& location = RequireLocation(locationId);
  if (FindIsland(location.SceneName) != nullptr) {
    LogError(logger_.Get(), "try to create already created island");
    return;
  }
  GenerateIslandInfo(locationId, nullptr);
}

// Draws a variant, stores a fresh state for the scene and places objects on it. Records in old may
// be moved into the new state; the caller keeps the rest and must release them. On the early
// returns nothing is stored, so an island being regenerated stays without state and all its old
// records go to that release.
void LocationObjectsModule::GenerateIslandInfo(const std::string& locationId, ObjectMap* old) {
  const Location& location = RequireLocation(locationId);
  if (location.ResourcesVariants.Empty()) {
    LogError(logger_.Get(), location.SceneName + ": has no variants");
    return;
  }
  const LocationObjectsMapDef* map = nullptr;
  if (!definitions_->TryGetValue<LocationObjectsMapDef>(location.SceneName, map)) return;
  const std::string variant = DrawResourcesVariant(location);
  LocationState fresh;
  fresh.Hash = map->GetMap().Hash;
  fresh.Objects.emplace();
  fresh.RenewableObjectsTimestamps.emplace();
  fresh.SpawnVariant = variant;
  // The state has to be stored before objects are registered, because registration looks the
  // island up by name and throws when it is missing.
  State().Info->Set(location.SceneName, std::move(fresh));
  ProcessResourcesRegistration(locationId, variant, old);
  // fresh was moved into the dictionary, so the island is looked up again instead of written
  // through the local variable.
  FindIsland(location.SceneName)->LastRecreatedIslandTimeStamp = time_->GetTimeStamp();
  // Pushed last, when the objects and the time stamp are in place for a handler that reads them.
  events_->PushEvent(RecreateIslandEvent{locationId});
}

// Makes a weighted draw among the variants whose conditions hold. The caller has already refused a
// location without variants, so the table always has at least one unit.
std::string LocationObjectsModule::DrawResourcesVariant(const Location& location) {
  std::vector<std::pair<std::string, int32_t>> variants;
  for (const auto& [id, weight] : location.ResourcesVariants) variants.emplace_back(id, weight);
  std::vector<std::pair<std::string, int32_t>> byHash = variants;
  // Adding the units by descending hash of their id makes their order independent of the order of
  // entries in the dictionary. The stable sort keeps variants of equal hash in dictionary order.
  std::stable_sort(byHash.begin(), byHash.end(), [](const auto& a, const auto& b) {
    return StringHash(std::string_view(a.first)) > StringHash(std::string_view(b.first));
  });
  AbstractDiceTable<WithIdDiceUnit> table;
  for (const auto& [id, weight] : byHash) {
    bool may = true;
    if (const auto* triggers = variantTriggers_.Find(id)) {
      for (const ResourceVariantSpawnTrigger* trigger : *triggers) {
        StatisticModule* statistics = statistics_.Value();
        // A statistics module is needed only when a variant has a condition. Throwing is preferred
        // to a guess, as either answer would change which variants can be drawn.
        if (statistics == nullptr) throw std::logic_error("no statistics module is registered to check a condition");
        if (!statistics->CheckConditionByType(trigger->CompareType, trigger->ItemId, trigger->Counter,
                                              trigger->Action)) {
          // One failed condition rules the variant out, so the remaining ones are not asked.
          may = false;
          break;
        }
      }
    }
    if (may) table.AddUnit(WithIdDiceUnit{id, static_cast<float>(weight)});
  }
  // When the conditions have ruled out every variant, all of them take part again, conditions
  // ignored and in dictionary order, so that the draw still has something to return.
  if (table.Units().empty())
    for (const auto& [id, weight] : variants) table.AddUnit(WithIdDiceUnit{id, static_cast<float>(weight)});
  return table.Dice(*random_).Id;
}

namespace {

// Working data of one map point during a single registration run. ID is a random number used to
// shuffle the points. PrioritizationRadius stays 0 until an object is placed on the point.
// PrioritizationPointId names the placed point this one is pulled towards, and is absent when
// there is none.
struct GenData {
  int32_t ID = 0;
  std::vector<std::string> AllowedIds;
  int32_t PrioritizationRadius = 0;
  bool NeedPrioritize = false;
  std::optional<int32_t> PrioritizationPointId;
};
// A small handle that is copied between the lists. Gen is owned by the list gens of the run, so
// every copy for a point shares one GenData and sees a change made through another copy.
struct PointPair {
  const LocationMapPointDef* Point;
  GenData* Gen;
};
// An object to place with its counts per spawn behaviour variant. SumCount is the plain sum of
// those counts: 2 for one key and 3 for another give 5.
struct ResourceData {
  const IslandSpawnable* Def;
  const Dictionary<std::string, int32_t>* Variants;
  int32_t SumCount;
};

// Compares points by address, which works because the handles of a point all refer to the same
// entry of the map. A point not in the list is ignored.
void Erase(std::vector<PointPair>& pairs, const LocationMapPointDef* point) {
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](const PointPair& p) { return p.Point == point; }),
              pairs.end());
}

}  // namespace

// Objects of higher priority take their points first; a point that wants a prioritised
// neighbour is pulled to the first placed object whose radius covers it; a point that keeps its
// object through regenerations takes the old record whichever object asked for it.
void LocationObjectsModule::ProcessResourcesRegistration(const std::string& locationId,
                                                         const std::string& diceResultId, ObjectMap* oldObjects) {
  // Works in three steps: prepare one GenData for each map point, sort the objects, then let each
  // object in turn take points from the shared pool. A missing preset, variant, map or object
  // definition throws and ends the run.
  const Location& location = RequireLocation(locationId);
  const auto& variant = RequireDef<LocationResourcesVariantDef>(*definitions_, diceResultId, "LocationResourcesVariantDef");
  const auto& map = RequireDef<LocationObjectsMapDef>(*definitions_, location.SceneName, "LocationObjectsMapDef").GetMap();
  const std::string& scene = location.SceneName;

  std::vector<std::unique_ptr<GenData>> gens;
  std::vector<PointPair> pointsPool;
  for (const auto& [id, point] : map.Objects) {
    auto gen = std::make_unique<GenData>();
    // One number is drawn for every point, in map order, whether or not the point is used later.
    // Skipping some of the draws would shift what the shared generator gives to everything after
    // it.
    gen->ID = random_->Next();
    for (const std::string& presetId : point.PresetIds) {
      const auto& preset = RequireDef<LocationObjectsPreset>(*definitions_, presetId, "LocationObjectsPreset");
      gen->AllowedIds.insert(gen->AllowedIds.end(), preset.AllowedIds.begin(), preset.AllowedIds.end());
    }
    const IslandSpawnable* first = nullptr;
    // Only the first allowed id decides whether the point looks for a prioritised neighbour. An id
    // without a definition counts as no.
    gen->NeedPrioritize = variant.SpawnMobsNearChests && !gen->AllowedIds.empty() &&
                          definitions_->TryGetValue<IslandSpawnable>(gen->AllowedIds[0], first) &&
                          first->SpawnNearPriorityPoints();
    pointsPool.push_back(PointPair{&point, gen.get()});
    gens.push_back(std::move(gen));
  }

  std::vector<ResourceData> objects;
  for (const auto& [id, variants] : variant.ResourcesPool) {
    int32_t sum = 0;
    for (const auto& [key, count] : variants) sum += count;
    objects.push_back(ResourceData{&RequireDef<IslandSpawnable>(*definitions_, id, "IslandSpawnable"), &variants, sum});
  }
  // Higher spawn priority goes first; within one priority the object with fewer pieces goes first,
  // so the small groups are placed before the large ones use up the points. With equal priority, a
  // sum of 2 precedes a sum of 10. The id's hash settles what is still equal, whatever the
  // dictionary order.
  std::stable_sort(objects.begin(), objects.end(), [](const ResourceData& a, const ResourceData& b) {
    if (a.Def->SpawnPriority() != b.Def->SpawnPriority()) return a.Def->SpawnPriority() > b.Def->SpawnPriority();
    if (a.SumCount != b.SumCount) return a.SumCount < b.SumCount;
    return StringHash(std::string_view(a.Def->Id)) > StringHash(std::string_view(b.Def->Id));
  });

  // Kept in the order of placement, since the search for a covering neighbour below takes the
  // first match.
  std::vector<PointPair> spawnedPoints;
  // True for a point that never regenerates and has an entry in the old records. On first creation
  // oldObjects is null, so no point keeps anything.
  const auto keepsOld = [&](const PointPair& p) {
    return p.Point->RegenerationType == PointRegenerationType::Never && oldObjects != nullptr &&
           oldObjects->ContainsKey(p.Point->Id);
  };

  for (const ResourceData& object : objects) {
    // Built anew for each object from what is left in the pool, so a point taken by an earlier
    // object cannot be chosen again. Ids are compared without regard to case.
    std::vector<PointPair> correct;
    for (const PointPair& p : pointsPool) {
      if (std::any_of(p.Gen->AllowedIds.begin(), p.Gen->AllowedIds.end(),
                      [&](const std::string& allowed) { return EqualsIgnoreCase(allowed, object.Def->Id); }))
        correct.push_back(p);
    }
    // Places the object on p and takes the point out of both lists. p must not refer to an element
    // of pointsPool or correct, because Erase shifts their elements and p is read again
    // afterwards; the callers pass an element of q or a local copy.
    const auto registerOne = [&](const PointPair& p) {
      if (keepsOld(p)) {
        RegisterObjectInfo(scene, p.Point->Id, oldObjects);
      } else {
        RegisterObjectInfoById(location, scene, p.Point->Id, object.Def->Id);
      }
      Erase(pointsPool, p.Point);
      Erase(correct, p.Point);
      // From here on, points not yet examined can be pulled to this one, if the radius is at least
      // 1.
      p.Gen->PrioritizationRadius = object.Def->PriorityRadius();
      spawnedPoints.push_back(p);
    };
    for (const auto& [key, resCount] : *object.Variants) {
      std::vector<PointPair> candidates;
      for (const PointPair& p : correct) {
        // An empty key accepts any point; another key accepts only points with exactly that spawn
        // behaviour variant.
        if (!key.empty() && p.Point->SpawnBehaviourVariantId != key) continue;
        if (p.Gen->NeedPrioritize) {
          // The first placed point whose radius covers p wins, even when a later one is nearer.
          // The border counts as covered: a radius of 10 accepts a rounded distance of exactly 10.
          for (const PointPair& placed : spawnedPoints) {
            if (placed.Gen->PrioritizationRadius < 1) continue;
            const float distance =
                RoundDiceDraw(SharedVector3::Distance(placed.Point->SpawnPosition, p.Point->SpawnPosition));
            if (distance <= static_cast<float>(placed.Gen->PrioritizationRadius)) {
              p.Gen->PrioritizationPointId = placed.Point->Id;
              LogInformation(logger_.Get(),
                             Format("set high registration priority for point {0} cause it is in radius of point {1}",
                                    {std::to_string(p.Point->Id), std::to_string(placed.Point->Id)}));
              break;
            }
          }
          // The search is made once, when the point is first a candidate. Its result stays in the
          // shared GenData for later keys and objects, and a point that found no neighbour is not
          // searched again.
          p.Gen->NeedPrioritize = false;
        }
        candidates.push_back(p);
      }

      // Asking for 5 with 3 candidates gives 3 and a logged shortage. Asking for -1 gives min(-1,
      // 3) = -1, which logs nothing and is turned into 3 below, that is, every candidate.
      int32_t count = std::min<int32_t>(resCount, static_cast<int32_t>(candidates.size()));
      if (count < resCount) {
        LogError(logger_.Get(), Format("not enough points to spawn {0} : {1}/{2}",
                                       {object.Def->Id, std::to_string(count), std::to_string(resCount)}));
      }
      if (count == -1) count = static_cast<int32_t>(candidates.size());
      if (count == 0) continue;
      std::vector<PointPair> q = candidates;
      // Points that keep their old object come first, so that they are claimed before the count
      // runs out. The others follow by descending random ID, which is what shuffles them.
      std::stable_sort(q.begin(), q.end(), [&](const PointPair& a, const PointPair& b) {
        const bool ka = keepsOld(a), kb = keepsOld(b);
        if (ka != kb) return ka;
        return a.Gen->ID > b.Gen->ID;
      });
      // Groups the pulled points by the placed point they belong to. Inside a group the order of q
      // is kept, so kept points still lead.
      std::map<int32_t, std::vector<PointPair>> prioritized;
      int32_t n = 0;
      for (const PointPair& p : q) {
        if (!p.Gen->PrioritizationPointId) continue;
        prioritized[*p.Gen->PrioritizationPointId].push_back(p);
        ++n;
      }
      std::vector<int32_t> keys;
      for (const auto& [k, group] : prioritized) keys.push_back(k);
      // Takes one point from each group per pass, from the highest key to the lowest, so that the
      // pieces spread over the neighbours. With count 3 and groups 4: a, b and 9: c, the first
      // pass takes c and a, the second takes b.
      while (n > 0 && count > 0) {
        for (size_t i = keys.size(); i-- > 0 && count > 0;) {
          std::vector<PointPair>& group = prioritized[keys[i]];
          // A copy, since the next line removes the element from its group.
          const PointPair p = group.front();
          group.erase(group.begin());
          registerOne(p);
          // Without this the final loop would place a second object on the same point.
          Erase(q, p.Point);
          // Removing an emptied group leaves the lower indexes alone, which is why the loop counts
          // down. front() must never meet an empty group.
          if (group.empty()) keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
          --count;
          --n;
        }
      }
      // What remains of count goes to the points left in q, in their shuffled order. If count is
      // still above 0 here, the pulled points have all been used.
      for (int32_t i = 0; i < count && i < static_cast<int32_t>(q.size()); ++i) registerOne(q[static_cast<size_t>(i)]);
    }
  }
}

void LocationObjectsModule::RegisterObjectInfoById(const Location& location, const std::string& islandName,
                                                   int32_t objectIndex, const std::string& configId) {
  // An object already on the point wins and is not replaced, so registering twice keeps the first
  // record with its progress.
  if (FindObject(islandName, objectIndex) != nullptr) return;
  const auto& map = RequireDef<LocationObjectsMapDef>(*definitions_, islandName, "LocationObjectsMapDef").GetMap();
  const LocationMapPointDef* point = map.Objects.Find(objectIndex);
  if (point == nullptr)
    throw KeyNotFoundError("the map of " + islandName + " has no point " + std::to_string(objectIndex));
  const IWithIdItemDefinition* record = nullptr;
  if (!definitions_->TryGetValue<IWithIdItemDefinition>(configId, record))
    throw KeyNotFoundError("no record has the id '" + configId + "'");
  const int32_t id = point->Id;
  // The point's hash at this moment is handed to the new record, alongside the point's own id.
  const int32_t hash = point->ComputeHash();
  Poly<LocationObjectState> made;
  // The type of the definition picks the controller, and the first matching branch wins. Some
  // controllers need a value from the definition besides the id, such as the number of adverts or
  // the factory. A new kind of object needs its own branch here, or it falls to the simple kind at
  // the end.
  Controllers& c = *controllers_;
  if (dynamic_cast<const EnemyConfig*>(record) != nullptr) {
    made = c.Mob->CreateById(id, hash, configId);
  } else if (dynamic_cast<const IslandPrefabs*>(record) != nullptr) {
    made = c.Resource->CreateById(id, hash, configId);
  } else if (const auto* chest = dynamic_cast<const IslandChests*>(record)) {
    made = c.Chest->CreateById(id, hash, configId, chest->ShowAdsCount);
  } else if (const auto* factory = dynamic_cast<const IslandFactory*>(record)) {
    made = c.Factory->CreateById(id, hash, factory->FactoryId, factory->IsBroken, configId);
  } else if (const auto* trade = dynamic_cast<const IslandTrade*>(record)) {
    made = c.Trade->CreateById(id, hash, configId, WithIdItemHashName(trade->TradeId));
  } else if (const auto* door = dynamic_cast<const LocationDoorDef*>(record)) {
    made = c.Door->CreateById(id, hash, configId, door->ShowAdsCount);
  } else if (dynamic_cast<const LocationFog*>(record) != nullptr) {
    made = c.Fog->CreateById(id, hash, configId);
  } else if (dynamic_cast<const LocationLever*>(record) != nullptr) {
    made = c.Lever->CreateById(id, hash, configId);
  } else if (dynamic_cast<const LocationTrapDef*>(record) != nullptr) {
    made = c.Trap->CreateById(id, hash, configId);
  } else if (const auto* plane = dynamic_cast<const PlaneIslandPoint*>(record)) {
    // The same definition type covers two kinds of record: a point of type Pet becomes a pet
    // object, which also needs the location, and the other types become simple objects.
    made = plane->Type == PlaneIslandPoint::PointType::Pet ? c.Pet->CreateById(id, hash, plane->Id, location)
                                                            : c.Simple->CreateById(id, hash, plane->Id);
  } else {
    made = c.Simple->CreateById(id, hash, configId);
  }
  LocationState* island = FindIsland(islandName);
  // Placing objects presumes that the island's state exists; only the dictionary inside it is
  // created on demand.
  if (island == nullptr) throw std::logic_error("the island " + islandName + " has no state to place objects in");
  if (!island->Objects) island->Objects.emplace();
  island->Objects->Set(id, std::move(made));
}

// Moves the record out of objects instead of copying it. The entry left behind holds no value,
// which is how RegenerateIslandInfo knows not to release a record that lives on in the new state.
// A null objects does nothing.
void LocationObjectsModule::RegisterObjectInfo(const std::string& islandName, int32_t id, ObjectMap* objects) {
  if (objects == nullptr) return;
  LocationState* island = FindIsland(islandName);
  if (island == nullptr) throw std::logic_error("the island " + islandName + " has no state to place objects in");
  if (!island->Objects) island->Objects.emplace();
  island->Objects->Set(id, std::move(objects->At(id)));
}

void LocationObjectsModule::UpdateObjectInfo(const std::string& islandName, int32_t objectIndex,
                                             Poly<LocationObjectState> locationObject, bool isRenewable) {
  // An empty value is logged and refused, so an existing record cannot be wiped through this
  // method.
  if (!locationObject.HasValue()) {
    LogError(logger_.Get(),
             Format("Trying update null object {0} {1}", {islandName, std::to_string(objectIndex)}));
    return;
  }
  LocationState* island = FindIsland(islandName);
  if (island == nullptr) throw std::logic_error("the island " + islandName + " has no state");
  if (!island->Objects) island->Objects.emplace();
  island->Objects->Set(objectIndex, std::move(locationObject));
  // The time stamp is written only for a renewable object; for others an earlier stamp under the
  // same index is left as it was.
  if (isRenewable) {
    if (!island->RenewableObjectsTimestamps) island->RenewableObjectsTimestamps.emplace();
    island->RenewableObjectsTimestamps->Set(objectIndex, time_->GetTimeStamp());
  }
}

// Entering rebuilds an island only when the maps module reports a changed object hash; otherwise
// the saved objects stay. An unknown location is logged and does not throw.
void LocationObjectsModule::RefreshIslandOnEnter(const std::string& locationId) {
  const Location* location = TryLocation(locationId);
  if (location == nullptr) {
    LogError(logger_.Get(), "It is null " + locationId);
    return;
  }
  if (maps_->HasAnyIslandObjectHashChanged(location->SceneName, *State().Info)) {
    LogInformation(logger_.Get(), "RemoveIslandObjectsInfo for location " + locationId +
                                      " (scene name : " + location->SceneName + ")");
    RegenerateIslandInfo(locationId);
  } else {
    LogInformation(logger_.Get(), "Renew all island objects for location " + locationId + " not need");
  }
}

// Rebuilds an island while keeping the records of points that never regenerate. The order matters:
// take the old objects out, clear the entry, generate, then release what was not carried over.
void LocationObjectsModule::RegenerateIslandInfo(const std::string& locationId) {
  const Location& location = RequireLocation(locationId);
  LocationState* island = FindIsland(location.SceneName);
  if (island == nullptr) {
    LogError(logger_.Get(), "try to refresh island before creation");
    return;
  }
  // Clearing the entry below destroys the island's state, so the objects are moved out first. The
  // pointer island must not be used after that.
  ObjectMap old = island->Objects ? std::move(*island->Objects) : ObjectMap();
  State().Info->Set(location.SceneName, std::nullopt);
  // A record of a point that never regenerates is carried over only if some object of the new
  // variant takes that point. If none does, it stays in old and is released below.
  GenerateIslandInfo(locationId, &old);
  // What was carried over moved out of old; the rest goes.
  for (auto [id, object] : old)
    if (object.HasValue()) Release(*object);
}

void LocationObjectsModule::Release(LocationObjectState& object) {
  // The controller goes first and may already remove the storage; the Contains test below then
  // prevents a second removal. A record for which no controller is found skips straight to the
  // storage.
  if (IIslandObjectStateController* controller = byKind_.For(object)) controller->OnRemove(object);
  // A kind whose controller keeps no container never has one; should a save say otherwise,
  // the storage still goes with its object.
  if (object.InventoryId >= StoragesModule::FirstStorageId && storages_->Contains(object.InventoryId))
    storages_->UnRegisterStorage(object.InventoryId);
}

// Both forms release every object through its controller: a storage, a work bench or a repair
// contract left behind would stay in the save for good.
void LocationObjectsModule::RemoveIslandInfo(const Location& location) {
  // The island may be missing: then there is nothing to release, and the entry is still written as
  // absent.
  LogInformation(logger_.Get(), "Removing island info " + location.SceneName);
  if (LocationState* island = FindIsland(location.SceneName)) {
    if (island->Objects)
      for (auto [id, object] : *island->Objects)
        if (object.HasValue()) Release(*object);
  }
  // The name stays in the dictionary without a value, which FindIsland reads as no island.
  // CreateIslandInfo can therefore fill it again.
  State().Info->Set(location.SceneName, std::nullopt);
}

// Takes the scene name instead of a Location, so that HandleDefsChange can also clear an island
// whose definition is gone. A name without state returns early and adds no entry.
void LocationObjectsModule::RemoveIslandObjectsInfo(const std::string& sceneName, bool) {
  LocationState* island = FindIsland(sceneName);
  if (island == nullptr) return;
  if (island->Objects)
    for (auto [id, object] : *island->Objects)
      if (object.HasValue()) Release(*object);
  State().Info->Set(sceneName, std::nullopt);
}

void LocationObjectsModule::HandleDefsChange() {
  // The names are copied first, because removing an island writes to the dictionary that would
  // otherwise be walked at the same time.
  std::vector<std::string> keys;
  for (const auto& [key, entry] : *State().Info) keys.push_back(key);
  for (const std::string& key : keys) {
    bool defined = false;
    // An island belongs to a location when the scene names are equal. If no location has the
    // scene, its objects are released and the entry cleared.
    for (const Location* location : AllOrNone<Location>(*definitions_)) defined = defined || location->SceneName == key;
    if (!defined) {
      RemoveIslandObjectsInfo(key, false);
      continue;
    }
    LocationState* island = FindIsland(key);
    if (island == nullptr || !island->Objects) continue;
    // Ids are copied and each object is looked up again, so the walk does not depend on the
    // dictionary staying unchanged while controllers refresh their records. An object that is no
    // longer there is skipped.
    std::vector<int32_t> ids;
    for (const auto& [id, object] : *island->Objects) ids.push_back(id);
    for (int32_t id : ids) {
      LocationObjectState* object = FindObject(key, id);
      if (object == nullptr) continue;
      if (IIslandObjectStateController* controller = byKind_.For(*object)) controller->RefreshOnDefsChange(*object);
    }
  }
}

// Asks the same question as RefreshIslandOnEnter but changes nothing, so a caller can learn
// beforehand whether entering would rebuild the island. An unknown location is logged and answered
// with false.
bool LocationObjectsModule::LocationChangedByDefs(const std::string& locationId) const {
  const Location* location = TryLocation(locationId);
  if (location == nullptr) {
    LogError(logger_.Get(), "It is null " + locationId);
    return false;
  }
  return maps_->HasAnyIslandObjectHashChanged(location->SceneName, *State().Info);
}

// Queries.

const LocationState* LocationObjectsModule::GetIslandInfo(const std::string& islandName) const {
  return FindIsland(islandName);
}
const LocationObjectState* LocationObjectsModule::GetIslandObjectInfo(const std::string& islandName, int32_t id) const {
  return FindObject(islandName, id);
}
bool LocationObjectsModule::IsObjectRegistered(const std::string& islandName, int32_t objectIndex) const {
  return FindObject(islandName, objectIndex) != nullptr;
}
// Returns a stamp of 0 when the scene is unknown or the island has no state.
SharedLogicTimeStamp LocationObjectsModule::GetLastRecreatedIslandTimeStamp(const std::string& locationId) const {
  const std::optional<std::string> scene = SceneOf(locationId);
  const LocationState* island = scene ? FindIsland(*scene) : nullptr;
  return island != nullptr ? island->LastRecreatedIslandTimeStamp : SharedLogicTimeStamp(0);
}

// The name stored in the record wins. Without one, a name is picked from the definition, and since
// it is not stored, two calls can give different names.
Nullable<std::string> LocationObjectsModule::GetPrefabName(const LocationObjectState& state) const {
  if (state.PrefabName && !state.PrefabName->empty()) return state.PrefabName;
  const IslandSpawnable* def = nullptr;
  if (!state.ConfigID || !definitions_->TryGetValue<IslandSpawnable>(*state.ConfigID, def)) return std::nullopt;
  // A local generator is used so that a mere query does not advance random_, whose sequence
  // decides variants and placement.
  SharedLogicRandom views;  // seeded from the tick counter
  return def->GetRandomPrefabName(views);
}

// The kind is judged by the type of the record, not by its definition. Dead resources stay in the
// dictionary, so IsAlive has to be tested as well.
bool LocationObjectsModule::HasAnyAliveResource(const std::string& islandName) const {
  return AnyObject(islandName, [](const LocationObjectState& o) {
    return dynamic_cast<const LocationResourceObjectState*>(&o) != nullptr && o.IsAlive;
  });
}
// Answers for the location the player is on at the moment; without a current location or scene the
// answer is false.
bool LocationObjectsModule::HasAnyAliveResourceOnLocation() const {
  const Nullable<std::string> current = generator_->GetCurrentLocationId();
  if (!current) return false;
  const std::optional<std::string> scene = SceneOf(*current);
  return scene && HasAnyAliveResource(*scene);
}
bool LocationObjectsModule::HasAnyAliveMob(const std::string& islandName) const {
  return AnyObject(islandName, [](const LocationObjectState& o) {
    return dynamic_cast<const LocationMobObjectState*>(&o) != nullptr && o.IsAlive;
  });
}
bool LocationObjectsModule::HasAnyAliveMobOnLocation(const std::string& locationId) const {
  return HasAnyAliveMob(generator_->GetSceneName(locationId));
}
bool LocationObjectsModule::HasAnyAliveMobWithId(const std::string& locationId, const std::string& mobId) const {
  return AnyObject(generator_->GetSceneName(locationId), [&](const LocationObjectState& o) {
    return dynamic_cast<const LocationMobObjectState*>(&o) != nullptr && o.IsAlive && Text(o.ConfigID) == mobId;
  });
}
// A mob matches when its id is one of ids; an empty list therefore matches none.
bool LocationObjectsModule::HasAnyAliveMobWithIds(const std::string& locationId, const List<std::string>& ids) const {
  return AnyObject(generator_->GetSceneName(locationId), [&](const LocationObjectState& o) {
    return dynamic_cast<const LocationMobObjectState*>(&o) != nullptr && o.IsAlive &&
           std::find(ids.begin(), ids.end(), Text(o.ConfigID)) != ids.end();
  });
}
bool LocationObjectsModule::HasAnyAliveObjectOnLocation(const std::string& islandName) const {
  return AnyObject(islandName, [](const LocationObjectState& o) { return o.IsAlive; });
}
// Counts the whole island, where the queries above stop at the first match. An unknown location or
// an island without objects gives 0.
int32_t LocationObjectsModule::AliveMobsCount(const std::string& locationId) const {
  const std::optional<std::string> scene = SceneOf(locationId);
  const LocationState* island = scene ? FindIsland(*scene) : nullptr;
  if (island == nullptr || !island->Objects) return 0;
  int32_t count = 0;
  for (const auto& [id, object] : *island->Objects)
    if (object.HasValue() && object->IsAlive && dynamic_cast<const LocationMobObjectState*>(object.Get()) != nullptr)
      ++count;
  return count;
}

// Tools.

LocationObjectsModule::ToolCheckCase LocationObjectsModule::CheckTool(const std::string& weaponId, ToolTypes type,
                                                                     int32_t level) const {
  // Where no tool is needed, any weapon or none will do. An unknown weapon or one of another type
  // is Wrong, and the right type with too low a level is NeedBetter: level 2 against a required 3
  // is NeedBetter, 3 against 3 is Correct.
  if (type == ToolTypes::None) return ToolCheckCase::Correct;
  const ToolConfig* const* tool = weaponId.empty() ? nullptr : tools_.Find(weaponId);
  if (tool == nullptr || (*tool)->Type != type) return ToolCheckCase::Wrong;
  return (*tool)->Level >= level ? ToolCheckCase::Correct : ToolCheckCase::NeedBetter;
}

bool LocationObjectsModule::IsCorrectTool(const std::string& weaponId, ToolTypes type, int32_t level) const {
  return CheckTool(weaponId, type, level) == ToolCheckCase::Correct;
}

LocationObjectsModule::ToolCheckCase LocationObjectsModule::HaveCorrectToolInInventory(ToolTypes type,
                                                                                      int32_t level) const {
  bool seen = false;
  for (const GameItemsStack& stack : inventory_->GetAllElements()) {
    // Skips slots that hold nothing: no count or no item hash. An item whose id cannot be given is
    // passed over too.
    if (stack.Count <= 0 || stack.ItemHash.Value == 0) continue;
    const std::optional<std::string_view> id = stack.ItemId();
    if (!id) continue;
    const ToolConfig* const* tool = tools_.Find(std::string(*id));
    if (tool == nullptr || (*tool)->Type != type) continue;
    if ((*tool)->Level >= level) return ToolCheckCase::Correct;
    // A tool of the right type but too low a level does not end the search, as a later stack may
    // be good enough. It only turns the final answer from Wrong into NeedBetter.
    seen = true;
  }
  return seen ? ToolCheckCase::NeedBetter : ToolCheckCase::Wrong;
}

LocationObjectsModule::ToolCheckCase LocationObjectsModule::CheckTools(ToolTypes type, int32_t level) const {
  // Asks the main hand, then the inventory, then the offhand, and returns at the first Correct. An
  // empty hand is passed on as an empty id, which is Wrong unless no tool is needed.
  const Weapon* main = equipment_->GetMainHandWeapon();
  const ToolCheckCase a = CheckTool(main != nullptr ? main->Id : std::string(), type, level);
  if (a == ToolCheckCase::Correct) return a;
  const ToolCheckCase b = HaveCorrectToolInInventory(type, level);
  if (b == ToolCheckCase::Correct) return b;
  const Weapon* off = equipment_->GetOffhandWeapon();
  const ToolCheckCase c = CheckTool(off != nullptr ? off->Id : std::string(), type, level);
  // A fitting offhand tool counts only if the weapons can be switched. If they cannot, c does not
  // help the final answer, which then rests on a and b.
  if (c == ToolCheckCase::Correct && equipment_->CanSwitchWeapon()) return c;
  return NeedBetter(a) || NeedBetter(b) || NeedBetter(c) ? ToolCheckCase::NeedBetter : ToolCheckCase::Wrong;
}

// Collect checks.

// The room test asks that one of the possible items fits: finishing the resource gives one
// roll of its table, and what does not fit is announced by the resolver.
bool LocationObjectsModule::CanBeStoredResource(const std::string& islandPrefab, bool silence) {
  const IslandPrefabs* resource = nullptr;
  // An id that is no resource is not held back by this check; the caller's other tests decide. A
  // resource whose table has no possible item ends with room false.
  if (!definitions_->TryGetValue<IslandPrefabs>(islandPrefab, resource)) return true;
  bool room = false;
  for (const DropModule::DropResult& possible : drops_->GetAllPossibleDrop(resource->DropId))
    room = room || inventory_->GetItemCountCanBeStoraged(possible.Id) > 0;
  if (!room && !silence) events_->PushEvent(NotEnoughPlaceInInventoryEvent{});
  return room;
}

bool LocationObjectsModule::CanHaveToolResource(const std::string& islandPrefab, bool silence) {
  const IslandPrefabs* resource = nullptr;
  if (!definitions_->TryGetValue<IslandPrefabs>(islandPrefab, resource)) return true;
  const ToolCheckCase c = CheckTools(resource->ToolType, resource->Level);
  if (c == ToolCheckCase::Correct) return true;
  // The flag in the event tells the two refusals apart: true when a tool of the right type is
  // there but too weak, false when there is none.
  if (!silence) events_->PushEvent(HaveNoToolEvent{resource->ToolType, c == ToolCheckCase::NeedBetter});
  return false;
}

LocationObjectsModule::CanCollectCheckCase LocationObjectsModule::CheckCanStartCollectResource(
    const std::string& islandPrefab, bool silence) {
  // Room is tested before the tool, and the first failure ends the check, so a refusal pushes one
  // event even when both conditions fail.
  if (!CanBeStoredResource(islandPrefab, silence)) return CanCollectCheckCase::InventoryFull;
  if (!CanHaveToolResource(islandPrefab, silence)) return CanCollectCheckCase::NoTool;
  return CanCollectCheckCase::CanCollect;
}

bool LocationObjectsModule::CanStartCollectResource(const std::string& islandPrefab, bool silence) {
  return CheckCanStartCollectResource(islandPrefab, silence) == CanCollectCheckCase::CanCollect;
}

// Resources and collectables.

void LocationObjectsModule::ProcessIslandSpawnableInteraction(const std::string& islandName,
                                                              const std::string& locationId, int32_t objectIndex,
                                                              const std::string& weapoinId, bool byKick) {
  // The definition of the object decides the path: a resource takes a hit, a collectable is picked
  // up, and other kinds are left alone. A missing object or definition ends the call without an
  // event.
  LocationObjectState* object = FindObject(islandName, objectIndex);
  const IWithIdItemDefinition* record = nullptr;
  if (object == nullptr || !object->ConfigID ||
      !definitions_->TryGetValue<IWithIdItemDefinition>(*object->ConfigID, record))
    return;
  if (const auto* resource = dynamic_cast<const IslandPrefabs*>(record)) {
    // silence is false, so the check itself announces a full inventory or a missing tool.
    if (CheckCanStartCollectResource(*object->ConfigID, false) != CanCollectCheckCase::CanCollect) return;
    // The stored record can be of another kind than the definition now says; such an object is
    // left untouched.
    auto* state = dynamic_cast<LocationResourceObjectState*>(object);
    if (state == nullptr) return;
    HitResource(islandName, locationId, *state, *resource, weapoinId, byKick);
    return;
  }
  // A collectable is picked up once: the counter counts only a live one.
  const auto* collectable = dynamic_cast<const CollectableItemDefinition*>(record);
  if (collectable != nullptr && object->IsAlive) {
    collectables_->IncreaseCounter(*collectable, 1);
    object->IsAlive = false;
    object->AlreadyInteracted = true;
  }
}

void LocationObjectsModule::HitResource(const std::string& islandName, const std::string& locationId,
                                        LocationResourceObjectState& s, const IslandPrefabs& def,
                                        const std::string& weaponId, bool byKick) {
  // Applies one hit. Damage, experience, wear and the count of drop stages happen on every hit;
  // the reward and the closing events come only with the hit that brings CurrentHp to 0 or below.
  if (!s.IsAlive) return;
  const bool needsTool = def.ToolType != ToolTypes::None;
  const Weapon* weapon = weaponId.empty() ? nullptr : definitions_->Get<Weapon>(weaponId);
  // A resource that needs a tool ignores a hit by nothing or by a weapon that is no tool. This
  // comes before experience and damage, so such a hit changes nothing.
  if (needsTool && (weapon == nullptr || !IsTool(weaponId))) return;
  if (auto* experience = experience_.Value()) experience->AddExp(def.ExpForChop, XPReason::Interaction);
  s.AlreadyInteracted = true;
  // Where no tool is needed, the damage is that of 'weapon_hand', whatever the player holds.
  // RequireTool throws if that record is missing.
  s.CurrentHp -= RequireTool(needsTool ? weaponId : "weapon_hand").ResDmg;
  if (!byKick)
    if (auto* wear = wear_.Value()) wear->ProceedInteract(def.DurabilityCost);
  const float hp = static_cast<float>(def.ResourceHP);
  const float stage = def.DropKoeff * hp;
  // The life is cut into stages of DropKoeff times ResourceHP. With 100 and 0.25 a stage is 25:
  // the first threshold is 75, and a hit that leaves 70 raises TimesDropGiven to 1 and moves the
  // next threshold to 50. One hit adds at most one, however many stages it crosses.
  const float threshold = hp - (stage + stage * static_cast<float>(s.TimesDropGiven));
  if (threshold >= static_cast<float>(s.CurrentHp)) s.TimesDropGiven += 1;
  if (s.CurrentHp > 0) return;
  const LocationState* island = FindIsland(islandName);
  const std::string variant = island != nullptr ? Text(island->SpawnVariant) : std::string();
  resolver_->OnFinishInteractWith(def.Id, locationId, variant);
  if (needsTool) events_->PushEvent(DestroyIslandSpawnableEvent{def.Id});
  events_->PushEvent(CollectLocationResourceEvent{def.Id});
  // Set before the check below, which would otherwise find this same resource alive and never
  // report the last one as collected.
  s.IsAlive = false;
  if (!HasAnyAliveResource(islandName))
    events_->PushEvent(AllResourcesCollectedEvent{generator_->GetCurrentLocationId().value_or("")});
}

// Foretells whether the next hit would finish the resource, without changing it. With 10 life
// left, damage 10 leaves 0 and gives true; with 11 left, 1 remains and gives false. A resource
// that needs no tool gives false throughout.
bool LocationObjectsModule::IsLastIslandPrefabInteraction(const std::string& islandName, int32_t objectIndex,
                                                          const std::string& weaponId) const {
  const auto* s = dynamic_cast<const LocationResourceObjectState*>(FindObject(islandName, objectIndex));
  const IslandPrefabs* def = nullptr;
  if (s == nullptr || !s->IsAlive || !s->ConfigID || !definitions_->TryGetValue<IslandPrefabs>(*s->ConfigID, def))
    return false;
  const ToolConfig* const* tool = tools_.Find(weaponId);
  return def->ToolType != ToolTypes::None && tool != nullptr && s->CurrentHp - (*tool)->ResDmg < 1;
}

// Mobs.

// The client sends a death once, but a repeat must not give the kill twice: a dead mob is left
// as it is.
void LocationObjectsModule::ProcessDeathForMob(const std::string& islandName, int32_t objectIndex,
                                               const std::string& item, ItemType killedbyItemType,
                                               const SharedVector3& diePos) {
  auto* s = dynamic_cast<LocationMobObjectState*>(FindObject(islandName, objectIndex));
  if (s == nullptr || !s->IsAlive) return;
  // Throws when the definition is missing, before anything in the record has changed.
  const EnemyConfig& enemy = RequireDef<EnemyConfig>(*definitions_, Text(s->ConfigID), "EnemyConfig");
  if (auto* experience = experience_.Value()) experience->AddExp(enemy.exp, XPReason::Kill);
  s->IsAlive = false;
  s->DieCoords = diePos;
  // Only the first drop table of the enemy is rolled. A storage is registered only when the roll
  // gave something, so a mob without loot leaves no empty container in the save.
  if (!enemy.DropId.empty() && !enemy.DropId.front().empty()) {
    const DropResult drop = drops_->GetDrop(enemy.DropId.front());
    if (!drop.Items.empty()) {
      const int32_t storage = storages_->RegisterStorage(enemy.Slots);
      for (const DropResultItem& loot : drop.Items) storages_->Add(storage, loot.ID, loot.Count, 0, loot.DurabilityMult);
      s->InventoryId = storage;
    }
  }
  if (auto* statistics = statistics_.Value()) statistics->StoreStatitic(ActionType::Kill, Text(s->ConfigID), 1);
  events_->PushEvent(OnMobDeathRegistrationEvent{item, killedbyItemType, &enemy});
  // The mob was marked dead above, so the search covers just the others; the event goes out with
  // the last one.
  if (!HasAnyAliveMob(islandName))
    events_->PushEvent(AllMobsDeadEvent{generator_->GetCurrentLocationId().value_or("")});
}

bool LocationObjectsModule::NeedRemoveDeadMobContainer(const std::string& islandName, int32_t objectIndex) const {
  const auto* s = dynamic_cast<const LocationMobObjectState*>(FindObject(islandName, objectIndex));
  // True only for a mob whose storage exists and has been emptied. An InventoryId below
  // FirstStorageId stands for no container and is sorted out before the storages are asked.
  return s != nullptr && s->InventoryId >= StoragesModule::FirstStorageId && storages_->IsEmpty(s->InventoryId);
}

bool LocationObjectsModule::CheckDeadMobHasInventoryContainer(const std::string& islandName,
                                                              int32_t objectIndex) const {
  // Tests the container of whatever object stands there, not only of a mob, and asks the storages
  // too, since the number in the record alone does not prove that the storage still exists.
  const LocationObjectState* s = FindObject(islandName, objectIndex);
  return s != nullptr && s->InventoryId >= StoragesModule::FirstStorageId && storages_->Contains(s->InventoryId);
}

void LocationObjectsModule::RemoveDeadMobContainer(const std::string& islandName, int32_t objectIndex) {
  auto* s = dynamic_cast<LocationMobObjectState*>(FindObject(islandName, objectIndex));
  if (s == nullptr) return;
  controllers_detail::UnregisterContainer(*storages_, *s);
  // The id is reset together with the storage; otherwise the record would go on pointing to a
  // storage that is gone.
  s->InventoryId = -1;
}

// Chests and lockables.

void LocationObjectsModule::ProcessStartBoxInteraction(const std::string& islandName, int32_t objectIndex) {
  auto* s = dynamic_cast<LocationChestObjectState*>(FindObject(islandName, objectIndex));
  const IslandChests* def = nullptr;
  if (s == nullptr || !s->ConfigID || !definitions_->TryGetValue<IslandChests>(*s->ConfigID, def)) return;
  // The flag is true only for the first start, so the event has to be built before
  // StartedInteraction is set below.
  events_->PushEvent(StartInteractBoxEvent{*s->ConfigID, !s->StartedInteraction});
  s->StartedInteraction = true;
  s->IsUnlocked = true;
}

void LocationObjectsModule::ProcessBoxInteraction(const std::string& islandName, const std::string&,
                                                  int32_t objectIndex) {
  auto* s = dynamic_cast<LocationChestObjectState*>(FindObject(islandName, objectIndex));
  const IslandChests* def = nullptr;
  if (s == nullptr || !s->ConfigID || !definitions_->TryGetValue<IslandChests>(*s->ConfigID, def)) return;
  // The interaction is announced once per chest; AlreadyInteracted is set right afterwards.
  if (!s->AlreadyInteracted) events_->PushEvent(InteractResourceEvent{def->Id});
  s->AlreadyInteracted = true;
  // Loot is rolled only when the chest has no storage yet. The storage is registered before the
  // roll, so a chest whose roll gives nothing still has one and is not rolled again.
  if (s->InventoryId >= StoragesModule::FirstStorageId) return;
  s->InventoryId = storages_->RegisterStorage(def->Slots);
  const DropResult drop = drops_->GetDrop(def->DropTableID);
  // The items go through the init module when there is one and are added directly otherwise; both
  // ways pass the same count and durability factor.
  ItemsInitModule* init = itemsInit_.Value();
  for (const DropResultItem& item : drop.Items) {
    if (init != nullptr) {
      init->InitItemToStorageById(s->InventoryId, item.ID, item.Count, 0, item.DurabilityMult);
    } else {
      storages_->Add(s->InventoryId, item.ID, item.Count, 0, item.DurabilityMult);
    }
  }
}

bool LocationObjectsModule::CheckNeedKey(const std::string& islandName, int32_t objectIndex) const {
  const LocationObjectState* object = FindObject(islandName, objectIndex);
  // IUnlockableObjectState is no base of LocationObjectState, so dynamic_cast looks for it in the
  // actual record: chests and doors have it. A null object gives null here, which is why object
  // can be read after the test.
  const auto* lockable = dynamic_cast<const IUnlockableObjectState*>(object);
  if (lockable == nullptr || !object->ConfigID) return false;
  const IWithIdItemDefinition* record = nullptr;
  if (!definitions_->TryGetValue<IWithIdItemDefinition>(*object->ConfigID, record)) return false;
  const auto* unlock = dynamic_cast<const UnlockableObjectDef*>(record);
  // A key is needed only while the object is still closed. For a chest, closed means not unlocked.
  return unlock != nullptr && unlock->UnlockType == UnlockObjectType::NeedKey && !lockable->GetIsOpen();
}

void LocationObjectsModule::OpenLocationUnlockable(const std::string& islandName, int32_t objectIndex) {
  // Sets the flag and nothing else: no event is pushed, and neither key nor adverts are tested
  // here. For a door this is what lets ProcessDoorInteraction pass its check for a needed key.
  if (auto* lockable = dynamic_cast<IUnlockableObjectState*>(FindObject(islandName, objectIndex)))
    lockable->SetIsOpen(true);
}

int32_t LocationObjectsModule::GetAdsForUnlockCount(const std::string& sceneName, int32_t islandObjectID) const {
  const auto* lockable = dynamic_cast<const IUnlockableObjectState*>(FindObject(sceneName, islandObjectID));
  return lockable != nullptr ? lockable->GetShowAdsCount() : 0;
}

bool LocationObjectsModule::TryDecreaseObjectAdsCount(const std::string& islandName, int32_t objectIndex) {
  auto* lockable = dynamic_cast<IUnlockableObjectState*>(FindObject(islandName, objectIndex));
  // The count never falls below 0: from 1 it goes to 0 with true, and the next call gives false.
  // Reaching 0 does not open the object; that is a separate call.
  if (lockable == nullptr || lockable->GetShowAdsCount() < 1) return false;
  lockable->SetShowAdsCount(lockable->GetShowAdsCount() - 1);
  return true;
}

// Pets.

bool LocationObjectsModule::CanBeStoredPet(const std::string& petId, bool silence) {
  // Asks for room for at least one pet and, unless silent, announces a full inventory.
  const int32_t n = inventory_->GetItemCountCanBeStoraged(petId);
  if (n < 1 && !silence) events_->PushEvent(NotEnoughPlaceInInventoryEvent{});
  return n > 0;
}

void LocationObjectsModule::ProcessPetInteraction(const std::string& islandName, const std::string& locationId,
                                                  int32_t objectIndex) {
  auto* s = dynamic_cast<LocationPetObjectState*>(FindObject(islandName, objectIndex));
  // A pet already caught is turned away before the room is tested, so a repeated call pushes no
  // event about a full inventory.
  if (s == nullptr || !s->IsAlive || !CanBeStoredPet(Text(s->TemplateId), false)) return;
  const LocationState* island = FindIsland(islandName);
  // island needs no null test, as the object was just found in it.
  resolver_->ProcessInteractWithPet(Text(s->TemplateId), locationId, Text(island->SpawnVariant));
  s->IsAlive = false;
}

// Doors, fog, levers, traps.

const LocationMapPointDef* LocationObjectsModule::GetPointDef(const std::string& islandName,
                                                              int32_t objectIndex) const {
  return maps_->GetPointDef(islandName, objectIndex);
}

// True when no lever of the list is off. An absent or empty list holds nothing back, and neither
// does a point without an object.
bool LocationObjectsModule::LeversOn(const std::string& islandName, const List<int32_t>* points) const {
  if (points == nullptr) return true;
  for (int32_t point : *points) {
    const LocationObjectState* object = FindObject(islandName, point);
    if (object == nullptr) continue;
    // Only a lever can be off; anything else on a lever point holds nothing back.
    const auto* lever = dynamic_cast<const LocationLeverObjectState*>(object);
    if (lever != nullptr && !lever->IsOn) return false;
  }
  return true;
}

bool LocationObjectsModule::CanProcessInteraction(const std::string& islandName, int32_t objectIndex) const {
  // A point missing from the map has no list of levers, so the answer is true. The two methods
  // below ask the same of the activator and deactivator lists.
  const LocationMapPointDef* point = GetPointDef(islandName, objectIndex);
  return LeversOn(islandName, point != nullptr ? &point->LeverPoints : nullptr);
}
bool LocationObjectsModule::CanProcessActivator(const std::string& islandName, int32_t objectIndex) const {
  const LocationMapPointDef* point = GetPointDef(islandName, objectIndex);
  return LeversOn(islandName, point != nullptr ? &point->ActivatorPoints : nullptr);
}
bool LocationObjectsModule::CanProcessDeactivator(const std::string& islandName, int32_t objectIndex) const {
  const LocationMapPointDef* point = GetPointDef(islandName, objectIndex);
  return LeversOn(islandName, point != nullptr ? &point->DeactivatorPoints : nullptr);
}

bool LocationObjectsModule::CanStartDoorInteraction(const std::string& doorName, bool silently) {
  const LocationDoorDef* door = nullptr;
  // An unknown door or one without an interaction tool needs none. A tool id that names no
  // ToolConfig throws in RequireTool.
  if (!definitions_->TryGetValue<LocationDoorDef>(doorName, door) || door->InteractionToolId.empty()) return true;
  const ToolConfig& tool = RequireTool(door->InteractionToolId);
  const ToolCheckCase c = CheckTools(tool.Type, tool.Level);
  if (c == ToolCheckCase::Correct) return true;
  if (!silently) events_->PushEvent(HaveNoToolEvent{tool.Type, c == ToolCheckCase::NeedBetter});
  return false;
}

bool LocationObjectsModule::CanProcessDoorInteraction(const std::string& islandName, int32_t objectIndex,
                                                      bool silently) {
  // An opened or destroyed door is refused without an event. The levers are tested before the
  // tool, so a door held by a lever reports the failed interaction and not a missing tool.
  const LocationObjectState* object = FindObject(islandName, objectIndex);
  const LocationDoorDef* door = nullptr;
  if (object == nullptr || !object->ConfigID || !definitions_->TryGetValue<LocationDoorDef>(*object->ConfigID, door) ||
      object->AlreadyInteracted)
    return false;
  if (CanProcessInteraction(islandName, objectIndex)) return CanStartDoorInteraction(*object->ConfigID, silently);
  if (!silently) events_->PushEvent(FailInteractResourceEvent{door->Id});
  return false;
}

void LocationObjectsModule::ProcessDoorInteraction(const std::string& islandName, int32_t objectIndex, bool byKick) {
  // Not silent, so the reason of a refusal is announced by the check itself.
  if (!CanProcessDoorInteraction(islandName, objectIndex, false)) return;
  auto* s = dynamic_cast<LocationDoorObjectState*>(FindObject(islandName, objectIndex));
  if (s == nullptr) return;
  const LocationDoorDef& def = RequireDef<LocationDoorDef>(*definitions_, Text(s->ConfigID), "LocationDoorDef");
  // A locked door opens only once its key (or adverts) unlocked it.
  if (def.UnlockType == UnlockObjectType::NeedKey && !s->IsOpen) {
    events_->PushEvent(FailInteractResourceEvent{def.Id});
    return;
  }
  // A door that has to be destroyed gets AlreadyInteracted only when it breaks, so this event goes
  // out for each of its hits.
  if (!s->AlreadyInteracted) events_->PushEvent(InteractResourceEvent{def.Id});
  if (def.UnlockType == UnlockObjectType::Destroy) {
    HitDestroyableDoor(*s, def, byKick);
  } else {
    OpenDoor(*s, def);
  }
  // True once the door is open or broken, but not after a hit that it survived. Only then does the
  // fog listed on its point lift.
  if (s->AlreadyInteracted) {
    const LocationMapPointDef* point = GetPointDef(islandName, objectIndex);
    UpdateFogStateOnOpenDoor(islandName, point != nullptr ? &point->FogPoints : nullptr);
  }
}

// A door already opened by its key arrives here with IsOpen set: it is just marked as interacted,
// without an OpenDoorEvent, and the result is false. The mark makes CanProcessDoorInteraction
// refuse the door from then on.
bool LocationObjectsModule::OpenDoor(LocationDoorObjectState& s, const LocationDoorDef& def) {
  const bool wasOpen = s.IsOpen;
  s.AlreadyInteracted = true;
  if (wasOpen) return false;
  LogInformation(logger_.Get(), "open door " + def.Id);
  events_->PushEvent(OpenDoorEvent{def.Id});
  s.IsOpen = true;
  return true;
}

bool LocationObjectsModule::HitDestroyableDoor(LocationDoorObjectState& s, const LocationDoorDef& def, bool byKick) {
  if (!s.IsAlive) return false;
  // The damage comes from the tool the door's definition names, not from the weapon in hand; a
  // door that names none takes the damage of 'weapon_hand'.
  s.CurrentHp -= RequireTool(def.InteractionToolId.empty() ? std::string("weapon_hand") : def.InteractionToolId).ResDmg;
  if (!byKick)
    if (auto* wear = wear_.Value()) wear->ProceedInteract(def.DurabilityCost);
  // Life of 0 or less breaks the door. Both flags are then set: IsAlive stops further hits, and
  // AlreadyInteracted tells the caller to lift the fog.
  if (s.CurrentHp >= 1) return false;
  s.IsAlive = false;
  s.AlreadyInteracted = true;
  events_->PushEvent(DestroyIslandSpawnableEvent{def.Id});
  return true;
}

// Foretells whether the next hit breaks the door, with the same damage and limit as
// HitDestroyableDoor. A door without an interaction tool gives false here, although it can be hit.
bool LocationObjectsModule::IsLastDestroyableDoorInteraction(const std::string& islandName,
                                                             int32_t objectIndex) const {
  const auto* s = dynamic_cast<const LocationDoorObjectState*>(FindObject(islandName, objectIndex));
  const LocationDoorDef* def = nullptr;
  if (s == nullptr || !s->IsAlive || !s->ConfigID || !definitions_->TryGetValue<LocationDoorDef>(*s->ConfigID, def) ||
      def->InteractionToolId.empty())
    return false;
  const ToolConfig* const* tool = tools_.Find(def->InteractionToolId);
  return tool != nullptr && s->CurrentHp - (*tool)->ResDmg < 1;
}

void LocationObjectsModule::UpdateFogStateOnOpenDoor(const std::string& islandName, const List<int32_t>* fogIds) {
  if (fogIds == nullptr) return;
  LocationState* island = FindIsland(islandName);
  if (island == nullptr || !island->Objects) return;
  // Walks a copy of the ids and looks each object up again, so the loop does not hold on to the
  // dictionary while it pushes events.
  std::vector<int32_t> ids;
  for (const auto& [id, object] : *island->Objects) ids.push_back(id);
  for (int32_t id : ids) {
    auto* fog = dynamic_cast<LocationFogObjectState*>(FindObject(islandName, id));
    // Fog that is already off is skipped, so the hide event comes once for each fog that really
    // changes.
    if (fog == nullptr || !fog->IsOn || std::find(fogIds->begin(), fogIds->end(), fog->Id) == fogIds->end()) continue;
    LogInformation(logger_.Get(), "hide fog " + Text(fog->ConfigID));
    fog->IsOn = false;
    events_->PushEvent(LocationFogHideEvent{Text(fog->ConfigID)});
  }
}

// A point without an object, or with one that is no fog, counts as clear.
bool LocationObjectsModule::IsFogOn(const std::string& islandName, int32_t id) const {
  const auto* fog = dynamic_cast<const LocationFogObjectState*>(FindObject(islandName, id));
  return fog != nullptr && fog->IsOn;
}

void LocationObjectsModule::ProcessArmInteraction(const std::string& islandName, int32_t objectIndex) {
  auto* lever = dynamic_cast<LocationLeverObjectState*>(FindObject(islandName, objectIndex));
  const LocationLever* def = nullptr;
  if (lever == nullptr || !lever->ConfigID || !definitions_->TryGetValue<LocationLever>(*lever->ConfigID, def)) return;
  // Announced for the first switch only, whereas the switch event below goes out every time.
  if (!lever->AlreadyInteracted) events_->PushEvent(InteractResourceEvent{def->Id});
  // Each call turns the lever over. Traps are not touched here: the caller has to ask
  // CheckProcessActivator or CheckProcessDeactivator afterwards, when the new position can be
  // read.
  lever->IsOn = !lever->IsOn;
  events_->PushEvent(SwitchLocationLeverEvent{def->Id, objectIndex, lever->IsOn});
  LogInformation(logger_.Get(), Format("switch arm {0} {1} to {2}", {def->Id, std::to_string(objectIndex),
                                                                      lever->IsOn ? "True" : "False"}));
  lever->AlreadyInteracted = true;
}

// The trap on the point reacts to the switch of a lever among its activators (or
// deactivators): armed (disarmed) once all of those levers are on.
bool LocationObjectsModule::SwitchTrap(const std::string& islandName, int32_t objectIndex, int32_t leverIndex,
                                       bool arm) {
  const LocationMapPointDef* point = GetPointDef(islandName, objectIndex);
  if (point == nullptr) return false;
  const List<int32_t>& levers = arm ? point->ActivatorPoints : point->DeactivatorPoints;
  // A lever that is not in the chosen list has no say over this trap, even if all the listed
  // levers are on.
  if (std::find(levers.begin(), levers.end(), leverIndex) == levers.end()) return false;
  LocationObjectState* trap = FindObject(islandName, objectIndex);
  const LocationTrapDef* def = nullptr;
  if (trap == nullptr || !trap->ConfigID || !definitions_->TryGetValue<LocationTrapDef>(*trap->ConfigID, def))
    return false;
  // Reads the levers as they stand now, so the lever must have been switched before. With
  // deactivators 3 and 7, switching on 3 alone leaves the trap armed; switching on 7 as well
  // disarms it.
  if (!LeversOn(islandName, &levers)) return false;
  // AlreadyInteracted serves as the armed flag of a trap. The result is true even if the trap was
  // already in that state.
  trap->AlreadyInteracted = arm;
  return true;
}

// More than a check: when the levers allow it, the trap is armed, and true says that this was
// applied. The counterpart below disarms it.
bool LocationObjectsModule::CheckProcessActivator(const std::string& islandName, int32_t objectIndex,
                                                  int32_t leverIndex) {
  return SwitchTrap(islandName, objectIndex, leverIndex, true);
}

bool LocationObjectsModule::CheckProcessDeactivator(const std::string& islandName, int32_t objectIndex,
                                                    int32_t leverIndex) {
  return SwitchTrap(islandName, objectIndex, leverIndex, false);
}

CAIRN_STATE_TYPE_ENTRY(LocationObjectsModuleState);

}  // namespace cairn
