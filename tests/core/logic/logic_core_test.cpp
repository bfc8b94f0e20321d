/*
 * Checks how a SharedLogicCore is built and what it hands out: the fold that makes one hash of
 * many, service lookup, saved and default states, cloning, and the definitions check. A CoreKit
 * supplies settings, timer and hash maps; a test builds a core from them and reads the outcome
 * through Get, GetServices and ModulesStates. The order of ModulesInfo links the parts, since both
 * the folded hashes and the definitions handlers follow it. Handlers run while the core is being
 * constructed, so whatever they write to must be ready before NewCore is called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/events/event_manager.h"
#include "core/logic/commands_history_module.h"
#include "core/logic/definitions_changes_handler_module.h"
#include "core/logic/modules_changes_tracker.h"
#include "core/logic/shared_logic_core.h"
#include "tests/support/logic_core/core_kit.h"
#include "tests/support/logic_core/fake_modules.h"

namespace cairn::logic_core {
namespace {

using namespace testsupport;

const int32_t kAdd = CommandId("Tests.Fakes.CounterModule", "Add");

// Walks ModulesInfo rather than the core's own list, because FoldHashes gives another result when
// the same hashes come in another order. A state belongs to a module when the address of its type
// entry equals ModuleDataType, so an equal entry at another address would not match. Modules
// without a serializable state add nothing to the result.
std::vector<int32_t> StateHashesInModuleOrder(SharedLogicCore& core, const SharedLogicHashMaps& maps) {
  std::vector<int32_t> out;
  for (const auto& m : maps.ModulesInfo) {
    if (!m.IsSerializable()) continue;
    for (const auto& s : core.ModulesStates())
      if (&s->StateType() == m.ModuleDataType) out.push_back(s->Hash());
  }
  return out;
}

// The values fit a fold that starts at 0, multiplies the running value by 5101989 and XORs in the
// next hash. {1, 2} gives 1 * 5101989 = 5101989, XOR 2 = 5101991; {2, 1} gives 10203978 XOR 1 =
// 10203979, so order counts.
TEST(ModulesHash, FoldGoldenValues) {
  EXPECT_EQ(FoldHashes({}), 0);
  EXPECT_EQ(FoldHashes({1, 2}), 5101991);
  EXPECT_EQ(FoldHashes({2, 1}), 10203979);
  // The product wraps to 32 bits: the low half of 5101991 * 5101989 is 2800146339, XOR 3 makes
  // 2800146336, and read as a signed number that is -1494820960.
  EXPECT_EQ(FoldHashes({1, 2, 3}), -1494820960);
  EXPECT_EQ(FoldHashes({-7}), -7) << "with one state the modules hash is that state's hash";
}

// Every definition record is reachable from the core under its run-time class: one asked for
// alone is the class's last record, a sequence holds them all in the document's order.
TEST(SharedLogicCore, DefinitionRecordsAreServicesOfTheirClass) {
  DefinitionCatalogue catalogue;
  RegisterCoreDefinitionTypes(catalogue);
  // Field values are JSON text held inside strings, which is why an id carries inner quotes here
  // and still arrives in Id as plain wood.
  auto defs = std::make_shared<Definitions>(Definitions::FromDocument(
      R"([{"TypeName":"SharedLogic.Defs.Items.GameItemDef","Data":[)"
      R"({"id":"\"wood\"","rarity":"0","stackSize":"50"},{"id":"\"stone\"","rarity":"0","stackSize":"20"}]}])",
      catalogue, 3));
  CoreKit kit;
  SharedLogicCore core(kit.Settings(std::nullopt, defs));
  std::vector<std::string> ids;
  for (const auto& item : core.GetServices<GameItemDef>()) ids.push_back(item->Id);
  EXPECT_EQ(ids, (std::vector<std::string>{"wood", "stone"}));
  ASSERT_NE(core.GetService<GameItemDef>(), nullptr);
  EXPECT_EQ(core.GetService<GameItemDef>()->Id, "stone");
  // Comparing pointers shows that the class and the interface both lead to the object passed in
  // the settings, not to a copy of it.
  EXPECT_EQ(core.GetService<Definitions>().get(), defs.get());
  EXPECT_EQ(core.GetService<IDefinitions>().get(), defs.get());
}

TEST(SharedLogicCore, NewGameHasEveryDefaultStateMarkedChanged) {
  CoreKit kit;
  auto core = kit.NewCore();
  size_t stateful = 0;
  for (const auto& m : kit.HashMaps->ModulesInfo) stateful += m.IsSerializable() ? 1 : 0;
  // The core holds one state for each serializable module even without a save, so the two counts
  // must agree before the states are looked at one by one.
  ASSERT_EQ(core->ModulesStates().size(), stateful);
  for (const auto& s : core->ModulesStates()) EXPECT_TRUE(s->IsChanged()) << s->StateType().FullName;
  EXPECT_EQ(core->Get<CounterModule>()->Counter().Value, 5) << "the builder's default";
  const auto& history = core->Get<CommandsHistoryModule>()->Data();
  EXPECT_EQ(history.LastCommandId, 0);
  EXPECT_EQ(history.LastCommandTimeStamp.Value, 0);
  // The start time of a new game comes from the kit's timer, whereas the last command's id and
  // time stay 0 until a command has run.
  EXPECT_EQ(history.SharedLogicStartTime.Value, kit.Timer->Now);
  EXPECT_EQ(history.DefinitionsVersion, 0) << "no definitions: version 0, adapted once from -1";

  auto tracker = core->Get<IModulesChangesTracker>();
  // The tracker already has its hash once construction ends; no command is needed first. It must
  // equal the fold of the states' own hashes in module order.
  EXPECT_EQ(tracker->ModulesHash(), FoldHashes(StateHashesInModuleOrder(*core, *kit.HashMaps)));
}

TEST(SharedLogicCore, ModulesAreReachableUnderEveryInterfaceAndGetTheirOwnState) {
  CoreKit kit;
  auto core = kit.NewCore();
  auto ping = core->Get<PingModule>();
  ASSERT_NE(ping, nullptr);
  // A class with several bases holds them at different addresses, so the module pointer is first
  // cast to the interface in question and only then compared.
  EXPECT_EQ(core->Get<IPingA>().get(), static_cast<IPingA*>(ping.get()));
  EXPECT_EQ(core->Get<IPingB>().get(), static_cast<IPingB*>(ping.get()));
  EXPECT_EQ(core->Get<IPingC>().get(), static_cast<IPingC*>(ping.get()));

  // Every module once, in module order, under ISharedModule.
  std::vector<std::string> order;
  for (const auto& m : core->GetServices<ISharedModule>()) {
    // typeid on a reference to a polymorphic object yields its run-time class, which is what
    // ModuleType records. A module listed twice or out of place would make the names differ from
    // the expected list.
    for (const auto& info : kit.HashMaps->ModulesInfo)
      if (const ISharedModule& module = *m; std::type_index(typeid(module)) == info.ModuleType.Type)
        order.emplace_back(info.ModuleType.FullName);
  }
  std::vector<std::string> expected;
  for (const auto& info : kit.HashMaps->ModulesInfo) expected.emplace_back(info.ModuleType.FullName);
  EXPECT_EQ(order, expected);

  auto counter = core->Get<CounterModule>();
  const IModuleState* counterState = &counter->ModuleState();
  // The count must be exactly 1: 0 would mean the module works on a state the core does not list,
  // and more would put the same object in the list twice.
  EXPECT_EQ(std::count_if(core->ModulesStates().begin(), core->ModulesStates().end(),
                          [&](const ModuleStatePtr& s) { return s.get() == counterState; }),
            1);
  EXPECT_EQ(core->Get<std::string>(), nullptr) << "an unregistered type is absent, not a failure";
  EXPECT_NE(core->Get<FakeLog>(), nullptr) << "the game installer's service";
}

// A state type that no module of the default kit uses, so a save can contain something the core
// has no place for.
struct OrphanStateForSave final : ModuleState<OrphanStateForSave> {
  int32_t X = 0;
  CAIRN_RECORD(OrphanStateForSave, "Tests.Saves.OrphanStateForSave", Class, (0, X));
};

TEST(SharedLogicCore, SavedStatesAreTakenAsTheyAreAndMissingOnesDefault) {
  CoreKit kit;
  auto saved = std::make_shared<CounterState>();
  saved->Value = 42;
  auto unused = std::make_shared<OrphanStateForSave>();
  // The list mixes a state that has a module with one that has none, and leaves out the state of
  // BuffsModule, so one core shows all three cases.
  auto core = kit.NewCore(ModuleStateList{saved, unused});
  auto counter = core->Get<CounterModule>();
  EXPECT_TRUE(std::none_of(core->ModulesStates().begin(), core->ModulesStates().end(),
                           [&](const ModuleStatePtr& s) { return s == unused; }))
      << "a saved state no module uses is ignored";
  // Equal addresses mean the core adopts the caller's object. Later changes made by the module are
  // therefore visible through saved, and the caller must not treat it as a private copy.
  EXPECT_EQ(&counter->Counter(), saved.get()) << "the save's object itself";
  EXPECT_FALSE(saved->IsChanged());
  // A nonzero hash beside a lowered flag shows that the loaded state was hashed during
  // construction and taken as the unchanged starting point.
  EXPECT_NE(saved->Hash(), 0);
  EXPECT_TRUE(core->Get<BuffsModule>()->Buffs().IsChanged()) << "absent from the save: default, changed";
}

TEST(SharedLogicCore, RefusesBadSaveListsAndAbsentSettings) {
  CoreKit kit;
  auto a = std::make_shared<CounterState>();
  auto b = std::make_shared<CounterState>();
  // Two states of one type would leave the choice between them open, so the list is refused
  // instead of letting the first or last one win.
  EXPECT_THROW(kit.NewCore(ModuleStateList{a, b}), DuplicateKeyError);
  EXPECT_THROW(kit.NewCore(ModuleStateList{a, nullptr}), std::invalid_argument);
  // The two settings lack one thing each, here the serializer and below the analytics. The
  // settings are built inside the checked expression, so the test passes whichever of the two
  // constructors throws.
  EXPECT_THROW(SharedLogicCore(std::make_shared<SharedLogicSettings>(nullptr, kit.Loggers, nullptr, kit.HashMaps,
                                                                     kit.Analytics, std::nullopt, kit.Timer)),
               std::invalid_argument);
  EXPECT_THROW(SharedLogicCore(std::make_shared<SharedLogicSettings>(kit.Serializer, kit.Loggers, nullptr, kit.HashMaps,
                                                                     nullptr, std::nullopt, kit.Timer)),
               std::invalid_argument);
}

// Settings made from a save hold the state objects themselves, and a core works on those very
// objects. A second core on the same settings would change the first one's game, hence the
// refusal.
TEST(SharedLogicCore, SecondCoreFromOneSaveListIsRefusedAndCloneIsTheWay) {
  CoreKit kit;
  auto saved = std::make_shared<CounterState>();
  saved->Value = 42;
  auto settings = kit.Settings(ModuleStateList{saved});
  SharedLogicCore first(settings);
  // The core needs a name here: the bare statement SharedLogicCore(settings); would declare a new
  // variable called settings instead of building a core from the existing one.
  EXPECT_THROW(SharedLogicCore second(settings), std::logic_error);
  auto clone = first.Clone();
  EXPECT_NE(&clone->Get<CounterModule>()->Counter(), saved.get());
  EXPECT_EQ(clone->Get<CounterModule>()->Counter().Value, 42);

  // A new game's settings make as many cores as asked: nothing is shared.
  auto fresh = kit.Settings();
  SharedLogicCore x(fresh), y(fresh);
  EXPECT_NE(&x.Get<CounterModule>()->Counter(), &y.Get<CounterModule>()->Counter());
}

TEST(SharedLogicCore, CloneHasTheSameHashNoChangesAndItsOwnEverything) {
  CoreKit kit;
  auto core = kit.NewCore();
  // The extra parentheses keep the comma between the template arguments from being read as a
  // separator of macro arguments.
  ASSERT_EQ((core->ProcessCommand<CommandResult<TVoid>, TVoid>(Cmd(1, 10, kAdd, int32_t{3})).ResultCode),
            CommandResultCode::Success);
  auto clone = core->Clone();
  EXPECT_EQ(clone->Get<IModulesChangesTracker>()->ModulesHash(), core->Get<IModulesChangesTracker>()->ModulesHash());
  // The source has just run a command, yet the copy starts with its flags down: its states are its
  // own baseline and not pending changes.
  for (const auto& s : clone->ModulesStates()) EXPECT_FALSE(s->IsChanged()) << s->StateType().FullName;
  // Objects that carry running state, such as events and time, are separate for each core, while
  // the hash maps and the serializer are shared by pointer. Sharing the first kind would let one
  // core's activity reach the other.
  EXPECT_NE(clone->Get<EventManager>().get(), core->Get<EventManager>().get());
  EXPECT_NE(clone->Get<SharedLogicTime>().get(), core->Get<SharedLogicTime>().get());
  EXPECT_EQ(clone->Get<SharedLogicHashMaps>().get(), core->Get<SharedLogicHashMaps>().get());
  EXPECT_EQ(clone->Get<SerializerBase>().get(), core->Get<SerializerBase>().get());
  EXPECT_EQ(clone->Get<CommandsHistoryModule>()->Data().LastCommandId, 1);

  // Independent: a command on the clone leaves the source as it was.
  ASSERT_EQ((clone->ProcessCommand<CommandResult<TVoid>, TVoid>(Cmd(2, 20, kAdd, int32_t{4})).ResultCode),
            CommandResultCode::Success);
  // The default 5 plus 3 on the source makes 8, which the clone inherits; adding 4 on the clone
  // alone makes 12 and leaves the source at 8.
  EXPECT_EQ(clone->Get<CounterModule>()->Counter().Value, 12);
  EXPECT_EQ(core->Get<CounterModule>()->Counter().Value, 8);

  // A clone of a clone keeps its own settings.
  auto grandchild = clone->Clone();
  EXPECT_EQ(grandchild->Get<CounterModule>()->Counter().Value, 12);
  EXPECT_EQ(grandchild->Get<IModulesChangesTracker>()->ModulesHash(),
            clone->Get<IModulesChangesTracker>()->ModulesHash());
}

// ---- the definitions check ----

TEST(DefinitionsCheck, NewGameRunsEveryHandlerOnceInModuleOrder) {
  CoreKit kit;
  auto core = kit.NewCore();
  std::vector<std::string> expected = {"Tests.Fakes.CounterModule", "Tests.Fakes.BuffsModule"};
  // A handler's place follows from the hash of its full type name, larger hashes first. The
  // expectation uses ComputeTypeHash itself, so it checks the ordering rule but cannot notice a
  // change in the hash function.
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    return HashHelper::ComputeTypeHash(a) > HashHelper::ComputeTypeHash(b);
  });
  EXPECT_EQ(core->Get<FakeLog>()->DefsChanges, expected);
}

TEST(DefinitionsCheck, SameVersionRunsNoHandlerAndAnotherStoresItFirst) {
  CoreKit kit;
  auto history = std::make_shared<CommandsHistoryData>();
  // A core without definitions has version 0, so a stored 0 counts as already adapted and no
  // handler is called.
  history->DefinitionsVersion = 0;
  auto same = kit.NewCore(ModuleStateList{history});
  EXPECT_TRUE(same->Get<FakeLog>()->DefsChanges.empty());

  auto older = std::make_shared<CommandsHistoryData>();
  // Any difference triggers the handlers, even a stored version higher than the current one: 7
  // against 0 runs both and leaves 0 behind.
  older->DefinitionsVersion = 7;
  auto changed = kit.NewCore(ModuleStateList{older});
  EXPECT_EQ(changed->Get<FakeLog>()->DefsChanges.size(), 2u);
  // The new version can be read through older because the core keeps the save's own object.
  EXPECT_EQ(older->DefinitionsVersion, 0);
}

// A handler that reports the version stored when it runs.
class VersionProbeModule final : public ISharedModule, public IDefinitionsChangeHandler {
 public:
  CAIRN_MODULE(VersionProbeModule, "Tests.Defs.VersionProbeModule");
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler>;
  using CairnInject = di::Inject<di::LazyDependency<CommandsHistoryModule>>;
  // The history module is held lazily and dereferenced only inside HandleDefsChange, so the
  // version is read at the time of the call and not when the module is constructed.
  explicit VersionProbeModule(di::LazyDependency<CommandsHistoryModule> history) : history_(std::move(history)) {}
  void HandleDefsChange() override { Seen.push_back(history_->GetDefinitionsVersion()); }
  std::vector<int32_t> Seen;

 private:
  di::LazyDependency<CommandsHistoryModule> history_;
};

TEST(DefinitionsCheck, VersionIsStoredBeforeTheFirstHandlerAndAThrowingHandlerStopsTheCore) {
  static const CodeLibrary library = CounterLibraryWith<VersionProbeModule>("Tests.Defs");
  CoreKit kit(library);
  auto core = kit.NewCore();
  // One entry with the value 0 proves two things: the handler ran once, and the new version had
  // replaced the initial -1 by then.
  EXPECT_EQ(core->Get<VersionProbeModule>()->Seen, std::vector<int32_t>{0});

  // An installer that makes the fakes' handler throw.
  struct ThrowingLog final : IServiceInstaller {
    void InstallServices(di::ServiceCollection& services) override {
      // The fakes' handler finds the flag in the log service, so registering a log with the flag
      // raised makes it throw without a special module.
      services.AddSingletonFactory<FakeLog>([](di::IServiceProvider&) {
        auto log = std::make_shared<FakeLog>();
        log->ThrowOnDefsChange = true;
        return log;
      });
    }
  };
  static const CodeLibrary throwing = [] {
    CodeLibrary lib("Tests.Defs.Throwing");
    lib.AddModule<CounterModule>();
    lib.AddServiceInstaller<ThrowingLog>();
    return lib;
  }();
  CoreKit bad(throwing);
  try {
    // The exception leaves NewCore with its type and text unchanged, and the caller gets no core
    // whose definitions are only partly adapted.
    bad.NewCore();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "defs change failure");
  }
}

// The game's 22 definitions-change handlers, by their full names only.
template <size_t N>
struct FixedName {
  // Lets a string literal serve as a template argument. N includes the closing zero, so Text stays
  // a terminated string, and the members must remain public for the type to be allowed there.
  constexpr FixedName(const char (&s)[N]) { std::copy_n(s, N, Text); }
  char Text[N];
};

// The container creates the handlers, so the list cannot be passed to them and is reached through
// this pointer. It has to be set before a core with these modules is built, since HandleDefsChange
// does not test for null.
std::vector<std::string>* g_handlerCalls = nullptr;

template <FixedName Name>
class NamedHandler final : public ISharedModule, public IDefinitionsChangeHandler {
 public:
  // Each literal gives a class of its own with its own name, so one template can stand for the
  // whole set of handlers.
  static constexpr std::string_view CairnTypeName{Name.Text};
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler>;
  void HandleDefsChange() override {
    std::string_view n = CairnTypeName;
    // Keeps the part after the last dot: CommonModules.PremiumRewardsModule.PremiumRewardsModule
    // is recorded as PremiumRewardsModule. For a name without a dot, rfind gives npos, adding 1
    // wraps to 0, and the whole name is kept.
    g_handlerCalls->emplace_back(n.substr(n.rfind('.') + 1));
  }
};

TEST(DefinitionsCheck, GameHandlersRunInTheirTypeHashOrder) {
  static const CodeLibrary library = [] {
    CodeLibrary lib("CommonModules");
    // Alphabetical: the order of declaration must not matter.
    lib.AddModule<NamedHandler<"CommonModules.AchievementModule">>();
    lib.AddModule<NamedHandler<"CommonModules.BannersModule">>();
    lib.AddModule<NamedHandler<"CommonModules.BuildingModule">>();
    lib.AddModule<NamedHandler<"CommonModules.CustomizationModule">>();
    lib.AddModule<NamedHandler<"CommonModules.DiaryModule">>();
    lib.AddModule<NamedHandler<"CommonModules.EquipmentModule">>();
    lib.AddModule<NamedHandler<"CommonModules.ExpBoostModule">>();
    lib.AddModule<NamedHandler<"CommonModules.GlobalMapTravelModule">>();
    lib.AddModule<NamedHandler<"CommonModules.LocationObjectsModule">>();
    lib.AddModule<NamedHandler<"CommonModules.LocationsGeneratorModule">>();
    lib.AddModule<NamedHandler<"CommonModules.MotorBikeTradeFixerModule">>();
    lib.AddModule<NamedHandler<"CommonModules.MotorcycleModule">>();
    // The middle segment is part of the hashed name and so decides this handler's place, although
    // the recorded call no longer shows it.
    lib.AddModule<NamedHandler<"CommonModules.PremiumRewardsModule.PremiumRewardsModule">>();
    lib.AddModule<NamedHandler<"CommonModules.QuestModule">>();
    lib.AddModule<NamedHandler<"CommonModules.RecipeCategoriesModule">>();
    lib.AddModule<NamedHandler<"CommonModules.RecipesModule">>();
    lib.AddModule<NamedHandler<"CommonModules.ResourcesTraderModule">>();
    lib.AddModule<NamedHandler<"CommonModules.RevivalTraderModule">>();
    lib.AddModule<NamedHandler<"CommonModules.ShopModule">>();
    lib.AddModule<NamedHandler<"CommonModules.ShopRotationModule">>();
    lib.AddModule<NamedHandler<"CommonModules.SpecialOfferModule">>();
    lib.AddModule<NamedHandler<"CommonModules.SystemNewsModule">>();
    return lib;
  }();
  std::vector<std::string> calls;
  g_handlerCalls = &calls;
  CoreKit kit(library);
  auto core = kit.NewCore();
  // Cleared once the core is built, because calls is a local and the pointer would otherwise
  // outlive it.
  g_handlerCalls = nullptr;
  // The order is written out instead of computed, so a change to the type hash, to a module's full
  // name or to the sorting rule shows up here.
  const std::vector<std::string> golden = {
      "BannersModule",         "RevivalTraderModule",  "QuestModule",           "RecipesModule",
      "MotorcycleModule",      "LocationObjectsModule", "ResourcesTraderModule", "ShopRotationModule",
      "ExpBoostModule",        "PremiumRewardsModule",  "BuildingModule",        "SystemNewsModule",
      "RecipeCategoriesModule", "LocationsGeneratorModule", "AchievementModule",  "ShopModule",
      "DiaryModule",           "GlobalMapTravelModule", "CustomizationModule",   "EquipmentModule",
      "SpecialOfferModule",    "MotorBikeTradeFixerModule"};
  EXPECT_EQ(calls, golden);
}

}  // namespace
}  // namespace cairn::logic_core
