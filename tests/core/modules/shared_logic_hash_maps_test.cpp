/*
 * Checks the index that SharedLogicHashMaps builds from a code library, mostly with the shared
 * fake modules. The first tests build it from valid input and read it both ways: as ordered lists
 * and through lookups by module, state type or command hash. The later ones feed the constructors
 * input that cannot be indexed, using small bad types declared just before them, and compare the
 * exception type or its text. Order matters as much as content here, since the lists are expected
 * in descending signed hash order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/hash_helper.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "tests/support/logic_core/fake_modules.h"

namespace cairn {
namespace {

using testsupport::BuffsModule;
using testsupport::BuffsState;
using testsupport::CounterModule;
using testsupport::ExplicitIdModule;
using testsupport::FakeLibrary;
using testsupport::PingModule;

// Keeps the order of ModulesInfo, so comparing two results checks the order as well as the set of
// modules.
std::vector<std::string> ModuleNames(const SharedLogicHashMaps& maps) {
  std::vector<std::string> out;
  for (const auto& m : maps.ModulesInfo) out.emplace_back(m.ModuleType.FullName);
  return out;
}

TEST(SharedLogicHashMaps, ModulesComeInDescendingSignedTypeHashWithTheCoreModulesIncluded) {
  SharedLogicHashMaps maps(FakeLibrary());
  std::vector<std::string> expected = {"Tests.Fakes.CounterModule",   "Tests.Fakes.PingModule",
                                       "Tests.Fakes.BuffsModule",     "Tests.Fakes.ExplicitIdModule",
                                       "Tests.Fakes.FakePurchaseModule", "SharedLogic.CommandsHistoryModule"};
  // The core modules are in the index whatever library is passed, so their names are read from
  // AssemblyModules() instead of being written out. The search skips a name already listed above,
  // which would otherwise be expected twice.
  for (const auto& m : SharedLogicHashMaps::AssemblyModules().Modules()) {
    if (std::find(expected.begin(), expected.end(), std::string(m.FullName)) == expected.end())
      expected.emplace_back(m.FullName);
  }
  std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    // ComputeTypeHash returns a signed value, so a module hashing to 5 stands before one hashing
    // to -1. Compared as unsigned, the two would change places.
    return HashHelper::ComputeTypeHash(a) > HashHelper::ComputeTypeHash(b);
  });
  EXPECT_EQ(ModuleNames(maps), expected);
  for (const auto& m : maps.ModulesInfo) {
    EXPECT_EQ(m.ModuleHash, HashHelper::ComputeTypeHash(m.ModuleType.FullName));
    // Compares addresses: the lookup must return the very element of ModulesInfo, not an equal
    // copy.
    EXPECT_EQ(&maps.GetModuleInfoByHash(m.ModuleHash), &m);
  }
}

TEST(SharedLogicHashMaps, TypeHashComparerOrdersBySignedValue) {
  // -1 means that the first argument comes earlier. As signed numbers 0x7FFFFFFF is the largest
  // and 0x80000000 the smallest, so the larger one goes first; an unsigned comparison would give
  // the opposite answer.
  EXPECT_EQ(TypeHashComparer::Compare(0x7FFFFFFF, static_cast<int32_t>(0x80000000u)), -1);
  EXPECT_EQ(TypeHashComparer::Compare(static_cast<int32_t>(0x80000000u), -1), 1);
  EXPECT_EQ(TypeHashComparer::Compare(5, 5), 0);
  EXPECT_EQ(MethodHashComparer::Compare(-1, 1), 1);
}

TEST(SharedLogicHashMaps, StatefulStatelessAndGenericBaseModules) {
  SharedLogicHashMaps maps(FakeLibrary());
  const auto& counter = maps.GetModuleInfoByHash(SharedLogicHashMaps::GetTypeHash<CounterModule>());
  // ASSERT rather than EXPECT, because the next line dereferences ModuleDataType, which is null
  // for a module without state.
  ASSERT_TRUE(counter.IsSerializable());
  EXPECT_EQ(counter.ModuleDataType->FullName, "Tests.Fakes.CounterState");
  ASSERT_TRUE(counter.StateBuilderType.has_value());
  EXPECT_EQ(counter.StateBuilderType->Type, std::type_index(typeid(testsupport::CounterStateBuilder)));

  const auto& ping = maps.GetModuleInfoByHash(SharedLogicHashMaps::GetTypeHash<PingModule>());
  EXPECT_FALSE(ping.IsSerializable());
  EXPECT_EQ(ping.ModuleDataType, nullptr);
  EXPECT_FALSE(ping.StateBuilderType.has_value());
  EXPECT_EQ(ping.ModuleCommandInfos.size(), 2u) << "a module without state still has its commands";

  // The state comes through BuffsContainerBase<BuffsState>: the first SerializableModuleBase's argument.
  const auto& buffs = maps.GetModuleInfoByHash(SharedLogicHashMaps::GetTypeHash<BuffsModule>());
  ASSERT_TRUE(buffs.IsSerializable());
  EXPECT_EQ(buffs.ModuleDataType->Type, std::type_index(typeid(BuffsState)));
  // It names no builder of its own: a new game starts with its state as default-constructed.
  ASSERT_TRUE(buffs.StateBuilderType.has_value());
  EXPECT_EQ(buffs.StateBuilderType->Type, std::type_index(typeid(DefaultStateBuilder<BuffsState>)));

  StateTypeEntry* byHash = nullptr;
  EXPECT_TRUE(maps.TryGetModuleStateTypeByHash(HashHelper::ComputeTypeHash("Tests.Fakes.BuffsState"), byHash));
  // The lookup yields the same entry that the module's record points to, so both routes lead to
  // one object.
  EXPECT_EQ(byHash, buffs.ModuleDataType);
  // A stateless module adds nothing to the state type map, so its own name is not found there
  // either.
  EXPECT_FALSE(maps.TryGetModuleStateTypeByHash(HashHelper::ComputeTypeHash("Tests.Fakes.PingModule"), byHash));
  EXPECT_FALSE(maps.TryGetModuleStateTypeByHash(SharedLogicHashMaps::GetTypeHash<BuffsModule>(), byHash))
      << "state types are keyed by the state type's hash, not the module's";
}

TEST(SharedLogicHashMaps, CommandIdsOrderAndExplicitIds) {
  SharedLogicHashMaps maps(FakeLibrary());
  const auto& counter = maps.GetModuleInfoByHash(SharedLogicHashMaps::GetTypeHash<CounterModule>());
  std::vector<std::string> names;
  for (const auto& c : counter.ModuleCommandInfos) {
    names.emplace_back(c.Method.Name);
    // Without an explicit id, the command hash is the hash of the full type name, a full stop and
    // the method name, for example "Tests.Fakes.PingModule.X" for a method X of PingModule.
    EXPECT_EQ(c.CommandHash, HashHelper::ComputeHash("Tests.Fakes.CounterModule." + std::string(c.Method.Name)));
    EXPECT_EQ(c.MethodDeclaringType.Type, std::type_index(typeid(CounterModule)));
    // One delegate per method, shared by the module's record and the joined command list.
    EXPECT_EQ(maps.GetCommandInfoByHash(c.CommandHash).CommandDelegate.get(), c.CommandDelegate.get());
  }
  // Sorting a copy of the names by method hash gives the expected order without writing hash
  // values into the test.
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    return HashHelper::ComputeMethodHash("Tests.Fakes.CounterModule", a) >
           HashHelper::ComputeMethodHash("Tests.Fakes.CounterModule", b);
  });
  EXPECT_EQ(names, expected);
  // Guards the loop above, which would pass without checking anything if the command list were
  // empty.
  EXPECT_EQ(names.size(), 7u);

  // The explicit id finds the command; its place follows its method hash all the same.
  const auto& set = maps.GetCommandInfoByHash(ExplicitIdModule::SetId);
  EXPECT_EQ(set.Method.Name, "Set");
  const SharedModuleCommandInfo* none = nullptr;
  // An explicit id replaces the method hash as the lookup key and is not added beside it, so
  // searching by the method hash of "Set" fails.
  EXPECT_FALSE(maps.TryGetCommandInfoByHash(HashHelper::ComputeMethodHash("Tests.Fakes.ExplicitIdModule", "Set"), none));
  EXPECT_FALSE(maps.TryGetCommandInfoByHash(HashHelper::ComputeMethodHash("Tests.Fakes.ExplicitIdModule", "Unlisted"), none));
  const auto& explicitModule = maps.GetModuleInfoByHash(SharedLogicHashMaps::GetTypeHash<ExplicitIdModule>());
  std::vector<int32_t> methodHashes;
  for (const auto& c : explicitModule.ModuleCommandInfos) methodHashes.push_back(c.MethodHash);
  // std::greater<> demands descending order but lets equal neighbours pass.
  EXPECT_TRUE(std::is_sorted(methodHashes.begin(), methodHashes.end(), std::greater<>()));

  // CommandsInfo joins the modules' commands in module order.
  std::vector<int32_t> joined;
  // Walks the modules in index order and each module's commands in their own order. CommandsInfo
  // must be exactly this sequence, not one list sorted again by hash.
  for (const auto& m : maps.ModulesInfo)
    for (const auto& c : m.ModuleCommandInfos) joined.push_back(c.CommandHash);
  std::vector<int32_t> all;
  for (const auto& c : maps.CommandsInfo) all.push_back(c.CommandHash);
  EXPECT_EQ(all, joined);
}

TEST(SharedLogicHashMaps, UnknownHashes) {
  SharedLogicHashMaps maps(FakeLibrary());
  EXPECT_THROW(maps.GetModuleInfoByHash(12345), KeyNotFoundError);
  EXPECT_THROW(maps.GetCommandInfoByHash(12345), KeyNotFoundError);
  // Starts out non-null, so the null seen after the failed lookup must have been written by
  // TryGetModuleInfoByHash.
  const SharedModuleTypeInfo* m = &maps.ModulesInfo.front();
  EXPECT_FALSE(maps.TryGetModuleInfoByHash(12345, m));
  EXPECT_EQ(m, nullptr);
}

TEST(SharedLogicHashMaps, EmptyLibraryStillHoldsTheCoreModules) {
  SharedLogicHashMaps maps(CodeLibrary("Empty"));
  EXPECT_EQ(maps.ModulesInfo.size(), SharedLogicHashMaps::AssemblyModules().Modules().size());
  EXPECT_TRUE(maps.AssemblyServiceInstallers.empty());
  EXPECT_EQ(maps.UsedAssembly, "Empty");
}

TEST(SharedLogicHashMaps, ServiceInstallersInDeclarationOrder) {
  SharedLogicHashMaps maps(FakeLibrary());
  ASSERT_EQ(maps.AssemblyServiceInstallers.size(), 1u);
  EXPECT_NE(maps.AssemblyServiceInstallers[0].Create(), nullptr);
}

// ---- refusals ----

struct NotAModule {
  static constexpr std::string_view CairnTypeName = "Tests.Bad.NotAModule";
};

// Has the state interface but not the SerializableModuleBase<> template, from whose argument the
// state type is taken.
class WithStateButNoBase final : public ISharedModuleWithState {
 public:
  CAIRN_MODULE(WithStateButNoBase, "Tests.Bad.WithStateButNoBase");
  // Not expected to run: the refusal test looks for the index's own message, and a call here would
  // give "none" instead.
  IModuleState& ModuleState() override { throw std::logic_error("none"); }
};

struct OrphanState final : ModuleState<OrphanState> {
  int32_t X = 0;
  CAIRN_RECORD(OrphanState, "Tests.Bad.OrphanState", Class, (0, X));
};
class OrphanModule final : public SerializableModuleBase<OrphanState> {
 public:
  CAIRN_MODULE(OrphanModule, "Tests.Bad.OrphanModule");
  using CairnInject = di::Inject<std::shared_ptr<OrphanState>>;
  explicit OrphanModule(std::shared_ptr<OrphanState> s) : SerializableModuleBase(std::move(s)) {}
};
// Declares the same state as OrphanModule. The state type map has one entry per state type hash,
// so the two cannot be indexed together.
class SecondOrphanModule final : public SerializableModuleBase<OrphanState> {
 public:
  CAIRN_MODULE(SecondOrphanModule, "Tests.Bad.SecondOrphanModule");
  using CairnInject = di::Inject<std::shared_ptr<OrphanState>>;
  explicit SecondOrphanModule(std::shared_ptr<OrphanState> s) : SerializableModuleBase(std::move(s)) {}
};

// Lists one method twice, which gives two commands with the same text and therefore the same hash.
class TwiceModule final : public ISharedModule {
 public:
  CAIRN_MODULE(TwiceModule, "Tests.Bad.TwiceModule");
  CAIRN_COMMANDS(CAIRN_COMMAND(Go), CAIRN_COMMAND(Go));
  void Go() {}
};

// Other borrows the explicit id of ExplicitIdModule's Set, so the clash appears only when both
// modules are in one library.
class ClashModule final : public ISharedModule {
 public:
  CAIRN_MODULE(ClashModule, "Tests.Bad.ClashModule");
  CAIRN_COMMANDS(CAIRN_COMMAND(Go), CAIRN_COMMAND_ID(Other, ExplicitIdModule::SetId));
  void Go() {}
  void Other() {}
};

// Same full name as PingModule, hence the same module hash.
class PingModuleTwin final : public ISharedModule {
 public:
  CAIRN_MODULE(PingModuleTwin, "Tests.Fakes.PingModule");
};

// Returns the message of a std::exception thrown by f. If nothing is thrown, the placeholder text
// makes the comparison fail visibly, with the expected message beside it.
template <class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(SharedLogicHashMaps, RefusesWhatCannotBeIndexed) {
  // Builds the module record directly, without AddModule, so the descriptor reaches the check just
  // as ModuleDescriptor::Of made it.
  EXPECT_EQ(ErrorOf([] { SharedModuleTypeInfo(ModuleDescriptor::Of<NotAModule>(), CodeLibrary("x"), false); }),
            "Tests.Bad.NotAModule is not valid, must be ISharedModule");
  EXPECT_EQ(ErrorOf([] { SharedLogicHashMaps(CodeLibrary("x").AddModule<WithStateButNoBase>()); }),
            "Tests.Bad.WithStateButNoBase is not SerializableModuleBase<>");
  // A module's registration brings its builder, so only a hand-made descriptor can lack one.
  EXPECT_EQ(ErrorOf([] { SharedModuleTypeInfo(ModuleDescriptor::Of<OrphanModule>(), CodeLibrary("x"), false); }),
            "not found stateBuilder forTests.Bad.OrphanModule");

  // Kept as a lambda because it runs twice: once to check the exception type and once to read the
  // message.
  auto sameState = [] {
    SharedLogicHashMaps(CodeLibrary("x").AddModule<OrphanModule>().AddModule<SecondOrphanModule>());
  };
  EXPECT_THROW(sameState(), DuplicateKeyError);
  EXPECT_NE(ErrorOf(sameState).find("Tests.Bad.OrphanState"), std::string::npos);

  auto twice = [] { SharedLogicHashMaps(CodeLibrary("x").AddModule<TwiceModule>()); };
  EXPECT_THROW(twice(), DuplicateKeyError);
  // The message names both holders of the hash; here they are the same method, so the name appears
  // twice.
  EXPECT_NE(ErrorOf(twice).find("Tests.Bad.TwiceModule.Go and Tests.Bad.TwiceModule.Go"), std::string::npos);

  auto clash = [] { SharedLogicHashMaps(CodeLibrary("x").AddModule<ExplicitIdModule>().AddModule<ClashModule>()); };
  EXPECT_THROW(clash(), DuplicateKeyError);

  // Two distinct C++ types still collide, because the module hash is computed from the declared
  // name alone.
  auto twin = [] { SharedLogicHashMaps(CodeLibrary("x").AddModule<PingModule>().AddModule<PingModuleTwin>()); };
  EXPECT_THROW(twin(), DuplicateKeyError);
}

TEST(SharedLogicHashMaps, DebugFlagBuildsTheSameIndex) {
  SharedLogicHashMaps plain(FakeLibrary(), std::nullopt, false);
  SharedLogicHashMaps debug(FakeLibrary(), std::nullopt, true);
  EXPECT_EQ(ModuleNames(plain), ModuleNames(debug));
}

}  // namespace
}  // namespace cairn
