/*
 * Exercises module states below the level of commands: how the change flag follows hashes, how a
 * state becomes bytes and comes back, where saved bytes are looked up, and how the resolver and
 * the installers fill a core. The first tests use bare states with a provider of preset hashes;
 * the later ones take a CoreKit and read the services of a finished core. Two kinds of key must be
 * kept apart throughout: the hash of a module and the hash of its state type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <unordered_map>

#include "core/hash_helper.h"
#include "core/logic/hash_code_providers.h"
#include "core/logic/modules_states_resolver.h"
#include "core/logic/saved_states_providers.h"
#include "core/modules/state_builder.h"
#include "tests/support/logic_core/core_kit.h"

namespace cairn {
namespace {

using namespace testsupport;

// A provider whose hash is whatever the test sets.
class FixedHashProvider final : public IHashCodeProvider {
 public:
  // Ignores the state, so a test can move the hash without touching a value and look at the flag
  // logic alone.
  int32_t GetHashCode(const IModuleState&, const StateTypeEntry&) override { return Next; }
  int32_t Next = 0;
};

// Traces 11, accept, 11, 12, 11. The second 11 matches the accepted hash and leaves the flag down,
// 12 raises it, and the last 11 updates Hash() but does not lower the flag.
TEST(ModuleState, ChangeFlagFollowsTheHashAndOnlyAcceptLowersIt) {
  CounterState s;
  FixedHashProvider p;
  p.Next = 11;
  s.CheckChanges(p);
  EXPECT_TRUE(s.IsChanged()) << "the first check always marks a state changed";
  s.AcceptChanges();
  s.CheckChanges(p);
  EXPECT_FALSE(s.IsChanged());
  p.Next = 12;
  s.CheckChanges(p);
  p.Next = 11;
  s.CheckChanges(p);
  EXPECT_TRUE(s.IsChanged()) << "a change that changed back stays reported until accepted";
  EXPECT_EQ(s.Hash(), 11);

  CounterState zero;
  p.Next = 0;
  zero.CheckChanges(p);
  zero.AcceptChanges();
  // The hash is the same 0 that was just accepted, and still the flag goes up, so 0 never works as
  // an accepted baseline.
  zero.CheckChanges(p);
  EXPECT_TRUE(zero.IsChanged()) << "a state whose hash is 0 is changed at every check";
}

TEST(ModuleState, DeepHashCoversKeyedMembersOnly) {
  DeepEqualityComparerHashCodeProvider deep(SharedLogicHashMaps::DefaultDeepEqualityComparer);
  CounterState a, b;
  // Equal values must give equal hashes even after b has been checked with 99, otherwise checking
  // a state would itself count as a change.
  a.Value = b.Value = 3;
  FixedHashProvider other;
  other.Next = 99;
  b.CheckChanges(other);  // tracking fields differ; they are not keyed
  EXPECT_EQ(deep.GetHashCode(a, a.StateType()), deep.GetHashCode(b, b.StateType()));
  b.Value = 4;
  EXPECT_NE(deep.GetHashCode(a, a.StateType()), deep.GetHashCode(b, b.StateType()));

  SerializerHashCodeProvider bytes(std::make_shared<TestSerializer>());
  FakeLibrary();
  const Bytes body = a.StateType().WriteBinary(a);
  // This provider hashes the state's own binary form, so its result depends on the byte layout,
  // unlike the deep hash above, which works on the members.
  EXPECT_EQ(bytes.GetHashCode(a, a.StateType()), HashHelper::ComputeHash(std::span<const std::byte>(body)));
}

// The builder writes a type hash in front of the body, and StateSerializer writes the body alone.
// Since the forms differ only by that prefix, bytes must go back through the same side that wrote
// them.
TEST(StateSerializers, TheTwoByteFormsDifferAndEachReadsOnlyItsOwn) {
  FakeLibrary();
  auto state = std::make_shared<CounterState>();
  state->Value = 9;
  CounterStateBuilder builder;
  TestSerializer s;
  const Bytes wrapped = builder.Serialize(state, s);
  auto shared = std::make_shared<TestSerializer>();
  StateSerializer<CounterState> own(shared);
  const Bytes plain = own.Serialize(*state);
  EXPECT_NE(wrapped, plain);
  // The wrapper form is the state's type hash, then the state's own form.
  Bytes expected = s.Serialize<int32_t>(HashHelper::ComputeTypeHash("Tests.Fakes.CounterState"));
  expected.insert(expected.end(), plain.begin(), plain.end());
  EXPECT_EQ(wrapped, expected);

  auto back = std::dynamic_pointer_cast<CounterState>(builder.Deserialize(wrapped, s));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Value, 9);
  EXPECT_EQ(std::dynamic_pointer_cast<CounterState>(own.Deserialize(plain))->Value, 9);
  // The leading type hash would be read as the start of the body, and the reader throws instead of
  // returning a state with wrong values.
  EXPECT_ANY_THROW(own.Deserialize(wrapped));
  BuffsState other;
  // The serializer is bound to one state type and rejects another at run time, because its
  // parameter accepts a state of a different class.
  EXPECT_THROW(own.Serialize(other), std::invalid_argument);
}

TEST(SavedStatesProviders, RawStoreIsKeyedByModuleHash) {
  CoreKit kit;
  FakeLibrary();
  CounterState saved;
  saved.Value = 31;
  const Bytes body = saved.StateType().WriteBinary(saved);
  const auto& info = kit.HashMaps->GetModuleInfoByHash(SharedLogicHashMaps::GetTypeHash<CounterModule>());

  // The key is the module's hash, while the bytes are the plain form without a type prefix; the
  // module info tells the provider which state type to read.
  std::unordered_map<int32_t, Bytes> byModule{{info.ModuleHash, body}};
  RawSavedStatesProvider raw(kit.Serializer, &byModule);
  ModuleStatePtr out;
  ASSERT_TRUE(raw.TryGetState(info, out));
  EXPECT_EQ(std::dynamic_pointer_cast<CounterState>(out)->Value, 31);

  std::unordered_map<int32_t, Bytes> byStateType{{saved.StateType().TypeHash, body}};
  RawSavedStatesProvider wrongKey(kit.Serializer, &byStateType);
  EXPECT_FALSE(wrongKey.TryGetState(info, out)) << "bytes under the state type's hash are not found";
  // A null store is allowed and means that nothing was saved, so the lookup answers false.
  RawSavedStatesProvider none(kit.Serializer, nullptr);
  EXPECT_FALSE(none.TryGetState(info, out));

  // The key is right but one byte is no complete body. The provider throws here instead of
  // answering false, so a damaged save is not taken for a missing one and replaced by a default.
  std::unordered_map<int32_t, Bytes> broken{{info.ModuleHash, Bytes{std::byte{1}}}};
  RawSavedStatesProvider bad(kit.Serializer, &broken);
  EXPECT_ANY_THROW(bad.TryGetState(info, out));
}

TEST(ModulesStatesResolver, OneStatePerModuleListedOnceAndSerialized) {
  CoreKit kit;
  auto core = kit.NewCore();
  auto resolver = core->Get<IModulesStatesResolver>();
  const auto& info = kit.HashMaps->GetModuleInfoByHash(SharedLogicHashMaps::GetTypeHash<CounterModule>());
  const size_t count = core->ModulesStates().size();
  // Asking again returns the object the module already holds and adds nothing to the list. A fresh
  // state here would be saved without ever receiving the module's changes.
  auto again = resolver->GetState(info);
  EXPECT_EQ(again.get(), &core->Get<CounterModule>()->ModuleState());
  EXPECT_EQ(core->ModulesStates().size(), count);

  // The save of a new game lists every stateful module's default state, readable back.
  const Bytes saved = core->SerializedState();
  auto list = kit.Serializer->Deserialize<ModuleStateList>(saved);
  EXPECT_EQ(list.size(), count);
}

class ReplacingTimerInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override {
    // Adds a second registration for SystemTimer; the kit's own timer stays registered beside it.
    services.AddSingletonInstance<SystemTimer>(std::make_shared<ManualTimer>());
  }
};

TEST(SharedLogicServiceInstaller, GameInstallersRunLastAndWinSingleResolution) {
  static const CodeLibrary library = [] {
    CodeLibrary lib("Tests.Installers");
    lib.AddModule<CounterModule>();
    lib.AddServiceInstaller<FakeServiceInstaller>();
    lib.AddServiceInstaller<ReplacingTimerInstaller>();
    return lib;
  }();
  CoreKit kit(library);
  auto core = kit.NewCore();
  auto timers = core->GetServices<SystemTimer>();
  // Both timers remain, in order of registration. A single lookup takes the last one, which is why
  // the game's installer has to run after the core's.
  ASSERT_EQ(timers.size(), 2u);
  EXPECT_EQ(timers[0].get(), kit.Timer.get());
  EXPECT_EQ(core->Get<SystemTimer>().get(), timers[1].get());
  EXPECT_NE(core->Get<SystemTimer>().get(), kit.Timer.get());
}

TEST(SharedLogicServiceInstaller, NoDefinitionsRegistersNone) {
  CoreKit kit;
  auto core = kit.NewCore();
  // Without definitions both lookups give null, so code that asks for them must be ready for that.
  EXPECT_EQ(core->Get<Definitions>(), nullptr);
  EXPECT_EQ(core->Get<IDefinitions>(), nullptr);
}

}  // namespace
}  // namespace cairn
