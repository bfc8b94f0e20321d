#pragma once
// A new game for the pets tests on the bundled definitions (with the home base tests' additions),
// its facade on the double executor, a stand-in for the abilities' modifiers that a test sets,
// and the pet events by name. Made in the test-support library, so a test includes only the
// members it calls.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/executors/double_logic_command_executor.h"
#include "logic/pets/pets_modifiers.h"
#include "logic/pets/pets_state.h"
#include "tests/logic/commands/owned_facade.h"
#include "tests/logic/items/items_core.h"

namespace cairn {
class CodeLibrary;
class Commands;
class Definitions;
class EventManager;
class PetsModule;
class StoragesModule;
}  // namespace cairn

namespace cairn::pets_test {

inline const std::string Home = "location_home_opened_region";
constexpr int64_t kPeriod = 60'000;  // the bundled guard period

constexpr int32_t kMain = 0, kGuard = 1, kCompanion = 2, kRest = 3;

// What the abilities would add, set by a test.
struct PetModifiers {
  SortedMap<PetsEnclosureParam, AbsPctModificator> Enclosure;
  AbsPctModificator Guard;
};

// The game's modules, the modifiers' stand-in and the experience log.
const CodeLibrary& PetsLibrary();
std::shared_ptr<Definitions> Defs(const std::string& doc);

// Pet events by name, with the fields that tell them apart.
class PetEvents {
 public:
  explicit PetEvents(EventManager& events);
  ~PetEvents();
  PetEvents(const PetEvents&) = delete;
  PetEvents& operator=(const PetEvents&) = delete;
  std::vector<std::string> Take() { return std::exchange(Names, {}); }

  std::vector<std::string> Names;

 private:
  class Listener;
  std::unique_ptr<Listener> listener_;
};

// A new game on the bundled definitions (edited by a test), the facade on the double executor.
struct PetsGame {
  explicit PetsGame(const std::function<std::string(std::string)>& edit = nullptr);
  ~PetsGame();

  bool CoresAgree() const;
  PetsModule& Pets() const;
  const PetsModuleState& State() const;
  const PetState& Pet(int32_t id) const;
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
  StoragesModule& ItemStorages() const;
  // (item, count) of a provision slot; "" for an empty one.
  std::pair<std::string, int32_t> ProvisionSlot(int32_t index) const;
  // Count units of an item into the inventory and on into a provision slot.
  void Stock(const std::string& item, int32_t count, int32_t slot);
  bool NeedTick() const;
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
