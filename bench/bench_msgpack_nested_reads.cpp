// Reading the nested, storage-like state (bench_msgpack_nested.h) through the record formats,
// beside msgpack-cxx's unpacker and its object tree read into the same records by hand. A unit
// of its own: beside the writing benchmarks, the compiler inlines the writer less.

#include <benchmark/benchmark.h>

#include <cstring>
#include <msgpack.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_msgpack_nested.h"
#include "core/formats/formats.h"
#include "platform/msgpack/reader.h"
#include "platform/msgpack/writer.h"

namespace {

using namespace cairn::msgpack;
using cairn::bench_msgpack_codec::ChargeProperty;
using cairn::bench_msgpack_codec::Nested;
using cairn::bench_msgpack_codec::Stack;
using cairn::bench_msgpack_codec::Storage;
using cairn::bench_msgpack_codec::StoragesState;
using cairn::bench_msgpack_codec::WearProperty;

std::vector<std::byte> NestedBytes() {
  Writer w(Options::OldSpecMode());
  cairn::formats::WriteTo(w, Nested());
  return w.TakeBytes();
}

// Reads back what was written, or the read is no read of the same state.
void CheckNestedReadBack(const StoragesState& read, const std::vector<std::byte>& bytes) {
  Writer w(Options::OldSpecMode());
  cairn::formats::WriteTo(w, read);
  if (w.Size() != bytes.size() || std::memcmp(w.Bytes().data(), bytes.data(), bytes.size()) != 0)
    throw std::logic_error("the nested read did not give the state back");
}

void BM_MsgpackCodec_ReadNested(benchmark::State& state) {
  const auto bytes = NestedBytes();
  StoragesState read;
  for (auto _ : state) {
    Reader r(bytes, Options::OldSpecMode());
    read = StoragesState{};
    cairn::formats::ReadFrom(r, read);
    benchmark::DoNotOptimize(read.Storages.data());
  }
  CheckNestedReadBack(read, bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MsgpackCodec_ReadNested);

// msgpack-cxx's unpack into its object tree, then the records filled from the tree, as a
// hand-written reader of that library would.
void ReadNestedCxx(const ::msgpack::object& top, StoragesState& out) {
  const auto& storages = top.via.array.ptr[0].via.array;
  out.Storages.reserve(storages.size);
  for (uint32_t s = 0; s < storages.size; ++s) {
    const auto& fields = storages.ptr[s].via.array;
    Storage& storage = out.Storages.emplace_back();
    const auto& stacks = fields.ptr[0].via.array;
    storage.Stacks.reserve(stacks.size);
    for (uint32_t i = 0; i < stacks.size; ++i) {
      const auto& f = stacks.ptr[i].via.array;
      Stack& stack = storage.Stacks.emplace_back();
      stack.Id.Value = f.ptr[0].as<int32_t>();
      stack.Count = f.ptr[1].as<int32_t>();
      if (f.ptr[2].is_nil()) continue;
      const auto& props = f.ptr[2].via.array;
      auto& list = stack.Properties.emplace();
      list.reserve(props.size);
      for (uint32_t k = 0; k < props.size; ++k) {
        const auto& pair = props.ptr[k].via.array;
        const auto& body = pair.ptr[1].via.array;
        if (pair.ptr[0].as<int32_t>() == 0) {
          WearProperty wear;
          wear.Wear = body.ptr[0].as<float>();
          list.push_back(std::move(wear));
        } else {
          ChargeProperty charge;
          charge.Left = body.ptr[0].as<int32_t>();
          charge.Until = body.ptr[1].as<int64_t>();
          list.push_back(std::move(charge));
        }
      }
    }
    storage.MaxSlots = fields.ptr[1].as<int32_t>();
    if (!fields.ptr[2].is_nil()) storage.Name = fields.ptr[2].as<std::string>();
  }
}

void BM_MsgpackCxx_UnpackNested(benchmark::State& state) {
  const auto bytes = NestedBytes();
  StoragesState read;
  for (auto _ : state) {
    auto handle = ::msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    read = StoragesState{};
    ReadNestedCxx(handle.get(), read);
    benchmark::DoNotOptimize(read.Storages.data());
  }
  CheckNestedReadBack(read, bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MsgpackCxx_UnpackNested);

}  // namespace
