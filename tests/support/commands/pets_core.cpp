/*
 * Runs the pets logic on two cores over the building tests' document, with pet modifiers that a
 * test can set. PetsGame sends most actions through the command facade, but writes supplies
 * directly into the state of both cores. PetEvents turns the pet events of its event manager into
 * short text lines, in the order they arrive. A typical test builds an enclosure, creates pets,
 * sets supplies and ticks, which ThreePets does in one call.
 */
#include "tests/logic/commands/pets_core.h"

#include <gtest/gtest.h>

#include "core/defs/definition_catalogue.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "core/logic/modules_changes_tracker.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/tick_modules_aggregator_cmd.h"
#include "logic/game_library.h"
#include "logic/pets/pets_abilities_modifiers_module.h"
#include "logic/pets/pets_module.h"
#include "logic/survival/driver_modules.h"
#include "tests/logic/commands/building_defs.h"

namespace cairn::pets_test {
namespace {

// Registers PetModifiers as a singleton, so the instance a test fetches from a core is the one
// FakePetAbilities reads there.
class PetModifiersInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override { services.AddSingleton<PetModifiers>(); }
};

// Stands in for the abilities as a source of modifiers. It keeps no values of its own and reads
// PetModifiers on each call, so a changed value counts from the next query on.
class FakePetAbilities final : public ISharedModule, public IPetsEnclosureModifier, public IGuardPetsModifier {
 public:
  CAIRN_MODULE(FakePetAbilities, "Tests.Pets.FakePetAbilities");
  using CairnInterfaces = di::Interfaces<IPetsEnclosureModifier, IGuardPetsModifier>;
  using CairnInject = di::Inject<PetModifiers&>;
  explicit FakePetAbilities(PetModifiers& m) : m_(&m) {}
  const SortedMap<PetsEnclosureParam, AbsPctModificator>& Modifiers() const override { return m_->Enclosure; }
  AbsPctModificator ExperienceModifier() const override { return m_->Guard; }

 private:
  // Not owned; the injected singleton has to outlive the module.
  PetModifiers* m_;
};

}  // namespace

const CodeLibrary& PetsLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib("Cairn.Pets.Tests");
    RegisterGameModules(lib);
    // A stateless module: no state format to install.
    lib.AddModule<FakePetAbilities>()
        .AddServiceInstaller<crafting_test::ExperienceLogInstaller>()
        .AddServiceInstaller<PetModifiersInstaller>();
    return lib;
  }();
  return library;
}

// Parses on every call, since the document may have been edited for one test; only the catalogue
// is shared.
std::shared_ptr<Definitions> Defs(const std::string& doc) {
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue c;
    RegisterGameDefinitionTypes(c);
    return c;
  }();
  return std::make_shared<Definitions>(Definitions::FromDocument(doc, catalogue, 1));
}

// Writes one line per event into the Names of the owning PetEvents. It holds that list by
// reference, so the list must outlive it.
class PetEvents::Listener {
 public:
  Listener(EventManager& events, std::vector<std::string>& names) : Names(names) {
    // The handlers are all overloads of On, so each subscription needs the cast to pick one by its
    // event type. A new event needs both an overload and a subscription here.
    events.SubscribeTo(BindEventHandler<static_cast<void (Listener::*)(const TakePetFailEvent&)>(&Listener::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (Listener::*)(const NewPetEvent&)>(&Listener::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (Listener::*)(const PetStateChanged&)>(&Listener::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (Listener::*)(const PetLevelChangeEvent&)>(&Listener::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (Listener::*)(const PetStorageChanged&)>(&Listener::On)>(this));
    events.SubscribeTo(
        BindEventHandler<static_cast<void (Listener::*)(const PetStorageElementsMoveEvent&)>(&Listener::On)>(this));
    events.SubscribeTo(
        BindEventHandler<static_cast<void (Listener::*)(const TransferPetToStorageFailEvent&)>(&Listener::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (Listener::*)(const PetsAbilitiesChanged&)>(&Listener::On)>(this));
    events.SubscribeTo(
        BindEventHandler<static_cast<void (Listener::*)(const EnclosureExhaustionEvent&)>(&Listener::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (Listener::*)(const NewPetAbilityEvent&)>(&Listener::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (Listener::*)(const PetStageChanged&)>(&Listener::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (Listener::*)(const ReleasePetEvent&)>(&Listener::On)>(this));
    events.SubscribeTo(
        BindEventHandler<static_cast<void (Listener::*)(const PetGrowthSpeedUpEvent&)>(&Listener::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (Listener::*)(const FoodSupplyChanged&)>(&Listener::On)>(this));
    events.SubscribeTo(BindEventHandler<static_cast<void (Listener::*)(const WaterSupplyChanged&)>(&Listener::On)>(this));
  }
  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  std::vector<std::string>& Names;

  // Enum values are written as their numbers, so a reason with value 2 reads "TakeFail 2".
  // Renumbering the enum changes the lines that tests expect.
  void On(const TakePetFailEvent& e) { Names.push_back("TakeFail " + std::to_string(static_cast<int>(e.Reason))); }
  void On(const NewPetEvent& e) { Names.push_back("NewPet " + std::to_string(e.PetId)); }
  void On(const PetStateChanged& e) { Names.push_back("StateChanged " + std::to_string(e.PetId)); }
  void On(const PetLevelChangeEvent& e) { Names.push_back("Level " + std::to_string(e.PetId)); }
  void On(const PetStorageChanged&) { Names.push_back("StorageChanged"); }
  // Pet 7 going from storage type 1 to type 2 reads "Move 7 1>2".
  void On(const PetStorageElementsMoveEvent& e) {
    Names.push_back("Move " + std::to_string(e.PetId) + " " + std::to_string(static_cast<int>(e.From)) + ">" +
                    std::to_string(static_cast<int>(e.To)));
  }
  // The numbers are slot index, storage type and reason, in that order.
  void On(const TransferPetToStorageFailEvent& e) {
    Names.push_back("TransferFail " + std::to_string(e.Index) + " " + std::to_string(static_cast<int>(e.StorageType)) +
                    " " + std::to_string(static_cast<int>(e.Reason)));
  }
  void On(const PetsAbilitiesChanged&) { Names.push_back("AbilitiesChanged"); }
  void On(const EnclosureExhaustionEvent&) { Names.push_back("Exhaustion"); }
  void On(const NewPetAbilityEvent& e) { Names.push_back("NewAbility " + std::to_string(e.PetId)); }
  void On(const PetStageChanged& e) { Names.push_back("Stage " + std::to_string(e.PetId)); }
  // Pet 4 released at level 12 reads "Release 4 level 12".
  void On(const ReleasePetEvent& e) {
    Names.push_back("Release " + std::to_string(e.PetId) + " level " + std::to_string(e.Level));
  }
  // The event is raised for both outcomes, and Result decides the last word: "SpeedUp 3 paid" or
  // "SpeedUp 3 refused".
  void On(const PetGrowthSpeedUpEvent& e) {
    Names.push_back("SpeedUp " + std::to_string(e.PetId) + (e.Result ? " paid" : " refused"));
  }
  void On(const FoodSupplyChanged&) { Names.push_back("Food"); }
  void On(const WaterSupplyChanged&) { Names.push_back("Water"); }
  Lifetime lifetime_;
};

PetEvents::PetEvents(EventManager& events) : listener_(std::make_unique<Listener>(events, Names)) {}

// Defined here because Listener is complete only in this file, and unique_ptr needs the full type
// to delete it.
PetEvents::~PetEvents() = default;

// The edit receives the whole document text and returns the text to parse; an empty function
// leaves the document as it is. Events comes last in the list, as it needs the core's event
// manager.
PetsGame::PetsGame(const std::function<std::string(std::string)>& edit)
    : core(PetsLibrary(), Defs(edit ? edit(building_test::BuildingDocument()) : building_test::BuildingDocument())),
      Exec(*core.Core, *core.Timer, std::nullopt, {.CompareSerializedStates = true, .Log = nullptr}),
      FacadeOwner(*core.Core, Exec),
      Facade(*FacadeOwner),
      Events(core.Events()) {}

PetsGame::~PetsGame() = default;

// Checks the hash first and the serialized state second. State written to only one core shows up
// here as a difference.
bool PetsGame::CoresAgree() const {
  return Exec.FirstCore().Get<IModulesChangesTracker>()->ModulesHash() ==
             Exec.SecondCore().Get<IModulesChangesTracker>()->ModulesHash() &&
         Exec.FirstCore().SerializedState() == Exec.SecondCore().SerializedState();
}

PetsModule& PetsGame::Pets() const { return *Exec.FirstCore().Get<PetsModule>(); }

const PetsModuleState& PetsGame::State() const { return static_cast<const PetsModuleState&>(Pets().ModuleState()); }

// The id must belong to an existing pet, as the result is dereferenced at once.
const PetState& PetsGame::Pet(int32_t id) const { return *Pets().GetPetState(id); }

// Gives one id per storage element, in storage order and without filtering, so positions in the
// list match positions in the storage.
List<int32_t> PetsGame::Slots(PetStorageType type) const {
  List<int32_t> ids;
  for (const PetStorageElement& e : *Pets().GetPetsStoragesInfoProvider().GetStorage(type)->Elements)
    ids.push_back(e.PetId);
  return ids;
}

// Returns the tile of the new enclosure, or a negative number when it was not built. In that case
// the last log line, if there is one, is reported as a test failure to show the reason.
int32_t PetsGame::BuildEnclosure() {
  MemberOf<StoragesModuleCmd>(Facade).Add(0, "pet_enclosure_lvl_1", 1, 0, 1.0f);  // furniture is built from its item
  const int32_t tile =
      MemberOf<BuildingModuleCmd>(Facade).SpendAndApplyOnFoundationBuild(Home, "pet_enclosure_lvl_1", 0, 10, 8);
  if (tile < 0 && !core.Log->empty()) ADD_FAILURE() << core.Log->back();
  return tile;
}

bool PetsGame::Create(const std::string& id) { return MemberOf<PetsModuleCmd>(Facade).CreatePet(GameItemHashName(id)); }

// Sets food and water to the same value without a command. Both cores have to be written, or their
// states would differ and CoresAgree would turn false.
void PetsGame::SetSupplies(int32_t value) {
  for (SharedLogicCore* c : {&Exec.FirstCore(), &Exec.SecondCore()}) {
    auto& state = static_cast<PetsModuleState&>(c->Get<PetsModule>()->ModuleState());
    state.Provision->FoodSupply = value;
    state.Provision->WaterSupply = value;
  }
}

// Replaces the whole provision record on both cores, times included.
void PetsGame::SetProvision(int32_t food, int32_t water, int64_t lastFood, int64_t lastWater) {
  for (SharedLogicCore* c : {&Exec.FirstCore(), &Exec.SecondCore()}) {
    auto& state = static_cast<PetsModuleState&>(c->Get<PetsModule>()->ModuleState());
    // The storage id is carried over from the old record, so the provision items already stored
    // remain reachable.
    state.Provision = PetsProvisionState{food, water, lastFood, lastWater, state.Provision->ProvisionStorageId};
  }
}

StoragesModule& PetsGame::ItemStorages() const { return *Exec.FirstCore().Get<StoragesModule>(); }

// An empty slot gives {"", 0}, so a test can compare the pair without checking for emptiness
// first.
std::pair<std::string, int32_t> PetsGame::ProvisionSlot(int32_t index) const {
  const GameItemsStack& stack = ItemStorages().GetAt(Provision().ProvisionStorageId, index);
  if (stack.IsEmpty()) return {"", 0};
  return {std::string(*stack.ItemId()), stack.Count};
}

// Adds the item to storage 0 and then assigns it to a provision slot by command. The command wants
// an inventory index, so the inventory is searched for the first stack of the item. If the item
// was there before, or the count fills several stacks, that first stack is the one used.
void PetsGame::Stock(const std::string& item, int32_t count, int32_t slot) {
  MemberOf<StoragesModuleCmd>(Facade).Add(0, item, count, 0, 1.0f);
  const List<GameItemsStack>& inventory = ItemStorages().GetAllElements(0);
  for (size_t i = 0; i < inventory.size(); ++i)
    if (!inventory[i].IsEmpty() && *inventory[i].ItemId() == item) {
      MemberOf<PetsModuleCmd>(Facade).SetItemForProvision(slot, 0, static_cast<int32_t>(i));
      return;
    }
  // Reached only when no stack of the item was found, for instance because the add was refused.
  ADD_FAILURE() << item << " not in the inventory";
}

bool PetsGame::NeedTick() const { return Pets().NeedTick(); }

// Ticks the pets module alone. The command takes positions in the aggregator's list, so the
// position is looked up by type name instead of being fixed, and nothing is ticked if the name
// does not occur.
void PetsGame::Tick() {
  const auto& tickables = core.Core->Get<TickModulesAggregator>()->Tickables();
  for (size_t i = 0; i < tickables.size(); ++i)
    if (tickables[i].TypeName == "CommonModules.PetsModule")
      MemberOf<TickModulesAggregatorCmd>(Facade).Tick(List<int32_t>{static_cast<int32_t>(i)});
}

// Gives the guard tick stored for the pet, or -1 when it has no entry.
int64_t PetsGame::GuardLast(int32_t petId) const {
  for (const auto& entry : *State().PetsGuardTicks)
    if (entry.Key == petId) return entry.Value;
  return -1;
}

// A failed ASSERT leaves only this function, so a caller that depends on the pets has to check for
// fatal failures itself.
void PetsGame::ThreePets() {
  ASSERT_GE(BuildEnclosure(), 0);
  ASSERT_TRUE(Create("lion_adult"));
  ASSERT_TRUE(Create("lion_adult"));
  ASSERT_TRUE(Create("lion_cub"));
  // Supplies are set before the tick, so that it runs with food and water at 10.
  SetSupplies(10);
  Tick();
  Events.Take();
}

}  // namespace cairn::pets_test
