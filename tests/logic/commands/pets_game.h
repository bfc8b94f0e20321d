#pragma once
// The pets tests' game: a new game on the bundled definitions (edited by a test), with a fake of
// the pets' abilities whose modifiers a test sets, the facade on the double executor, and the
// pet events recorded by name. Made in the test-support library.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/executors/double_logic_command_executor.h"
#include "logic/pets/pets_module.h"
#include "tests/logic/commands/building_core.h"
#include "tests/logic/commands/owned_facade.h"
#include "tests/logic/items/items_core.h"

namespace cairn {
class Commands;
}  // namespace cairn

namespace cairn::pets_test {

inline const std::string Home = "location_home_opened_region";
inline constexpr int64_t kPeriod = 60'000;  // the bundled guard period
inline constexpr int32_t kMain = 0, kGuard = 1, kCompanion = 2, kRest = 3;

// What the abilities would add, set by a test.
struct PetModifiers {
  SortedMap<PetsEnclosureParam, AbsPctModificator> Enclosure;
  AbsPctModificator Guard;
};

// The game's library with the fake abilities, made once.
const CodeLibrary& PetsLibrary();

// doc with its first from replaced by to (a failure of the test when from is missing).
std::string Replaced(std::string doc, const std::string& from, const std::string& to);

std::shared_ptr<Definitions> Defs(const std::string& doc);

// Pet events by name, with the fields that tell them apart.
class PetEvents {
 public:
  explicit PetEvents(EventManager& events);
  const Lifetime& GetLifetime() const { return lifetime_; }
  std::vector<std::string> Take() { return std::exchange(Names, {}); }

  std::vector<std::string> Names;

 private:
  void On(const TakePetFailEvent& e);
  void On(const NewPetEvent& e);
  void On(const PetStateChanged& e);
  void On(const PetLevelChangeEvent& e);
  void On(const PetStorageChanged&);
  void On(const PetStorageElementsMoveEvent& e);
  void On(const TransferPetToStorageFailEvent& e);
  void On(const PetsAbilitiesChanged&);
  void On(const EnclosureExhaustionEvent&);
  void On(const NewPetAbilityEvent& e);
  void On(const PetStageChanged& e);
  void On(const ReleasePetEvent& e);
  void On(const PetGrowthSpeedUpEvent& e);
  void On(const FoodSupplyChanged&);
  void On(const WaterSupplyChanged&);
  Lifetime lifetime_;
};

// A new game on the bundled definitions (edited by a test), the facade on the double executor.
struct PetsGame {
  explicit PetsGame(const std::function<std::string(std::string)>& edit = nullptr);

  bool CoresAgree() const;
  PetsModule& Pets() const { return *Exec.FirstCore().Get<PetsModule>(); }
  const PetsModuleState& State() const { return static_cast<const PetsModuleState&>(Pets().ModuleState()); }
  const PetState& Pet(int32_t id) const { return *Pets().GetPetState(id); }
  List<int32_t> Slots(PetStorageType type) const;
  int64_t& Now() { return core.Timer->Now; }

  int32_t BuildEnclosure();
  bool Create(const std::string& id);
  // Food and water on both cores alike, as the provision would give them; the next tick ends the
  // exhaustion.
  void SetSupplies(int32_t value);
  // The provision on both cores alike, as a save would hold it.
  void SetProvision(int32_t food, int32_t water, int64_t lastFood, int64_t lastWater);
  const PetsProvisionState& Provision() const { return *State().Provision; }
  StoragesModule& ItemStorages() const { return *Exec.FirstCore().Get<StoragesModule>(); }
  // (item, count) of a provision slot; "" for an empty one.
  std::pair<std::string, int32_t> ProvisionSlot(int32_t index) const;
  // Count units of an item into the inventory and on into a provision slot.
  void Stock(const std::string& item, int32_t count, int32_t slot);
  bool NeedTick() const { return Pets().NeedTick(); }
  void Tick();
  int64_t GuardLast(int32_t petId) const;
  // Two adults (pets 1, 2) and a baby (pet 3) in an enclosure with provision.
  void ThreePets();

  items_test::ItemsCore core;
  LocalDoubleLogicCommandExecutor Exec;
  testsupport::OwnedFacade FacadeOwner;
  Commands& Facade;
  PetEvents Events;
};

}  // namespace cairn::pets_test
