// The MessagePack byte layer against msgpack-cxx on the same data: 1,000 small arrays of mixed
// integers and strings, as a module state's records look on the wire (OldSpec mode,
// as the game serializer writes); and a nested, storage-like state (bench_msgpack_nested.h)
// written through the record formats, beside msgpack-cxx's packer writing the same bytes by hand.
// Its reads are in bench_msgpack_nested_reads.cpp.

#include <benchmark/benchmark.h>

#include <cstring>
#include <msgpack.hpp>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "bench/bench_msgpack_nested.h"
#include "core/formats/formats.h"
#include "core/records/poly.h"
#include "platform/msgpack/reader.h"
#include "platform/msgpack/writer.h"


namespace {

using namespace cairn::msgpack;

// Seven fields in wire order. Both encoders and both readers go by position, so a field added or
// moved here must change in all four.
struct Row {
  int32_t Id = 0;
  int64_t Time = 0;
  uint8_t Kind = 0;
  int32_t Delta = 0;
  std::string Name;
  std::string Note;
  uint32_t Count = 0;
};

// The shared input, built on first use. The generator's seed is fixed, so every run measures the
// same rows.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> out;
    uint32_t x = 2463534242u;
    // A xorshift generator. Its state must start nonzero, since zero would only ever yield zero.
    // Each call advances it, so adding or reordering calls below changes all the data that
    // follows.
    auto next = [&] {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      return x;
    };
    for (int i = 0; i < 1000; ++i) {
      Row r;
      r.Id = static_cast<int32_t>(next());
      // Too large for 32 bits, so each row carries a full 64-bit integer.
      r.Time = 1700000000000 + i * 997;
      r.Kind = static_cast<uint8_t>(next() % 256);
      // Runs from 0 down to -39999, so the values spread over the one-byte form and the 8, 16 and
      // 32-bit signed forms.
      r.Delta = -static_cast<int32_t>(next() % 40000);
      r.Name = "item_" + std::to_string(next() % 100000);
      // Lengths 0 to 47 fall on both sides of the 31-byte limit of the one-byte string header; an
      // empty note is possible too.
      r.Note = std::string(next() % 48, 'n');
      r.Count = next() % 300;
      out.push_back(std::move(r));
    }
    return out;
  }();
  return rows;
}

// Writes an array of rows, each an array of seven values. The header counts must match the values
// that follow, or a reader takes the next row's data for this one's.
void WriteOurs(Writer& w, const std::vector<Row>& rows) {
  w.WriteArrayHeader(rows.size());
  for (const Row& r : rows) {
    w.WriteArrayHeader(7);
    w.WriteInteger(r.Id);
    w.WriteInteger(r.Time);
    w.WriteInteger(r.Kind);
    w.WriteInteger(r.Delta);
    w.WriteString(r.Name);
    w.WriteString(r.Note);
    w.WriteInteger(r.Count);
  }
}

// The same layout through msgpack-cxx. Encoded() compares the two outputs byte for byte, so the
// calls here must follow WriteOurs in order and in form.
void PackCxx(::msgpack::packer<::msgpack::sbuffer>& pk, const std::vector<Row>& rows) {
  // The v4raw calls use the older raw headers, which have no 8-bit length form. A 40-byte note
  // therefore takes a 16-bit length, as in OldSpec mode; pack_str would choose the 8-bit one.
  auto raw = [&](const std::string& s) {
    pk.pack_v4raw(static_cast<uint32_t>(s.size()));
    pk.pack_v4raw_body(s.data(), static_cast<uint32_t>(s.size()));
  };
  pk.pack_array(static_cast<uint32_t>(rows.size()));
  for (const Row& r : rows) {
    pk.pack_array(7);
    pk.pack_int32(r.Id);
    pk.pack_int64(r.Time);
    pk.pack_uint8(r.Kind);
    pk.pack_int32(r.Delta);
    raw(r.Name);
    raw(r.Note);
    pk.pack_uint32(r.Count);
  }
}

// Gives both read benchmarks their input, after proving that the two encoders produce identical
// bytes, so the readers are compared on equal work.
std::vector<std::byte> Encoded() {
  Writer w(Options::OldSpecMode());
  WriteOurs(w, Rows());
  ::msgpack::sbuffer buf;
  ::msgpack::packer<::msgpack::sbuffer> pk(&buf);
  PackCxx(pk, Rows());
  // The sizes are compared first, so memcmp never runs past the shorter buffer.
  if (buf.size() != w.Size() || std::memcmp(buf.data(), w.Bytes().data(), buf.size()) != 0)
    throw std::logic_error("the two encoders disagree");
  return w.TakeBytes();
}

void BM_MsgpackCodec_Write(benchmark::State& state) {
  const auto& rows = Rows();
  Writer w(Options::OldSpecMode());
  for (auto _ : state) {
    // Clearing at the start leaves the last encoding in the writer after the loop, so Size() below
    // is the size of one encoding.
    w.Clear();
    WriteOurs(w, rows);
    benchmark::DoNotOptimize(w.Bytes().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.Size()));
}
BENCHMARK(BM_MsgpackCodec_Write);

void BM_MsgpackCxx_Pack(benchmark::State& state) {
  const auto& rows = Rows();
  ::msgpack::sbuffer buf;
  for (auto _ : state) {
    // Drops the content but keeps the allocation, so later iterations do not pay for growing the
    // buffer again.
    buf.clear();
    ::msgpack::packer<::msgpack::sbuffer> pk(&buf);
    PackCxx(pk, rows);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}
BENCHMARK(BM_MsgpackCxx_Pack);

void BM_MsgpackCodec_Read(benchmark::State& state) {
  const auto bytes = Encoded();
  std::vector<Row> rows;
  for (auto _ : state) {
    Reader r(bytes, Options::OldSpecMode());
    uint32_t n = r.ReadArrayHeader();
    rows.clear();
    // The vector keeps its capacity between iterations, but the rows and their strings are
    // destroyed and built anew each time.
    rows.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t fields = r.ReadArrayHeader();
      Row& row = rows.emplace_back();
      row.Id = r.ReadInt32();
      row.Time = r.ReadInt64();
      row.Kind = r.ReadUInt8();
      row.Delta = r.ReadInt32();
      row.Name = r.ReadString();
      row.Note = r.ReadString();
      row.Count = r.ReadUInt32();
      // Skips fields beyond the seven known ones: a row of nine would skip two. These rows have
      // exactly seven, so the loop only costs its test.
      for (uint32_t k = 7; k < fields; ++k) r.Skip();
    }
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MsgpackCodec_Read);

void BM_MsgpackCxx_Unpack(benchmark::State& state) {
  const auto bytes = Encoded();
  std::vector<Row> rows;
  for (auto _ : state) {
    // The handle owns the object tree that top and list point into, so it must outlive the row
    // loop. Building and freeing the tree are both timed.
    auto handle = ::msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const ::msgpack::object& top = handle.get();
    const auto& list = top.via.array;
    rows.clear();
    rows.reserve(list.size);
    for (uint32_t i = 0; i < list.size; ++i) {
      // The union member is read without a type check, and the indexes below assume seven
      // elements. That holds because Encoded() wrote the bytes; only the as<> calls check their
      // types.
      const auto& f = list.ptr[i].via.array;
      Row& row = rows.emplace_back();
      row.Id = f.ptr[0].as<int32_t>();
      row.Time = f.ptr[1].as<int64_t>();
      row.Kind = f.ptr[2].as<uint8_t>();
      row.Delta = f.ptr[3].as<int32_t>();
      row.Name = f.ptr[4].as<std::string>();
      row.Note = f.ptr[5].as<std::string>();
      row.Count = f.ptr[6].as<uint32_t>();
    }
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MsgpackCxx_Unpack);

// ---- the nested state ----

using cairn::Poly;
using cairn::bench_msgpack_codec::ChargeProperty;
using cairn::bench_msgpack_codec::Nested;
using cairn::bench_msgpack_codec::Stack;
using cairn::bench_msgpack_codec::StackProperty;
using cairn::bench_msgpack_codec::Storage;
using cairn::bench_msgpack_codec::StoragesState;
using cairn::bench_msgpack_codec::WearProperty;

// Writes by hand what the record formats produce: a record is an array of its fields in key order,
// a null is nil, and a union value is a pair of tag and body. A charge with 5 left until T becomes
// [1, [5, T]].
void PackNestedCxx(::msgpack::packer<::msgpack::sbuffer>& pk, const StoragesState& state) {
  pk.pack_array(1);
  pk.pack_array(static_cast<uint32_t>(state.Storages.size()));
  for (const Storage& storage : state.Storages) {
    pk.pack_array(3);
    pk.pack_array(static_cast<uint32_t>(storage.Stacks.size()));
    for (const Stack& stack : storage.Stacks) {
      pk.pack_array(3);
      // The id record goes out as its bare integer, without an array of one around it.
      pk.pack_int32(stack.Id.Value);
      pk.pack_int32(stack.Count);
      if (!stack.Properties) {
        pk.pack_nil();
        // Properties is the last of the three announced fields, so the nil already completes the
        // stack.
        continue;
      }
      pk.pack_array(static_cast<uint32_t>(stack.Properties->size()));
      for (const Poly<StackProperty>& p : *stack.Properties) {
        pk.pack_array(2);
        // The exact-type test the record formats make too.
        if (typeid(*p) == typeid(WearProperty)) {
          // The tag takes the fixed five-byte int32 form even for 0 or 1. pack_int32 would shrink
          // it to one byte and the comparison with the record formats would fail.
          pk.pack_fix_int32(0);
          pk.pack_array(1);
          pk.pack_float(static_cast<const WearProperty&>(*p).Wear);
        } else {
          // Whatever is not a WearProperty is cast unchecked to a ChargeProperty, which relies on
          // the union having just these two members. A third would need its own branch.
          const auto& charge = static_cast<const ChargeProperty&>(*p);
          pk.pack_fix_int32(1);
          pk.pack_array(2);
          pk.pack_int32(charge.Left);
          pk.pack_int64(charge.Until);
        }
      }
    }
    pk.pack_int32(storage.MaxSlots);
    if (storage.Name) {
      pk.pack_v4raw(static_cast<uint32_t>(storage.Name->size()));
      pk.pack_v4raw_body(storage.Name->data(), static_cast<uint32_t>(storage.Name->size()));
    } else {
      pk.pack_nil();
    }
  }
}

// Throws unless both encoders give the same bytes for the nested state. It runs ahead of the timed
// loop, so it adds nothing to the result.
void CheckNestedAgree() {
  Writer w(Options::OldSpecMode());
  cairn::formats::WriteTo(w, Nested());
  ::msgpack::sbuffer buf;
  ::msgpack::packer<::msgpack::sbuffer> pk(&buf);
  PackNestedCxx(pk, Nested());
  if (buf.size() != w.Size() || std::memcmp(buf.data(), w.Bytes().data(), buf.size()) != 0)
    throw std::logic_error("the two encoders disagree on the nested state");
}

void BM_MsgpackCodec_WriteNested(benchmark::State& state) {
  CheckNestedAgree();
  const StoragesState& nested = Nested();
  Writer w(Options::OldSpecMode());
  for (auto _ : state) {
    w.Clear();
    cairn::formats::WriteTo(w, nested);
    benchmark::DoNotOptimize(w.Bytes().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.Size()));
}
BENCHMARK(BM_MsgpackCodec_WriteNested);

void BM_MsgpackCxx_PackNested(benchmark::State& state) {
  const StoragesState& nested = Nested();
  ::msgpack::sbuffer buf;
  for (auto _ : state) {
    buf.clear();
    ::msgpack::packer<::msgpack::sbuffer> pk(&buf);
    PackNestedCxx(pk, nested);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}
BENCHMARK(BM_MsgpackCxx_PackNested);

}  // namespace

namespace cairn::bench_msgpack_codec {

// Outside the unnamed namespace because the nested read benchmarks, a separate unit, link to it
// too. The state is built once from a fixed seed and then shared as const.
const StoragesState& Nested() {
  static const StoragesState state = [] {
    StoragesState out;
    uint32_t x = 88172645u;
    auto next = [&] {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      return x;
    };
    for (int s = 0; s < 20; ++s) {
      Storage& storage = out.Storages.emplace_back();
      storage.MaxSlots = 50;
      // Even storages are named and odd ones keep a null name, so both branches of the writer run
      // ten times.
      if (s % 2 == 0) storage.Name = "storage_" + std::to_string(s);
      for (int i = 0; i < 50; ++i) {
        Stack& stack = storage.Stacks.emplace_back();
        stack.Id.Value = static_cast<int32_t>(next());
        stack.Count = static_cast<int32_t>(next() % 300);
        // Of each 50 stacks, 12 stop here with null properties (i = 3, 7, ... 47), 25 with an even
        // i get wear and charge, and the other 13 get wear alone.
        if (i % 4 == 3) continue;
        auto& props = stack.Properties.emplace();
        // Not whole numbers: msgpack-cxx's packer writes a whole float as an integer.
        WearProperty wear;
        wear.Wear = 0.125f + static_cast<float>(next() % 1000) / 1024.0f;
        props.push_back(std::move(wear));
        if (i % 2 == 0) {
          ChargeProperty c;
          c.Left = static_cast<int32_t>(next() % 20);
          c.Until = 1700000000000LL + i;
          props.push_back(std::move(c));
        }
      }
    }
    return out;
  }();
  return state;
}

}  // namespace cairn::bench_msgpack_codec
