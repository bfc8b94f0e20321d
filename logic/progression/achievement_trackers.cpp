/*
 * Advances the saved counters of achievement stages from game events, with one tracker class for
 * each supported task type. AchievementTaskTrackerBuilder::Get picks the class by the definition's
 * task type; the base constructor checks that type, then the tracker's own constructor reads the
 * filters, recounts past progress where it can, and subscribes. From then on the handlers filter
 * events, change the counter and notify listeners, unsubscribing once the target is met. Trackers
 * hold no counter of their own: they write straight into the module state through the stage
 * reference, so that entry must exist before a tracker is built. They also share the builder's
 * services, which must outlive them.
 */
#include "logic/progression/achievement_trackers.h"

#include <charconv>
#include <optional>
#include <typeindex>

#include "core/defs/definition_catalogue.h"
#include "core/events/event_errors.h"
#include "core/events/event_handler.h"
#include "core/hashing/string_hash.h"
#include "core/random/argument_errors.h"
#include "logic/building/building_module.h"
#include "logic/building/building_state.h"
#include "logic/commerce/unique_trade_module.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/crafting/work_bench_events.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/game_library.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/travel_events.h"
#include "logic/progression/add_mob_module.h"
#include "logic/progression/collectable_items_module.h"
#include "logic/progression/definition_lookup.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/statistic_module.h"
#include "logic/survival/experience_module.h"

namespace cairn {

namespace {

// Falls back to the number when the value has no name, so an error about an unknown task type
// still tells which value arrived.
std::string TypeText(AchievementTaskTypes type) {
  const auto name = EnumName(type);
  return name ? std::string(*name) : std::to_string(static_cast<int32_t>(type));
}

// An enum value given by its name or by a number, as the filter lists write them.
template <class E>
std::optional<E> ParseEnumEntry(const std::string& text) {
  // Names win over numbers. The number is not checked against the known values, so "12" yields 12
  // even if no enumerator has it.
  if (auto byName = EnumFromName<E>(text)) return byName;
  int32_t number = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and stops at the first character that is not a digit, hence the
  // comparison with the end: "12a" parses 12 but leaves "a" over and is rejected. A number too
  // large for int32_t sets ec and is rejected as well.
  const auto [ptr, ec] = std::from_chars(text.data(), end, number);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return static_cast<E>(number);
}

// Some events and lookups carry only the hashed form of an id, so the listed ids are hashed the
// same way before they are compared.
int32_t Hash(const std::string& id) { return WithIdItemHashName(id).Value; }

// Whether the record is of exactly the named definition class of the game (a class derived
// from it does not count); a name of no class matches nothing.
bool IsOfClass(const IDefinition& record, std::string_view className) {
  // Built once, on the first call, and kept for the life of the program; later calls only look
  // names up.
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue c;
    RegisterGameDefinitionTypes(c);
    return c;
  }();
  const DefinitionTypeInfo* info = catalogue.Find(className);
  // typeid of the reference gives the object's own runtime class, not IDefinition, and that is
  // what makes the match exact.
  return info != nullptr && info->Type == std::type_index(typeid(record));
}

// The part every tracker shares: its services and the subscriptions it holds.
class TrackerBase : public AchievementTaskTracker {
 public:
  // Keeps only the address of the services, so they must neither be destroyed nor moved while the
  // tracker lives.
  TrackerBase(const AchievementsTaskDef& def, AchievementStageRef stage, AchievementTaskTypes type,
              const AchievementTrackerServices& services)
      : AchievementTaskTracker(def, stage, type), s_(&services) {}

 protected:
  // The handler is not stored: StopListening builds it again from the same method and object. Each
  // call to one therefore needs a counterpart with the same Method and self.
  template <auto Method, class Self>
  void Listen(Self* self) {
    s_->Events->SubscribeTo(BindEventHandler<Method>(self));
  }
  template <auto Method, class Self>
  void StopListening(Self* self) {
    s_->Events->UnSubscribeFrom(BindEventHandler<Method>(self));
  }
  const AchievementTrackerServices& S() const { return *s_; }
  // Looks the stage up by position on each call and returns a reference into the saved state.
  // Don't hold it across anything that may grow the achievement or stage lists, as growth can move
  // the entries.
  int32_t& Counter() const { return StageData().Counter; }

 private:
  const AchievementTrackerServices* s_;
};

// Ties a tracker class to one task type at compile time. T goes to the base constructor as an
// argument because Type() is virtual and can't reach the derived class while the base is still
// being built.
template <AchievementTaskTypes T>
class TypedTracker : public TrackerBase {
 public:
  TypedTracker(const AchievementsTaskDef& def, AchievementStageRef stage, const AchievementTrackerServices& services)
      : TrackerBase(def, stage, T, services) {}
  AchievementTaskTypes Type() const final { return T; }
};

// Kills of location mobs (by id or tag) and of extra mobs (by id), optionally by weapon.
class KillMobTracker final : public TypedTracker<AchievementTaskTypes::KillMob> {
 public:
  KillMobTracker(const AchievementsTaskDef& def, AchievementStageRef stage, const AchievementTrackerServices& s)
      : TypedTracker(def, stage, s) {
    // Leaves before the filters are filled, which is fine because without subscriptions no handler
    // will read them.
    if (CheckComplete()) return;
    _mobIds = def.Param1;
    for (const std::string& entry : def.Param2) {
      // Param2 mixes item types and weapon ids in one list. An entry that reads as an ItemType
      // name or as a plain number is taken as a type; only the rest become weapon ids, so a weapon
      // whose id is all digits can't be listed by id.
      if (auto type = ParseEnumEntry<ItemType>(entry)) {
        _itemTypes.push_back(*type);
      } else {
        _weaponIds.push_back(entry);
      }
    }
    Listen<&KillMobTracker::OnMobDeath>(this);
    Listen<&KillMobTracker::OnAddMobKilled>(this);
  }

 private:
  // A death without a config is processed with an empty id and no tags, so it counts for a stage
  // without a mob list, subject to the weapon filter.
  void OnMobDeath(const OnMobDeathRegistrationEvent& e) {
    static const List<std::string> kNoTags;
    Process(e.Config ? e.Config->Id : std::string(), e.Config ? e.Config->Tags : kNoTags, e.KilledByItem,
            e.KillByItemType);
  }
  // Extra mobs are passed without tags, so a list entry that names a tag does not match them.
  void OnAddMobKilled(const OnAddMobKilledEvent& e) { Process(e.Id, {}, e.ByItemId, e.Type); }

  // A kill has to pass both filters, but within the weapon filter one matching id or one matching
  // type is enough. With weapon ids {"axe"} and one listed type, a kill by "axe" counts whatever
  // its item type is.
  void Process(const std::string& mobId, const List<std::string>& tags, const std::string& weaponId,
               ItemType weaponType) {
    if (!MobMatches(_mobIds, mobId, tags)) return;
    if (!_weaponIds.empty() || !_itemTypes.empty()) {
      bool matched = false;
      for (const std::string& id : _weaponIds) matched = matched || id == weaponId;
      for (ItemType type : _itemTypes) matched = matched || ItemTypeExt::Compare(weaponType, type);
      if (!matched) return;
    }
    Counter() += 1;
    // Unsubscribes first, then announces completion and last the change. Completion listeners thus
    // run when this tracker no longer takes kills, and they hear of it before the change listeners
    // do.
    if (CheckComplete()) {
      StopListening<&KillMobTracker::OnMobDeath>(this);
      StopListening<&KillMobTracker::OnAddMobKilled>(this);
      NotifyComplete();
    }
    NotifyChange();
  }

 public:
  // Static and public because KillMobFromStartTracker applies the same rule. An entry may be a mob
  // id or a tag: with entries {"wolf", "undead"}, a "zombie" tagged "undead" matches through its
  // tag.
  static bool MobMatches(const List<std::string>& mobIds, const std::string& mobId, const List<std::string>& tags) {
    if (mobIds.empty()) return true;
    for (const std::string& entry : mobIds) {
      if (entry == mobId) return true;
      for (const std::string& tag : tags)
        if (entry == tag) return true;
    }
    return false;
  }

 private:
  List<std::string> _mobIds;
  List<std::string> _weaponIds;
  List<ItemType> _itemTypes;
};

// Kills of the listed mobs or tags, recounted from the kill statistics whenever it is built.
class KillMobFromStartTracker final : public TypedTracker<AchievementTaskTypes::KillMobFromStart> {
 public:
  KillMobFromStartTracker(const AchievementsTaskDef& def, AchievementStageRef stage,
                          const AchievementTrackerServices& s)
      : TypedTracker(def, stage, s) {
    if (CheckComplete()) return;
    _mobIds = def.Param1;
    // The saved number is dropped and rebuilt from the statistics, so kills made before this stage
    // had a tracker count too. Without a statistics module the counter stays at 0 and grows from
    // live kills alone.
    Counter() = 0;
    const StatisticModule* statistics = s.Statistics.Value();
    for (const std::string& entry : _mobIds) {
      if (statistics == nullptr) break;
      // An entry that is not a defined tag is taken as a mob id and read directly from the
      // statistics.
      if (FindDef<MobsTagsDef>(*s.Definitions, entry) == nullptr) {
        Counter() += statistics->GetStatisticCount(ActionType::Kill, entry);
        continue;
      }
      // The statistics are read by mob id, so a tag is expanded into the enemies that carry it. If
      // "undead" is on two enemies with 4 and 3 kills, the entry adds 7.
      for (const EnemyConfig* enemy : AllDefinitionsOf<EnemyConfig>(*s.Definitions)) {
        for (const std::string& tag : enemy->Tags) {
          if (tag != entry) continue;
          Counter() += statistics->GetStatisticCount(ActionType::Kill, enemy->Id);
          // Ends the tag scan, so an enemy that repeats the tag in its own list is added once for
          // this entry.
          break;
        }
      }
    }
    // The past kills may already be enough; then nothing is subscribed. OnComplete is still empty
    // while the constructor runs, so whoever builds the tracker has to ask CheckComplete or
    // CanGetReward to learn of this completion.
    if (CheckComplete()) {
      NotifyComplete();
      return;
    }
    Listen<&KillMobFromStartTracker::OnMobDeath>(this);
    Listen<&KillMobFromStartTracker::OnAddMobKilled>(this);
  }

 private:
  void OnMobDeath(const OnMobDeathRegistrationEvent& e) {
    static const List<std::string> kNoTags;
    Process(e.Config ? e.Config->Id : std::string(), e.Config ? e.Config->Tags : kNoTags);
  }
  void OnAddMobKilled(const OnAddMobKilledEvent& e) { Process(e.Id, {}); }
  void Process(const std::string& mobId, const List<std::string>& tags) {
    if (!KillMobTracker::MobMatches(_mobIds, mobId, tags)) return;
    Counter() += 1;
    if (CheckComplete()) {
      StopListening<&KillMobFromStartTracker::OnMobDeath>(this);
      StopListening<&KillMobFromStartTracker::OnAddMobKilled>(this);
      NotifyComplete();
    }
    NotifyChange();
  }

  List<std::string> _mobIds;
};

// Successful speed-ups of crafts on the listed benches and recipes.
class SpeedUpProductionTracker final : public TypedTracker<AchievementTaskTypes::SpeedUpProduction> {
 public:
  SpeedUpProductionTracker(const AchievementsTaskDef& def, AchievementStageRef stage,
                           const AchievementTrackerServices& s)
      : TypedTracker(def, stage, s) {
    if (CheckComplete()) return;
    Listen<&SpeedUpProductionTracker::OnSpeedUp>(this);
  }

 private:
  void OnSpeedUp(const work_bench_events::SpeedUpCraftEvent& e) {
    // A refused speed-up is announced too; it sped nothing up.
    if (!e.IsSuccess) return;
    // Param1 filters the bench and Param2 the recipe, and both must pass. An event without a
    // recipe is tested with an empty id.
    if (!AchievementFilterPasses(Def().Param1, e.FactoryId)) return;
    if (!AchievementFilterPasses(Def().Param2, e.Recipe ? e.Recipe->Id : std::string())) return;
    Counter() += 1;
    NotifyChange();
    if (CheckComplete()) {
      NotifyComplete();
      StopListening<&SpeedUpProductionTracker::OnSpeedUp>(this);
    }
  }
};

// The player level: set to the current level when built, and to each new level.
class LevelUpTracker final : public TypedTracker<AchievementTaskTypes::LevelUp> {
 public:
  LevelUpTracker(const AchievementsTaskDef& def, AchievementStageRef stage, const AchievementTrackerServices& s)
      : TypedTracker(def, stage, s) {
    if (CheckComplete()) return;
    // Overwrites the saved counter with the level itself. If there is no experience module, the
    // saved value stays until the next level-up.
    if (const auto* experience = s.Experience.Value()) Counter() = experience->GetLvl();
    // Listens even when the level reached the target: the completion is announced at the next
    // level-up.
    Listen<&LevelUpTracker::OnLevelUp>(this);
  }

 private:
  void OnLevelUp(const LevelUpEvent& e) {
    // Assigned, not added, so a jump over several levels stays right: going from 4 to 6 gives 6.
    Counter() = e.Level;
    NotifyChange();
    if (Counter() >= Def().Count) {
      NotifyComplete();
      StopListening<&LevelUpTracker::OnLevelUp>(this);
    }
  }
};

// Adds up harvested amounts, not harvest events. The counter is not capped at the target: with a
// target of 10, a counter of 8 and a harvest of 5 it ends at 13.
class HarvestItemTracker final : public TypedTracker<AchievementTaskTypes::HarvestItem> {
 public:
  HarvestItemTracker(const AchievementsTaskDef& def, AchievementStageRef stage, const AchievementTrackerServices& s)
      : TypedTracker(def, stage, s) {
    if (CheckComplete()) return;
    Listen<&HarvestItemTracker::OnHarvestItem>(this);
  }

 private:
  void OnHarvestItem(const HarvestItemEvent& e) {
    if (!AchievementFilterPasses(Def().Param1, e.ConfigId)) return;
    Counter() += e.Count;
    NotifyChange();
    if (Counter() >= Def().Count) {
      NotifyComplete();
      StopListening<&HarvestItemTracker::OnHarvestItem>(this);
    }
  }
};

// Works like the harvest tracker, but on items added to the collection: the filter is tested
// against the added item's id and the counter grows by the added count.
class CollectableItemTaskTracker final : public TypedTracker<AchievementTaskTypes::CollectableItem> {
 public:
  CollectableItemTaskTracker(const AchievementsTaskDef& def, AchievementStageRef stage,
                             const AchievementTrackerServices& s)
      : TypedTracker(def, stage, s) {
    if (CheckComplete()) return;
    Listen<&CollectableItemTaskTracker::OnCollectCollectable>(this);
  }

 private:
  void OnCollectCollectable(const CollectableItemsUpdateEvent& e) {
    if (!AchievementFilterPasses(Def().Param1, e.AddedItem)) return;
    Counter() += e.AddedCount;
    NotifyChange();
    if (Counter() >= Def().Count) {
      NotifyComplete();
      StopListening<&CollectableItemTaskTracker::OnCollectCollectable>(this);
    }
  }
};

// Has no filter: each open event adds 1, whatever the task's parameters hold.
class DidavuInteractTracker final : public TypedTracker<AchievementTaskTypes::DidavuTalk> {
 public:
  DidavuInteractTracker(const AchievementsTaskDef& def, AchievementStageRef stage, const AchievementTrackerServices& s)
      : TypedTracker(def, stage, s) {
    if (CheckComplete()) return;
    Listen<&DidavuInteractTracker::ProcessDidavuOpen>(this);
  }

 private:
  void ProcessDidavuOpen(const OnDidavuOpenEvent&) {
    Counter() += 1;
    NotifyChange();
    if (CheckComplete()) {
      NotifyComplete();
      StopListening<&DidavuInteractTracker::ProcessDidavuOpen>(this);
    }
  }
};

// Completed unique trades and repaired benches among the listed ids, recounted when built.
class RepairItemTracker final : public TypedTracker<AchievementTaskTypes::Repair> {
 public:
  RepairItemTracker(const AchievementsTaskDef& def, AchievementStageRef stage, const AchievementTrackerServices& s)
      : TypedTracker(def, stage, s) {
    if (CheckComplete()) return;
    // Recounted from the current state of trades and benches, so repairs made before the tracker
    // existed are included and the saved number is not added on top.
    Counter() = 0;
    _itemsToRepair = def.Param1;
    for (const std::string& entry : _itemsToRepair) {
      if (IsRepaired(entry)) Counter() += 1;
      // Stops at the target, so the recount does not go past it: with a target of 2 and three
      // repaired entries, the counter ends at 2.
      if (CheckComplete()) break;
    }
    if (CheckComplete()) {
      NotifyComplete();
      return;
    }
    Listen<&RepairItemTracker::OnCompleteTrade>(this);
    Listen<&RepairItemTracker::OnFabriqueRecovery>(this);
  }

 private:
  bool IsRepaired(const std::string& entry) const {
    // The same entry is tried first as a unique trade and then as the name of a bench; either one
    // is enough.
    if (const auto* trades = S().UniqueTrades.Value(); trades != nullptr && trades->IsCompleted(Hash(entry)))
      return true;
    WorkBenchesModule* benches = S().WorkBenches.Value();
    const BrokenFactoriesModule* broken = S().BrokenFactories.Value();
    if (benches == nullptr) return false;
    const int32_t bench = benches->GetFabriqueId(entry);
    // A negative bench id means there is no such bench, which counts as not repaired. Without a
    // broken-factories module, an existing bench counts as whole.
    return bench >= 0 && (broken == nullptr || !broken->IsFabriqueBroken(bench));
  }
  void OnCompleteTrade(const CompleteUniqueTrade& e) { Process(e.HashName); }
  void OnFabriqueRecovery(const FactoryRecoveryEvent& e) {
    const WorkBenchesModule* benches = S().WorkBenches.Value();
    const auto* info = benches ? benches->GetInfo(e.FabriqueID) : nullptr;
    // The event carries only the bench's number, while Process compares hashed names, so the name
    // is fetched from the bench's info. 0 stands for a bench that can't be found.
    Process(info ? info->FactoryName().Value : 0);
  }
  void Process(int32_t hashName) {
    for (const std::string& entry : _itemsToRepair) {
      if (Hash(entry) != hashName) continue;
      Counter() += 1;
      NotifyChange();
      // One event adds at most 1, even if the id is listed twice.
      break;
    }
    if (CheckComplete()) {
      NotifyComplete();
      StopListening<&RepairItemTracker::OnCompleteTrade>(this);
      StopListening<&RepairItemTracker::OnFabriqueRecovery>(this);
    }
  }

  List<std::string> _itemsToRepair;
};

// Crafts on the listed benches, bench kinds or in hand ("Craft"), counting products of the
// listed ids or item classes, or 1 per craft without a product filter.
class CraftTracker final : public TypedTracker<AchievementTaskTypes::Craft> {
 public:
  static constexpr std::string_view kInHand = "Craft";

  CraftTracker(const AchievementsTaskDef& def, AchievementStageRef stage, const AchievementTrackerServices& s)
      : TypedTracker(def, stage, s) {
    if (CheckComplete()) return;
    _factoryOrFactoryTypesIds = def.Param1;
    for (const std::string& entry : def.Param2) {
      // Param2 mixes item ids and class names. An entry with an item definition is an id, and
      // anything else is kept as a class name.
      if (FindDef<GameItemDef>(*s.Definitions, entry) != nullptr) {
        _itemIds.push_back(entry);
      } else {
        _itemTypes.push_back(entry);  // a class name; one the store holds no records of matches nothing
      }
    }
    Listen<&CraftTracker::OnCraftComplete>(this);
    Listen<&CraftTracker::OnCraftCompleteInHand>(this);
  }

 private:
  void OnCraftComplete(const work_bench_events::CraftCompleteEvent& e) {
    static const List<RecipeDef::ItemCount> kNone;
    Process(e.FactoryId, e.Recipe ? e.Recipe->Products : kNone);
  }
  void OnCraftCompleteInHand(const in_hand_craft_events::CraftCompleteEvent& e) {
    static const List<RecipeDef::ItemCount> kNone;
    const RecipeDef* recipe = FindDef<RecipeDef>(*S().Definitions, e.RecipeId);
    // Crafting in hand has no bench, so the word "Craft" is passed in place of a bench id;
    // FactoryMatches knows it.
    Process(std::string(kInHand), recipe ? recipe->Products : kNone);
  }
  // An entry may be a bench id or a bench kind. The in-hand word is handled apart from these, so
  // it accepts only crafts in hand. A bench without a definition fails any non-empty list.
  bool FactoryMatches(const std::string& factoryId) const {
    if (_factoryOrFactoryTypesIds.empty()) return true;
    const FactoryDef* factory = FindDef<FactoryDef>(*S().Definitions, factoryId);
    for (const std::string& entry : _factoryOrFactoryTypesIds) {
      if (entry == kInHand) {
        if (factoryId == kInHand) return true;
        continue;
      }
      if (factory != nullptr && (factory->Id == entry || factory->FactoryType == entry)) return true;
    }
    return false;
  }
  void Process(const std::string& factoryId, const List<RecipeDef::ItemCount>& products) {
    if (!FactoryMatches(factoryId)) return;
    // Without a product filter a craft is worth 1 however much it makes. With one, the matching
    // amounts are summed: for the filter {"plank"}, a recipe giving 4 "plank" and 2 "nail" adds 4.
    int32_t amount = 1;
    if (!_itemIds.empty() || !_itemTypes.empty()) {
      amount = 0;
      for (const auto& [id, count] : products) {
        for (const std::string& itemId : _itemIds)
          if (itemId == id) amount += count;
        const GameItemDef* item = FindDef<GameItemDef>(*S().Definitions, id);
        for (const std::string& type : _itemTypes)
          if (item != nullptr && IsOfClass(*item, type)) amount += count;
      }
    }
    Counter() += amount;
    // Sent even when no product matched and the amount was 0, so a change notice does not prove
    // that the counter moved.
    NotifyChange();
    if (CheckComplete()) {
      NotifyComplete();
      StopListening<&CraftTracker::OnCraftComplete>(this);
      StopListening<&CraftTracker::OnCraftCompleteInHand>(this);
    }
  }

  List<std::string> _factoryOrFactoryTypesIds;
  List<std::string> _itemTypes;
  List<std::string> _itemIds;
};

// Counts arrivals, not different islands: reaching the same listed island twice adds 2.
class TravelTracker final : public TypedTracker<AchievementTaskTypes::Travel> {
 public:
  TravelTracker(const AchievementsTaskDef& def, AchievementStageRef stage, const AchievementTrackerServices& s)
      : TypedTracker(def, stage, s) {
    if (CheckComplete()) return;
    Listen<&TravelTracker::OnIslandReached>(this);
  }

 private:
  void OnIslandReached(const IslandReachedEvent& e) {
    if (!AchievementFilterPasses(Def().Param1, e.IslandName)) return;
    Counter() += 1;
    NotifyChange();
    if (CheckComplete()) {
      NotifyComplete();
      StopListening<&TravelTracker::OnIslandReached>(this);
    }
  }
};

// Counts upgrade events of the listed item ids. Unlike the Build tracker it does not look at what
// already stands, so upgrades made before it was built are not included.
class UpgradeBuildTracker final : public TypedTracker<AchievementTaskTypes::UpgradeBuild> {
 public:
  UpgradeBuildTracker(const AchievementsTaskDef& def, AchievementStageRef stage, const AchievementTrackerServices& s)
      : TypedTracker(def, stage, s) {
    if (CheckComplete()) return;
    Listen<&UpgradeBuildTracker::OnBuildUpgrade>(this);
  }

 private:
  void OnBuildUpgrade(const UpgradeBuildEvent& e) {
    if (!AchievementFilterPasses(Def().Param1, e.ItemID)) return;
    Counter() += 1;
    NotifyChange();
    if (CheckComplete()) {
      NotifyComplete();
      StopListening<&UpgradeBuildTracker::OnBuildUpgrade>(this);
    }
  }
};

// Buildings of the listed kinds or ids standing in opened regions: recounted when built and on
// every upgrade, +1 per build or repaired factory, -1 (not below 0) per removal.
class BuildElementTracker final : public TypedTracker<AchievementTaskTypes::Build> {
 public:
  BuildElementTracker(const AchievementsTaskDef& def, AchievementStageRef stage, const AchievementTrackerServices& s)
      : TypedTracker(def, stage, s) {
    if (CheckComplete()) return;
    for (const std::string& entry : def.Param1) {
      // Param1 mixes building kinds, by name or number, with building ids; whatever does not read
      // as a kind is kept as an id.
      if (auto type = ParseEnumEntry<BuildableObjectType>(entry)) {
        Types.push_back(*type);
      } else {
        Ids.push_back(entry);
      }
    }
    Listen<&BuildElementTracker::OnApply>(this);
    Listen<&BuildElementTracker::OnRemove>(this);
    Listen<&BuildElementTracker::OnRecovery>(this);
    Listen<&BuildElementTracker::OnUpgrade>(this);
    // Must come after the subscriptions. The recount can reach the target and unsubscribe; if it
    // ran first, the handlers would be subscribed afterwards and go on counting for a finished
    // stage.
    Recount();
  }

  List<BuildableObjectType> Types;
  List<std::string> Ids;

 private:
  void OnApply(const ApplyBuildEvent& e) { Count(e.ItemID, e.ContainerID, true, true); }
  void OnRemove(const RemoveBuildEvent& e) { Count(e.ItemID, e.ContainerID, false, true); }
  void OnRecovery(const FactoryRecoveryEvent& e) {
    const WorkBenchesModule* benches = S().WorkBenches.Value();
    const auto* info = benches ? benches->GetInfo(e.FabriqueID) : nullptr;
    const FactoryDef* factory = info ? info->Def() : nullptr;
    // The repaired factory is counted without the broken test, which is the only use of the
    // container id, so 0 is passed in its place.
    if (factory != nullptr) Count(factory->Id, 0, true, false);
  }
  void OnUpgrade(const UpgradeBuildEvent&) { Recount(); }

  void Recount() {
    // Starts from nothing, so buildings that were removed while no tracker was listening drop out.
    // Without a building module the counter stays at 0.
    Counter() = 0;
    const BuildingModule* building = S().Building.Value();
    if (building == nullptr) return;
    for (const FoundationRegionDef* region : AllDefinitionsOf<FoundationRegionDef>(*S().Definitions)) {
      // A region the definitions just added is not in the state until the building module has
      // handled the change; nothing stands on it yet.
      if (!building->HasRegion(region->Id) || !building->IsRegionOpened(region->Id)) continue;
      for (const auto& containers : {building->GetOnFoundContainers(region->Id), building->GetSubContainers(region->Id)}) {
        for (const auto& [id, container] : containers) {
          // Count has announced completion and unsubscribed by the time this is true; going on
          // would announce it again for the next building. With a target of 2 and five matching
          // buildings, the walk ends at 2.
          if (CheckComplete()) return;
          Count(container->ItemConfigID, container->ContainerID, true, true);
        }
      }
      if (CheckComplete()) return;
    }
  }

  void Count(const std::string& itemId, int32_t containerId, bool up, bool brokenTest) {
    const auto* buildable = FindDef<BuildableObject>(*S().Definitions, itemId);
    // A broken factory is not counted when it is placed or found standing; it is added by
    // OnRecovery once it is repaired.
    if (up && brokenTest && dynamic_cast<const FactoryDef*>(buildable) != nullptr) {
      const BuildingModule* building = S().Building.Value();
      if (building != nullptr && building->IsBrokenFactory(containerId)) return;
    }
    // A building matches by its kind or by its id, and one hit is enough. The kind needs a
    // definition, while the id is compared by hash and works without one.
    if (!Types.empty() || !Ids.empty()) {
      bool matched = false;
      if (buildable != nullptr)
        for (BuildableObjectType type : Types) matched = matched || buildable->ElementType() == type;
      for (const std::string& id : Ids) matched = matched || Hash(id) == Hash(itemId);
      if (!matched) return;
    }
    if (up) {
      Counter() += 1;
    } else if (Counter() > 0) {
      Counter() -= 1;
    }
    NotifyChange();
    if (up && CheckComplete()) {
      NotifyComplete();
      StopListening<&BuildElementTracker::OnApply>(this);
      StopListening<&BuildElementTracker::OnRemove>(this);
      StopListening<&BuildElementTracker::OnRecovery>(this);
      StopListening<&BuildElementTracker::OnUpgrade>(this);
    }
  }
};

}  // namespace

AchievementTaskTracker::AchievementTaskTracker(const AchievementsTaskDef& def, AchievementStageRef stage,
                                               AchievementTaskTypes type)
    : def_(&def), stage_(stage) {
  // Runs before the derived constructor's body, so a task of the wrong type is refused before
  // anything is subscribed or any counter changed. The definition is kept by address and must
  // outlive the tracker.
  if (def.TaskType != type) {
    throw ArgumentOutOfRangeError(" def must be " + TypeText(type) + " Type",
                                  "the task " + def.Id + " is of type " + TypeText(def.TaskType));
  }
}

bool AchievementTaskTracker::CheckComplete() const {
  const AchievementStageData& stage = StageData();
  // A claimed stage stays complete whatever its counter says: if it was claimed at 3 and the
  // definition now asks for 5, it is still complete. A target of 0 is complete from the start.
  return stage.RewardClaimed || stage.Counter >= def_->Count;
}

bool AchievementTaskTracker::CanGetReward() const {
  const AchievementStageData& stage = StageData();
  // Differs from CheckComplete only after the claim. With 3 of 3 both are true; once the reward is
  // claimed this turns false and CheckComplete stays true.
  return !stage.RewardClaimed && stage.Counter >= def_->Count;
}

void AchievementTaskTracker::NotifyChange() {
  // Walks the live list, so a change listener must not add or remove entries of OnChange while it
  // runs.
  for (const auto& callback : OnChange) callback();
}

// Handlers go on using the tracker after this returns, to unsubscribe or to report the change, so
// a completion listener must not destroy the tracker. A listener removed during the round is still
// called in that round, since the copy holds it.
void AchievementTaskTracker::NotifyComplete() {
  // A copy: a listener may add or remove listeners.
  const auto callbacks = OnComplete;
  for (const auto& callback : callbacks) callback();
}

// Entries are compared as whole strings, with case: "Wood" does not match "wood".
bool AchievementFilterPasses(const List<std::string>& filter, const std::string& value) {
  if (filter.empty()) return true;
  for (const std::string& entry : filter)
    if (entry == value) return true;
  return false;
}

std::unique_ptr<AchievementTaskTracker> AchievementTaskTrackerBuilder::Get(const AchievementsTaskDef& def,
                                                                           AchievementStageRef stage) const {
  // A reference to the builder's own member, which each tracker keeps by address; the builder has
  // to stay in place as long as its trackers are in use.
  const AchievementTrackerServices& s = services_;
  switch (def.TaskType) {
    case AchievementTaskTypes::KillMob: return std::make_unique<KillMobTracker>(def, stage, s);
    case AchievementTaskTypes::SpeedUpProduction: return std::make_unique<SpeedUpProductionTracker>(def, stage, s);
    case AchievementTaskTypes::LevelUp: return std::make_unique<LevelUpTracker>(def, stage, s);
    case AchievementTaskTypes::HarvestItem: return std::make_unique<HarvestItemTracker>(def, stage, s);
    case AchievementTaskTypes::Build: return std::make_unique<BuildElementTracker>(def, stage, s);
    case AchievementTaskTypes::CollectableItem: return std::make_unique<CollectableItemTaskTracker>(def, stage, s);
    case AchievementTaskTypes::DidavuTalk: return std::make_unique<DidavuInteractTracker>(def, stage, s);
    case AchievementTaskTypes::Repair: return std::make_unique<RepairItemTracker>(def, stage, s);
    case AchievementTaskTypes::Craft: return std::make_unique<CraftTracker>(def, stage, s);
    case AchievementTaskTypes::Travel: return std::make_unique<TravelTracker>(def, stage, s);
    case AchievementTaskTypes::KillMobFromStart: return std::make_unique<KillMobFromStartTracker>(def, stage, s);
    case AchievementTaskTypes::UpgradeBuild: return std::make_unique<UpgradeBuildTracker>(def, stage, s);
  }
  // Reached by any task type without a case above. A new type needs a tracker class and a case
  // here, or building its stage throws.
  throw NotImplementedError("Tracker for " + TypeText(def.TaskType) + " not configured");
}

}  // namespace cairn
