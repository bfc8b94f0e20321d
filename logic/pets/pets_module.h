#pragma once
// The pets module owns every pet of the player. It is a thin front over the parts in
// pets_controllers.h, all working on the one state: a pet is created from a pet item into the
// main storage of the enclosure (a single-furniture building of the home base), eats and drinks
// from its provision, grows from baby to adult, moves between the four storages, earns
// experience and levels on guard duty and rolls abilities as it levels.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/di/service_provider.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/time/shared_logic_time.h"
#include "logic/building/build_container_controllers.h"
#include "core/random/shared_logic_random.h"
#include "logic/building/building_module.h"
#include "logic/commerce/money_module.h"
#include "logic/items/pet_items.h"
#include "logic/items/storages_module.h"
#include "logic/locations/island_object_state_controllers.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/pets/pet_defs.h"
#include "logic/pets/pets_abilities.h"
#include "logic/pets/pets_controllers.h"
#include "logic/pets/pets_growth.h"
#include "logic/pets/pets_modifiers.h"
#include "logic/pets/pets_provision.h"
#include "logic/pets/pets_state.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

// No pets, four empty storages, growth speed 1, and a new item storage of two slots (food,
// then water) for the provision.
class PetsModuleStateBuilder final : public StateBuilder<PetsModuleState> {
 public:
  using CairnInject = di::Inject<StoragesModule&>;
  explicit PetsModuleStateBuilder(StoragesModule& storages) : storages_(&storages) {}

 protected:
  std::shared_ptr<PetsModuleState> GetDefaultState() override;

 private:
  StoragesModule* storages_;
};

class PetsModule final : public SerializableModuleBase<PetsModuleState>,
                         public ITickable,
                         public ISessionStartHandler,
                         public ISingleFurnitureContainerModifier,
                         public IPetItems,
                         public IPetTemplates {
 public:
  CAIRN_MODULE(PetsModule, "CommonModules.PetsModule");
  using CairnStateBuilder = PetsModuleStateBuilder;
  using CairnInterfaces =
      di::Interfaces<ITickable, ISessionStartHandler, ISingleFurnitureContainerModifier, IPetItems, IPetTemplates>;
  using CairnInject = di::Inject<std::shared_ptr<PetsModuleState>, SharedLogicTime&, const IDefinitions&, EventManager&,
                                 SharedLogicRandom&, LocationsGeneratorModule&, MoneyModule&, BuildingModule&,
                                 StoragesModule&, di::IServiceProvider&, Logger<PetsModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(CreatePet), CAIRN_COMMAND(RemovePet), CAIRN_COMMAND(RaisePetStage),
                 CAIRN_COMMAND(ChangePetName), CAIRN_COMMAND(FeedPets), CAIRN_COMMAND(WaterPets),
                 CAIRN_COMMAND(SetItemForProvision), CAIRN_COMMAND(SwapProvision), CAIRN_COMMAND(SwapPetsElements),
                 CAIRN_COMMAND(TryTransferPetElement), CAIRN_COMMAND(SpeedUpPetGrowth),
                 CAIRN_COMMAND(MarkPetAbilitiesAsSeen));

  PetsModule(std::shared_ptr<PetsModuleState> state, SharedLogicTime& time, const IDefinitions& definitions,
             EventManager& events, SharedLogicRandom& random, LocationsGeneratorModule& locations, MoneyModule& money,
             BuildingModule& building, StoragesModule& itemStorages, di::IServiceProvider& services,
             Logger<PetsModule> logger);

  // Commands. The storage arguments are PetStorageType values; every refusal is silent except
  // where an event is named.
  // A pet from the pet item of that id (so no caller can make up a pet), into the main storage;
  // false with TakePetFailEvent away from home, without an enclosure or with a full main
  // storage; false without an event for an id that names no pet item.
  bool CreatePet(GameItemHashName pet);
  void RemovePet(int32_t petId);
  // A baby whose growth is over becomes an adult of level 1.
  void RaisePetStage(int32_t petId);
  void ChangePetName(int32_t petId, const std::string& name);
  void FeedPets();
  void WaterPets();
  // From slot fromStackIndex of storage storageId into provision slot stackIndex (0 food, 1 water).
  void SetItemForProvision(int32_t stackIndex, int32_t storageId, int32_t fromStackIndex);
  void SwapProvision(int32_t indexFrom, int32_t indexTo);
  void SwapPetsElements(int32_t storageFrom, int32_t indexFrom, int32_t storageTo, int32_t indexTo);
  // Into the first free slot of the target, or its slot 0 when full (a swap); a full main
  // storage refuses with TransferPetToStorageFailEvent.
  void TryTransferPetElement(int32_t storageFrom, int32_t indexFrom, int32_t storageTo);
  // Pays coins to end a growth at once; PetGrowthSpeedUpEvent tells whether it was paid.
  void SpeedUpPetGrowth(int32_t petId);
  void MarkPetAbilitiesAsSeen(int32_t petId);

  // Direct queries.
  bool CanHaveNewPet(const GameItemDef&) const override { return true; }
  const PetState* GetPetState(int32_t petId) const { return pets_helper::TryGetPet(State(), petId); }
  PetStats GetPetStats(int32_t petId) const { return stats_.GetPetStats(petId); }
  int32_t GetCurrentEnclosureLevel() const { return State().EnclosureGradeLevel; }
  bool EnclosureIsActive() const { return enclosure_->IsActive(); }
  bool IsGettingExperience(int32_t petId) const;
  bool CanMovePetElement(PetStorageType storageType, int32_t index, PetStorageType storageTo);
  // Pushes TransferPetToStorageFailEvent with the reason of a refusal it finds.
  bool CheckMovePetElement(PetStorageType storageType, int32_t index, PetStorageType storageTo, bool isSwap);
  bool HasLackOfProvision() const { return provision_->HasLackOfProvision(); }
  // A nickname key that fits the pet, drawn from the core's generator; "" for an unknown pet or
  // when none fits.
  std::string GenerateRandomName(int32_t petId) const;
  const PetsLevelExperienceController& GetProgressInfoProvider() const { return levels_; }
  const PetsStoragesController& GetPetsStoragesInfoProvider() const { return storages_; }
  const PetsProvisionController& GetProvisionInfoProvider() const { return *provision_; }
  const PetsGrowthController& GetGrowthInfoProvider() const { return *growth_; }
  const PetsAbilitiesController& GetAbilitiesInfoProvider() const { return *abilities_; }
  const PetsProvisionStorageController& GetProvisionStorageInfoProvider() const { return *provisionStorage_; }
  const EnclosureParametersProvider& GetParametersProvider() const { return *parameters_; }
  const PetsGuardController& GetGuardController() const { return *guard_; }

  // ITickable, ISessionStartHandler.
  cairn::TickMode TickMode() const override { return cairn::TickMode::All; }
  bool NeedFroPlayerAliveOnScene() const override { return false; }
  bool NeedTick() const override;
  void Tick() override;
  void HandleSessionStart() override;

  // ISingleFurnitureContainerModifier: the enclosure stays while any pet exists.
  std::string GroupId() const override { return constants_ == nullptr ? std::string() : constants_->EnclosureBuildingGroupId; }
  bool CanRemove() const override { return !State().AllPets || State().AllPets->empty(); }
  bool CanMove() const override { return true; }
  bool CanUpgrade() const override { return true; }

  // IPetItems, for the item use: the item's own template.
  bool IsPetTemplate(const GameItemDef& item) const override { return dynamic_cast<const PetTemplate*>(&item) != nullptr; }
  bool CreatePetFromItem(const GameItemDef& petTemplate) override;

  // IPetTemplates, for the pet points of the islands: a template is a PetTemplate record; its look
  // on an island is that of the first type settings of its stage, type and gender, else of the
  // first of its stage and type for any gender; "" for none.
  bool HasTemplate(const std::string& templateId) const override;
  std::string LocationPrefabName(const std::string& templateId) const override;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  bool CreatePetFrom(const PetTemplate& pet);
  bool IsValidPetStorageTransfer(const PetState& pet, PetStorageType storageTo) const;
  std::optional<FailedPetTransferReason> TryGetTransferFailReason(bool isSwap, PetStorageType storageTo,
                                                                  int32_t petId) const;
  int32_t GeneratePetId() const;
  void GuardOnMove(int32_t petId, PetStorageType left, PetStorageType entered);
  void RefreshActiveAbilities();
  void CheckPetAbilities(PetState& pet);
  void CheckExhaustion();
  void SetExhaustionOfAll(int64_t time);
  void OnEnclosureActivityChanged();
  int64_t Now() const { return time_->GetTimeStamp().Value; }

  SharedLogicTime* time_;
  const IDefinitions* definitions_;
  EventManager* events_;
  SharedLogicRandom* random_;
  LocationsGeneratorModule* locations_;
  MoneyModule* money_;
  const PetsConstants* constants_;
  PetsStoragesController storages_;
  PetsLevelExperienceController levels_;
  PetsStatsController stats_;
  std::unique_ptr<PetsEnclosureController> enclosure_;
  std::unique_ptr<EnclosureParametersProvider> parameters_;
  std::unique_ptr<PetsProvisionController> provision_;
  std::unique_ptr<PetsProvisionStorageController> provisionStorage_;
  std::unique_ptr<PetsAbilitiesController> abilities_;
  std::unique_ptr<PetsGrowthController> growth_;
  std::unique_ptr<PetsGuardController> guard_;
  bool exhausted_ = false;
  Lifetime lifetime_;  // last: it ends before the other members go
};

}  // namespace cairn
