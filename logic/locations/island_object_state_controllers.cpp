/*
 * Builds, renews and retires the state records of island objects, one controller per kind. Each
 * CreateById makes a fresh record, mostly through NewState, then fills in what its kind needs,
 * such as hit points, a drawn variant, a work bench or a trade id. Later calls come in through the
 * typed base, which casts the record and passes it to the overrides here. Definitions are read
 * again by config id when needed, and a missing one throws instead of giving a default. Variants
 * and pets draw from the shared logic random, so the order of draws matters.
 */
#include "logic/locations/island_object_state_controllers.h"

#include <stdexcept>

#include "core/containers/dictionary.h"
#include "core/di/service_collection_extensions.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/items/dice_table.h"
#include "logic/items/storages_module.h"

namespace cairn {
namespace controllers_detail {

// The config id, hash and prefab name stay, so the object comes back as the same variant. The
// container id is only dropped here; the storages module is not told.
void RenewBase(LocationObjectState& s) {
  s.IsAlive = true;
  s.AlreadyInteracted = false;
  s.InventoryId = -1;
}

// The inventory and the equipment are never a container of an object.
void UnregisterContainer(StoragesModule& storages, const LocationObjectState& s) {
  // One comparison covers two cases: -1, which means no container was made, and the low ids of the
  // player's own storages both fall below FirstStorageId.
  if (s.InventoryId >= StoragesModule::FirstStorageId) storages.UnRegisterStorage(s.InventoryId);
}

// A record without a config id gets a reference to a static string, because a reference to a
// temporary would dangle. Otherwise the result points into the record and lives no longer than it.
const std::string& ConfigOf(const LocationObjectState& s) {
  static const std::string kNone;
  return s.ConfigID ? *s.ConfigID : kNone;
}

}  // namespace controllers_detail

namespace {

using controllers_detail::ConfigOf;
using controllers_detail::NewState;

// The definition of the id as T; an id of another kind or no record at all fails the command.
template <class T>
const T& Require(const IDefinitions& definitions, const std::string& id, std::string_view kind) {
  // The type T alone steers the lookup; kind is used just for the error text.
  const T* def = nullptr;
  if (!definitions.TryGetValue<T>(id, def))
    throw KeyNotFoundError("no " + std::string(kind) + " has the id '" + id + "'");
  return *def;
}

// The first IslandPrefabs record of the id in definitions order.
const IslandPrefabs& FirstResource(const IDefinitions& definitions, const std::string& id) {
  std::span<const IslandPrefabs* const> all;
  // A missing IslandPrefabs table is treated like an unknown id: the span stays empty, the loop
  // finds nothing and the caller gets the same KeyNotFoundError.
  try {
    all = definitions.GetAll<IslandPrefabs>();
  } catch (const DefinitionNotFoundError&) {
  }
  for (const IslandPrefabs* def : all)
    if (def->Id == id) return *def;
  throw KeyNotFoundError("no IslandPrefabs has the id '" + id + "'");
}

}  // namespace

Poly<LocationObjectState> LocationSimpleObjectStateController::CreateById(int32_t id, int32_t hash,
                                                                          const std::string& configId) const {
  return NewState<LocationSimpleObjectState>(id, hash, configId);
}

Poly<LocationObjectState> LocationFogObjectStateController::CreateById(int32_t id, int32_t hash,
                                                                       const std::string& configId) const {
  auto s = NewState<LocationFogObjectState>(id, hash, configId);
  // The plain Renew does not touch IsOn, so this start value applies at creation only.
  s.IsOn = true;
  return s;
}

Poly<LocationObjectState> LocationLeverObjectStateController::CreateById(int32_t id, int32_t hash,
                                                                         const std::string& configId) const {
  auto s = NewState<LocationLeverObjectState>(id, hash, configId);
  s.IsOn = false;
  return s;
}

// The body sits here and not in the header, so it is instantiated for the kinds this file uses it
// with, resources and mobs. A call from another source file would need an explicit instantiation.
template <class T>
Nullable<std::string> VariantObjectController<T>::PickVariant(const std::string& configId) const {
  return Require<IslandSpawnable>(*definitions_, configId, "island object").GetRandomPrefabName(*random_);
}

Poly<LocationObjectState> LocationResourceObjectStateController::CreateById(int32_t id, int32_t hash,
                                                                            const std::string& configId) const {
  auto s = NewState<LocationResourceObjectState>(id, hash, configId);
  // The hit points are looked up before the variant is drawn, so an id without an IslandPrefabs
  // record throws before the shared random is touched.
  s.CurrentHp = StartingHp(configId);
  s.TimesDropGiven = 0;
  s.PrefabName = PickVariant(configId);
  return s;
}

// Creation and renewal both go through here, so they start from the same value. If several records
// share the id, the first in definitions order decides.
int32_t LocationResourceObjectStateController::StartingHp(const std::string& configId) const {
  return FirstResource(*definitions_, configId).ResourceHP;
}

// The variant is not drawn again, so a renewal leaves the random sequence alone. Hit points come
// from the current definition, not from the value at creation.
void LocationResourceObjectStateController::Renew(LocationResourceObjectState& s) {
  controllers_detail::RenewBase(s);
  s.CurrentHp = StartingHp(ConfigOf(s));
  s.TimesDropGiven = 0;
}

Poly<LocationObjectState> LocationMobObjectStateController::CreateById(int32_t id, int32_t hash,
                                                                       const std::string& configId) const {
  auto s = NewState<LocationMobObjectState>(id, hash, configId);
  s.PrefabName = PickVariant(configId);
  s.DieCoords.reset();
  return s;
}

// CanRenew demands an empty container first, so dropping the container id here loses no loot. The
// place of death is cleared because the mob is alive again.
void LocationMobObjectStateController::Renew(LocationMobObjectState& s) {
  controllers_detail::RenewBase(s);
  s.DieCoords.reset();
}

// The id is tested first so that storage is never asked about -1 or the player's own storages. A
// mob with InventoryId -1 therefore counts as empty without a lookup.
bool LocationMobObjectStateController::ContainerEmpty(const LocationMobObjectState& s) const {
  return s.InventoryId < StoragesModule::FirstStorageId || storages_->IsEmpty(s.InventoryId);
}

// Only the contents count: whether the chest is alive or was interacted with plays no part.
bool LocationChestObjectStateController::IsCollected(const LocationChestObjectState& s) {
  return storages_->IsEmpty(s.InventoryId);
}

Poly<LocationObjectState> LocationChestObjectStateController::CreateById(int32_t id, int32_t hash,
                                                                         const std::string& configId,
                                                                         int32_t showAdsCount) const {
  const IslandChests& def = Require<IslandChests>(*definitions_, configId, "IslandChests");
  auto s = NewState<LocationChestObjectState>(id, hash, configId);
  s.PrefabName = def.GetRandomPrefabName(*random_);
  s.ShowAdsCount = showAdsCount;
  // A chest starts locked only for NeedKey; every other unlock type starts with IsUnlocked true.
  s.IsUnlocked = def.UnlockType != UnlockObjectType::NeedKey;
  s.StartedInteraction = false;
  return s;
}

Poly<LocationObjectState> LocationDoorObjectStateController::CreateById(int32_t id, int32_t hash,
                                                                        const std::string& configId,
                                                                        int32_t showAdsCount) const {
  auto s = NewState<LocationDoorObjectState>(id, hash, configId);
  s.ShowAdsCount = showAdsCount;
  s.CurrentHp = Require<LocationDoorDef>(*definitions_, configId, "LocationDoorDef").DoorHp;
  s.IsOpen = false;
  return s;
}

// The definition is read again, so a DoorHp changed since creation takes effect at the next
// renewal.
void LocationDoorObjectStateController::Renew(LocationDoorObjectState& s) {
  controllers_detail::RenewBase(s);
  s.CurrentHp = Require<LocationDoorDef>(*definitions_, ConfigOf(s), "LocationDoorDef").DoorHp;
}

bool LocationTrapObjectStateController::ArmedOnStart(const std::string& configId) const {
  return Require<LocationTrapDef>(*definitions_, configId, "LocationTrapDef").ActivateOnStart;
}

Poly<LocationObjectState> LocationTrapObjectStateController::CreateById(int32_t id, int32_t hash,
                                                                        const std::string& configId) const {
  auto s = NewState<LocationTrapObjectState>(id, hash, configId);
  // For a trap this flag starts as the definition's ActivateOnStart: true there gives
  // AlreadyInteracted true on a new trap.
  s.AlreadyInteracted = ArmedOnStart(configId);
  return s;
}

// Sets the members itself instead of calling RenewBase, since AlreadyInteracted has to return to
// the definition's start value and not to false.
void LocationTrapObjectStateController::Renew(LocationTrapObjectState& s) {
  s.IsAlive = true;
  s.InventoryId = -1;
  s.AlreadyInteracted = ArmedOnStart(ConfigOf(s));
}

// A missing module is a setup error and not a bad id, hence logic_error instead of
// KeyNotFoundError.
WorkBenchesModule& LocationFactoryObjectStateController::Benches() const {
  WorkBenchesModule* benches = benches_.Value();
  if (benches == nullptr) throw std::logic_error("no work benches module is registered");
  return *benches;
}
// IsCollected and OnRemove come here for every factory, broken or not, so the module has to be
// registered even if no factory is broken.
BrokenFactoriesModule& LocationFactoryObjectStateController::Broken() const {
  BrokenFactoriesModule* broken = broken_.Value();
  if (broken == nullptr) throw std::logic_error("no broken factories module is registered");
  return *broken;
}

Poly<LocationObjectState> LocationFactoryObjectStateController::CreateById(int32_t id, int32_t hash,
                                                                           const std::string& factoryId,
                                                                           bool isBroken,
                                                                           const std::string& configId) const {
  auto s = NewState<LocationFactoryObjectState>(id, hash, configId);
  // The bench must be registered first: its returned number becomes FactoryId, and the broken
  // factory is then registered under that same number. The text id is kept apart in
  // FactoryConfigId.
  s.FactoryId = Benches().RegisterWorkBench(factoryId);
  s.FactoryConfigId = factoryId;
  if (isBroken) Broken().RegisterBrokenFabrique(s.FactoryId, factoryId);
  return s;
}

bool LocationFactoryObjectStateController::IsCollected(const LocationFactoryObjectState& s) {
  // While the factory is broken its repair trade decides; once repaired, what is left to take from
  // the bench does.
  if (Broken().IsFabriqueBroken(s.FactoryId)) return Broken().IsBrokenFactoryTradeEmpty(s.FactoryId);
  return Benches().HasNothingToGet(s.FactoryId);
}

// The factory leaves the island: a broken one's contract ends unrepaired, and the bench made
// with it goes in either case, or it would outlive its island in the save.
void LocationFactoryObjectStateController::OnRemove(LocationFactoryObjectState& s) {
  if (Broken().IsFabriqueBroken(s.FactoryId)) Broken().DiscardBrokenFabrique(s.FactoryId);
  Benches().RemoveWorkBench(s.FactoryId);
}

Poly<LocationObjectState> LocationTradeObjectStateController::CreateById(int32_t id, int32_t hash,
                                                                         const std::string& configId,
                                                                         WithIdItemHashName uniqueTradeHashName) const {
  IUniqueTrades* trades = trades_.Value();
  if (trades == nullptr) throw std::logic_error("no unique trade module is registered");
  auto s = NewState<LocationTradeObjectState>(id, hash, configId);
  // The record holds just the trade's id. This controller's OnRemove does nothing, so removing the
  // object releases nothing in the trade module.
  s.TradeId = trades->GetOrRegisterTrade(uniqueTradeHashName);
  return s;
}

// Filled on the first pet creation and reused afterwards; a flag marks this, so an empty list is
// not asked for again. The shared pointers in modifiersHeld_ keep the raw pointers valid.
const std::vector<ISpawnPetChanceModifier*>& LocationPetObjectStateController::Modifiers() {
  if (!modifiersResolved_) {
    modifiersHeld_ = services_->GetServices<ISpawnPetChanceModifier>();
    for (const auto& modifier : modifiersHeld_) modifiers_.push_back(modifier.get());
    modifiersResolved_ = true;
  }
  return modifiers_;
}

Poly<LocationObjectState> LocationPetObjectStateController::CreateById(int32_t id, int32_t hash,
                                                                       const std::string& configId,
                                                                       const Location& location) {
  LocationPetObjectState s;
  s.Id = id;
  s.Hash = hash;
  s.ConfigID = configId;
  s.InventoryId = -1;
  // Starts not alive, unlike NewState's records, so each early return below leaves a point without
  // a pet.
  s.IsAlive = false;
  s.AlreadyInteracted = false;
  // Drawn before the chance is worked out, so the random sequence moves on by this step whatever
  // the location's probability.
  const double a = random_->NextDouble();
  float pct = 0;
  float abs = 0;
  for (const ISpawnPetChanceModifier* modifier : Modifiers()) {
    const AbsPctModificator m = modifier->SpawnModifier();
    pct += m.Pct;
    abs += m.Abs;
  }
  const float p = location.PetSpawnProbability;
  // Percentages are summed before they are applied, so they do not compound. With p 0.2, two
  // modifiers of Pct 0.25 and a total Abs of 0.1, the chance is 0.2 + 0.2 * 0.5 + 0.1 = 0.4. A
  // draw of 0.35 goes on to pick a pet, 0.5 returns an empty point.
  const float probability = (p + p * pct) + abs;
  if (a > static_cast<double>(probability)) return s;
  AbstractDiceTable<WithIdDiceUnit> table;
  for (const auto& [templateId, weight] : location.PetTemplatesID)
    table.AddUnit(WithIdDiceUnit{templateId, static_cast<float>(weight)});
  const std::string chosen = table.Dice(*random_).Id;
  IPetTemplates* pets = pets_.Value();
  // An unusable pick gives an empty point instead of an exception, though the second draw is
  // already spent.
  if (chosen.empty() || pets == nullptr || !pets->HasTemplate(chosen)) return s;
  s.TemplateId = chosen;
  s.PrefabName = pets->LocationPrefabName(chosen);
  // A template with no prefab for islands keeps its TemplateId but stays not alive, so IsCollected
  // answers true for it.
  s.IsAlive = !s.PrefabName->empty();
  return s;
}

// Each controller is a singleton, so the modifier list cached by the pet controller lasts as long
// as that one instance.
void LocationObjectsModuleServiceInstaller::InstallServices(di::ServiceCollection& services) {
  di::AddSingletonWithInterfaces<LocationChestObjectStateController>(services);
  di::AddSingletonWithInterfaces<LocationFactoryObjectStateController>(services);
  di::AddSingletonWithInterfaces<LocationResourceObjectStateController>(services);
  di::AddSingletonWithInterfaces<LocationSimpleObjectStateController>(services);
  di::AddSingletonWithInterfaces<LocationTradeObjectStateController>(services);
  di::AddSingletonWithInterfaces<LocationMobObjectStateController>(services);
  di::AddSingletonWithInterfaces<LocationDoorObjectStateController>(services);
  di::AddSingletonWithInterfaces<LocationFogObjectStateController>(services);
  di::AddSingletonWithInterfaces<LocationLeverObjectStateController>(services);
  di::AddSingletonWithInterfaces<LocationTrapObjectStateController>(services);
  di::AddSingletonWithInterfaces<LocationPetObjectStateController>(services);
}

}  // namespace cairn
