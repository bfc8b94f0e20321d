// The byte layouts of the network contract, to the bit: every envelope, payload, operation
// record and value form as the server reads and writes it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/format_error.h"
#include "core/formats/formats.h"
#include "net/contract/network_contract.h"
#include "net/contract/network_serializer.h"
#include "tests/net/contract/contract_test_support.h"

namespace cairn::contract {
namespace {

using rpc::StatusCode;
using rpc::TypeMessage;
using test::Hex;

const NetworkSerializer& Net() {
  static const NetworkSerializer serializer;
  return serializer;
}

template <class T>
T ReadNet(const Bytes& bytes) {
  return Net().Deserialize<T>(bytes);
}

TEST(ContractWire, EnvelopesHaveTheirKindAtByteOneAndTheTokenLast) {
  Request syncTime{TypeMessage::Request, 5, 1, Bytes{std::byte{0x90}}, StatusCode(), std::nullopt};
  // Byte by byte: 96 an array of six, 01 the kind, 05 the id, 01 the operation code, c4 01 90 one
  // byte of data under a binary header, 00 the status and c0 the missing token.
  EXPECT_EQ(Net().Serialize(syncTime), Hex("96 01 05 01 c4 01 90 00 c0"));

  Request batch{TypeMessage::Request, 1234, 4, Hex("91 90"), StatusCode(), std::nullopt};
  const Bytes net = Net().Serialize(batch);
  // 1234 is 0x04d2, too large for a one-byte integer, so the id takes the form cd 04 d2 and what
  // follows moves along by two bytes.
  EXPECT_EQ(net, Hex("96 01 cd 04 d2 04 c4 02 91 90 00 c0"));
  EXPECT_EQ(Net().ReadMessageType(net), TypeMessage::Request);
  // The game serializer's options put the bytes under a string header; both read back alike.
  const Bytes game = formats::Write(batch, formats::kGameOptions);
  EXPECT_EQ(game, Hex("96 01 cd 04 d2 04 a2 91 90 00 c0"));
  for (const Bytes& form : {net, game}) {
    const auto back = ReadNet<Request>(form);
    EXPECT_EQ(back.Id, 1234);
    EXPECT_EQ(back.OperationCode, 4u);
    EXPECT_EQ(back.OperationData, Hex("91 90"));
    EXPECT_FALSE(back.AuthorizationToken.has_value());
  }

  Response answer{TypeMessage::Response, 1234, 4, Hex("91 90"), StatusCode()};
  const Bytes response = Net().Serialize(answer);
  EXPECT_EQ(response, Hex("95 02 cd 04 d2 04 c4 02 91 90 00"));
  EXPECT_EQ(Net().ReadMessageType(response), TypeMessage::Response);

  // A request of five elements has no token; one of eight keeps its six and skips the rest.
  EXPECT_FALSE(ReadNet<Request>(Hex("95 01 05 01 c0 00")).AuthorizationToken.has_value());
  // Elements seven and eight are c3 and the nested array 92 01 02, which has to be skipped whole
  // and not just by its header.
  const auto longer = ReadNet<Request>(Hex("98 01 05 01 c0 00 a1 74 c3 92 01 02"));
  EXPECT_EQ(longer.AuthorizationToken, std::optional<std::string>("t"));
  EXPECT_EQ(Net().Serialize(Request{TypeMessage::Request, 1, 2, std::nullopt, StatusCode(), "tok"}),
            Hex("96 01 01 02 c0 00 a3 74 6f 6b"));
}

TEST(ContractWire, PayloadsOfTheConnection) {
  PlayerConnectRequest connect;
  connect.AuthorizationToken = "t";
  connect.ApplicationId = "a";
  connect.ClientVersion = Version{1, 2, 3};
  connect.ConfigsVersion = 7;
  connect.DeviceId = "d";
  const Bytes bytes = Net().Serialize(connect);
  // Position 4 is written as nil, which keeps DeviceId at index 5. The version goes out as the
  // text 1.2.3 and not as three numbers.
  EXPECT_EQ(bytes, Hex("96 a1 74 a1 61 a5 31 2e 32 2e 33 07 c0 a1 64"));
  // Whatever stands at position 4 is skipped.
  const auto read = ReadNet<PlayerConnectRequest>(Hex("96 a1 74 a1 61 a5 31 2e 32 2e 33 07 92 01 02 a1 64"));
  EXPECT_EQ(read.DeviceId, std::optional<std::string>("d"));
  EXPECT_EQ(read.ClientVersion, (Version{1, 2, 3}));
  connect.ClientVersion.reset();
  EXPECT_EQ(Net().Serialize(connect), Hex("96 a1 74 a1 61 c0 07 c0 a1 64"));
  EXPECT_FALSE(ReadNet<PlayerConnectRequest>(Net().Serialize(connect)).ClientVersion.has_value());

  // The first, empty initialiser adds nothing to the bytes: the array has two elements, the status
  // 65537 as ce 00 01 00 01 and the absent last member as c0.
  const PlayerRejectConnect refusal{{}, ConnectionErrors::TokenExpire, std::nullopt};
  EXPECT_EQ(Net().Serialize(refusal), Hex("92 ce 00 01 00 01 c0"));
  EXPECT_TRUE(ReadNet<PlayerRejectConnect>(Hex("92 ce 00 01 00 01 c0")).Status == ConnectionErrors::TokenExpire);
}

TEST(ContractWire, StatusCodesOfTheContract) {
  // 65537 is 0x10001 and 720897 is 0xB0001: the low 16 bits are 1 in both, and the higher ones
  // keep the codes apart.
  EXPECT_EQ(StatusCode(ConnectionErrors::TokenExpire).Code(), 65537u);
  EXPECT_EQ(StatusCode(ConnectionErrors::UpdateVersionFailed).Code(), 720897u);
  EXPECT_EQ(StatusCode(MultiplayerStatus::NoRoom).Code(), 3u);
  EXPECT_EQ(Net().Serialize(StatusCode(ConnectionErrors::TokenExpire)), Hex("ce 00 01 00 01"));
  EXPECT_EQ(Net().Serialize(StatusCode(MultiplayerStatus::NoRoom)), Hex("03"));
}

TEST(ContractWire, EmptyRecordsAreOneByteAndReadAnyValueButNil) {
  EXPECT_EQ(Net().Serialize(SyncTime{}), Hex("90"));
  EXPECT_EQ(Net().Serialize(GetVersions{}), Hex("90"));
  EXPECT_EQ(Net().Serialize(GetUserData{}), Hex("90"));
  EXPECT_EQ(Net().Serialize(DeleteUser{}), Hex("90"));
  EXPECT_EQ(Net().Serialize(GetLastCommand{}), Hex("90"));
  // An empty array, an array of three, an integer and a map of one pair. The 07 put after each is
  // a marker: exactly one byte remaining means that the reader consumed the whole value and
  // nothing beyond it.
  for (const char* form : {"90", "93 01 02 03", "05", "81 01 02"}) {
    const Bytes bytes = Hex(std::string(form) + " 07");
    msgpack::Reader reader(bytes, msgpack::Options::Network());
    SyncTime out;
    formats::ReadFrom(reader, out);
    EXPECT_EQ(reader.Remaining(), 1u) << form;
  }
  try {
    ReadNet<SyncTime>(Hex("c0"));
    FAIL() << "nil read as a record";
  } catch (const formats::SerializationError& e) {
    EXPECT_NE(std::string(e.what()).find("typecode is null, struct not supported"), std::string::npos) << e.what();
  }
  // A nil where any contract record stands fails alike, and so does the message around it.
  EXPECT_THROW(ReadNet<LogicCommandResult>(Hex("c0")), formats::SerializationError);
  EXPECT_THROW(ReadNet<PlayersTransformNotify>(Hex("91 91 c0")), formats::SerializationError);
}

TEST(ContractWire, OperationRecordsAndResults) {
  struct Case {
    const char* name;
    Bytes written;
    const char* expected;
  };
  // Deprecated stays absent and Active gets one entry, which gives c0 and then the map 81 a3 31 2e
  // 30 03. The emplace has to come first, as the optional holds no map to add to.
  Versions versions;
  versions.Active.emplace();
  versions.Active->Add("1.0", 3u);
  LogicCommand batch;
  // The hash -1 fits a one-byte integer, ff, while 1700000000000 needs more than 32 bits and takes
  // cf with eight bytes. An empty command list is still written, as 90 inside 91.
  const Case cases[] = {
      {"LogicCommandResult", Net().Serialize(LogicCommandResult{CommandResultCode::HashMismatch, -1}), "92 08 ff"},
      {"CommandInfo", Net().Serialize(CommandInfo{-1, 1700000000000}), "92 ff cf 00 00 01 8b cf e5 68 00"},
      {"Versions", Net().Serialize(versions), "92 c0 81 a3 31 2e 30 03"},
      {"LogicCommand", Net().Serialize(batch), "91 90"},
      {"DeprecatedVersionNotify",
       Net().Serialize(DeprecatedVersionNotify{DeprecatedLevel::Client, "1.2", 7}), "93 01 a3 31 2e 32 07"},
      {"SendChantMessage", Net().Serialize(SendChantMessage{"hi"}), "91 a2 68 69"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.written, Hex(c.expected)) << c.name;

  EXPECT_EQ(ReadNet<CommandInfo>(Hex("92 ff cf 00 00 01 8b cf e5 68 00")).Id, -1);
  const auto readVersions = ReadNet<Versions>(Hex("92 c0 81 a3 31 2e 30 03"));
  EXPECT_FALSE(readVersions.Deprecated.has_value());
  ASSERT_TRUE(readVersions.Active.has_value());
  // Shorter arrays leave the missing members at their defaults; longer ones are skipped.
  EXPECT_EQ(ReadNet<LogicCommandResult>(Hex("91 08")).Hash, 0);
  EXPECT_EQ(ReadNet<LogicCommandResult>(Hex("94 08 ff c3 a1 78")).Hash, -1);
  EXPECT_EQ(DeprecatedVersionNotify({DeprecatedLevel::Client, "1.2", 7}).ToString(),
            "Level: Client, LastClientVersion: 1.2, LastDefinitionVersion: 7");
}

TEST(ContractWire, VectorsAreBareFloatsInsideTheirRecord) {
  PlayerSendTransform zero;
  // Set by hand so that w is 0 too, which makes the nine floats equal: three of position, four of
  // rotation and two of input.
  zero.Rotation = engine::Quaternion(0, 0, 0, 0);
  // The header 93 counts the three members although nine floats follow, so a general MessagePack
  // reader cannot find the end of this record from its header.
  std::string nineZeros = "93";
  for (int i = 0; i < 9; ++i) nineZeros += " ca 00 00 00 00";
  EXPECT_EQ(Net().Serialize(zero), Hex(nineZeros));

  PlayerSendTransform moved;
  moved.Position = engine::Vector3(1, 0.5f, -2);
  moved.Rotation = engine::Quaternion(0, 0, 0, 1);
  moved.Input = engine::Vector2(0, 0);
  const Bytes bytes = Net().Serialize(moved);
  // 1 is 3f 80 00 00, 0.5 is 3f 00 00 00 and -2 is c0 00 00 00. The second 3f 80 00 00 is the
  // seventh float, the rotation's w.
  EXPECT_EQ(bytes, Hex("93 ca 3f 80 00 00 ca 3f 00 00 00 ca c0 00 00 00 ca 00 00 00 00 ca 00 00 00 00 "
                       "ca 00 00 00 00 ca 3f 80 00 00 ca 00 00 00 00 ca 00 00 00 00"));
  const auto back = ReadNet<PlayerSendTransform>(bytes);
  EXPECT_EQ(back.Position.z, -2.0f);
  EXPECT_EQ(back.Rotation.w, 1.0f);
  // Components read from any number form.
  const auto ints = ReadNet<PlayerSendTransform>(Hex("93 01 02 03 04 05 06 07 08 09"));
  EXPECT_EQ(ints.Input.y, 9.0f);

  PlayerSynchronizeData sync;
  const Bytes syncBytes = Net().Serialize(sync);
  // One byte of array header, two of string header, 36 characters of the Guid and nine floats of
  // five bytes: 84 in all. The 0x24 below is that 36.
  ASSERT_EQ(syncBytes.size(), 1u + 2 + 36 + 9 * 5);
  EXPECT_EQ(syncBytes[0], std::byte{0x94});
  EXPECT_EQ(syncBytes[1], std::byte{0xd9});
  EXPECT_EQ(syncBytes[2], std::byte{0x24});
}

TEST(ContractWire, GuidText) {
  Bytes zero = Hex("d9 24");
  for (char c : std::string("00000000-0000-0000-0000-000000000000")) zero.push_back(static_cast<std::byte>(c));
  EXPECT_EQ(Net().Serialize(Guid{}), zero);
  // The game's own options, without str8, take str16 for the same 36 bytes.
  EXPECT_EQ(formats::Write(Guid{}, formats::kGameOptions)[0], std::byte{0xda});

  const auto lower = Guid::TryParse("0123abcd-4567-89ef-0123-456789abcdef");
  ASSERT_TRUE(lower.has_value());
  EXPECT_EQ(lower->ToString(), "0123abcd-4567-89ef-0123-456789abcdef");
  // Parsing takes either case and ToString gives lower case, so the text may change in a round
  // trip while the value stays equal.
  EXPECT_EQ(Guid::TryParse("0123ABCD-4567-89EF-0123-456789ABCDEF"), lower);
  // In turn: no hyphens, one digit short, a letter outside hexadecimal, the first hyphen one place
  // late, one digit too many, and nothing at all.
  for (const char* bad : {"0123abcd456789ef0123456789abcdef", "0123abcd-4567-89ef-0123-456789abcde",
                          "0123abcd-4567-89ef-0123-456789abcdeg", "0123abcd4-567-89ef-0123-456789abcdef",
                          "0123abcd-4567-89ef-0123-456789abcdef0", ""}) {
    EXPECT_FALSE(Guid::TryParse(bad).has_value()) << bad;
  }
  EXPECT_THROW(ReadNet<Guid>(Hex("c0")), formats::SerializationError);
  EXPECT_THROW(ReadNet<Guid>(Hex("a3 61 62 63")), formats::SerializationError);
}

TEST(ContractWire, VersionText) {
  EXPECT_EQ(Net().Serialize(Nullable<Version>(Version{1, 2, 3})), Hex("a5 31 2e 32 2e 33"));
  EXPECT_EQ(Net().Serialize(Nullable<Version>()), Hex("c0"));
  // parsed is nullopt for text that has to be refused. Two to four parts are accepted; an empty
  // part, a minus sign, a leading space, a letter or a number beyond 32 bits is not.
  struct Case {
    const char* text;
    std::optional<Version> parsed;
  };
  const Case cases[] = {
      {"1.4", Version{1, 4}},       {"1.4.2", Version{1, 4, 2}}, {"1.4.2.7", Version{1, 4, 2, 7}},
      {"0.0", Version{0, 0}},       {"1", std::nullopt},         {"1.2.3.4.5", std::nullopt},
      {"1..2", std::nullopt},       {"1.2.", std::nullopt},      {"-1.2", std::nullopt},
      {"1.a", std::nullopt},        {"", std::nullopt},          {"1.99999999999", std::nullopt},
      {" 1.2", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Version::TryParse(c.text), c.parsed) << c.text;
    if (c.parsed) {
      EXPECT_EQ(c.parsed->ToString(), c.text);
    }
  }
  EXPECT_THROW(ReadNet<Version>(Hex("a1 31")), formats::SerializationError);
}

TEST(ContractWire, MessageKindNeedsASmallArrayHeaderAndAFixint) {
  struct Case {
    const char* bytes;
    std::optional<TypeMessage> kind;
  };
  // The count in the header is not compared with the envelope's six or five, so 90 and 9f pass. dc
  // is the array header with a 16-bit count and cc 01 is the value 1 in a longer form; both are
  // refused although they are valid MessagePack.
  const Case cases[] = {
      {"96 01", TypeMessage::Request}, {"95 02", TypeMessage::Response}, {"90 01", TypeMessage::Request},
      {"9f 02", TypeMessage::Response}, {"", std::nullopt},             {"96", std::nullopt},
      {"dc 00 06 01", std::nullopt},    {"c1 01", std::nullopt},        {"01 01", std::nullopt},
      {"96 cc 01", std::nullopt},       {"80 01", std::nullopt},
  };
  for (const Case& c : cases) {
    const Bytes bytes = Hex(c.bytes);
    if (c.kind) {
      EXPECT_EQ(Net().ReadMessageType(bytes), *c.kind) << c.bytes;
      EXPECT_TRUE(LooksLikeEnvelope(bytes)) << c.bytes;
    } else {
      // Fewer than two bytes is an argument error and a wrong form is a format error, while
      // LooksLikeEnvelope answers false to both without throwing.
      if (bytes.size() < 2) {
        EXPECT_THROW(Net().ReadMessageType(bytes), rpc::ArgumentOutOfRangeError) << c.bytes;
      } else {
        EXPECT_THROW(Net().ReadMessageType(bytes), msgpack::Error) << c.bytes;
      }
      EXPECT_FALSE(LooksLikeEnvelope(bytes)) << c.bytes;
    }
  }
}

TEST(ContractWire, ReadsStayInsideTheirRangeAndRaiseAtTheCall) {
  // Ten bytes of something else, then a LogicCommandResult in four bytes, then more.
  Bytes buffer = Hex("ff ff ff ff ff ff ff ff ff ff 92 08 d0 80 01 02");
  const std::span<const std::byte> all(buffer);
  // The four bytes from offset 10 are 92 08 d0 80, where d0 80 is the signed byte -128. The ff
  // bytes before them and 01 02 behind stay outside the span.
  EXPECT_EQ(Net().Deserialize<LogicCommandResult>(all.subspan(10, 4)).Hash, -128);
  // The same value cut one byte short fails, although the array goes on.
  EXPECT_THROW(Net().Deserialize<LogicCommandResult>(all.subspan(10, 3)), formats::SerializationError);
  EXPECT_THROW(Net().Deserialize<LogicCommandResult>(all.subspan(10, 0)), formats::SerializationError);

  LogicCommandResult out;
  // Despite the asynchronous signature the error is thrown by the call itself and not kept in the
  // returned task, so a caller has to guard the call and not just the wait for its result.
  EXPECT_THROW((void)Net().ReadValueAsync(rpc::RuntimeTypeOf<LogicCommandResult>(), all.subspan(10, 3), nullptr, &out),
               formats::SerializationError);
  const auto written = Net().WriteValueAsync(rpc::RuntimeTypeOf<CommandInfo>(), &out, nullptr);
  EXPECT_TRUE(written.IsCompletedSuccessfully());
}

TEST(ContractWire, TheOperationTable) {
  const rpc::OperationRuntimeModel model =
      rpc::OperationRuntimeModel::CreateFromAttribute(ContractOperations::Candidates());
  struct Row {
    uint32_t code;
    Side handle;
    rpc::DeliveryMode request;
    bool waits;
  };
  const auto rr = rpc::MinRequiredDeliveryMode::ReliableWithOrdered;
  const Row rows[] = {
      {1, Side::Server, rr, true},   {2, Side::Server, rr, true},  {3, Side::Server, rr, true},
      {4, Side::Server, rr, true},   {5, Side::Server, rr, true},  {11, Side::Client, rr, false},
      {14, Side::All, rr, true},     {15, Side::Server, rr, true}, {16, Side::Client, rr, true},
      {21, Side::Server, rpc::DeliveryMode::Sequenced, false},
      {22, Side::Client, rpc::DeliveryMode::Sequenced, false},
  };
  // Equal sizes, together with the lookup of each distinct code below, mean that the table holds
  // these operations and no others.
  EXPECT_EQ(model.Descriptions().size(), std::size(rows));
  for (const Row& row : rows) {
    const rpc::OperationDescription* d = model.GetDescriptionBy(row.code);
    ASSERT_NE(d, nullptr) << row.code;
    EXPECT_EQ(d->Handle, row.handle) << row.code;
    EXPECT_EQ(d->ForRequest, row.request) << row.code;
    EXPECT_EQ(d->ForResponse, rr) << row.code;
    EXPECT_EQ(d->WaitResponse, row.waits) << row.code;
  }
  // Types are compared by address, which relies on RuntimeTypeOf giving the same object each time
  // it is called for one type.
  EXPECT_TRUE(model.GetDescriptionBy<GetUserData>().ResultType == &rpc::RuntimeTypeOf<formats::StateList>());
}

}  // namespace
}  // namespace cairn::contract
