#pragma once
// A stand-in byte format for the logic-core tests, until the MessagePack formats of the core
// serializer are linked in: fixed-width little-endian integers, length-prefixed texts, and for
// module states the type hash, the body length and the body (keyed integer members in key
// order). It exists only to drive command arguments and state lists through the core's
// serializer seam; none of its bytes are a real format.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/formats/formats_fwd.h"
#include "core/modules/module_state.h"
#include "core/modules/serializer_base.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time_stamp.h"

namespace cairn::formats {
template <> Bytes Write<int32_t>(const int32_t& value);
template <> int32_t Read<int32_t>(std::span<const std::byte> data);
template <> Bytes Write<int64_t>(const int64_t& value);
template <> int64_t Read<int64_t>(std::span<const std::byte> data);
template <> Bytes Write<bool>(const bool& value);
template <> bool Read<bool>(std::span<const std::byte> data);
template <> Bytes Write<std::string>(const std::string& value);
template <> std::string Read<std::string>(std::span<const std::byte> data);
template <> Bytes Write<ModuleStatePtr>(const ModuleStatePtr& value);
template <> ModuleStatePtr Read<ModuleStatePtr>(std::span<const std::byte> data);
template <> Bytes Write<ModuleStateList>(const ModuleStateList& value);
template <> ModuleStateList Read<ModuleStateList>(std::span<const std::byte> data);
}  // namespace cairn::formats

namespace cairn::testsupport {

class TestFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline void PutInt(Bytes& out, int64_t v) {
  auto u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::byte>((u >> (8 * i)) & 0xFF));
}
inline int64_t TakeInt(std::span<const std::byte>& in) {
  if (in.size() < 8) throw TestFormatError("test format: truncated integer");
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(in[i]) << (8 * i);
  in = in.subspan(8);
  return static_cast<int64_t>(u);
}

template <class S>
Bytes WriteState(const IModuleState& state) {
  Bytes out;
  ForEachFieldByKey<S>([&](const auto& f) {
    const auto& v = f.Get(static_cast<const S&>(state));
    using V = std::remove_cvref_t<decltype(v)>;
    if constexpr (std::is_same_v<V, SharedLogicTimeStamp>) PutInt(out, v.Value);
    else if constexpr (std::is_integral_v<V>) PutInt(out, static_cast<int64_t>(v));
    else static_assert(sizeof(V) == 0, "the test format holds integer members only");
  });
  return out;
}

template <class S>
ModuleStatePtr ReadState(std::span<const std::byte> data) {
  auto s = std::make_shared<S>();
  ForEachFieldByKey<S>([&](const auto& f) {
    auto& v = f.Get(*s);
    using V = std::remove_cvref_t<decltype(v)>;
    if constexpr (std::is_same_v<V, SharedLogicTimeStamp>) v.Value = TakeInt(data);
    else v = static_cast<V>(TakeInt(data));
  });
  if (!data.empty()) throw TestFormatError("test format: trailing bytes after a state");
  return s;
}

// Fills the binary slots of state type S with the test format.
template <class S>
void InstallTestFormat() {
  StateTypeEntry& e = StateTypeEntryOf<S>();
  e.WriteBinary = &WriteState<S>;
  e.ReadBinary = &ReadState<S>;
}

// A serializer over the test format.
class TestSerializer final : public SerializerBase {};

}  // namespace cairn::testsupport
