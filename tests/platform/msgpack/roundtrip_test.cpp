// Cross-check against msgpack-cxx: documents of every kind of value, written by our writer in
// either mode, are byte-identical to what msgpack-cxx's packer writes, parse in msgpack-cxx's
// unpacker to the same values, and read back through our reader to the same values.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <msgpack.hpp>
#include <string>
#include <vector>

#include "hex.h"
#include "platform/msgpack/reader.h"
#include "platform/msgpack/writer.h"

namespace cairn::msgpack {
namespace {

// Kind order matters: RandomValue casts a number from 0 to 9 straight to it, and draws below 8
// when it wants no containers, so Array and Map have to stay last. Non-negative integers are UInt
// and negative ones Int, the same split msgpack-cxx makes when it unpacks. A non-negative Int
// would therefore come back as a different kind and fail SameAs.
struct Value {
  enum Kind { Nil, Bool, Int, UInt, F32, F64, Str, Bin, Array, Map } kind = Nil;
  bool b = false;
  int64_t i = 0;
  uint64_t u = 0;
  double f = 0;  // F32 values are exactly representable in float
  std::string s;  // Str and Bin payloads
  std::vector<Value> items;  // Array elements; Map keys and values alternately

  // OldSpec mode writes byte arrays as strings, and an unpacker cannot tell them apart.
  bool SameAs(const Value& o, bool bin_as_str) const {
    Kind a = kind, c = o.kind;
    // Folding Bin into Str on both sides lets an original byte array match the string it came back
    // as. Standard mode skips this, so there a str header in place of a bin header is a mismatch.
    if (bin_as_str) {
      if (a == Bin) a = Str;
      if (c == Bin) c = Str;
    }
    if (a != c) return false;
    switch (a) {
      case Nil: return true;
      case Bool: return b == o.b;
      case Int: return i == o.i;
      case UInt: return u == o.u;
      case F32:
      // Comparing the bits rather than using == tells -0.0 from 0.0 and lets a NaN match an
      // identical NaN.
      case F64: return std::memcmp(&f, &o.f, sizeof f) == 0;
      case Str:
      case Bin: return s == o.s;
      case Array:
      case Map:
        // The sizes have to match before the loop, which indexes both vectors by the same k.
        if (items.size() != o.items.size()) return false;
        for (size_t k = 0; k < items.size(); ++k)
          if (!items[k].SameAs(o.items[k], bin_as_str)) return false;
        return true;
    }
    return false;
  }
};

// xorshift32: a fixed sequence, unsigned arithmetic only.
struct Rng {
  // Must not start at zero: shifts and xors of zero give zero, so the sequence would never leave
  // it.
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // n must be above zero, since it is the divisor; the result lies in 0 to n - 1.
  uint32_t Below(uint32_t n) { return Next() % n; }
  uint64_t Next64() { return (uint64_t{Next()} << 32) | Next(); }
};

// Builds one value, recursing for containers. The test starts at depth 1, so containers can appear
// at depths 1 to 4 and depth 5 holds scalars, strings and byte arrays. With the document's own
// outer array that makes at most five nested levels.
Value RandomValue(Rng& rng, int depth) {
  Value v;
  uint32_t pick = rng.Below(depth > 4 ? 8 : 10);
  v.kind = static_cast<Value::Kind>(pick);
  // Integers across every form's range: shift a random 64-bit value down to a random width.
  uint64_t raw = rng.Next64() >> rng.Below(64);
  static const size_t kLengths[] = {0, 1, 31, 32, 40, 255, 256, 300, 65535, 65536};
  switch (v.kind) {
    case Value::Nil: break;
    case Value::Bool: v.b = rng.Below(2) == 1; break;
    // Gives a negative number for any raw without overflowing: raw 0 becomes -1, and the largest
    // raw, shifted to 2^63 - 1, becomes -2^63, the int64 minimum.
    case Value::Int: v.i = -static_cast<int64_t>(raw >> 1) - 1; break;
    case Value::UInt: v.u = raw; break;
    // The cast to float does any rounding, and dividing by a power of two adds none. The double in
    // f thus holds an exact float, and casting it back when writing gives the same bits.
    case Value::F32: v.f = static_cast<float>(static_cast<int32_t>(rng.Next())) / 1024.0f; break;
    case Value::F64: v.f = static_cast<double>(static_cast<int64_t>(rng.Next64())) / 3.0; break;
    case Value::Str:
    case Value::Bin: {
      // Seven draws in eight use the first six lengths, up to 255; the eighth may use all ten.
      // This reaches the 16-bit and 32-bit length headers now and then without making most
      // documents huge.
      size_t n = kLengths[rng.Below(rng.Below(8) == 0 ? 10 : 6)];
      v.s.resize(n);
      // Payload bytes are arbitrary and need not be valid UTF-8, so strings have to be carried and
      // compared as raw bytes.
      for (auto& ch : v.s) ch = static_cast<char>(rng.Next());
      break;
    }
    case Value::Array:
    case Value::Map: {
      // One container in twenty gets 16 to 25 entries, past the 15 that a fixarray or fixmap
      // header can count; the others get 0 to 5, so empty ones occur too.
      uint32_t n = rng.Below(20) == 0 ? 16 + rng.Below(10) : rng.Below(6);
      for (uint32_t k = 0; k < n * (v.kind == Value::Map ? 2 : 1); ++k) v.items.push_back(RandomValue(rng, depth + 1));
      break;
    }
  }
  return v;
}

void WriteOurs(Writer& w, const Value& v) {
  switch (v.kind) {
    case Value::Nil: w.WriteNil(); break;
    case Value::Bool: w.WriteBool(v.b); break;
    case Value::Int: w.WriteInt(v.i); break;
    case Value::UInt: w.WriteUInt(v.u); break;
    case Value::F32: w.WriteFloat32(static_cast<float>(v.f)); break;
    case Value::F64: w.WriteFloat64(v.f); break;
    case Value::Str: w.WriteString(v.s); break;
    case Value::Bin: w.WriteBytes(testing::AsBytes(v.s)); break;
    case Value::Array:
      w.WriteArrayHeader(v.items.size());
      for (const auto& e : v.items) WriteOurs(w, e);
      break;
    case Value::Map:
      // The header counts pairs while items holds keys and values separately: six items make a map
      // of 3. The loop below then writes them in stored order, key before value.
      w.WriteMapHeader(v.items.size() / 2);
      for (const auto& e : v.items) WriteOurs(w, e);
      break;
  }
}

// msgpack-cxx's packer writes an integral float as an integer (and -0.0 as 0); the formats
// keep floats as floats, so the reference bytes of a float are put in by hand.
void PutFloat(::msgpack::sbuffer& buf, uint8_t code, uint64_t bits, int width) {
  // Room for the format byte and at most eight value bytes, so width must not exceed 8.
  char out[9];
  out[0] = static_cast<char>(code);
  // Fills from the last byte backwards, lowest bits first, which gives big-endian order on any
  // host. For 1.5f the bits 0x3fc00000 with width 4 become ca 3f c0 00 00.
  for (int k = width; k > 0; --k, bits >>= 8) out[k] = static_cast<char>(bits & 0xff);
  buf.write(out, static_cast<size_t>(width) + 1);
}

// Writes the reference bytes for v. pk must pack into this same buf, because floats go to buf
// directly while everything else goes through pk, and the two have to interleave in document
// order.
void WriteCxx(::msgpack::sbuffer& buf, ::msgpack::packer<::msgpack::sbuffer>& pk, const Value& v, bool old_spec) {
  auto n = static_cast<uint32_t>(v.s.size());
  switch (v.kind) {
    case Value::Nil: pk.pack_nil(); break;
    case Value::Bool: v.b ? pk.pack_true() : pk.pack_false(); break;
    case Value::Int: pk.pack_int64(v.i); break;
    case Value::UInt: pk.pack_uint64(v.u); break;
    case Value::F32: PutFloat(buf, 0xca, std::bit_cast<uint32_t>(static_cast<float>(v.f)), 4); break;
    case Value::F64: PutFloat(buf, 0xcb, std::bit_cast<uint64_t>(v.f), 8); break;
    case Value::Str:
    case Value::Bin:
      // The v4raw calls serve strings and byte arrays alike. That family has no 8-bit length form,
      // so a 32-byte payload gets da 00 20 where pack_str would write d9 20.
      if (old_spec) {
        pk.pack_v4raw(n);
        pk.pack_v4raw_body(v.s.data(), n);
      } else if (v.kind == Value::Str) {
        pk.pack_str(n);
        pk.pack_str_body(v.s.data(), n);
      } else {
        pk.pack_bin(n);
        pk.pack_bin_body(v.s.data(), n);
      }
      break;
    case Value::Array:
      pk.pack_array(static_cast<uint32_t>(v.items.size()));
      for (const auto& e : v.items) WriteCxx(buf, pk, e, old_spec);
      break;
    case Value::Map:
      pk.pack_map(static_cast<uint32_t>(v.items.size() / 2));
      for (const auto& e : v.items) WriteCxx(buf, pk, e, old_spec);
      break;
  }
}

// Converts an unpacked object into a Value that owns its data: payloads are copied out of the
// object, so the result does not depend on the unpack handle staying alive.
Value FromCxx(const ::msgpack::object& o) {
  Value v;
  switch (o.type) {
    case ::msgpack::type::NIL: break;
    case ::msgpack::type::BOOLEAN: v.kind = Value::Bool, v.b = o.via.boolean; break;
    case ::msgpack::type::POSITIVE_INTEGER: v.kind = Value::UInt, v.u = o.via.u64; break;
    case ::msgpack::type::NEGATIVE_INTEGER: v.kind = Value::Int, v.i = o.via.i64; break;
    // The library keeps a float32 widened to double in via.f64, so both float cases read the same
    // member and the type alone tells them apart.
    case ::msgpack::type::FLOAT32: v.kind = Value::F32, v.f = o.via.f64; break;
    case ::msgpack::type::FLOAT64: v.kind = Value::F64, v.f = o.via.f64; break;
    case ::msgpack::type::STR: v.kind = Value::Str, v.s.assign(o.via.str.ptr, o.via.str.size); break;
    case ::msgpack::type::BIN: v.kind = Value::Bin, v.s.assign(o.via.bin.ptr, o.via.bin.size); break;
    case ::msgpack::type::ARRAY:
      v.kind = Value::Array;
      for (uint32_t k = 0; k < o.via.array.size; ++k) v.items.push_back(FromCxx(o.via.array.ptr[k]));
      break;
    case ::msgpack::type::MAP:
      v.kind = Value::Map;
      for (uint32_t k = 0; k < o.via.map.size; ++k) {
        v.items.push_back(FromCxx(o.via.map.ptr[k].key));
        v.items.push_back(FromCxx(o.via.map.ptr[k].val));
      }
      break;
    default: ADD_FAILURE() << "unexpected msgpack-cxx type " << int{o.type};
  }
  return v;
}

// Reads a value the way a formatter would, choosing the typed read by the header.
Value ReadOurs(Reader& r) {
  Value v;
  // Peeking does not move the position, so the typed read chosen below still sees the header.
  switch (r.PeekFormat()) {
    case Format::Nil: r.ReadNil(); break;
    case Format::False:
    case Format::True: v.kind = Value::Bool, v.b = r.ReadBool(); break;
    case Format::PositiveFixInt:
    case Format::UInt8:
    case Format::UInt16:
    case Format::UInt32:
    // The unsigned forms map to UInt and the signed ones to Int. This recovers the original kind
    // because the shortest form of a non-negative number is an unsigned one; 5 written as d0 05
    // would come back as Int and fail the comparison.
    case Format::UInt64: v.kind = Value::UInt, v.u = r.ReadUInt64(); break;
    case Format::NegativeFixInt:
    case Format::Int8:
    case Format::Int16:
    case Format::Int32:
    case Format::Int64: v.kind = Value::Int, v.i = r.ReadInt64(); break;
    case Format::Float32: v.kind = Value::F32, v.f = r.ReadFloat32(); break;
    case Format::Float64: v.kind = Value::F64, v.f = r.ReadFloat64(); break;
    case Format::FixStr:
    case Format::Str8:
    case Format::Str16:
    case Format::Str32: v.kind = Value::Str, v.s = std::string(r.ReadRawStringView()); break;
    case Format::Bin8:
    case Format::Bin16:
    case Format::Bin32: {
      v.kind = Value::Bin;
      auto b = r.ReadBytesView();
      v.s.assign(reinterpret_cast<const char*>(b.data()), b.size());
      break;
    }
    case Format::FixArray:
    case Format::Array16:
    case Format::Array32: {
      v.kind = Value::Array;
      uint32_t n = r.ReadArrayHeader();
      // The guard needs a name so that it lives to the end of this block. A discarded temporary
      // would give its step back before the elements are read, and nested arrays would not add up
      // in Depth.
      auto step = r.EnterNesting();
      v.items.reserve(n);
      for (uint32_t k = 0; k < n; ++k) v.items.push_back(ReadOurs(r));
      break;
    }
    case Format::FixMap:
    case Format::Map16:
    case Format::Map32: {
      v.kind = Value::Map;
      uint32_t n = r.ReadMapHeader();
      auto step = r.EnterNesting();
      // Each entry is two values, read key first, so items ends up alternating the way WriteOurs
      // lays it out.
      for (uint32_t k = 0; k < 2 * n; ++k) v.items.push_back(ReadOurs(r));
      break;
    }
    // Skipping the value keeps an enclosing array or map aligned on its next element after the
    // failure is recorded.
    default: ADD_FAILURE() << "unexpected format"; r.Skip();
  }
  return v;
}

// Each document is one array of 1 to 8 random values, checked in both modes from the same Value,
// so a failure in just one mode points at the header choice.
TEST(MsgpackRoundTrip, RandomDocumentsAgreeWithMsgpackCxx) {
  Rng rng{0x9e3779b9u};
  for (int doc = 0; doc < 300; ++doc) {
    Value v;
    v.kind = Value::Array;
    for (uint32_t k = 0, n = 1 + rng.Below(8); k < n; ++k) v.items.push_back(RandomValue(rng, 1));
    for (bool old_spec : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "document " << doc << (old_spec ? " old spec" : " standard"));
      Options options = Options::Standard().WithOldSpec(old_spec);
      Writer w(options);
      WriteOurs(w, v);

      ::msgpack::sbuffer buf;
      ::msgpack::packer<::msgpack::sbuffer> pk(&buf);
      WriteCxx(buf, pk, v, old_spec);
      // The sizes are asserted first because memcmp reads buf.size() bytes from both buffers.
      ASSERT_EQ(w.Size(), buf.size());
      ASSERT_EQ(std::memcmp(w.Bytes().data(), buf.data(), buf.size()), 0);

      auto handle = ::msgpack::unpack(reinterpret_cast<const char*>(w.Bytes().data()), w.Size());
      // In OldSpec mode the byte arrays arrive here as STR objects, which is why old_spec also
      // selects the looser comparison.
      EXPECT_TRUE(FromCxx(handle.get()).SameAs(v, old_spec));

      Reader r(w.Bytes(), options);
      EXPECT_TRUE(ReadOurs(r).SameAs(v, old_spec));
      EXPECT_TRUE(r.AtEnd());
      // Every nesting step taken in ReadOurs must have been given back by now.
      EXPECT_EQ(r.Depth(), 0u);

      // A fresh reader checks that Skip, which takes its own path through the document, ends at
      // the same place as the typed reads.
      Reader s(w.Bytes(), options);
      s.Skip();
      EXPECT_TRUE(s.AtEnd());
    }
  }
}

}  // namespace
}  // namespace cairn::msgpack
