// Every module state of the game, filled with values of every member, comes back from each of
// its three saved forms (MessagePack under the game's option set and under the wire's, and the
// JSON save) with the hash it was written with; MessagePack also with the bytes it was written
// with. The table names each state type; a state type of the game's library that is missing
// from it fails the test, so no new module escapes the check.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "core/formats/formats.h"
#include "core/hashing/deep_equality_comparer.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "logic/game_library.h"
#include "serialization/json/json_save_file_utility.h"
#include "tests/logic/state_round_trip_samples.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn {
namespace state_round_trip {

const Definitions& Bundled() {
  static const std::shared_ptr<Definitions> defs =
      testsupport::LoadGameDocument(testsupport::BundledDefinitionsText(), 0);
  return *defs;
}

}  // namespace state_round_trip

namespace {

using namespace state_round_trip;

// Every state type of the table.
std::set<std::string> TableNames() {
  std::set<std::string> out;
  for (auto part : {&Names1, &Names2, &Names3, &Names4}) {
    for (std::string& name : part()) out.insert(std::move(name));
  }
  return out;
}

// The table's samples, in its order.
std::vector<Sample> AllSamples() {
  std::vector<Sample> out;
  for (auto part : {&Samples1, &Samples2, &Samples3, &Samples4}) {
    std::vector<Sample> samples = part();
    for (Sample& sample : samples) out.push_back(std::move(sample));
  }
  return out;
}

int32_t HashOf(const IModuleState& state) {
  const StateTypeEntry* entry = StateTypeRegistry::Instance().FindByType(typeid(state));
  if (entry == nullptr) {
    ADD_FAILURE() << "an unregistered state type";
    return 0;
  }
  return entry->DeepHash(DeepEqualityComparer{}, state);
}

// The game's index: building it registers every state type of the game, the logic library's own
// among them, with both of its forms.
const SharedLogicHashMaps& GameIndex() {
  static const SharedLogicHashMaps maps(GameCodeLibrary());
  return maps;
}

TEST(StateRoundTrip, TheTableHoldsEveryStateTypeOfTheGame) {
  std::set<std::string> registered;
  for (const SharedModuleTypeInfo& module : GameIndex().ModulesInfo) {
    if (module.IsSerializable()) registered.insert(std::string(module.ModuleDataType->FullName));
  }
  const std::set<std::string> table = TableNames();
  for (const std::string& name : registered) EXPECT_TRUE(table.count(name)) << name << " is missing from the table";
  for (const std::string& name : table) EXPECT_TRUE(registered.count(name)) << name << " is no state of the game";
}

TEST(StateRoundTrip, EveryStateComesBackFromEachFormWithItsHash) {
  GameIndex();
  std::set<std::string> trivial = TableNames();
  for (const Sample& sample : AllSamples()) {
    SCOPED_TRACE(sample.Name);
    if (!sample.Default) trivial.erase(std::string(formats::StateTypeName(*sample.State)));
    const int32_t hash = HashOf(*sample.State);
    const ModuleStateList one{sample.State};

    for (const msgpack::Options options : {msgpack::Options::OldSpecMode(), msgpack::Options::Network()}) {
      SCOPED_TRACE(options.OldSpec ? "game options" : "wire options");
      const Bytes bytes = formats::Write<ModuleStateList>(one, options);
      const ModuleStateList back = formats::Read<ModuleStateList>(bytes, options);
      ASSERT_EQ(back.size(), 1u);
      EXPECT_EQ(HashOf(*back[0]), hash);
      EXPECT_EQ(formats::Write<ModuleStateList>(back, options), bytes);
    }

    const std::string text = json::JsonSaveFileUtility::WriteModuleStates(one);
    const ModuleStateList back = json::JsonSaveFileUtility::ReadModuleStates(text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(HashOf(*back[0]), hash) << text;
    EXPECT_EQ(json::JsonSaveFileUtility::WriteModuleStates(back), text);
  }
  for (const std::string& name : trivial) ADD_FAILURE() << name << ": no draw differs from the default state";
}

}  // namespace
}  // namespace cairn
