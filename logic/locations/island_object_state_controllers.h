#pragma once
// The controllers of the island object states: one per kind, each making a fresh record of its
// kind from the definition on a map point and answering for it (renew, whether it may be
// renewed, whether it is collected, what to release on removal, how to refresh it after a
// definitions change). The objects module finds a record's controller by the record's kind.
//
// The controllers reach the work benches and broken factories, and through the interfaces below
// the unique trades and the pet catalogue (built elsewhere), resolved on first use.

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/random/shared_logic_random.h"
#include "logic/common/generic_bases.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/location_object_states.h"
#include "logic/survival/abs_pct_modificator.h"

namespace cairn {

class BrokenFactoriesModule;
class StoragesModule;
class WorkBenchesModule;

class IUniqueTrades {
 public:
  virtual ~IUniqueTrades() = default;
  virtual int32_t GetOrRegisterTrade(WithIdItemHashName uniqueTradeHashName) = 0;
};
// A source of bonuses to the chance that a pet point holds a pet.
class ISpawnPetChanceModifier {
 public:
  virtual ~ISpawnPetChanceModifier() = default;
  virtual AbsPctModificator SpawnModifier() const = 0;
};
// The pet templates and the look of each on an island.
class IPetTemplates {
 public:
  virtual ~IPetTemplates() = default;
  virtual bool HasTemplate(const std::string& templateId) const = 0;
  // The LocationPrefabName of the pet type settings matching the template (exact gender first,
  // then any gender); empty when none matches or it has none.
  virtual std::string LocationPrefabName(const std::string& templateId) const = 0;
};

class IIslandObjectStateController {
 public:
  virtual ~IIslandObjectStateController() = default;
  virtual std::type_index ContainerType() const = 0;
  virtual void Renew(LocationObjectState& objectState) = 0;
  virtual bool CanRenew(const LocationObjectState& objectState) = 0;
  virtual bool IsCollected(const LocationObjectState& objectState) = 0;
  virtual void OnRemove(LocationObjectState& objectState) = 0;
  virtual void RefreshOnDefsChange(LocationObjectState& objectState) = 0;
};

// The controller of kind T: the record comes in through its base and is taken as T.
template <class T>
class IslandObjectStateController : public ContainerTypedController<IIslandObjectStateController, T> {
 public:
  void Renew(LocationObjectState& s) final { Renew(As(s)); }
  bool CanRenew(const LocationObjectState& s) final { return CanRenew(As(s)); }
  bool IsCollected(const LocationObjectState& s) final { return IsCollected(As(s)); }
  void OnRemove(LocationObjectState& s) final { OnRemove(As(s)); }
  void RefreshOnDefsChange(LocationObjectState& s) final { RefreshOnDefsChange(As(s)); }

 protected:
  virtual void Renew(T& s) = 0;
  virtual bool CanRenew(const T& s) = 0;
  virtual bool IsCollected(const T& s) = 0;
  virtual void OnRemove(T& s) = 0;
  virtual void RefreshOnDefsChange(T& s) = 0;

  template <class S>
  static auto& As(S& s) {
    using Target = std::conditional_t<std::is_const_v<S>, const T, T>;
    auto* typed = dynamic_cast<Target*>(&s);
    if (typed == nullptr) throw std::invalid_argument("a record of another kind was handed to its controller");
    return *typed;
  }
};

using IslandObjectControllers = ControllersByType<IIslandObjectStateController>;

namespace controllers_detail {
// The base members of a new object: alive, not interacted, no container, no prefab.
template <class T>
T NewState(int32_t id, int32_t hash, const std::string& configId) {
  T s;
  s.Id = id;
  s.IsAlive = true;
  s.AlreadyInteracted = false;
  s.Hash = hash;
  s.InventoryId = -1;
  s.ConfigID = configId;
  return s;
}
void RenewBase(LocationObjectState& s);
void UnregisterContainer(StoragesModule& storages, const LocationObjectState& s);
const std::string& ConfigOf(const LocationObjectState& s);
}  // namespace controllers_detail

// The plain rules of an object that lives until it is used up: renewed alive and empty, always
// renewable, collected when not alive, its container released on removal.
template <class T>
class PlainRulesController : public IslandObjectStateController<T> {
 public:
  using CairnInterfaces = di::Interfaces<IIslandObjectStateController>;

 protected:
  explicit PlainRulesController(StoragesModule& storages) : storages_(&storages) {}
  void Renew(T& s) override { controllers_detail::RenewBase(s); }
  bool CanRenew(const T&) override { return true; }
  bool IsCollected(const T& s) override { return !s.IsAlive; }
  void OnRemove(T& s) override { controllers_detail::UnregisterContainer(*storages_, s); }
  void RefreshOnDefsChange(T&) override {}

  StoragesModule* storages_;
};

// Simple, fog and lever objects follow the plain rules and read no definition.
template <class Self, class T>
class PlainObjectController : public PlainRulesController<T> {
 public:
  using CairnInject = di::Inject<StoragesModule&>;
  explicit PlainObjectController(StoragesModule& storages) : PlainRulesController<T>(storages) {}
};

// Doors and traps follow the plain rules and renew from their definition.
template <class T>
class DefinedObjectController : public PlainRulesController<T> {
 public:
  using CairnInject = di::Inject<const IDefinitions&, StoragesModule&>;
  DefinedObjectController(const IDefinitions& definitions, StoragesModule& storages)
      : PlainRulesController<T>(storages), definitions_(&definitions) {}

 protected:
  const IDefinitions* definitions_;
};

class LocationSimpleObjectStateController final
    : public PlainObjectController<LocationSimpleObjectStateController, LocationSimpleObjectState> {
 public:
  using PlainObjectController::PlainObjectController;
  Poly<LocationObjectState> CreateById(int32_t id, int32_t hash, const std::string& configId) const;
};

class LocationFogObjectStateController final
    : public PlainObjectController<LocationFogObjectStateController, LocationFogObjectState> {
 public:
  using PlainObjectController::PlainObjectController;
  Poly<LocationObjectState> CreateById(int32_t id, int32_t hash, const std::string& configId) const;
};

class LocationLeverObjectStateController final
    : public PlainObjectController<LocationLeverObjectStateController, LocationLeverObjectState> {
 public:
  using PlainObjectController::PlainObjectController;
  Poly<LocationObjectState> CreateById(int32_t id, int32_t hash, const std::string& configId) const;
};

// Chests, mobs and resources pick their visual variant with the logic random.
template <class T>
class VariantObjectController : public IslandObjectStateController<T> {
 public:
  using CairnInterfaces = di::Interfaces<IIslandObjectStateController>;
  using CairnInject = di::Inject<StoragesModule&, const IDefinitions&, SharedLogicRandom&>;
  VariantObjectController(StoragesModule& storages, const IDefinitions& definitions, SharedLogicRandom& random)
      : storages_(&storages), definitions_(&definitions), random_(&random) {}

 protected:
  void OnRemove(T& s) override { controllers_detail::UnregisterContainer(*storages_, s); }
  // A variant still listed is kept; a removed one is replaced by a weighted draw; a definition
  // that is gone changes nothing.
  void RefreshOnDefsChange(T& s) override {
    const IslandSpawnable* def = nullptr;
    if (s.ConfigID && definitions_->TryGetValue<IslandSpawnable>(*s.ConfigID, def))
      s.PrefabName = def->GetRandomPrefabName(s.PrefabName, *random_);
  }
  Nullable<std::string> PickVariant(const std::string& configId) const;

  StoragesModule* storages_;
  const IDefinitions* definitions_;
  SharedLogicRandom* random_;
};

class LocationResourceObjectStateController final : public VariantObjectController<LocationResourceObjectState> {
 public:
  using VariantObjectController::VariantObjectController;
  Poly<LocationObjectState> CreateById(int32_t id, int32_t hash, const std::string& configId) const;

 protected:
  void Renew(LocationResourceObjectState& s) override;
  bool CanRenew(const LocationResourceObjectState&) override { return true; }
  bool IsCollected(const LocationResourceObjectState& s) override { return !s.IsAlive; }

 private:
  int32_t StartingHp(const std::string& configId) const;
};

class LocationMobObjectStateController final : public VariantObjectController<LocationMobObjectState> {
 public:
  using VariantObjectController::VariantObjectController;
  Poly<LocationObjectState> CreateById(int32_t id, int32_t hash, const std::string& configId) const;

 protected:
  void Renew(LocationMobObjectState& s) override;
  bool CanRenew(const LocationMobObjectState& s) override { return ContainerEmpty(s); }
  bool IsCollected(const LocationMobObjectState& s) override { return !s.IsAlive && ContainerEmpty(s); }

 private:
  bool ContainerEmpty(const LocationMobObjectState& s) const;
};

class LocationChestObjectStateController final : public VariantObjectController<LocationChestObjectState> {
 public:
  using VariantObjectController::VariantObjectController;
  Poly<LocationObjectState> CreateById(int32_t id, int32_t hash, const std::string& configId,
                                       int32_t showAdsCount) const;

 protected:
  void Renew(LocationChestObjectState& s) override { controllers_detail::RenewBase(s); }
  bool CanRenew(const LocationChestObjectState&) override { return false; }
  bool IsCollected(const LocationChestObjectState& s) override;
};

class LocationDoorObjectStateController final : public DefinedObjectController<LocationDoorObjectState> {
 public:
  using DefinedObjectController::DefinedObjectController;
  Poly<LocationObjectState> CreateById(int32_t id, int32_t hash, const std::string& configId,
                                       int32_t showAdsCount) const;

 protected:
  void Renew(LocationDoorObjectState& s) override;
};

class LocationTrapObjectStateController final : public DefinedObjectController<LocationTrapObjectState> {
 public:
  using DefinedObjectController::DefinedObjectController;
  Poly<LocationObjectState> CreateById(int32_t id, int32_t hash, const std::string& configId) const;

 protected:
  void Renew(LocationTrapObjectState& s) override;

 private:
  bool ArmedOnStart(const std::string& configId) const;
};

class LocationFactoryObjectStateController final : public IslandObjectStateController<LocationFactoryObjectState> {
 public:
  using CairnInterfaces = di::Interfaces<IIslandObjectStateController>;
  using CairnInject = di::Inject<di::LazyDependency<WorkBenchesModule>, di::LazyDependency<BrokenFactoriesModule>>;
  LocationFactoryObjectStateController(di::LazyDependency<WorkBenchesModule> benches,
                                       di::LazyDependency<BrokenFactoriesModule> broken)
      : benches_(std::move(benches)), broken_(std::move(broken)) {}
  Poly<LocationObjectState> CreateById(int32_t id, int32_t hash, const std::string& factoryId, bool isBroken,
                                       const std::string& configId) const;

 protected:
  void Renew(LocationFactoryObjectState& s) override { controllers_detail::RenewBase(s); }
  bool CanRenew(const LocationFactoryObjectState&) override { return false; }
  bool IsCollected(const LocationFactoryObjectState& s) override;
  void OnRemove(LocationFactoryObjectState& s) override;
  void RefreshOnDefsChange(LocationFactoryObjectState&) override {}

 private:
  WorkBenchesModule& Benches() const;
  BrokenFactoriesModule& Broken() const;
  di::LazyDependency<WorkBenchesModule> benches_;
  di::LazyDependency<BrokenFactoriesModule> broken_;
};

class LocationTradeObjectStateController final : public IslandObjectStateController<LocationTradeObjectState> {
 public:
  using CairnInterfaces = di::Interfaces<IIslandObjectStateController>;
  using CairnInject = di::Inject<di::LazyDependency<IUniqueTrades>>;
  explicit LocationTradeObjectStateController(di::LazyDependency<IUniqueTrades> trades) : trades_(std::move(trades)) {}
  Poly<LocationObjectState> CreateById(int32_t id, int32_t hash, const std::string& configId,
                                       WithIdItemHashName uniqueTradeHashName) const;

 protected:
  void Renew(LocationTradeObjectState& s) override { controllers_detail::RenewBase(s); }
  bool CanRenew(const LocationTradeObjectState&) override { return false; }
  bool IsCollected(const LocationTradeObjectState&) override { return true; }
  void OnRemove(LocationTradeObjectState&) override {}
  void RefreshOnDefsChange(LocationTradeObjectState&) override {}

 private:
  di::LazyDependency<IUniqueTrades> trades_;
};

class LocationPetObjectStateController final : public IslandObjectStateController<LocationPetObjectState> {
 public:
  using CairnInterfaces = di::Interfaces<IIslandObjectStateController>;
  using CairnInject = di::Inject<const IDefinitions&, SharedLogicRandom&, di::LazyDependency<IPetTemplates>,
                                 di::IServiceProvider&>;
  LocationPetObjectStateController(const IDefinitions& definitions, SharedLogicRandom& random,
                                   di::LazyDependency<IPetTemplates> pets, di::IServiceProvider& services)
      : definitions_(&definitions), random_(&random), pets_(std::move(pets)), services_(&services) {}
  // Draws once always, and once more when the point holds a pet.
  Poly<LocationObjectState> CreateById(int32_t id, int32_t hash, const std::string& configId,
                                       const Location& location);

 protected:
  void Renew(LocationPetObjectState&) override {}
  bool CanRenew(const LocationPetObjectState&) override { return true; }
  bool IsCollected(const LocationPetObjectState& s) override { return !s.IsAlive; }
  void OnRemove(LocationPetObjectState&) override {}
  void RefreshOnDefsChange(LocationPetObjectState&) override {}

 private:
  const std::vector<ISpawnPetChanceModifier*>& Modifiers();
  [[maybe_unused]] const IDefinitions* definitions_;
  SharedLogicRandom* random_;
  di::LazyDependency<IPetTemplates> pets_;
  di::IServiceProvider* services_;
  std::vector<std::shared_ptr<ISpawnPetChanceModifier>> modifiersHeld_;
  std::vector<ISpawnPetChanceModifier*> modifiers_;
  bool modifiersResolved_ = false;
};

// Registers the eleven controllers, each under itself and the controller interface, in the
// order the objects module lists them.
class LocationObjectsModuleServiceInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override;
};

}  // namespace cairn
