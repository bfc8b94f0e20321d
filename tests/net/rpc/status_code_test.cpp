// Status codes and their registry, the wire form of a status, and the small message vocabulary:
// ids, results, message kinds and text forms.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/formats/formats.h"
#include "net/rpc/messages.h"
#include "net/rpc/serializer.h"
#include "net/rpc/status_code.h"
#include "tests/net/rpc/rpc_test_support.h"

namespace cairn::rpc::status_code {
namespace {

// Pins down how a status packs into 32 bits and what the registry behind it allows. The low
// sixteen bits hold the index at which the enumeration was registered and the high sixteen the
// member's value, so a code means something only against the current registry. That registry is
// shared static state which freezes on use, so the StatusRegistry fixture resets it around each of
// its tests. The later tests need no registration of their own and cover message ids, the message
// kind read from raw bytes, and the text form.
enum class ContractStatus : uint16_t { Ok = 0, Denied = 1, Granted = 2, Later = 5 };
CAIRN_ENUM(ContractStatus, "Tests.ContractStatus", Ok, Denied, Granted, Later);
// This one does not get into the registry: the only attempt to add it is refused. Third shares the
// value 2 with Granted and Success, so telling them apart has to rest on the enumeration, not the
// value.
enum class Unregistered : uint16_t { First = 0, Third = 2 };
CAIRN_ENUM(Unregistered, "Tests.Unregistered", First, Third);
// Its members lie below, inside and above the range 0 to 65535 that a code's value can hold.
enum class WideStatus : int32_t { Negative = -1, Small = 3, Big = 70000 };
CAIRN_ENUM(WideStatus, "Tests.WideStatus", Negative, Small, Big);

Bytes B(std::initializer_list<int> v) {
  Bytes out;
  for (int b : v) out.push_back(static_cast<std::byte>(b));
  return out;
}

// Descriptors are registered and compared by address, so this is the same pointer that GetEnumType
// gives for a contract status.
const StatusEnumType* const kContract = &StatusEnumTypeOf<ContractStatus>();

// Every test starts from a fresh registry and leaves one behind.
class StatusRegistry : public ::testing::Test {
 protected:
  void SetUp() override { StatusCode::UnregisterAll(); }
  // Also leaves a clean registry for the tests below that don't use this fixture; the text form of
  // a message, for one, prints a status.
  void TearDown() override { StatusCode::UnregisterAll(); }
};

TEST_F(StatusRegistry, StartsWithTheBuiltInStatesAtIndexZero) {
  EXPECT_EQ(StatusCode::RegisteredCount(), 1u);
  EXPECT_EQ(StatusCode::GetEnumTypeCode<BuiltInOperationState>(), 0);
  EXPECT_FALSE(StatusCode::IsEnumRegistered<ContractStatus>());
  // Asking for the index of an unregistered enumeration gives a marker value and does not throw.
  EXPECT_EQ(StatusCode::GetEnumTypeCode<ContractStatus>(), StatusCode::kUnregistered);
  struct Row {
    BuiltInOperationState State;
    uint32_t Raw;
    const char* Text;
  };
  // With type index 0 the raw code is just the member's value times 65536: Cancel is 4, so 4 *
  // 65536 = 262144.
  for (const Row& row : {Row{BuiltInOperationState::None, 0, "None"},
                         Row{BuiltInOperationState::InternalError, 65536, "InternalError"},
                         Row{BuiltInOperationState::Success, 131072, "Success"},
                         Row{BuiltInOperationState::NoWaiting, 196608, "NoWaiting"},
                         Row{BuiltInOperationState::Cancel, 262144, "Cancel"}}) {
    const StatusCode code = row.State;
    EXPECT_EQ(code.Code(), row.Raw) << row.Text;
    EXPECT_EQ(code.ToString(), row.Text);
    EXPECT_EQ(code.GetEnumType(), &StatusEnumTypeOf<BuiltInOperationState>());
  }
  // A default code is raw 0, which is index 0 with value 0, the built-in None.
  EXPECT_EQ(StatusCode().ToString(), "None");
}

TEST_F(StatusRegistry, FreezesAtTheFirstRegistrationOrTheFirstCodeMadeAndOpensOnlyThroughUnregisterAll) {
  [[maybe_unused]] const StatusCode zeroFilled;
  EXPECT_FALSE(StatusCode::IsFrozen()) << "a zero-filled code freezes nothing";
  StatusCode::Register({kContract});
  EXPECT_EQ(StatusCode::GetEnumTypeCode<ContractStatus>(), 1);
  // The inner catch checks the message and rethrows, so the outer macro can still check the type.
  EXPECT_THROW(
      {
        try {
          StatusCode::Register({&StatusEnumTypeOf<Unregistered>()});
        } catch (const InvalidOperationError& e) {
          EXPECT_STREQ(e.what(), "StatusCode registry is freeze.");
          throw;
        }
      },
      InvalidOperationError);

  StatusCode::UnregisterAll();
  EXPECT_EQ(StatusCode::RegisteredCount(), 1u);
  // Raw 131072 is the built-in Success. No registration took place since the reset, so the freeze
  // comes from making this code.
  [[maybe_unused]] const StatusCode made(uint32_t{131072});
  EXPECT_TRUE(StatusCode::IsFrozen()) << "any code made from a raw value freezes";
  EXPECT_THROW(StatusCode::Register({kContract}), InvalidOperationError);

  StatusCode::UnregisterAll();
  EXPECT_NO_THROW(StatusCode::Register({kContract}));
}

TEST_F(StatusRegistry, RefusesWithoutChangeATypeThatIsNoEnumerationAndTooManyTypes) {
  try {
    // The valid type stands first in the list, so a registry that added types one by one would be
    // left holding it.
    StatusCode::Register({kContract, &StatusEnumTypeOf<std::string>()});
    FAIL() << "registered a type that is no enumeration";
  } catch (const InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "Register type must be enum");
  }
  EXPECT_EQ(StatusCode::RegisteredCount(), 1u);
  // A refused call does not freeze either, which lets the next registrations in this test go
  // ahead.
  EXPECT_FALSE(StatusCode::IsFrozen());

  // 65535 types in all would let 0xFFFF name one; 65534 is the most.
  std::vector<const StatusEnumType*> many(65534, kContract);
  // The built-in states already take one place, so 65534 more would make 65535 and the call is
  // refused as a whole.
  try {
    StatusCode::Register(many);
    FAIL() << "registered 65535 types";
  } catch (const InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "Max registered enum");
  }
  many.pop_back();
  StatusCode::Register(many);
  // The 65533 that remain plus the built-in one. Repeats of a type are not merged: each takes an
  // index of its own.
  EXPECT_EQ(StatusCode::RegisteredCount(), 65534u);
  EXPECT_EQ(StatusCode::GetEnumTypeCode<ContractStatus>(), 1) << "a repeated type is found at its first index";
}

TEST_F(StatusRegistry, TextNamesTheMemberAloneNullForAnUnnamedValueAndUnknownBeyondTheRegistry) {
  StatusCode::Register({kContract});
  EXPECT_EQ(StatusCode(ContractStatus::Later).ToString(), "Later");
  // Index 1 is the contract's enumeration, which has no member with value 3.
  EXPECT_EQ(StatusCode(1, 3).ToString(), "null");
  // Raw 5 is index 5 with value 0, and the registry holds only indexes 0 and 1.
  EXPECT_EQ(StatusCode(uint32_t{5}).ToString(), "Unknown.5");
  EXPECT_EQ(StatusCode(uint32_t{5}).GetEnumType(), nullptr);
  EXPECT_EQ(OperationResult<int32_t>(5, BuiltInOperationState::Success).ToString(), "Result: 5, Status: Success");
}

TEST_F(StatusRegistry, MembersConvertAndCompareByRawCode) {
  StatusCode::Register({kContract});
  const StatusCode success = BuiltInOperationState::Success;
  const StatusCode granted = ContractStatus::Granted;
  // Index 1 in the low half and value 2 in the high half give 131073, one more than Success.
  EXPECT_EQ(granted.Code(), 1u + 2u * 65536u);
  EXPECT_TRUE(granted.Equals(ContractStatus::Granted));
  EXPECT_FALSE(success.Equals(ContractStatus::Granted)) << "same value, another enumeration";
  EXPECT_TRUE(granted == ContractStatus::Granted);
  EXPECT_TRUE(success != ContractStatus::Granted);

  // AsEnum does not compare the type index: Success read as the contract's enumeration is its member 2.
  EXPECT_EQ(success.AsEnum<ContractStatus>(), ContractStatus::Granted);
  try {
    (void)success.AsEnum<Unregistered>();
    FAIL() << "read a status as an unregistered enumeration";
  } catch (const InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "Tests.Unregistered must be registered. Use StatusCode.Register");
  }
  // Making a code from an unregistered enumeration's member throws, whereas FromEnum below marks
  // it with kUnregistered.
  EXPECT_THROW((void)StatusCode(Unregistered::Third), InvalidOperationError);

  // An unregistered enumeration's members equal nothing valid, and comparing with them never fails.
  EXPECT_FALSE(success == Unregistered::Third);
  EXPECT_EQ(StatusCode::FromEnum(Unregistered::Third).TypeIndex(), StatusCode::kUnregistered);

  EXPECT_GT(success, BuiltInOperationState::InternalError);
  // The value sits in the high half, so it decides the order first. StatusCode(1, 0) is index 1
  // with value 0 and sorts below any code with a larger value.
  EXPECT_LT(StatusCode(1, 0), BuiltInOperationState::InternalError) << "raw 1 against raw 65536";
  // Both have the value 2, so the type index decides: 131072 against 131073.
  EXPECT_LT(success, granted);
}

TEST_F(StatusRegistry, ValuesOutsideSixteenBitsOverflowExceptInTheUncheckedForm) {
  StatusCode::Register({&StatusEnumTypeOf<WideStatus>()});
  EXPECT_EQ(StatusCode::ConvertToValue(WideStatus::Small), 3);
  // A negative value is refused like one that is too large, not wrapped.
  EXPECT_THROW((void)StatusCode::ConvertToValue(WideStatus::Negative), OverflowError);
  EXPECT_THROW((void)StatusCode(WideStatus::Big), OverflowError);
  // FromEnum keeps just the low sixteen bits: 70000 - 65536 = 4464.
  EXPECT_EQ(StatusCode::FromEnum(WideStatus::Big).Value(), static_cast<uint16_t>(70000));
}

TEST_F(StatusRegistry, TravelsAsItsRawCodeInTheShortestUnsignedFormAndReadsBackFromAnyFittingInteger) {
  struct Row {
    uint32_t Raw;
    Bytes Wire;
  };
  // Each row needs the next larger form: 0 fits in a single byte, 200 is above 127 and takes a
  // uint8, 65535 a uint16 and 131072 a uint32.
  for (const Row& row : {Row{0, B({0x00})}, Row{200, B({0xcc, 0xc8})}, Row{65535, B({0xcd, 0xff, 0xff})},
                         Row{131072, B({0xce, 0x00, 0x02, 0x00, 0x00})}}) {
    StatusCode::UnregisterAll();
    const StatusCode code(row.Raw);
    EXPECT_EQ(formats::Write(code, msgpack::Options::Network()), row.Wire) << row.Raw;
    // Making the code above froze the registry. Without this reset the frozen check below would
    // pass whether or not reading freezes it.
    StatusCode::UnregisterAll();
    EXPECT_EQ(formats::Read<StatusCode>(row.Wire, msgpack::Options::Network()).Code(), row.Raw);
    EXPECT_TRUE(StatusCode::IsFrozen()) << "reading a status makes one";
  }
  EXPECT_EQ(formats::Read<StatusCode>(B({0xd2, 0x00, 0x02, 0x00, 0x00})).Code(), 131072u) << "a signed form that fits";
  // 0xff is the one-byte form of -1, and a raw code can't be negative.
  EXPECT_THROW(formats::Read<StatusCode>(B({0xff})), formats::SerializationError);
  // A 64-bit 4294967296, one more than a raw code can hold.
  EXPECT_THROW(formats::Read<StatusCode>(B({0xcf, 0, 0, 0, 1, 0, 0, 0, 0})), formats::SerializationError);
  // A one-character string: text is not converted to a number.
  EXPECT_THROW(formats::Read<StatusCode>(B({0xa1, 0x41})), formats::SerializationError);
}

TEST(MessageIds, TheTimeGeneratorGivesTheLowHalfOfTheUtcTicks) {
  int64_t ticks = TimeGeneratorId::kUnixEpochTicks;
  // The clock is passed in and reads the local variable, so assigning to ticks moves the time.
  TimeGeneratorId generator([&ticks] { return ticks; });
  // The low 32 bits are taken as a signed number, so an id may be negative.
  EXPECT_EQ(generator.Generate(), -139100160) << "1970-01-01T00:00:00Z";
  ticks = 638448912000000000;  // 2024-03-01T12:00:00Z
  EXPECT_EQ(generator.Generate(), 520003584);
  EXPECT_EQ(generator.Generate(), 520003584) << "within one tick the id repeats";
  // Adding 2^32 ticks of 100 ns changes only the upper half, which the id leaves out.
  ticks += int64_t{1} << 32;  // about 429.5 seconds later
  EXPECT_EQ(generator.Generate(), 520003584) << "and it wraps";
}

TEST(MessageIds, TheSequentialGeneratorCountsOnAndWraps) {
  SequentialGeneratorId generator(INT32_MAX - 1);
  // The start value is itself the first id; counting on happens after it is handed out.
  EXPECT_EQ(generator.Generate(), INT32_MAX - 1);
  EXPECT_EQ(generator.Generate(), INT32_MAX);
  EXPECT_EQ(generator.Generate(), INT32_MIN);
}

TEST(Messages, TheirKindIsTheFixintAfterTheArrayHeaderAndNothingElseIsRead) {
  const MessagePackSerializer serializer;
  EXPECT_EQ(serializer.ReadMessageType(B({0x95, 0x01})), TypeMessage::Request);
  // 0xc1 is a byte MessagePack leaves unused, so this would fail if anything after the kind were
  // parsed.
  EXPECT_EQ(serializer.ReadMessageType(B({0x95, 0x02, 0xc1})), TypeMessage::Response);
  EXPECT_EQ(static_cast<int>(serializer.ReadMessageType(B({0x95, 0x7f}))), 127) << "unchecked against the kinds";
  // Refused in turn: no bytes, a header alone, the value 1 in its longer uint8 form, a negative
  // fixint and nil.
  for (const Bytes& bad : {B({}), B({0x95}), B({0x95, 0xcc, 0x01}), B({0x95, 0xff}), B({0x95, 0xc0})})
    EXPECT_THROW(serializer.ReadMessageType(bad), msgpack::Error) << bad.size();
}

TEST(Messages, TheTextFormShowsTheFiveMessageFieldsAndNeverTheToken) {
  test::TestRequest request;
  request.Type = TypeMessage::Request;
  request.Id = 41;
  request.OperationCode = 4;
  request.OperationData = B({1, 2, 3});
  request.AuthorizationToken = "secret-token-123";
  const std::string text = ValueText(request);
  // The data appears as its length only, and the leading name is the last part of the record's
  // registered name, not the C++ type name.
  EXPECT_EQ(text, "Request { Type = Request, Id = 41, OperationCode = 4, OperationData = 3 bytes, Status = None }");
  // Looks for a piece of the token, so a shortened form of it would be caught too.
  EXPECT_EQ(text.find("secret"), std::string::npos);
}

}  // namespace
}  // namespace cairn::rpc::status_code
