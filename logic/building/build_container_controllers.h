/*
 * Splits the handling of placed containers into a typed interface per kind and a set of shared
 * helpers. BuildContainerControllerBase joins the two, and each of the five final classes fills in
 * the questions and the actions for its kind. A caller is expected to ask CanRemove, CanMove or
 * CanUpgrade before acting, because Remove and Upgrade do not ask again. Upgrades run through
 * SwitchToUpgrade, which fixes the order of id switch, extra work and events.
 */
#pragma once
// One controller per container kind: whether a placed container may be removed, moved or
// upgraded, its upgrade, and releasing what the kind owns when it goes. They are services of
// the core, registered by the building module's installer, so that other modules can add rules
// (single furniture asks the rule sources of its group).

#include <memory>
#include <string>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/service_collection.h"
#include "core/events/event_manager.h"
#include "core/modules/module_declaration.h"
#include "logic/building/building_state.h"
#include "logic/common/generic_bases.h"
#include "logic/common/module_lists.h"

namespace cairn {

class BrokenFactoriesModule;
class StoragesModule;
class WorkBenchesModule;

// Rules of another module for the single furniture of one group.
class ISingleFurnitureContainerModifier {
 public:
  virtual ~ISingleFurnitureContainerModifier() = default;
  // Must equal the GroupId of the furniture definitions the rules are for; it is read when the
  // controller first builds its groups, so a later change has no effect.
  virtual std::string GroupId() const = 0;
  virtual bool CanRemove() const = 0;
  virtual bool CanMove() const = 0;
  virtual bool CanUpgrade() const = 0;
};

// What every kind shares: reading the definition, the inventory room for the container's item
// and the upgrade's switch of config id with its events.
class BuildContainerControllerCommon {
 protected:
  // storages may be null for kinds that do not call RoomInInventory, which dereferences it without
  // a test.
  BuildContainerControllerCommon(const IDefinitions& definitions, EventManager& events, StoragesModule* storages)
      : definitions_(&definitions), events_(&events), storages_(storages) {}

  // Throws KeyNotFoundError when the config id has no buildable definition, so HasUpgradeItem and
  // SwitchToUpgrade throw then too.
  const BuildableObject& Def(const MultitypeBuildContainer& c) const;
  bool HasUpgradeItem(const MultitypeBuildContainer& c) const { return Def(c).CanUpgradeToOtherItem(); }
  bool RoomInInventory(const MultitypeBuildContainer& c) const;
  // Switches to the upgrade item; between the switch and the events the kind may act.
  template <class F>
  void SwitchToUpgrade(MultitypeBuildContainer& c, F&& afterSwitch) {
    // Copied, because the next statement overwrites the id that the first event must report.
    const std::string oldId = c.ItemConfigID;
    // Def(c) is still looked up under the old id here; if it throws, the container is unchanged.
    c.ItemConfigID = Def(c).UpgradeItem;
    // At this point the container has its new id but no event has told of it; a factory renames
    // its bench here, so listeners of both events find it renamed.
    afterSwitch();
    events_->PushEvent(ChangeBuildContainerConfigIDEvent{c.ContainerID, oldId, c.ItemConfigID});
    events_->PushEvent(UpgradeBuildEvent{c.ContainerID, c.ItemConfigID});
  }

  const IDefinitions* definitions_;
  EventManager* events_;
  StoragesModule* storages_;
};

// The interface is inherited publicly and the helpers protected, so code holding a controller sees
// the questions and actions, not Def or SwitchToUpgrade.
template <class T>
class BuildContainerControllerBase : public BuildContainerController<T>, protected BuildContainerControllerCommon {
 protected:
  using BuildContainerControllerCommon::BuildContainerControllerCommon;
};

class BoxContainerController final : public BuildContainerControllerBase<BoxContainer> {
 public:
  using CairnInterfaces = di::Interfaces<IBuildContainerController>;
  using CairnInject = di::Inject<StoragesModule&, const IDefinitions&, EventManager&>;
  BoxContainerController(StoragesModule& storages, const IDefinitions& definitions, EventManager& events)
      : BuildContainerControllerBase<BoxContainer>(definitions, events, &storages) {}
  bool CanRemove(BoxContainer& c) override;
  void Remove(BoxContainer& c) override;
  // A box may be moved with a full storage: StorageId stays with the container, so only objects
  // standing on it prevent the move.
  bool CanMove(BoxContainer& c) override { return c.SubContainers.Empty(); }
  bool CanUpgrade(BoxContainer& c) override { return HasUpgradeItem(c); }
  void Upgrade(BoxContainer& c) override;
};

class DecorContainerController final : public BuildContainerControllerBase<DecorContainer> {
 public:
  using CairnInterfaces = di::Interfaces<IBuildContainerController>;
  using CairnInject = di::Inject<StoragesModule&, const IDefinitions&, EventManager&>;
  DecorContainerController(StoragesModule& storages, const IDefinitions& definitions, EventManager& events)
      : BuildContainerControllerBase<DecorContainer>(definitions, events, &storages) {}
  bool CanRemove(DecorContainer& c) override { return c.SubContainers.Empty() && RoomInInventory(c); }
  // Nothing to release: unlike a box or a factory, this kind registers nothing with another
  // module.
  void Remove(DecorContainer&) override {}
  bool CanMove(DecorContainer& c) override { return c.SubContainers.Empty(); }
  bool CanUpgrade(DecorContainer& c) override { return HasUpgradeItem(c); }
  void Upgrade(DecorContainer& c) override {
    SwitchToUpgrade(c, [] {});
  }
};

class FabriqueContainerController final : public BuildContainerControllerBase<FabriqueContainer> {
 public:
  using CairnInterfaces = di::Interfaces<IBuildContainerController>;
  using CairnInject = di::Inject<StoragesModule&, BrokenFactoriesModule&, WorkBenchesModule&, const IDefinitions&,
                                 EventManager&>;
  FabriqueContainerController(StoragesModule& storages, BrokenFactoriesModule& broken, WorkBenchesModule& benches,
                              const IDefinitions& definitions, EventManager& events)
      : BuildContainerControllerBase<FabriqueContainer>(definitions, events, &storages), broken_(&broken), benches_(&benches) {}
  bool CanRemove(FabriqueContainer& c) override;
  void Remove(FabriqueContainer& c) override;
  // A running recipe does not hinder a move, only a removal.
  bool CanMove(FabriqueContainer& c) override { return c.SubContainers.Empty(); }
  bool CanUpgrade(FabriqueContainer& c) override { return HasUpgradeItem(c); }
  void Upgrade(FabriqueContainer& c) override;

 private:
  BrokenFactoriesModule* broken_;
  WorkBenchesModule* benches_;
};

class SimpleBuildContainerController final : public BuildContainerControllerBase<SimpleBuildContainer> {
 public:
  using CairnInterfaces = di::Interfaces<IBuildContainerController>;
  using CairnInject = di::Inject<const IDefinitions&, EventManager&>;
  // Passes null for the storages, so CanRemove here asks nothing about inventory room.
  SimpleBuildContainerController(const IDefinitions& definitions, EventManager& events)
      : BuildContainerControllerBase<SimpleBuildContainer>(definitions, events, nullptr) {}
  bool CanRemove(SimpleBuildContainer& c) override { return c.SubContainers.Empty(); }
  void Remove(SimpleBuildContainer&) override {}
  bool CanMove(SimpleBuildContainer& c) override { return c.SubContainers.Empty(); }
  bool CanUpgrade(SimpleBuildContainer& c) override { return HasUpgradeItem(c); }
  void Upgrade(SimpleBuildContainer& c) override {
    SwitchToUpgrade(c, [] {});
  }
};

class SingleFurnitureContainerController final : public BuildContainerControllerBase<SingleFurnitureContainer> {
 public:
  using CairnInterfaces = di::Interfaces<IBuildContainerController>;
  using CairnInject = di::Inject<const IDefinitions&, EventManager&, di::IServiceProvider&>;
  // The provider goes into sources_, whose Get is first called by GetModifiers, not during
  // construction.
  SingleFurnitureContainerController(const IDefinitions& definitions, EventManager& events,
                                     di::IServiceProvider& services)
      : BuildContainerControllerBase<SingleFurnitureContainer>(definitions, events, nullptr), sources_(services) {}
  bool CanRemove(SingleFurnitureContainer& c) override;
  void Remove(SingleFurnitureContainer&) override {}
  bool CanMove(SingleFurnitureContainer& c) override;
  bool CanUpgrade(SingleFurnitureContainer& c) override;
  void Upgrade(SingleFurnitureContainer& c) override {
    SwitchToUpgrade(c, [] {});
  }

 private:
  // Every source is asked, even after one refused.
  template <class Ask>
  bool AllAllow(const SingleFurnitureContainer& c, Ask&& ask);
  // Returns null both when the id has no SingleFurnitureDef and when no modifier belongs to its
  // group; AllAllow reads null as consent. The pointer leads into byGroup_.
  const std::vector<ISingleFurnitureContainerModifier*>* GetModifiers(const SingleFurnitureContainer& c);

  LazyServices<ISingleFurnitureContainerModifier> sources_;
  // Empty until the first call of GetModifiers, then kept for the controller's life.
  std::optional<Dictionary<std::string, std::vector<ISingleFurnitureContainerModifier*>>> byGroup_;
  // Set only to definitions whose group has a list in byGroup_.
  const SingleFurnitureDef* lastDef_ = nullptr;
};

// Registers the five controllers, each under itself and the controller interface.
class BuildModuleServiceInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override;
};

}  // namespace cairn
