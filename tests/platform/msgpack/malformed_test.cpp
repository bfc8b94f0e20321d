// Malformed input must be refused with a typed error and a message naming what was read and
// where; never a crash, an out-of-bounds read or an allocation sized by a declared length.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hex.h"
#include "platform/msgpack/reader.h"

namespace cairn::msgpack {
namespace {

using testing::FromHex;

using Read = std::function<void(Reader&)>;

// Each reader call is wrapped so that a table row can name it. The values read are dropped, as
// only the error matters here.
const Read kInt32 = [](Reader& r) { r.ReadInt32(); };
const Read kInt64 = [](Reader& r) { r.ReadInt64(); };
const Read kUInt8 = [](Reader& r) { r.ReadUInt8(); };
const Read kFloat = [](Reader& r) { r.ReadFloat32(); };
const Read kBool = [](Reader& r) { r.ReadBool(); };
const Read kString = [](Reader& r) { r.ReadString(); };
const Read kBytes = [](Reader& r) { r.ReadBytes(); };
// Reads the header and no elements, so an impossible count has to be refused by the header read
// itself.
const Read kArray = [](Reader& r) { r.ReadArrayHeader(); };
const Read kMap = [](Reader& r) { r.ReadMapHeader(); };
// Steps over one whole value of any type, so it also covers extensions and errors deep inside
// nested values.
const Read kSkip = [](Reader& r) { r.Skip(); };
const Read kPeek = [](Reader& r) { (void)r.PeekFormat(); };
const Read kNil = [](Reader& r) { r.ReadNil(); };

// One row: the input as hex, the read to try on it, and the error code and complete message it
// must end with.
struct Case {
  const char* name;
  std::string hex;
  Read read;
  ErrorCode code;
  const char* message;
};

TEST(MsgpackMalformed, RefusedWithTypedErrors) {
  // Offsets name the start of the value that failed, not the byte where the input ran out: in "92
  // 01 cd" the integer at offset 2 fails. For a cut header, "needs" and "has" include the type
  // code, so "cd 01" needs 3 bytes and has 2. For a declared length, only the bytes after the
  // header count, so "a5 61 62" wants 5 and 2 remain. An element takes at least one byte and a map
  // entry at least two, which is why "82 01 02 03" is refused: two entries need four bytes.
  const Case cases[] = {
      // The input ends inside a value.
      {"empty int", "", kInt32, ErrorCode::NotEnoughBytes,
       "MessagePack: not enough bytes for int32 at offset 0: needs 1 byte, has 0"},
      {"empty peek", "", kPeek, ErrorCode::NotEnoughBytes,
       "MessagePack: not enough bytes for a value at offset 0: needs 1 byte, has 0"},
      {"truncated uint16", "cd 01", kInt32, ErrorCode::NotEnoughBytes,
       "MessagePack: not enough bytes for int32 at offset 0: needs 3 bytes, has 2"},
      {"truncated int64", "d3 00 00 00", kInt64, ErrorCode::NotEnoughBytes,
       "MessagePack: not enough bytes for int64 at offset 0: needs 9 bytes, has 4"},
      {"truncated float32", "ca 3f c0", kFloat, ErrorCode::NotEnoughBytes,
       "MessagePack: not enough bytes for float32 at offset 0: needs 5 bytes, has 3"},
      {"truncated str16 header", "da 00", kString, ErrorCode::NotEnoughBytes,
       "MessagePack: not enough bytes for string at offset 0: needs 3 bytes, has 2"},
      {"truncated bin32 header", "c6 00 00", kBytes, ErrorCode::NotEnoughBytes,
       "MessagePack: not enough bytes for byte array at offset 0: needs 5 bytes, has 3"},
      {"truncated array32 header", "dd 00 00 00", kArray, ErrorCode::NotEnoughBytes,
       "MessagePack: not enough bytes for array header at offset 0: needs 5 bytes, has 4"},
      {"truncated map16 header", "de 00", kMap, ErrorCode::NotEnoughBytes,
       "MessagePack: not enough bytes for map header at offset 0: needs 3 bytes, has 2"},
      {"skip: truncated element", "92 01 cd", kSkip, ErrorCode::NotEnoughBytes,
       "MessagePack: not enough bytes for an integer at offset 2: needs 3 bytes, has 1"},
      {"skip: truncated float64", "cb 00 00", kSkip, ErrorCode::NotEnoughBytes,
       "MessagePack: not enough bytes for a float at offset 0: needs 9 bytes, has 3"},
      {"skip: truncated fixext16 header", "d8", kSkip, ErrorCode::NotEnoughBytes,
       "MessagePack: not enough bytes for an extension at offset 0: needs 2 bytes, has 1"},
      {"skip: fixext16 beyond input", "d8 01 00", kSkip, ErrorCode::LengthBeyondInput,
       "MessagePack: extension at offset 0 declares 16 bytes, but only 1 byte remains"},

      // Declared lengths and counts beyond the bytes that remain, checked before anything else.
      {"fixstr beyond input", "a5 61 62", kString, ErrorCode::LengthBeyondInput,
       "MessagePack: string at offset 0 declares 5 bytes, but only 2 bytes remain"},
      {"str32 of 4 GiB", "db ff ff ff ff 61", kString, ErrorCode::LengthBeyondInput,
       "MessagePack: string at offset 0 declares 4294967295 bytes, but only 1 byte remains"},
      {"bin32 of 4 GiB", "c6 ff ff ff ff", kBytes, ErrorCode::LengthBeyondInput,
       "MessagePack: byte array at offset 0 declares 4294967295 bytes, but only 0 bytes remain"},
      {"raw16 bytes beyond input", "da 01 00 00", kBytes, ErrorCode::LengthBeyondInput,
       "MessagePack: byte array at offset 0 declares 256 bytes, but only 1 byte remains"},
      {"huge array count", "dd ff ff ff ff 01 02", kArray, ErrorCode::LengthBeyondInput,
       "MessagePack: array at offset 0 declares 4294967295 elements, but only 2 bytes remain"},
      {"array16 count beyond input", "dc 00 03 01 02", kArray, ErrorCode::LengthBeyondInput,
       "MessagePack: array at offset 0 declares 3 elements, but only 2 bytes remain"},
      {"map needs two values per entry", "82 01 02 03", kMap, ErrorCode::LengthBeyondInput,
       "MessagePack: map at offset 0 declares 2 entries, but only 3 bytes remain"},
      {"huge map count", "df ff ff ff ff 00", kMap, ErrorCode::LengthBeyondInput,
       "MessagePack: map at offset 0 declares 4294967295 entries, but only 1 byte remains"},
      {"skip: nested huge array", "91 dd 00 01 00 00 c0", kSkip, ErrorCode::LengthBeyondInput,
       "MessagePack: array at offset 1 declares 65536 elements, but only 1 byte remains"},
      {"skip: ext32 beyond input", "c9 00 00 10 00 01 00", kSkip, ErrorCode::LengthBeyondInput,
       "MessagePack: extension at offset 0 declares 4096 bytes, but only 1 byte remains"},
      {"skip: str8 beyond input", "d9 10 61", kSkip, ErrorCode::LengthBeyondInput,
       "MessagePack: string at offset 0 declares 16 bytes, but only 1 byte remains"},

      // The never-used code.
      {"0xc1 as int", "c1", kInt32, ErrorCode::InvalidCode,
       "MessagePack: invalid type code 0xc1 at offset 0 (reading int32)"},
      {"0xc1 skipped", "c1", kSkip, ErrorCode::InvalidCode,
       "MessagePack: invalid type code 0xc1 at offset 0 (reading a value)"},
      {"0xc1 inside an array", "93 01 02 c1", kSkip, ErrorCode::InvalidCode,
       "MessagePack: invalid type code 0xc1 at offset 3 (reading a value)"},
      {"0xc1 as string", "c1 00", kString, ErrorCode::InvalidCode,
       "MessagePack: invalid type code 0xc1 at offset 0 (reading string)"},

      // Values of another type, and header forms a type refuses.
      {"string as int", "a1 61", kInt32, ErrorCode::WrongType,
       "MessagePack: expected int32 at offset 0, found fixstr (0xa1)"},
      {"float as int", "ca 3f c0 00 00", kInt32, ErrorCode::WrongType,
       "MessagePack: expected int32 at offset 0, found float32 (0xca)"},
      {"nil as int", "c0", kInt32, ErrorCode::WrongType, "MessagePack: expected int32 at offset 0, found nil (0xc0)"},
      {"int as bool", "01", kBool, ErrorCode::WrongType,
       "MessagePack: expected bool at offset 0, found positive fixint (0x01)"},
      {"bin as string", "c4 01 61", kString, ErrorCode::WrongType,
       "MessagePack: expected string at offset 0, found bin8 (0xc4)"},
      {"str8 as byte array", "d9 01 61", kBytes, ErrorCode::WrongType,
       "MessagePack: a byte array may not come under a str8 header (0xd9), at offset 0"},
      {"map as array", "81 01 02", kArray, ErrorCode::WrongType,
       "MessagePack: expected array header at offset 0, found fixmap (0x81)"},
      {"int as map", "05", kMap, ErrorCode::WrongType,
       "MessagePack: expected map header at offset 0, found positive fixint (0x05)"},
      {"int as nil", "05", kNil, ErrorCode::WrongType,
       "MessagePack: expected nil at offset 0, found positive fixint (0x05)"},

      // Integers that do not fit.
      {"256 into uint8", "cd 01 00", kUInt8, ErrorCode::Overflow,
       "MessagePack: integer 256 at offset 0 does not fit uint8"},
      {"-1 into uint8", "ff", kUInt8, ErrorCode::Overflow, "MessagePack: integer -1 at offset 0 does not fit uint8"},
      {"uint64 max into int64", "cf ff ff ff ff ff ff ff ff", kInt64, ErrorCode::Overflow,
       "MessagePack: integer 18446744073709551615 at offset 0 does not fit int64"},
      {"2^31 into int32", "ce 80 00 00 00", kInt32, ErrorCode::Overflow,
       "MessagePack: integer 2147483648 at offset 0 does not fit int32"},
      {"int64 min into int32", "d3 80 00 00 00 00 00 00 00", kInt32, ErrorCode::Overflow,
       "MessagePack: integer -9223372036854775808 at offset 0 does not fit int32"},
  };
  for (const Case& c : cases) {
    // Adds the row's name to every failure reported in this pass.
    SCOPED_TRACE(c.name);
    // Held in a variable of its own so that the bytes outlive the reader working on them.
    auto bytes = FromHex(c.hex);
    Reader r(bytes);
    // Only Error is caught. Anything else, such as std::bad_alloc after an attempt to reserve a
    // declared 4 GiB, leaves the handler unused and fails the test.
    try {
      c.read(r);
      // Reached only when the read did not throw. The failure is recorded without leaving the
      // loop, so the remaining rows still run.
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.Code(), c.code) << ErrorCodeName(e.Code());
      // The whole text is compared, so a change of wording in the reader has to be made in the
      // table as well.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// Nesting beyond the limit fails whatever the limit, without recursion: a skip over a deeply
// nested value neither overflows the stack nor trusts the nesting.
TEST(MsgpackMalformed, DeepNestingIsRefused) {
  std::string deep;
  // 0x91 is an array of one element, so this makes 300 arrays inside one another, with the integer
  // 0 added below as the innermost value. The array at offset n is level n + 1.
  for (int i = 0; i < 300; ++i) deep += "91 ";
  deep += "00";
  auto bytes = FromHex(deep);
  try {
    Reader(bytes).Skip();
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Code(), ErrorCode::DepthExceeded);
    // Offsets 0 to 255 hold the 256 levels allowed by default, so the array at offset 256 is the
    // first one too many.
    EXPECT_STREQ(e.what(), "MessagePack: nesting deeper than 256 levels at offset 256");
  }
  // The limit is inclusive: 300 levels pass a limit of 300, and the skip then consumes all 301
  // bytes.
  Reader wide(bytes, Options::Standard().WithMaxDepth(300));
  wide.Skip();
  EXPECT_TRUE(wide.AtEnd());

  // A million levels under the largest limit: refused by the input's end, not by the stack.
  std::vector<std::byte> million(1'000'000, std::byte{0x91});
  // The limit is the largest 32-bit signed integer, so a million levels never reach it. A skip
  // that called itself for each level would need a million stack frames here.
  Reader huge(million, Options::Standard().WithMaxDepth(2147483647));
  try {
    huge.Skip();
    FAIL();
  } catch (const Error& e) {
    // The last byte, at offset 999999, announces one element with no byte left to hold it, so the
    // count check ends the skip.
    EXPECT_EQ(e.Code(), ErrorCode::LengthBeyondInput);
  }

  // Maps nest too; so do a map's keys.
  auto maps = FromHex("81 81 81 00 00 00 00");
  // Each map is the key of the one around it, three levels in all, and the four zeros complete the
  // entries. The bytes are well formed, so the limit of 2 is what refuses them.
  EXPECT_THROW(Reader(maps, Options::Standard().WithMaxDepth(2)).Skip(), Error);
  auto keys = FromHex("81 81 91 00 00 00");
  // Here an array is the key of a map that is itself a key, which again makes three levels.
  EXPECT_THROW(Reader(keys, Options::Standard().WithMaxDepth(2)).Skip(), Error);
  // The same bytes pass with one more level allowed, which shows that the refusal above came from
  // the depth and not from the encoding.
  EXPECT_NO_THROW(Reader(keys, Options::Standard().WithMaxDepth(3)).Skip());
}

// Every prefix of a valid document fails cleanly, in a typed read and in a skip.
TEST(MsgpackMalformed, EveryTruncationFails) {
  // An array of six values: 300, the smallest int64, "abc", two raw bytes, a map and the float
  // 1.5. The map holds a nested array and an extension. The string and the raw bytes use longer
  // headers than they need, so that cuts also fall inside headers.
  auto doc = FromHex(
      "96 cd 01 2c d3 80 00 00 00 00 00 00 00 da 00 03 61 62 63 c6 00 00 00 02 00 01 "
      "82 a1 6b 92 ca 3f c0 00 00 c0 01 c9 00 00 00 01 05 2a cb 3f f8 00 00 00 00 00 00");
  // Runs from no input at all to a document that lacks only its last byte. Up to n = 6 fewer than
  // six bytes follow the array header, so its count is refused at once; from n = 7 on a skip gets
  // past the header and fails further in.
  for (size_t n = 0; n < doc.size(); ++n) {
    // A view into doc, not a copy: the bytes after n are still there in memory, so a skip that ran
    // past its end would succeed and be caught as a missing exception.
    std::span<const std::byte> prefix(doc.data(), n);
    EXPECT_THROW(Reader(prefix).Skip(), Error) << n;
    Reader r(prefix);
    EXPECT_THROW(
        {
          r.ReadArrayHeader();
          r.ReadInt32();
          r.ReadInt64();
          r.ReadString();
          r.ReadBytes();
          r.Skip();
          r.Skip();
          r.ReadFloat64();
        },
        Error)
        << n;
  }
  // The complete document skips to its end, so the skips of its prefixes failed because of the cut
  // and not because of a bad encoding.
  Reader whole(doc);
  whole.Skip();
  EXPECT_TRUE(whole.AtEnd());
}

}  // namespace
}  // namespace cairn::msgpack
