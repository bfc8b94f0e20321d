// The game serializer: one value per call under Options, ranges, trailing bytes, the two option
// sets meeting in the same bytes, the asynchronous and stream forms, and failures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/commands/command_data.h"
#include "serialization/core/composite_resolver_serializer.h"
#include "tests/core/formats/format_test_util.h"
#include "tests/core/formats/test_records.h"

namespace cairn::formats_test {
namespace {

using ::testing::HasSubstr;

const CompositeResolverSerializer& S() { return CompositeResolverSerializer::Instance(); }

// One field with key 0, so the record is written as an array of one, the 91 that starts the
// expected bytes below.
struct WithBytes {
  Bytes Data;
  CAIRN_RECORD(WithBytes, "Tests.WithBytes", Class, (0, Data));
};

TEST(CompositeResolverSerializer, OneValueUnderTheOldSpecificationMode) {
  EXPECT_EQ(&S(), &CompositeResolverSerializer::Instance());
  EXPECT_TRUE(S().Options.OldSpec);
  EXPECT_FALSE(S().OptionsWithoutOldSpec.OldSpec);
  EXPECT_EQ(ToHex(S().Serialize(int32_t{5})), "05");
  EXPECT_EQ(ToHex(S().Serialize(std::string("abc"))), "a3 61 62 63");
  EXPECT_EQ(ToHex(S().Serialize(Nullable<std::string>{})), "c0");
  // Forty characters exceed the 31 a one-byte header can hold. The old specification has no str8,
  // so the str16 header da follows, with 00 28 for 40.
  EXPECT_EQ(ToHex(S().Serialize(std::string(40, 'x'))).substr(0, 8), "da 00 28");
  EXPECT_EQ(ToHex(S().Serialize(GameItemHashName(7))), "07");
  EXPECT_EQ(ToHex(S().Serialize(SharedLogicTimeStamp(5))), "05");

  // A byte array in a record: a3 here, c4 03 under the network's option set; both read back.
  WithBytes w{FromHex("01 02 03")};
  const Bytes game = S().Serialize(w);
  const Bytes net = formats::Write(w, S().OptionsWithoutOldSpec);
  EXPECT_EQ(ToHex(game), "91 a3 01 02 03");
  EXPECT_EQ(ToHex(net), "91 c4 03 01 02 03");
  // Each option set reads what the other wrote: the mode decides how bytes are written, not which
  // of these headers are accepted.
  EXPECT_EQ(S().Deserialize<WithBytes>(net).Data, w.Data);
  EXPECT_EQ(formats::Read<WithBytes>(game, S().OptionsWithoutOldSpec).Data, w.Data);
  for (const char* header : {"a3", "da 00 03", "db 00 00 00 03", "c4 03", "c5 00 03", "c6 00 00 00 03"}) {
    EXPECT_EQ(S().Deserialize<WithBytes>(FromHex(std::string("91 ") + header + " 01 02 03")).Data, w.Data) << header;
  }
  // The str8 header d9 is the one refused for a byte array, although the other string headers
  // above are taken.
  EXPECT_THROW(S().Deserialize<WithBytes>(FromHex("91 d9 03 01 02 03")), formats::SerializationError);
}

TEST(CompositeResolverSerializer, ReadsOneValueAndNeverPastTheRange) {
  // Reads the first value and ignores the two bytes after it.
  EXPECT_EQ(S().Deserialize<int32_t>(FromHex("05 06 07")), 5);
  // Offset 10, count 4: a uint32 fits, a uint64 needs bytes beyond the range.
  Bytes b(20, std::byte{0});
  const Bytes u32 = FromHex("ce 00 01 00 00");
  // Copies four of the five bytes. The fifth exists in the buffer at index 14, as zero, so a
  // reader that minded just the buffer's end would succeed; the failure has to come from the
  // count.
  std::copy(u32.begin(), u32.begin() + 4, b.begin() + 10);
  b[14] = std::byte{0};
  EXPECT_THROW(S().Deserialize<int32_t>(b, 10, 4), formats::SerializationError);
  const Bytes u16 = FromHex("cd 01 2c");
  // Three bytes fit into the count of four: cd announces a uint16, and 01 2c is 256 + 44 = 300.
  std::copy(u16.begin(), u16.end(), b.begin() + 10);
  EXPECT_EQ(S().Deserialize<int32_t>(b, 10, 4), 300);
  // A range that leaves the buffer, here 18 + 4 against 20 bytes, is a caller's error with its own
  // exception, unlike data that ends too soon.
  EXPECT_THROW(S().Deserialize<int32_t>(b, 18, 4), std::out_of_range);
  EXPECT_THROW(S().Deserialize<int32_t>(Bytes{}), formats::SerializationError);
}

TEST(CompositeResolverSerializer, CommandRecordsRoundTrip) {
  CommandData c = CommandData::Create(1700000000000LL, 5, 305419896, {S().Serialize(std::string("abc"))});
  const Bytes b = S().Serialize(c);
  // An array of five: the time as a uint64, 05, the id as a uint32, the parameters and 00. The one
  // parameter is a byte array of length four, a4, whose content a3 61 62 63 is itself a serialized
  // string.
  EXPECT_EQ(ToHex(b), "95 cf 00 00 01 8b cf e5 68 00 05 ce 12 34 56 78 91 a4 a3 61 62 63 00");
  // A command log: records back to back, each read from its slice.
  Bytes log = b;
  log.insert(log.end(), b.begin(), b.end());
  CommandData second = S().Deserialize<CommandData>(log, b.size(), b.size());
  EXPECT_EQ(second.CommandId, 305419896);
  // Takes a second read, since a parameter travels as bytes that were already serialized.
  EXPECT_EQ(S().Deserialize<std::string>((*second.Params)[0].value()), "abc");
  EXPECT_EQ(S().Serialize(second), b);
  EXPECT_EQ(CauseOf([] { S().Deserialize<CommandData>(FromHex("c0")); }), "typecode is null, struct not supported");
  // The second field holds cc c8, which is 200, more than an int8 can take; the error names the
  // type that did not fit.
  EXPECT_THAT(CauseOf([] { S().Deserialize<CommandData>(FromHex("95 00 cc c8 00 c0 00")); }), HasSubstr("int8"));
}

TEST(CompositeResolverSerializer, AsynchronousAndStreamForms) {
  ItemStorage storage;
  storage.Items->push_back({GameItemHashName(300), 2});
  const Bytes b = S().Serialize(storage);
  EXPECT_EQ(S().SerializeAsync(storage).get(), b);
  EXPECT_EQ(S().DeserializeAsync<ItemStorage>(b, 0, b.size()).get(), storage);

  // Truncated bytes fault the operation instead of raising at the call.
  std::future<ItemStorage> faulted;
  // One byte short. The call itself must not throw; the error waits in the future until get.
  EXPECT_NO_THROW(faulted = S().DeserializeAsync<ItemStorage>(b, 0, b.size() - 1));
  EXPECT_THROW(faulted.get(), formats::SerializationError);
  std::future<Bytes> badWrite;
  EXPECT_NO_THROW(badWrite = S().SerializeAsync(formats::StatePtr{}));
  EXPECT_THROW(badWrite.get(), formats::SerializationError);

  std::ostringstream stream;
  // Text already in the stream must survive: the serializer writes on from the current position.
  stream << "xy";
  List<CommandData> upload{CommandData::Create(1, 1, 1), CommandData::Create(2, 2, 2)};
  // Waits for the write to finish before the stream is read.
  S().SerializeToStream(stream, upload).get();
  const std::string written = stream.str();
  EXPECT_EQ(written.substr(0, 2), "xy");
  // A list of two, 92, then the records with nothing between them. Commands created without
  // parameters carry c0, null, and not an empty array.
  EXPECT_EQ(ToHex(msgpack::testing::AsBytes(written.substr(2))), "92 95 01 01 01 c0 00 95 02 02 02 c0 00");
  EXPECT_EQ(static_cast<size_t>(stream.tellp()), written.size());

  // Records appear in JSON as arrays too, and the item name as its bare number.
  EXPECT_EQ(S().ToJson(ItemsStack{GameItemHashName(7), 2}), "[7,2]");
}

}  // namespace
}  // namespace cairn::formats_test

namespace cairn {
namespace {

TEST(CompositeResolverSerializerFromJson, ConvertsEachJsonKindAndRefusesMalformedText) {
  const auto& s = CompositeResolverSerializer::Instance();
  auto hex = [](const Bytes& b) {
    std::string out;
    char buf[4];
    for (std::byte x : b) {
      // Two digits and the terminating zero fit in the buffer of four.
      std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>(x));
      out += buf;
    }
    return out;
  };
  struct Case {
    const char* json;
    const char* bytes;
  };
  // The largest uint64 must stay an integer, cf and eight ff bytes, since a double could not hold
  // it exactly. Smaller numbers take a shorter form: 300 is cd 01 2c and -1 the single byte ff.
  for (const Case& c : {Case{"300", "cd012c"}, Case{"-1", "ff"}, Case{"true", "c3"}, Case{"null", "c0"},
                        Case{"[1,\"a\"]", "9201a161"}, Case{"{\"k\":[]}", "81a16b90"},
                        Case{"0.5", "cb3fe0000000000000"}, Case{"18446744073709551615", "cfffffffffffffffff"}}) {
    EXPECT_EQ(hex(s.FromJson(c.json)), c.bytes) << c.json;
  }
  // A 40-character string takes the str16 header under the OldSpec mode.
  EXPECT_EQ(hex(s.FromJson("\"" + std::string(40, 'x') + "\"")).substr(0, 6), "da0028");
  // Broken JSON raises std::invalid_argument and not the SerializationError that malformed bytes
  // raise.
  EXPECT_THROW(s.FromJson("[1,"), std::invalid_argument);
}

}  // namespace
}  // namespace cairn
