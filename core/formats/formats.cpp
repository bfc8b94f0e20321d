#include "core/formats/formats.h"

namespace cairn::formats::detail {
namespace {

// A buffer grown past this is given back after the call rather than kept by the thread.
constexpr size_t kKeptCapacity = size_t{1} << 20;

struct Pooled {
  msgpack::Writer Writer;
  bool Busy = false;
};

Pooled& PoolFor(bool oldSpec) {
  thread_local Pooled game{msgpack::Writer(msgpack::Options::OldSpecMode())};
  thread_local Pooled standard{msgpack::Writer(msgpack::Options::Standard())};
  return oldSpec ? game : standard;
}

}  // namespace

msgpack::Writer* AcquirePooledWriter(const msgpack::Options& options) {
  Pooled& p = PoolFor(options.OldSpec);
  if (p.Busy || p.Writer.GetOptions() != options) return nullptr;
  p.Busy = true;
  p.Writer.Clear();
  return &p.Writer;
}

void ReleasePooledWriter(msgpack::Writer* writer) {
  Pooled& p = PoolFor(writer->GetOptions().OldSpec);
  if (p.Writer.Size() > kKeptCapacity) p.Writer = msgpack::Writer(p.Writer.GetOptions());
  p.Writer.Clear();
  p.Busy = false;
}

}  // namespace cairn::formats::detail
