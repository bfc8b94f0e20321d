// Module states in their polymorphic form and the state list: the type hash then the body, a
// list header that counts states, unknown hashes refused, unregistered types refused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/hash_helper.h"
#include "core/logic/commands_history_module.h"
#include "core/formats/shared_logic_serializer.h"
#include "core/modules/serializer_base.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "tests/core/formats/format_test_util.h"
#include "tests/core/formats/test_records.h"

namespace cairn::formats_test {
namespace {

using ::testing::HasSubstr;
using formats::StateList;
using formats::StatePtr;

// A state type that no module has: written fine, read back as unknown.
struct StrayState : ModuleState<StrayState> {
  int32_t X = 0;
  CAIRN_RECORD(StrayState, "Tests.StrayState", Class, (0, X));
};

// A state type whose format was never registered.
struct UnformattedState : ModuleState<UnformattedState> {
  int32_t X = 0;
  CAIRN_RECORD(UnformattedState, "Tests.UnformattedState", Class, (0, X));
};

class FormatModuleStates : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    StateTypeRegistry::Instance().Register(StateTypeEntryOf<MoneyState>());
    StateTypeRegistry::Instance().Register(StateTypeEntryOf<CommandsHistoryData>());
    StateTypeRegistry::Instance().Register(StateTypeEntryOf<WorldState>());
    StateTypeRegistry::Instance().Register(StateTypeEntryOf<UnformattedState>());
    formats::RegisterStateFormat<MoneyState>();
    formats::RegisterStateFormat<CommandsHistoryData>();
    formats::RegisterStateFormat<WorldState>();
    formats::RegisterStateFormat<StrayState>();
  }

  static std::string HashHex(std::string_view typeName) {
    msgpack::Writer w;
    w.WriteInteger(HashHelper::ComputeTypeHash(typeName));
    return ToHex(w.Bytes());
  }
};

TEST_F(FormatModuleStates, OneStateIsItsTypeHashThenItsBody) {
  auto money = std::make_shared<MoneyState>();
  money->Coins = 1000;
  const std::string hash = HashHex("Tests.MoneyModuleState");
  EXPECT_EQ(HexOf(StatePtr(money)), hash + " 91 cd 03 e8");
  // The state's own form has no hash: a different byte sequence.
  EXPECT_EQ(HexOf(*money), "91 cd 03 e8");

  auto back = FromHexAs<StatePtr>(hash + " 91 cd 03 e8");
  auto typed = std::dynamic_pointer_cast<MoneyState>(back);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->Coins, 1000);
  EXPECT_FALSE(typed->IsChanged());

  // The hash may come in any integer form.
  msgpack::Writer wide;
  wide.WriteInt32Fixed(HashHelper::ComputeTypeHash("Tests.MoneyModuleState"));
  auto fromWide = FromHexAs<StatePtr>(ToHex(wide.Bytes()) + " 91 05");
  EXPECT_EQ(std::dynamic_pointer_cast<MoneyState>(fromWide)->Coins, 5);
}

TEST_F(FormatModuleStates, ListHeaderCountsStatesNotValues) {
  EXPECT_EQ(HexOf(StateList{}), "90");
  auto money = std::make_shared<MoneyState>();
  money->Coins = 1;
  auto history = std::make_shared<CommandsHistoryData>();
  history->LastCommandId = 12;
  history->DefinitionsVersion = -1;
  const std::string want = "92 " + HashHex("Tests.MoneyModuleState") + " 91 01 " +
                           HashHex("SharedLogic.CommandsHistoryData") + " 94 00 0c 00 ff";
  StateList list{money, history};
  EXPECT_EQ(HexOf(list), want);

  StateList back = FromHexAs<StateList>(want);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(std::dynamic_pointer_cast<MoneyState>(back[0])->Coins, 1);
  EXPECT_EQ(std::dynamic_pointer_cast<CommandsHistoryData>(back[1])->DefinitionsVersion, -1);
  EXPECT_EQ(HexOf(back), want);
}

TEST_F(FormatModuleStates, UnknownHashFailsAfterTheStatesBeforeIt) {
  StateList list{std::make_shared<MoneyState>(), std::make_shared<StrayState>()};
  Bytes bytes = formats::Write(list, kGame);  // a stray state is written: its hash comes from its type
  const int32_t stray = HashHelper::ComputeTypeHash("Tests.StrayState");
  EXPECT_EQ(CauseOf([&] { formats::Read<StateList>(bytes, kGame); }),
            "state 1: Try to deserialize unknown IModuleState type with hash " + std::to_string(stray));
  EXPECT_EQ(CauseOf([] { FromHexAs<StatePtr>("05 90"); }),
            "Try to deserialize unknown IModuleState type with hash 5");
}

TEST_F(FormatModuleStates, WritingFailuresLeaveNoBytes) {
  EXPECT_THAT(CauseOf([] { formats::Write(StatePtr{}, kGame); }), HasSubstr("Object reference not set"));
  EXPECT_THAT(CauseOf([] { formats::Write(StateList{std::make_shared<MoneyState>(), nullptr}, kGame); }),
              HasSubstr("Object reference not set"));
  EXPECT_THAT(CauseOf([] { formats::Write(StatePtr(std::make_shared<UnformattedState>()), kGame); }),
              HasSubstr("No binary format is registered for module state type Tests.UnformattedState"));

  // The body format of one type refuses a state of another.
  msgpack::Writer w;
  MoneyState money;
  EXPECT_THROW(formats::ModuleStateSerializer<CommandsHistoryData>::Serialize(w, money), formats::FormatError);
  EXPECT_EQ(w.Size(), 0u);
}

TEST_F(FormatModuleStates, MalformedStateBodiesAreRefused) {
  const std::string money = HashHex("Tests.MoneyModuleState");
  EXPECT_THAT(CauseOf([&] { FromHexAs<StatePtr>(money + " c0"); }), HasSubstr("is nil"));
  EXPECT_THAT(CauseOf([&] { FromHexAs<StatePtr>(money); }), HasSubstr("offset"));
  EXPECT_THAT(CauseOf([&] { FromHexAs<StatePtr>(money + " 91 a1 61"); }),
              HasSubstr("Tests.MoneyModuleState.Coins: "));
  EXPECT_FALSE(CauseOf([] { FromHexAs<StateList>("92 c0 c0"); }).empty());
  EXPECT_FALSE(CauseOf([] { FromHexAs<StateList>("dd ff ff ff ff"); }).empty());
  EXPECT_FALSE(CauseOf([] { FromHexAs<StatePtr>("a1 61 90"); }).empty());
}

TEST_F(FormatModuleStates, RegistrationFillsTheRegistrySlots) {
  const StateTypeEntry& e = StateTypeEntryOf<MoneyState>();
  ASSERT_NE(e.WriteBinary, nullptr);
  ASSERT_NE(e.ReadBinary, nullptr);
  MoneyState money;
  money.Coins = 7;
  Bytes body = e.WriteBinary(money);
  EXPECT_EQ(ToHex(body), "91 07");
  EXPECT_EQ(std::dynamic_pointer_cast<MoneyState>(e.ReadBinary(body))->Coins, 7);
}

}  // namespace
}  // namespace cairn::formats_test

namespace cairn::formats_test {
namespace {

TEST_F(FormatModuleStates, SharedLogicSerializerKnowsOnlyItsHashMapsStates) {
  CodeLibrary library("Tests.Formats.Empty");
  SharedLogicHashMaps maps(library);  // the core library's own states only
  SharedLogicSerializer serializer(maps);

  auto history = std::make_shared<CommandsHistoryData>();
  history->LastCommandId = 3;
  auto money = std::make_shared<MoneyState>();
  money->Coins = 2;
  const Bytes both = serializer.Serialize(StateList{history, money});
  EXPECT_EQ(both, formats::Write(StateList{history, money}, kGame));  // the game's bytes

  // The money state's type is registered in the process, but not in these hash maps.
  const int32_t moneyHash = HashHelper::ComputeTypeHash("Tests.MoneyModuleState");
  EXPECT_EQ(CauseOf([&] { serializer.Deserialize<StateList>(both); }),
            "state 1: Try to deserialize unknown IModuleState type with hash " + std::to_string(moneyHash));
  // Mended: through the base, the road the core takes, the check was lost.
  const SerializerBase& base = serializer;
  EXPECT_EQ(CauseOf([&] { base.Deserialize<StateList>(both); }),
            "state 1: Try to deserialize unknown IModuleState type with hash " + std::to_string(moneyHash));
  auto one = serializer.Deserialize<StatePtr>(serializer.Serialize(StatePtr(history)));
  EXPECT_EQ(std::dynamic_pointer_cast<CommandsHistoryData>(one)->LastCommandId, 3);
  // Outside the serializer's calls, reads know every registered type again.
  EXPECT_EQ(formats::Read<StateList>(both, kGame).size(), 2u);

  EXPECT_EQ(ToHex(serializer.Serialize(SharedLogicTimeStamp(1700000000000LL))), "cf 00 00 01 8b cf e5 68 00");
  EXPECT_EQ(ToHex(serializer.Serialize(GameItemHashName(7))), "07");
  EXPECT_EQ(ToHex(serializer.Serialize(std::string(40, 'x'))).substr(0, 8), "da 00 28");
}

}  // namespace
}  // namespace cairn::formats_test
